// SPDX-License-Identifier: GPL-3.0-or-later

#include "studies/as_built/best_fit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "studies/as_built/local_fit.h"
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

// The worst relative error of fn, Q and the gain of `values` against `exact`,
// straight from the stage's biquad.
double worstError(TopologyKind topology, std::span<const double> values,
                  std::span<const double> exact) {
    const BiquadFigures f = figuresOf(stageBiquad(topology, values));
    const BiquadFigures e = figuresOf(stageBiquad(topology, exact));
    return std::max({std::fabs(f.naturalFrequency / e.naturalFrequency - 1),
                     std::fabs(f.quality / e.quality - 1),
                     std::fabs(gainOf(topology, values) / gainOf(topology, exact) - 1)});
}

std::vector<double> valuesOf(std::span<const StandardValue> values) {
    std::vector<double> v;
    for (const StandardValue& s : values) {
        v.push_back(s.value);
    }
    return v;
}

std::vector<Series> seriesOf(TopologyKind topology, SeriesChoice series) {
    std::vector<Series> each;
    for (const PartSpec& part : partSpecs(topology)) {
        each.push_back(series.of(part.kind));
    }
    return each;
}

// Every member of the series from `least` to `most`.
std::vector<double> membersWithin(Series series, double least, double most) {
    std::vector<double> members;
    for (int exponent = -20; exponent <= 20; ++exponent) {
        for (const int significand : seriesSignificands(series)) {
            const double v = fromDigits(significand, exponent).value;
            if (v >= least && v <= most) {
                members.push_back(v);
            }
        }
    }
    return members;
}

// The least worst error of every combination of the parts' members within
// the bounds, a part the user fixed at a standard value kept: by brute force.
double exhaustiveLeast(TopologyKind topology, std::span<const double> exact,
                       std::span<const Series> series, const std::vector<bool>& held,
                       const PartBounds& bounds) {
    const std::span<const PartSpec> specs = partSpecs(topology);
    std::vector<std::vector<double>> lists;
    for (std::size_t i = 0; i < specs.size(); ++i) {
        const PartRange& range = bounds.of(specs[i].kind);
        lists.push_back(held[i] ? std::vector{exact[i]}
                                : membersWithin(series[i], range.least, range.most));
    }
    double least = std::numeric_limits<double>::infinity();
    std::vector<std::size_t> at(lists.size(), 0);
    std::vector<double> values(lists.size());
    for (bool more = true; more;) {
        for (std::size_t i = 0; i < lists.size(); ++i) {
            values[i] = lists[i][at[i]];
        }
        least = std::min(least, worstError(topology, values, exact));
        std::size_t i = 0;
        while (i < lists.size() && ++at[i] == lists[i].size()) {
            at[i++] = 0;
        }
        more = i < lists.size();
    }
    return least;
}

StageFitRequest idealRequest(TopologyKind topology, std::span<const double> exact,
                             std::span<const Series> series, std::vector<bool> fixed,
                             const PartBounds& bounds) {
    return {topology, exact, series, std::move(fixed), {}, bounds, {}, {10, 10000}};
}

struct SmallCase {
    const char* name;
    TopologyKind topology;
    int method;
    FilterFamily family;
    long double given;  // Rx, L or C as the method has it
    SeriesChoice series;
    PartBounds bounds;  // two decades of each
};

// Two decades of each kind, E6 against E12: on every stage of each design the
// fit's least error is the least of every combination within the bounds, the
// values it chooses are within them and within the tie margin of that least.
TEST(BestFit, FindsTheLeastErrorOfEveryCombinationWithinTheBounds) {
    CoefficientTables tables;
    tables.Fill();
    const PartBounds active{{1e3, 100e3}, {1e-9, 100e-9}, {1e-6, 1}};
    const SmallCase cases[] = {
        {"multiple-feedback Chebyshev 4",
         kindOf<MultipleFeedback>,
         1,
         Chebyshev,
         12.5e3L,
         {Series::E6, Series::E12},
         active},
        {"multiple-feedback Bessel 4, C2 2.5 nF",
         kindOf<MultipleFeedback>,
         2,
         Bessel,
         2.5e-9L,
         {Series::E6, Series::E12},
         active},
        {"Sallen-Key Butterworth 4",
         kindOf<SallenKey>,
         1,
         Butterworth,
         12.5e3L,
         {Series::E12, Series::E6},
         active},
        {"Sallen-Key Bessel 4, C2 held at 10 nF",
         kindOf<SallenKey>,
         2,
         Bessel,
         10e-9L,
         {Series::E12, Series::E6},
         active},
        {"passive Chebyshev 4, L 25 mH",
         kindOf<Passive>,
         1,
         Chebyshev,
         25e-3L,
         {Series::E12, Series::E6},
         {{10, 1e3}, {100e-9, 10e-6}, {10e-3, 1}}},
        {"passive Butterworth 4, C 250 nF",
         kindOf<Passive>,
         2,
         Butterworth,
         250e-9L,
         {Series::E6, Series::E12},
         {{100, 10e3}, {100e-9, 10e-6}, {10e-3, 1}}},
    };
    for (const SmallCase& c : cases) {
        SCOPED_TRACE(c.name);
        DesignRequest request = testing::requestAt1kHz();
        request.GivenResistance.fill(c.given);
        request.GivenCapacitance.fill(c.given);
        request.GivenInductance.fill(c.given);
        const DesignParts design = sizeDesign(tables, c.topology, request, c.method, c.family, 4);
        const std::vector<Series> series = seriesOf(c.topology, c.series);
        const std::vector<bool> fixed = partsFixedBy(c.topology, c.method, 1);
        for (int s = 0; s < design.stageCount(); ++s) {
            SCOPED_TRACE("Unit " + std::to_string(s));
            const std::span<const double> exact = design.stageValues(s);
            const std::optional<StageFit> fit =
                bestFitStage(idealRequest(c.topology, exact, series, fixed, c.bounds));
            ASSERT_TRUE(fit && !fit->keptNearest);
            std::vector<StandardValue> nearest;
            for (std::size_t i = 0; i < exact.size(); ++i) {
                nearest.push_back(nearestStandardValue(exact[i], series[i]).standard);
            }
            const std::vector<bool> held = heldParts(c.topology, exact, nearest, fixed);
            const double least = exhaustiveLeast(c.topology, exact, series, held, c.bounds);
            EXPECT_NEAR(fit->leastError, least, 1e-12);
            EXPECT_LE(worstError(c.topology, valuesOf(fit->values), exact),
                      least + kFitTieMargin + 1e-12);
            const std::span<const PartSpec> specs = partSpecs(c.topology);
            for (std::size_t i = 0; i < specs.size(); ++i) {
                EXPECT_TRUE(held[i] || c.bounds.of(specs[i].kind).contains(fit->values[i].value))
                    << specs[i].name;
            }
        }
    }
}

// Over every design of the survey and each series pair, within bounds that
// hold them all: no stage's worst error of fn and Q is larger with the best
// fit than with each part rounded alone or with the local fit round the
// exact values, and the typical stage's is less than half the nearest
// rounding's. The stage's gain moves no more than its fn or Q.
TEST(BestFit, NeverWorseThanNearestRoundingOrTheLocalFitOverTheSurvey) {
    const std::vector<testing::SurveyDesign> designs = testing::roundingSurvey();
    for (const SeriesChoice& series : testing::kSurveySeries) {
        SCOPED_TRACE(std::string(seriesName(series.resistors)) + "/" +
                     std::string(seriesName(series.capacitors)));
        std::vector<double> nearestErrors;
        std::vector<double> fitErrors;
        for (const testing::SurveyDesign& d : designs) {
            const TopologyKind topology = d.parts.topology;
            const StandardBuild nearest = chooseStandardValues(d.parts, series);
            const StandardBuild fit = chooseStandardValues(
                d.parts, series, Rounding::BestFit, {d.fixed, {}, testing::kSurveyBounds, {}});
            ASSERT_TRUE(fit.complete()) << d.name;
            EXPECT_TRUE(fit.keptNearest.empty()) << d.name;
            const std::size_t parts = partSpecs(topology).size();
            const std::vector<Series> each = seriesOf(topology, series);
            for (std::size_t s = 0; s < fit.stages.size(); ++s) {
                const std::span<const double> exact = d.parts.stageValues(static_cast<int>(s));
                const auto fitted = std::span(fit.chosenValues).subspan(s * parts, parts);
                const std::vector<bool> fixed(d.fixed.begin() + static_cast<long>(s * parts),
                                              d.fixed.begin() + static_cast<long>((s + 1) * parts));
                const auto local =
                    localFitStage(topology, exact, each, fixed, idealStage(topology));
                ASSERT_TRUE(local.has_value());
                const double n = worstPercent(nearest.stages[s]);
                const double f = worstPercent(fit.stages[s]);
                EXPECT_LE(f, n + 1e-9) << d.name << ", Unit " << s;
                EXPECT_LE(worstError(topology, fitted, exact),
                          worstError(topology, valuesOf(*local), exact) + 1e-12)
                    << d.name << ", Unit " << s;
                EXPECT_LE(std::fabs(gainOf(topology, fitted) / gainOf(topology, exact) - 1) * 100,
                          f + 1e-9)
                    << d.name << ", Unit " << s;
                nearestErrors.push_back(n);
                fitErrors.push_back(f);
            }
        }
        EXPECT_LT(median(fitErrors), median(nearestErrors) / 2);
    }
}

// Ties go to the quieter circuit: over the survey's active stages, E24
// resistors and E12 capacitors, the chosen values' copies a decade either
// way in impedance (resistors ten times, capacitors a tenth, or the other way
// round), whose fn and Q are the same, lie beyond the bounds or are not
// quieter.
TEST(BestFit, TiesGoToTheQuieterCircuit) {
    const SeriesChoice series{Series::E24, Series::E12};
    int copiesWithin = 0;
    for (const testing::SurveyDesign& d : testing::roundingSurvey()) {
        const TopologyKind topology = d.parts.topology;
        if (!hasOpAmp(topology)) {
            continue;
        }
        const StandardBuild fit = chooseStandardValues(d.parts, series, Rounding::BestFit,
                                                       {d.fixed, {}, testing::kSurveyBounds, {}});
        const std::span<const PartSpec> specs = partSpecs(topology);
        const auto noise = [&](const std::vector<double>& values) {
            NoiseRequest request;
            request.shape = designShape(topology, values);
            request.values = values;
            request.band =
                NoiseBand{*std::min_element(d.parts.frequencies.begin(), d.parts.frequencies.end()),
                          10 * d.parts.fc};
            return studyNoise(request).rmsVolts;
        };
        for (int s = 0; s < d.parts.stageCount(); ++s) {
            const auto first = static_cast<std::ptrdiff_t>(s) * std::ssize(specs);
            const std::vector<double> chosen(fit.chosenValues.begin() + first,
                                             fit.chosenValues.begin() + first + std::ssize(specs));
            // A capacitor the user fixed at a standard value stays: its stage
            // has no such copies.
            bool held = false;
            for (std::size_t i = 0; i < specs.size(); ++i) {
                const auto at = static_cast<std::size_t>(first) + i;
                held = held || (d.fixed[at] && specs[i].kind != PartKind::Resistor &&
                                chosen[i] == d.parts.values[at]);
            }
            if (held) {
                continue;
            }
            for (const double factor : {0.1, 10.0}) {
                std::vector<double> copy = chosen;
                bool within = true;
                for (std::size_t i = 0; i < specs.size(); ++i) {
                    copy[i] *= specs[i].kind == PartKind::Resistor ? factor : 1 / factor;
                    within = within && testing::kSurveyBounds.of(specs[i].kind).contains(copy[i]);
                }
                if (within) {
                    ++copiesWithin;
                    EXPECT_GE(noise(copy), noise(chosen) * (1 - 1e-3))
                        << d.name << ", Unit " << s << ", resistors times " << factor;
                }
            }
        }
    }
    EXPECT_GT(copiesWithin, 0);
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
    const StandardBuild fit = chooseStandardValues(
        design, series, Rounding::BestFit, {partsFixedBy(design.topology, 1, 4), {}, {}, {}});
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
        const StandardBuild fit =
            chooseStandardValues(d.parts, {Series::E96, Series::E12}, Rounding::BestFit,
                                 {d.fixed, {}, testing::kSurveyBounds, {}});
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
                                 {partsFixedBy(c.topology, c.method, design.stageCount()),
                                  {},
                                  testing::kSurveyBounds,
                                  {}});
        EXPECT_TRUE(fit.keptNearest.empty());
        const std::size_t n = partSpecs(c.topology).size();
        for (int stage = 0; stage < design.stageCount(); ++stage) {
            const std::size_t i = static_cast<std::size_t>(stage) * n + c.part;
            EXPECT_EQ(fit.chosenValues[i], design.values[i]) << "Unit " << stage;
        }
    }
}

// With a real op-amp the fit aims at what that op-amp makes of the exact
// values and measures with it: never worse there than nearest rounding, and
// not the ideal op-amp's fit.
TEST(BestFit, AimsAtWhatTheOpAmpGives) {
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
    const PartBounds bounds = defaultBounds(design.topology);
    const StandardBuild nearest = chooseStandardValues(design, series);
    const StandardBuild withReal =
        chooseStandardValues(design, series, Rounding::BestFit, {fixed, slow, bounds, {}});
    const StandardBuild withIdeal =
        chooseStandardValues(design, series, Rounding::BestFit, {fixed, {}, bounds, {}});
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

struct BoundsCase {
    const char* name;
    PartBounds bounds;
    std::vector<int> keptNearest;
    bool problem;
};

// Bounds the stages cannot be fitted within keep nearest rounding, stage by
// stage, and so do bounds that cannot be used at all.
TEST(BestFit, BoundsWithoutAFitKeepNearestRounding) {
    CoefficientTables tables;
    tables.Fill();
    // Butterworth 4 at 1 kHz, "Fix Rx" 10 kOhm: C1 of 22.5 nF and 11.3 nF.
    const DesignParts design =
        sizeDesign(tables, kindOf<SallenKey>, testing::requestAt1kHz(), 1, Butterworth, 4);
    const SeriesChoice series{Series::E24, Series::E12};
    const BoundsCase cases[] = {
        {"room for both", {{1e3, 100e3}, {1e-9, 100e-9}, {}}, {}, false},
        {"resistors far too small", {{1, 10}, {1e-9, 100e-9}, {}}, {0, 1}, false},
        {"capacitors of one value", {{1e3, 100e3}, {22e-9, 22e-9}, {}}, {0, 1}, false},
        {"reversed", {{100e3, 1e3}, {1e-9, 100e-9}, {}}, {}, true},
        {"zero", {{1e3, 100e3}, {0, 100e-9}, {}}, {}, true},
    };
    const StandardBuild nearest = chooseStandardValues(design, series);
    for (const BoundsCase& c : cases) {
        SCOPED_TRACE(c.name);
        const StandardBuild fit = chooseStandardValues(
            design, series, Rounding::BestFit,
            {partsFixedBy(design.topology, 1, design.stageCount()), {}, c.bounds, {}});
        EXPECT_EQ(fit.keptNearest, c.keptNearest);
        EXPECT_EQ(fit.boundsProblem.has_value(), c.problem);
        const bool allNearest = c.problem || c.keptNearest.size() == 2;
        EXPECT_EQ(fit.chosenValues == nearest.chosenValues, allNearest);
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
