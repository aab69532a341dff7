// SPDX-License-Identifier: GPL-3.0-or-later

#include "studies/circuit/minimum_gbw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <tuple>

#include "studies/circuit/circuit_model.h"
#include "studies/design_path/design_path_study.h"
#include "studies/responses/size_design.h"
#include "tests/support/design_at_1khz.h"
#include "tests/support/every_design.h"
#include "tests/support/path_texts.h"

namespace tessaron {
namespace {

using testing::NamedDesign;

bool withinOnePercent(TopologyKind t, std::span<const double> values, double gbwHz,
                      double dcGainDb = kDefaultDcGainDb) {
    const auto ideal = stageFigures(t, values, {});
    const auto real = stageFigures(t, values, {OpAmpKind::Real, gbwHz, dcGainDb, 0});
    return real && std::fabs(real->naturalFrequency / ideal->naturalFrequency - 1) <= 0.01 &&
           std::fabs(real->quality / ideal->quality - 1) <= 0.01;
}

// The minimum meets 1 % and the 3-digit number below it does not, for every
// stage of every active design.
TEST(MinimumGbw, IsTheLeastThreeDigitGbwThatKeepsFnAndQWithinOnePercent) {
    for (const NamedDesign& d : testing::everyDesign()) {
        if (d.parts.topology == kindOf<Passive>) {
            continue;
        }
        SCOPED_TRACE(d.name);
        for (int s = 0; s < d.parts.stageCount(); ++s) {
            const auto values = d.parts.stageValues(s);
            const auto m = minimumGbw(d.parts.topology, values, {});
            ASSERT_TRUE(m && m->hertz);
            const StandardValue& v = *m->hertz;
            ASSERT_TRUE(v.significand >= 100 && v.significand <= 999);
            EXPECT_TRUE(withinOnePercent(d.parts.topology, values, v.value));
            const StandardValue below = v.significand == 100
                                            ? fromDigits(999, v.exponent - 1)
                                            : fromDigits(v.significand - 1, v.exponent);
            EXPECT_FALSE(withinOnePercent(d.parts.topology, values, below.value));
        }
    }
}

// Above the minimum every GBW keeps both figures within 1 %, looked at 20
// times a decade up to the highest, for every stage of every active design
// and DC gains from the lowest that leaves most stages a minimum to well above
// the default: the figures may go out and come back as the GBW falls, so the
// minimum is where they leave for the last time.
TEST(MinimumGbw, HoldsAtEveryHigherGbw) {
    for (const NamedDesign& d : testing::everyDesign()) {
        if (d.parts.topology == kindOf<Passive>) {
            continue;
        }
        for (const double a0 : {60.0, 90.0, kDefaultDcGainDb, 140.0}) {
            SCOPED_TRACE(d.name + ", A0 " + std::to_string(a0));
            for (int s = 0; s < d.parts.stageCount(); ++s) {
                const auto values = d.parts.stageValues(s);
                const auto m = minimumGbw(d.parts.topology, values, {OpAmpKind::Real, 1, a0, 0});
                ASSERT_TRUE(m);
                if (!m->hertz) {
                    EXPECT_FALSE(withinOnePercent(d.parts.topology, values, kHighestGbwHz, a0));
                    continue;
                }
                for (double g = m->hertz->value; g <= kHighestGbwHz; g *= std::pow(10, 0.05)) {
                    ASSERT_TRUE(withinOnePercent(d.parts.topology, values, g, a0)) << g;
                }
            }
        }
    }
}

// At A0 = 90 dB the last stage of the multiple-feedback Chebyshev 8 has Q
// 1.24 % low at any high GBW; only near 2 MHz does the GBW's own shift of Q
// cancel it, and every faster op-amp misses again. No GBW is enough, and the
// DC gain is why; so also for the Sallen-Key Butterworth 8 at 60 dB.
TEST(MinimumGbw, HasNoneWhereTheDcGainAloneMissesOnePercentAtHighGbw) {
    const auto designs = testing::everyDesign();
    for (const auto& [name, stage, a0] : {std::tuple{"multiple-feedback Chebyshev 8", 3, 90.0},
                                          std::tuple{"Sallen-Key Butterworth 8", 3, 60.0}}) {
        SCOPED_TRACE(name);
        const auto d = std::find_if(designs.begin(), designs.end(),
                                    [&](const NamedDesign& n) { return n.name == name; });
        ASSERT_NE(d, designs.end());
        const auto values = d->parts.stageValues(stage);
        ASSERT_FALSE(withinOnePercent(d->parts.topology, values, 1e7, a0));
        const auto m = minimumGbw(d->parts.topology, values, {OpAmpKind::Real, 1e6, a0, 0});
        ASSERT_TRUE(m);
        EXPECT_FALSE(m->reachable());
        EXPECT_EQ(m->shortfall, GbwShortfall::DcGain);
    }
}

// Far below the usual frequencies (fc 3E-23 Hz and 1E-100 Hz with 10 kOhm
// and 10 nF) every stage still has its least 3-digit minimum, its digits and
// its value one number, found in a bounded number of steps.
TEST(MinimumGbw, IsFoundForStagesFarBelowTheUsualFrequencies) {
    CoefficientTables tables;
    tables.Fill();
    for (const long double fc : {3e-23L, 1e-100L}) {
        SCOPED_TRACE(static_cast<double>(fc));
        DesignRequest request = testing::requestAt1kHz();
        request.Fc = fc;
        request.Omega = fc * 6.283185307179586477L;
        const DesignParts d =
            sizeDesign(tables, kindOf<MultipleFeedback>, request, 1, Butterworth, 8);
        const auto stages = minimumGbws(d.topology, d.values, {OpAmpKind::Real, 1e6, 100, 0});
        ASSERT_EQ(stages.size(), 4u);
        for (int s = 0; s < 4; ++s) {
            const auto& m = stages[static_cast<std::size_t>(s)];
            ASSERT_TRUE(m && m->hertz);
            const StandardValue& v = *m->hertz;
            ASSERT_TRUE(v.significand >= 100 && v.significand <= 999);
            EXPECT_EQ(v.value,
                      std::stod(std::to_string(v.significand) + "e" + std::to_string(v.exponent)));
            EXPECT_TRUE(withinOnePercent(d.topology, d.stageValues(s), v.value));
            EXPECT_FALSE(withinOnePercent(d.topology, d.stageValues(s), v.value * 0.99));
        }
    }
}

// Higher-Q stages need more GBW: the stages of a Chebyshev design, whose Q
// rises stage by stage, need more and more; the last, most.
TEST(MinimumGbw, RisesWithTheStagesQ) {
    for (const NamedDesign& d : testing::everyDesign()) {
        if (d.parts.topology == kindOf<Passive> || d.name.find("Chebyshev") == std::string::npos) {
            continue;
        }
        SCOPED_TRACE(d.name);
        const auto stages = minimumGbws(d.parts.topology, d.parts.values, {});
        for (std::size_t s = 1; s < stages.size(); ++s) {
            EXPECT_GT(stages[s]->hertz->value, stages[s - 1]->hertz->value);
        }
        EXPECT_EQ(mostDemandingStage(stages), static_cast<int>(stages.size()) - 1);
    }
}

// At A0 = 20 dB the finite gain alone moves fn or Q beyond 1 %: no GBW helps.
// A stage at 10 GHz needs more than the highest GBW. A passive stage needs none.
TEST(MinimumGbw, SaysWhereNoGbwIsEnoughOrNoneIsNeeded) {
    const auto designs = testing::everyDesign();
    const DesignParts& mfb = designs[0].parts;  // multiple-feedback Butterworth 2
    const auto beyond = minimumGbw(mfb.topology, mfb.values, {OpAmpKind::Real, 1, 20, 0});
    ASSERT_TRUE(beyond);
    EXPECT_FALSE(beyond->reachable());
    EXPECT_EQ(beyond->shortfall, GbwShortfall::DcGain);
    const std::vector<std::optional<MinimumGbw>> stages = {MinimumGbw{fromDigits(100, 4)}, *beyond,
                                                           std::nullopt};
    EXPECT_EQ(mostDemandingStage(stages), 1);
    CoefficientTables tables;
    tables.Fill();
    DesignRequest request = testing::requestAt1kHz();
    request.Fc = 10e9;
    request.Omega = request.Fc * 6.283185307179586477L;
    const DesignParts fast = sizeDesign(tables, mfb.topology, request, 1, Butterworth, 2);
    const auto faster = minimumGbw(fast.topology, fast.values, {});
    ASSERT_TRUE(faster);
    EXPECT_FALSE(faster->reachable());
    EXPECT_EQ(faster->shortfall, GbwShortfall::Bandwidth);
    const DesignParts& passive = designs.back().parts;
    EXPECT_FALSE(minimumGbw(passive.topology, passive.stageValues(0), {}));
    EXPECT_FALSE(minimumGbw(mfb.topology, mfb.values, {OpAmpKind::Real, 1, 300, 0}));
}

bool shapeWithinOnePercent(const StageShape& stage, std::span<const double> values, double gbwHz) {
    const auto ideal = pairFigures(stage, values);
    const auto real = pairFigures(stage, values, {OpAmpKind::Real, gbwHz, kDefaultDcGainDb, 0});
    return ideal && real &&
           std::fabs(real->naturalFrequency / ideal->naturalFrequency - 1) <= 0.01 &&
           std::fabs(real->quality / ideal->quality - 1) <= 0.01;
}

// The stages a design path builds beyond a tab's: the least GBW is the least
// 3-digit one that keeps the pole pair's fn and Q within 1 % (notch stages,
// third-order stages, Sallen-Key and multiple-feedback stages with gain);
// a real pole alone has no pair, and so no minimum.
TEST(MinimumGbw, OfEveryStageADesignPathBuilds) {
    const std::vector<testing::ActivePathCase> cases = testing::activePathCases();
    std::set<std::string_view> kinds;
    for (const auto& c : cases) {
        const DesignPathStudy study =
            studyDesignPath(c.texts, c.tab, 1, testing::tabFields("20000", "10000", "1e-9"), ".");
        ASSERT_TRUE(study.designed()) << study.failure;
        const CascadeShape& shape = study.circuit->shape;
        for (std::size_t s = 0; s < shape.stages.size(); ++s) {
            const StageShape& stage = shape.stages[s];
            SCOPED_TRACE(stage.name);
            const auto values =
                std::span<const double>(study.circuit->values)
                    .subspan(shape.firstPart(static_cast<int>(s)), stage.parts.size());
            const auto m = minimumGbw(stage, values, {});
            if (study.stages[s].naturalHz == 0) {
                EXPECT_FALSE(m);
                continue;
            }
            kinds.insert(stage.name);
            ASSERT_TRUE(m && m->hertz);
            const StandardValue& v = *m->hertz;
            EXPECT_TRUE(shapeWithinOnePercent(stage, values, v.value));
            const StandardValue below = v.significand == 100
                                            ? fromDigits(999, v.exponent - 1)
                                            : fromDigits(v.significand - 1, v.exponent);
            EXPECT_FALSE(shapeWithinOnePercent(stage, values, below.value));
        }
    }
    EXPECT_EQ(kinds.size(), 4U);
}

}  // namespace
}  // namespace tessaron
