// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/cascade_sizing.h"

#include <cmath>
#include <exception>
#include <numbers>
#include <string>

#include "engine/first_order_stages.h"
#include "engine/low_pass_notch.h"
#include "engine/multiple_feedback_gain.h"
#include "engine/sallen_key_gain.h"
#include "engine/third_order_sallen_key.h"
#include "mathlib/fp_guard.h"

namespace tessaron {
namespace {

using Sized = std::variant<SizedStage, Finding>;

// A stage sized where its kind may refuse.
template <class T, class Figures>
Sized sizedOrRefused(const std::variant<typename T::Stage, Finding>& outcome, Figures figures) {
    // A refusal from the kind's own size is handed back unchanged, and only a built stage gets
    // figures.
    if (const auto* refusal = std::get_if<Finding>(&outcome)) {
        return *refusal;
    }
    const auto& stage = std::get<typename T::Stage>(outcome);
    // The adapter passed as `figures` maps the kind's own figures into the report's five common
    // fields, so one SizedStage can hold a stage of any kind.
    return sizedStageOf<T>(stage, figures(T::figures(stage)));
}

// These stages are sized without a gain, so the DC gain is set to 1 here, and there is no real
// pole and no zero.
SizedStageFigures pairFigures(const StageFigures& f) {
    return {0, f.naturalFrequency, f.quality, 1, 0};
}

// The DC gain comes from the parts, and it is negative for the multiple-feedback stage.
SizedStageFigures gainPairFigures(const GainStageFigures& f) {
    return {0, f.naturalFrequency, f.quality, f.dcGain, 0};
}

// A first-order stage fills only the pole frequency and the DC gain; the natural frequency and Q
// stay 0.
SizedStageFigures poleFigures(const FirstOrderFigures& f) {
    return {f.poleFrequency, 0, 0, f.dcGain, 0};
}

// A third-order stage fills both the real pole and the pair, with no zeros.
SizedStageFigures thirdOrderFigures(const ThirdOrderFigures& f) {
    return {f.poleFrequency, f.naturalFrequency, f.quality, f.dcGain, 0};
}

// Only the notch carries a zero frequency, which is the frequency where its zeros lie.
SizedStageFigures notchFigures(const LowPassNotch::Figures& f) {
    return {0, f.naturalFrequency, f.quality, f.dcGain, f.zeroFrequency};
}

// A notch is a planned pair whose first section carries zeros. A first-order or third-order plan
// is never treated as one, whatever its sections hold.
bool isNotch(const PlannedStage& p) {
    return p.order == 2 && p.sections[0].zeroFrequency != 0;
}

// The refusal names the "family" field, names the tab and gives the reason, and points to the
// Sallen-Key tab.
Finding noZerosHere(std::string_view tab, std::string_view why) {
    return errorAbout("family", "The " + std::string(tab) +
                                    " tab builds no stage with zeros, which every pole pair "
                                    "of an elliptic or inverse Chebyshev filter has: " +
                                    std::string(why) + " Build it on the Sallen-Key tab.");
}

// The tabs' own stages keep a prototype's pair as a Q and a frequency factor.
StageCoefficients coefficientsOf(const PrototypeSection& pair) {
    // Only Q and the frequency factor are kept; the section's zeros and order are dropped, so only
    // pairs that isNotch has already ruled out may pass through here.
    return {pair.quality, pair.frequency};
}

// The refusal names the "gain-split" field, since the gain can be moved to another stage.
Finding unitGainOnly(std::string_view what) {
    return errorAbout("gain-split", std::string(what) +
                                        " gives no gain: split the gain so that this stage "
                                        "has a gain of 1, or build it on another tab.");
}

// The notch check comes before the order switch, so a pair with zeros is refused as a "family"
// matter here and is never sized.
Sized multipleFeedbackStage(const PlannedStage& p, int method, Extended omega, Extended given) {
    if (isNotch(p)) {
        return noZerosHere("multiple-feedback",
                           "its notch stage would not invert as the tab's other stages do.");
    }
    switch (p.order) {
        case 1: {
            // InvertingFirstOrder::size always gives a stage and never a refusal, so it is wrapped
            // without sizedOrRefused.
            const InvertingFirstOrder::Stage stage =
                InvertingFirstOrder::size(method, p.sections[0], omega, given, p.gain);
            return sizedStageOf<InvertingFirstOrder>(
                stage, poleFigures(InvertingFirstOrder::figures(stage)));
        }
        case 2:
            return sizedOrRefused<MultipleFeedbackGain>(
                MultipleFeedbackGain::size(method, p.sections[0], omega, given, p.gain),
                gainPairFigures);
        default:
            // Any order other than 1 or 2 lands here, refused under "fewest-op-amps".
            return errorAbout("fewest-op-amps",
                              "The multiple-feedback tab has no third-order stage: give the "
                              "real pole a stage of its own.");
    }
}

Sized sallenKeyStage(const PlannedStage& p, int method, Extended omega, Extended given) {
    // The test is an exact equality: a gain of exactly 1 picks the circuits without gain, and any
    // other value, even one below 1, takes the gain path.
    const bool unitGain = p.gain == 1;
    switch (p.order) {
        case 1:
            if (unitGain) {
                const BufferedRc::Stage stage =
                    BufferedRc::size(method, p.sections[0], omega, given);
                return sizedStageOf<BufferedRc>(stage, poleFigures(BufferedRc::figures(stage)));
            } else {
                const AmplifiedRc::Stage stage =
                    AmplifiedRc::size(method, p.sections[0], omega, given, p.gain);
                return sizedStageOf<AmplifiedRc>(stage, poleFigures(AmplifiedRc::figures(stage)));
            }
        case 2:
            if (isNotch(p)) {
                // The notch is recognised before the gain is looked at, so a notch with gain is
                // refused as "gain-split" and never reaches SallenKeyGain.
                if (!unitGain) {
                    return unitGainOnly("The low-pass notch stage");
                }
                return sizedOrRefused<LowPassNotch>(
                    LowPassNotch::size(method, p.sections[0], omega, given), notchFigures);
            }
            if (unitGain) {
                const SallenKey::Stage stage =
                    SallenKey::size(method, coefficientsOf(p.sections[0]), omega, given);
                return sizedStageOf<SallenKey>(stage, pairFigures(SallenKey::figures(stage)));
            }
            return sizedOrRefused<SallenKeyGain>(
                SallenKeyGain::size(method, p.sections[0], omega, given, p.gain), gainPairFigures);
        default:
            // Any order other than 1 or 2 is sized as the third-order stage from the first two
            // sections.
            if (!unitGain) {
                return unitGainOnly("The third-order Sallen-Key stage");
            }
            return sizedOrRefused<ThirdOrderSallenKey>(
                ThirdOrderSallenKey::size(method, p.sections[0], p.sections[1], omega, given),
                thirdOrderFigures);
    }
}

Sized passiveStage(const PlannedStage& p, int method, Extended omega, Extended given) {
    if (isNotch(p)) {
        return noZerosHere("passive", "its zeros need a ladder, not a cascade of sections.");
    }
    // The gain check follows the notch check, so a notch with gain reports "family", not
    // "gain-split".
    if (p.gain != 1) {
        return unitGainOnly("A passive section");
    }
    if (p.order == 2) {
        const Passive::Stage stage =
            Passive::size(method, coefficientsOf(p.sections[0]), omega, given);
        return sizedStageOf<Passive>(stage, pairFigures(Passive::figures(stage)));
    }
    // On the passive tab method 1 fixes the inductance. RcSection would read method 1 as a given
    // R, so that case is refused here instead.
    if (method == 1) {
        return errorAbout("method",
                          "A first-order R-C section has no inductor to fix: give its "
                          "capacitance with \"Fix C\".");
    }
    // Only method 2 reaches this point, so `given` is C.
    const RcSection::Stage stage = RcSection::size(method, p.sections[0], omega, given);
    return sizedStageOf<RcSection>(stage, poleFigures(RcSection::figures(stage)));
}

}  // namespace

std::variant<std::vector<SizedStage>, Finding> sizeCascade(TopologyKind tab,
                                                           const CascadePlan& plan, int method,
                                                           Extended fc, Extended given) {
    // A given value that is not a number must be compared under the guard.
    fp::Guard guard;
    // The negated comparison makes NaN fail, and isfinite rejects an infinity. The same holds for
    // fc below.
    if (!(given > 0) || !std::isfinite(given)) {
        return errorAbout("given", "The fixed part's value must be a number above 0.");
    }
    if (!(fc > 0) || !std::isfinite(fc)) {
        return errorAbout("fc", "The cutoff frequency must be a number above 0 Hz.");
    }
    if (method != 1 && method != 2) {
        return errorAbout("method", "The method must fix the first or the second part.");
    }
    std::vector<SizedStage> stages;
    try {
        // omega is in rad/s: fc = 1000 Hz gives about 6283.19. Any std::exception thrown from here
        // to the end of the loop becomes a Finding, and the stages already built are dropped.
        const Extended omega = fp::checked(2 * std::numbers::pi_v<Extended> * fc);
        for (const PlannedStage& p : plan.stages) {
            // Any tab that is neither multiple-feedback nor Sallen-Key is sized as passive.
            const Sized sized = tab == kindOf<MultipleFeedback>
                                    ? multipleFeedbackStage(p, method, omega, given)
                                : tab == kindOf<SallenKey> ? sallenKeyStage(p, method, omega, given)
                                                           : passiveStage(p, method, omega, given);
            // The first refusal ends the sizing and discards the stages already built.
            if (const auto* refusal = std::get_if<Finding>(&sized)) {
                return *refusal;
            }
            stages.push_back(std::get<SizedStage>(sized));
        }
    } catch (const std::exception& fault) {
        // The field is left empty, because the fault concerns no one field.
        return errorAbout("", std::string("A stage could not be sized: ") + fault.what());
    }
    // An empty plan gives an empty vector.
    return stages;
}

}  // namespace tessaron
