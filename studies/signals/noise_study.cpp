// SPDX-License-Identifier: GPL-3.0-or-later

#include "studies/signals/noise_study.h"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/design_parts.h"
#include "mathlib/fp_guard.h"
#include "studies/circuit/adjoint_transfers.h"
#include "studies/circuit/designators.h"
#include "studies/circuit/nodal_system.h"
#include "studies/circuit/thermal_noise.h"
#include "studies/values/standard_value.h"

namespace tessaron {
namespace {

// Simpson's rule in ln f over the band: a density's peaks are a Q-th of a
// natural frequency wide, which at 400 points a decade is some 8 points for
// the highest Q of an order-8 Chebyshev; the error is then far below 1e-4.
constexpr double kPointsPerDecade = 400;

// A source of noise: a current into the unknown `plus` out of `minus`
// (-1 for none), or a voltage in an op-amp's row, of density
// level * (1 + corner / f) in A^2/Hz or V^2/Hz.
struct Source {
    std::string name;
    Eigen::Index plus;
    Eigen::Index minus;
    double level;
    double cornerHz;
};

// A stretch of the circuit whose output no later stretch loads: one active
// stage (its output is its op-amp's), a passive section taken as buffered,
// or passive sections loading each other.
struct Piece {
    NodalSystem system;
    double scale;                      // rad/s, where its poles lie
    std::vector<std::size_t> sources;  // their places in the study's list
};

// The piece's transfers to its output, from its input and from each of its
// sources in their order.
AdjointTransfers transfersOf(const Piece& piece, const std::vector<Source>& sources) {
    std::vector<AdjointTransfers::Injection> injections;
    for (const std::size_t i : piece.sources) {
        injections.push_back({sources[i].plus, sources[i].minus});
    }
    return AdjointTransfers(piece.system, injections, piece.scale);
}

std::optional<std::string> requestProblem(const NoiseRequest& r, const NoiseBand& band) {
    if (auto problem = temperatureProblem(r.temperatureCelsius)) {
        return problem;
    }
    if (!(band.lowHz > 0) || !(band.highHz > band.lowHz) || !std::isfinite(band.highHz)) {
        return "The band to sum the noise over is not a rising range above 0 Hz.";
    }
    if (!std::all_of(r.frequencies.begin(), r.frequencies.end(),
                     [](double f) { return f > 0 && std::isfinite(f); })) {
        return "A chart frequency is not above 0 Hz.";
    }
    if (auto problem = circuitModelProblem(r.model)) {
        return problem;
    }
    if (auto problem = opAmpNoiseProblem(r.opAmpNoise)) {
        return problem;
    }
    if (auto problem = partValuesProblem(r.shape, r.values, "study")) {
        return problem;
    }
    return std::nullopt;
}

NoiseBand defaultBand(const NoiseRequest& r) {
    return {
        r.frequencies.empty() ? 0 : *std::min_element(r.frequencies.begin(), r.frequencies.end()),
        10 * r.cutoffHz};
}

class SourceList {
  public:
    explicit SourceList(const NoiseRequest& r)
        : designators_(designateCircuit(r.shape)),
          fourKT_(4 * kBoltzmann * (r.temperatureCelsius + kZeroCelsius)),
          noise_(r.opAmpNoise) {}

    // Every resistor's and op-amp's sources of a piece.
    void add(const CascadeCircuit& circuit, Piece& piece) {
        const NodalSystem& s = piece.system;
        for (std::size_t e = 0; e < circuit.elements.size(); ++e) {
            const CircuitElement& element = circuit.elements[e];
            if (element.kind == PartKind::Resistor) {
                push(piece, {designatorOf(element, designators_), s.elements[e].first,
                             s.elements[e].second, fourKT_ / element.value, 0});
            }
        }
        for (std::size_t a = 0; a < circuit.opAmps.size(); ++a) {
            const CircuitOpAmp& opAmp = circuit.opAmps[a];
            const std::string& unit =
                designators_.opAmps[static_cast<std::size_t>(opAmp.stage)].text;
            const auto squared = [](double v) { return v * v; };
            if (noise_.voltageDensity) {
                push(piece, {unit + " en", s.opAmpRows[a], -1, squared(*noise_.voltageDensity),
                             noise_.voltageCornerHz.value_or(0)});
            }
            if (noise_.currentDensity) {
                const double level = squared(*noise_.currentDensity);
                const double corner = noise_.currentCornerHz.value_or(0);
                for (const auto& [pin, node] :
                     {std::pair{" in+", opAmp.nonInverting}, {" in-", opAmp.inverting}}) {
                    push(piece, {unit + pin, s.nodeUnknowns[static_cast<std::size_t>(node)], -1,
                                 level, corner});
                }
            }
        }
    }

    std::vector<Source> sources;

  private:
    void push(Piece& piece, Source source) {
        piece.sources.push_back(sources.size());
        sources.push_back(std::move(source));
    }

    CircuitDesignators designators_;
    double fourKT_;
    OpAmpNoise noise_;
};

// The band's grid in ln f and Simpson's weights for df on it.
void addBandGrid(const NoiseBand& band, std::vector<double>& frequencies,
                 std::vector<double>& weights) {
    const double decades = std::log10(band.highHz / band.lowHz);
    const int intervals =
        2 * std::max(1, static_cast<int>(std::ceil(decades * kPointsPerDecade / 2)));
    const double step = std::log(band.highHz / band.lowHz) / intervals;
    for (int i = 0; i <= intervals; ++i) {
        const double f = i == intervals ? band.highHz : band.lowHz * std::exp(step * i);
        const double simpson = (i == 0 || i == intervals) ? 1 : (i % 2 == 1 ? 4 : 2);
        frequencies.push_back(f);
        weights.push_back(simpson * step / 3 * f);
    }
}

NoiseStudy refused(std::string reason) {
    NoiseStudy study;
    study.problem = std::move(reason);
    return study;
}

}  // namespace

NoiseStudy studyNoise(const NoiseRequest& r) {
    fp::Guard guard;
    const NoiseBand band = r.band.value_or(defaultBand(r));
    if (auto problem = requestProblem(r, band)) {
        return refused(*problem);
    }
    SourceList list(r);
    std::vector<Piece> pieces;
    for (const CascadePiece& piece : cascadePieces(r.shape, r.model)) {
        const CascadeCircuit circuit =
            cascadeCircuit(r.shape, r.values, piece.first, piece.count, piece.termination);
        pieces.push_back({nodalSystem(circuit, r.model.opAmp),
                          piecesScale(r.shape, r.values, piece.first, piece.count),
                          {}});
        list.add(circuit, pieces.back());
    }
    const std::vector<Source>& sources = list.sources;

    // The chart's frequencies, then the band's grid.
    std::vector<double> frequencies(r.frequencies.begin(), r.frequencies.end());
    std::vector<double> weights(frequencies.size(), 0);
    addBandGrid(band, frequencies, weights);
    std::vector<AdjointTransfers> transfers;
    std::vector<std::vector<double>> squares;  // each piece's |T|^2 at one frequency
    for (const Piece& piece : pieces) {
        transfers.push_back(transfersOf(piece, sources));
        squares.emplace_back(piece.sources.size());
    }

    NoiseStudy study;
    study.band = band;
    study.outputDensity.reserve(r.frequencies.size());
    study.inputDensity.reserve(r.frequencies.size());
    std::vector<double> shares(sources.size(), 0);
    double total = 0;
    for (std::size_t k = 0; k < frequencies.size(); ++k) {
        const double omega = 2 * std::numbers::pi * frequencies[k];
        const double perHz = 1 / frequencies[k];
        double density = 0;
        double after = 1;  // |H|^2 of the pieces after this one
        for (std::size_t p = pieces.size(); p-- > 0;) {
            const double gain = transfers[p].squares(omega, squares[p]);
            const std::vector<std::size_t>& own = pieces[p].sources;
            for (std::size_t i = 0; i < own.size(); ++i) {
                const Source& source = sources[own[i]];
                const double power =
                    source.level * (1 + source.cornerHz * perHz) * squares[p][i] * after;
                density += power;
                shares[own[i]] += weights[k] * power;
            }
            after *= gain;
        }
        total += weights[k] * density;
        if (k < r.frequencies.size()) {
            study.outputDensity.push_back(std::sqrt(density));
            study.inputDensity.push_back(std::sqrt(density / after));
        }
    }
    const auto finite = [](double v) { return std::isfinite(v); };
    if (!std::isfinite(total) ||
        !std::all_of(study.outputDensity.begin(), study.outputDensity.end(), finite) ||
        !std::all_of(study.inputDensity.begin(), study.inputDensity.end(), finite) ||
        !std::all_of(shares.begin(), shares.end(), finite)) {
        return refused("The circuit's noise leaves the range of numbers.");
    }
    study.rmsVolts = std::sqrt(total);
    for (std::size_t i = 0; i < sources.size(); ++i) {
        study.shares.push_back({sources[i].name, shares[i], total > 0 ? shares[i] / total : 0});
    }
    std::stable_sort(
        study.shares.begin(), study.shares.end(),
        [](const NoiseShare& a, const NoiseShare& b) { return a.squaredVolts > b.squaredVolts; });
    if (!study.shares.empty() && study.shares.front().squaredVolts > 0) {
        study.largest = study.shares.front().name;
    }
    if (r.shape.active()) {
        if (!r.opAmpNoise.voltageDensity) {
            study.notGiven.emplace_back("en");
        }
        if (!r.opAmpNoise.currentDensity) {
            study.notGiven.emplace_back("in");
        }
    }
    return study;
}

}  // namespace tessaron
