// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <span>
#include <vector>

#include "engine/design_parts.h"
#include "engine/topologies.h"
#include "studies/circuit/cascade_circuit.h"
#include "studies/circuit/circuit_model.h"
#include "studies/circuit/opamp_model.h"

namespace tessaron {

// A real op-amp (GBW, A0, input capacitance) gives each active stage a third
// pole and moves its pair off the design's fn and Q. Compensation moves two
// parts of the stage so that the pair with that op-amp is exactly the ideal
// stage's again; the part the method fixes stays:
//  - "Fix Rx" (method 1): every resistor keeps Rx; C1 and C2 move;
//  - "Fix C2" (method 2): C2 stays; C1 moves, and the resistors by one common
//    factor, which keeps their ratios and so the pass-band gain (R3 = R1).
// C1 sets mostly Q and the other mostly fn, so the two conditions stay well
// apart.

// How close compensation brings each stage's fn and Q with the op-amp to
// the ideal ones, relative.
inline constexpr double kCompensationAccuracy = 1e-9;

// The stage's values (in the order of its parts) whose pole pair with
// `opAmp`, as pairFigures finds it, has the fn and Q of `stageValues` with
// the ideal op-amp, within kCompensationAccuracy. Found by Newton's method on
// the nodal model: the ideal pole p made a root of det(G + p C), with the
// exact Jacobian (determinantSlopes) in the logarithms of the two moving
// parts, so they stay positive. It starts at the exact values with the
// op-amp's departures from the ideal (1 / GBW, 1 / A0, input capacitance)
// scaled down, and scales them up to the op-amp's by steps it shortens where
// Newton does not converge. Empty where no such values exist on that path: a
// step too short to go on (where the solutions turn back, as they do when
// the op-amp is too slow for the stage), a part beyond a million times its
// exact value either way, or values the model does not confirm. Empty too
// without an op-amp on the stage, for an ideal or unusable model, an unknown
// method, or a part that cannot be used. A pair of real poles (Q up to 1/2)
// is held by its fn and Q (RootsSolver).
//
// Any stage whose roots are a pole pair alone moves by the same rule, with
// every capacitor but C1 in place of C2. A stage with other roots beside
// its pair (a notch stage's zeros, a third-order stage's real pole, which
// compensation must not move either) moves a part for each root: every
// capacitor on its own but the C2 method 2 keeps, and with method 2 the
// resistors by one factor; Newton then works on the roots themselves
// (RootsSolver), which are within kCompensationAccuracy too. So does a
// stage with a real pole alone, which moves its capacitor (method 1) or its
// resistors by one factor (method 2).
std::optional<std::vector<double>> compensatedStage(const StageShape& stage, int method,
                                                    std::span<const double> stageValues,
                                                    const OpAmpModel& opAmp);
std::optional<std::vector<double>> compensatedStage(TopologyKind topology, int method,
                                                    std::span<const double> stageValues,
                                                    const OpAmpModel& opAmp);

struct Compensation {
    // The op-amp compensated for.
    OpAmpModel opAmp;
    // Every stage's compensated values, in the order of the design's; a
    // stage without keeps its exact ones.
    std::vector<double> values;
    // The stages with a pole pair and an op-amp that no values compensate.
    std::vector<int> unsolvedStages;
    // The largest distance (dB) over the design's frequencies of the gain of
    // `values` with the op-amp from the ideal design's: what the op-amp's own
    // further poles leave. Empty where either cannot be computed.
    std::optional<double> gainDeviationDb;

    bool complete() const { return unsolvedStages.empty(); }
};

// Every stage of a cascade of any stages compensated, each stage in the
// cascade connected as `model` connects it, the gain measured at
// `frequencies`; a stage with a real pole alone holds that pole. Empty where the cascade has
// no op-amp or the model's op-amp is ideal or cannot be used.
std::optional<Compensation> compensateCascade(const CascadeShape& shape,
                                              std::span<const double> values, int method,
                                              const CircuitModel& model,
                                              std::span<const double> frequencies);

// Every stage of a tab's design compensated, as compensateCascade does it.
std::optional<Compensation> compensateDesign(const DesignParts& design, int method,
                                             const OpAmpModel& opAmp);

// The design with its parts as compensated.
DesignParts compensatedDesign(const DesignParts& design, const Compensation& c);

}  // namespace tessaron
