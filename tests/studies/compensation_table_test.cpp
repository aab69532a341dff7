// SPDX-License-Identifier: GPL-3.0-or-later

#include "studies/circuit/compensation_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "studies/text/printed_text.h"
#include "tests/support/active_designs.h"

namespace tessaron {
namespace {

// A Sallen-Key Chebyshev design with Fix Rx and a 10 kHz op-amp, too slow
// for its last stage.
struct SlowOpAmpCase : ::testing::Test {
    void SetUp() override {
        const auto designs = testing::activeDesignsAtOrder8();
        design = std::find_if(designs.begin(), designs.end(), [](const auto& d) {
                     return d.name == "Sallen-Key Fix Rx Chebyshev 8";
                 })->parts;
        compensation = *compensateDesign(design, 1, {OpAmpKind::Real, 1e4, 100, 5});
    }
    CascadeShape shape() const { return designShape(design.topology, design.values); }

    DesignParts design;
    Compensation compensation;
};

// The resistors Fix Rx keeps show no change, the capacitors theirs; the
// stage without values says why, and the designators name the parts.
TEST_F(SlowOpAmpCase, RowsSetTheCompensatedBesideTheExact) {
    const CircuitDesignators names = designateCircuit(design.topology, design.stageCount());
    const auto rows = compensationRows(shape(), design.values, compensation, names.parts, ",");
    ASSERT_EQ(rows.size(), 16u);
    EXPECT_EQ(rows[0].part, "R1 (R1)");
    EXPECT_EQ(rows[0].exact, "10 kΩ");
    EXPECT_EQ(rows[0].compensated, "10 kΩ");
    EXPECT_EQ(rows[0].change, "");
    const double moved = compensation.values[2] / design.values[2] - 1;
    EXPECT_EQ(rows[2].change, printed(",", "%+.3g %%", moved * 100));
    EXPECT_NE(rows[2].change.find(','), std::string::npos);
    for (std::size_t i = 12; i < 16; ++i) {
        EXPECT_EQ(rows[i].stage, "Unit 3");
        EXPECT_EQ(rows[i].compensated, "none: not with this op-amp");
        EXPECT_EQ(rows[i].change, "");
    }
}

TEST_F(SlowOpAmpCase, TextNamesTheStageAndStatesTheDeviation) {
    EXPECT_EQ(compensationText(shape(), design.values, compensation, design.frequencies, ","),
              "Compensated for the op-amp: its further poles leave the gain within " +
                  printed(",", "%.3g", *compensation.gainDeviationDb) +
                  " dB of the ideal design's from 10 Hz to 90,001 kHz. Unit 3: no part values "
                  "give its fn and Q with this op-amp, which is too slow for it or loads it "
                  "too heavily; it keeps its "
                  "exact values.");
}

// A stage the design could not size is not compensated, and its value is
// not written as a number.
TEST_F(SlowOpAmpCase, AStageWithAPartThatCannotBeUsedSaysSo) {
    design.values[1] = std::numeric_limits<double>::infinity();
    const auto c = *compensateDesign(design, 1, {OpAmpKind::Real, 1e6, 100, 5});
    EXPECT_EQ(c.unsolvedStages, std::vector<int>{0});
    const auto rows = compensationRows(shape(), design.values, c, {}, ".");
    EXPECT_EQ(rows[1].exact, "value is infinite");
    EXPECT_EQ(rows[0].compensated, "none: a part cannot be used");
    const std::string text = compensationText(shape(), design.values, c, design.frequencies, ".");
    EXPECT_NE(text.find("Unit 0: a part of it cannot be used, so it is not compensated."),
              std::string::npos);
    // Nor is a deviation stated that cannot be computed.
    EXPECT_EQ(text.find("within"), std::string::npos);
}

}  // namespace
}  // namespace tessaron
