// SPDX-License-Identifier: GPL-3.0-or-later

#include "document/design_file.h"

#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "document/tab_fields.h"
#include "studies/design_file_name.h"

namespace tessaron {
namespace {

// Keys in the order they are written, so the file reads as the window does.
using Json = nlohmann::ordered_json;

// A design nests four levels deep; anything much deeper is not one, and is
// not built at all.
constexpr int kDeepestNesting = 16;
// A field's text is what fits on a line of the window.
constexpr std::size_t kLongestText = 1000;

template <class T, std::size_t N>
std::string_view nameIn(T value, const std::array<Named<T>, N>& names) {
    const auto found = std::find_if(names.begin(), names.end(),
                                    [&](const Named<T>& n) { return n.value == value; });
    return found == names.end() ? std::string_view{} : found->name;
}

class Writer {
  public:
    explicit Writer(Json& root) : objects_{&root} {}

    void text(std::string_view key, const std::string& value) { at(key) = value; }
    void laterText(std::string_view key, const std::string& value) { text(key, value); }
    void flag(std::string_view key, bool value) { at(key) = value; }
    template <class T>
    void whole(std::string_view key, T value, T, T) {
        at(key) = value;
    }
    template <class T, std::size_t N>
    void oneOf(std::string_view key, T value, const std::array<T, N>&) {
        at(key) = value;
    }
    template <class T, std::size_t N>
    void named(std::string_view key, T value, const std::array<Named<T>, N>& names) {
        at(key) = nameIn(value, names);
    }
    void textPair(std::string_view key, const std::string& first, const std::string& second) {
        at(key) = Json::array({first, second});
    }
    template <class F>
    void object(std::string_view key, F&& describe) {
        Json& inner = at(key) = Json::object();
        objects_.push_back(&inner);
        describe();
        objects_.pop_back();
    }

  private:
    Json& at(std::string_view key) { return (*objects_.back())[std::string(key)]; }

    std::vector<Json*> objects_;
};

struct Refused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The integer a JSON number holds, if it holds one a long long can.
std::optional<long long> integerIn(const Json& value) {
    if (value.is_number_unsigned()) {
        const auto u = value.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(LLONG_MAX))
            return std::nullopt;
        return static_cast<long long>(u);
    }
    if (value.is_number_integer())
        return value.get<std::int64_t>();
    return std::nullopt;
}

template <class T>
std::string listed(const T& value) {
    if constexpr (std::is_same_v<T, double>) {
        return Json(value).dump();
    } else {
        return std::to_string(value);
    }
}

class Reader {
  public:
    Reader(const Json& root, std::string path) : objects_{{&root, std::move(path)}} {}

    void text(std::string_view key, std::string& value) {
        const Json& j = member(key);
        if (!j.is_string())
            refuse(key, "must be text");
        const auto& s = j.get_ref<const std::string&>();
        if (s.size() > kLongestText) {
            refuse(key, "is longer than " + std::to_string(kLongestText) + " bytes");
        }
        value = s;
    }
    void laterText(std::string_view key, std::string& value) {
        const Json& object = *objects_.back().object;
        if (object.contains(std::string(key))) {
            text(key, value);
        }
    }
    void flag(std::string_view key, bool& value) {
        const Json& j = member(key);
        if (!j.is_boolean())
            refuse(key, "must be true or false");
        value = j.get<bool>();
    }
    template <class T>
    void whole(std::string_view key, T& value, T least, T most) {
        const std::optional<long long> n = integerIn(member(key));
        if (!n || *n < static_cast<long long>(least) || *n > static_cast<long long>(most)) {
            refuse(key, "must be a whole number from " + listed(least) + " to " + listed(most));
        }
        value = static_cast<T>(*n);
    }
    template <class T, std::size_t N>
    void oneOf(std::string_view key, T& value, const std::array<T, N>& values) {
        const Json& j = member(key);
        std::optional<T> read;
        if constexpr (std::is_integral_v<T>) {
            if (const std::optional<long long> n = integerIn(j))
                read = static_cast<T>(*n);
        } else if (j.is_number()) {
            read = j.get<T>();
        }
        if (!read || std::find(values.begin(), values.end(), *read) == values.end()) {
            std::string choices;
            for (const T& v : values)
                choices += (choices.empty() ? "" : ", ") + listed(v);
            refuse(key, "must be one of " + choices);
        }
        value = *read;
    }
    template <class T, std::size_t N>
    void named(std::string_view key, T& value, const std::array<Named<T>, N>& names) {
        const Json& j = member(key);
        const auto found = j.is_string()
                               ? std::find_if(names.begin(), names.end(),
                                              [&](const Named<T>& n) {
                                                  return n.name == j.get_ref<const std::string&>();
                                              })
                               : names.end();
        if (found == names.end()) {
            std::string choices;
            for (const Named<T>& n : names) {
                choices += (choices.empty() ? "\"" : ", \"") + std::string(n.name) + "\"";
            }
            refuse(key, "must be one of " + choices);
        }
        value = found->value;
    }
    void textPair(std::string_view key, std::string& first, std::string& second) {
        const Json& j = member(key);
        if (!j.is_array() || j.size() != 2 || !j[0].is_string() || !j[1].is_string()) {
            refuse(key, "must be a list of two texts");
        }
        for (const Json& text : j) {
            if (text.get_ref<const std::string&>().size() > kLongestText) {
                refuse(key, "holds a text longer than " + std::to_string(kLongestText) + " bytes");
            }
        }
        first = j[0].get<std::string>();
        second = j[1].get<std::string>();
    }
    template <class F>
    void object(std::string_view key, F&& describe) {
        const Json& j = member(key);
        if (!j.is_object())
            refuse(key, "must be an object");
        objects_.push_back({&j, pathTo(key)});
        describe();
        objects_.pop_back();
    }

  private:
    struct Place {
        const Json* object;
        std::string path;
    };

    const Json& member(std::string_view key) const {
        const Json& object = *objects_.back().object;
        const auto found = object.find(std::string(key));
        if (found == object.end())
            refuse(key, "is missing");
        return *found;
    }
    std::string pathTo(std::string_view key) const {
        const std::string& path = objects_.back().path;
        return path.empty() ? std::string(key) : path + "." + std::string(key);
    }
    [[noreturn]] void refuse(std::string_view key, const std::string& why) const {
        throw Refused("Its field " + pathTo(key) + " " + why + ".");
    }

    std::vector<Place> objects_;
};

Json parsed(std::string_view bytes) {
    if (bytes.size() > kLargestDesignFile) {
        throw Refused("It is larger than " + std::to_string(kLargestDesignFile >> 20) +
                      " MiB, far more than any design.");
    }
    bool tooDeep = false;
    const Json::parser_callback_t depthLimit = [&](int depth, Json::parse_event_t, Json&) {
        tooDeep = tooDeep || depth > kDeepestNesting;
        return !tooDeep;
    };
    Json root;
    try {
        root = Json::parse(bytes.begin(), bytes.end(), depthLimit);
    } catch (const Json::parse_error& e) {
        throw Refused("It is not a Tessaron design: it is not JSON in UTF-8 (at byte " +
                      std::to_string(e.byte) + ").");
    } catch (const Json::out_of_range&) {
        throw Refused("It is not a Tessaron design: it holds a number beyond any range.");
    }
    if (tooDeep) {
        throw Refused("It is not a Tessaron design: it nests deeper than " +
                      std::to_string(kDeepestNesting) + " levels.");
    }
    return root;
}

void checkFormat(const Json& root) {
    const auto format = root.is_object() ? root.find("format") : root.end();
    if (!root.is_object() || format == root.end() || !format->is_string() ||
        format->get_ref<const std::string&>() != kDesignFormat) {
        throw Refused("It is not a Tessaron design.");
    }
    const auto version = root.find("version");
    const std::optional<long long> number =
        version == root.end() ? std::nullopt : integerIn(*version);
    if (!number || *number < 1) {
        throw Refused("It is a Tessaron design of no known format version.");
    }
    if (*number > kDesignFormatVersion) {
        throw Refused("It was saved by a newer Tessaron (format version " +
                      std::to_string(*number) + "; this one opens version " +
                      std::to_string(kDesignFormatVersion) + ").");
    }
}

}  // namespace

std::string designFileText(const DesignDocument& document) {
    Json root = Json::object();
    root["format"] = kDesignFormat;
    root["version"] = kDesignFormatVersion;
    Writer writer(root);
    writer.object("tabs", [&] {
        for (std::size_t i = 0; i < document.tabs.size(); ++i) {
            const auto topology = static_cast<TopologyKind>(i);
            writer.object(topologyFileStem(topology),
                          [&] { describeTab(document.tabs[i], topology, writer); });
        }
    });
    // Field texts come from the window and are valid UTF-8; should one not
    // be, it is saved with replacement characters rather than not at all.
    return root.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

std::variant<DesignDocument, DesignFileRefusal> readDesignFile(std::string_view bytes) {
    try {
        const Json root = parsed(bytes);
        checkFormat(root);
        DesignDocument document;
        Reader reader(root, "");
        reader.object("tabs", [&] {
            for (std::size_t i = 0; i < document.tabs.size(); ++i) {
                const auto topology = static_cast<TopologyKind>(i);
                reader.object(topologyFileStem(topology),
                              [&] { describeTab(document.tabs[i], topology, reader); });
            }
        });
        return document;
    } catch (const Refused& refused) {
        return DesignFileRefusal{refused.what()};
    }
}

}  // namespace tessaron
