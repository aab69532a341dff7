// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <Eigen/Dense>
#include <complex>
#include <vector>

#include "studies/circuit/cascade_circuit.h"
#include "studies/circuit/opamp_model.h"

namespace tessaron {

// An element's part of G + s C, y u u^T (times s in C) with u = e(first) -
// e(second) over the unknowns (-1 for none), and d ln y / d ln(its value).
struct ElementStamp {
    Eigen::Index first;
    Eigen::Index second;
    bool capacitance;
    double y;
    double logSlope;
};

// A circuit's modified nodal analysis, (G + s C) x = -(g + s c): the
// source's node is known, V = 1, so its column (g in G, c in C) moves to the
// right-hand side and its own row (whatever current the source gives) goes.
// A current injected into a node enters the row of its unknown; a voltage in
// series with an op-amp's non-inverting input enters its op-amp's row, with
// the sign of V+.
struct NodalSystem {
    Eigen::MatrixXd G;
    Eigen::MatrixXd C;
    Eigen::VectorXd g;
    Eigen::VectorXd c;
    Eigen::Index output = 0;                 // the output's unknown
    std::vector<ElementStamp> elements;      // in the order of the circuit's
    std::vector<Eigen::Index> nodeUnknowns;  // per node; -1 for ground and the source
    std::vector<Eigen::Index> opAmpRows;     // per op-amp, in the order of the circuit's
};

// The system of `circuit` with `opAmp` in every op-amp's place (see
// transferFunction for its rows).
NodalSystem nodalSystem(const CascadeCircuit& circuit, const OpAmpModel& opAmp);

// Neither det(G + s C) nor Cramer's numerator has a higher degree than the
// rank of C beside c: a term of degree k takes a k-by-k minor of the columns
// in which s appears.
int degreeBound(const NodalSystem& system);

// The polynomial of degree < count whose values at the count-th roots of
// unity w^k are `values`, by the inverse discrete Fourier transform; real,
// since the values at conjugate points are conjugate. Trimmed of leading
// coefficients no larger than rounding leaves of the largest.
std::vector<double> polynomialOnCircle(const std::vector<std::complex<double>>& values,
                                       const std::vector<std::complex<double>>& w);

}  // namespace tessaron
