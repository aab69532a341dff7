// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <string_view>

namespace tessaron::testing {

// Whether a file's text holds a number that is not finite, as printf or
// to_chars would write one: "inf", "nan", signed or not, as a field of its
// own between blanks, commas, quotes, brackets or an equals sign (so that
// the words "infinite" or "nanovolt" are not taken for one).
inline bool holdsNonFiniteNumber(std::string_view text) {
    constexpr std::string_view kSeparators = " \t\r\n,;=()\"'<>";
    constexpr std::array<std::string_view, 2> kNotFinite = {"inf", "nan"};
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find_first_of(kSeparators, start), text.size());
        std::string field(text.substr(start, end - start));
        std::transform(field.begin(), field.end(), field.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (!field.empty() && (field.front() == '-' || field.front() == '+')) {
            field.erase(0, 1);
        }
        if (std::find(kNotFinite.begin(), kNotFinite.end(), field) != kNotFinite.end()) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

}  // namespace tessaron::testing
