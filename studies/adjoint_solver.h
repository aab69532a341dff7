// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <complex>
#include <span>
#include <vector>

#include "studies/nodal_system.h"

namespace tessaron {

// The transposed (adjoint) system (G + j w C)^T y = e(output) of a nodal
// system at one angular frequency after another. y holds at once every
// transfer to the output: a current injected at unknown i gives y(i) there,
// a voltage in an op-amp's row y(row), and the source's 1 V gives
// -y . (g + j w c).
//
// Built for the small, sparse systems of a stage or a passive ladder, which
// a general LU handles slowly: Gaussian elimination with partial pivoting
// that skips the zeros, on storage kept from one frequency to the next.
class AdjointSolver {
  public:
    explicit AdjointSolver(const NodalSystem& system);

    // y at `omega` (rad/s); valid until the next call.
    std::span<const std::complex<double>> solve(double omega);

    // The gain from the source to the output at the last solve's omega.
    std::complex<double> gain() const;

  private:
    struct Entry {
        int row;
        int column;
        double value;
    };
    int n_;
    int output_;
    std::vector<Entry> conductances_;  // of G^T
    std::vector<Entry> capacitances_;  // of C^T
    std::vector<Entry> drive_;         // g and c: row = 0 for g, 1 for c; column the unknown
    double omega_ = 0;
    // Row-major, n x n; after elimination U, with the pivots' reciprocals on
    // its diagonal.
    std::vector<std::complex<double>> matrix_;
    std::vector<std::complex<double>> y_;
    std::vector<int> nonzero_;  // scratch: a pivot row's columns in use
};

}  // namespace tessaron
