// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace tessaron {

// A second-order low-pass section in double precision, a topology's stage as
// the studies beside the exact design see it (standard values, tolerances,
// delay and step):
// H(s) = k / (s^2 + b1 s + b0), so b0 = w0^2 and b1 = w0 / Q, and k = +-b0 for
// a unit-gain stage (negative where the stage inverts).
struct Biquad {
    double k;
    double b1;
    double b0;
};

// A second-order section with a zero pair in double precision, the low-pass
// notch stage as the studies see it:
// H(s) = (n2 s^2 + n1 s + n0) / (s^2 + b1 s + b0), so b0 = w0^2, b1 = w0 / Q,
// the zeros at s^2 = -n0 / n2 (wz^2) when n1 is 0, and the gain at DC n0 / b0.
// n1 is what rounded parts leave of the balance that puts the zeros on the
// j-omega axis; Biquad is the same with n2 = n1 = 0 and n0 = k.
struct ZeroedBiquad {
    double n2;
    double n1;
    double n0;
    double b1;
    double b0;
};

}  // namespace tessaron
