// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "engine/part.h"
#include "studies/circuit/cascade_circuit.h"
#include "studies/circuit/circuit_model.h"
#include "studies/circuit/opamp_model.h"

namespace tessaron {

// Parts of a stage (indices into its parts) that move together, each group
// by one factor, and the logarithms of those factors.
using MovingGroups = std::vector<std::vector<std::size_t>>;
using GroupLogs = std::vector<double>;

// What a compensation's Newton allows itself: so many steps, none longer
// than kLongestNewtonStep in any log (beyond it the model is far from linear
// in the parts, and the continuation takes a shorter step instead), and no
// part beyond a million times its exact value either way.
inline constexpr int kNewtonSteps = 40;
inline constexpr double kLongestNewtonStep = 0.5;
bool tooFar(const GroupLogs& logs);

// The stage's values with each group scaled by the exponential of its log.
std::vector<double> scaledValues(std::span<const double> exact, const MovingGroups& groups,
                                 const GroupLogs& logs);

// Newton's method on the roots a stage has with an op-amp, for a stage whose
// pole pair has other roots beside it that must stay where they are (a
// notch stage's zero pair, a third-order stage's real pole), or that has a
// real pole alone. Each root of the ideal stage is matched by the root of
// its kind nearest it; the misses are the logarithms of the pair's |p| and
// Q, each real pole's and each zero pair's |z| against the ideal ones, as
// many as there are groups. A stage whose pair is two real poles (Q up to
// 1/2, where two groups cannot hold each pole on its own) misses by its fn
// and Q as pairFigures finds them with the op-amp. The Jacobian is taken by
// differences in the groups' logs.
class RootsSolver {
  public:
    // None where the ideal stage's roots are not at most one pole pair and
    // as many roots in all as `groups` has groups, a pair counting twice,
    // nor two real poles alone with two groups.
    static std::optional<RootsSolver> of(const StageShape& stage, std::span<const double> exact,
                                         MovingGroups groups);

    std::vector<double> values(const GroupLogs& logs) const {
        return scaledValues(exact_, groups_, logs);
    }

    // The misses at `logs` with `opAmp`; none where a root has no match.
    std::optional<std::vector<double>> misses(const GroupLogs& logs, const OpAmpModel& opAmp) const;

    // Newton from `logs` for `opAmp`: where every miss is at rounding, or
    // none where a step is too long or goes too far.
    std::optional<GroupLogs> newton(GroupLogs logs, const OpAmpModel& opAmp) const;

  private:
    RootsSolver(const StageShape& stage, std::span<const double> exact, MovingGroups groups,
                StageRoots ideal, std::optional<BiquadFigures> realPair);

    StageShape stage_;
    std::vector<double> exact_;
    MovingGroups groups_;
    StageRoots ideal_;
    // The ideal fn and Q of a pair of real poles, which the misses are then
    // taken by.
    std::optional<BiquadFigures> realPair_;
};

}  // namespace tessaron
