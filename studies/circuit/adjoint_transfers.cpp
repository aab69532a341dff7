// SPDX-License-Identifier: GPL-3.0-or-later

#include "studies/circuit/adjoint_transfers.h"

#include <complex>
#include <numbers>

namespace tessaron {
namespace {

using DoubleComplex = std::complex<double>;

// |p(j x)|^2 for real coefficients, by Horner's rule: times j x is
// (re, im) -> (-im x, re x).
double squaredAt(const std::vector<double>& p, double x) {
    // Horner's rule from the highest coefficient down: each step multiplies the running value by j
    // x, and then adds the next real coefficient, which only ever lands on the real part. `next`
    // holds the new real part because `im` must still be read before it is overwritten. For p =
    // {1, 0, 1} at x = 2 the steps give (1, 0), (0, 2), (-3, 0), so the result is 9.
    double re = 0;
    double im = 0;
    for (std::size_t k = p.size(); k-- > 0;) {
        const double next = -im * x + p[k];
        im = re * x;
        re = next;
    }
    return re * re + im * im;
}

}  // namespace

AdjointTransfers::AdjointTransfers(const NodalSystem& system, std::span<const Injection> injections,
                                   double scale)
    : scale_(scale), numerators_(injections.size()) {
    // One point more than the degree bound: the gain's numerator takes s c.
    const auto count = static_cast<std::size_t>(degreeBound(system) + 2);
    // `count` evenly spaced points on the unit circle, the k-th at angle 2 pi k / count; with
    // count 4 they are 1, j, -1 and -j.
    std::vector<DoubleComplex> w(count);
    for (std::size_t k = 0; k < count; ++k) {
        w[k] = std::polar(
            1.0, 2 * std::numbers::pi * static_cast<double>(k) / static_cast<double>(count));
    }
    // The rows of `values`: one per injection, then the source's gain numerator at index `gain`,
    // then the determinant. Each row holds one polynomial's samples at the circle's points.
    const std::size_t gain = injections.size();
    const std::size_t determinant = gain + 1;
    std::vector<std::vector<DoubleComplex>> values(determinant + 1,
                                                   std::vector<DoubleComplex>(count));
    // The transposes are formed once, outside the loop, so that each point only builds Gt + s Ct.
    // Solving against the unit vector at the output row gives every unknown's transfer to the
    // output from a single solve.
    const Eigen::MatrixXcd Gt = system.G.transpose().cast<DoubleComplex>();
    const Eigen::MatrixXcd Ct = system.C.transpose().cast<DoubleComplex>();
    Eigen::VectorXcd unit = Eigen::VectorXcd::Zero(system.G.rows());
    unit(system.output) = 1;
    Eigen::PartialPivLU<Eigen::MatrixXcd> lu(system.G.rows());
    // The other half of the circle is the conjugate of this one.
    for (std::size_t k = 0; 2 * k <= count; ++k) {
        const DoubleComplex s = scale * w[k];
        lu.compute(Gt + s * Ct);
        const Eigen::VectorXcd y = lu.solve(unit);
        // y is adj / det, so multiplying by det turns each transfer into a cofactor, which is a
        // polynomial in s that can be interpolated. det itself is the common denominator.
        const DoubleComplex det = lu.determinant();
        // A negative index is a terminal on ground, which adds nothing to the difference.
        const auto at = [&](Eigen::Index unknown) {
            return unknown >= 0 ? y(unknown) : DoubleComplex{};
        };
        for (std::size_t i = 0; i < injections.size(); ++i) {
            values[i][k] = det * (at(injections[i].plus) - at(injections[i].minus));
        }
        values[gain][k] =
            -det *
            (y.transpose() * (system.g.cast<DoubleComplex>() + s * system.c.cast<DoubleComplex>()))
                .value();
        values[determinant][k] = det;
        for (std::vector<DoubleComplex>& v : values) {
            // This fills the mirrored point. k = 0 and, for an even count, k = count / 2 lie on
            // the real axis and have no distinct partner. With count 5, k = 1 fills point 4 and k
            // = 2 fills point 3.
            if (k > 0 && 2 * k < count) {
                v[count - k] = std::conj(v[k]);
            }
        }
    }
    for (std::size_t i = 0; i < injections.size(); ++i) {
        numerators_[i] = polynomialOnCircle(values[i], w);
    }
    gainNumerator_ = polynomialOnCircle(values[gain], w);
    denominator_ = polynomialOnCircle(values[determinant], w);
}

double AdjointTransfers::squares(double omega, std::span<double> transfers) const {
    // The polynomials are read in the scaled variable they were built in. The shared denominator
    // is inverted once for every transfer. `transfers` must have room for one entry per injection.
    const double x = omega / scale_;
    const double perDenominator = 1 / squaredAt(denominator_, x);
    for (std::size_t i = 0; i < numerators_.size(); ++i) {
        transfers[i] = squaredAt(numerators_[i], x) * perDenominator;
    }
    return squaredAt(gainNumerator_, x) * perDenominator;
}

}  // namespace tessaron
