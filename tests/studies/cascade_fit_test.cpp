// SPDX-License-Identifier: GPL-3.0-or-later

#include "studies/as_built/cascade_fit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <string>

#include "studies/design_path/design_path_study.h"
#include "tests/support/path_texts.h"

namespace tessaron {
namespace {

using Texts = DesignPathTexts;
using Root = std::complex<double>;

// A pair at 1000 rad/s with Q 2, a real pole at 500, a zero pair at 3000,
// unit gain at DC; each case moves one figure.
StageRoots roots(double w, double q, double pole, double zero, double gain) {
    const double re = -w / (2 * q);
    const double im = std::sqrt(w * w - re * re);
    return {{Root(re, im), Root(re, -im), Root(-pole, 0)}, {Root(0, zero), Root(0, -zero)}, gain};
}

TEST(CascadeFit, RootsErrorIsTheWorstFigureOffAndNoneForOtherRoots) {
    const StageRoots exact = roots(1000, 2, 500, 3000, 1);
    const struct {
        const char* what;
        StageRoots chosen;
        double error;
    } cases[] = {
        {"the same", exact, 0},
        {"fn 1 % high", roots(1010, 2, 500, 3000, 1), 0.01},
        {"Q 2 % low", roots(1000, 1.96, 500, 3000, 1), 0.02},
        {"the real pole 3 % high", roots(1000, 2, 515, 3000, 1), 0.03},
        {"the zeros 4 % low", roots(1000, 2, 500, 2880, 1), 0.04},
        {"the gain 5 % high", roots(1000, 2, 500, 3000, 1.05), 0.05},
        {"the worst of two", roots(1010, 1.96, 500, 3000, 1), 0.02},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(rootsError(exact, c.chosen), c.error, 1e-12);
    }
    StageRoots split = exact;
    split.poles = {Root(-800, 0), Root(-1250, 0), Root(-500, 0)};
    EXPECT_EQ(rootsError(exact, split), std::numeric_limits<double>::infinity());
}

// The stage kinds a design path builds: notch stages, Sallen-Key and real
// poles with gain, a third-order stage, multiple-feedback stages with gain,
// passive sections.
struct PathCase {
    const char* what;
    TopologyKind tab;
    int method;
    Texts texts;
};

std::vector<PathCase> pathCases() {
    return {
        {"elliptic notches", kindOf<SallenKey>, 1,
         testing::changedPath({{&Texts::family, "elliptic"}, {&Texts::order, "5"}})},
        {"Sallen-Key with gain", kindOf<SallenKey>, 2,
         testing::changedPath(
             {{&Texts::family, "chebyshev"}, {&Texts::order, "5"}, {&Texts::gain, "10"}})},
        {"third-order stage", kindOf<SallenKey>, 1,
         testing::changedPath(
             {{&Texts::family, "bessel"}, {&Texts::order, "5"}, {&Texts::fewestOpAmps, "yes"}})},
        {"multiple-feedback with gain", kindOf<MultipleFeedback>, 1,
         testing::changedPath(
             {{&Texts::family, "chebyshev"}, {&Texts::order, "6"}, {&Texts::gain, "10"}})},
        {"passive sections", kindOf<Passive>, 2,
         testing::changedPath({{&Texts::family, "butterworth"}, {&Texts::order, "5"}})},
    };
}

double stageError(const StageShape& stage, std::span<const double> exact,
                  std::span<const double> chosen) {
    const auto e = stageRoots(stage, exact);
    const auto c = stageRoots(stage, chosen);
    return e && c ? rootsError(*e, *c) : std::numeric_limits<double>::infinity();
}

// At E24 and E12 the fit is never worse than the nearest values, stage by
// stage, and better in some: a stage with a single part to fit (a real
// pole's capacitor) has nothing better than its nearest value. Its values are members of their
// series within the bounds; a capacitor or inductor already at a standard value (the user's) stays,
// and so does a part the design put outside the bounds.
TEST(CascadeFit, NeverWorseThanNearestAndBetterOverall) {
    const SeriesChoice series{Series::E24, Series::E12};
    for (const PathCase& c : pathCases()) {
        SCOPED_TRACE(c.what);
        const DesignPathStudy study = studyDesignPath(
            c.texts, c.tab, c.method, testing::tabFields("1000", "10000", "1e-8"), ".", series);
        ASSERT_TRUE(study.designed())
            << study.failure << (study.problems.empty() ? "" : study.problems[0].message);
        const CascadeShape& shape = study.circuit->shape;
        const std::vector<double>& values = study.circuit->values;
        const PartBounds bounds = c.tab == kindOf<Passive> ? defaultBounds(c.tab) : PartBounds{};
        const StandardBuild nearest = nearestValuesOf(shape, values, series);
        const StandardBuild fitted = fittedValuesOf(shape, values, series, bounds);
        ASSERT_TRUE(fitted.complete());
        int better = 0;
        for (std::size_t s = 0; s < shape.stages.size(); ++s) {
            const StageShape& stage = shape.stages[s];
            const std::size_t first = shape.firstPart(static_cast<int>(s));
            const auto part = [&](const std::vector<double>& v) {
                return std::span<const double>(v).subspan(first, stage.parts.size());
            };
            const double n = stageError(stage, part(values), part(nearest.chosenValues));
            const double f = stageError(stage, part(values), part(fitted.chosenValues));
            EXPECT_LE(f, n) << "Unit " << s;
            better += f < n ? 1 : 0;
            for (std::size_t i = 0; i < stage.parts.size(); ++i) {
                const PartKind kind = stage.parts[i].kind;
                const double chosen = fitted.chosenValues[first + i];
                const RoundedValue member = nearestStandardValue(chosen, series.of(kind));
                EXPECT_EQ(member.standard.value, chosen) << stage.parts[i].name;
                const double near = nearest.chosenValues[first + i];
                const bool held = kind != PartKind::Resistor && near == values[first + i];
                if (held || !bounds.of(kind).contains(near)) {
                    EXPECT_EQ(chosen, near) << stage.parts[i].name;
                } else {
                    EXPECT_TRUE(bounds.of(kind).contains(chosen)) << stage.parts[i].name;
                }
            }
        }
        EXPECT_GT(better, 0);
        EXPECT_NE(fitted.chosenValues, nearest.chosenValues);
    }
}

// Bounds that hold none of the design's capacitors keep each at its nearest
// value, fit the resistors round them and say so; bounds that are no range
// keep every part's nearest value.
TEST(CascadeFit, KeepsThePartsTheDesignPutOutsideTheBounds) {
    const SeriesChoice series{Series::E24, Series::E12};
    const PathCase c = pathCases().front();
    const DesignPathStudy study = studyDesignPath(
        c.texts, c.tab, c.method, testing::tabFields("1000", "10000", "1e-8"), ".", series);
    ASSERT_TRUE(study.designed()) << study.failure;
    const CascadeShape& shape = study.circuit->shape;
    const std::vector<double>& values = study.circuit->values;
    const StandardBuild nearest = nearestValuesOf(shape, values, series);

    PartBounds far;
    far.capacitors = {1, 10};
    const StandardBuild kept = fittedValuesOf(shape, values, series, far);
    for (std::size_t i = 0; i < kept.parts.size(); ++i) {
        if (kept.parts[i].part.kind == PartKind::Capacitor) {
            EXPECT_EQ(kept.chosenValues[i], nearest.chosenValues[i]) << i;
        }
    }
    EXPECT_EQ(kept.keptNearest.size(), shape.stages.size());
    EXPECT_NE(fitNoteText(kept, far, shape, ".").find("keeps its nearest standard value"),
              std::string::npos);

    PartBounds none;
    none.resistors = {0, 1e3};
    const StandardBuild unbounded = fittedValuesOf(shape, values, series, none);
    EXPECT_EQ(unbounded.chosenValues, nearest.chosenValues);
    ASSERT_TRUE(unbounded.boundsProblem);
    EXPECT_NE(fitNoteText(unbounded, none, shape, ".").find("resistors"), std::string::npos);
}

}  // namespace
}  // namespace tessaron
