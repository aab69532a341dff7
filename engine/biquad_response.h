// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "mathlib/math_lib.h"

namespace tessaron {

// H(s) = K / (s^2 + b1 s + b0), the active stages' response.
struct BiquadCoefficients {
    Extended K;
    Extended b1;
    Extended b0;
};

template <Caller E = Caller::Any>
inline void evaluateBiquad(TMathLib& math, const BiquadCoefficients& c, const Complex& s,
                           Complex& h) {
    Complex s2;
    Complex t;
    math.FxCsqr<E>(s, s2);
    math.FxCmul<E>(s, Complex{c.b1, 0}, t);
    math.FxCadd<E>(t, s2, t);
    math.FxCadd<E>(t, Complex{c.b0, 0}, t);
    math.FxCdiv<E>(Complex{c.K, 0}, t, h);
}

// H(s) = (n2 s^2 + n1 s + n0) / (s^2 + b1 s + b0), a stage with a zero pair:
// the low-pass notch's, whose n1 is 0 when its parts balance and what is left
// of their balance otherwise, so a notch of rounded parts is not deeper than
// theirs.
struct ZeroedBiquadCoefficients {
    Extended n2;
    Extended n1;
    Extended n0;
    Extended b1;
    Extended b0;
};

template <Caller E = Caller::Any>
inline void evaluateZeroedBiquad(TMathLib& math, const ZeroedBiquadCoefficients& c,
                                 const Complex& s, Complex& h) {
    Complex s2;
    Complex t;
    Complex numerator;
    math.FxCsqr<E>(s, s2);
    math.FxCmul<E>(s2, Complex{c.n2, 0}, numerator);
    math.FxCmul<E>(s, Complex{c.n1, 0}, t);
    math.FxCadd<E>(numerator, t, numerator);
    math.FxCadd<E>(numerator, Complex{c.n0, 0}, numerator);
    math.FxCmul<E>(s, Complex{c.b1, 0}, t);
    math.FxCadd<E>(t, s2, t);
    math.FxCadd<E>(t, Complex{c.b0, 0}, t);
    math.FxCdiv<E>(numerator, t, h);
}

}  // namespace tessaron
