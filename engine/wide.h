// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cmath>
#include <complex>

#include "mathlib/extended.h"
#include "mathlib/x87_instructions.h"

namespace tessaron {

// A number held as the unevaluated sum hi + lo of two extended values, lo no
// more than half a unit in the last place of hi: about 128 bits, from the
// x87's own arithmetic by error-free transformations (Knuth's two-sum,
// Dekker's two-product with Veltkamp's split: T. J. Dekker, "A floating-point
// technique for extending the available precision", Numer. Math. 18, 1971).
// For polynomials whose coefficients hold their roots too loosely for
// extended precision: the ladder's continued fraction, whose element values
// move up to 1e9 times as much as its coefficients do. Exact only under
// round-to-nearest at the x87's full 64-bit precision, which the loaded
// control word sets; its results are checked like any other.
struct Wide {
    Extended hi = 0;
    Extended lo = 0;

    constexpr Wide() = default;
    // An extended value is a wide one.
    constexpr Wide(Extended value) : hi(value) {}
    constexpr Wide(Extended high, Extended low) : hi(high), lo(low) {}
};

namespace wide_detail {

// a + b exactly, as the rounded sum and its error.
inline Wide twoSum(Extended a, Extended b) {
    const Extended s = a + b;
    const Extended bPart = s - a;
    const Extended aPart = s - bPart;
    return {s, (a - aPart) + (b - bPart)};
}

// The same where |a| >= |b| or a is 0.
inline Wide fastTwoSum(Extended a, Extended b) {
    const Extended s = a + b;
    return {s, b - (s - a)};
}

// a as two halves of 32 significant bits each.
inline Wide split(Extended a) {
    constexpr Extended kSplitter = 4294967297.0L;  // 2^32 + 1
    const Extended c = kSplitter * a;
    const Extended high = c - (c - a);
    return {high, a - high};
}

// a b exactly, as the rounded product and its error.
inline Wide twoProduct(Extended a, Extended b) {
    const Extended p = a * b;
    const Wide x = split(a);
    const Wide y = split(b);
    return {p, ((x.hi * y.hi - p) + x.hi * y.lo + x.lo * y.hi) + x.lo * y.lo};
}

}  // namespace wide_detail

inline Wide operator-(Wide a) {
    return {-a.hi, -a.lo};
}

inline Wide operator+(Wide a, Wide b) {
    using wide_detail::fastTwoSum;
    using wide_detail::twoSum;
    Wide s = twoSum(a.hi, b.hi);
    const Wide t = twoSum(a.lo, b.lo);
    s = fastTwoSum(s.hi, s.lo + t.hi);
    return fastTwoSum(s.hi, s.lo + t.lo);
}

inline Wide operator-(Wide a, Wide b) {
    return a + -b;
}

inline Wide operator*(Wide a, Wide b) {
    const Wide p = wide_detail::twoProduct(a.hi, b.hi);
    return wide_detail::fastTwoSum(p.hi, p.lo + (a.hi * b.lo + a.lo * b.hi));
}

// Three quotients of the leading parts, each of what the one before left.
inline Wide operator/(Wide a, Wide b) {
    const Extended q1 = a.hi / b.hi;
    Wide r = a - b * Wide(q1);
    const Extended q2 = r.hi / b.hi;
    r = r - b * Wide(q2);
    const Extended q3 = r.hi / b.hi;
    return wide_detail::fastTwoSum(q1, q2) + Wide(q3);
}

inline bool operator==(Wide a, Wide b) {
    return a.hi == b.hi && a.lo == b.lo;
}

inline bool operator<(Wide a, Wide b) {
    return a.hi < b.hi || (a.hi == b.hi && a.lo < b.lo);
}

// The nearest extended value.
inline Extended rounded(Wide a) {
    return a.hi + a.lo;
}

inline bool isPositiveFinite(Wide a) {
    return std::isfinite(a.hi) && a.hi > 0;
}

// The square root of a >= 0: the x87's root, and one Newton step in Wide.
inline Wide squareRoot(Wide a) {
    if (a.hi <= 0) {
        return Wide(0);
    }
    const Wide root = x87::sqrt(a.hi);
    return root + (a - root * root) / (Wide(2) * root);
}

// A complex number of Wide parts.
struct WideComplex {
    Wide re;
    Wide im;
};

inline WideComplex operator+(WideComplex a, WideComplex b) {
    return {a.re + b.re, a.im + b.im};
}

inline WideComplex operator-(WideComplex a, WideComplex b) {
    return {a.re - b.re, a.im - b.im};
}

inline WideComplex operator*(WideComplex a, WideComplex b) {
    return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}

inline WideComplex operator/(WideComplex a, WideComplex b) {
    const Wide size = b.re * b.re + b.im * b.im;
    return {(a.re * b.re + a.im * b.im) / size, (a.im * b.re - a.re * b.im) / size};
}

// |z| to extended precision, for comparing sizes; on the x87 alone, where
// std::abs would call the C library's hypotl.
inline Extended magnitude(WideComplex z) {
    return x87::sqrt(z.re.hi * z.re.hi + z.im.hi * z.im.hi);
}

inline Extended magnitude(std::complex<Extended> z) {
    return x87::sqrt(z.real() * z.real() + z.imag() * z.imag());
}

// The root with the real part not below 0.
inline WideComplex principalRoot(WideComplex z) {
    const Wide size = squareRoot(z.re * z.re + z.im * z.im);
    if (size.hi == 0) {
        return {};
    }
    const Wide t = squareRoot((size + (z.re.hi < 0 ? -z.re : z.re)) / Wide(2));
    const Wide other = (z.im.hi < 0 ? -z.im : z.im) / (Wide(2) * t);
    if (z.re.hi >= 0) {
        return {t, z.im.hi < 0 ? -other : other};
    }
    return {other, z.im.hi < 0 ? -t : t};
}

}  // namespace tessaron
