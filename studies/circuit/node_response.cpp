// SPDX-License-Identifier: GPL-3.0-or-later

#include "studies/circuit/node_response.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numbers>
#include <string_view>
#include <utility>

#include "engine/polynomial_roots.h"
#include "mathlib/fp_guard.h"
#include "studies/circuit/nodal_analysis.h"

namespace tessaron {

using DoubleComplex = std::complex<double>;

namespace {

constexpr double kRadiansPerTurn = 2 * std::numbers::pi;

// A polynomial kept with its coefficients reversed too: above the scale
// (|y| > 1) it is evaluated in 1 / z, so that no power of y overflows.
struct Polynomial {
    std::vector<double> ascending;
    std::vector<double> reversed;

    explicit Polynomial(std::vector<double> c)
        : ascending(std::move(c)), reversed(ascending.rbegin(), ascending.rend()) {}

    int degree() const { return static_cast<int>(ascending.size()) - 1; }
};

}  // namespace

// A piece of the cascade solved alone (a stage whose output an op-amp
// drives, or passive sections loading each other): every node's transfer
// from the piece's own input over one denominator, in z = s / scale.
struct NodeResponses::Piece {
    double scale = 1;
    Polynomial denominator{{}};
    std::vector<Polynomial> numerators;  // per node of the piece's circuit
    int output = 0;                      // the piece's output node
    std::vector<DoubleComplex> poles;    // Hz, in the left half-plane
};

namespace {

// sum c[k] (j y)^k, from the even and the odd powers separately: on the
// imaginary axis each is a real polynomial in -y^2.
DoubleComplex atImaginary(std::span<const double> c, double y) {
    const double u = -y * y;
    double even = 0;
    double odd = 0;
    for (std::size_t k = c.size(); k-- > 0;) {
        if (k % 2 == 0) {
            even = even * u + c[k];
        } else {
            odd = odd * u + c[k];
        }
    }
    return {even, y * odd};
}

// |z| by the square root of its norm where that is a normal number, as it is
// but for levels beyond 1e+-154: hypot, which std::abs calls, would take
// most of the curves' time.
double magnitude(DoubleComplex z) {
    const double n = std::norm(z);
    return std::isnormal(n) && n <= std::numeric_limits<double>::max() ? std::sqrt(n) : std::abs(z);
}

// 1 / d by Smith's scaling, which neither overflows nor underflows where the
// result need not; the runtime's complex division (__divdc3) would take a
// sixth of the curves' time.
DoubleComplex reciprocal(DoubleComplex d) {
    if (std::fabs(d.real()) >= std::fabs(d.imag())) {
        const double r = d.imag() / d.real();
        const double scale = d.real() + d.imag() * r;
        return {1 / scale, -r / scale};
    }
    const double r = d.real() / d.imag();
    const double scale = d.real() * r + d.imag();
    return {r / scale, -1 / scale};
}

// (j y)^k for a whole k of either sign.
DoubleComplex imaginaryPower(double y, int k) {
    static constexpr DoubleComplex kTurns[4] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    double power = 1;
    const double factor = k < 0 ? 1 / y : y;
    for (int i = 0; i < std::abs(k); ++i) {
        power *= factor;
    }
    return kTurns[((k % 4) + 4) % 4] * power;
}

// What a piece gives at one frequency: the denominator once, to divide
// each node's numerator by.
class PieceAt {
  public:
    PieceAt(const NodeResponses::Piece& piece, double hz)
        : piece_(piece), y_(kRadiansPerTurn * hz / piece.scale), above_(std::fabs(y_) > 1) {
        const DoubleComplex d = above_ ? atImaginary(piece.denominator.reversed, -1 / y_)
                                       : atImaginary(piece.denominator.ascending, y_);
        reciprocal_ = reciprocal(d);
    }

    // The node's voltage for 1 V at the piece's input.
    DoubleComplex node(int local) const {
        const Polynomial& n = piece_.numerators[static_cast<std::size_t>(local)];
        if (n.ascending.empty()) {
            return 0;
        }
        if (!above_) {
            return atImaginary(n.ascending, y_) * reciprocal_;
        }
        // N(z) / D(z) = z^(n - d) N~(1/z) / D~(1/z), with 1 / (j y) = j (-1 / y).
        return imaginaryPower(y_, n.degree() - piece_.denominator.degree()) *
               atImaginary(n.reversed, -1 / y_) * reciprocal_;
    }

  private:
    const NodeResponses::Piece& piece_;
    double y_;
    bool above_;
    DoubleComplex reciprocal_;
};

bool allFinite(std::span<const double> c) {
    return std::all_of(c.begin(), c.end(), [](double v) { return std::isfinite(v); });
}

}  // namespace

NodeResponses::NodeResponses() = default;
NodeResponses::NodeResponses(NodeResponses&&) noexcept = default;
NodeResponses& NodeResponses::operator=(NodeResponses&&) noexcept = default;
NodeResponses::~NodeResponses() = default;

std::optional<NodeResponses> NodeResponses::solve(TopologyKind topology,
                                                  std::span<const double> values,
                                                  const CircuitModel& model) {
    return solve(designShape(topology, values), values, model);
}

std::optional<NodeResponses> NodeResponses::solve(const CascadeShape& shape,
                                                  std::span<const double> values,
                                                  const CircuitModel& model) {
    fp::Guard guard;
    const auto stages = static_cast<int>(shape.stages.size());
    NodeResponses r;
    // A stage's node by its stage and inner name, the input behind RS as
    // the first piece's.
    std::map<std::pair<int, std::string_view>, Place> places;
    for (const auto& [first, size, termination] : cascadePieces(shape, model)) {
        const double scale = piecesScale(shape, values, first, size);
        if (!(scale > 0) || !std::isfinite(scale)) {
            return std::nullopt;
        }
        const CascadeCircuit circuit = cascadeCircuit(shape, values, first, size, termination);
        NodeTransfers t = nodeTransfers(circuit, model.opAmp, scale);
        if (!allFinite(t.denominator) || t.denominator.back() == 0 || t.denominator[0] == 0) {
            return std::nullopt;
        }
        std::vector<DoubleComplex> poles = polynomialRoots(t.denominator);
        Piece piece{
            scale, Polynomial(std::move(t.denominator)), {}, circuit.output, std::move(poles)};
        if (piece.poles.size() + 1 != piece.denominator.ascending.size()) {
            return std::nullopt;
        }
        for (DoubleComplex& p : piece.poles) {
            p *= scale / kRadiansPerTurn;
            if (!(p.real() < 0) || !std::isfinite(p.real()) || !std::isfinite(p.imag())) {
                return std::nullopt;
            }
        }
        for (std::vector<double>& n : t.numerators) {
            if (!allFinite(n)) {
                return std::nullopt;
            }
            piece.numerators.emplace_back(std::move(n));
        }
        const auto p = static_cast<int>(r.pieces_.size());
        for (std::size_t i = 1; i < circuit.nodes.size(); ++i) {
            const CircuitNode& n = circuit.nodes[i];
            if (n.stage >= 0 || (p == 0 && n.role == NodeRole::Input)) {
                places[{n.stage, n.inner}] = {p, static_cast<int>(i)};
            }
        }
        r.pieces_.push_back(std::move(piece));
    }
    r.circuit_ = cascadeCircuit(shape, values, 0, stages, model.termination);
    for (std::size_t i = 1; i < r.circuit_.nodes.size(); ++i) {
        if (static_cast<int>(i) != r.circuit_.source) {
            r.nodes_.push_back(static_cast<int>(i));
            r.places_.push_back(places.at({r.circuit_.nodes[i].stage, r.circuit_.nodes[i].inner}));
        }
    }
    return r;
}

DoubleComplex NodeResponses::at(std::size_t i, double hz) const {
    const Place place = places_[i];
    DoubleComplex h = PieceAt(pieces_[static_cast<std::size_t>(place.piece)], hz).node(place.local);
    for (int p = 0; p < place.piece; ++p) {
        const Piece& before = pieces_[static_cast<std::size_t>(p)];
        h *= PieceAt(before, hz).node(before.output);
    }
    return h;
}

std::vector<std::vector<double>> NodeResponses::magnitudes(std::span<const double> hz,
                                                           double scale) const {
    std::vector<std::vector<std::size_t>> byPiece(pieces_.size());
    for (std::size_t i = 0; i < places_.size(); ++i) {
        byPiece[static_cast<std::size_t>(places_[i].piece)].push_back(i);
    }
    std::vector<std::vector<double>> m(places_.size(), std::vector<double>(hz.size()));
    for (std::size_t k = 0; k < hz.size(); ++k) {
        DoubleComplex before = scale;
        for (std::size_t p = 0; p < pieces_.size(); ++p) {
            const PieceAt at(pieces_[p], hz[k]);
            for (const std::size_t i : byPiece[p]) {
                m[i][k] = magnitude(before * at.node(places_[i].local));
            }
            before *= at.node(pieces_[p].output);
        }
    }
    return m;
}

std::vector<double> NodeResponses::poleFrequencies(double low, double high) const {
    std::vector<double> hz;
    for (const Piece& piece : pieces_) {
        for (const DoubleComplex& p : piece.poles) {
            if (p.imag() < 0) {
                continue;  // its conjugate's frequencies
            }
            for (const double f :
                 {std::abs(p), std::fabs(p.imag()), std::abs(p) - std::fabs(p.real()),
                  std::abs(p) + std::fabs(p.real())}) {
                if (f >= low && f <= high) {
                    hz.push_back(f);
                }
            }
        }
    }
    std::sort(hz.begin(), hz.end());
    return hz;
}

}  // namespace tessaron
