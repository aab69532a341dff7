// SPDX-License-Identifier: GPL-3.0-or-later

#include "studies/design_path/path_families.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "tests/support/path_texts.h"

namespace tessaron {
namespace {

using Texts = DesignPathTexts;
constexpr auto* changed = &testing::changedPath;

// Runs the study at the given fields and returns its prototype; when none comes, the failure is
// recorded and a default prototype is returned, so the caller's later checks fail rather than the
// test stopping here.
PathPrototype designed(const Texts& texts, TopologyKind tab) {
    const DesignPathStudy study =
        studyDesignPath(texts, tab, 1, testing::tabFields("1000", "10000", "1e-8"), ".");
    EXPECT_TRUE(study.prototype) << study.failure;
    return study.prototype.value_or(PathPrototype{});
}

// The design's family first and then every other the same request makes at
// the same gain; each step settles at the design's gain at DC.
TEST(PathFamilies, EveryFamilyAskedTheSameWaySettlesAtTheDesignsGain) {
    const struct {
        const char* what;
        Texts texts;
        TopologyKind tab;
        std::vector<ResponseFamily> families;
        // The step's expected level at DC: the design's gain of 10 for the active filter, and 0.5
        // for the ladder, whose equal source and load resistances halve the voltage.
        double finalValue;
    } cases[] = {
        {"elliptic 5 of gain 10, compared: no Linkwitz-Riley of odd order",
         changed({{&Texts::family, "elliptic"},
                  {&Texts::order, "5"},
                  {&Texts::rippleDb, "0.1"},
                  {&Texts::gain, "10"},
                  {&Texts::cutoff, "pass-band-edge"}}),
         kindOf<SallenKey>,
         {ResponseFamily::Elliptic, ResponseFamily::Butterworth, ResponseFamily::Chebyshev,
          ResponseFamily::Bessel, ResponseFamily::Legendre, ResponseFamily::InverseChebyshev},
         10},
        {"a Butterworth ladder between equal ends, compared at order 4",
         changed({{&Texts::order, "4"}, {&Texts::passiveCircuit, "ladder-t"}}),
         kindOf<Passive>,
         {ResponseFamily::Butterworth, ResponseFamily::Chebyshev, ResponseFamily::Bessel,
          ResponseFamily::Legendre, ResponseFamily::LinkwitzRiley, ResponseFamily::Elliptic,
          ResponseFamily::InverseChebyshev},
         0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<PathFamilyDelayAndStep> shown =
            pathDelayAndStep(designed(c.texts, c.tab), true);
        std::vector<ResponseFamily> families;
        for (const PathFamilyDelayAndStep& family : shown) {
            families.push_back(family.family);
            SCOPED_TRACE(static_cast<int>(family.family));
            // A family that cannot be shown holds Unshowable instead of figures, and its reason is
            // printed with the failure.
            const auto* figures = std::get_if<DelayAndStep>(&family.outcome);
            ASSERT_NE(figures, nullptr) << std::get<Unshowable>(family.outcome).reason;
            // The computed final value must match almost exactly, while the last step sample gets
            // 0.1 %, as the simulated step may not have fully arrived by its end.
            EXPECT_NEAR(figures->finalValue, c.finalValue, 1e-12 * std::abs(c.finalValue));
            EXPECT_NEAR(figures->step.back().y, c.finalValue, 1e-3 * std::abs(c.finalValue));
            EXPECT_TRUE(figures->stepFigures.settlingTime01);
        }
        // Checks both which families appear and their order: the design's own first, and
        // Linkwitz-Riley absent for the odd order 5.
        EXPECT_EQ(families, c.families);
    }
}

}  // namespace
}  // namespace tessaron
