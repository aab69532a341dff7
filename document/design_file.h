// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "document/tab_document.h"
#include "engine/finding.h"

namespace tessaron {

// A design file: JSON in UTF-8, an object naming its format and version and
// holding each tab's document under the name its result files begin with
// ("mfb", "sallen-key", "passive").
inline constexpr std::string_view kDesignFormat = "tessaron-design";
// Version 2 adds each tab's design path (its object "design-path"); a
// version-1 file opens with every tab's at its first texts.
inline constexpr int kDesignFormatVersion = 2;
// Far more than any design; a larger file is not opened at all.
inline constexpr std::size_t kLargestDesignFile = 1 << 20;

std::string designFileText(const DesignDocument& document);

// Why a file was not opened, as a sentence for the user: "It was saved by a
// newer Tessaron (format version 2; this one opens version 1)."
struct DesignFileRefusal {
    std::string reason;
};

// The whole document the file holds, or why it holds none: a file that is
// not JSON, not a design, of a newer version, or with a field missing, of
// the wrong type or outside its values gives nothing of itself.
std::variant<DesignDocument, DesignFileRefusal> readDesignFile(std::string_view bytes);

// Why a design file could not hold a tab of `topology` with this document
// (a value outside those its field takes), naming the field by its path in
// the file ("build.trials"); or nothing. What a file can hold is what a tab
// may hold: an edit that would break it is refused.
std::optional<Finding> tabDocumentProblem(const TabDocument& tab, TopologyKind topology);

// What the program keeps of every tab's companion windows from one start to
// the next: JSON of its own format, holding each tab's Build, circuit,
// Requirements and design path choices under the keys a design file gives them, and nothing
// of the tab's own fields, which always start afresh.
inline constexpr std::string_view kCompanionChoicesFormat = "tessaron-companion-choices";
inline constexpr int kCompanionChoicesVersion = 1;

std::string companionChoicesText(const DesignDocument& document);

// `document` with every tab's companion choices replaced by those `text`
// holds; nothing when it does not hold them all (damaged, or written by a
// newer Tessaron), so that what was kept is used whole or not at all.
std::optional<DesignDocument> withCompanionChoices(DesignDocument document, std::string_view text);

}  // namespace tessaron
