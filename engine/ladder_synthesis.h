// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <variant>

#include "engine/finding.h"
#include "engine/ladder.h"
#include "engine/prototype.h"

namespace tessaron {

struct LadderRequest {
    Extended loadRatio = 1;  // RL / RS; the ladder's source is 1 ohm
    LadderForm form = LadderForm::SeriesFirst;
};

// Why a ladder cannot be built, and the ratio RL / RS nearest the one asked
// that builds the same prototype in the same form, when there is one (given
// to full precision, so that it can be offered and used as it is).
struct LadderRefusal {
    Finding finding;
    std::optional<Extended> ratioThatBuilds;
};

// The doubly terminated LC ladder, normalised (source 1 ohm, w = 1 at
// 1 rad/s), whose transmission from a source into the load is
//   |S21(jw)|^2 = 4 RS |V_load|^2 / (RL |E|^2) = K |H(jw) / H(0)|^2,
// K = 4 RS RL / (RS + RL)^2, the prototype's H to within its flat loss at DC.
// Where the prototype's pass band peaks at DC this is K |H(jw)|^2 with H's
// peak 1. Where it ripples down to DC (an even-order Chebyshev or elliptic)
// |S21| at its peaks is K / |H(0)|^2 of its peak, which cannot exceed 1: the
// ratios between the two where it equals 1 are refused, with the one of them
// that builds in this form offered; and a ratio within a part in 10^6 of one
// of them builds the ladder of that ratio exactly (whose load says so).
// Darlington's synthesis, in extended precision inside an fp::Guard: the
// reflection F / D from |S21|^2 (ladder_reflection.h), then the continued
// fraction of the input impedance with the prototype's zeros made by zero
// shifting (ladder_expansion.h), both where they need it in twice extended
// precision (wide.h). Refuses, with the field to change:
//   - a ratio that is not a positive finite number ("load");
//   - a ratio between the two limits above ("load");
//   - a ratio on the wrong side of 1 for the form: an even-order ladder of a
//     prototype with no real reflection zeros ends in a load above its source
//     when it begins with a series inductor, and below it when it begins with
//     a shunt capacitor ("load", offering 1 / the ratio, which passes the
//     same);
//   - a prototype with as many zeros as poles ("order"), with poles off the
//     left half-plane or zeros off the jw axis ("family");
//   - zeros that no order of zero shifting makes with positive elements
//     ("family");
// and, naming no field, a prototype whose ladder does not settle to
// precision (an elliptic of order 11 whose stop band begins 0.1 % above its
// pass band), rather than a ladder that would not meet it.
std::variant<Ladder, LadderRefusal> synthesiseLadder(const Prototype& prototype,
                                                     const LadderRequest& request);

}  // namespace tessaron
