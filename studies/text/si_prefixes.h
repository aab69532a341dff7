// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace tessaron {

struct SiPrefix {
    std::string_view symbol;
    int power;  // of ten
};

// The prefixes values are written with, one per third power of ten from z
// (1E-21) to Z (1E21), "" for none. Every text the program writes takes its
// prefix from here, and every field reads its prefix from here.
inline constexpr std::array<SiPrefix, 15> kSiPrefixes{{
    {"z", -21},
    {"a", -18},
    {"f", -15},
    {"p", -12},
    {"n", -9},
    {"µ", -6},
    {"m", -3},
    {"", 0},
    {"k", 3},
    {"M", 6},
    {"G", 9},
    {"T", 12},
    {"P", 15},
    {"E", 18},
    {"Z", 21},
}};

// What keyboards make people type for some of them: u or the Greek μ for the
// micro sign, K for k.
inline constexpr std::array<SiPrefix, 3> kTypedSiPrefixes{{{"μ", -6}, {"u", -6}, {"K", 3}}};

// The symbol of 10^power, a multiple of three within the table.
constexpr std::optional<std::string_view> siPrefixSymbol(int power) {
    for (const SiPrefix& prefix : kSiPrefixes) {
        if (prefix.power == power) {
            return prefix.symbol;
        }
    }
    return std::nullopt;
}

}  // namespace tessaron
