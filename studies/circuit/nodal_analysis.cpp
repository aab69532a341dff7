// SPDX-License-Identifier: GPL-3.0-or-later

#include "studies/circuit/nodal_analysis.h"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <numbers>
#include <utility>
#include <vector>

#include "studies/circuit/nodal_system.h"

namespace tessaron {
namespace {

using DoubleComplex = std::complex<double>;

class Stamper {
  public:
    Stamper(const CascadeCircuit& circuit, NodalSystem& system)
        : system_(system), unknowns_(circuit.nodes.size(), -1) {
        // Numbers the unknowns and adds each stamp into G, C, g and c. Rows of ground and the
        // source are skipped, a column of ground is dropped, and a column of the source goes to g
        // or c.
        Eigen::Index n = 0;
        // Node unknowns come first, in node order, leaving out ground (node 0) and the source.
        for (std::size_t node = 1; node < circuit.nodes.size(); ++node) {
            if (static_cast<int>(node) != circuit.source) {
                unknowns_[node] = n++;
            }
        }
        // The size adds one current unknown per op-amp output and one per inductor.
        n += static_cast<Eigen::Index>(circuit.opAmps.size());
        for (const CircuitElement& e : circuit.elements) {
            n += e.kind == PartKind::Inductor ? 1 : 0;
        }
        system_.G = Eigen::MatrixXd::Zero(n, n);
        system_.C = Eigen::MatrixXd::Zero(n, n);
        system_.g = Eigen::VectorXd::Zero(n);
        system_.c = Eigen::VectorXd::Zero(n);
        // Branch currents are numbered after the nodes' unknowns, which are nodes.size() - 2 (all
        // but ground and the source). For example, 5 nodes give node unknowns 0..2, so the first
        // branch is 3.
        next_ = static_cast<Eigen::Index>(circuit.nodes.size()) - 2;
        source_ = circuit.source;
    }

    // The unknown of a node; -1 for ground and the source.
    Eigen::Index at(int node) const { return unknowns_[static_cast<std::size_t>(node)]; }
    const std::vector<Eigen::Index>& unknowns() const { return unknowns_; }

    // y between two nodes, conductance or capacitance.
    void admittance(bool capacitance, int from, int to, double y) {
        // The four-entry stamp puts +y on both diagonals and -y across. Entries in a skipped row
        // or column vanish, and those in the source's column move to g or c.
        add(capacitance, at(from), from, y);
        add(capacitance, at(to), to, y);
        add(capacitance, at(from), to, -y);
        add(capacitance, at(to), from, -y);
    }

    // A new current unknown leaving node `from` and entering `to`.
    Eigen::Index branch(int from, int to) {
        // The current j leaves `from`, so it is +1 in from's KCL row and -1 in to's.
        const Eigen::Index j = next_++;
        add(false, at(from), j, 1);
        add(false, at(to), j, -1);
        return j;
    }

    // Adds v in `row` at the column of `node`; the source's column is the
    // right-hand side's.
    void add(bool capacitance, Eigen::Index row, int node, double v) {
        // Ground and the source have no equation of their own, so a row of -1 takes nothing.
        if (row < 0) {
            return;
        }
        if (node == source_) {
            (capacitance ? system_.c : system_.g)(row) += v;
        } else if (at(node) >= 0) {
            (capacitance ? system_.C : system_.G)(row, at(node)) += v;
        }
    }

    // Adds v in `row` at the column of the current unknown j.
    void add(bool capacitance, Eigen::Index row, Eigen::Index j, double v) {
        if (row >= 0) {
            (capacitance ? system_.C : system_.G)(row, j) += v;
        }
    }

  private:
    NodalSystem& system_;
    std::vector<Eigen::Index> unknowns_;
    Eigen::Index next_ = 0;
    int source_ = 0;
};

}  // namespace

NodalSystem nodalSystem(const CascadeCircuit& circuit, const OpAmpModel& opAmp) {
    NodalSystem s;
    Stamper stamp(circuit, s);
    for (const CircuitElement& e : circuit.elements) {
        switch (e.kind) {
            case PartKind::Resistor:
                stamp.admittance(false, e.from, e.to, 1 / e.value);
                s.elements.push_back({stamp.at(e.from), stamp.at(e.to), false, 1 / e.value, -1});
                break;
            case PartKind::Capacitor:
                stamp.admittance(true, e.from, e.to, e.value);
                s.elements.push_back({stamp.at(e.from), stamp.at(e.to), true, e.value, 1});
                break;
            case PartKind::Inductor: {
                // V(from) - V(to) - s L I = 0.
                const Eigen::Index j = stamp.branch(e.from, e.to);
                // The inductor's branch row holds its own voltage equation rather than a KCL.
                stamp.add(false, j, e.from, 1);
                stamp.add(false, j, e.to, -1);
                stamp.add(true, j, j, -e.value);
                // Its whole stamp is -L at (j, j) of C, so u is the unit vector of j and the
                // value's log slope is 1.
                s.elements.push_back({j, -1, true, -e.value, 1});
                break;
            }
        }
    }
    for (const CircuitOpAmp& a : circuit.opAmps) {
        // The output current comes from ground, whose row is dropped, into the output node. Row j
        // then holds the op-amp's equation.
        const Eigen::Index j = stamp.branch(0, a.output);
        s.opAmpRows.push_back(j);
        stamp.add(false, j, a.nonInverting, 1);
        stamp.add(false, j, a.inverting, -1);
        // The ideal op-amp keeps only V+ - V- = 0, with no input capacitance.
        if (!opAmp.ideal()) {
            stamp.add(false, j, a.output, -1 / opAmp.dcGain());
            // For example, GBW = 1 MHz puts about -1.59e-7 at the output's column of C.
            stamp.add(true, j, a.output, -1 / (2 * std::numbers::pi * opAmp.gbwHz));
            const double cin = opAmp.inputCapacitance();
            // Each input gets cin to ground.
            stamp.admittance(true, a.nonInverting, 0, cin);
            stamp.admittance(true, a.inverting, 0, cin);
        }
    }
    // This is -1 if the output is ground or the source.
    s.output = stamp.at(circuit.output);
    s.nodeUnknowns = stamp.unknowns();
    return s;
}

namespace {

// u = e(first) - e(second), with an absent side (-1) left out.
Eigen::VectorXcd stampVector(const ElementStamp& e, Eigen::Index size) {
    Eigen::VectorXcd u = Eigen::VectorXcd::Zero(size);
    if (e.first >= 0) {
        u(e.first) = 1;
    }
    if (e.second >= 0) {
        u(e.second) = -1;
    }
    return u;
}

}  // namespace

int degreeBound(const NodalSystem& s) {
    // Capacitors in a loop (a notch stage's C2 and C3 with its input at
    // ground) make rows with s that together add less than one degree each;
    // a bound past the true degree leaves the interpolation's rounding in
    // the extra coefficient, a pole far out on either side.
    Eigen::MatrixXd sRows(s.C.rows(), s.C.cols() + 1);
    // Column c counts too: a numerator takes the source's column in place of a node's.
    sRows << s.C, s.c;
    return static_cast<int>(Eigen::FullPivLU<Eigen::MatrixXd>(sRows).rank());
}

std::vector<double> polynomialOnCircle(const std::vector<DoubleComplex>& values,
                                       const std::vector<DoubleComplex>& w) {
    const std::size_t count = values.size();
    std::vector<double> c(count);
    for (std::size_t j = 0; j < count; ++j) {
        DoubleComplex sum = 0;
        for (std::size_t k = 0; k < count; ++k) {
            // c_j = (1/N) sum_k values_k w^(-jk), with w^(jk) found as w[jk mod N]. Only the real
            // part is kept, since the values at conjugate points are conjugate.
            sum += values[k] * std::conj(w[(j * k) % count]);
        }
        c[j] = sum.real() / static_cast<double>(count);
    }
    double largest = 0;
    for (const double v : c) {
        largest = std::max(largest, std::fabs(v));
    }
    const double rounding =
        64 * static_cast<double>(count) * std::numeric_limits<double>::epsilon() * largest;
    // Trimming works from the top only and always leaves the constant term. A NaN coefficient
    // fails the comparison, so it is trimmed as well.
    while (c.size() > 1 && !(std::fabs(c.back()) > rounding)) {
        c.pop_back();
    }
    return c;
}

std::vector<DoubleComplex> determinantSlopes(const CascadeCircuit& circuit, const OpAmpModel& opAmp,
                                             DoubleComplex s) {
    const NodalSystem system = nodalSystem(circuit, opAmp);
    // G + s C is factored once and reused for every element.
    const Eigen::PartialPivLU<Eigen::MatrixXcd> lu(system.G.cast<DoubleComplex>() +
                                                   s * system.C.cast<DoubleComplex>());
    std::vector<DoubleComplex> slopes;
    for (const ElementStamp& e : system.elements) {
        const Eigen::VectorXcd u = stampVector(e, system.G.rows());
        const DoubleComplex y = e.capacitance ? s * e.y : DoubleComplex(e.y);
        // Jacobi's formula gives d ln det A = tr(A^-1 dA). A rank-one change y u u^T makes this y
        // u^T A^-1 u, which is then scaled by the value's log slope. The conjugation in dot does
        // nothing because u is real.
        slopes.push_back(e.logSlope * y * u.dot(lu.solve(u)));
    }
    return slopes;
}

NodeTransfers nodeTransfers(const CascadeCircuit& circuit, const OpAmpModel& opAmp, double scale) {
    const NodalSystem s = nodalSystem(circuit, opAmp);
    // Degree at most the bound means bound + 1 points fix the polynomial exactly.
    const auto count = static_cast<std::size_t>(degreeBound(s) + 1);
    std::vector<DoubleComplex> w(count);
    for (std::size_t k = 0; k < count; ++k) {
        w[k] = std::polar(
            1.0, 2 * std::numbers::pi * static_cast<double>(k) / static_cast<double>(count));
    }
    const std::size_t nodes = circuit.nodes.size();
    std::vector<std::vector<DoubleComplex>> numerators(nodes, std::vector<DoubleComplex>(count));
    std::vector<DoubleComplex> denominator(count);
    Eigen::PartialPivLU<Eigen::MatrixXcd> lu(s.G.rows());
    // The other half of the circle is the conjugate of this one.
    for (std::size_t k = 0; 2 * k <= count; ++k) {
        // This is the complex frequency s = scale w^k, so s / scale runs over the unit circle.
        const DoubleComplex z = scale * w[k];
        lu.compute(s.G.cast<DoubleComplex>() + z * s.C.cast<DoubleComplex>());
        const DoubleComplex det = lu.determinant();
        const Eigen::VectorXcd x =
            lu.solve(s.g.cast<DoubleComplex>() + z * s.c.cast<DoubleComplex>());
        // Point 0 (w = 1) and, for an even count, point count/2 (w = -1) are their own conjugates,
        // so they are not mirrored.
        const bool mirrored = k > 0 && 2 * k < count;
        for (std::size_t node = 1; node < nodes; ++node) {
            const Eigen::Index unknown = s.nodeUnknowns[node];
            // solve gives -x, since the system is (G + s C) x = -(g + s c). Cramer's numerator det
            // x is therefore -det times the solution. The source, held at 1 V, has det itself as
            // its numerator.
            const DoubleComplex n = unknown >= 0 ? -det * x(unknown) : det;
            numerators[node][k] = n;
            if (mirrored) {
                numerators[node][count - k] = std::conj(n);
            }
        }
        denominator[k] = det;
        if (mirrored) {
            denominator[count - k] = std::conj(det);
        }
    }
    // numerators[0], for ground, stays empty.
    NodeTransfers t{scale, std::vector<std::vector<double>>(nodes),
                    polynomialOnCircle(denominator, w)};
    for (std::size_t node = 1; node < nodes; ++node) {
        t.numerators[node] = polynomialOnCircle(numerators[node], w);
    }
    return t;
}

RationalTransfer transferFunction(const CascadeCircuit& circuit, const OpAmpModel& opAmp,
                                  double scale) {
    NodeTransfers t = nodeTransfers(circuit, opAmp, scale);
    // Only the output node's numerator is kept, over the shared denominator.
    return {scale, std::move(t.numerators[static_cast<std::size_t>(circuit.output)]),
            std::move(t.denominator)};
}

}  // namespace tessaron
