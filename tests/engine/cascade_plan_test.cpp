// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/cascade_plan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>

#include "engine/all_pole_prototypes.h"
#include "mathlib/x87.h"
#include "tests/engine/cascade_reference.h"
#include "tests/support/expect_finding.h"

namespace tessaron {
namespace {

using test::Complex;

// Runs cascadePlan and unwraps the plan. A Finding is reported as a test failure carrying its
// message, and a default-constructed plan is returned. The calling test then goes on and fails on
// its own checks instead of throwing from std::get.
CascadePlan planned(const CascadeRequest& request) {
    auto result = cascadePlan(request);
    if (const Finding* finding = std::get_if<Finding>(&result)) {
        ADD_FAILURE() << finding->message;
        return {};
    }
    return std::get<CascadePlan>(std::move(result));
}

// Counts the complex pole pairs. Integer division drops the real pole of an odd order, so order 7
// gives 3 pairs.
int pairsOf(int order) {
    return order / 2;
}

// Any stage whose order is not 2 is taken as the real pole's stage: order 1 when alone, or order 3
// when folded with a pair.
bool hasRealPole(const PlannedStage& stage) {
    return stage.order != 2;
}

// Every all-pole prototype at every order, planned every way but typed (an
// even order's only ways being its order of Q).
void forEveryPlan(GainSplit split, Extended gain, GainRange range,
                  const std::function<void(const CascadeRequest&, const CascadePlan&)>& check) {
    // Each reference case runs at every order from 1 to kHighestOrder. The cases marked evenOnly
    // (Linkwitz-Riley) skip odd orders.
    for (const test::PrototypeCase& c : test::allPoleCases()) {
        for (int order = 1; order <= kHighestOrder; ++order) {
            if (c.evenOnly && order % 2 != 0) {
                continue;
            }
            for (const StageOrder stageOrder : {StageOrder::RisingQ, StageOrder::FallingQ}) {
                for (const FirstOrderPlace place :
                     {FirstOrderPlace::First, FirstOrderPlace::Last}) {
                    for (const bool fewest : {false, true}) {
                        // An odd order yields 8 plans (2 Q orders, 2 places, folded or not). An
                        // even order has no real pole, so only the First, unfolded variant runs,
                        // giving 2 plans.
                        if (order % 2 == 0 && (place == FirstOrderPlace::Last || fewest)) {
                            continue;  // no real pole to place or fold
                        }
                        // Each case's request carries the placeholder order 2 set in allPoleCases,
                        // so the loop's order replaces it after the request is built.
                        CascadeRequest request{c.request, gain,  split,  stageOrder,
                                               {},        place, fewest, range};
                        request.prototype.order = order;
                        SCOPED_TRACE(::testing::Message()
                                     << c.name << " order " << order << ", "
                                     << (stageOrder == StageOrder::RisingQ ? "rising" : "falling")
                                     << " Q, real pole "
                                     << (place == FirstOrderPlace::First ? "first" : "last")
                                     << (fewest ? ", fewest op-amps" : ""));
                        // Because planned reports any refusal as a failure, every combination is
                        // also checked to be accepted.
                        check(request, planned(request));
                    }
                }
            }
        }
    }
}

// The stages' responses times their gains make G times the prototype's, at
// frequencies below, at and above the cutoff and off the axis.
TEST(CascadePlan, StagesTimesTheirGainsAreTheGainTimesThePrototype) {
    // The points are DC, points on the jw axis below, at and above the unit cutoff, and one point
    // off the axis at 0.5 + 0.8j.
    const Complex points[] = {{0, 0},    {0, 0.3L}, {0, 0.9L},   {0, 1},
                              {0, 1.4L}, {0, 4},    {0.5L, 0.8L}};
    for (const GainSplit split :
         {GainSplit::Equal, GainSplit::AllInFirst, GainSplit::AllInLast, GainSplit::ForHeadroom}) {
        SCOPED_TRACE(static_cast<int>(split));
        forEveryPlan(
            split, 2.5L, GainRange::AnyGain,
            [&](const CascadeRequest& request, const CascadePlan& plan) {
                for (const Complex& s : points) {
                    // Multiplies each stage's gain and each section's response, stage by stage.
                    // Comparing the result with request.gain times the response built from the
                    // prototype's poles checks the section grouping and the gain split in one
                    // ratio.
                    Complex cascade = 1;
                    for (const PlannedStage& stage : plan.stages) {
                        cascade *= stage.gain;
                        for (const PrototypeSection& section : stage.sections) {
                            cascade *= test::sectionResponse(section, s);
                        }
                    }
                    const Complex expected =
                        request.gain * test::prototypeResponse(plan.prototype, s);
                    // A relative error is used, so the bound holds equally at DC and far above the
                    // cutoff, where the response is small.
                    EXPECT_LT(static_cast<double>(std::abs(cascade / expected - 1.0L)), 1e-15)
                        << static_cast<double>(s.imag());
                }
            });
    }
}

// As many stages as asked, each of the order its sections make, the pairs in
// the order of Q asked and the real pole (alone or with the lowest-Q pair) at
// the end asked.
TEST(CascadePlan, StagesInTheOrderAsked) {
    forEveryPlan(
        GainSplit::Equal, 1, GainRange::AnyGain,
        [](const CascadeRequest& request, const CascadePlan& plan) {
            const int order = request.prototype.order;
            const bool odd = order % 2 != 0;
            const bool folded = odd && request.fewestOpAmps && order > 1;
            // Example: order 7 unfolded gives 3 pairs plus the lone real pole, 4 stages. Folded,
            // the real pole joins a pair, leaving 3 stages. Order 1 is never folded because there
            // is no pair to join, so it gives 1 stage.
            const auto expectedStages = static_cast<std::size_t>(pairsOf(order) + (odd && !folded));
            ASSERT_EQ(plan.stages.size(), expectedStages);
            int sectionCount = 0;
            for (const PlannedStage& stage : plan.stages) {
                int stageOrder = 0;
                for (const PrototypeSection& section : stage.sections) {
                    stageOrder += section.order;
                }
                EXPECT_EQ(stage.order, stageOrder);
                sectionCount += stageOrder;
                // Pair number 0 marks exactly the lone first-order stage. A folded order-3 stage
                // carries a nonzero pair number.
                EXPECT_EQ(stage.pairNumber == 0, stage.order == 1);
            }
            // The section orders across all stages must add up to the prototype's order, so no
            // pole is dropped or counted twice.
            EXPECT_EQ(sectionCount, order);
            if (odd) {
                // The real pole's stage must sit at the end named by firstOrderPlace, whether it
                // is alone or folded.
                const PlannedStage& end = request.firstOrderPlace == FirstOrderPlace::First
                                              ? plan.stages.front()
                                              : plan.stages.back();
                EXPECT_EQ(end.order, folded ? 3 : 1);
                if (folded) {
                    ASSERT_EQ(end.sections.size(), 2U);
                    EXPECT_EQ(end.sections[0].order, 1);
                    // The folded pair is held to prototype.sections[1], the section right after
                    // the real pole, and to pair number 1, both in rising-Q numbering.
                    EXPECT_EQ(end.sections[1].quality, plan.prototype.sections[1].quality);
                    EXPECT_EQ(end.pairNumber, 1);
                }
            }
            const PlannedStage* previous = nullptr;
            // Only plain order-2 stages are compared. Skipping the real pole's stage, folded or
            // not, lets the Q order be checked wherever that stage sits. Pair numbers must step by
            // exactly one: rising Q gives 1, 2, 3 and falling gives 3, 2, 1. When pair 1 is
            // folded, the rising sequence starts at 2.
            for (const PlannedStage& stage : plan.stages) {
                if (hasRealPole(stage)) {
                    continue;
                }
                if (previous != nullptr) {
                    if (request.stageOrder == StageOrder::RisingQ) {
                        EXPECT_LE(previous->sections[0].quality, stage.sections[0].quality);
                        EXPECT_EQ(previous->pairNumber + 1, stage.pairNumber);
                    } else {
                        EXPECT_GE(previous->sections[0].quality, stage.sections[0].quality);
                        EXPECT_EQ(previous->pairNumber - 1, stage.pairNumber);
                    }
                }
                previous = &stage;
            }
        });
}

// Multiplies the stage gains from a product of 1, so a plan with no stages gives 1.
Extended productOfGains(const CascadePlan& plan) {
    Extended product = 1;
    for (const PlannedStage& stage : plan.stages) {
        product *= stage.gain;
    }
    return product;
}

// Equal, all in the first and all in the last, each as named and each
// multiplying to G, for a gain above and one below 1.
TEST(CascadePlan, EachNamedSplitAsNamed) {
    for (const Extended gain : {7.5L, 0.2L}) {
        forEveryPlan(GainSplit::Equal, gain, GainRange::AnyGain,
                     [&](const CascadeRequest&, const CascadePlan& plan) {
                         // An equal split gives each of n stages the nth root of G. For example,
                         // 7.5 over 4 stages gives about 1.655 each.
                         const double each =
                             std::pow(static_cast<double>(gain),
                                      1.0 / static_cast<double>(plan.stages.size()));
                         for (const PlannedStage& stage : plan.stages) {
                             // Exact equality with the first stage's gain demands bit-identical
                             // gains, not merely close ones.
                             EXPECT_EQ(stage.gain, plan.stages.front().gain);
                             EXPECT_NEAR(static_cast<double>(stage.gain), each, 1e-14 * each);
                         }
                         // The product and quotient are formed in Extended before the cast, which
                         // is why the bound can be 1e-17.
                         EXPECT_NEAR(static_cast<double>(productOfGains(plan) / gain), 1.0, 1e-17);
                     });
        for (const GainSplit split : {GainSplit::AllInFirst, GainSplit::AllInLast}) {
            forEveryPlan(split, gain, GainRange::AnyGain,
                         [&](const CascadeRequest&, const CascadePlan& plan) {
                             // Only the carrier stage holds G, and every other stage must be
                             // exactly 1.
                             const std::size_t carrier =
                                 split == GainSplit::AllInFirst ? 0 : plan.stages.size() - 1;
                             for (std::size_t i = 0; i < plan.stages.size(); ++i) {
                                 EXPECT_EQ(plan.stages[i].gain, i == carrier ? gain : 1);
                             }
                         });
        }
    }
}

// The peaks of the partial cascades in signal order, each the plan's own
// sections up to and including a stage.
std::vector<Extended> partialPeaks(const CascadePlan& plan) {
    // Sections accumulate across stages, so entry i is the peak of the cascade from the input
    // through stage i. An empty result from cascadePeak counts as 0.
    std::vector<PrototypeSection> upToHere;
    std::vector<Extended> peaks;
    for (const PlannedStage& stage : plan.stages) {
        upToHere.insert(upToHere.end(), stage.sections.begin(), stage.sections.end());
        peaks.push_back(cascadePeak(upToHere).value_or(0));
    }
    return peaks;
}

// Stages that may attenuate put every inner output's peak exactly at the
// filter's output peak, and say nothing.
TEST(CascadePlan, HeadroomPutsEveryInnerPeakAtTheOutputs) {
    for (const Extended gain : {40.0L, 0.05L}) {
        forEveryPlan(
            GainSplit::ForHeadroom, gain, GainRange::AnyGain,
            [&](const CascadeRequest&, const CascadePlan& plan) {
                // An inner output peaks at the cumulative gain times peaks[i], and the filter's
                // output peaks at G times the whole cascade's peak. For example, with G of 40, a
                // first stage peaking at 2 and a whole cascade peaking at 1, the first stage's
                // gain must be 20.
                const std::vector<Extended> peaks = partialPeaks(plan);
                const Extended output = gain * peaks.back();
                Extended cumulative = 1;
                for (std::size_t i = 0; i < plan.stages.size(); ++i) {
                    cumulative *= plan.stages[i].gain;
                    EXPECT_NEAR(static_cast<double>(cumulative * peaks[i] / output), 1.0, 1e-12)
                        << i;
                }
                // AnyGain sets no bound, so headroom can always be met and no warning may appear.
                EXPECT_TRUE(plan.notes.empty());
            });
    }
}

// Formats a ratio in dB to two decimals, the same text searched for in the plan's notes. A ratio
// of 2 gives "6.02".
std::string decibels(long double ratio) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", 20 * std::log10(static_cast<double>(ratio)));
    return text;
}

// Stages that cannot attenuate (Sallen-Key) after a partial cascade that
// peaks above G times the filter's peak, or that cannot amplify (passive)
// after one that peaks above the filter's: those inner outputs as low as the
// range lets them, each said with its excess in dB, held here to the peaks
// found by sampling.
TEST(CascadePlan, HeadroomTheRangeCannotKeepIsSaidInDecibels) {
    // A Chebyshev request with its cutoff at -3 dB and its order set per case.
    const auto chebyshev = [](Extended rippleDb, int order) {
        PrototypeRequest r = test::chebyshevAt(rippleDb, CutoffPoint::MinusThreeDb);
        r.order = order;
        return r;
    };
    const PrototypeRequest butterworth{ResponseFamily::Butterworth, 10};
    constexpr GainRange sallenKey = GainRange::AtLeastOne;
    constexpr GainRange passive = GainRange::AtMostOne;
    const struct {
        const char* what;
        PrototypeRequest prototype;
        StageOrder stageOrder;
        GainRange range;
        Extended gain;
        std::size_t notes;
    } cases[] = {
        {"Chebyshev 3 dB order 6, falling Q, Sallen-Key, unity gain", chebyshev(3, 6),
         StageOrder::FallingQ, sallenKey, 1, 2},
        {"Chebyshev 0.5 dB order 8, falling Q, Sallen-Key, gain 2", chebyshev(0.5L, 8),
         StageOrder::FallingQ, sallenKey, 2, 3},
        {"Butterworth order 10, falling Q, Sallen-Key, unity gain", butterworth,
         StageOrder::FallingQ, sallenKey, 1, 4},
        {"Butterworth order 10, rising Q, Sallen-Key, unity gain", butterworth, StageOrder::RisingQ,
         sallenKey, 1, 0},
        {"Chebyshev 3 dB order 6, falling Q, Sallen-Key, gain 100", chebyshev(3, 6),
         StageOrder::FallingQ, sallenKey, 100, 0},
        {"Chebyshev 3 dB order 6, falling Q, passive, gain 0.5", chebyshev(3, 6),
         StageOrder::FallingQ, passive, 0.5L, 2},
        {"Chebyshev 3 dB order 6, rising Q, passive, gain 0.5", chebyshev(3, 6),
         StageOrder::RisingQ, passive, 0.5L, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CascadeRequest request{c.prototype, c.gain, GainSplit::ForHeadroom, c.stageOrder};
        request.stageGains = c.range;
        const CascadePlan plan = planned(request);
        std::vector<PrototypeSection> upToHere;
        std::vector<long double> sampled;
        for (const PlannedStage& stage : plan.stages) {
            upToHere.insert(upToHere.end(), stage.sections.begin(), stage.sections.end());
            // The peaks come from sampledPeak, which is computed apart from the planner's
            // cascadePeak.
            sampled.push_back(test::sampledPeak(upToHere));
        }
        const long double output = c.gain * sampled.back();
        // The least a stage's cumulative gain can be, with every gain before
        // it at the range's bound of 1, and all of G to come.
        const double least = c.range == sallenKey ? 1 : static_cast<double>(c.gain);
        Extended cumulative = 1;
        std::size_t over = 0;
        for (std::size_t i = 0; i < plan.stages.size(); ++i) {
            SCOPED_TRACE(i);
            if (c.range == sallenKey) {
                EXPECT_GE(plan.stages[i].gain, 1);
            } else {
                EXPECT_LE(plan.stages[i].gain, 1);
            }
            cumulative *= plan.stages[i].gain;
            const long double ratio = cumulative * sampled[i] / output;
            // A stage within 1e-9 of the output's peak needs no note. A stage above it must sit at
            // the least cumulative gain the range allows and get a warning, with the notes read in
            // stage order.
            if (ratio < 1 + 1e-9L) {
                continue;
            }
            EXPECT_NEAR(static_cast<double>(cumulative), least, 1e-15 * least);
            ASSERT_LT(over, plan.notes.size());
            const Finding& note = plan.notes[over++];
            EXPECT_EQ(note.severity, Severity::Warning);
            EXPECT_EQ(note.field, "gain-split");
            // The note must name the stage counting from one and give its excess as decibels
            // formats it, for example "stage 2 peaks 6.02 dB above".
            EXPECT_NE(note.message.find("stage " + std::to_string(i + 1) + " peaks " +
                                        decibels(ratio) + " dB above"),
                      std::string::npos)
                << note.message;
        }
        // Every note must be matched to an over-peak stage, with no extra notes and no missing
        // ones.
        EXPECT_EQ(over, c.notes);
        EXPECT_EQ(plan.notes.size(), c.notes);
        // Even when the range holds stages back, the gains must still multiply to G.
        EXPECT_NEAR(static_cast<double>(productOfGains(plan) / c.gain), 1.0, 1e-15);
    }
}

// The pairs in the order typed, by their numbers in rising Q; with the
// fewest op-amps the first pair goes with the real pole wherever typed.
TEST(CascadePlan, PairsInTheOrderTyped) {
    const struct {
        int order;
        std::vector<int> typed;
        bool fewest;
        FirstOrderPlace place;
        // With the fewest op-amps, pair 1 moves with the real pole to the place asked, and the
        // other pairs keep their typed order. For example, order 9 typed {4, 2, 1, 3} with the
        // real pole last gives {4, 2, 3, 1}.
        std::vector<int> expectedPairs;  // 0 for the real pole's stage
    } cases[] = {
        {6, {3, 1, 2}, false, FirstOrderPlace::First, {3, 1, 2}},
        {7, {2, 3, 1}, false, FirstOrderPlace::Last, {2, 3, 1, 0}},
        {7, {2, 1, 3}, true, FirstOrderPlace::First, {1, 2, 3}},
        {9, {4, 2, 1, 3}, true, FirstOrderPlace::Last, {4, 2, 3, 1}},
        {1, {}, false, FirstOrderPlace::First, {0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order);
        CascadeRequest request{{ResponseFamily::Legendre, c.order}, 1};
        request.stageOrder = StageOrder::AsTyped;
        request.typedOrder = c.typed;
        request.fewestOpAmps = c.fewest;
        request.firstOrderPlace = c.place;
        const CascadePlan plan = planned(request);
        ASSERT_EQ(plan.stages.size(), c.expectedPairs.size());
        // In an odd prototype the real pole occupies sections[0], so pair k is sections[k]. In an
        // even one, pair k is sections[k - 1].
        const std::size_t pairsStart = c.order % 2 != 0 ? 1 : 0;
        for (std::size_t i = 0; i < plan.stages.size(); ++i) {
            const PlannedStage& stage = plan.stages[i];
            EXPECT_EQ(stage.pairNumber, c.expectedPairs[i]) << i;
            if (stage.pairNumber > 0) {
                const PrototypeSection& pair =
                    plan.prototype
                        .sections[pairsStart + static_cast<std::size_t>(stage.pairNumber) - 1];
                // back() is the pair's section even in a folded stage, where the real pole's
                // section comes first.
                EXPECT_EQ(stage.sections.back().quality, pair.quality) << i;
            }
        }
    }
}

// Each bad request refused with the field it is about and nothing else
// returned; the limits themselves and a typed order that is not used taken.
TEST(CascadePlan, RefusesWhatItCannotPlanAndTakesTheRest) {
    constexpr Extended nan = std::numeric_limits<Extended>::quiet_NaN();
    constexpr Extended inf = std::numeric_limits<Extended>::infinity();
    // Builds a Butterworth request with a typed stage order, for the stage-order refusals.
    const auto typed = [](int order, std::vector<int> numbers) {
        CascadeRequest r{{ResponseFamily::Butterworth, order}, 1};
        r.stageOrder = StageOrder::AsTyped;
        r.typedOrder = std::move(numbers);
        return r;
    };
    // Builds a Bessel order-5 request with a bounded stage-gain range, for the gain refusals.
    const auto ranged = [](Extended gain, GainRange range) {
        CascadeRequest r{{ResponseFamily::Bessel, 5}, gain};
        r.stageGains = range;
        return r;
    };
    const auto rippled = [](Extended rippleDb) {
        return CascadeRequest{{ResponseFamily::Chebyshev, 4, rippleDb}, 1};
    };
    CascadeRequest ellipticFolded{{ResponseFamily::Elliptic, 5}, 1};
    ellipticFolded.fewestOpAmps = true;
    CascadeRequest ellipticFoldedEven{{ResponseFamily::InverseChebyshev, 6}, 1};
    ellipticFoldedEven.fewestOpAmps = true;
    // The typed list {7, 7} would be refused, but FallingQ means it is never read, so the request
    // must be taken.
    CascadeRequest unusedTyped = typed(6, {7, 7});
    unusedTyped.stageOrder = StageOrder::FallingQ;
    const struct {
        const char* what;
        CascadeRequest request;
        const char* field;
    } cases[] = {
        {"order 0", {{ResponseFamily::Butterworth, 0}, 1}, "order"},
        {"order 13", {{ResponseFamily::Legendre, 13}, 1}, "order"},
        {"odd Linkwitz-Riley", {{ResponseFamily::LinkwitzRiley, 7}, 1}, "order"},
        {"ripple below 0.001 dB", rippled(0.0009L), "ripple-db"},
        {"ripple above 3 dB", rippled(3.01L), "ripple-db"},
        {"elliptic order 1", {{ResponseFamily::Elliptic, 1}, 1}, "order"},
        {"inverse Chebyshev order 13", {{ResponseFamily::InverseChebyshev, 13}, 1}, "order"},
        {"elliptic ripple above 3 dB", {{ResponseFamily::Elliptic, 4, 3.01L}, 1}, "ripple-db"},
        {"elliptic As not above Ap",
         {{ResponseFamily::Elliptic, 4, 1, 1}, 1},
         "stop-attenuation-db"},
        {"elliptic real pole folded", ellipticFolded, "fewest-op-amps"},
        {"elliptic", {{ResponseFamily::Elliptic, 4}, 1}, nullptr},
        {"inverse Chebyshev folded, even", ellipticFoldedEven, nullptr},
        {"gain 0", {{ResponseFamily::Butterworth, 4}, 0}, "gain"},
        {"gain negative", {{ResponseFamily::Butterworth, 4}, -2}, "gain"},
        {"gain infinite", {{ResponseFamily::Butterworth, 4}, inf}, "gain"},
        {"gain minus infinity", {{ResponseFamily::Butterworth, 4}, -inf}, "gain"},
        {"gain not a number", {{ResponseFamily::Butterworth, 4}, nan}, "gain"},
        {"gain before order", {{ResponseFamily::Butterworth, 40}, nan}, "gain"},
        {"attenuating Sallen-Key", ranged(0.999L, GainRange::AtLeastOne), "gain"},
        {"amplifying passive", ranged(1.001L, GainRange::AtMostOne), "gain"},
        {"pair named twice", typed(6, {1, 1, 2}), "stage-order"},
        {"pair left out", typed(6, {1, 2}), "stage-order"},
        {"pair 0", typed(6, {0, 1, 2}), "stage-order"},
        {"no such pair", typed(6, {1, 2, 4}), "stage-order"},
        {"a pair of order 1", typed(1, {1}), "stage-order"},
        {"unity Sallen-Key", ranged(1, GainRange::AtLeastOne), nullptr},
        {"unity passive", ranged(1, GainRange::AtMostOne), nullptr},
        {"typed but not used", unusedTyped, nullptr},
        {"typed order 12", typed(12, {6, 5, 4, 3, 2, 1}), nullptr},
    };
    // Each call, including one refused on a NaN or infinite input, must leave the x87 control word
    // as it found it.
    const std::uint16_t loadedWord = x87::readControlWord();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto result = cascadePlan(c.request);
        EXPECT_EQ(x87::readControlWord(), loadedWord);
        // A null field means the request must be taken. Otherwise it must be refused with a
        // Finding about exactly that field.
        testing::expectRefusedAbout(result, c.field);
    }
}

TEST(GainFromDb, PowersOfTenOfATwentiethAndNothingBeyondTheRange) {
    const struct {
        long double db;
        long double gain;
    } cases[] = {
        {0, 1},         {20, 10},
        {-40, 0.01L},   {6.020599913279623904L, 2},
        {4000, 1e200L}, {1e6L, std::numeric_limits<long double>::infinity()},
        {-1e6L, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<double>(c.db));
        const Extended gain = gainFromDb(c.db);
        // Infinite and zero results are compared exactly, because a ratio against them carries no
        // meaning.
        if (std::isinf(c.gain) || c.gain == 0) {
            EXPECT_EQ(gain, c.gain);
        } else {
            EXPECT_NEAR(static_cast<double>(gain / c.gain), 1.0, 1e-17);
        }
    }
    EXPECT_TRUE(std::isnan(gainFromDb(std::numeric_limits<Extended>::quiet_NaN())));
}

}  // namespace
}  // namespace tessaron
