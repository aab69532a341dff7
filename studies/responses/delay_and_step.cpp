// SPDX-License-Identifier: GPL-3.0-or-later

#include "studies/responses/delay_and_step.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "analysis/frequency_grid.h"
#include "mathlib/fp_guard.h"
#include "mathlib/math_errors.h"
#include "studies/responses/cascade_check.h"
#include "studies/responses/step_response.h"

namespace tessaron {
namespace {

// The step response takes as many samples as the frequency sweep has points.
constexpr int kStepPoints = kSweepPoints;
// The response must be inside the 0.1 % band over the last tenth of the span at
// least; the span doubles until it is (up to 64 times the estimate).
constexpr double kSettledShare = 0.9;
// The loop below computes the step at most seven times, once for each value of lengthening from 0
// to this bound. The last span is therefore 2^6 = 64 times the first.
constexpr int kMaxLengthenings = 6;

// This is the reason for a cascade whose final value or span cannot be used, or whose finished
// result holds a non-finite number.
const char* const kOutOfRange =
    "The delay and step response lie beyond the range of double-precision numbers.";

bool finite(double value) {
    return std::isfinite(value);
}

bool finite(const std::optional<double>& value) {
    // An absent figure counts as finite, so a rise or settling time that was not found does not
    // make the result unshowable.
    return !value || std::isfinite(*value);
}

bool finite(const std::vector<PlotPoint>& points) {
    return std::all_of(points.begin(), points.end(),
                       [](const PlotPoint& p) { return finite(p.x) && finite(p.y); });
}

bool finite(const DelayAndStep& r) {
    const StepFigures& f = r.stepFigures;
    return finite(r.delay.points) && finite(r.delay.atDc) && finite(r.delay.peak) &&
           finite(r.delay.peakFrequency) && finite(r.step) && finite(f.overshootPercent) &&
           finite(f.riseTime) && finite(f.settlingTime1) && finite(f.settlingTime01);
}

// A missing 0.1 % settling time fails the test, as does a late one. For example, with a span of 10
// ms the response must settle by 9 ms.
bool settledWithin(const StepFigures& figures, double span) {
    return figures.settlingTime01 && *figures.settlingTime01 <= kSettledShare * span;
}

}  // namespace

// The grid is extended precision, so it is built inside the numeric guard;
// everything after it is double precision on SSE, which the x87 control word
// does not govern.
std::variant<std::vector<double>, Unshowable> sweepFrequencies(Extended fc) {
    std::vector<double> frequencies;
    try {
        fp::Guard guard;
        // Written as a negated comparison, so a NaN fc is rejected along with zero and negative
        // values.
        if (!(fp::pinned(fc) > 0)) {
            return Unshowable{"fc must be a positive frequency."};
        }
        frequencies = plottedFrequencies(fc);
    } catch (const EMathError&) {
        // A math error inside the guard leaves the list empty, which the check below reports as a
        // frequency too large to sweep.
        frequencies.clear();
    }
    // Only the last frequency is tested for overflow to infinity.
    if (frequencies.empty() || !std::isfinite(frequencies.back())) {
        return Unshowable{"fc is too large to sweep in double precision."};
    }
    return frequencies;
}

DelayAndStepOutcome delayAndStep(std::span<const Biquad> cascade, Extended fc) {
    // The span is copied into one vector because the shared path takes a span of vectors. That
    // path returns one outcome per cascade, so front() is this cascade's only outcome.
    const std::vector<Biquad> one(cascade.begin(), cascade.end());
    return std::move(delayAndStepSideBySide(std::span(&one, 1), fc).front());
}

namespace {

// Why a cascade cannot be shown before anything is computed of it.
std::optional<std::string> whyNot(std::span<const Biquad> cascade) {
    // Cascades of Biquad are screened by whyNotShowable before any number is computed from them.
    return whyNotShowable(cascade);
}
std::optional<std::string> whyNot(std::span<const StepSection>) {
    // Cascades of StepSection have no screening here and always go on to the computation.
    return std::nullopt;
}

template <class Section>
std::vector<DelayAndStepOutcome> sideBySide(std::span<const std::vector<Section>> cascades,
                                            Extended fc) {
    std::vector<DelayAndStepOutcome> outcomes;
    outcomes.reserve(cascades.size());
    const auto grid = sweepFrequencies(fc);
    // When the grid cannot be built, every cascade gets the same reason, so the result still has
    // one entry per cascade.
    if (const auto* none = std::get_if<Unshowable>(&grid)) {
        outcomes.assign(cascades.size(), *none);
        return outcomes;
    }
    const auto& frequencies = std::get<std::vector<double>>(grid);

    std::vector<std::size_t> shown;
    // This is the longest settlingSpan of the shown cascades, so all their step curves share one
    // time axis.
    double span = 0;
    for (std::size_t i = 0; i < cascades.size(); ++i) {
        const std::span<const Section> cascade = cascades[i];
        if (const auto why = whyNot(cascade)) {
            outcomes.emplace_back(Unshowable{*why});
            continue;
        }
        const double end = finalValue(cascade);
        const double own = settlingSpan(cascade);
        // A zero final value is refused because the step figures divide every sample by it.
        if (!finite(end) || end == 0 || !finite(own)) {
            outcomes.emplace_back(Unshowable{kOutOfRange});
            continue;
        }
        // The step and its figures stay empty here. They are filled in below once the common span
        // is known.
        outcomes.emplace_back(DelayAndStep{groupDelayCurve(cascade, frequencies), {}, end, {}});
        span = std::max(span, own);
        shown.push_back(i);
    }

    // Each pass recomputes every shown cascade over the current span, and one unsettled cascade
    // doubles the span for all of them. For example, an estimate of 1 ms is tried at 1, 2, 4 and
    // so on up to 64 ms. If nothing is shown, the loop never runs.
    for (int lengthening = 0; !shown.empty(); ++lengthening) {
        bool settled = true;
        for (const std::size_t i : shown) {
            auto& result = std::get<DelayAndStep>(outcomes[i]);
            result.step = stepResponse(std::span<const Section>(cascades[i]), span, kStepPoints);
            result.stepFigures = stepFigures(result.step, result.finalValue);
            settled = settled && settledWithin(result.stepFigures, span);
        }
        // The span is not doubled when doubling would overflow. Breaking before the doubling keeps
        // the step that was computed over the span in use.
        if (settled || lengthening == kMaxLengthenings || !finite(span * 2)) {
            break;
        }
        span *= 2;
    }
    // This check runs after the last pass because that pass's step and figures, and the delay
    // curve, may still hold non-finite values.
    for (const std::size_t i : shown) {
        if (!finite(std::get<DelayAndStep>(outcomes[i]))) {
            outcomes[i] = Unshowable{kOutOfRange};
        }
    }
    return outcomes;
}

}  // namespace

// Both overloads share the template. They differ only in the whyNot, groupDelayCurve and step
// overloads that it resolves to.
std::vector<DelayAndStepOutcome> delayAndStepSideBySide(
    std::span<const std::vector<Biquad>> cascades, Extended fc) {
    return sideBySide(cascades, fc);
}

std::vector<DelayAndStepOutcome> delayAndStepSideBySide(
    std::span<const std::vector<StepSection>> cascades, Extended fc) {
    return sideBySide(cascades, fc);
}

}  // namespace tessaron
