// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/cascade_plan.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numeric>
#include <optional>
#include <string>

#include "engine/all_pole_prototypes.h"
#include "engine/zeroed_prototypes.h"
#include "mathlib/fp_guard.h"

namespace tessaron {
namespace {

// Beyond this many dB the gain's power of ten leaves the extended range.
constexpr Extended kLargestGainDb = 98000;
// An inner output this near the filter's output peak is at it: its gain and
// peak round no closer.
constexpr Extended kPeakRounding = 1e-12L;

}  // namespace

std::optional<Finding> gainRefusal(const CascadeRequest& r) {
    // Not a number first: an ordered comparison with one raises the invalid
    // operation, which the loaded control word does not mask.
    if (!std::isfinite(r.gain) || !(r.gain > 0)) {
        return errorAbout("gain", "The pass-band gain must be a finite number above 0 (V/V).");
    }
    if (r.stageGains == GainRange::AtLeastOne && r.gain < 1) {
        return errorAbout("gain",
                          "The pass-band gain is below 1 (0 dB), but these stages cannot "
                          "attenuate: each one's gain is at least 1.");
    }
    if (r.stageGains == GainRange::AtMostOne && r.gain > 1) {
        return errorAbout("gain",
                          "The pass-band gain is above 1 (0 dB), but passive stages cannot "
                          "amplify: each one's gain is at most 1.");
    }
    return std::nullopt;
}

namespace {

// The prototype's sections as stages take them: the pole pairs in rising Q,
// numbered from 1 so, and the real pole an odd order leaves over. Two real
// poles make one second-order section, (s + a)(s + b) = s^2 + (a + b) s + ab,
// of Q = sqrt(ab) / (a + b) <= 1/2 (a Linkwitz-Riley filter's Butterworth
// real pole, squared), so an even order needs no first-order stage.
struct StageSections {
    std::vector<PrototypeSection> pairs;
    std::optional<PrototypeSection> realPole;
};

StageSections stageSectionsOf(const Prototype& prototype) {
    StageSections sections;
    for (const PrototypeSection& s : prototype.sections) {
        if (s.order == 2) {
            sections.pairs.push_back(s);
        } else if (!sections.realPole) {
            sections.realPole = s;
        } else {
            const Extended a = sections.realPole->frequency;
            const Extended b = s.frequency;
            const Extended w0 = fp::checked(std::sqrt(a * b));
            sections.pairs.push_back({2, w0, fp::checked(w0 / (a + b)), 0});
            sections.realPole.reset();
        }
    }
    std::stable_sort(
        sections.pairs.begin(), sections.pairs.end(), [](const auto& a, const auto& b) {
            return a.quality != b.quality ? a.quality < b.quality : a.frequency < b.frequency;
        });
    return sections;
}

bool isPermutation(const std::vector<int>& typed, std::size_t pairs) {
    if (typed.size() != pairs) {
        return false;
    }
    std::vector<bool> seen(pairs, false);
    for (const int number : typed) {
        if (number < 1 || static_cast<std::size_t>(number) > pairs ||
            seen[static_cast<std::size_t>(number - 1)]) {
            return false;
        }
        seen[static_cast<std::size_t>(number - 1)] = true;
    }
    return true;
}

// Every pair of an elliptic or inverse Chebyshev filter carries a zero pair,
// and the third-order stage has none to give it.
std::optional<Finding> foldRefusal(const CascadeRequest& r, const StageSections& sections) {
    if (!r.fewestOpAmps || !sections.realPole || sections.pairs.empty() ||
        sections.pairs.front().zeroFrequency == 0) {
        return std::nullopt;
    }
    return errorAbout("fewest-op-amps",
                      "The third-order stage has no zeros, but every pole pair of this "
                      "filter carries a pair: give the real pole a stage of its own.");
}

// The stages in signal order, each with unit gain.
std::vector<PlannedStage> orderedStages(const StageSections& sections, const CascadeRequest& r) {
    const std::vector<PrototypeSection>& pairs = sections.pairs;
    const std::optional<PrototypeSection>& realPole = sections.realPole;
    std::vector<int> numbers(pairs.size());
    std::iota(numbers.begin(), numbers.end(), 1);
    if (r.stageOrder == StageOrder::FallingQ) {
        std::reverse(numbers.begin(), numbers.end());
    } else if (r.stageOrder == StageOrder::AsTyped) {
        numbers = r.typedOrder;
    }
    const bool folded = r.fewestOpAmps && realPole && !pairs.empty();
    std::vector<PlannedStage> stages;
    for (const int number : numbers) {
        if (!(folded && number == 1)) {
            stages.push_back({2, {pairs[static_cast<std::size_t>(number - 1)]}, number, 1});
        }
    }
    if (realPole) {
        PlannedStage odd = folded ? PlannedStage{3, {*realPole, pairs.front()}, 1, 1}
                                  : PlannedStage{1, {*realPole}, 0, 1};
        stages.insert(r.firstOrderPlace == FirstOrderPlace::First ? stages.begin() : stages.end(),
                      std::move(odd));
    }
    return stages;
}

std::vector<Extended> namedSplit(GainSplit split, Extended gain, std::size_t stages) {
    std::vector<Extended> gains(stages, 1);
    switch (split) {
        case GainSplit::Equal: {
            const Extended each = fp::checked(std::pow(gain, 1 / static_cast<Extended>(stages)));
            std::fill(gains.begin(), gains.end(), each);
            break;
        }
        case GainSplit::AllInFirst:
            gains.front() = gain;
            break;
        case GainSplit::AllInLast:
            gains.back() = gain;
            break;
        case GainSplit::ForHeadroom:
            break;  // weighs the stages' peaks: splitForHeadroom
    }
    return gains;
}

std::string decibelText(Extended ratio) {
    const Extended db = fp::checked(20 * std::log10(ratio));
    std::array<char, 40> buffer{};
    // The C library's conversion raises flags of its own as it goes.
    const std::to_chars_result written = fp::libraryArithmetic([&] {
        return std::to_chars(buffer.data(), buffer.data() + buffer.size(), db,
                             std::chars_format::fixed, 2);
    });
    return std::string(buffer.data(), written.ptr);
}

Finding overshootNote(std::size_t stage, Extended overshoot, GainRange range) {
    const std::string why = range == GainRange::AtLeastOne
                                ? "these stages cannot attenuate (each one's gain is at least 1)"
                                : "passive stages cannot amplify (each one's gain is at most 1)";
    return {Severity::Warning, "gain-split",
            "The output of stage " + std::to_string(stage) + " peaks " + decibelText(overshoot) +
                " dB above the filter's output: " + why +
                ", so no split of the gain keeps it lower."};
}

// The headroom split's gains put on `plan`'s stages, with a note for each
// stage whose output the range keeps above the filter's; false where a peak
// is not found.
bool splitForHeadroom(CascadePlan& plan, const CascadeRequest& r) {
    std::vector<PrototypeSection> upToHere;
    std::vector<Extended> peaks;
    for (const PlannedStage& stage : plan.stages) {
        upToHere.insert(upToHere.end(), stage.sections.begin(), stage.sections.end());
        const std::optional<Extended> peak = cascadePeak(upToHere);
        if (!peak) {
            return false;
        }
        peaks.push_back(*peak);
    }
    const HeadroomSplit split = headroomSplit(peaks, r.gain, r.stageGains);
    for (std::size_t i = 0; i < plan.stages.size(); ++i) {
        plan.stages[i].gain = split.gains[i];
        if (split.overshoot[i] > 1 + kPeakRounding) {
            plan.notes.push_back(overshootNote(i + 1, split.overshoot[i], r.stageGains));
        }
    }
    return true;
}

}  // namespace

std::optional<Finding> stageOrderRefusal(const CascadeRequest& r, std::size_t pairs) {
    if (r.stageOrder != StageOrder::AsTyped || isPermutation(r.typedOrder, pairs)) {
        return std::nullopt;
    }
    if (pairs == 0) {
        return errorAbout("stage-order",
                          "This filter has no pole pairs, so its stage order names none.");
    }
    const std::string count = std::to_string(pairs);
    return errorAbout("stage-order", "The stage order must name each of the filter's " + count +
                                         " pole pairs once, by their numbers from 1 to " + count +
                                         " in rising Q.");
}

std::variant<CascadePlan, Finding> cascadePlan(const CascadeRequest& request) {
    if (std::optional<Finding> refused = gainRefusal(request)) {
        return *refused;
    }
    std::variant<Prototype, Finding> prototype = anyPrototype(request.prototype);
    if (Finding* refused = std::get_if<Finding>(&prototype)) {
        return std::move(*refused);
    }
    CascadePlan plan{std::get<Prototype>(std::move(prototype)), {}, {}};
    fp::Guard guard;
    const StageSections sections = stageSectionsOf(plan.prototype);
    if (std::optional<Finding> refused = stageOrderRefusal(request, sections.pairs.size())) {
        return *refused;
    }
    if (std::optional<Finding> refused = foldRefusal(request, sections)) {
        return *refused;
    }
    plan.stages = orderedStages(sections, request);
    if (request.split == GainSplit::ForHeadroom) {
        if (!splitForHeadroom(plan, request)) {
            return Finding{Severity::Error, "",
                           "The peaks of the cascade's stages could not be computed to full "
                           "precision."};
        }
        return plan;
    }
    const std::vector<Extended> gains = namedSplit(request.split, request.gain, plan.stages.size());
    for (std::size_t i = 0; i < plan.stages.size(); ++i) {
        plan.stages[i].gain = gains[i];
    }
    return plan;
}

Extended gainFromDb(Extended db) {
    if (std::isnan(db)) {
        return db;
    }
    if (std::fabs(db) > kLargestGainDb) {
        return db > 0 ? std::numeric_limits<Extended>::infinity() : Extended(0);
    }
    fp::Guard guard;
    return fp::checked(std::pow(Extended(10), fp::pinned(db) / 20));
}

}  // namespace tessaron
