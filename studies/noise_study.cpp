// SPDX-License-Identifier: GPL-3.0-or-later

#include "studies/noise_study.h"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

#include "engine/design_parts.h"
#include "mathlib/fp_guard.h"
#include "studies/adjoint_solver.h"
#include "studies/designators.h"
#include "studies/nodal_system.h"
#include "studies/standard_value.h"

namespace tessaron {
namespace {

using DoubleComplex = std::complex<double>;

// Simpson's rule in ln f over the band: a density's peaks are a Q-th of a
// natural frequency wide, which at 400 points a decade is some 8 points for
// the highest Q of an order-8 Chebyshev; the error is then far below 1e-4.
constexpr double kPointsPerDecade = 400;

// A source of noise: a current into the unknown `plus` out of `minus`
// (-1 for none), or a voltage in an op-amp's row, of density
// level * (1 + corner / f) in A^2/Hz or V^2/Hz.
struct Source {
    // This is the name shown in the shares list: a designator, or an op-amp's unit followed by "
    // en", " in+" or " in-".
    std::string name;
    int piece;
    // plus and minus are unknowns of the piece's nodal system; -1 reads as zero in solvePiece.
    Eigen::Index plus;
    Eigen::Index minus;
    // A cornerHz of 0 makes the density flat at `level`.
    double level;
    double cornerHz;
};

// A stretch of the circuit whose output no later stretch loads: one active
// stage (its output is its op-amp's), a passive section taken as buffered,
// or passive sections loading each other.
struct Piece {
    NodalSystem system;
    std::vector<std::size_t> sources;  // their places in the study's list
};

// The piece's gain |H|^2 to its output from its input and each of its
// sources' transfer |T|^2, at each angular frequency: one transposed solve
// gives them all, T = y(plus) - y(minus).
struct PieceSquares {
    std::vector<double> gain;
    std::vector<double> transfer;  // frequency-major, then the piece's sources
};

PieceSquares solvePiece(const Piece& piece, const std::vector<Source>& sources,
                        std::span<const double> omegas) {
    // One solve per angular frequency gives every source's transfer to the piece's output at once.
    AdjointSolver solver(piece.system);
    const std::size_t count = piece.sources.size();
    PieceSquares squares{std::vector<double>(omegas.size()),
                         std::vector<double>(omegas.size() * count)};
    for (std::size_t k = 0; k < omegas.size(); ++k) {
        const std::span<const DoubleComplex> y = solver.solve(omegas[k]);
        squares.gain[k] = std::norm(solver.gain());
        for (std::size_t i = 0; i < count; ++i) {
            const Source& source = sources[piece.sources[i]];
            const auto at = [&](Eigen::Index unknown) {
                return unknown >= 0 ? y[static_cast<std::size_t>(unknown)] : DoubleComplex{};
            };
            // Entries are stored frequency-major: source i at frequency k sits at k·count + i.
            squares.transfer[k * count + i] = std::norm(at(source.plus) - at(source.minus));
        }
    }
    return squares;
}

std::optional<std::string> figureProblem(const std::optional<double>& figure, const char* what) {
    // The negated test also rejects NaN. An absent figure passes.
    if (figure && !(*figure >= 0 && std::isfinite(*figure))) {
        return std::string("The op-amp's ") + what + " must be a finite number, 0 or more.";
    }
    return std::nullopt;
}

std::optional<std::string> requestProblem(const NoiseRequest& r, const NoiseBand& band) {
    if (auto problem = temperatureProblem(r.temperatureCelsius)) {
        return problem;
    }
    // The negated comparisons reject NaN as well.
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
    for (const auto& problem :
         {figureProblem(r.opAmpNoise.voltageDensity, "voltage noise"),
          figureProblem(r.opAmpNoise.voltageCornerHz, "voltage noise corner"),
          figureProblem(r.opAmpNoise.currentDensity, "current noise"),
          figureProblem(r.opAmpNoise.currentCornerHz, "current noise corner")}) {
        if (problem) {
            return problem;
        }
    }
    // The values hold n parts per stage, so their count must be a positive whole multiple of n: n
    // = 6 with 18 values gives 3 stages.
    const std::size_t n = partSpecs(r.topology).size();
    if (r.values.empty() || r.values.size() % n != 0) {
        return "There is no completed design.";
    }
    for (std::size_t i = 0; i < r.values.size(); ++i) {
        // The message names the part by i % n and the unit by i / n, counting units from 0: i = 8
        // with n = 6 is part 2 of Unit 1.
        if (const ValueFault fault = checkPartValue(r.values[i]); fault != ValueFault::None) {
            return std::string(partSpecs(r.topology)[i % n].name) + " of Unit " +
                   std::to_string(i / n) + " " + std::string(faultText(fault)) + ".";
        }
    }
    return std::nullopt;
}

NoiseBand defaultBand(const NoiseRequest& r) {
    // The default band runs from the lowest chart frequency to 10 × the cutoff. With no chart
    // frequencies its low end is 0, which requestProblem rejects.
    return {
        r.frequencies.empty() ? 0 : *std::min_element(r.frequencies.begin(), r.frequencies.end()),
        10 * r.cutoffHz};
}

class SourceList {
  public:
    SourceList(TopologyKind topology, int stages, const NoiseRequest& r)
        : designators_(designateCircuit(topology, stages)),
          fourKT_(4 * kBoltzmann * (r.temperatureCelsius + kZeroCelsius)),
          noise_(r.opAmpNoise) {}

    // Every resistor's and op-amp's sources of a piece.
    void add(const CascadeCircuit& circuit, Piece& piece, int index) {
        const NodalSystem& s = piece.system;
        for (std::size_t e = 0; e < circuit.elements.size(); ++e) {
            const CircuitElement& element = circuit.elements[e];
            if (element.kind == PartKind::Resistor) {
                // A resistor with a part index is named by its designator; one without, such as a
                // termination, keeps its own name.
                const std::string name =
                    element.part >= 0
                        ? designators_.parts[static_cast<std::size_t>(element.part)].text
                        : std::string(element.name);
                push(piece, {name, index, s.elements[e].first, s.elements[e].second,
                             fourKT_ / element.value, 0});
            }
        }
        for (std::size_t a = 0; a < circuit.opAmps.size(); ++a) {
            const CircuitOpAmp& opAmp = circuit.opAmps[a];
            const std::string& unit =
                designators_.opAmps[static_cast<std::size_t>(opAmp.stage)].text;
            const auto squared = [](double v) { return v * v; };
            if (noise_.voltageDensity) {
                // Voltage noise enters in the op-amp's row, with no minus unknown.
                push(piece, {unit + " en", index, s.opAmpRows[a], -1,
                             squared(*noise_.voltageDensity), noise_.voltageCornerHz.value_or(0)});
            }
            if (noise_.currentDensity) {
                const double level = squared(*noise_.currentDensity);
                const double corner = noise_.currentCornerHz.value_or(0);
                // Current noise is added once for each input pin, with the same level and corner,
                // each from its node to ground.
                for (const auto& [pin, node] :
                     {std::pair{" in+", opAmp.nonInverting}, {" in-", opAmp.inverting}}) {
                    push(piece, {unit + pin, index, s.nodeUnknowns[static_cast<std::size_t>(node)],
                                 -1, level, corner});
                }
            }
        }
    }

    std::vector<Source> sources;

  private:
    void push(Piece& piece, Source source) {
        // The source's index in the shared list is recorded before the append, so piece.sources
        // indexes list.sources.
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
    // The interval count is even, as Simpson's rule needs, and at least 2: 10 Hz to 10 kHz is 3
    // decades × 400 = 1200 intervals.
    const int intervals =
        2 * std::max(1, static_cast<int>(std::ceil(decades * kPointsPerDecade / 2)));
    const double step = std::log(band.highHz / band.lowHz) / intervals;
    for (int i = 0; i <= intervals; ++i) {
        // The last point is set exactly to highHz so that rounding in exp cannot move the band's
        // end.
        const double f = i == intervals ? band.highHz : band.lowHz * std::exp(step * i);
        const double simpson = (i == 0 || i == intervals) ? 1 : (i % 2 == 1 ? 4 : 2);
        frequencies.push_back(f);
        // The grid is even in ln f, so df = f·d(ln f) and each weight is Simpson's factor × step/3
        // × f.
        weights.push_back(simpson * step / 3 * f);
    }
}

NoiseStudy refused(std::string reason) {
    NoiseStudy study;
    study.problem = std::move(reason);
    return study;
}

}  // namespace

std::optional<std::string> temperatureProblem(double celsius) {
    if (!std::isfinite(celsius) || celsius < -kZeroCelsius) {
        return "The temperature must be a number not below absolute zero (-273.15 °C).";
    }
    return std::nullopt;
}

std::optional<std::string> opAmpNoiseProblem(const OpAmpNoise& noise) {
    for (const auto& problem : {figureProblem(noise.voltageDensity, "voltage noise"),
                                figureProblem(noise.voltageCornerHz, "voltage noise corner"),
                                figureProblem(noise.currentDensity, "current noise"),
                                figureProblem(noise.currentCornerHz, "current noise corner")}) {
        if (problem) {
            return problem;
        }
    }
    return std::nullopt;
}

NoiseStudy studyNoise(const NoiseRequest& r) {
    fp::Guard guard;
    const NoiseBand band = r.band.value_or(defaultBand(r));
    if (auto problem = requestProblem(r, band)) {
        return refused(*problem);
    }
    const std::size_t n = partSpecs(r.topology).size();
    const auto stages = static_cast<int>(r.values.size() / n);
    // Pieces as the modelled response takes them (modelledCascade).
    const bool joined = r.model.loadedSections && !outputDrivenByOpAmp(r.topology);
    const int pieceSize = joined ? stages : 1;
    SourceList list(r.topology, stages, r);
    std::vector<Piece> pieces;
    for (int first = 0; first < stages; first += pieceSize) {
        Termination termination;
        // The source termination goes only on the first piece and the load only on the last; a
        // single joined piece gets both.
        if (first == 0) {
            termination.sourceOhms = r.model.termination.sourceOhms;
        }
        if (first + pieceSize == stages) {
            termination.loadOhms = r.model.termination.loadOhms;
        }
        const CascadeCircuit circuit =
            cascadeCircuit(r.topology, r.values, first, pieceSize, termination);
        pieces.push_back({nodalSystem(circuit, r.model.opAmp), {}});
        list.add(circuit, pieces.back(), static_cast<int>(pieces.size()) - 1);
    }
    const std::vector<Source>& sources = list.sources;

    // The chart's frequencies, then the band's grid.
    std::vector<double> frequencies(r.frequencies.begin(), r.frequencies.end());
    std::vector<double> weights(frequencies.size(), 0);
    addBandGrid(band, frequencies, weights);
    std::vector<double> omegas(frequencies.size());
    std::transform(frequencies.begin(), frequencies.end(), omegas.begin(),
                   [](double f) { return 2 * std::numbers::pi * f; });
    std::vector<PieceSquares> solved;
    for (const Piece& piece : pieces) {
        solved.push_back(solvePiece(piece, sources, omegas));
    }

    NoiseStudy study;
    study.band = band;
    std::vector<double> shares(sources.size(), 0);
    double total = 0;
    for (std::size_t k = 0; k < frequencies.size(); ++k) {
        double density = 0;
        double after = 1;  // |H|^2 of the pieces after this one
        // The pieces are walked from last to first, so `after` holds the product of the later
        // pieces' gains: with later gains |H|² of 4 and 9, a source in the first piece is
        // multiplied by 36.
        for (std::size_t p = pieces.size(); p-- > 0;) {
            const std::vector<std::size_t>& own = pieces[p].sources;
            for (std::size_t i = 0; i < own.size(); ++i) {
                const Source& source = sources[own[i]];
                // The 1/f corner scales the level by (1 + corner/f): a 10 Hz corner at 1 Hz gives
                // 11 × level.
                const double power = source.level * (1 + source.cornerHz / frequencies[k]) *
                                     solved[p].transfer[k * own.size() + i] * after;
                density += power;
                shares[own[i]] += weights[k] * power;
            }
            after *= solved[p].gain[k];
        }
        total += weights[k] * density;
        // Only the chart's points are reported. After the loop, `after` is the whole cascade's
        // |H|², which gives the input-referred density.
        if (k < r.frequencies.size()) {
            study.outputDensity.push_back(std::sqrt(density));
            study.inputDensity.push_back(std::sqrt(density / after));
        }
    }
    const auto finite = [](double v) { return std::isfinite(v); };
    // Any non-finite total, density or share refuses the whole study.
    if (!std::isfinite(total) ||
        !std::all_of(study.outputDensity.begin(), study.outputDensity.end(), finite) ||
        !std::all_of(study.inputDensity.begin(), study.inputDensity.end(), finite) ||
        !std::all_of(shares.begin(), shares.end(), finite)) {
        return refused("The circuit's noise leaves the range of numbers.");
    }
    study.rmsVolts = std::sqrt(total);
    for (std::size_t i = 0; i < sources.size(); ++i) {
        // A total of 0 gives every share a fraction of 0 rather than 0/0.
        study.shares.push_back({sources[i].name, shares[i], total > 0 ? shares[i] / total : 0});
    }
    // The stable sort keeps the list's order among equal shares.
    std::stable_sort(
        study.shares.begin(), study.shares.end(),
        [](const NoiseShare& a, const NoiseShare& b) { return a.squaredVolts > b.squaredVolts; });
    if (!study.shares.empty() && study.shares.front().squaredVolts > 0) {
        study.largest = study.shares.front().name;
    }
    // The report lists only the op-amp figures left out, and only for topologies that have
    // op-amps; those sources are absent from the total.
    if (hasOpAmp(r.topology)) {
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
