// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <optional>
#include <variant>
#include <vector>

#include "engine/finding.h"
#include "engine/headroom_split.h"
#include "engine/prototype.h"
#include "mathlib/extended.h"

namespace tessaron {

// How the pass-band gain G is shared among the stages.
enum class GainSplit {
    Equal,        // each stage G^(1/n)
    AllInFirst,   // the first stage G, the others 1
    AllInLast,    // the last stage G, the others 1
    ForHeadroom,  // no op-amp inside the cascade swings more than the output (headroom_split.h)
};

// The order of the second-order stages along the signal.
enum class StageOrder {
    RisingQ,   // the lowest Q first
    FallingQ,  // the highest Q first
    AsTyped,   // as CascadeRequest::typedOrder numbers them
};

// Where an odd order's real pole goes: its own first-order stage, or the
// third-order stage that holds it (CascadeRequest::fewestOpAmps).
enum class FirstOrderPlace { First, Last };

// A low-pass cascade asked for.
struct CascadeRequest {
    PrototypeRequest prototype;
    // The pass-band gain G as a magnitude, V/V (gainFromDb converts dB): the
    // gain at DC, where every section has unit gain, so an even-order
    // Chebyshev's ripple peaks rise above it by the ripple.
    Extended gain = 1;
    GainSplit split = GainSplit::Equal;
    StageOrder stageOrder = StageOrder::RisingQ;
    // For AsTyped: the pole pairs (as PlannedStage counts them) in signal
    // order, each by its number as the user counts them, from 1 in rising Q;
    // every one of them once, even the one fewestOpAmps folds into the
    // third-order stage (whose place is firstOrderPlace's; the others keep
    // the typed order).
    std::vector<int> typedOrder{};
    FirstOrderPlace firstOrderPlace = FirstOrderPlace::First;
    // An odd order's real pole and the lowest-Q pair in one third-order
    // single-op-amp stage, rather than a stage of its own.
    bool fewestOpAmps = false;
    // The gains the tab's stages can give: AtLeastOne on the Sallen-Key tab
    // (its stages cannot attenuate), AnyGain on the multiple-feedback tab,
    // AtMostOne on the passive tab (no stage there can amplify).
    GainRange stageGains = GainRange::AnyGain;
};

// One stage of the plan: order 1 (a real pole), 2 (a pair, with its zeros if
// it has any) or 3 (the real pole, then the lowest-Q pair), and its DC gain,
// a magnitude above 0. Two real poles of the prototype (a Linkwitz-Riley
// filter's, its Butterworth's real pole squared) make one pair of Q <= 1/2,
// so only an odd order has a real pole of its own.
struct PlannedStage {
    int order = 2;
    std::vector<PrototypeSection> sections;
    // The pair's number as the user counts them, from 1 in rising Q; 0 for a
    // lone real pole.
    int pairNumber = 0;
    Extended gain = 1;
};

// The stages in signal order, the prototype they realise, and what the user
// should know of the plan (warnings about the field "gain-split": an inner
// output that must peak above the filter's, and by how much).
struct CascadePlan {
    Prototype prototype;
    std::vector<PlannedStage> stages;
    std::vector<Finding> notes;
};

// The plan of the cascade `request` asks for, or the first thing wrong with
// it as a Finding of severity Error naming its field ("order", "ripple-db",
// "family" from allPolePrototype, or for the elliptic and inverse Chebyshev
// families "order", "ripple-db", "stop-attenuation-db" from zeroedPrototype;
// "gain" for a gain that is not a finite number above 0 or that the stages'
// range cannot give; "stage-order" for a typed order that is not each pair
// once; "fewest-op-amps" for folding an elliptic or inverse Chebyshev real
// pole into the third-order stage, whose pair has no zeros while every pair
// of those families carries a zero pair); nothing is computed from a refused
// figure. Each pair of those families is a stage of its own with its zeros
// (sectionsOf pairs them); their gain splits weigh the zeros' effect on each
// partial cascade's peak (cascadePeak), and a notch section's gain falls
// from 1 at DC to (w0 / wz)^2 at high frequency. Should a prototype or a peak not be found to full
// precision, the Finding names no field. Exact: extended precision inside an fp::Guard.
std::variant<CascadePlan, Finding> cascadePlan(const CascadeRequest& request);

// What cascadePlan refuses of the request's gain before it computes anything
// ("gain"), as it words it; nothing when the stages can give the gain.
std::optional<Finding> gainRefusal(const CascadeRequest& request);

// What cascadePlan refuses of a typed stage order for a prototype of `pairs`
// pole pairs ("stage-order"); nothing when the order is not AsTyped or names
// each pair once.
std::optional<Finding> stageOrderRefusal(const CascadeRequest& request, std::size_t pairs);

// 10^(dB / 20). Beyond what extended precision holds (about +-98,000 dB) the
// gain is infinite or 0, which cascadePlan refuses; not a number stays so.
Extended gainFromDb(Extended db);

}  // namespace tessaron
