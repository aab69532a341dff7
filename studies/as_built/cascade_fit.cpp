// SPDX-License-Identifier: GPL-3.0-or-later

#include "studies/as_built/cascade_fit.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <functional>
#include <limits>
#include <vector>

#include "mathlib/fp_guard.h"

namespace tessaron {
namespace {

using Root = std::complex<double>;

constexpr double kNone = std::numeric_limits<double>::infinity();

// Every combination is tried up to this many; past it, one part at a time.
constexpr std::size_t kMostCombinations = 243;
// A part's value matches the standard one it rounds to within this: the
// user's own value.
constexpr double kAlreadyStandard = 1e-12;

// The roots of one kind, in order of frequency: upper-half-plane pairs, or
// real ones.
std::vector<Root> ofKind(const std::vector<Root>& roots, bool pairs) {
    std::vector<Root> kind;
    for (const Root& r : roots) {
        if (pairs ? r.imag() > 0 : r.imag() == 0) {
            kind.push_back(r);
        }
    }
    std::sort(kind.begin(), kind.end(),
              [](const Root& a, const Root& b) { return std::abs(a) < std::abs(b); });
    return kind;
}

double relative(double chosen, double exact) {
    return std::fabs(chosen / exact - 1);
}

double quality(const Root& pair) {
    return std::abs(pair) / (-2 * pair.real());
}

// The errors of the roots of one kind, added to `errors`; kNone alone where
// their counts differ.
void addKindErrors(const std::vector<Root>& exact, const std::vector<Root>& chosen, bool pairs,
                   bool withQuality, std::vector<double>& errors) {
    const std::vector<Root> e = ofKind(exact, pairs);
    const std::vector<Root> c = ofKind(chosen, pairs);
    if (e.size() != c.size()) {
        errors.push_back(kNone);
        return;
    }
    for (std::size_t i = 0; i < e.size(); ++i) {
        errors.push_back(relative(std::abs(c[i]), std::abs(e[i])));
        if (withQuality) {
            errors.push_back(relative(quality(c[i]), quality(e[i])));
        }
    }
}

// Every figure's error, the worst first: two stages' errors compare as
// words do, so that where a part kept outside the bounds fixes the worst,
// the fit still brings the next one down.
std::vector<double> figureErrors(const StageRoots& exact, const StageRoots& chosen) {
    std::vector<double> errors;
    addKindErrors(exact.poles, chosen.poles, true, true, errors);
    addKindErrors(exact.poles, chosen.poles, false, false, errors);
    addKindErrors(exact.zeros, chosen.zeros, true, false, errors);
    addKindErrors(exact.zeros, chosen.zeros, false, false, errors);
    errors.push_back(relative(chosen.dcGain, exact.dcGain));
    std::sort(errors.begin(), errors.end(), std::greater<>());
    return errors;
}

// A stage's choices: for each part its candidates, the first the nearest
// standard value. A capacitor or inductor already standard (the one the
// user fixed) has that one alone, and so has a part the design puts outside
// the bounds: the fit has no value of its own to give it, and the others
// are fitted round it. Resistors always move: held at the user's Rx, an
// active stage would have little left to fit with.
struct StageChoices {
    std::vector<std::vector<StandardValue>> candidates;
    bool keptOutside = false;
};

StageChoices choicesOf(const StageShape& stage, std::span<const double> exact,
                       std::span<const RoundedValue> nearest, SeriesChoice series,
                       const PartBounds& bounds) {
    StageChoices choices;
    for (std::size_t i = 0; i < stage.parts.size(); ++i) {
        const PartKind kind = stage.parts[i].kind;
        const StandardValue& at = nearest[i].standard;
        const bool outside = !bounds.of(kind).contains(at.value);
        choices.keptOutside = choices.keptOutside || outside;
        std::vector<StandardValue> near{at};
        const bool held =
            kind != PartKind::Resistor && relative(at.value, exact[i]) <= kAlreadyStandard;
        if (!outside && !held) {
            for (const int step : {-1, 1}) {
                const auto value = steppedStandardValue(at, series.of(kind), step);
                if (value && bounds.of(kind).contains(value->value)) {
                    near.push_back(*value);
                }
            }
        }
        choices.candidates.push_back(std::move(near));
    }
    return choices;
}

// Searches one stage's choices for the least rootsError against `exact`.
class StageSearch {
  public:
    StageSearch(const StageShape& stage, const StageRoots& exact, const StageChoices& choices)
        : stage_(stage), exact_(exact), choices_(choices), values_(choices.candidates.size()) {}

    // The best choice found, an index per part into its candidates.
    std::vector<std::size_t> best() {
        std::vector<std::size_t> at(choices_.candidates.size(), 0);
        std::size_t combinations = 1;
        for (const auto& c : choices_.candidates) {
            combinations *= c.size();
        }
        if (combinations <= kMostCombinations) {
            std::vector<std::size_t> best = at;
            std::vector<double> least = errors(at);
            while (next(at)) {
                if (std::vector<double> e = errors(at); e < least) {
                    least = std::move(e);
                    best = at;
                }
            }
            return best;
        }
        std::vector<double> least = errors(at);
        for (bool moved = true; moved;) {
            moved = false;
            for (std::size_t part = 0; part < at.size(); ++part) {
                const std::size_t kept = at[part];
                std::size_t keep = at[part];
                for (std::size_t k = 0; k < choices_.candidates[part].size(); ++k) {
                    at[part] = k;
                    if (std::vector<double> e = errors(at); e < least) {
                        least = std::move(e);
                        keep = k;
                    }
                }
                at[part] = keep;
                moved = moved || keep != kept;
            }
        }
        return at;
    }

  private:
    // The next combination in counting order; false after the last.
    bool next(std::vector<std::size_t>& at) const {
        for (std::size_t part = 0; part < at.size(); ++part) {
            if (++at[part] < choices_.candidates[part].size()) {
                return true;
            }
            at[part] = 0;
        }
        return false;
    }

    std::vector<double> errors(const std::vector<std::size_t>& at) {
        for (std::size_t part = 0; part < at.size(); ++part) {
            values_[part] = choices_.candidates[part][at[part]].value;
        }
        const std::optional<StageRoots> roots = stageRoots(stage_, values_);
        return roots ? figureErrors(exact_, *roots) : std::vector<double>{kNone};
    }

    const StageShape& stage_;
    const StageRoots& exact_;
    const StageChoices& choices_;
    std::vector<double> values_;
};

}  // namespace

double rootsError(const StageRoots& exact, const StageRoots& chosen) {
    return figureErrors(exact, chosen).front();
}

StandardBuild fittedValuesOf(const CascadeShape& shape, std::span<const double> values,
                             SeriesChoice series, const PartBounds& bounds) {
    fp::Guard guard;
    StandardBuild nearest = nearestValuesOf(shape, values, series);
    if (auto problem = boundsProblem(bounds, shape)) {
        nearest.boundsProblem = std::move(problem);
        return nearest;
    }
    std::vector<RoundedValue> chosen;
    for (const PartRow& row : nearest.parts) {
        chosen.push_back(row.chosen);
    }
    std::vector<int> keptNearest;
    for (std::size_t s = 0; s < shape.stages.size(); ++s) {
        const StageShape& stage = shape.stages[s];
        const std::size_t first = shape.firstPart(static_cast<int>(s));
        const std::span<const double> exact = values.subspan(first, stage.parts.size());
        const std::span<RoundedValue> stageChosen =
            std::span<RoundedValue>(chosen).subspan(first, stage.parts.size());
        const bool rounded =
            std::all_of(stageChosen.begin(), stageChosen.end(),
                        [](const RoundedValue& v) { return v.fault == ValueFault::None; });
        const std::optional<StageRoots> roots =
            stage.shunt ? std::nullopt : stageRoots(stage, exact);
        if (!rounded || !roots) {
            continue;
        }
        const StageChoices choices = choicesOf(stage, exact, stageChosen, series, bounds);
        if (choices.keptOutside) {
            keptNearest.push_back(static_cast<int>(s));
        }
        const std::vector<std::size_t> best = StageSearch(stage, *roots, choices).best();
        for (std::size_t i = 0; i < best.size(); ++i) {
            stageChosen[i] = {choices.candidates[i][best[i]], ValueFault::None};
        }
    }
    StandardBuild build = cascadeBuild(shape, values, chosen);
    build.keptNearest = std::move(keptNearest);
    return build;
}

}  // namespace tessaron
