// SPDX-License-Identifier: GPL-3.0-or-later

#include "document/json_fields.h"

namespace tessaron::json_fields {
namespace {

std::string notA(const FileKind& kind) {
    return "It is not a Tessaron " + std::string(kind.noun);
}

// The size is checked before parsing, so an oversized file is never built; with largest at 1 << 20
// the message says "1 MiB".
Json parsed(std::string_view bytes, const FileKind& kind) {
    if (bytes.size() > kind.largest) {
        throw Refused("It is larger than " + std::to_string(kind.largest >> 20) +
                      " MiB, far more than any " + std::string(kind.noun) + ".");
    }
    bool tooDeep = false;
    // Once a value nests past the limit the flag stays set, and returning false discards that
    // value and every later one, so deep input is never built.
    const Json::parser_callback_t depthLimit = [&](int depth, Json::parse_event_t, Json&) {
        tooDeep = tooDeep || depth > kDeepestNesting;
        return !tooDeep;
    };
    Json root;
    try {
        root = Json::parse(bytes.begin(), bytes.end(), depthLimit);
    } catch (const Json::parse_error& e) {
        throw Refused(notA(kind) + ": it is not JSON in UTF-8 (at byte " + std::to_string(e.byte) +
                      ").");
    } catch (const Json::out_of_range&) {
        // The JSON library throws this for a number too large to store.
        throw Refused(notA(kind) + ": it holds a number beyond any range.");
    }
    if (tooDeep) {
        throw Refused(notA(kind) + ": it nests deeper than " + std::to_string(kDeepestNesting) +
                      " levels.");
    }
    return root;
}

void checkFormat(const Json& root, const FileKind& kind) {
    // Testing for an object first keeps find from being called on an array or scalar.
    const auto format = root.is_object() ? root.find("format") : root.end();
    if (!root.is_object() || format == root.end() || !format->is_string() ||
        format->get_ref<const std::string&>() != kind.format) {
        throw Refused(notA(kind) + ".");
    }
    const auto version = root.find("version");
    const std::optional<long long> number =
        version == root.end() ? std::nullopt : integerIn(*version);
    // A missing, fractional, negative or zero version counts as unknown.
    if (!number || *number < 1) {
        throw Refused("It is a Tessaron " + std::string(kind.noun) +
                      " of no known format version.");
    }
    // Older versions pass, so a version-1 file opens here; a version-3 file against version 2 is
    // refused with both numbers named.
    if (*number > kind.version) {
        throw Refused("It was saved by a newer Tessaron (format version " +
                      std::to_string(*number) + "; this one opens version " +
                      std::to_string(kind.version) + ").");
    }
}

}  // namespace

bool isUtf8(const std::string& text) {
    try {
        // The strict handler throws where the text is not UTF-8.
        (void)Json(text).dump();
    } catch (const Json::type_error&) {
        return false;
    }
    return true;
}

std::optional<long long> integerIn(const Json& value) {
    if (value.is_number_unsigned()) {
        // Values above LLONG_MAX, such as 2^63, are refused rather than wrapped; floating values
        // like 2.0 fall through to nothing.
        const auto u = value.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(LLONG_MAX))
            return std::nullopt;
        return static_cast<long long>(u);
    }
    if (value.is_number_integer())
        return value.get<std::int64_t>();
    return std::nullopt;
}

Json parsedFile(std::string_view bytes, const FileKind& kind) {
    Json root = parsed(bytes, kind);
    checkFormat(root, kind);
    return root;
}

Json rootOf(const FileKind& kind) {
    Json root = Json::object();
    root["format"] = kind.format;
    root["version"] = kind.version;
    return root;
}

std::string fileText(const Json& root) {
    // Field texts come from the window and are valid UTF-8; should one not
    // be, it is saved with replacement characters rather than not at all.
    return root.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace tessaron::json_fields
