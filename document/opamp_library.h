// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "studies/circuit/opamp_part_fields.h"

namespace tessaron {

// The user's op-amp parts, each under a name of its own, in the order they
// were first put in, every figure as typed.
class OpAmpLibrary {
  public:
    const std::vector<OpAmpPartTexts>& parts() const { return parts_; }
    const OpAmpPartTexts* find(std::string_view name) const;

    // Adds `part`, or replaces the part of its name where it stood; why not
    // when its name is blank or longer than a field's text.
    std::optional<std::string> put(OpAmpPartTexts part);
    // Whether a part of that name was there to remove.
    bool remove(std::string_view name);

    bool operator==(const OpAmpLibrary&) const = default;

  private:
    std::vector<OpAmpPartTexts> parts_;
};

// A list of parts: JSON in UTF-8 naming its format and version, each part an
// object of its name, source and figures (the design file's keys); a figure
// missing from a part is not given.
inline constexpr std::string_view kOpAmpLibraryFormat = "tessaron-opamps";
inline constexpr int kOpAmpLibraryFormatVersion = 1;
inline constexpr std::size_t kLargestOpAmpLibraryFile = 4 << 20;
inline constexpr std::size_t kMostOpAmpParts = 5000;

std::string opAmpLibraryText(const OpAmpLibrary& library);

// Why a list was not read, as a sentence for the user.
struct OpAmpLibraryRefusal {
    std::string reason;
};

// The whole list, or why none: not JSON, not a list of parts, a newer
// version, a part of no name or of a name an earlier one has, a field of the
// wrong type.
std::variant<OpAmpLibrary, OpAmpLibraryRefusal> readOpAmpLibrary(std::string_view bytes);

// The parts Tessaron offers from the start, with figures from makers'
// datasheets, each naming its source and the figures' caveats.
const OpAmpLibrary& starterOpAmps();
// Their list as it is built into the program.
std::string_view starterOpAmpsText();

// The parts to pick from: the user's own and every starter part of a name
// the user has not used, by name.
std::vector<OpAmpPartTexts> offeredOpAmps(const OpAmpLibrary& own, const OpAmpLibrary& starters);

}  // namespace tessaron
