// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/coefficient_tables.h"

namespace tessaron {

// The tabs' families, in the order of their buttons: how the window names
// each and the key a design file gives it. Every list of families (the
// buttons, the file, the families compared, the candidates weighed) is
// this one.
struct FamilyName {
    FilterFamily family;
    std::string_view label;  // "Butterworth"
    std::string_view key;    // "butterworth"
};
inline constexpr std::array<FamilyName, 3> kFamilies{{
    {Butterworth, "Butterworth", "butterworth"},
    {Bessel, "Bessel", "bessel"},
    {Chebyshev, "Chebyshev", "chebyshev"},
}};

// The families alone, in that order.
inline constexpr std::array<FilterFamily, kFamilies.size()> kFamilyOrder = [] {
    std::array<FilterFamily, kFamilies.size()> families{};
    for (std::size_t i = 0; i < kFamilies.size(); ++i) {
        families[i] = kFamilies[i].family;
    }
    return families;
}();

// "Butterworth", "Bessel", "Chebyshev" as the tabs' buttons name them; empty
// for a number that is no family.
std::string_view familyLabel(FilterFamily family);

// The order as an ordinal: "1st", "2nd", "3rd", "4th" ... "11th", "12th".
std::string orderLabel(int order);

}  // namespace tessaron
