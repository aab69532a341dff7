// SPDX-License-Identifier: GPL-3.0-or-later

#include "studies/as_built/fit_search.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "engine/design_parts.h"

namespace tessaron {
namespace {

// Widens every interval of logarithms a little, so that a member on its
// edge is not lost to rounding; the caller measures what is visited.
constexpr double kLogSlack = 1e-9;
// Keeps 1 - tolerance above 0, where a tolerance of 100 % or more would take
// the logarithm of nothing: such a search visits the whole ladder.
constexpr double kLeastShare = 1e-12;

struct Interval {
    double low;
    double high;
};

double radiansPerSecond(const BiquadFigures& aim) {
    return 2 * std::numbers::pi * aim.naturalFrequency;
}

// ln of the product the figures' fn sets within the tolerance: of Ra Rb C1 C2
// on an active stage, of L C on a passive one, 1 / w^2.
Interval productLogs(const BiquadFigures& aim, double tolerance) {
    const double w = radiansPerSecond(aim);
    return {-2 * std::log(w * (1 + tolerance)),
            -2 * std::log(w * std::max(1 - tolerance, kLeastShare))};
}

// q(t) = t / (t^2 + k) rises to 1 / (2 sqrt k) at t = sqrt k and falls
// again; the two t where it is c, the product of which is k.
std::pair<double, double> crossings(double c, double k) {
    const double root = std::sqrt(std::max(1 - 4 * k * c * c, 0.0));
    const double small = 2 * k * c / (1 + root);
    return {small, k / small};
}

// The range of ln(Ra / Rb) = 2 ln t on one side of the top of q(t), where
// q(t) sqrt(C1 / C2), the stage's Q, lies within the tolerance of the aim:
// the side of t below sqrt k (Ra / Rb below k) or above. Empty where the
// capacitors' ratio is too small for the Q.
std::optional<Interval> ratioLogs(double c1, double c2, double k, Branch branch,
                                  const BiquadFigures& aim, double tolerance) {
    const double scale = std::sqrt(c2 / c1);
    const double top = std::sqrt(k);
    const double highest = 1 / (2 * top);
    const double low = std::max(aim.quality * std::max(1 - tolerance, kLeastShare) * scale, 1e-300);
    const double high = aim.quality * (1 + tolerance) * scale;
    if (low > highest) {
        return std::nullopt;
    }
    const auto [lowSmall, lowLarge] = crossings(low, k);
    const auto [highSmall, highLarge] = high >= highest ? std::pair{top, top} : crossings(high, k);
    return branch == Branch::Below ? Interval{2 * std::log(lowSmall), 2 * std::log(highSmall)}
                                   : Interval{2 * std::log(highLarge), 2 * std::log(lowLarge)};
}

StandardValue solved(double value) {
    return {0, 0, value};
}

// The members of a part's ladder whose logarithm lies within `logs`.
std::span<const StandardValue> membersWithin(const PartChoice& part, Interval logs) {
    const SeriesLadder::Span s = part.ladder.within(logs.low - kLogSlack, logs.high + kLogSlack);
    return part.ladder.values().subspan(s.first, s.last - s.first);
}

// The values a part takes as the first of the search: the one it keeps, or
// its ladder.
std::vector<StandardValue> firstValues(const PartChoice& part) {
    if (part.kept) {
        return {*part.kept};
    }
    const auto v = part.ladder.values();
    return {v.begin(), v.end()};
}

bool isSolved(const PartChoice& part) {
    return !part.kept && part.ladder.series() == Series::Exact;
}

class ActiveSearch {
  public:
    ActiveSearch(const StageChoices& choices, const VisitFit& visit)
        : choices_(choices),
          layout_(activeLayout(choices.topology)),
          k_(layout_.tied ? 1 + choices.gain : 1),
          visit_(visit),
          values_(choices.parts.size()) {}

    void pair(StandardValue c1, StandardValue c2, Branch branch, const BiquadFigures& aim,
              double tolerance) {
        values_[layout_.c1] = c1;
        values_[layout_.c2] = c2;
        const PartChoice& ra = choices_.parts[layout_.ra];
        if (isSolved(ra)) {
            const auto [a, b] = solvedResistors(choices_, c1.value, c2.value, aim, branch);
            const bool twice =
                branch == Branch::Above &&
                a == solvedResistors(choices_, c1.value, c2.value, aim, Branch::Below).first;
            if (!twice && ra.range.contains(a) && choices_.parts[layout_.rb].range.contains(b)) {
                visitWith(solved(a), solved(b), aim);
            }
            return;
        }
        const std::optional<Interval> difference =
            ratioLogs(c1.value, c2.value, k_, branch, aim, tolerance);
        if (!difference) {
            return;
        }
        const Interval product = productLogs(aim, tolerance);
        const double capacitors = std::log(c1.value) + std::log(c2.value);
        const Interval sum{product.low - capacitors, product.high - capacitors};
        const Interval aLogs{(sum.low + difference->low) / 2, (sum.high + difference->high) / 2};
        for (const StandardValue& a : membersWithin(ra, aLogs)) {
            const double la = std::log(a.value);
            const Interval bLogs{std::max(sum.low - la, la - difference->high),
                                 std::min(sum.high - la, la - difference->low)};
            if (bLogs.low > bLogs.high + 2 * kLogSlack) {
                continue;
            }
            for (const StandardValue& b : membersWithin(choices_.parts[layout_.rb], bLogs)) {
                visitWith(a, b, aim);
            }
        }
    }

  private:
    void visitWith(StandardValue a, StandardValue b, const BiquadFigures& aim) {
        values_[layout_.ra] = a;
        values_[layout_.rb] = b;
        if (layout_.tied) {
            values_[*layout_.tied] = tiedResistor(a);
        }
        visit_(values_, aim);
    }

    // R1 = R3 / gain: R3 itself at unit gain, else its nearest member.
    StandardValue tiedResistor(StandardValue r3) const {
        if (choices_.gain == 1) {
            return r3;
        }
        const Series series = choices_.parts[*layout_.tied].ladder.series();
        const RoundedValue r = nearestStandardValue(r3.value / choices_.gain, series);
        return r.fault == ValueFault::None ? r.standard : solved(r3.value / choices_.gain);
    }

    const StageChoices& choices_;
    ActiveLayout layout_;
    double k_;
    const VisitFit& visit_;
    std::vector<StandardValue> values_;
};

// R, L, C: fn sets L C and Q = sqrt(L / C) / R then sets R.
void searchPassive(const StageChoices& choices, const BiquadFigures& target,
                   const double& tolerance, const VisitFit& visit) {
    const PartChoice& r = choices.parts[0];
    const PartChoice& l = choices.parts[1];
    const PartChoice& c = choices.parts[2];
    const double w = radiansPerSecond(target);
    std::vector<StandardValue> values(3);
    const auto withResistor = [&](StandardValue inductor, StandardValue capacitor) {
        values[1] = inductor;
        values[2] = capacitor;
        const double impedanceLog = (std::log(inductor.value) - std::log(capacitor.value)) / 2;
        if (isSolved(r)) {
            const double solvedR = std::exp(impedanceLog) / target.quality;
            if (r.range.contains(solvedR)) {
                values[0] = solved(solvedR);
                visit(values, target);
            }
            return;
        }
        const Interval rLogs{
            impedanceLog - std::log(target.quality * (1 + tolerance)),
            impedanceLog - std::log(target.quality * std::max(1 - tolerance, kLeastShare))};
        for (const StandardValue& v : membersWithin(r, rLogs)) {
            values[0] = v;
            visit(values, target);
        }
    };
    // The part of the pair that is walked, and the other, which fn sets.
    const bool walkL = !isSolved(l);
    const PartChoice& walked = walkL ? l : c;
    const PartChoice& other = walkL ? c : l;
    for (const StandardValue& first : firstValues(walked)) {
        const auto pairOf = [&](StandardValue second) {
            walkL ? withResistor(first, second) : withResistor(second, first);
        };
        if (isSolved(other)) {
            const double second = 1 / (w * w * first.value);
            if (other.range.contains(second)) {
                pairOf(solved(second));
            }
            continue;
        }
        const Interval product = productLogs(target, tolerance);
        const double firstLog = std::log(first.value);
        const Interval secondLogs{product.low - firstLog, product.high - firstLog};
        if (other.kept) {
            const double kept = std::log(other.kept->value);
            if (kept >= secondLogs.low - kLogSlack && kept <= secondLogs.high + kLogSlack) {
                pairOf(*other.kept);
            }
            continue;
        }
        for (const StandardValue& second : membersWithin(other, secondLogs)) {
            pairOf(second);
        }
    }
}

}  // namespace

ActiveLayout activeLayout(TopologyKind topology) {
    return withTopology(topology, []<Topology T>() -> ActiveLayout {
        if constexpr (std::same_as<T, MultipleFeedback>) {
            // R1 R2 R3 C1 C2: R3 R2 set fn, R3 / R2 with C1 / C2 sets Q.
            return {3, 4, 2, 1, std::size_t{0}};
        } else if constexpr (std::same_as<T, SallenKey>) {
            // R1 R2 C1 C2.
            return {2, 3, 0, 1, std::nullopt};
        } else {
            throw std::invalid_argument("A passive section has no op-amp stage's layout");
        }
    });
}

std::pair<double, double> solvedResistors(const StageChoices& choices, double c1, double c2,
                                          const BiquadFigures& aim, Branch branch) {
    const ActiveLayout layout = activeLayout(choices.topology);
    const double k = layout.tied ? 1 + choices.gain : 1;
    const double w = radiansPerSecond(aim);
    const double mean = std::sqrt(1 / (w * w * c1 * c2));  // sqrt(Ra Rb)
    const double c = aim.quality * std::sqrt(c2 / c1);
    double t = std::sqrt(k);
    if (c < 1 / (2 * t)) {
        const auto [small, large] = crossings(c, k);
        t = branch == Branch::Below ? small : large;
    }
    return {mean * t, mean / t};
}

void searchStage(const StageChoices& choices, const BiquadFigures& target, const AimFor& aimFor,
                 const double& tolerance, const VisitFit& visit) {
    if (choices.parts.size() != partSpecs(choices.topology).size()) {
        throw std::invalid_argument("A stage needs one choice per part");
    }
    if (!hasOpAmp(choices.topology)) {
        searchPassive(choices, target, tolerance, visit);
        return;
    }
    const ActiveLayout layout = activeLayout(choices.topology);
    ActiveSearch search(choices, visit);
    const std::vector<StandardValue> firsts = firstValues(choices.parts[layout.c1]);
    const std::vector<StandardValue> seconds = firstValues(choices.parts[layout.c2]);
    for (const StandardValue& c1 : firsts) {
        for (const StandardValue& c2 : seconds) {
            for (const Branch branch : {Branch::Below, Branch::Above}) {
                if (const std::optional<BiquadFigures> aim = aimFor(c1.value, c2.value, branch)) {
                    search.pair(c1, c2, branch, *aim, tolerance);
                }
            }
        }
    }
}

}  // namespace tessaron
