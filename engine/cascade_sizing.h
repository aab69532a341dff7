// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <variant>
#include <vector>

#include "analysis/report.h"
#include "engine/biquad_response.h"
#include "engine/cascade_plan.h"
#include "engine/finding.h"
#include "engine/odd_order_response.h"
#include "engine/part.h"
#include "engine/passive.h"
#include "engine/topologies.h"

namespace tessaron {

// What the report shows of a planned stage, recomputed from its parts: the
// real pole's frequency where it has one, the pair's natural frequency and Q
// where it has one, the zeros' frequency where it has them (0 where not), and
// its DC gain, negative where it inverts.
struct SizedStageFigures {
    Extended poleFrequency = 0;     // Hz
    Extended naturalFrequency = 0;  // Hz
    Extended quality = 0;
    Extended dcGain = 1;
    Extended zeroFrequency = 0;  // Hz, where a notch stage's zeros lie; 0 for none
};

// A stage's response as its kind computes it from its parts (the kind's
// response(stage)), for the sweep to evaluate with that kind's formula: the
// active pairs' biquad, the real poles', the third-order stage's, the R-L-C
// section's and the notch's.
using SizedStageResponse =
    std::variant<BiquadCoefficients, FirstOrderCoefficients, ThirdOrderCoefficients,
                 Passive::Response, ZeroedBiquadCoefficients>;

// A stage of a planned cascade as sized: its circuit, its parts' values in
// the circuit's order, the report's lines, its figures and its response.
struct SizedStage {
    StageShape shape;
    std::vector<Extended> values;
    std::vector<ComponentLine> lines;
    SizedStageFigures figures;
    SizedStageResponse response;
};

// A stage of kind T as sizeCascade hands it over, with the figures the report
// shows of it.
template <class T>
SizedStage sizedStageOf(const typename T::Stage& stage, const SizedStageFigures& figures) {
    const auto values = T::partValues(stage);
    const auto lines = T::componentLines(stage);
    return {shapeOf<T>(),
            {values.begin(), values.end()},
            {lines.begin(), lines.end()},
            figures,
            T::response(stage)};
}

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
// A pair with zeros (elliptic, inverse Chebyshev) is a low-pass notch stage
// (low_pass_notch.h) on the Sallen-Key tab, whose gain is 1 at DC by its
// circuit, so at unit gain only ("gain-split"; an odd order's real pole can
// carry the gain). The other tabs refuse it ("family"): the notch stage does
// not invert, so on the multiple-feedback tab it would silently change the
// sign every other stage there gives, and it can give no gain; the passive
// tab's zeros need a ladder, not a cascade of sections.
// The first stage that cannot be built is refused in words, naming the field
// it is about ("given", "gain-split", "fewest-op-amps", "family") where there is one.
std::variant<std::vector<SizedStage>, Finding> sizeCascade(TopologyKind tab,
                                                           const CascadePlan& plan, int method,
                                                           Extended fc, Extended given);

}  // namespace tessaron
