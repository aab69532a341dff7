// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/design_parts.h"
#include "studies/circuit/compensation.h"
#include "studies/circuit/designators.h"

namespace tessaron {

// A part of a stage, its exact value beside the compensated one.
struct CompensationRow {
    std::string stage;        // "Unit 0"
    std::string part;         // "C4 (C1)"
    std::string exact;        // "10 nF"
    std::string compensated;  // "10.2345 nF", or why there is none
    std::string change;       // "+2.35 %", empty where nothing moved or there is no value
};

inline constexpr std::array<std::string_view, 5> kCompensationHeader{"Stage", "Part", "Exact",
                                                                     "Compensated", "Change"};

// With compensation the Build table's column of exact values holds the
// compensated ones, which the standard values round.
inline constexpr std::array<std::string_view, 5> kCompensatedBuildTableHeader{
    "Stage", "Part", "Compensated", "Standard", "Deviation"};

// Every part of `exact` (the design as sized, the values of `shape`'s
// parts) with its compensated value, a part named by its designator first
// where there is one ("C4 (C1)").
std::vector<CompensationRow> compensationRows(const CascadeShape& shape,
                                              std::span<const double> exact, const Compensation& c,
                                              std::span<const Designator> designators,
                                              std::string_view decimalSeparator);

// What the window says of it: "Compensated for the op-amp: every stage's fn
// and Q with it are the design's; its further poles leave the gain within
// 0.14 dB of the ideal design's from 10 Hz to 90 kHz." A stage without
// values is named: "Unit 3: no part values give its fn and Q with this
// op-amp, which is too slow for it or loads it too heavily; it keeps its
// exact values."
// The gain is measured over `frequencies`, the design's.
std::string compensationText(const CascadeShape& shape, std::span<const double> exact,
                             const Compensation& c, std::span<const double> frequencies,
                             std::string_view decimalSeparator);

}  // namespace tessaron
