// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/polished_roots.h"

#include <cmath>
#include <limits>

#include "engine/polynomial_roots.h"
#include "mathlib/fp_guard.h"

namespace tessaron {
namespace {

using Complex = std::complex<Extended>;

// A result and the rounding error it carries: value + error is exact.
struct Exact {
    Extended value;
    Extended error;
};

// The error-free transformations (Knuth's sum, Dekker's product with
// Veltkamp's split) in round-to-nearest, which the program's control word
// sets. The split at 2^32 + 1 halves a 64-bit significand.
Exact twoSum(Extended a, Extended b) {
    const Extended sum = a + b;
    const Extended bPart = sum - a;
    return {sum, (a - (sum - bPart)) + (b - bPart)};
}

Exact split(Extended a) {
    constexpr Extended kSplitter = 4294967297.0L;
    const Extended scaled = kSplitter * a;
    const Extended high = scaled - (scaled - a);
    return {high, a - high};
}

Exact twoProduct(Extended a, Extended b) {
    const Extended product = a * b;
    const Exact x = split(a);
    const Exact y = split(b);
    return {product, x.error * y.error -
                         (((product - x.value * y.value) - x.error * y.value) - x.value * y.error)};
}

struct Evaluation {
    Complex value;
    Complex slope;
};

// p(z) by the compensated Horner scheme for a complex argument and real
// coefficients (Graillat and Menissier-Morain): every step's rounding errors,
// found exactly, are summed by a second Horner scheme into the correction
// added at the end. p'(z), which only scales Newton's step, plainly.
Evaluation evaluate(std::span<const Extended> c, Complex z) {
    const Extended x = z.real();
    const Extended y = z.imag();
    Extended re = c.back();
    Extended im = 0;
    Extended errorRe = 0;
    Extended errorIm = 0;
    Complex slope = 0;
    for (std::size_t i = c.size() - 1; i-- > 0;) {
        slope = slope * z + Complex(re, im);
        const Exact reX = twoProduct(re, x);
        const Exact imY = twoProduct(im, y);
        const Exact reY = twoProduct(re, y);
        const Exact imX = twoProduct(im, x);
        const Exact difference = twoSum(reX.value, -imY.value);
        const Exact nextRe = twoSum(difference.value, c[i]);
        const Exact nextIm = twoSum(reY.value, imX.value);
        const Extended localRe = reX.error - imY.error + difference.error + nextRe.error;
        const Extended localIm = reY.error + imX.error + nextIm.error;
        const Extended carriedRe = errorRe * x - errorIm * y + localRe;
        errorIm = errorRe * y + errorIm * x + localIm;
        errorRe = carriedRe;
        re = nextRe.value;
        im = nextIm.value;
    }
    return {Complex(re + errorRe, im + errorIm), slope};
}

// A root polynomialRoots found (already within a few digits of double), after
// Newton's steps on the compensated p(z); empty unless the last step moved it
// by at most a few units of its last place. A real root stays real: with
// y = 0 every imaginary part above is exactly 0.
std::optional<Complex> polished(std::span<const Extended> c, Complex z) {
    constexpr int kSteps = 4;
    constexpr Extended kSettled = 8 * std::numeric_limits<Extended>::epsilon();
    for (int step = 0; step < kSteps; ++step) {
        const Evaluation at = evaluate(c, z);
        const Extended slope = fp::checked(std::norm(at.slope));
        if (!(slope > 0)) {
            return std::nullopt;
        }
        const Complex correction = at.value * std::conj(at.slope) / slope;
        const Extended distance = fp::checked(std::abs(correction));
        z -= correction;
        fp::checked(z.real());
        fp::checked(z.imag());
        if (distance <= kSettled * std::abs(z)) {
            return z;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::vector<Complex>> polishedRoots(std::span<const Extended> c) {
    fp::Guard guard;
    const std::vector<Complex> found = fp::libraryArithmetic([&] { return polynomialRoots(c); });
    if (found.size() + 1 != c.size()) {
        return std::nullopt;
    }
    std::vector<Complex> roots;
    roots.reserve(found.size());
    for (const Complex& z : found) {
        if (z.imag() < 0) {
            continue;  // the member after its partner above the axis
        }
        const std::optional<Complex> root = polished(c, z);
        if (!root || (z.imag() > 0) != (root->imag() > 0)) {
            return std::nullopt;
        }
        roots.push_back(*root);
        if (root->imag() > 0) {
            roots.push_back(std::conj(*root));
        }
    }
    return roots;
}

}  // namespace tessaron
