// SPDX-License-Identifier: GPL-3.0-or-later

#include "studies/signals/signal_level.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "mathlib/fp_guard.h"
#include "studies/circuit/designators.h"
#include "studies/circuit/node_response.h"
#include "studies/signals/curve_peak.h"

namespace tessaron {
namespace {

// Computes, for one cascade design, the amplitude at every node over the chart frequencies and
// each op-amp's output, input and needed slew rate, then judges them against the part's rails,
// headrooms, slew rate and noise. studySignalLevels first refuses a bad request, then solves
// NodeResponses and refines each node's peak with curvePeak. It keeps a node-to-index map so that
// op-amps can find their nodes' levels. judge then fills the margins, verdicts, first op-amp to
// clip and dynamic range. A last finiteness pass refuses any result that would hold a NaN or an
// infinity. kRadiansPerTurn turns hertz into rad/s for the slew figures.
constexpr double kRadiansPerTurn = 2 * std::numbers::pi;

// An empty list, or a first value at or below 0, fails at once. The loop then stops at the first
// non-finite or non-rising value, so {10, 10, 20} fails at index 1.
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
    // Written so that NaN fails, since NaN > 0 is false.
    return amplitude > 0 && std::isfinite(amplitude)
               ? std::nullopt
               : std::optional<std::string>(
                     "The input amplitude must be a finite number of volts above 0.");
}

// True for an empty span.
bool allFinite(std::span<const double> c) {
    return std::all_of(c.begin(), c.end(), [](double v) { return std::isfinite(v); });
}

// How far about mid-supply a signal can swing between two limits, each a
// headroom from its rail; why not in words.
struct Range {
    // When a range is judged, exactly one of volts and problem is set. Both are empty when a rail
    // or headroom was not given.
    std::optional<double> volts;
    std::optional<std::string> problem;
};

Range rangeAboutMidSupply(const OpAmpSwing& swing, const std::optional<double>& headroomPositive,
                          const std::optional<double>& headroomNegative, std::string_view what) {
    // A missing figure gives no range and no problem, so the checks that need it stay NotGiven
    // without a figure problem.
    if (!swing.positiveRail || !swing.negativeRail || !headroomPositive || !headroomNegative) {
        return {};
    }
    const double vPlus = *swing.positiveRail;
    const double vMinus = *swing.negativeRail;
    // The negated comparisons reject NaN as well as reversed rails.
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
    // The halves are added rather than the sum halved, so rails near the double range cannot
    // overflow.
    const double middle = vMinus / 2 + vPlus / 2;
    // For example, rails of 5 V and 0 V with headrooms of 0.1 V and 0.2 V give high 4.9, low 0.2
    // and middle 2.5, so volts = min(2.4, 2.3) = 2.3 V.
    const double volts = std::min(high - middle, middle - low);
    // The limits can leave room yet miss the middle: rails of 5 V and 0 V with headrooms of 3 V
    // and 0 V give high 2, low 0, middle 2.5 and volts -0.5.
    if (!(volts > 0)) {
        return {std::nullopt,
                "The " + name + " cannot reach mid-supply, where the signal is centred."};
    }
    return {volts, std::nullopt};
}

// An absent figure gives nullopt and no problem. A given one that is not a finite number above 0
// adds text to problems and is dropped.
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
    // A margin of exactly 0 counts as Met.
    return *margin >= 0 ? CheckVerdict::Met : CheckVerdict::NotMet;
}

CheckVerdict worstOf(CheckVerdict a, CheckVerdict b) {
    // NotMet outranks NotGiven, which outranks Met, so folding from Met can only lower a verdict.
    if (a == CheckVerdict::NotMet || b == CheckVerdict::NotMet) {
        return CheckVerdict::NotMet;
    }
    return a == CheckVerdict::NotGiven || b == CheckVerdict::NotGiven ? CheckVerdict::NotGiven
                                                                      : CheckVerdict::Met;
}

SignalLevelStudy refused(std::string problem) {
    // Every field but problem keeps its default, so a refused study holds no levels.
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
    // Bad rails give both ranges the same problem text; the search keeps it from being listed
    // twice.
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
    // Starting at Met lets worstOf only lower each check. With no op-amps every check stays
    // NotGiven.
    study.outputSwing = study.inputCommonMode = study.slew =
        study.opAmps.empty() ? CheckVerdict::NotGiven : CheckVerdict::Met;
    double largestInput = 0;
    for (OpAmpLevel& a : study.opAmps) {
        if (output.volts) {
            a.outputMargin = *output.volts - a.output.value;
            // Levels scale linearly with the input, so this op-amp clips at range / peak times the
            // input amplitude. For example, a 2.3 V range and a 4.6 V peak at a 1 V input give 0.5
            // V.
            const double limit = *output.volts / a.output.value * r.inputAmplitude;
            // A zero output peak gives an infinite limit, which is skipped. An empty firstToClip
            // means no limit has been taken yet. A tie keeps the earlier op-amp.
            if (std::isfinite(limit) && (study.firstToClip.empty() || limit < largestInput)) {
                largestInput = limit;
                study.firstToClip = a.designator;
            }
        }
        if (input.volts) {
            a.inputMargin = *input.volts - a.input.value;
        }
        // The full-power bandwidth is SR / (2π Vpeak). A zero output peak makes it infinite, so it
        // stays unset.
        if (slewRate && std::isfinite(*slewRate / (kRadiansPerTurn * a.output.value))) {
            a.fullPowerBandwidthHz = *slewRate / (kRadiansPerTurn * a.output.value);
        }
        a.outputSwing = verdictOf(a.outputMargin);
        a.inputCommonMode = verdictOf(a.inputMargin);
        // The margin is the part's slew rate less the peak rate needed here. Without a usable slew
        // rate the verdict is NotGiven.
        a.slew = verdictOf(slewRate ? std::optional(*slewRate - a.slewNeeded.value) : std::nullopt);
        study.outputSwing = worstOf(study.outputSwing, a.outputSwing);
        study.inputCommonMode = worstOf(study.inputCommonMode, a.inputCommonMode);
        study.slew = worstOf(study.slew, a.slew);
    }
    // firstToClip is set only when the output range was given and some op-amp gave a finite limit,
    // so largestInput is meaningful here.
    if (!study.firstToClip.empty()) {
        study.largestInputAmplitude = largestInput;
        // The output node is the last op-amp's: at that input its peak is
        // the largest the cascade gives undistorted.
        const double outputPeak =
            study.opAmps.back().output.value / r.inputAmplitude * largestInput;
        // The peak over √2 is the RMS of a sine.
        const double rms = outputPeak / std::numbers::sqrt2;
        // For example, 1 V RMS over 10 µV of noise gives 20·log10(1e5) = 100 dB.
        if (noise && std::isfinite(rms / *noise)) {
            study.dynamicRangeDb = 20 * std::log10(rms / *noise);
        }
    }
}

bool finite(const LevelPeak& p) {
    return std::isfinite(p.value) && std::isfinite(p.frequencyHz);
}

bool finite(const std::optional<double>& v) {
    // An absent value counts as finite.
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
    // Reached only for a value outside the enum, which gives an empty view.
    return {};
}

SignalLevelStudy studySignalLevels(const SignalLevelRequest& r) {
    fp::Guard guard;
    // All four checks are computed, but only the first problem in this order is reported.
    for (const auto& problem :
         {amplitudeProblem(r.inputAmplitude), partValuesProblem(r.shape, r.values, "study"),
          circuitModelProblem(r.model), frequenciesProblem(r.frequencies)}) {
        if (problem) {
            return refused(*problem);
        }
    }
    const std::optional<NodeResponses> responses = NodeResponses::solve(r.shape, r.values, r.model);
    if (!responses) {
        return refused(
            "The circuit cannot be studied: with these part values it is no stable low-pass, or "
            "not one that double precision can solve.");
    }
    const CascadeCircuit& whole = responses->circuit();
    const std::span<const double> f = r.frequencies;
    // Poles within the chart's range let curvePeak refine peaks that fall between chart points.
    const std::vector<double> poles = responses->poleFrequencies(f.front(), f.back());
    std::vector<std::vector<double>> magnitudes = responses->magnitudes(f, r.inputAmplitude);
    SignalLevelStudy study;
    // Maps each circuit node to its index in study.nodes; -1 marks nodes that responses->nodes()
    // does not list.
    std::vector<int> studied(whole.nodes.size(), -1);
    for (std::size_t i = 0; i < responses->nodes().size(); ++i) {
        const int node = responses->nodes()[i];
        // A single non-finite magnitude at any frequency refuses the whole study.
        if (!allFinite(magnitudes[i])) {
            return refused("The circuit cannot be solved at every one of the frequencies.");
        }
        const CircuitNode& n = whole.nodes[static_cast<std::size_t>(node)];
        // The closure gives the exact amplitude at any frequency, which curvePeak can use beyond
        // the sampled points.
        const LevelPeak peak = curvePeak(f, magnitudes[i], poles, [&](double hz) {
            return r.inputAmplitude * std::abs(responses->at(i, hz));
        });
        studied[static_cast<std::size_t>(node)] = static_cast<int>(i);
        // magnitudes[i] is moved here because it is not read again.
        study.nodes.push_back(
            {netlistNodeName(whole, node), n.role, n.stage, std::move(magnitudes[i]), peak});
    }

    const CircuitDesignators designators = designateCircuit(r.shape);
    const auto levelOf = [&](int node) {
        const int i = studied[static_cast<std::size_t>(node)];
        // An unlisted node reads as a default LevelPeak.
        return i < 0 ? LevelPeak{} : study.nodes[static_cast<std::size_t>(i)].peak;
    };
    for (const CircuitOpAmp& a : whole.opAmps) {
        OpAmpLevel level;
        level.designator = designators.opAmps[static_cast<std::size_t>(a.stage)].text;
        level.stage = a.stage;
        level.output = levelOf(a.output);
        const LevelPeak plus = levelOf(a.nonInverting);
        const LevelPeak minus = levelOf(a.inverting);
        // On a tie the non-inverting input is taken.
        level.input = plus.value >= minus.value ? plus : minus;
        const auto out = static_cast<std::size_t>(studied[static_cast<std::size_t>(a.output)]);
        std::vector<double> rate(f.size());
        for (std::size_t k = 0; k < f.size(); ++k) {
            // A sine of peak A at f changes at most 2πfA V/s. For example, 1 V at 10 kHz needs
            // about 62.8 kV/s.
            rate[k] = kRadiansPerTurn * f[k] * study.nodes[out].amplitude[k];
        }
        level.slewNeeded = curvePeak(f, rate, poles, [&](double hz) {
            return kRadiansPerTurn * hz * r.inputAmplitude * std::abs(responses->at(out, hz));
        });
        study.opAmps.push_back(level);
    }
    // judge runs after every op-amp is gathered, as it reads study.opAmps.back() as the output.
    judge(study, r);
    // A margin or a dB figure can still overflow, even after the magnitudes passed their own
    // check.
    if (!finite(study)) {
        return refused("The levels are too large or too small to be given as numbers.");
    }
    return study;
}

}  // namespace tessaron
