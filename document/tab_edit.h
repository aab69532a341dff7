// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <string>

#include "document/tab_document.h"
#include "engine/finding.h"

namespace tessaron {

// The parts of a tab's document an edit can change, so that each window
// follows only what concerns it.
enum class DocumentPart : unsigned {
    Fields = 1U << 0,   // fc and the stage pages' fields
    Choices = 1U << 1,  // family, order and method
    Build = 1U << 2,
    Circuit = 1U << 3,
    Requirements = 1U << 4,
    Bench = 1U << 5,
    Calculated = 1U << 6,
    DesignPath = 1U << 7,
};

class DocumentParts {
  public:
    constexpr DocumentParts() = default;
    constexpr DocumentParts(DocumentPart part) : bits_(static_cast<unsigned>(part)) {}

    constexpr bool has(DocumentPart part) const {
        return (bits_ & static_cast<unsigned>(part)) != 0;
    }
    constexpr bool any() const { return bits_ != 0; }
    constexpr DocumentParts operator|(DocumentParts other) const {
        DocumentParts both;
        both.bits_ = bits_ | other.bits_;
        return both;
    }
    DocumentParts& operator|=(DocumentParts other) { return *this = *this | other; }
    constexpr bool operator==(const DocumentParts&) const = default;

  private:
    unsigned bits_ = 0;
};

constexpr DocumentParts operator|(DocumentPart a, DocumentPart b) {
    return DocumentParts(a) | DocumentParts(b);
}

// Every part a user's edit can change: all but whether the tab's last "Calc"
// completed, which only a "Calc" sets.
inline constexpr DocumentParts kEditableParts =
    DocumentPart::Fields | DocumentPart::Choices | DocumentPart::Build | DocumentPart::Circuit |
    DocumentPart::Requirements | DocumentPart::Bench | DocumentPart::DesignPath;

// One change of a tab's document: the groups of fields it sets, each whole.
// A window builds it from the document as it stands with its one field
// changed, so that what its other widgets hold at the time never counts.
struct TabEdit {
    std::string what;  // names it in "Undo <what>": "GBW", "Open Design"

    std::optional<FieldTexts> fields{};
    std::optional<FilterFamily> family{};
    std::optional<int> order{};
    std::optional<int> method{};
    std::optional<BuildChoices> build{};
    std::optional<CircuitDocument> circuit{};
    std::optional<RequirementTexts> requirements{};
    std::optional<BenchTexts> bench{};
    std::optional<DesignPathTexts> designPath{};

    bool operator==(const TabEdit&) const = default;
};

// The edit that gives a tab `document`'s every editable group (a design
// opened); whether it was calculated is the "Calc"s' to say.
TabEdit replacingWith(const TabDocument& document, std::string what);

// The parts of `document` the edit would change: none where every group it
// sets already holds its values.
DocumentParts changedBy(const TabDocument& document, const TabEdit& edit);

// Why the edit cannot be applied to the document of a tab of `topology`, or
// nothing: a value a design file could not hold (an order of 3, a series
// without a name, a text longer than a line).
std::optional<Finding> editProblem(const TabDocument& document, TopologyKind topology,
                                   const TabEdit& edit);

// Applies the edit by swapping each group it sets with the document's: the
// edit then holds what it replaced, and applying it again takes the
// document back. Returns the parts that changed.
DocumentParts swapEdit(TabDocument& document, TabEdit& edit);

// `later`, applied after `earlier` was, folded into it: `earlier` then
// undoes both (a field typed letter by letter is one step).
void foldEdit(TabEdit& earlier, TabEdit&& later);

}  // namespace tessaron
