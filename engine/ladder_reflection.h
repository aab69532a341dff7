// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <variant>

#include "engine/ladder.h"
#include "engine/ladder_transmission.h"
#include "engine/prototype.h"
#include "engine/real_polynomial.h"

namespace tessaron {

// Where the reflection's zeros off the jw axis lie; Axis when all lie on it
// (or at 0).
enum class ReflectionZeros { Axis, LeftHalf, RightHalf };

// The input reflection S11 = F / D of a ladder, each by its roots.
struct Reflection {
    RootedPolynomial numerator;    // F
    RootedPolynomial denominator;  // D
    ReflectionZeros zeros = ReflectionZeros::Axis;
};

enum class ReflectionFailure {
    LoadOnTheOtherSide,  // neither choice of F's zeros gives the load's side of 1 in this form
    RootsUnsettled,      // the roots of F(s) F(-s) do not settle as they must
};

// The reflection at the input of the ladder that passes |S21(jw)|^2 =
// K |H(jw) / H(0)|^2 from a source of 1 ohm into a load of `ratio` ohms,
// K = 4 RL / (1 + RL)^2, so that F(s) F(-s) = D(s) D(-s) - K (D(0) / N(0))^2
// N(s)^2 (Feldtkeller). F's leading coefficient is +1 for a ladder that
// begins with a series inductor (its input impedance grows without bound)
// and -1 for one that begins with a shunt capacitor; its zeros are those of
// F(s) F(-s) in the left half-plane, or, where F(0) then has the wrong sign
// for the load (Zin(0) = RL), all those in the right half-plane (the same
// ladder's reflection seen from its load, turned round). D is the
// prototype's, settled to agree with F and N in Wide (see the .cpp). The
// caller has checked that K is at most dcShareOfPeak, so that |S21| never
// exceeds 1.
std::variant<Reflection, ReflectionFailure> reflectionOf(const Prototype& prototype,
                                                         const PrototypeTransmission& transmission,
                                                         Extended ratio, LadderForm form);

}  // namespace tessaron
