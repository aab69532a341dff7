// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "mathlib/math_lib.h"

namespace tessaron {

// The responses of the stages an odd order adds, beside the biquad's
// (biquad_response.h), with the same numeric component and Caller discipline.

// H(s) = K / (s + a0): a first-order stage, its DC gain K / a0.
struct FirstOrderCoefficients {
    Extended K;
    Extended a0;
};

// H(s) = K / (s^3 + a2 s^2 + a1 s + a0): a third-order stage, its DC gain K / a0.
struct ThirdOrderCoefficients {
    Extended K;
    Extended a2;
    Extended a1;
    Extended a0;
};

template <Caller E = Caller::Any>
inline void evaluateFirstOrder(TMathLib& math, const FirstOrderCoefficients& c, const Complex& s,
                               Complex& h) {
    Complex d;
    math.FxCadd<E>(s, Complex{c.a0, 0}, d);
    math.FxCdiv<E>(Complex{c.K, 0}, d, h);
}

// The denominator by Horner's scheme, ((s + a2) s + a1) s + a0.
template <Caller E = Caller::Any>
inline void evaluateThirdOrder(TMathLib& math, const ThirdOrderCoefficients& c, const Complex& s,
                               Complex& h) {
    Complex d;
    math.FxCadd<E>(s, Complex{c.a2, 0}, d);
    math.FxCmul<E>(d, s, d);
    math.FxCadd<E>(d, Complex{c.a1, 0}, d);
    math.FxCmul<E>(d, s, d);
    math.FxCadd<E>(d, Complex{c.a0, 0}, d);
    math.FxCdiv<E>(Complex{c.K, 0}, d, h);
}

}  // namespace tessaron
