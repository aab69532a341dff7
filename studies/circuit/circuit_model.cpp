// SPDX-License-Identifier: GPL-3.0-or-later

#include "studies/circuit/circuit_model.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/polynomial_roots.h"
#include "mathlib/fp_guard.h"
#include "studies/circuit/nodal_analysis.h"
#include "studies/responses/design_biquads.h"
#include "studies/values/standard_value.h"

namespace tessaron {
namespace {

using DoubleComplex = std::complex<double>;

// Dividing a rate in rad/s by this gives hertz.
constexpr double kRadiansPerTurn = 2 * std::numbers::pi;

// Beside its constant term, a numerator coefficient this small is what the
// interpolation leaves of a constant: a zero that near would be a zero
// within a millionth of the circuit's own frequency band.
constexpr double kNumeratorRounding = 1e-9;

// A piece as its solved circuit gives it: poles and zeros scaled back to rad/s, and its DC gain
// n[0] / d[0]. Any failure leaves poles and zeros empty, with a zero gain and the fault.
struct SolvedPiece {
    std::vector<DoubleComplex> poles;  // rad/s
    double dcGain = 0;
    ResponseFault fault = ResponseFault::None;
    std::vector<DoubleComplex> zeros;  // rad/s
};

// The roots of a piece's numerator in its scaled variable: none where it is
// a constant. Each coefficient within kNumeratorRounding of nothing beside
// the constant term is nothing, which puts a notch's zeros on the j-omega
// axis where the circuit has them, and not a rounding error off it. Empty
// and false where the numerator has a zero at DC or its roots are not found.
bool numeratorRoots(std::vector<double> n, std::vector<DoubleComplex>& roots) {
    // Each threshold is relative to the constant term. `n` is taken by value, so the caller's
    // numerator is untouched. With n = {2, 1e-10, 1}, the middle term is below 2e-9 and becomes 0,
    // which leaves 2 + z^2 with purely imaginary roots.
    for (std::size_t i = 1; i < n.size(); ++i) {
        if (std::fabs(n[i]) <= kNumeratorRounding * std::fabs(n[0])) {
            n[i] = 0;
        }
    }
    // Trailing zeros are dropped so that the degree is the true one. A numerator left as its
    // constant alone has no zeros and succeeds with `roots` untouched.
    while (n.size() > 1 && n.back() == 0) {
        n.pop_back();
    }
    if (n.size() == 1) {
        return true;
    }
    if (!std::all_of(n.begin(), n.end(), [](double c) { return std::isfinite(c); })) {
        return false;
    }
    roots = polynomialRoots(n);
    // A root whose real part is within the relative rounding of its modulus is put on the
    // imaginary axis.
    for (DoubleComplex& root : roots) {
        if (std::fabs(root.real()) <= kNumeratorRounding * std::abs(root)) {
            root = {0, root.imag()};
        }
    }
    // This succeeds only with one root per degree and no root that is zero or non-finite.
    return roots.size() + 1 == n.size() &&
           std::all_of(roots.begin(), roots.end(), [](const DoubleComplex& z) {
               return z != 0.0 && std::isfinite(z.real()) && std::isfinite(z.imag());
           });
}

bool usableValues(std::span<const double> values) {
    // An empty span counts as usable.
    return std::all_of(values.begin(), values.end(),
                       [](double v) { return checkPartValue(v) == ValueFault::None; });
}

SolvedPiece solve(const CascadeShape& shape, std::span<const double> values, int first, int count,
                  const Termination& termination, const OpAmpModel& opAmp) {
    // The circuit is solved in s / scale to keep its coefficients near 1. A scale that is not
    // positive and finite (NaN fails the comparison) makes the piece NotLowPass.
    const double scale = piecesScale(shape, values, first, count);
    if (!(scale > 0) || !std::isfinite(scale)) {
        return {{}, 0, ResponseFault::NotLowPass, {}};
    }
    const RationalTransfer t =
        transferFunction(cascadeCircuit(shape, values, first, count, termination), opAmp, scale);
    const std::vector<double>& n = t.numerator;
    const std::vector<double>& d = t.denominator;
    std::vector<DoubleComplex> zeros;
    // A numerator that is zero at DC, as a high-pass or band-pass piece has, fails here, and
    // numeratorRoots is not called. d[0] == 0 is a pole at the origin.
    const bool passesDc = std::isfinite(n[0]) && n[0] != 0 && numeratorRoots(n, zeros);
    const bool finite = std::all_of(d.begin(), d.end(), [](double c) { return std::isfinite(c); });
    if (!passesDc || !finite || d[0] == 0) {
        return {{}, 0, ResponseFault::NotLowPass, {}};
    }
    // Zeros and poles are multiplied back from the scaled variable to rad/s.
    for (DoubleComplex& zero : zeros) {
        zero *= scale;
    }
    std::vector<DoubleComplex> roots = polynomialRoots(d);
    // When the root finder returns fewer roots than the degree, the piece is rejected rather than
    // factored with poles missing.
    if (roots.size() + 1 != d.size()) {
        return {{}, 0, ResponseFault::NotLowPass, {}};
    }
    for (DoubleComplex& root : roots) {
        root *= scale;
        // Every pole must lie strictly in the left half-plane. A pole on the axis, to its right,
        // or NaN gives NotLowPass.
        if (!(root.real() < 0) || !std::isfinite(root.real()) || !std::isfinite(root.imag())) {
            return {{}, 0, ResponseFault::NotLowPass, {}};
        }
    }
    return {std::move(roots), n[0] / d[0], ResponseFault::None, std::move(zeros)};
}

// The factor of the pair (r, conj r), poles or zeros, 1 at DC:
// 1 - s (2 Re r) / |r|^2 + s^2 / |r|^2.
DenominatorFactor pairFactor(const DoubleComplex& r) {
    // With s = j 2 pi f and f in hertz, the factor's f^2 and f terms carry perHertz^2 and damping
    // * perHertz. For r = -1 + j (rad/s): |r| = sqrt 2, perHertz = 2 pi / sqrt 2 and damping =
    // sqrt 2, which give {2 pi^2, 2 pi}.
    const double perHertz = kRadiansPerTurn / std::abs(r);
    const double damping = -2 * r.real() / std::abs(r);
    return {perHertz * perHertz, damping * perHertz};
}

// A complex pair as one factor; the real poles are kept to be paired later.
void addPoles(std::span<const DoubleComplex> poles, std::vector<DenominatorFactor>& factors,
              std::vector<double>& realPoles) {
    // Only the upper member of a pair makes a factor, and its conjugate below is skipped. A real
    // pole is stored as its positive rate -Re p.
    for (const DoubleComplex& p : poles) {
        if (p.imag() > 0) {
            factors.push_back(pairFactor(p));
        } else if (p.imag() == 0) {
            realPoles.push_back(-p.real());
        }
    }
}

// Real poles two to a factor, each within [0, pi) like a pair's; one left
// over makes a factor of its own.
void addRealPoles(std::vector<double>& rates, std::vector<DenominatorFactor>& factors) {
    // The rates are sorted ascending so that neighbouring rates share a factor. Rates a and b make
    // (1 + s/a)(1 + s/b), whose f terms are p q and p + q with p = 2 pi / a. Rates 1 and 2 give {2
    // pi^2, 3 pi}.
    std::sort(rates.begin(), rates.end());
    std::size_t i = 0;
    for (; i + 1 < rates.size(); i += 2) {
        const double p = kRadiansPerTurn / rates[i];
        const double q = kRadiansPerTurn / rates[i + 1];
        factors.push_back({p * q, p + q});
    }
    if (i < rates.size()) {
        // An odd rate left over is first order, with no f^2 term.
        factors.push_back({0, kRadiansPerTurn / rates[i]});
    }
}

// The numerator's factors: each pair's, and a real zero z's 1 - s / z.
void addZeros(std::span<const DoubleComplex> zeros, std::vector<DenominatorFactor>& factors) {
    // Upper zeros of complex pairs use the pair's factor and the lower ones are skipped. A real
    // zero z gives 1 - s / z, whose f term is -2 pi / z.
    for (const DoubleComplex& z : zeros) {
        if (z.imag() > 0) {
            factors.push_back(pairFactor(z));
        } else if (z.imag() == 0) {
            factors.push_back({0, -kRadiansPerTurn / z.real()});
        }
    }
}

FactoredCascade faulted(ResponseFault fault) {
    // A fault carries a zero gain and no factors.
    return {0, {}, fault, {}};
}

// The two poles nearest to the ideal stage's, as a pair whose product and
// sum are real: a complex pair, or two real poles.
std::optional<std::pair<DoubleComplex, DoubleComplex>> nearestPair(
    std::span<const DoubleComplex> poles, const Biquad& ideal) {
    // i1 and i2 are the roots of s^2 + b1 s + b0. The complex square root turns a negative
    // discriminant into a conjugate pair.
    const DoubleComplex root = std::sqrt(DoubleComplex(ideal.b1 * ideal.b1 / 4 - ideal.b0, 0));
    const DoubleComplex i1 = -ideal.b1 / 2 + root;
    const DoubleComplex i2 = -ideal.b1 / 2 - root;
    std::optional<std::pair<DoubleComplex, DoubleComplex>> best;
    double bestDistance = 0;
    const auto consider = [&](DoubleComplex p, DoubleComplex q) {
        // The candidate is matched to the ideal poles either way round, and the smaller total
        // distance is kept.
        const double distance =
            std::min(std::abs(p - i1) + std::abs(q - i2), std::abs(p - i2) + std::abs(q - i1));
        if (!best || distance < bestDistance) {
            best = std::pair{p, q};
            bestDistance = distance;
        }
    };
    // The candidates are each upper complex pole with its conjugate, and each two real poles. A
    // complex pole is never paired with a real one. Because the comparison is strict, the first
    // candidate found wins a tie.
    for (std::size_t i = 0; i < poles.size(); ++i) {
        if (poles[i].imag() > 0) {
            consider(poles[i], std::conj(poles[i]));
        }
        for (std::size_t j = i + 1; j < poles.size() && poles[i].imag() == 0; ++j) {
            if (poles[j].imag() == 0) {
                consider(poles[i], poles[j]);
            }
        }
    }
    return best;
}

std::optional<BiquadFigures> usableFigures(const BiquadFigures& f) {
    const bool usable = f.naturalFrequency > 0 && std::isfinite(f.naturalFrequency) &&
                        f.quality > 0 && std::isfinite(f.quality);
    return usable ? std::optional(f) : std::nullopt;
}

// A first guess at where a stage's poles lie, from its parts alone: the
// time constants its resistors and capacitors, inductors and capacitors,
// or inductors and resistors make, as their geometric means.
double partsFrequency(const StageShape& shape, std::span<const double> values) {
    // The sums are indexed by the kind's numeric value, and the checks below read indices 0, 1 and
    // 2 as resistor, capacitor and inductor.
    std::array<double, 3> logSums{};
    std::array<int, 3> counts{};
    for (std::size_t i = 0; i < values.size(); ++i) {
        const auto kind = static_cast<std::size_t>(shape.parts[i].kind);
        logSums[kind] += std::log(values[i]);
        ++counts[kind];
    }
    const auto mean = [&](PartKind kind) {
        const auto k = static_cast<std::size_t>(kind);
        return logSums[k] / counts[k];
    };
    const bool r = counts[0] > 0, c = counts[1] > 0, l = counts[2] > 0;
    // Inductors with capacitors win even where resistors are also present. The guesses are 1 /
    // sqrt(L C), 1 / (R C) and R / L, each from geometric means. A mean R of 10 kOhm and C of 10
    // nF give 1e4 rad/s.
    if (l && c) {
        return std::exp(-(mean(PartKind::Inductor) + mean(PartKind::Capacitor)) / 2);
    }
    if (r && c) {
        return std::exp(-(mean(PartKind::Resistor) + mean(PartKind::Capacitor)));
    }
    if (r && l) {
        return std::exp(mean(PartKind::Resistor) - mean(PartKind::Inductor));
    }
    // A stage with only one kind of part has no time constant. The 0 is read by callers as
    // unusable.
    return 0;
}

// The geometric mean of the moduli of a stage's poles with an ideal op-amp,
// from its circuit solved at the first guess's scale.
double poleFrequency(const StageShape& shape, std::span<const double> values) {
    const double guess = partsFrequency(shape, values);
    if (!(guess > 0) || !std::isfinite(guess)) {
        return 0;
    }
    const CascadeCircuit circuit = cascadeCircuit(CascadeShape{shape.name, {shape}}, values, 0, 1);
    // The transfer uses the ideal op-amp at the guess's scale. The product of the roots' moduli is
    // |d0 / dn|, so |d0 / dn| to the power 1 / degree is their geometric mean in the scaled
    // variable. For d = {4, x, 1} that mean is 2, and the result is 2 * guess.
    const std::vector<double> d = transferFunction(circuit, OpAmpModel{}, guess).denominator;
    // A constant denominator, or one with a zero end coefficient (a root at 0 or a lowered
    // degree), gives no frequency.
    if (d.size() < 2 || d.front() == 0 || d.back() == 0) {
        return 0;
    }
    return guess *
           std::pow(std::fabs(d.front() / d.back()), 1.0 / static_cast<double>(d.size() - 1));
}

// The parts' own frequency over the stages together: a ladder's arms, a
// lone inductor or capacitor each, have no frequency alone.
double piecePartsFrequency(const CascadeShape& shape, std::span<const double> values, int first,
                           int count) {
    // The parts of the piece's stages are pooled, so that an inductor arm and a capacitor arm
    // together give an L-C frequency.
    std::vector<PartSpec> parts;
    for (int stage = first; stage < first + count; ++stage) {
        const StageShape& own = shape.stages.at(static_cast<std::size_t>(stage));
        parts.insert(parts.end(), own.parts.begin(), own.parts.end());
    }
    StageShape together;
    together.parts = parts;
    return partsFrequency(together, values.subspan(shape.firstPart(first), parts.size()));
}

}  // namespace

double piecesScale(const CascadeShape& shape, std::span<const double> values, int first,
                   int count) {
    // The scale is the geometric mean of the stages' frequencies: stages at 1000 and 4000 rad/s
    // give 2000. If any stage has no usable frequency, the whole piece falls back to its pooled
    // parts.
    double logSum = 0;
    for (int stage = first; stage < first + count; ++stage) {
        const StageShape& own = shape.stages.at(static_cast<std::size_t>(stage));
        const std::span<const double> v = values.subspan(shape.firstPart(stage), own.parts.size());
        const double frequency =
            own.naturalFrequency ? own.naturalFrequency(v) : poleFrequency(own, v);
        if (!(frequency > 0) || !std::isfinite(frequency)) {
            return piecePartsFrequency(shape, values, first, count);
        }
        logSum += std::log(frequency);
    }
    return std::exp(logSum / count);
}

double piecesScale(TopologyKind topology, std::span<const double> values, int first, int count) {
    return piecesScale(designShape(topology, values), values, first, count);
}

std::vector<CascadePiece> cascadePieces(const CascadeShape& shape, const CircuitModel& model) {
    const auto stages = static_cast<int>(shape.stages.size());
    const auto drivenByOpAmp = [&](int stage) {
        const std::optional<OpAmpPins>& pins = shape.stages[static_cast<std::size_t>(stage)].opAmp;
        return pins && pins->output == kStageOutput;
    };
    std::vector<CascadePiece> pieces;
    // Without loadedSections, each stage is its own piece. With it, a stage whose output is not
    // driven by its op-amp joins the next stage, because that stage loads it. Three passive stages
    // then make one piece of 3, while op-amp-driven stages stay apart.
    for (int first = 0; first < stages;) {
        int count = 1;
        while (model.loadedSections && first + count < stages &&
               !drivenByOpAmp(first + count - 1)) {
            ++count;
        }
        Termination termination;
        // The source resistance belongs only to the first piece, and the load only to the last.
        if (first == 0) {
            termination.sourceOhms = model.termination.sourceOhms;
        }
        if (first + count == stages) {
            termination.loadOhms = model.termination.loadOhms;
        }
        pieces.push_back({first, count, termination});
        first += count;
    }
    return pieces;
}

std::vector<CascadePiece> cascadePieces(TopologyKind topology, int stages,
                                        const CircuitModel& model) {
    return cascadePieces(cascadeShape(topology, stages), model);
}

std::optional<std::string> partValuesProblem(const CascadeShape& shape,
                                             std::span<const double> values,
                                             std::string_view purpose) {
    if (values.empty() || values.size() != shape.partCount()) {
        return "There is no completed design to " + std::string(purpose) + ".";
    }
    std::size_t i = 0;
    for (std::size_t stage = 0; stage < shape.stages.size(); ++stage) {
        for (const PartSpec& part : shape.stages[stage].parts) {
            // Values are checked in design order. The first fault is reported, with the stage
            // numbered from 0 as "Unit".
            if (const ValueFault fault = checkPartValue(values[i++]); fault != ValueFault::None) {
                return std::string(part.name) + " of Unit " + std::to_string(stage) + " " +
                       std::string(faultText(fault)) + ".";
            }
        }
    }
    return std::nullopt;
}

std::optional<std::string> partValuesProblem(TopologyKind topology, std::span<const double> values,
                                             std::string_view purpose) {
    const std::size_t n = partSpecs(topology).size();
    // A count of values that is not whole stages is reported as no completed design.
    if (values.size() % n != 0) {
        return "There is no completed design to " + std::string(purpose) + ".";
    }
    return partValuesProblem(cascadeShape(topology, static_cast<int>(values.size() / n)), values,
                             purpose);
}

std::optional<std::string> circuitModelProblem(const CircuitModel& model) {
    if (auto problem = modelProblem(model.opAmp)) {
        return problem;
    }
    const Termination& t = model.termination;
    // NaN fails the comparison and is refused.
    if (!(t.sourceOhms >= 0) || !std::isfinite(t.sourceOhms)) {
        return "The source resistance must be a finite number, 0 or more.";
    }
    // Infinity passes and means no load; zero, negative values and NaN are refused.
    if (!(t.loadOhms > 0)) {
        return "The load resistance must be above 0 (infinite for no load).";
    }
    return std::nullopt;
}

FactoredCascade modelledCascade(const CascadeShape& shape, std::span<const double> values,
                                const CircuitModel& model) {
    fp::Guard guard;
    const auto biquadOf = [&](std::size_t stage) {
        const StageShape& own = shape.stages[stage];
        return own.biquad(
            values.subspan(shape.firstPart(static_cast<int>(stage)), own.parts.size()));
    };
    const bool allBiquads =
        std::all_of(shape.stages.begin(), shape.stages.end(),
                    [](const StageShape& stage) { return stage.biquad != nullptr; });
    // As designed, with a formula for every stage, each stage's biquad is factored directly. This
    // path solves no circuit and skips the model and value checks below.
    if (model.asDesigned() && allBiquads && values.size() == shape.partCount()) {
        std::vector<Biquad> biquads;
        biquads.reserve(shape.stages.size());
        for (std::size_t stage = 0; stage < shape.stages.size(); ++stage) {
            biquads.push_back(biquadOf(stage));
        }
        return factorBiquads(biquads);
    }
    if (circuitModelProblem(model)) {
        return faulted(ResponseFault::BadModel);
    }
    if (values.empty() || shape.stages.empty() || values.size() != shape.partCount()) {
        return faulted(ResponseFault::NoStages);
    }
    if (!usableValues(values)) {
        return faulted(ResponseFault::NotLowPass);
    }
    // The op-amp model only changes an active shape, and only when it is not ideal.
    const bool opAmpMatters = !model.opAmp.ideal() && shape.active();
    FactoredCascade cascade{1, {}, ResponseFault::None, {}};
    std::vector<double> realPoles;
    for (const auto& [first, pieceSize, termination] : cascadePieces(shape, model)) {
        const auto stage = static_cast<std::size_t>(first);
        // A lone biquad stage that no op-amp effect or termination touches keeps its formula's
        // single factor rather than being solved.
        if (pieceSize == 1 && shape.stages[stage].biquad && !opAmpMatters &&
            !termination.hasSource() && !termination.hasLoad()) {
            const FactoredCascade own = factorBiquads(std::vector{biquadOf(stage)});
            if (own.fault != ResponseFault::None) {
                return own;
            }
            cascade.factors.push_back(own.factors[0]);
            cascade.dcGain *= own.dcGain;
            continue;
        }
        const SolvedPiece piece = solve(shape, values, first, pieceSize, termination, model.opAmp);
        if (piece.fault != ResponseFault::None) {
            return faulted(piece.fault);
        }
        // Real poles are pooled across pieces and paired only after every piece, so one factor may
        // join real poles from two pieces.
        addPoles(piece.poles, cascade.factors, realPoles);
        addZeros(piece.zeros, cascade.zeros);
        cascade.dcGain *= piece.dcGain;
    }
    addRealPoles(realPoles, cascade.factors);
    return cascade;
}

FactoredCascade modelledCascade(TopologyKind topology, std::span<const double> values,
                                const CircuitModel& model) {
    const std::size_t n = partSpecs(topology).size();
    // As designed, the cascade is the topology's biquads. Empty or ragged values otherwise fault,
    // as BadModel when the model itself is bad and as NoStages when it is not.
    if (model.asDesigned() || values.empty() || values.size() % n != 0) {
        // What the tab's stages have always given, NoStages among it.
        fp::Guard guard;
        if (model.asDesigned()) {
            return factorBiquads(cascadeBiquads(topology, values));
        }
        return faulted(circuitModelProblem(model) ? ResponseFault::BadModel
                                                  : ResponseFault::NoStages);
    }
    return modelledCascade(designShape(topology, values), values, model);
}

CascadeResponse modelledResponse(const CascadeShape& shape, std::span<const double> values,
                                 const CircuitModel& model, std::span<const double> frequencies) {
    return cascadeResponse(modelledCascade(shape, values, model), frequencies);
}

CascadeResponse modelledResponse(TopologyKind topology, std::span<const double> values,
                                 const CircuitModel& model, std::span<const double> frequencies) {
    return cascadeResponse(modelledCascade(topology, values, model), frequencies);
}

std::vector<std::complex<double>> stagePoles(TopologyKind topology,
                                             std::span<const double> stageValues,
                                             const OpAmpModel& opAmp) {
    fp::Guard guard;
    // Bad inputs give no poles, and so does a solve that faults.
    if (stageValues.size() != partSpecs(topology).size() || !usableValues(stageValues) ||
        modelProblem(opAmp)) {
        return {};
    }
    return solve(designShape(topology, stageValues), stageValues, 0, 1, {}, opAmp).poles;
}

std::optional<BiquadFigures> stageFigures(TopologyKind topology,
                                          std::span<const double> stageValues,
                                          const OpAmpModel& opAmp) {
    // The topology's one-stage shape, with the op-amp as given.
    return pairFigures(cascadeShape(topology, 1).stages.front(), stageValues, opAmp);
}

std::optional<BiquadFigures> pairFigures(const StageShape& stage,
                                         std::span<const double> stageValues) {
    fp::Guard guard;
    if (stageValues.size() != stage.parts.size() || !usableValues(stageValues)) {
        return std::nullopt;
    }
    if (stage.biquad != nullptr) {
        return usableFigures(figuresOf(stage.biquad(stageValues)));
    }
    // A ladder's arm resonates with nothing but its neighbours, and a
    // passive stage without a biquad is an R-C section.
    if (!stage.opAmp) {
        return std::nullopt;
    }
    // This is solved with the ideal op-amp. Exactly one upper pole is accepted: a second complex
    // pair, only real poles, or a faulted solve give no figures.
    const SolvedPiece piece =
        solve(CascadeShape{stage.name, {stage}}, stageValues, 0, 1, {}, OpAmpModel{});
    std::optional<DoubleComplex> pair;
    for (const DoubleComplex& pole : piece.poles) {
        if (pole.imag() > 0) {
            if (pair) {
                return std::nullopt;
            }
            pair = pole;
        }
    }
    if (!pair) {
        return std::nullopt;
    }
    const double w0 = std::abs(*pair);
    // f0 = |p| / 2 pi and Q = |p| / (-2 Re p). For p = -1 + j this gives Q = sqrt 2 / 2, about
    // 0.707.
    return usableFigures({w0 / kRadiansPerTurn, w0 / (-2 * pair->real())});
}

std::optional<StageRoots> stageRoots(const StageShape& stage, std::span<const double> stageValues,
                                     const OpAmpModel& opAmp) {
    fp::Guard guard;
    // With an ideal op-amp the model's own check is skipped.
    if (stageValues.size() != stage.parts.size() || !usableValues(stageValues) ||
        (!opAmp.ideal() && modelProblem(opAmp))) {
        return std::nullopt;
    }
    SolvedPiece piece = solve(CascadeShape{stage.name, {stage}}, stageValues, 0, 1, {}, opAmp);
    if (piece.fault != ResponseFault::None) {
        return std::nullopt;
    }
    return StageRoots{std::move(piece.poles), std::move(piece.zeros), piece.dcGain};
}

std::optional<BiquadFigures> pairFigures(const StageShape& stage,
                                         std::span<const double> stageValues,
                                         const OpAmpModel& opAmp) {
    fp::Guard guard;
    // The ideal figures come first; they also rebuild the ideal pair below where the stage has no
    // formula.
    const std::optional<BiquadFigures> ideal = pairFigures(stage, stageValues);
    if (opAmp.ideal() || !ideal) {
        return ideal;
    }
    if (!stage.opAmp || modelProblem(opAmp)) {
        return std::nullopt;
    }
    // The pair the op-amp has moved least far from the ideal one.
    const double w0 = ideal->naturalFrequency * kRadiansPerTurn;
    // Without a formula, the ideal pair is rebuilt from the ideal f0 and Q.
    const Biquad idealPair = stage.biquad != nullptr
                                 ? stage.biquad(stageValues)
                                 : Biquad{w0 * w0, w0 / ideal->quality, w0 * w0};
    const std::vector<DoubleComplex> poles =
        solve(CascadeShape{stage.name, {stage}}, stageValues, 0, 1, {}, opAmp).poles;
    const auto pair = nearestPair(poles, idealPair);
    if (!pair) {
        return std::nullopt;
    }
    // The product is w^2 and the sum is -w / Q, so two real poles also give figures. Poles -1 and
    // -4 have product 4 and sum -5, which give w = 2 and Q = 0.4.
    const double product = (pair->first * pair->second).real();
    const double sum = (pair->first + pair->second).real();
    const double w = std::sqrt(product);
    return usableFigures({w / kRadiansPerTurn, w / -sum});
}

}  // namespace tessaron
