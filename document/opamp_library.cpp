// SPDX-License-Identifier: GPL-3.0-or-later

#include "document/opamp_library.h"

#include <algorithm>

#include "document/json_fields.h"
#include "studies/text/quantity_text.h"

namespace tessaron {
namespace {

using namespace json_fields;

// The same kind is passed to rootOf when writing and to parsedFile when reading, so the format and
// version written are the ones the reader checks.
constexpr FileKind kLibraryFile{kOpAmpLibraryFormat, kOpAmpLibraryFormatVersion, "list of op-amps",
                                kLargestOpAmpLibraryFile};

// A part's fields once, for the writer and the reader. Only the name must be
// there: a hand-written list leaves out the figures it does not give.
template <class Part, class Visitor>
void describePart(Part& part, Visitor& v) {
    v.text("name", part.name);
    v.optionalText("source", part.source);
    for (const TextField<OpAmpPartTexts>& field : opAmpPartTextFields()) {
        // Name and source are walked just above, the name as a required text, so they are skipped
        // here to keep any key from being visited twice.
        if (field.text != &OpAmpPartTexts::name && field.text != &OpAmpPartTexts::source) {
            v.optionalText(field.key, part.*field.text);
        }
    }
}

// Gives a phrase that put and the reader each finish into their own sentence: a name of only
// blanks, such as "  ", gives "has no name". The length is counted on the untrimmed bytes.
std::optional<std::string> nameProblem(std::string_view name) {
    if (trimmedBlanks(name).empty()) {
        return "has no name";
    }
    if (name.size() > kLongestText) {
        return "has a name longer than " + std::to_string(kLongestText) + " bytes";
    }
    return std::nullopt;
}

}  // namespace

// A linear scan for an exact, byte-for-byte match; the pointer lasts only until parts_ next
// changes, since a push_back may reallocate.
const OpAmpPartTexts* OpAmpLibrary::find(std::string_view name) const {
    const auto found =
        std::ranges::find_if(parts_, [&](const OpAmpPartTexts& p) { return p.name == name; });
    return found == parts_.end() ? nullptr : &*found;
}

std::optional<std::string> OpAmpLibrary::put(OpAmpPartTexts part) {
    // The name is checked before anything is stored, so a refused part leaves the library as it
    // was.
    if (auto problem = nameProblem(part.name)) {
        return "The part " + *problem + ".";
    }
    const auto found =
        std::ranges::find_if(parts_, [&](const OpAmpPartTexts& p) { return p.name == part.name; });
    if (found == parts_.end()) {
        parts_.push_back(std::move(part));
    } else {
        *found = std::move(part);
    }
    return std::nullopt;
}

bool OpAmpLibrary::remove(std::string_view name) {
    // put keeps names unique, so at most one part is erased here.
    return std::erase_if(parts_, [&](const OpAmpPartTexts& p) { return p.name == name; }) > 0;
}

std::string opAmpLibraryText(const OpAmpLibrary& library) {
    Json root = rootOf(kLibraryFile);
    Writer writer(root);
    writer.list("parts", library.parts(), kMostOpAmpParts,
                [&](const OpAmpPartTexts& part) { describePart(part, writer); });
    return fileText(root);
}

std::variant<OpAmpLibrary, OpAmpLibraryRefusal> readOpAmpLibrary(std::string_view bytes) {
    // Any Refused, whether thrown by parsedFile or raised through the reader, ends the whole read;
    // its message becomes the refusal.
    try {
        const Json root = parsedFile(bytes, kLibraryFile);
        Reader reader(root, "");
        std::vector<OpAmpPartTexts> parts;
        OpAmpLibrary library;
        reader.list("parts", parts, kMostOpAmpParts, [&](OpAmpPartTexts& part) {
            describePart(part, reader);
            if (auto problem = nameProblem(part.name)) {
                reader.refuseHere(*problem);
            }
            // Checked against the parts read so far, so a second part of the same name is refused
            // rather than silently replacing the first, as put would.
            if (library.find(part.name) != nullptr) {
                reader.refuseHere("has the name of an earlier part, \"" + part.name + "\"");
            }
            library.put(part);
        });
        return library;
    } catch (const Refused& refused) {
        return OpAmpLibraryRefusal{refused.what()};
    }
}

const OpAmpLibrary& starterOpAmps() {
    // A function-local static is built once, on the first call, and the language makes that first
    // build thread-safe.
    static const OpAmpLibrary starters = [] {
        auto read = readOpAmpLibrary(starterOpAmpsText());
        // The built-in list is read in the tests; should it ever not read,
        // the program offers the user's own parts alone.
        auto* library = std::get_if<OpAmpLibrary>(&read);
        return library != nullptr ? std::move(*library) : OpAmpLibrary{};
    }();
    return starters;
}

std::vector<OpAmpPartTexts> offeredOpAmps(const OpAmpLibrary& own, const OpAmpLibrary& starters) {
    std::vector<OpAmpPartTexts> offered = own.parts();
    for (const OpAmpPartTexts& starter : starters.parts()) {
        // The user's part wins a shared name: with own {"A"} and starters {"A", "B"}, the list
        // holds the user's "A" and the starter "B".
        if (own.find(starter.name) == nullptr) {
            offered.push_back(starter);
        }
    }
    std::ranges::sort(offered, {}, &OpAmpPartTexts::name);
    return offered;
}

}  // namespace tessaron
