// SPDX-License-Identifier: GPL-3.0-or-later

#include "studies/as_built/best_fit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "studies/as_built/standard_build.h"
#include "studies/circuit/circuit_model.h"
#include "studies/responses/design_biquads.h"
#include "tests/support/design_at_1khz.h"
#include "tests/support/rounding_survey.h"

namespace tessaron {
namespace {

double worstPercent(const StageRow& row) {
    return std::max(std::fabs(*row.frequencyDeviationPercent),
                    std::fabs(*row.qualityDeviationPercent));
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The stage's gain at DC, as its biquad has it.
double gainOf(TopologyKind topology, std::span<const double> values) {
    const Biquad b = stageBiquad(topology, values);
    return std::fabs(b.k / b.b0);
}

// Over every design of the survey and each series pair: no stage's worst
// error of fn and Q is larger with the best fit than with each part
// rounded alone, and the typical stage's is less than half as large. The
// stage's gain moves no more than its fn or Q.
TEST(BestFit, NeverWorseThanNearestRoundingOverTheSurvey) {
    const std::vector<testing::SurveyDesign> designs = testing::roundingSurvey();
    for (const SeriesChoice& series : testing::kSurveySeries) {
        SCOPED_TRACE(std::string(seriesName(series.resistors)) + "/" +
                     std::string(seriesName(series.capacitors)));
        std::vector<double> nearestErrors;
        std::vector<double> fitErrors;
        for (const testing::SurveyDesign& d : designs) {
            const StandardBuild nearest = chooseStandardValues(d.parts, series);
            const StandardBuild fit =
                chooseStandardValues(d.parts, series, Rounding::BestFit, {d.fixed, {}});
            ASSERT_TRUE(fit.complete()) << d.name;
            for (std::size_t s = 0; s < fit.stages.size(); ++s) {
                const double n = worstPercent(nearest.stages[s]);
                const double f = worstPercent(fit.stages[s]);
                EXPECT_LE(f, n + 1e-9) << d.name << ", Unit " << s;
                const std::size_t parts = partSpecs(d.parts.topology).size();
                const double gain =
                    gainOf(d.parts.topology, std::span(fit.chosenValues).subspan(s * parts, parts));
                EXPECT_LE(std::fabs(gain / gainOf(d.parts.topology,
                                                  d.parts.stageValues(static_cast<int>(s))) -
                                    1) *
                              100,
                          f + 1e-9)
                    << d.name << ", Unit " << s;
                nearestErrors.push_back(n);
                fitErrors.push_back(f);
            }
        }
        EXPECT_LT(median(fitErrors), median(nearestErrors) / 2);
    }
}

// The highest-Q stage of an order-8 Chebyshev, multiple-feedback "Fix Rx"
// 10 kOhm at 1 kHz, E24 resistors and E12 capacitors: each part rounded
// alone puts fn 2.48 % low; fitted, fn, Q and the gain are all within a
// third of that (0.78 %).
TEST(BestFit, BringsTheHighestQStageOfChebyshev8Home) {
    CoefficientTables tables;
    tables.Fill();
    const DesignParts design =
        sizeDesign(tables, kindOf<MultipleFeedback>, testing::requestAt1kHz(), 1, Chebyshev, 8);
    const SeriesChoice series{Series::E24, Series::E12};
    const StandardBuild nearest = chooseStandardValues(design, series);
    const StandardBuild fit = chooseStandardValues(design, series, Rounding::BestFit,
                                                   {partsFixedBy(design.topology, 1, 4), {}});
    EXPECT_NEAR(*nearest.stages[3].frequencyDeviationPercent, -2.48, 0.005);
    EXPECT_LT(worstPercent(fit.stages[3]), 2.48 / 3);
}

// A passive section with L fixed at 10 mH and C from E12 has its fn set by
// the C chosen, and many resistors share that worst error: the fit still
// takes the R that gives Q best, within half the widest E96 step
// (sqrt(137 / 133) = 1.0149).
TEST(BestFit, WhereAHeldPartSetsFnQIsStillFitted) {
    for (const testing::SurveyDesign& d : testing::roundingSurvey()) {
        if (d.parts.topology != kindOf<Passive> || !d.fixed[1] || d.parts.values[1] != 10e-3) {
            continue;
        }
        const StandardBuild fit = chooseStandardValues(d.parts, {Series::E96, Series::E12},
                                                       Rounding::BestFit, {d.fixed, {}});
        for (const StageRow& stage : fit.stages) {
            EXPECT_LE(std::fabs(*stage.qualityDeviationPercent), 1.49)
                << d.name << ", Unit " << stage.stage;
        }
    }
}

struct HeldCase {
    const char* name;
    TopologyKind topology;
    int method;
    SeriesChoice series;
    std::size_t part;  // the part the method fixes
};

// A part the user fixed at a standard value stays there in every stage,
// whatever the best fit does around it; on the passive tab whether or not
// it is the one of the coarser series.
TEST(BestFit, APartFixedAtAStandardValueStays) {
    CoefficientTables tables;
    tables.Fill();
    const HeldCase cases[] = {
        {"multiple-feedback C2", kindOf<MultipleFeedback>, 2, {Series::E96, Series::E12}, 4},
        {"Sallen-Key C2", kindOf<SallenKey>, 2, {Series::E24, Series::E12}, 3},
        {"passive L, the finer", kindOf<Passive>, 1, {Series::E24, Series::E12}, 1},
        {"passive C, the finer", kindOf<Passive>, 2, {Series::E6, Series::E24}, 2},
    };
    for (const HeldCase& c : cases) {
        SCOPED_TRACE(c.name);
        const DesignParts design =
            sizeDesign(tables, c.topology, testing::requestAt1kHz(), c.method, Chebyshev, 8);
        const StandardBuild fit =
            chooseStandardValues(design, c.series, Rounding::BestFit,
                                 {partsFixedBy(c.topology, c.method, design.stageCount()), {}});
        const std::size_t n = partSpecs(c.topology).size();
        for (int stage = 0; stage < design.stageCount(); ++stage) {
            const std::size_t i = static_cast<std::size_t>(stage) * n + c.part;
            EXPECT_EQ(fit.chosenValues[i], design.values[i]) << "Unit " << stage;
        }
    }
}

// With a real op-amp's figures as the evaluator, the fit aims at what that
// op-amp makes of the exact values and measures with it: never worse there
// than nearest rounding, and not the ideal op-amp's fit.
TEST(BestFit, AimsAtWhatTheEvaluatorGives) {
    CoefficientTables tables;
    tables.Fill();
    const DesignParts design =
        sizeDesign(tables, kindOf<SallenKey>, testing::requestAt1kHz(), 1, Chebyshev, 8);
    const OpAmpModel slow{OpAmpKind::Real, 100e3, 100, 0};
    const StageEvaluator real = [&](std::span<const double> v) {
        return stageFigures(design.topology, v, slow);
    };
    const SeriesChoice series{Series::E96, Series::E12};
    const std::vector<bool> fixed = partsFixedBy(design.topology, 1, 4);
    const StandardBuild nearest = chooseStandardValues(design, series);
    const StandardBuild withReal =
        chooseStandardValues(design, series, Rounding::BestFit, {fixed, real});
    const StandardBuild withIdeal =
        chooseStandardValues(design, series, Rounding::BestFit, {fixed, {}});
    EXPECT_NE(withReal.chosenValues, withIdeal.chosenValues);
    const std::size_t n = partSpecs(design.topology).size();
    for (int stage = 0; stage < 4; ++stage) {
        const auto part = [&](const StandardBuild& b) {
            return std::span<const double>(b.chosenValues).subspan(stage * n, n);
        };
        const BiquadFigures target = *real(design.stageValues(stage));
        EXPECT_LE(figureErrors(*real(part(withReal)), target).worst(),
                  figureErrors(*real(part(nearest)), target).worst())
            << "Unit " << stage;
    }
}

TEST(BestFit, PartsFixedByTheMethod) {
    EXPECT_EQ(partsFixedBy(kindOf<SallenKey>, 1, 2),
              (std::vector<bool>{true, true, false, false, true, true, false, false}));
    EXPECT_EQ(partsFixedBy(kindOf<Passive>, 2, 1), (std::vector<bool>{false, false, true}));
    EXPECT_THROW(partsFixedBy(kindOf<Passive>, 3, 1), std::invalid_argument);
}

}  // namespace
}  // namespace tessaron
