// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <variant>
#include <vector>

#include "analysis/report.h"
#include "engine/cascade_plan.h"
#include "engine/finding.h"
#include "engine/part.h"
#include "engine/topologies.h"

namespace tessaron {

// What the report shows of a planned stage, recomputed from its parts: the
// real pole's frequency where it has one, the pair's natural frequency and Q
// where it has one (0 where not), and its DC gain, negative where it inverts.
struct SizedStageFigures {
    Extended poleFrequency = 0;     // Hz
    Extended naturalFrequency = 0;  // Hz
    Extended quality = 0;
    Extended dcGain = 1;
};

// A stage of a planned cascade as sized: its circuit, its parts' values in
// the circuit's order, the report's lines and its figures.
struct SizedStage {
    StageShape shape;
    std::vector<Extended> values;
    std::vector<ComponentLine> lines;
    SizedStageFigures figures;
};

// The stages of `plan` sized for the circuits of a tab at the cutoff fc (Hz),
// each by `method` with the value `given` (the resistance of "Fix Rx", the
// capacitance of "Fix C2"; on the passive tab the inductance of "Fix L" or
// the capacitance of "Fix C"):
//   multiple-feedback  each pair a multiple-feedback stage with its gain
//                      R3/R1, a real pole an inverting first-order stage; every
//                      stage inverts. It has no third-order stage.
//   Sallen-Key         each pair a Sallen-Key stage, with Ra and Rb where its
//                      gain is above 1; a real pole a buffered R-C, amplified
//                      where its gain is above 1; a real pole and a pair the
//                      third-order stage, at unit gain only.
//   passive            each pair an R-L-C section, a real pole an R-C
//                      section, at unit gain only.
// The first stage that cannot be built is refused in words, naming the field
// it is about ("given", "gain-split", "fewest-op-amps") where there is one.
std::variant<std::vector<SizedStage>, Finding> sizeCascade(TopologyKind tab,
                                                           const CascadePlan& plan, int method,
                                                           Extended fc, Extended given);

}  // namespace tessaron
