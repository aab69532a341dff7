// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <span>
#include <vector>

#include "engine/prototype.h"
#include "mathlib/extended.h"

namespace tessaron {

// The DC gains a stage's circuit can give, as a magnitude (an inverting
// stage's sign is the circuit's business):
enum class GainRange {
    AnyGain,     // amplify or attenuate: the multiple-feedback stage
    AtLeastOne,  // cannot attenuate: the Sallen-Key stage, K = 1 + Rb / Ra >= 1
    AtMostOne,   // cannot amplify: the passive R-L-C stage
};

// The highest |H(jw)| over every w >= 0 of `sections` cascaded, each with
// unit gain at DC (prototype.h), so at least 1; 1 for no section. Exact, not
// sampled: |H(jw)|^2 = N(x) / D(x) with x = w^2 and N, D real polynomials, so
// the peak lies at x = 0, at a positive real root of N' D - N D', or (with as
// many zeros as poles) at x -> infinity. Empty where those roots are not
// found. Inside an fp::Guard.
std::optional<Extended> cascadePeak(std::span<const PrototypeSection> sections);

// Each stage's DC gain for the headroom, from the peaks P_1 ... P_n of the
// cascade's DC-normalised response up to and including each stage (the
// last, P_n, the whole filter's): the gains up to stage i multiply to c_i,
// c_n = `gain` (G), and each inner op-amp output peaks no higher than the
// filter's output, c_i P_i <= G P_n, with c_i as large as that allows (each
// inner output then peaks exactly as high as the filter's: the most signal
// over the stages' noise). Where `range` forbids that (a stage that cannot
// attenuate after a partial cascade that peaks above G P_n, or one that
// cannot amplify after one that peaks above P_n) the stage's output is held
// as low as the range allows, which is the least each can be over. The
// caller has checked that `range` can give G at all (G >= 1 for AtLeastOne,
// G <= 1 for AtMostOne).
struct HeadroomSplit {
    std::vector<Extended> gains;
    // Per stage, c_i P_i / (G P_n) where that is above 1 (the range forbade
    // less), else exactly 1.
    std::vector<Extended> overshoot;
};
HeadroomSplit headroomSplit(std::span<const Extended> partialPeaks, Extended gain, GainRange range);

}  // namespace tessaron
