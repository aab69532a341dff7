// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace tessaron {

// The stages an odd order adds, in double precision for the studies, as
// Biquad (biquad.h) holds a second-order one. Each is all-pole with a monic
// denominator, so its DC gain is k divided by the constant term.

// H(s) = k / (s + a0); a0 is the pole's frequency in rad/s.
struct FirstOrderSection {
    double k;
    double a0;
};

// H(s) = k / (s^3 + a2 s^2 + a1 s + a0), which is (s + p)(s^2 + (w0 / Q) s + w0^2)
// for a real pole p and a pair (w0, Q).
struct ThirdOrderSection {
    double k;
    double a2;
    double a1;
    double a0;
};

}  // namespace tessaron
