// SPDX-License-Identifier: GPL-3.0-or-later

// The README's example of the best fit, "Real", "Compensate" and "Best fit"
// together, saved as its netlist and run in ngspice.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <variant>

#include "tests/support/best_fit_example.h"
#include "tests/support/ngspice_ac.h"

namespace tessaron {
namespace {

class BestFitSpiceTest : public testing::NgspiceTest {};

// ngspice's gain of the saved netlist is the Build window's curve of the
// standard values with the op-amp, to a millionth of a dB over the charts'
// range.
TEST_F(BestFitSpiceTest, NgspiceRunsTheSavedNetlistAsTheWindowDrawsIt) {
    const DesignParts parts = testing::chebyshev8MultipleFeedback();
    const BuildStudy study = testing::bestFitExampleStudy(parts);
    ASSERT_TRUE(study.curves.has_value());
    const auto netlist = builtNetlist(parts, study.built);
    ASSERT_TRUE(std::holds_alternative<std::string>(netlist));
    const testing::PrintedAc ac = testing::ngspiceAsSaved(std::get<std::string>(netlist), dir_);
    ASSERT_GT(ac.frequencies.size(), 300u);
    const std::vector<double> f =
        testing::sweepFrequencies(chartSweep(parts.frequencies), ac.frequencies);
    const CascadeResponse window = cascadeResponse(study.curves->standard, f);
    ASSERT_EQ(window.fault, ResponseFault::None);
    double largest = 0;
    for (std::size_t i = 0; i < f.size(); ++i) {
        largest = std::max(largest, std::fabs(ac.gainDb(i) - window.curves.gainDb[i]));
    }
    EXPECT_LE(largest, 1e-6);
}

}  // namespace
}  // namespace tessaron
