// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <Eigen/Dense>

#include <cmath>
#include <complex>
#include <cstddef>
#include <span>
#include <vector>

#include "engine/part.h"
#include "mathlib/extended.h"

namespace tessaron::testing {

using Phasor = std::complex<Extended>;

// How far a stage's figure lies from the one asked for, relative to it.
inline Extended relativeError(Extended got, Extended want) {
    return std::fabs(got - want) / std::fabs(want);
}

// A stage's gain V(out) / V(in) at s, found from nothing but its circuit as
// its StageShape describes it (parts, their nodes, the op-amp's pins) and the
// parts' values: the nodal equations of the inner nodes and the output, 1 V at
// the input, and for an op-amp, ideal, its output current as one more unknown
// and its inputs at one voltage as one more equation.
inline Phasor nodalGain(const StageShape& shape, std::span<const Extended> values, Phasor s) {
    const int nodes = kFirstInnerNode + static_cast<int>(shape.innerNodes.size());
    const int unknownNodes = nodes - kStageOutput;
    const int size = unknownNodes + (shape.opAmp ? 1 : 0);
    using Matrix = Eigen::Matrix<Phasor, Eigen::Dynamic, Eigen::Dynamic>;
    using Vector = Eigen::Matrix<Phasor, Eigen::Dynamic, 1>;
    Matrix a = Matrix::Zero(size, size);
    Vector b = Vector::Zero(size);
    // Known voltages: ground 0, input 1; the others are unknown `node - 2`.
    const auto known = [](int node) { return node == kStageInput ? Phasor(1) : Phasor(0); };
    const auto isKnown = [](int node) { return node < kStageOutput; };
    for (std::size_t i = 0; i < shape.parts.size(); ++i) {
        const PartSpec& part = shape.parts[i];
        const Extended v = values[i];
        const Phasor y = part.kind == PartKind::Resistor    ? Phasor(1 / v)
                         : part.kind == PartKind::Capacitor ? s * v
                                                            : Phasor(1) / (s * v);
        for (const auto& [here, there] : {std::pair{part.from, part.to}, {part.to, part.from}}) {
            if (isKnown(here)) {
                continue;
            }
            a(here - kStageOutput, here - kStageOutput) += y;
            if (isKnown(there)) {
                b(here - kStageOutput) += y * known(there);
            } else {
                a(here - kStageOutput, there - kStageOutput) -= y;
            }
        }
    }
    if (shape.opAmp) {
        const int current = unknownNodes;
        // The current the output pin drives into its node.
        a(shape.opAmp->output - kStageOutput, current) -= 1;
        for (const auto& [pin, sign] :
             {std::pair{shape.opAmp->nonInverting, 1}, {shape.opAmp->inverting, -1}}) {
            if (isKnown(pin)) {
                b(current) -= Extended(sign) * known(pin);
            } else {
                a(current, pin - kStageOutput) += Extended(sign);
            }
        }
    }
    const Vector v = a.fullPivLu().solve(b);
    return v(0);  // the output, the first unknown node
}

// The monic denominator of an all-pole stage of order n, H(s) = K / (s^n +
// a[n-1] s^(n-1) + ... + a[0]), recovered from the nodal gains at n + 1 real
// frequencies around `scale` rad/s: 1 / H is a polynomial of degree n.
struct AllPoleFit {
    Extended K;
    std::vector<Extended> a;  // a[0] ... a[n - 1]
    Extended dcGain() const { return K / a[0]; }
};

inline AllPoleFit allPoleFit(const StageShape& shape, std::span<const Extended> values, int order,
                             Extended scale) {
    using Matrix = Eigen::Matrix<Extended, Eigen::Dynamic, Eigen::Dynamic>;
    using Vector = Eigen::Matrix<Extended, Eigen::Dynamic, 1>;
    const int n = order + 1;
    Matrix vandermonde(n, n);
    Vector inverseGain(n);
    for (int k = 0; k < n; ++k) {
        const Extended t = k;
        for (int j = 0; j < n; ++j) {
            vandermonde(k, j) = j == 0 ? Extended(1) : vandermonde(k, j - 1) * t;
        }
        inverseGain(k) = (Extended(1) / nodalGain(shape, values, Phasor(t * scale))).real();
    }
    // 1 / H(scale t) = sum c[j] t^j, and c[j] = a[j] scale^j / K with a[n] = 1.
    const Vector c = vandermonde.fullPivLu().solve(inverseGain);
    AllPoleFit fit;
    Extended power = 1;
    for (int j = 0; j < order; ++j) {
        power *= scale;
    }
    fit.K = power / c(order);
    power = 1;
    for (int j = 0; j < order; ++j) {
        fit.a.push_back(c(j) * fit.K / power);
        power *= scale;
    }
    return fit;
}

}  // namespace tessaron::testing
