// SPDX-License-Identifier: GPL-3.0-or-later

#include "studies/circuit/minimum_gbw.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/design_parts.h"
#include "mathlib/fp_guard.h"
#include "studies/circuit/circuit_model.h"
#include "studies/text/printed_text.h"

namespace tessaron {
namespace {

// The steps down from the highest GBW: an eighth of a decade (10^(1/8)). For
// every stage of every design the window offers at 1 kHz, at A0 from 40 to
// 160 dB and 0 to 10 pF, every GBW a hundredth of a decade apart from the
// minimum up met the figures: no step went past one that misses. Where the
// GBW has not yet moved either figure by a hundredth of the tolerance from
// where it is at the highest GBW, the step is a decade: there the op-amp's
// shift of the stage's poles grows as 1 / GBW, so a decade lower it is still
// a tenth of the tolerance, and a stage far below the highest GBW is reached
// in about as many steps as decades.
constexpr double kFineStep = 1.333521432163324;
constexpr double kCoarseStep = 10;
constexpr double kSettled = kGbwTolerance / 100;

// The next 3-digit number after v, and the one before.
StandardValue nextThreeDigits(const StandardValue& v) {
    return v.significand == 999 ? fromDigits(100, v.exponent + 1)
                                : fromDigits(v.significand + 1, v.exponent);
}

StandardValue previousThreeDigits(const StandardValue& v) {
    return v.significand == 100 ? fromDigits(999, v.exponent - 1)
                                : fromDigits(v.significand - 1, v.exponent);
}

// The lowest 3-digit number above x, for any positive finite x: from x's
// own digits rounded to three ("1.72e-98"), which is at most a step away
// from it on either side. Dividing by a power of ten instead would leave
// the powers a double holds exactly, or the range of double itself.
StandardValue threeDigitsAbove(double x) {
    const std::string text = writtenNumber(x, std::chars_format::scientific, 2);
    const char* end = text.data() + text.size();
    const int significand = (text[0] - '0') * 100 + (text[2] - '0') * 10 + (text[3] - '0');
    const char* power = text.data() + 5;  // past "d.dde"
    power += *power == '+' ? 1 : 0;
    int exponent = 0;
    std::from_chars(power, end, exponent);
    StandardValue v = fromDigits(significand, exponent - 2);
    while (previousThreeDigits(v).value > x) {
        v = previousThreeDigits(v);
    }
    while (!(v.value > x)) {
        v = nextThreeDigits(v);
    }
    return v;
}

// fn and Q with the real op-amp relative to the ideal op-amp's, less 1.
struct Deviation {
    double naturalFrequency;
    double quality;

    bool within() const {
        return std::fabs(naturalFrequency) <= kGbwTolerance && std::fabs(quality) <= kGbwTolerance;
    }
};

class StageCheck {
  public:
    StageCheck(const StageShape& stage, std::span<const double> values, const OpAmpModel& opAmp,
               const BiquadFigures& ideal)
        : stage_(stage), values_(values), opAmp_(opAmp), ideal_(ideal) {
        opAmp_.kind = OpAmpKind::Real;
    }

    // Empty where the stage cannot be solved at that GBW.
    std::optional<Deviation> deviation(double gbwHz) {
        opAmp_.gbwHz = gbwHz;
        const auto figures = pairFigures(stage_, values_, opAmp_);
        if (!figures) {
            return std::nullopt;
        }
        return Deviation{figures->naturalFrequency / ideal_.naturalFrequency - 1,
                         figures->quality / ideal_.quality - 1};
    }

    bool within(double gbwHz) {
        const auto d = deviation(gbwHz);
        return d && d->within();
    }

  private:
    const StageShape& stage_;
    std::span<const double> values_;
    OpAmpModel opAmp_;
    BiquadFigures ideal_;
};

// Why the highest GBW misses: would it do with the highest DC gain?
GbwShortfall shortfall(const StageShape& stage, std::span<const double> values, OpAmpModel opAmp,
                       const BiquadFigures& ideal) {
    opAmp.dcGainDb = kHighestDcGainDb;
    return StageCheck(stage, values, opAmp, ideal).within(kHighestGbwHz) ? GbwShortfall::DcGain
                                                                         : GbwShortfall::Bandwidth;
}

}  // namespace

std::optional<MinimumGbw> minimumGbw(TopologyKind topology, std::span<const double> stageValues,
                                     const OpAmpModel& opAmp) {
    return minimumGbw(cascadeShape(topology, 1).stages.front(), stageValues, opAmp);
}

std::optional<MinimumGbw> minimumGbw(const StageShape& stage, std::span<const double> stageValues,
                                     const OpAmpModel& opAmp) {
    fp::Guard guard;
    OpAmpModel model = opAmp;
    model.kind = OpAmpKind::Real;
    model.gbwHz = kHighestGbwHz;
    if (!stage.opAmp || modelProblem(model)) {
        return std::nullopt;
    }
    const auto ideal = pairFigures(stage, stageValues);
    if (!ideal) {
        return std::nullopt;
    }
    StageCheck check(stage, stageValues, model, *ideal);
    const std::optional<Deviation> highest = check.deviation(kHighestGbwHz);
    if (!highest || !highest->within()) {
        return MinimumGbw{std::nullopt, shortfall(stage, stageValues, model, *ideal)};
    }
    // The figures can leave the tolerance and come back as the GBW falls (with
    // a modest A0 the GBW's own shift of Q cancels the finite gain's in a
    // narrow window): step down from the highest GBW to the first one that
    // misses, so that every GBW above the minimum meets them, then bisect
    // between it and the step above. Both go over 3-digit numbers, so the
    // minimum is one that was seen to meet them and the one below it one that
    // was seen to miss: a stage that the model solves at some GBWs and not at
    // others in between gets no number it was not checked at. Below the
    // stage's own fn an op-amp has no gain left to spare, so the search ends
    // a million times lower.
    const StandardValue lowest = threeDigitsAbove(
        std::max(ideal->naturalFrequency * 1e-6, std::numeric_limits<double>::min()));
    const auto settled = [&](const Deviation& d) {
        return std::fabs(d.naturalFrequency - highest->naturalFrequency) <= kSettled &&
               std::fabs(d.quality - highest->quality) <= kSettled;
    };
    StandardValue hi = fromDigits(100, 9);  // kHighestGbwHz
    StandardValue lo = hi;
    for (Deviation at = *highest;;) {
        if (!(hi.value > lowest.value)) {
            return MinimumGbw{hi};
        }
        lo = threeDigitsAbove(hi.value / (settled(at) ? kCoarseStep : kFineStep));
        lo = lo.value < lowest.value ? lowest : lo;
        const std::optional<Deviation> there = check.deviation(lo.value);
        if (!there || !there->within()) {
            break;
        }
        hi = lo;
        at = *there;
    }
    for (;;) {
        const StandardValue above = nextThreeDigits(lo);
        if (above.significand == hi.significand && above.exponent == hi.exponent) {
            return MinimumGbw{hi};
        }
        StandardValue middle = threeDigitsAbove(std::sqrt(lo.value) * std::sqrt(hi.value));
        middle = middle.value < hi.value ? middle : previousThreeDigits(hi);
        (check.within(middle.value) ? hi : lo) = middle;
    }
}

std::vector<std::optional<MinimumGbw>> minimumGbws(TopologyKind topology,
                                                   std::span<const double> values,
                                                   const OpAmpModel& opAmp) {
    const std::size_t n = partSpecs(topology).size();
    std::vector<std::optional<MinimumGbw>> stages;
    for (std::size_t first = 0; first + n <= values.size(); first += n) {
        stages.push_back(minimumGbw(topology, values.subspan(first, n), opAmp));
    }
    return stages;
}

std::optional<int> mostDemandingStage(std::span<const std::optional<MinimumGbw>> stages) {
    std::optional<int> most;
    const auto needs = [](const MinimumGbw& m) {
        return m.hertz ? m.hertz->value : std::numeric_limits<double>::infinity();
    };
    for (std::size_t i = 0; i < stages.size(); ++i) {
        if (stages[i] &&
            (!most || needs(*stages[i]) > needs(*stages[static_cast<std::size_t>(*most)]))) {
            most = static_cast<int>(i);
        }
    }
    return most;
}

}  // namespace tessaron
