// SPDX-License-Identifier: GPL-3.0-or-later

#include "studies/adjoint_solver.h"

#include <cmath>
#include <utility>

namespace tessaron {
namespace {

using DoubleComplex = std::complex<double>;

// |re| + |im|: as good as the modulus for choosing a pivot, and cheaper.
double magnitude(DoubleComplex z) {
    return std::fabs(z.real()) + std::fabs(z.imag());
}

// 1 / z without the library's careful complex division, which took a third
// of the time: a pivot is neither tiny nor huge enough to need it.
DoubleComplex reciprocal(DoubleComplex z) {
    const double scale = 1 / (z.real() * z.real() + z.imag() * z.imag());
    return {z.real() * scale, -z.imag() * scale};
}

// a b, without the checks for infinities the library's product makes
// (they cost a branch each in the innermost loop).
DoubleComplex product(DoubleComplex a, DoubleComplex b) {
    return {a.real() * b.real() - a.imag() * b.imag(), a.real() * b.imag() + a.imag() * b.real()};
}

// Solves m y = y in place: Gaussian elimination with partial pivoting, U
// left in m with the pivots' reciprocals on its diagonal. For a size known
// when compiled (N > 0, a stage's few unknowns) the loops unroll; otherwise
// (a passive ladder's) a pivot row's zeros are skipped, `nonzero` holding
// the columns in use.
template <int N>
void eliminate(DoubleComplex* m, DoubleComplex* y, std::size_t size, std::vector<int>& nonzero) {
    const std::size_t n = N > 0 ? static_cast<std::size_t>(N) : size;
    const auto at = [&](std::size_t r, std::size_t c) -> DoubleComplex& { return m[r * n + c]; };
    for (std::size_t k = 0; k < n; ++k) {
        std::size_t pivot = k;
        for (std::size_t r = k + 1; r < n; ++r) {
            if (magnitude(at(r, k)) > magnitude(at(pivot, k))) {
                pivot = r;
            }
        }
        if (pivot != k) {
            for (std::size_t c = k; c < n; ++c) {
                std::swap(at(k, c), at(pivot, c));
            }
            std::swap(y[k], y[pivot]);
        }
        const DoubleComplex inverse = reciprocal(at(k, k));
        at(k, k) = inverse;
        if constexpr (N == 0) {
            nonzero.clear();
            for (std::size_t c = k + 1; c < n; ++c) {
                if (at(k, c) != DoubleComplex{}) {
                    nonzero.push_back(static_cast<int>(c));
                }
            }
        }
        for (std::size_t r = k + 1; r < n; ++r) {
            if (at(r, k) == DoubleComplex{}) {
                continue;
            }
            const DoubleComplex factor = product(at(r, k), inverse);
            if constexpr (N == 0) {
                for (const int c : nonzero) {
                    const auto column = static_cast<std::size_t>(c);
                    at(r, column) -= product(factor, at(k, column));
                }
            } else {
                for (std::size_t c = k + 1; c < n; ++c) {
                    at(r, c) -= product(factor, at(k, c));
                }
            }
            y[r] -= product(factor, y[k]);
        }
    }
    for (std::size_t k = n; k-- > 0;) {
        DoubleComplex sum = y[k];
        for (std::size_t c = k + 1; c < n; ++c) {
            sum -= product(at(k, c), y[c]);
        }
        y[k] = product(sum, at(k, k));
    }
}

}  // namespace

AdjointSolver::AdjointSolver(const NodalSystem& system)
    : n_(static_cast<int>(system.G.rows())),
      output_(static_cast<int>(system.output)),
      matrix_(static_cast<std::size_t>(n_ * n_)),
      y_(static_cast<std::size_t>(n_)) {
    for (int r = 0; r < n_; ++r) {
        for (int c = 0; c < n_; ++c) {
            if (system.G(c, r) != 0) {
                conductances_.push_back({r, c, system.G(c, r)});
            }
            if (system.C(c, r) != 0) {
                capacitances_.push_back({r, c, system.C(c, r)});
            }
        }
        if (system.g(r) != 0) {
            drive_.push_back({0, r, system.g(r)});
        }
        if (system.c(r) != 0) {
            drive_.push_back({1, r, system.c(r)});
        }
    }
    nonzero_.reserve(static_cast<std::size_t>(n_));
}

std::span<const DoubleComplex> AdjointSolver::solve(double omega) {
    omega_ = omega;
    const auto n = static_cast<std::size_t>(n_);
    std::fill(matrix_.begin(), matrix_.end(), DoubleComplex{});
    for (const Entry& e : conductances_) {
        matrix_[static_cast<std::size_t>(e.row) * n + static_cast<std::size_t>(e.column)] +=
            e.value;
    }
    for (const Entry& e : capacitances_) {
        matrix_[static_cast<std::size_t>(e.row) * n + static_cast<std::size_t>(e.column)] +=
            DoubleComplex(0, omega * e.value);
    }
    std::fill(y_.begin(), y_.end(), DoubleComplex{});
    y_[static_cast<std::size_t>(output_)] = 1;
    switch (n_) {
        case 3:
            eliminate<3>(matrix_.data(), y_.data(), n, nonzero_);
            break;
        case 4:
            eliminate<4>(matrix_.data(), y_.data(), n, nonzero_);
            break;
        case 5:
            eliminate<5>(matrix_.data(), y_.data(), n, nonzero_);
            break;
        default:
            eliminate<0>(matrix_.data(), y_.data(), n, nonzero_);
    }
    return y_;
}

DoubleComplex AdjointSolver::gain() const {
    DoubleComplex sum = 0;
    for (const Entry& e : drive_) {
        const DoubleComplex y = y_[static_cast<std::size_t>(e.column)];
        sum -= e.row == 0 ? e.value * y : DoubleComplex(0, omega_ * e.value) * y;
    }
    return sum;
}

}  // namespace tessaron
