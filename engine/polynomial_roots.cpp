// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/polynomial_roots.h"

#include <Eigen/Eigenvalues>
#include <cmath>

namespace tessaron {
namespace {

// Holds p(z) and p'(z) at one point, as Newton's step needs them together.
template <class T>
struct Evaluation {
    T value;
    T slope;
};

// p(z) and p'(z) by Horner's scheme.
template <class Real, class T>
Evaluation<T> evaluate(std::span<const Real> c, T z) {
    T value = c.back();
    T slope = 0;
    // The slope is updated before the value, so it folds in the previous partial value; for c =
    // {1, 2, 3} at z = 1 the loop gives value 3, 5, 6 and slope 3, 8, which are p(1) = 6 and p'(1)
    // = 8.
    for (std::size_t i = c.size() - 1; i-- > 0;) {
        slope = slope * z + value;
        value = value * z + c[i];
    }
    return {value, slope};
}

// Newton's steps from z while they make |p| smaller.
template <class Real, class T>
T refined(std::span<const Real> c, T z) {
    constexpr int kSteps = 4;
    Evaluation<T> at = evaluate(c, z);
    // At most four steps, and none once p' is exactly zero, where the step is undefined.
    for (int step = 0; step < kSteps && at.slope != T(0); ++step) {
        const T next = z - at.value / at.slope;
        const Evaluation<T> there = evaluate(c, next);
        // A step is kept only while |p| strictly falls; the negated test also stops on a NaN.
        if (!(std::abs(there.value) < std::abs(at.value))) {
            break;
        }
        z = next;
        at = there;
    }
    return z;
}

template <class Real>
std::vector<std::complex<Real>> rootsOf(std::span<const Real> c) {
    using Matrix = Eigen::Matrix<Real, Eigen::Dynamic, Eigen::Dynamic>;
    // The degree, taking c.back() as nonzero; a constant or an empty c gives no roots before
    // c.back() is read.
    const auto n = static_cast<Eigen::Index>(c.size()) - 1;
    if (n < 1) {
        return {};
    }
    // The monic polynomial's companion: ones below the diagonal, -c[i] / c[n]
    // in the last column.
    Matrix companion = Matrix::Zero(n, n);
    for (Eigen::Index i = 0; i < n; ++i) {
        if (i > 0) {
            companion(i, i - 1) = 1;
        }
        // Division by the leading coefficient makes the matrix that of the monic polynomial with
        // the same roots.
        companion(i, n - 1) = -c[static_cast<std::size_t>(i)] / c.back();
    }
    // The false asks Eigen for eigenvalues alone, without eigenvectors.
    const Eigen::EigenSolver<Matrix> solver(companion, false);
    if (solver.info() != Eigen::Success) {
        return {};
    }
    const auto& eigenvalues = solver.eigenvalues();
    std::vector<std::complex<Real>> roots;
    roots.reserve(static_cast<std::size_t>(n));
    for (Eigen::Index i = 0; i < n; ++i) {
        const std::complex<Real> z = eigenvalues(i);
        // A real eigenvalue is refined with a real argument, so its root stays exactly real.
        if (z.imag() == 0) {
            roots.emplace_back(refined(c, z.real()), 0);
        } else if (z.imag() > 0) {
            const std::complex<Real> r = refined(c, z);
            roots.push_back(r);
            roots.push_back(std::conj(r));
        }
    }
    return roots;
}

}  // namespace

// Both overloads run the same template, in double or in Extended.
std::vector<std::complex<double>> polynomialRoots(std::span<const double> c) {
    return rootsOf(c);
}

std::vector<std::complex<Extended>> polynomialRoots(std::span<const Extended> c) {
    return rootsOf(c);
}

}  // namespace tessaron
