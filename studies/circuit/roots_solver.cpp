// SPDX-License-Identifier: GPL-3.0-or-later

#include "studies/circuit/roots_solver.h"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <complex>
#include <utility>

namespace tessaron {
namespace {

using Root = std::complex<double>;

// A part may move up to a million times either way.
const double kFarthest = std::log(1e6);
// Every miss at this, relative, is close to where the roots' own rounding
// leaves them; a step shorter than kStill moves nothing that could be seen.
constexpr double kConverged = 1e-11;
// Newton also stops once its largest step is below kStill, without recomputing the misses.
constexpr double kStill = 1e-13;
// The step in a group's log that the Jacobian's differences take: the
// roots are found to about 1e-13, so the slopes to about 1e-6, which is
// enough for Newton to close in.
constexpr double kDifference = 1e-7;

// Only the member of a conjugate pair above the axis is kept, so each pair is counted once.
bool upper(const Root& r) {
    return r.imag() > 0;
}

// Compared exactly: a root whose imaginary part is 1e-300 counts as upper, not real.
bool real(const Root& r) {
    return r.imag() == 0;
}

// Of the roots of one kind, the one nearest `target`.
template <class Kind>
std::optional<Root> nearest(const std::vector<Root>& roots, const Root& target, Kind kind) {
    std::optional<Root> best;
    for (const Root& r : roots) {
        if (kind(r) && (!best || std::abs(r - target) < std::abs(*best - target))) {
            best = r;
        }
    }
    return best;
}

// Q = |p| / (-2·Re p). For p = -1 + j√3, |p| = 2 and Q = 2/2 = 1.
double quality(const Root& pair) {
    return std::abs(pair) / (-2 * pair.real());
}

// Counts the equations misses() will produce: two per pole pair (|p| and Q), one per real pole,
// and one per zero pair (|z|). Example: one pair plus one real pole gives 3. More than one pair,
// or any real zero, gives 0, which matches only an empty list of groups.
std::size_t conditions(const StageRoots& roots) {
    const auto pairs = std::ranges::count_if(roots.poles, upper);
    const auto realPoles = std::ranges::count_if(roots.poles, real);
    const auto zeroPairs = std::ranges::count_if(roots.zeros, upper);
    const auto realZeros = std::ranges::count_if(roots.zeros, real);
    if (pairs > 1 || realZeros != 0) {
        return 0;
    }
    return static_cast<std::size_t>(2 * pairs + realPoles + zeroPairs);
}

}  // namespace

// The limit is ln(1e6) ≈ 13.8. The test is negated, so a NaN log also counts as too far.
bool tooFar(const GroupLogs& logs) {
    return std::ranges::any_of(logs, [](double log) { return !(std::fabs(log) <= kFarthest); });
}

// Each value in group g is multiplied by exp(logs[g]). An index listed in two groups takes both
// factors. Indices are not checked against exact's size.
std::vector<double> scaledValues(std::span<const double> exact, const MovingGroups& groups,
                                 const GroupLogs& logs) {
    std::vector<double> v(exact.begin(), exact.end());
    for (std::size_t g = 0; g < groups.size(); ++g) {
        for (const std::size_t i : groups[g]) {
            v[i] *= std::exp(logs[g]);
        }
    }
    return v;
}

RootsSolver::RootsSolver(const StageShape& stage, std::span<const double> exact,
                         MovingGroups groups, StageRoots ideal,
                         std::optional<BiquadFigures> realPair)
    : stage_(stage),
      exact_(exact.begin(), exact.end()),
      groups_(std::move(groups)),
      ideal_(std::move(ideal)),
      realPair_(realPair) {}

// Refuses a stage whose ideal roots cannot be found. Two real poles, no zeros and exactly two
// groups are matched through the pair's natural frequency and Q. Otherwise the number of
// conditions must equal the number of groups. That keeps misses() the same length as the groups,
// which newton's Eigen maps and square Jacobian rely on.
std::optional<RootsSolver> RootsSolver::of(const StageShape& stage, std::span<const double> exact,
                                           MovingGroups groups) {
    std::optional<StageRoots> ideal = stageRoots(stage, exact);
    if (!ideal) {
        return std::nullopt;
    }
    const bool realPair = ideal->poles.size() == 2 && ideal->zeros.empty() &&
                          std::ranges::all_of(ideal->poles, real) && groups.size() == 2;
    if (realPair) {
        const std::optional<BiquadFigures> figures = pairFigures(stage, exact);
        return figures ? std::optional(RootsSolver(stage, exact, std::move(groups),
                                                   *std::move(ideal), figures))
                       : std::nullopt;
    }
    if (conditions(*ideal) != groups.size()) {
        return std::nullopt;
    }
    return RootsSolver(stage, exact, std::move(groups), *std::move(ideal), std::nullopt);
}

// Each miss is the log of found over ideal, so it is 0 on target and scale-free: a pair 1% high in
// |p| gives log 1.01 ≈ 0.00995. Misses come in a fixed order (pairs, then real poles, then zero
// pairs), so every call lines up entry by entry. A target with no root of its kind gives nothing.
std::optional<std::vector<double>> RootsSolver::misses(const GroupLogs& logs,
                                                       const OpAmpModel& opAmp) const {
    if (realPair_) {
        const std::optional<BiquadFigures> figures = pairFigures(stage_, values(logs), opAmp);
        if (!figures) {
            return std::nullopt;
        }
        return std::vector<double>{
            std::log(figures->naturalFrequency / realPair_->naturalFrequency),
            std::log(figures->quality / realPair_->quality)};
    }
    const std::optional<StageRoots> roots = stageRoots(stage_, values(logs), opAmp);
    if (!roots) {
        return std::nullopt;
    }
    std::vector<double> misses;
    for (const Root& target : ideal_.poles) {
        if (upper(target)) {
            const auto pair = nearest(roots->poles, target, upper);
            if (!pair) {
                return std::nullopt;
            }
            misses.push_back(std::log(std::abs(*pair) / std::abs(target)));
            misses.push_back(std::log(quality(*pair) / quality(target)));
        }
    }
    for (const Root& target : ideal_.poles) {
        if (real(target)) {
            const auto pole = nearest(roots->poles, target, real);
            if (!pole) {
                return std::nullopt;
            }
            // Both poles are negative reals here, so their ratio is positive and its log is
            // defined.
            misses.push_back(std::log(pole->real() / target.real()));
        }
    }
    for (const Root& target : ideal_.zeros) {
        if (upper(target)) {
            const auto zero = nearest(roots->zeros, target, upper);
            if (!zero) {
                return std::nullopt;
            }
            misses.push_back(std::log(std::abs(*zero) / std::abs(target)));
        }
    }
    return misses;
}

// Each step evaluates the misses and returns if the largest is at most 1e-11. It builds a
// forward-difference Jacobian (n extra evaluations), solves for the step by full-pivot LU, and
// refuses steps that are non-finite or longer than kLongestNewtonStep. It gives up if any log
// leaves the ±ln(1e6) range or the steps run out.
std::optional<GroupLogs> RootsSolver::newton(GroupLogs logs, const OpAmpModel& opAmp) const {
    const auto n = static_cast<Eigen::Index>(groups_.size());
    for (int step = 0; step < kNewtonSteps; ++step) {
        const std::optional<std::vector<double>> f = misses(logs, opAmp);
        if (!f) {
            return std::nullopt;
        }
        const Eigen::Map<const Eigen::VectorXd> miss(f->data(), n);
        if (miss.cwiseAbs().maxCoeff() <= kConverged) {
            return logs;
        }
        Eigen::MatrixXd slopes(n, n);
        for (Eigen::Index g = 0; g < n; ++g) {
            GroupLogs moved = logs;
            moved[static_cast<std::size_t>(g)] += kDifference;
            const std::optional<std::vector<double>> h = misses(moved, opAmp);
            if (!h) {
                return std::nullopt;
            }
            // Column g is the change in every miss when group g's log alone moves by 1e-7.
            slopes.col(g) = (Eigen::Map<const Eigen::VectorXd>(h->data(), n) - miss) / kDifference;
        }
        // The step solves slopes·delta = -miss, the linear guess at the logs that zero every miss.
        const Eigen::VectorXd delta = slopes.fullPivLu().solve(-miss);
        const double longest = delta.cwiseAbs().maxCoeff();
        if (!std::isfinite(longest) || longest > kLongestNewtonStep) {
            return std::nullopt;
        }
        for (std::size_t g = 0; g < logs.size(); ++g) {
            logs[g] += delta(static_cast<Eigen::Index>(g));
        }
        if (tooFar(logs)) {
            return std::nullopt;
        }
        if (longest < kStill) {
            return logs;
        }
    }
    return std::nullopt;
}

}  // namespace tessaron
