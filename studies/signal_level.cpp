// SPDX-License-Identifier: GPL-3.0-or-later

#include "studies/signal_level.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <map>
#include <numbers>
#include <utility>

#include "mathlib/fp_guard.h"
#include "studies/designators.h"
#include "studies/nodal_analysis.h"
#include "studies/polynomial_roots.h"

namespace tessaron {
namespace {

using DoubleComplex = std::complex<double>;

constexpr double kRadiansPerTurn = 2 * std::numbers::pi;

// Golden-section steps around a chart point's peak: they shrink the bracket,
// two chart intervals wide, by 0.618^48, far below any chart's spacing.
constexpr int kRefinementSteps = 48;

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

// A polynomial kept with its coefficients reversed too: above the scale
// (|y| > 1) it is evaluated in 1 / z, so that no power of y overflows.
struct Polynomial {
    std::vector<double> ascending;
    std::vector<double> reversed;

    explicit Polynomial(std::vector<double> c)
        : ascending(std::move(c)), reversed(ascending.rbegin(), ascending.rend()) {}

    int degree() const { return static_cast<int>(ascending.size()) - 1; }
};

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

// A piece of the cascade solved alone (a stage whose output an op-amp
// drives, or passive sections loading each other): every node's transfer
// from the piece's own input over one denominator, in z = s / scale.
struct Piece {
    double scale = 1;
    Polynomial denominator{{}};
    std::vector<Polynomial> numerators;  // per node of the piece's circuit
    std::vector<CircuitNode> nodes;      // the piece's circuit's
    int output = 0;                      // the piece's output node
    std::vector<DoubleComplex> poles;    // Hz, in the left half-plane
};

// What a piece gives at one frequency: the denominator once, to divide
// each node's numerator by.
class PieceAt {
  public:
    PieceAt(const Piece& piece, double hz)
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
    const Piece& piece_;
    double y_;
    bool above_;
    DoubleComplex reciprocal_;
};

// A node of the whole circuit as one of a piece's.
struct NodeRef {
    int piece;
    int local;
};

class Cascade {
  public:
    explicit Cascade(std::vector<Piece> pieces) : pieces_(std::move(pieces)) {}

    const std::vector<Piece>& pieces() const { return pieces_; }

    // The node's voltage for 1 V at the cascade's source: its piece's
    // transfer times those of the pieces before it.
    DoubleComplex at(NodeRef node, double hz) const {
        DoubleComplex h =
            PieceAt(pieces_[static_cast<std::size_t>(node.piece)], hz).node(node.local);
        for (int p = 0; p < node.piece; ++p) {
            const Piece& before = pieces_[static_cast<std::size_t>(p)];
            h *= PieceAt(before, hz).node(before.output);
        }
        return h;
    }

  private:
    std::vector<Piece> pieces_;
};

std::optional<std::string> frequenciesProblem(std::span<const double> f) {
    bool usable = !f.empty() && f.front() > 0;
    for (std::size_t i = 0; i < f.size() && usable; ++i) {
        usable = std::isfinite(f[i]) && (i == 0 || f[i] > f[i - 1]);
    }
    return usable ? std::nullopt
                  : std::optional<std::string>(
                        "The frequencies are not a rising list of finite numbers above 0 Hz.");
}

std::optional<std::string> amplitudeProblem(double amplitude) {
    return amplitude > 0 && std::isfinite(amplitude)
               ? std::nullopt
               : std::optional<std::string>(
                     "The input amplitude must be a finite number of volts above 0.");
}

bool allFinite(std::span<const double> c) {
    return std::all_of(c.begin(), c.end(), [](double v) { return std::isfinite(v); });
}

// The pieces as modelledCascade splits the cascade, each with its share of
// the termination; nothing where one cannot be solved or has a pole that is
// not in the left half-plane, where no sine settles to a level.
std::optional<Cascade> solvedPieces(const SignalLevelRequest& r, int stages) {
    const bool joined = r.model.loadedSections && !outputDrivenByOpAmp(r.topology);
    const int size = joined ? stages : 1;
    std::vector<Piece> pieces;
    for (int first = 0; first < stages; first += size) {
        Termination termination;
        if (first == 0) {
            termination.sourceOhms = r.model.termination.sourceOhms;
        }
        if (first + size == stages) {
            termination.loadOhms = r.model.termination.loadOhms;
        }
        const double scale = piecesScale(r.topology, r.values, first, size);
        if (!(scale > 0) || !std::isfinite(scale)) {
            return std::nullopt;
        }
        const CascadeCircuit circuit =
            cascadeCircuit(r.topology, r.values, first, size, termination);
        NodeTransfers t = nodeTransfers(circuit, r.model.opAmp, scale);
        if (!allFinite(t.denominator) || t.denominator.back() == 0 || t.denominator[0] == 0) {
            return std::nullopt;
        }
        std::vector<DoubleComplex> poles = polynomialRoots(t.denominator);
        Piece piece{scale,
                    Polynomial(std::move(t.denominator)),
                    {},
                    circuit.nodes,
                    circuit.output,
                    std::move(poles)};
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
        pieces.push_back(std::move(piece));
    }
    return Cascade(std::move(pieces));
}

// Each node of the whole circuit, but ground and the source, as one of a
// piece's: a stage's node by its stage and inner name, the input behind RS
// as the first piece's.
std::vector<std::pair<int, NodeRef>> nodeRefs(const CascadeCircuit& whole,
                                              const std::vector<Piece>& pieces) {
    std::map<std::pair<int, std::string_view>, NodeRef> local;
    for (std::size_t p = 0; p < pieces.size(); ++p) {
        const std::vector<CircuitNode>& nodes = pieces[p].nodes;
        for (std::size_t i = 1; i < nodes.size(); ++i) {
            if (nodes[i].stage >= 0 || (p == 0 && nodes[i].role == NodeRole::Input)) {
                local[{nodes[i].stage, nodes[i].inner}] = {static_cast<int>(p),
                                                           static_cast<int>(i)};
            }
        }
    }
    std::vector<std::pair<int, NodeRef>> refs;
    for (std::size_t i = 1; i < whole.nodes.size(); ++i) {
        if (static_cast<int>(i) != whole.source) {
            refs.push_back(
                {static_cast<int>(i), local.at({whole.nodes[i].stage, whole.nodes[i].inner})});
        }
    }
    return refs;
}

// The largest of value(f) between the neighbours of point `i`, in ln f, by
// golden section; never below the point's own.
template <class F>
LevelPeak refinedAround(std::span<const double> frequencies, std::span<const double> values,
                        std::size_t i, F value) {
    LevelPeak peak{values[i], frequencies[i]};
    double a = std::log(frequencies[i == 0 ? 0 : i - 1]);
    double b = std::log(frequencies[std::min(i + 1, frequencies.size() - 1)]);
    const double ratio = (std::sqrt(5.0) - 1) / 2;
    double x1 = b - ratio * (b - a);
    double x2 = a + ratio * (b - a);
    double v1 = value(std::exp(x1));
    double v2 = value(std::exp(x2));
    for (int step = 0; step < kRefinementSteps && a < b; ++step) {
        if (v1 >= v2) {
            b = x2;
            x2 = x1;
            v2 = v1;
            x1 = b - ratio * (b - a);
            v1 = value(std::exp(x1));
        } else {
            a = x1;
            x1 = x2;
            v1 = v2;
            x2 = a + ratio * (b - a);
            v2 = value(std::exp(x2));
        }
    }
    for (const auto& [x, v] : {std::pair{x1, v1}, {x2, v2}}) {
        if (v > peak.value && std::isfinite(v)) {
            peak = {v, std::exp(x)};
        }
    }
    return peak;
}

// The largest of value(f) over the range of `frequencies`: refined around
// each point higher than its neighbours, since a ripple has several peaks
// of nearly one height.
template <class F>
LevelPeak refinedPeak(std::span<const double> frequencies, std::span<const double> values,
                      F value) {
    const double highest = *std::max_element(values.begin(), values.end());
    LevelPeak peak{values[0], frequencies[0]};
    const std::size_t last = values.size() - 1;
    for (std::size_t i = 0; i <= last; ++i) {
        // A plateau counts once, at its first point; the pole frequencies
        // among the points put a sharp peak near its top, so one far below
        // the highest point cannot be the largest.
        const bool top =
            (i == 0 || values[i] > values[i - 1]) && (i == last || values[i] >= values[i + 1]);
        if (top && values[i] >= highest / 2) {
            const LevelPeak here = refinedAround(frequencies, values, i, value);
            if (here.value > peak.value) {
                peak = here;
            }
        }
    }
    return peak;
}

// Where a peak may hide between the chart points: at each pole's natural
// and damped frequencies and a bandwidth either side, within the chart.
std::vector<double> poleFrequencies(const std::vector<Piece>& pieces,
                                    std::span<const double> chart) {
    std::vector<double> hz;
    for (const Piece& piece : pieces) {
        for (const DoubleComplex& p : piece.poles) {
            if (p.imag() < 0) {
                continue;  // its conjugate's frequencies
            }
            for (const double f :
                 {std::abs(p), std::fabs(p.imag()), std::abs(p) - std::fabs(p.real()),
                  std::abs(p) + std::fabs(p.real())}) {
                if (f > chart.front() && f < chart.back()) {
                    hz.push_back(f);
                }
            }
        }
    }
    std::sort(hz.begin(), hz.end());
    return hz;
}

// A curve's peak over the chart points and the extra frequencies (rising),
// refined between its neighbours there.
template <class F>
LevelPeak peakOf(std::span<const double> chart, std::span<const double> curve,
                 std::span<const double> extra, F value) {
    std::vector<double> f;
    std::vector<double> v;
    f.reserve(chart.size() + extra.size());
    v.reserve(chart.size() + extra.size());
    std::size_t e = 0;
    for (std::size_t k = 0; k < chart.size(); ++k) {
        for (; e < extra.size() && extra[e] <= chart[k]; ++e) {
            if (extra[e] < chart[k] && (f.empty() || extra[e] > f.back())) {
                f.push_back(extra[e]);
                v.push_back(value(extra[e]));
            }
        }
        f.push_back(chart[k]);
        v.push_back(curve[k]);
    }
    for (double& level : v) {
        level = std::isfinite(level) ? level : 0;
    }
    return refinedPeak(f, v, value);
}

// How far about mid-supply a signal can swing between two limits, each a
// headroom from its rail; why not in words.
struct Range {
    std::optional<double> volts;
    std::optional<std::string> problem;
};

Range rangeAboutMidSupply(const OpAmpSwing& swing, const std::optional<double>& headroomPositive,
                          const std::optional<double>& headroomNegative, std::string_view what) {
    if (!swing.positiveRail || !swing.negativeRail || !headroomPositive || !headroomNegative) {
        return {};
    }
    const double vPlus = *swing.positiveRail;
    const double vMinus = *swing.negativeRail;
    if (!std::isfinite(vPlus) || !std::isfinite(vMinus) || !(vPlus > vMinus)) {
        return {std::nullopt, "The positive rail must be above the negative rail, both finite."};
    }
    const std::string name(what);
    if (!(*headroomPositive >= 0) || !(*headroomNegative >= 0) ||
        !std::isfinite(*headroomPositive) || !std::isfinite(*headroomNegative)) {
        return {std::nullopt, "The " + name + " headroom must be a finite number, 0 V or more."};
    }
    const double high = vPlus - *headroomPositive;
    const double low = vMinus + *headroomNegative;
    if (!(high > low)) {
        return {std::nullopt, "The rails leave the " + name +
                                  " no room: V+ less its headroom is not above V- plus its."};
    }
    const double middle = vMinus / 2 + vPlus / 2;
    const double volts = std::min(high - middle, middle - low);
    if (!(volts > 0)) {
        return {std::nullopt,
                "The " + name + " cannot reach mid-supply, where the signal is centred."};
    }
    return {volts, std::nullopt};
}

std::optional<double> positiveFigure(const std::optional<double>& figure, std::string_view text,
                                     std::vector<std::string>& problems) {
    if (!figure) {
        return std::nullopt;
    }
    if (!(*figure > 0) || !std::isfinite(*figure)) {
        problems.emplace_back(text);
        return std::nullopt;
    }
    return figure;
}

CheckVerdict verdictOf(const std::optional<double>& margin) {
    if (!margin) {
        return CheckVerdict::NotGiven;
    }
    return *margin >= 0 ? CheckVerdict::Met : CheckVerdict::NotMet;
}

CheckVerdict worstOf(CheckVerdict a, CheckVerdict b) {
    if (a == CheckVerdict::NotMet || b == CheckVerdict::NotMet) {
        return CheckVerdict::NotMet;
    }
    return a == CheckVerdict::NotGiven || b == CheckVerdict::NotGiven ? CheckVerdict::NotGiven
                                                                      : CheckVerdict::Met;
}

SignalLevelStudy refused(std::string problem) {
    SignalLevelStudy study;
    study.problem = std::move(problem);
    return study;
}

// The op-amps' checks against the part's figures, and what follows from
// them for the whole cascade.
void judge(SignalLevelStudy& study, const SignalLevelRequest& r) {
    const Range output = rangeAboutMidSupply(r.swing, r.swing.outputHeadroomPositive,
                                             r.swing.outputHeadroomNegative, "output");
    const Range input = rangeAboutMidSupply(r.swing, r.swing.inputHeadroomPositive,
                                            r.swing.inputHeadroomNegative, "input common-mode");
    for (const Range& range : {output, input}) {
        if (range.problem && std::find(study.figureProblems.begin(), study.figureProblems.end(),
                                       *range.problem) == study.figureProblems.end()) {
            study.figureProblems.push_back(*range.problem);
        }
    }
    const std::optional<double> slewRate =
        positiveFigure(r.swing.slewRate, "The slew rate must be a finite number above 0 V/s.",
                       study.figureProblems);
    const std::optional<double> noise =
        positiveFigure(r.outputNoiseRms, "The output noise must be a finite number above 0 V.",
                       study.figureProblems);
    study.outputRange = output.volts;
    study.inputRange = input.volts;
    study.outputSwing = study.inputCommonMode = study.slew =
        study.opAmps.empty() ? CheckVerdict::NotGiven : CheckVerdict::Met;
    double largestInput = 0;
    for (OpAmpLevel& a : study.opAmps) {
        if (output.volts) {
            a.outputMargin = *output.volts - a.output.value;
            const double limit = *output.volts / a.output.value * r.inputAmplitude;
            if (std::isfinite(limit) && (study.firstToClip.empty() || limit < largestInput)) {
                largestInput = limit;
                study.firstToClip = a.designator;
            }
        }
        if (input.volts) {
            a.inputMargin = *input.volts - a.input.value;
        }
        if (slewRate && std::isfinite(*slewRate / (kRadiansPerTurn * a.output.value))) {
            a.fullPowerBandwidthHz = *slewRate / (kRadiansPerTurn * a.output.value);
        }
        a.outputSwing = verdictOf(a.outputMargin);
        a.inputCommonMode = verdictOf(a.inputMargin);
        a.slew = verdictOf(slewRate ? std::optional(*slewRate - a.slewNeeded.value) : std::nullopt);
        study.outputSwing = worstOf(study.outputSwing, a.outputSwing);
        study.inputCommonMode = worstOf(study.inputCommonMode, a.inputCommonMode);
        study.slew = worstOf(study.slew, a.slew);
    }
    if (!study.firstToClip.empty()) {
        study.largestInputAmplitude = largestInput;
        // The output node is the last op-amp's: at that input its peak is
        // the largest the cascade gives undistorted.
        const double outputPeak =
            study.opAmps.back().output.value / r.inputAmplitude * largestInput;
        const double rms = outputPeak / std::numbers::sqrt2;
        if (noise && std::isfinite(rms / *noise)) {
            study.dynamicRangeDb = 20 * std::log10(rms / *noise);
        }
    }
}

bool finite(const LevelPeak& p) {
    return std::isfinite(p.value) && std::isfinite(p.frequencyHz);
}

bool finite(const std::optional<double>& v) {
    return !v || std::isfinite(*v);
}

// Whether every number of the study is one: the last guard before a table.
bool finite(const SignalLevelStudy& s) {
    const bool nodes = std::all_of(s.nodes.begin(), s.nodes.end(), [](const NodeLevel& n) {
        return allFinite(n.amplitude) && finite(n.peak);
    });
    const bool opAmps = std::all_of(s.opAmps.begin(), s.opAmps.end(), [](const OpAmpLevel& a) {
        return finite(a.output) && finite(a.input) && finite(a.slewNeeded) &&
               finite(a.outputMargin) && finite(a.inputMargin) && finite(a.fullPowerBandwidthHz);
    });
    return nodes && opAmps && finite(s.outputRange) && finite(s.inputRange) &&
           finite(s.largestInputAmplitude) && finite(s.dynamicRangeDb);
}

}  // namespace

std::string_view verdictText(CheckVerdict verdict) {
    switch (verdict) {
        case CheckVerdict::Met:
            return "met";
        case CheckVerdict::NotMet:
            return "not met";
        case CheckVerdict::NotGiven:
            return "not given";
    }
    return {};
}

SignalLevelStudy studySignalLevels(const SignalLevelRequest& r) {
    fp::Guard guard;
    for (const auto& problem :
         {amplitudeProblem(r.inputAmplitude), partValuesProblem(r.topology, r.values, "study"),
          circuitModelProblem(r.model), frequenciesProblem(r.frequencies)}) {
        if (problem) {
            return refused(*problem);
        }
    }
    const auto stages = static_cast<int>(r.values.size() / partSpecs(r.topology).size());
    const std::optional<Cascade> cascade = solvedPieces(r, stages);
    if (!cascade) {
        return refused(
            "The circuit cannot be studied: with these part values it is no stable low-pass, or "
            "not one that double precision can solve.");
    }
    const CascadeCircuit whole =
        cascadeCircuit(r.topology, r.values, 0, stages, r.model.termination);
    const std::vector<std::pair<int, NodeRef>> refs = nodeRefs(whole, cascade->pieces());

    const std::vector<double> candidates = poleFrequencies(cascade->pieces(), r.frequencies);
    SignalLevelStudy study;
    const std::size_t count = r.frequencies.size();
    std::vector<int> studied(whole.nodes.size(), -1);
    for (const auto& [node, ref] : refs) {
        const CircuitNode& n = whole.nodes[static_cast<std::size_t>(node)];
        studied[static_cast<std::size_t>(node)] = static_cast<int>(study.nodes.size());
        study.nodes.push_back(
            {netlistNodeName(whole, node), n.role, n.stage, std::vector<double>(count), {}});
    }
    // The curves: piece by piece at each frequency, each node's transfer
    // times what the pieces before it pass on.
    std::vector<std::vector<std::size_t>> byPiece(cascade->pieces().size());
    for (std::size_t i = 0; i < refs.size(); ++i) {
        byPiece[static_cast<std::size_t>(refs[i].second.piece)].push_back(i);
    }
    for (std::size_t k = 0; k < count; ++k) {
        DoubleComplex before = r.inputAmplitude;
        for (std::size_t p = 0; p < byPiece.size(); ++p) {
            const Piece& piece = cascade->pieces()[p];
            const PieceAt at(piece, r.frequencies[k]);
            for (const std::size_t i : byPiece[p]) {
                study.nodes[i].amplitude[k] = magnitude(before * at.node(refs[i].second.local));
            }
            before *= at.node(piece.output);
        }
    }
    for (std::size_t i = 0; i < refs.size(); ++i) {
        NodeLevel& n = study.nodes[i];
        if (!allFinite(n.amplitude)) {
            return refused("The circuit cannot be solved at every one of the frequencies.");
        }
        n.peak = peakOf(r.frequencies, n.amplitude, candidates, [&](double hz) {
            return r.inputAmplitude * std::abs(cascade->at(refs[i].second, hz));
        });
    }

    const CircuitDesignators designators = designateCircuit(r.topology, stages);
    const auto levelOf = [&](int node) {
        const int i = studied[static_cast<std::size_t>(node)];
        return i < 0 ? LevelPeak{} : study.nodes[static_cast<std::size_t>(i)].peak;
    };
    for (const CircuitOpAmp& a : whole.opAmps) {
        OpAmpLevel level;
        level.designator = designators.opAmps[static_cast<std::size_t>(a.stage)].text;
        level.stage = a.stage;
        level.output = levelOf(a.output);
        const LevelPeak plus = levelOf(a.nonInverting);
        const LevelPeak minus = levelOf(a.inverting);
        level.input = plus.value >= minus.value ? plus : minus;
        const std::size_t out =
            static_cast<std::size_t>(studied[static_cast<std::size_t>(a.output)]);
        std::vector<double> rate(count);
        for (std::size_t k = 0; k < count; ++k) {
            rate[k] = kRadiansPerTurn * r.frequencies[k] * study.nodes[out].amplitude[k];
        }
        level.slewNeeded = peakOf(r.frequencies, rate, candidates, [&](double hz) {
            return kRadiansPerTurn * hz * r.inputAmplitude *
                   std::abs(cascade->at(refs[out].second, hz));
        });
        study.opAmps.push_back(level);
    }
    judge(study, r);
    if (!finite(study)) {
        return refused("The levels are too large or too small to be given as numbers.");
    }
    return study;
}

}  // namespace tessaron
