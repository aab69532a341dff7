// SPDX-License-Identifier: GPL-3.0-or-later

#include "studies/as_built/best_fit.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/design_parts.h"
#include "mathlib/fp_guard.h"
#include "studies/as_built/fit_search.h"
#include "studies/as_built/local_fit.h"
#include "studies/as_built/opamp_fit.h"
#include "studies/circuit/circuit_model.h"
#include "studies/responses/design_biquads.h"

namespace tessaron {
namespace {

// Stands for "no figure": the noise of a stage whose noise study reports a problem, and the
// starting distance in quietest, which any finite distance beats.
constexpr double kNone = std::numeric_limits<double>::infinity();

// Noises this close are the same: the ties then go to the values nearest
// the middle of the bounds.
constexpr double kSameNoise = 1e-3;

// Errors this close are the same: a decade's copy of the values (resistors
// ten times, capacitors a tenth) has the same figures but for the last bits.
constexpr double kSameError = 1e-9;

// Copies each standard value's number into a plain vector, in order, for the evaluators and the
// noise study, which take doubles.
std::vector<double> valuesOf(std::span<const StandardValue> values) {
    std::vector<double> doubles(values.size());
    std::transform(values.begin(), values.end(), doubles.begin(),
                   [](const StandardValue& v) { return v.value; });
    return doubles;
}

// The search's choice for every part (see bestFitStage).
StageChoices stageChoices(const StageFitRequest& r, std::span<const StandardValue> nearest,
                          const std::vector<bool>& held) {
    // Each part gets one of three treatments. A held part is pinned at its nearest standard value.
    // An Exact-series capacitor of a stage with an op-amp is pinned at its exact value. Any other
    // Exact part gets neither a kept value nor a ladder. Every remaining part gets its series'
    // ladder, clipped to the bounds of its kind.
    const std::span<const PartSpec> specs = partSpecs(r.topology);
    StageChoices choices{r.topology, {}, passBandGain(r.topology, r.exact)};
    for (std::size_t i = 0; i < specs.size(); ++i) {
        PartChoice part;
        part.range = r.bounds.of(specs[i].kind);
        if (held[i]) {
            part.kept = nearest[i];
        } else if (r.series[i] == Series::Exact) {
            if (hasOpAmp(r.topology) && specs[i].kind == PartKind::Capacitor) {
                part.kept = StandardValue{0, 0, r.exact[i]};
            }
        } else {
            part.ladder = SeriesLadder(r.series[i], part.range.least, part.range.most);
        }
        choices.parts.push_back(std::move(part));
    }
    return choices;
}

// Kept parts are exempt. Every other value must lie in its kind's range, so a seed from nearest
// rounding or the local fit can be rejected here.
bool withinBounds(const StageChoices& choices, std::span<const StandardValue> values) {
    for (std::size_t i = 0; i < values.size(); ++i) {
        const PartChoice& part = choices.parts[i];
        if (!part.kept && !part.range.contains(values[i].value)) {
            return false;
        }
    }
    return true;
}

// How far the values lie from the middle of the bounds, summed over the parts
// the fit chose, in logarithms.
double distanceFromMiddle(const StageChoices& choices, std::span<const StandardValue> values) {
    // Sums |ln(value / middle)|. A value twice the middle and another half of it each add ln 2 ≈
    // 0.693, for 1.386 in all.
    double sum = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (!choices.parts[i].kept) {
            sum += std::fabs(std::log(values[i].value / choices.parts[i].range.middle()));
        }
    }
    return sum;
}

// The stage's output noise over the band, RMS; infinite where it has none.
double outputNoise(const StageFitRequest& r, std::span<const StandardValue> values) {
    const std::vector<double> v = valuesOf(values);
    NoiseRequest request;
    request.shape = designShape(r.topology, v);
    request.values = v;
    request.model.opAmp = r.opAmp;
    request.opAmpNoise = r.opAmpNoise;
    request.band = r.noiseBand;
    const NoiseStudy study = studyNoise(request);
    // With any finite candidate, an infinite one fails quietest's noise test. If every candidate
    // is infinite, all of them pass and distance decides.
    return study.problem ? kNone : study.rmsVolts;
}

// Of the ties, the quietest, then the one nearest the middle of the bounds,
// then the one of least error.
const FitCandidate& quietest(const StageFitRequest& r, const StageChoices& choices,
                             const std::vector<const FitCandidate*>& ties) {
    // A single tie needs no noise study.
    if (ties.size() == 1) {
        return *ties.front();
    }
    std::vector<double> noise;
    for (const FitCandidate* c : ties) {
        noise.push_back(outputNoise(r, c->values));
    }
    const double least = *std::min_element(noise.begin(), noise.end());
    const FitCandidate* chosen = nullptr;
    double chosenDistance = kNone;
    for (std::size_t i = 0; i < ties.size(); ++i) {
        // Written negated so a NaN noise is skipped. With least = 10 µV, anything up to 10.01 µV
        // counts as equally quiet.
        if (!(noise[i] <= least * (1 + kSameNoise))) {
            continue;
        }
        const double distance = distanceFromMiddle(choices, ties[i]->values);
        if (!chosen || distance < chosenDistance ||
            (distance == chosenDistance && ties[i]->error < chosen->error)) {
            chosen = ties[i];
            chosenDistance = distance;
        }
    }
    // Nothing passes only when least itself is not a number; the first tie then stands.
    return chosen ? *chosen : *ties.front();
}

}  // namespace

std::optional<StageFit> bestFitStage(const StageFitRequest& r) {
    const std::span<const PartSpec> specs = partSpecs(r.topology);
    const std::size_t n = specs.size();
    // Each of the three per-part inputs must match the topology's part count.
    if (r.exact.size() != n || r.series.size() != n || r.fixed.size() != n) {
        throw std::invalid_argument("A stage needs one value per part");
    }
    fp::Guard guard;
    std::vector<StandardValue> nearest;
    for (std::size_t i = 0; i < n; ++i) {
        const RoundedValue rounded = nearestStandardValue(r.exact[i], r.series[i]);
        // A part that cannot be rounded to its series gives no fit at all.
        if (rounded.fault != ValueFault::None) {
            return std::nullopt;
        }
        nearest.push_back(rounded.standard);
    }
    // Only an op-amp stage with a non-ideal model is judged by its full figures; every other stage
    // uses the ideal evaluator.
    const bool real = hasOpAmp(r.topology) && !r.opAmp.ideal();
    const StageEvaluator evaluate = real ? StageEvaluator([&](std::span<const double> v) {
        return stageFigures(r.topology, v, r.opAmp);
    })
                                         : idealStage(r.topology);
    // The exact values' figures are the target; if they cannot be evaluated, there is nothing to
    // fit.
    const std::optional<BiquadFigures> target = evaluate(r.exact);
    if (!target) {
        return std::nullopt;
    }
    // With every part Exact there is nothing to search, so the nearest values stand with zero
    // error.
    if (std::all_of(r.series.begin(), r.series.end(),
                    [](Series s) { return s == Series::Exact; })) {
        return StageFit{nearest, false, 0};
    }
    const double gain = passBandGain(r.topology, r.exact);
    const auto errorOf = [&](std::span<const StandardValue> values) {
        const std::vector<double> v = valuesOf(values);
        return stageError(r.topology, v, evaluate(v), *target, gain);
    };
    const std::vector<bool> held = heldParts(r.topology, r.exact, nearest, r.fixed);
    const StageChoices choices = stageChoices(r, nearest, held);

    // The seeds: nearest rounding and, where it is cheap, the local fit. What
    // the fit chooses is no worse than either.
    const StageError nearestError = errorOf(nearest);
    std::vector<FitCandidate> seeds{{nearest, nearestError}};
    // The cap starts at nearest rounding's worst error. The local fit, tried only for ideal
    // stages, can lower it if it lies within the bounds.
    double cap = nearestError.worst;
    if (!real) {
        if (auto local = localFitStage(r.topology, r.exact, r.series, r.fixed, evaluate)) {
            const StageError localError = errorOf(*local);
            if (withinBounds(choices, *local)) {
                cap = std::min(cap, localError.worst);
                seeds.push_back({*std::move(local), localError});
            }
        }
    }
    // The cap is widened by kSameError so a decade's copy, equal but for its last bits, still
    // counts.
    FitCandidates fits(cap * (1 + kSameError), kFitTieMargin);
    for (FitCandidate& seed : seeds) {
        // A seed out of bounds is dropped, though nearest rounding's error has already set the
        // cap.
        if (withinBounds(choices, seed.values)) {
            fits.add(std::move(seed.values), seed.error);
        }
    }

    // For a real op-amp the judge picks an aim per branch and scores each visit. For an ideal
    // stage the aim is always the target and each visit is scored by errorOf.
    if (real) {
        OpAmpJudge judge(r, choices, *target, fits);
        searchStage(
            choices, *target,
            [&](double c1, double c2, Branch branch) { return judge.aimFor(c1, c2, branch); },
            judge.searchTolerance(),
            [&](const std::vector<StandardValue>& values, const BiquadFigures& aim) {
                judge.visit(values, aim);
            });
    } else {
        searchStage(
            choices, *target, [&](double, double, Branch) { return std::optional(*target); },
            fits.tolerance(),
            [&](const std::vector<StandardValue>& values, const BiquadFigures&) {
                fits.add(values, errorOf(values));
            });
    }

    // Negated so a NaN best also lands here: the nearest values are returned, flagged, with the
    // search's best error.
    if (!(fits.best() <= nearestError.worst)) {
        return StageFit{nearest, true, fits.best()};
    }
    // Among the candidates tied for least error, the quietest wins.
    return StageFit{quietest(r, choices, fits.ties()).values, false, fits.best()};
}

std::vector<bool> partsFixedBy(TopologyKind topology, int method, int stages) {
    if (method != 1 && method != 2) {
        throw std::invalid_argument("Sizing method must be 1 or 2");
    }
    // The method picks the topology's first or second stage field; bit i of its mask marks part i
    // fixed.
    const unsigned bits = stageFieldsOf(topology)[static_cast<std::size_t>(method - 1)].fixedParts;
    const std::size_t n = partSpecs(topology).size();
    std::vector<bool> fixed;
    // The pattern repeats once per stage. Bits 0b101 with three parts and two stages give true,
    // false, true, true, false, true.
    for (int stage = 0; stage < stages; ++stage) {
        for (std::size_t i = 0; i < n; ++i) {
            fixed.push_back(((bits >> i) & 1U) != 0);
        }
    }
    return fixed;
}

}  // namespace tessaron
