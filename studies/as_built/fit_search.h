// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "engine/topologies.h"
#include "studies/as_built/part_bounds.h"
#include "studies/responses/biquad_figures.h"
#include "studies/values/series_ladder.h"

namespace tessaron {

// What one part of a stage may be in the best fit's search.
struct PartChoice {
    // The value it keeps: a part the user fixed at a standard value, or a
    // capacitor of an active stage kept exactly ("Exact" series).
    std::optional<StandardValue> kept;
    // Else its series' members within the bounds; empty where the series is
    // Exact, and then the part is solved exactly within `range`.
    SeriesLadder ladder{Series::Exact, 0, 0};
    PartRange range;
};

// The choices of every part of a stage, in the order of partSpecs, and the
// stage's pass-band gain, R3 / R1 on the multiple-feedback stage (1 on the
// others), which its R1 keeps to R3.
struct StageChoices {
    TopologyKind topology{};
    std::vector<PartChoice> parts;
    double gain = 1;
};

// An active stage's Q as a function of its resistors' ratio rises to a top
// and falls again, so a Q is met on two branches: with Ra / Rb below the
// ratio of the top, or above it. (Ra, Rb: the two resistors that set fn and
// Q, R3 and R2 on the multiple-feedback stage, R1 and R2 on Sallen-Key's.)
enum class Branch { Below, Above };

// For every combination the choices allow whose fn and Q by the topology's
// own formulas lie within `tolerance` (relative) of an aim, calls
// visit(values, aim), the values in the order of partSpecs (a solved value
// with significand 0). Each stage's figures split in two that the search
// walks separately: on an active stage fn sets the product Ra Rb and Q their
// ratio, so of the resistors' standard values only those in a narrow
// interval of ln Ra + ln Rb and one of ln Ra - ln Rb are visited; on a
// passive one fn sets L C, and Q, from them, R.
// Active stages: every pair of capacitors on each branch, for which
// aimFor(C1, C2, branch) gives the figures the resistors aim at, or nothing
// to pass it by: the ideal stage's target, or one that makes up for a real
// op-amp. The multiple-feedback stage's R1 is R3 over the gain (R3 itself
// for unit gain, the standard value nearest R3 / gain otherwise).
// Passive stages: every L (or, where L is solved, every C) with the others
// within the tolerance of `target`.
// `tolerance` is read afresh for every pair, so a visit that finds a better
// fit narrows the rest of the search.
using AimFor = std::function<std::optional<BiquadFigures>(double c1, double c2, Branch branch)>;
using VisitFit = std::function<void(const std::vector<StandardValue>&, const BiquadFigures& aim)>;

void searchStage(const StageChoices& choices, const BiquadFigures& target, const AimFor& aimFor,
                 const double& tolerance, const VisitFit& visit);

// The active stage's two resistors (Ra, Rb) solved exactly for `aim` with
// the capacitors given, on the branch; where the capacitors' ratio is too
// small for the Q, the top: the highest Q they allow, on both branches.
std::pair<double, double> solvedResistors(const StageChoices& choices, double c1, double c2,
                                          const BiquadFigures& aim, Branch branch);

// Where an active stage's values stand in partSpecs: its capacitors, its
// resistors Ra and Rb, and R1 of the multiple-feedback stage tied to R3.
struct ActiveLayout {
    std::size_t c1;
    std::size_t c2;
    std::size_t ra;
    std::size_t rb;
    std::optional<std::size_t> tied;
};
ActiveLayout activeLayout(TopologyKind topology);

}  // namespace tessaron
