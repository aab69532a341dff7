// SPDX-License-Identifier: GPL-3.0-or-later

// The netlist the Design Path window saves, run in ngspice as saved: its gain
// is the study's own, computed in the exact path from each stage kind's
// formula, at every frequency of its sweep but those near a notch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "studies/design_path/design_path_study.h"
#include "tests/support/ngspice_ac.h"
#include "tests/support/path_texts.h"

namespace tessaron {
namespace {

using Texts = DesignPathTexts;

class PathNetlistSpice : public testing::NgspiceTest {};

// The study's gain at `hz` between its chart's points, by the cubic through
// the four about it; none at the chart's ends. On the chart's whole-hertz
// grid of 9 Hz steps this is far closer than the comparison needs but near
// a notch, where the gain is not smooth on that scale.
std::optional<double> chartGainAt(const DesignPathStudy& study, double hz) {
    const std::vector<double>& f = study.frequencies;
    const auto above = std::ranges::upper_bound(f, hz) - f.begin();
    if (above < 2 || above + 1 >= static_cast<std::ptrdiff_t>(f.size())) {
        return std::nullopt;
    }
    const auto first = static_cast<std::size_t>(above - 2);
    double gain = 0;
    for (std::size_t i = first; i < first + 4; ++i) {
        double weight = 1;
        for (std::size_t j = first; j < first + 4; ++j) {
            if (j != i) {
                weight *= (hz - f[j]) / (f[i] - f[j]);
            }
        }
        gain += weight * study.gainDb[i];
    }
    return gain;
}

constexpr auto* changed = &testing::changedPath;

TEST_F(PathNetlistSpice, RunsAsSavedWithTheStudysGain) {
    FieldTexts fields;
    fields.fc = "1000";
    fields.first[0] = "10000";
    const struct {
        const char* what;
        Texts texts;
        TopologyKind tab;
    } cases[] = {
        {"elliptic order 5 with gain 2 on the Sallen-Key tab",
         changed({{&Texts::family, "elliptic"},
                  {&Texts::order, "5"},
                  {&Texts::rippleDb, "0.1"},
                  {&Texts::cutoff, "pass-band-edge"},
                  {&Texts::gain, "2"}}),
         kindOf<SallenKey>},
        {"Chebyshev order 7 with gain 20 dB on the multiple-feedback tab",
         changed({{&Texts::family, "chebyshev"},
                  {&Texts::order, "7"},
                  {&Texts::gain, "20"},
                  {&Texts::gainUnit, "dB"}}),
         kindOf<MultipleFeedback>},
        {"Bessel order 6 with gain 5 on the Sallen-Key tab",
         changed({{&Texts::family, "bessel"}, {&Texts::order, "6"}, {&Texts::gain, "5"}}),
         kindOf<SallenKey>},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const DesignPathStudy study = studyDesignPath(c.texts, c.tab, 1, fields, ".");
        ASSERT_TRUE(study.netlist) << study.failure << study.netlistProblem;
        const testing::PrintedAc ac = testing::ngspiceAsSaved(*study.netlist, dir_);
        EXPECT_TRUE(testing::ngspiceComplaints(dir_).empty());
        int compared = 0;
        for (std::size_t row = 0; row < ac.frequencies.size(); ++row) {
            const double f = ac.frequencies[row];
            const bool nearZero = std::ranges::any_of(
                study.zeroFrequencies, [f](double zero) { return std::abs(f / zero - 1) < 0.05; });
            if (const auto gain = chartGainAt(study, f); gain && !nearZero) {
                EXPECT_NEAR(ac.gainDb(row), *gain, 1e-3) << f << " Hz";
                ++compared;
            }
        }
        EXPECT_GT(compared, 350);
    }
}

}  // namespace
}  // namespace tessaron
