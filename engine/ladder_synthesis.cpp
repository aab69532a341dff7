// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/ladder_synthesis.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string>

#include "engine/ladder_expansion.h"
#include "engine/ladder_reflection.h"
#include "engine/ladder_transmission.h"
#include "mathlib/fp_guard.h"
#include "mathlib/math_errors.h"
#include "mathlib/x87_instructions.h"

namespace tessaron {
namespace {

// A ratio this near a limit of the ratios that build is that limit, typed to
// the seven digits a message gives it with.
constexpr Extended kLimitTolerance = 1e-6L;
// K may exceed the prototype's share at DC by rounding alone.
constexpr Extended kShareRounding = 1e-15L;
// The load the continued fraction ends in holds the ratio asked to this.
constexpr Extended kLoadAccuracy = 1e-9L;

// Seven significant digits in general format, so a limit such as 2.6180339887 prints as 2.618034.
// This is the precision that kLimitTolerance lets a typed ratio match.
std::string ratioText(Extended ratio) {
    std::array<char, 40> buffer{};
    // The C library's conversion raises flags of its own as it goes.
    const std::to_chars_result written = fp::libraryArithmetic([&] {
        return std::to_chars(buffer.data(), buffer.data() + buffer.size(), ratio,
                             std::chars_format::general, 7);
    });
    // written.ptr marks the end of the digits; the buffer is not null-terminated by to_chars.
    return std::string(buffer.data(), written.ptr);
}

std::string firstArm(LadderForm form) {
    return form == LadderForm::SeriesFirst ? "series inductor" : "shunt capacitor";
}

std::string formStart(LadderForm form) {
    return "beginning with a " + firstArm(form);
}

LadderRefusal refusal(std::string field, std::string message,
                      std::optional<Extended> ratio = std::nullopt) {
    return {errorAbout(std::move(field), std::move(message)), ratio};
}

// The synthesis proper, for a ratio that |S21| <= 1 allows.
std::variant<Ladder, LadderRefusal> synthesised(const Prototype& prototype,
                                                const PrototypeTransmission& transmission,
                                                Extended ratio, LadderForm form) {
    // The reflection can fail in two ways: the load is on the wrong side of 1 for this form, or
    // its roots do not settle.
    const std::variant<Reflection, ReflectionFailure> reflection =
        reflectionOf(prototype, transmission, ratio, form);
    if (const auto* failure = std::get_if<ReflectionFailure>(&reflection)) {
        if (*failure == ReflectionFailure::LoadOnTheOtherSide) {
            // K = 4r / (1 + r)^2 is unchanged by r -> 1/r, so the mirrored ratio passes the same
            // power. For example, 2 and 0.5 both give K = 8/9.
            const Extended mirror = fp::checked(1 / ratio);
            return refusal("load",
                           "A ladder of this even order " + formStart(form) + " ends in a load " +
                               (ratio < 1 ? "above" : "below") +
                               " the source resistance: RL/RS = " + ratioText(mirror) +
                               " passes the same, or begin with the other arm.",
                           mirror);
        }
        return refusal("", "The ladder's reflection zeros could not be found to precision.");
    }
    const Reflection& f = std::get<Reflection>(reflection);
    // A reflection with its zeros in the left half-plane is expanded from the load, where its
    // digits hold.
    const std::optional<ExpandedLadder> expanded =
        expandedLadder(f.denominator, f.numerator, prototype.zeroFrequencies,
                       f.zeros == ReflectionZeros::LeftHalf);
    if (!expanded) {
        // With zeros to make, a failed expansion means no order of zero shifting stays positive,
        // so the prototype's family is named.
        if (!prototype.zeroFrequencies.empty()) {
            return refusal("family", "The prototype's zeros cannot be made by a ladder " +
                                         formStart(form) +
                                         ": every order of its sections needs a negative element.");
        }
        return refusal("", "The ladder's continued fraction did not come out positive.");
    }
    // The load is compared to the ratio relatively. For example, 2.000000001 against 2 is 5e-10
    // off and passes; a NaN load fails because the test is negated.
    if (!(std::fabs(expanded->loadResistance / ratio - 1) <= kLoadAccuracy)) {
        return refusal("", "The ladder's load did not come out at RL/RS = " + ratioText(ratio) +
                               " to precision.");
    }
    Ladder ladder;
    ladder.form = form;
    ladder.loadResistance = expanded->loadResistance;
    ladder.elements = expanded->elements;
    ladder.outputNode = expanded->outputNode;
    return ladder;
}

// Where |H(0)| is below the pass band's peak, K = 4 RL / (1 + RL)^2 may reach
// the share |H(0)|^2 / peak and no further: RL between 1 / r0 and r0 with
// K(r0) = share, r0 = (1 + sqrt(1 - share))^2 / share.
std::variant<Ladder, LadderRefusal> synthesisedWithin(const Prototype& prototype,
                                                      const PrototypeTransmission& transmission,
                                                      Extended ratio, LadderForm form) {
    // K = 4r / (1 + r)^2, taken as two bounded factors so that a huge r neither overflows nor
    // cancels. For example, r = 1 gives 1 and r = 3 gives 0.75.
    const Extended k = fp::checked((2 / (ratio + 1)) * (2 * ratio / (ratio + 1)));
    if (k - transmission.dcShareOfPeak <= kShareRounding) {
        return synthesised(prototype, transmission, ratio, form);
    }
    // dcShortfall is 1 - share, so this is r0 = (1 + sqrt(1 - share))^2 / share. For example,
    // share 0.8 gives upper 2.618 and lower 0.382, and K(2.618) = 0.8.
    const Extended root = fp::checked(x87::sqrt(transmission.dcShortfall));
    const Extended upper = fp::checked((1 + root) * (1 + root) / transmission.dcShareOfPeak);
    const Extended lower = fp::checked(1 / upper);
    // A ratio within a part in 10^6 of a limit builds the limit itself, so a ratio retyped from
    // the message lands on it exactly.
    for (const Extended limit : {upper, lower}) {
        if (std::fabs(ratio / limit - 1) <= kLimitTolerance) {
            return synthesised(prototype, transmission, limit, form);
        }
    }
    std::optional<Extended> offered;
    // The limit on the asked ratio's side of 1 is tried first; the first one that builds is
    // offered.
    for (const Extended limit : ratio >= 1 ? std::array{upper, lower} : std::array{lower, upper}) {
        if (std::holds_alternative<Ladder>(synthesised(prototype, transmission, limit, form))) {
            offered = limit;
            break;
        }
    }
    // The loss of DC below the peak in dB. For example, share 0.8 gives 0.969 dB.
    const Extended lossDb = fp::checked(-10 * x87::log10(transmission.dcShareOfPeak));
    std::string message = "At DC this prototype lies " + ratioText(lossDb) +
                          " dB below its pass band's peak, and a ladder passes all the power it "
                          "can at DC, so with RL/RS = " +
                          ratioText(ratio) +
                          " its peaks would pass more than the source has to give: RL/RS must be " +
                          ratioText(upper) + " or more, or " + ratioText(lower) + " or less.";
    if (offered) {
        message += " Beginning with a " + firstArm(form) + ", RL/RS = " + ratioText(*offered) +
                   " builds it.";
    }
    return refusal("load", std::move(message), offered);
}

}  // namespace

std::variant<Ladder, LadderRefusal> synthesiseLadder(const Prototype& prototype,
                                                     const LadderRequest& request) {
    const Extended ratio = request.loadRatio;
    // NaN is caught first: it fails every comparison below and would otherwise fall into the
    // non-positive message.
    if (std::isnan(ratio)) {
        return refusal("load", "The ratio of the load to the source resistance is not a number.");
    }
    if (std::isinf(ratio) && ratio > 0) {
        return refusal("load",
                       "An open load (RL/RS infinite) is not built: give RL/RS as a number.");
    }
    // This catches zero, negative values and minus infinity; plus infinity was answered above.
    if (!(ratio > 0) || std::isinf(ratio)) {
        return refusal("load", "The load must be a resistance above 0 ohm.");
    }
    try {
        // The guard covers the whole synthesis, from transmissionOf through both limits' trials.
        fp::Guard guard;
        const std::variant<PrototypeTransmission, Finding> transmission = transmissionOf(prototype);
        if (const auto* finding = std::get_if<Finding>(&transmission)) {
            return LadderRefusal{*finding, std::nullopt};
        }
        return synthesisedWithin(prototype, std::get<PrototypeTransmission>(transmission),
                                 fp::pinned(ratio), request.form);
    } catch (const EMathError&) {
        return refusal("load", "For RL/RS = " + ratioText(ratio) +
                                   " the ladder's values leave the range of the numbers.");
    }
}

}  // namespace tessaron
