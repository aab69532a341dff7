// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <span>
#include <vector>

#include "engine/ladder.h"
#include "engine/real_polynomial.h"

namespace tessaron {

struct ExpandedLadder {
    std::vector<LadderElement> elements;  // from source to load, with their nodes
    int outputNode = Ladder::kInputNode;
    Extended loadResistance = 0;
};

// The ladder whose input reflection is F / D, with a source of 1 ohm: the
// input impedance Zin = (D + F) / (D - F) expanded as a continued fraction.
// Each zero of the transmission at +-j wz is made first, by zero shifting: the
// pole at infinity of the immittance in hand (Zin, or Yin for a shunt-first
// ladder) is removed only in part, as a series inductor (a shunt capacitor),
// leaving the rest a zero at j wz, whose inverse's pole there is removed whole
// as a shunt L-C resonator (a series trap). The zeros at infinity then take
// the rest, one inductor or capacitor each, down to the load. The zeros are
// tried in every order, the highest first, until one gives only positive
// elements; nothing when none does. F's leading coefficient, +1 or -1, says
// whether a series inductor or a shunt capacitor meets the source.
//
// The continued fraction keeps its digits when the reflection's zeros lie in
// the right half-plane and can lose them when they lie in the left (a
// Linkwitz-Riley of order 12 into RL/RS = 10 comes out 6e-4 off from the
// source, 1e-14 from the load, even in Wide), so with `fromTheLoad` the ladder
// is expanded from its load, where the reflection -F(-s) / D(s) has F's zeros
// mirrored, and turned round.
std::optional<ExpandedLadder> expandedLadder(const RootedPolynomial& denominator,
                                             const RootedPolynomial& reflection,
                                             std::span<const Extended> zeroFrequencies,
                                             bool fromTheLoad);

}  // namespace tessaron
