// SPDX-License-Identifier: GPL-3.0-or-later

#include "studies/as_built/local_fit.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>

#include "mathlib/fp_guard.h"
#include "studies/as_built/stage_solution.h"
#include "studies/responses/design_biquads.h"

namespace tessaron {
namespace {

using Choices = std::vector<std::vector<StandardValue>>;

// How far from the nearest standard value the search looks: the parts
// chosen first two neighbours either side, for their ratios set Q and their
// series is coarse; the solved ones one either side, since their solution
// comes from the exact figures and the chosen parts' rounding moves it.
constexpr int kFirstReach = 2;
constexpr int kSolvedReach = 1;

// Values per decade; a part kept exactly is the finest of all.
std::size_t valuesPerDecade(Series series) {
    return series == Series::Exact ? std::numeric_limits<std::size_t>::max()
                                   : seriesSignificands(series).size();
}

// Which parts are chosen before the others are solved from them: the held
// ones and those of the coarser series.
std::vector<bool> chosenFirst(TopologyKind topology, std::span<const Series> series,
                              const std::vector<bool>& fixed, const std::vector<bool>& held) {
    const std::span<const PartSpec> specs = partSpecs(topology);
    std::vector<bool> first(held.begin(), held.end());
    if (hasOpAmp(topology)) {
        for (std::size_t i = 0; i < specs.size(); ++i) {
            first[i] = first[i] || specs[i].kind == PartKind::Capacitor;
        }
        return first;
    }
    const auto indexOf = [&](PartKind kind) {
        return static_cast<std::size_t>(
            std::find_if(specs.begin(), specs.end(),
                         [kind](const PartSpec& p) { return p.kind == kind; }) -
            specs.begin());
    };
    const std::size_t l = indexOf(PartKind::Inductor);
    const std::size_t c = indexOf(PartKind::Capacitor);
    const std::size_t perDecadeL = valuesPerDecade(series[l]);
    const std::size_t perDecadeC = valuesPerDecade(series[c]);
    const bool inductorFirst = perDecadeL < perDecadeC || (perDecadeL == perDecadeC && fixed[l]);
    first[inductorFirst ? l : c] = true;
    return first;
}

// The nearest standard value and its neighbours in the series, `reach` on
// either side (the value alone where the series is Exact); none where the
// value cannot be rounded.
std::vector<StandardValue> around(double value, Series series, int reach) {
    const RoundedValue nearest = nearestStandardValue(value, series);
    if (nearest.fault != ValueFault::None) {
        return {};
    }
    std::vector<StandardValue> values{nearest.standard};
    for (int step = -reach; step <= reach; ++step) {
        const auto neighbour = steppedStandardValue(nearest.standard, series, step);
        if (step != 0 && neighbour) {
            values.push_back(*neighbour);
        }
    }
    return values;
}

// Calls f(chosen) with each choice of one value from every list.
template <class F>
void forEachCombination(const Choices& lists, F&& f) {
    if (std::any_of(lists.begin(), lists.end(), [](const auto& list) { return list.empty(); })) {
        return;
    }
    std::vector<std::size_t> at(lists.size(), 0);
    std::vector<StandardValue> chosen(lists.size());
    while (true) {
        for (std::size_t i = 0; i < lists.size(); ++i) {
            chosen[i] = lists[i][at[i]];
        }
        f(chosen);
        std::size_t i = 0;
        while (i < lists.size() && ++at[i] == lists[i].size()) {
            at[i++] = 0;
        }
        if (i == lists.size()) {
            return;
        }
    }
}

std::vector<double> valuesOf(std::span<const StandardValue> values) {
    std::vector<double> doubles;
    doubles.reserve(values.size());
    for (const StandardValue& v : values) {
        doubles.push_back(v.value);
    }
    return doubles;
}

// Of the solutions (solveStage), the one nearest to the exact values on a
// logarithmic scale: where two resistor sets fit, the one like the design's
// (its equal resistors, the user's Rx), not one that spreads them apart.
std::vector<double> nearestSolution(const std::vector<std::vector<double>>& solutions,
                                    std::span<const double> exact) {
    const auto distance = [&](const std::vector<double>& v) {
        double sum = 0;
        for (std::size_t i = 0; i < v.size(); ++i) {
            sum += std::fabs(std::log(v[i] / exact[i]));
        }
        return sum;
    };
    return *std::min_element(solutions.begin(), solutions.end(), [&](const auto& a, const auto& b) {
        return distance(a) < distance(b);
    });
}

}  // namespace

std::vector<bool> heldParts(TopologyKind topology, std::span<const double> exact,
                            std::span<const StandardValue> nearest,
                            const std::vector<bool>& fixed) {
    // A typed value read back through double may differ from the series' own
    // in its last bits.
    constexpr double kSameValue = 1e-12;
    const std::span<const PartSpec> specs = partSpecs(topology);
    std::vector<bool> held(specs.size());
    for (std::size_t i = 0; i < specs.size(); ++i) {
        held[i] = fixed[i] && specs[i].kind != PartKind::Resistor &&
                  std::fabs(nearest[i].value / exact[i] - 1) <= kSameValue;
    }
    return held;
}

std::optional<std::vector<StandardValue>> localFitStage(TopologyKind topology,
                                                        std::span<const double> exact,
                                                        std::span<const Series> series,
                                                        const std::vector<bool>& fixed,
                                                        const StageEvaluator& evaluate) {
    const std::span<const PartSpec> specs = partSpecs(topology);
    const std::size_t n = specs.size();
    if (exact.size() != n || series.size() != n || fixed.size() != n) {
        throw std::invalid_argument("A stage needs one value per part");
    }
    fp::Guard guard;
    std::vector<StandardValue> nearest;
    for (std::size_t i = 0; i < n; ++i) {
        const RoundedValue r = nearestStandardValue(exact[i], series[i]);
        if (r.fault != ValueFault::None) {
            return std::nullopt;
        }
        nearest.push_back(r.standard);
    }
    const std::optional<BiquadFigures> target = evaluate(exact);
    const std::optional<BiquadFigures> solveFor = idealStage(topology)(exact);
    if (!target || !solveFor) {
        return std::nullopt;
    }
    const double gain = passBandGain(topology, exact);
    const auto errorOf = [&](std::span<const StandardValue> values) {
        const std::vector<double> v = valuesOf(values);
        return stageError(topology, v, evaluate(v), *target, gain);
    };

    const std::vector<bool> held = heldParts(topology, exact, nearest, fixed);
    const std::vector<bool> first = chosenFirst(topology, series, fixed, held);
    Choices firstChoices(n);
    for (std::size_t i = 0; i < n; ++i) {
        // The others' places are filled by their solutions below.
        firstChoices[i] = first[i] && !held[i] ? around(exact[i], series[i], kFirstReach)
                                               : std::vector{nearest[i]};
    }

    std::vector<StandardValue> best = nearest;
    StageError leastError = errorOf(nearest);
    forEachCombination(firstChoices, [&](const std::vector<StandardValue>& chosen) {
        const std::vector<double> solution =
            nearestSolution(solveStage(topology, valuesOf(chosen), first, *solveFor, exact), exact);
        Choices rest(n);
        for (std::size_t i = 0; i < n; ++i) {
            rest[i] =
                first[i] ? std::vector{chosen[i]} : around(solution[i], series[i], kSolvedReach);
        }
        forEachCombination(rest, [&](const std::vector<StandardValue>& candidate) {
            const StageError error = errorOf(candidate);
            if (error < leastError) {
                best = candidate;
                leastError = error;
            }
        });
    });
    return best;
}

}  // namespace tessaron
