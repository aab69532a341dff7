// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <span>
#include <vector>

#include "engine/part.h"
#include "engine/topologies.h"
#include "studies/circuit/opamp_model.h"
#include "studies/values/standard_value.h"

namespace tessaron {

// The highest GBW looked at; a stage that needs more says so instead.
inline constexpr double kHighestGbwHz = 100e9;

// How far a stage's fn and Q may move from the ideal op-amp's: 1 %.
inline constexpr double kGbwTolerance = 0.01;

// Why a stage has no minimum GBW: the op-amp's DC gain alone moves fn or Q
// beyond kGbwTolerance (with the highest DC gain the highest GBW would do),
// or the stage needs more than kHighestGbwHz.
enum class GbwShortfall { DcGain, Bandwidth };

// The GBW above which a stage's fn and Q (stageFigures) both stay within
// kGbwTolerance of the ideal op-amp's at every GBW up to kHighestGbwHz, as 3
// significant digits: the least such number that meets it. Empty `hertz`,
// and why, when not even kHighestGbwHz does.
struct MinimumGbw {
    std::optional<StandardValue> hertz;
    GbwShortfall shortfall = GbwShortfall::Bandwidth;  // where hertz is empty

    bool reachable() const { return hertz.has_value(); }
};

// Found on the model with the op-amp's A0 and input capacitance (its GBW is
// what is looked for): steps down from kHighestGbwHz over 3-digit numbers to
// the first that misses, then a bisection over the 3-digit numbers between it
// and the step above, each checked on the model. Empty where the stage has no op-amp, a part or the
// model cannot be used, or the ideal stage has no fn and Q.
std::optional<MinimumGbw> minimumGbw(TopologyKind topology, std::span<const double> stageValues,
                                     const OpAmpModel& opAmp);

// The same for a stage of any kind, by its fn and Q as pairFigures finds
// them: empty for one without a pole pair (a real pole alone).
std::optional<MinimumGbw> minimumGbw(const StageShape& stage, std::span<const double> stageValues,
                                     const OpAmpModel& opAmp);

// Every stage's, from all stages' values one after another.
std::vector<std::optional<MinimumGbw>> minimumGbws(TopologyKind topology,
                                                   std::span<const double> values,
                                                   const OpAmpModel& opAmp);

// The stage that needs the most GBW (one that cannot reach it needs the
// most), the first of equals; empty when no stage has a minimum.
std::optional<int> mostDemandingStage(std::span<const std::optional<MinimumGbw>> stages);

}  // namespace tessaron
