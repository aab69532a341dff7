// SPDX-License-Identifier: GPL-3.0-or-later

#include "studies/as_built/opamp_fit.h"

#include <cmath>

#include "studies/circuit/circuit_model.h"
#include "studies/responses/design_biquads.h"

namespace tessaron {
namespace {

// The nodes' spacing in ln(C1 / C2). The share bends most on the branch of
// the larger Ra / Rb of a high-Q stage, by about 0.07 per unit of ln(C1 / C2)
// squared: between nodes 0.2 apart the line is within 4e-4 of it.
constexpr double kNodeSpacing = 0.2;
// How far a pair's own share may lie from the one foreseen from its ratio:
// what lies between the nodes, and the level, which the op-amp's input
// capacitance sees (5 pF move it by 5e-4 where C2 is 100 pF).
constexpr double kForesightSlack = 0.002;
// How far the share may move between the pair's exact solution, where it was
// measured, and the standard values round it.
constexpr double kMeasurementSlack = 0.003;
// A pair whose resistors, solved for the target as if the op-amp were ideal,
// lie beyond the bounds by more than this factor, or whose capacitors' ratio
// falls short of the Q by as much, is passed by without a share foreseen:
// the op-amp would have to move fn or Q by half to bring it in.
constexpr double kShareReach = 2;

BiquadFigures scaled(const BiquadFigures& f, const BiquadFigures& by, const BiquadFigures& over) {
    return {f.naturalFrequency * by.naturalFrequency / over.naturalFrequency,
            f.quality * by.quality / over.quality};
}

std::vector<double> valuesOf(std::span<const StandardValue> values) {
    std::vector<double> doubles;
    for (const StandardValue& v : values) {
        doubles.push_back(v.value);
    }
    return doubles;
}

}  // namespace

OpAmpJudge::OpAmpJudge(const StageFitRequest& request, const StageChoices& choices,
                       const BiquadFigures& target, FitCandidates& fits)
    : request_(request),
      choices_(choices),
      layout_(activeLayout(request.topology)),
      target_(target),
      gain_(passBandGain(request.topology, request.exact)),
      fits_(fits),
      values_(request.exact.begin(), request.exact.end()),
      searchTolerance_(0) {
    updateTolerance();
}

BiquadFigures OpAmpJudge::idealSolution(double c1, double c2, Branch branch,
                                        const BiquadFigures& aim) {
    const auto [a, b] = solvedResistors(choices_, c1, c2, aim, branch);
    values_[layout_.c1] = c1;
    values_[layout_.c2] = c2;
    values_[layout_.ra] = a;
    values_[layout_.rb] = b;
    if (layout_.tied) {
        values_[*layout_.tied] = a / choices_.gain;
    }
    return figuresOf(stageBiquad(request_.topology, values_));
}

std::optional<OpAmpJudge::Share> OpAmpJudge::measuredShare(double c1, double c2, Branch branch,
                                                           const BiquadFigures& aim) {
    const BiquadFigures ideal = idealSolution(c1, c2, branch, aim);
    const std::optional<BiquadFigures> real =
        stageFigures(request_.topology, values_, request_.opAmp);
    if (!real) {
        return std::nullopt;
    }
    return scaled(*real, {1, 1}, ideal);
}

std::optional<OpAmpJudge::Share> OpAmpJudge::nodeShare(int node, Branch branch) {
    const auto [at, added] = nodes_.try_emplace({node, branch});
    if (added) {
        const double c2 = choices_.parts[layout_.c2].range.middle();
        const double c1 = c2 * std::exp(node * kNodeSpacing);
        if (const auto first = measuredShare(c1, c2, branch, target_)) {
            at->second = measuredShare(c1, c2, branch, scaled(target_, {1, 1}, *first));
        }
    }
    return at->second;
}

std::optional<OpAmpJudge::Share> OpAmpJudge::foreseenShare(double c1, double c2, Branch branch) {
    const double place = std::log(c1 / c2) / kNodeSpacing;
    const double below = std::floor(place);
    const auto node = static_cast<int>(below);
    const std::optional<Share> low = nodeShare(node, branch);
    const std::optional<Share> high = nodeShare(node + 1, branch);
    if (!low || !high) {
        return std::nullopt;
    }
    const double w = place - below;
    return Share{low->naturalFrequency + w * (high->naturalFrequency - low->naturalFrequency),
                 low->quality + w * (high->quality - low->quality)};
}

std::optional<BiquadFigures> OpAmpJudge::aimFor(double c1, double c2, Branch branch) {
    const double reachedQ = idealSolution(c1, c2, branch, target_).quality;
    const PartRange& range = choices_.parts[layout_.ra].range;
    const auto near = [&](double r) {
        return r >= range.least / kShareReach && r <= range.most * kShareReach;
    };
    if (!near(values_[layout_.ra]) || !near(values_[layout_.rb]) ||
        reachedQ * kShareReach < target_.quality) {
        return std::nullopt;
    }
    const std::optional<Share> share = foreseenShare(c1, c2, branch);
    if (!share) {
        return std::nullopt;
    }
    c1_ = c1;
    c2_ = c2;
    branch_ = branch;
    measuredAim_.reset();
    return scaled(target_, {1, 1}, *share);
}

void OpAmpJudge::visit(const std::vector<StandardValue>& values, const BiquadFigures& aim) {
    if (!measuredAim_) {
        const std::optional<Share> share = measuredShare(c1_, c2_, branch_, aim);
        measuredAim_ = share ? std::optional(scaled(target_, {1, 1}, *share)) : std::nullopt;
    }
    if (!*measuredAim_) {
        return;
    }
    const std::vector<double> v = valuesOf(values);
    const BiquadFigures foreseen =
        scaled(figuresOf(stageBiquad(request_.topology, v)), target_, **measuredAim_);
    if (stageError(request_.topology, v, foreseen, target_, gain_).worst >
        fits_.tolerance() + kMeasurementSlack) {
        return;
    }
    fits_.add(values,
              stageError(request_.topology, v, stageFigures(request_.topology, v, request_.opAmp),
                         target_, gain_));
    updateTolerance();
}

void OpAmpJudge::updateTolerance() {
    searchTolerance_ = fits_.tolerance() + kForesightSlack + kMeasurementSlack;
}

}  // namespace tessaron
