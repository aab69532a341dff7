// SPDX-License-Identifier: GPL-3.0-or-later

// The Build window's op-amp (or circuit) group: a field that cannot be read
// stops what it feeds, and the circuit as built reaches the table and the
// tab's green curve.
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QRadioButton>

#include "tests/ui/build_window/build_window_fixture.h"

namespace tessaron::test {
namespace {

// Helpers for the tests below: open a tab's Build window on a computed design, switch it to the
// circuit as built and type into one of its fields, and find the tab's green curve.
class OpAmpGroupTest : public BuildWindowTest {
  protected:
    // The calc runs before the window is shown, so the window opens on the tab's design at 1000 Hz
    // with the tab's first fixed value.
    BuildWindow& opened(const BuildTab& t) {
        calc(t, "1000", t.first0);
        return window->companions().showBuild(t.topology);
    }
    // "AsBuilt" is clicked before the text is set, so the typed text is read as part of the
    // circuit as built.
    static void asBuilt(const BuildWindow& build, const char* field, const char* text) {
        build.findChild<QRadioButton*>("AsBuilt")->click();
        build.findChild<QLineEdit*>(field)->setText(text);
    }
    // Null when the tab's gain chart has no standard series; the tests read null as "no green
    // curve drawn".
    const QCPGraph* green(const BuildTab& t) const {
        return findSeries(named<QCustomPlot>(t.form().gain.chart), BuildOverlay::kStandardSeries);
    }
};

TEST_F(OpAmpGroupTest, AFieldThatCannotBeReadSaysWhyAndNothingIsComputedWithIt) {
    // Each case fails in its own way: "fast" is not a number, 300 dB is above the 200 dB limit,
    // and a load of 0 is refused.
    const struct {
        const BuildTab& tab;
        const char* field;
        const char* text;
        const char* problem;
    } cases[] = {
        {kTabs[0], "gbw", "fast", "The gain-bandwidth product is not a number."},
        {kTabs[1], "a0-db", "300", "The DC gain must lie between 0 and 200 dB."},
        {kTabs[2], "load", "0", "The load resistance must be above 0 Ω; \"open\" is no load."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        BuildWindow& build = opened(c.tab);
        // The row count before the bad text; it must be the same afterwards, so the bad text added
        // no rows.
        const int idealRows = table(build).rowCount();
        asBuilt(build, c.field, c.text);
        // The message label's name is the field's name with "Said" added, so "gbw" gives
        // "gbwSaid".
        EXPECT_EQ(text(build, (std::string(c.field) + "Said").c_str()), c.problem);
        EXPECT_TRUE(text(build, "Status").startsWith(c.problem));
        EXPECT_EQ(table(build).rowCount(), idealRows);
        EXPECT_FALSE(build.bandRunning());
        EXPECT_EQ(green(c.tab), nullptr);
        // netlist() is a variant, and only its string alternative holds netlist text, so any other
        // alternative means no netlist.
        EXPECT_FALSE(std::holds_alternative<std::string>(build.netlist()));
    }
}

TEST_F(OpAmpGroupTest, RealGoesOnWithEachStagesRowsAndNamesTheStageThatNeedsMost) {
    BuildWindow& build = opened(kTabs[1]);
    asBuilt(build, "gbw", "10 MHz");
    // The ideal design's 6 rows, plus 3 rows for the real op-amp; rows 6 and 8 are checked by name
    // below.
    ASSERT_EQ(table(build).rowCount(), 6 + 3);
    EXPECT_EQ(cell(build, 6, 1), "fn, real op-amp");
    EXPECT_EQ(cell(build, 8, 1), "minimum GBW");
    // Only the "Unit 0, " prefix is checked; the GBW figure that follows it is not.
    EXPECT_TRUE(text(build, "Summary")
                    .contains("Op-amp: GBW 10 MHz, A0 100 dB. Most GBW needed: "
                              "Unit 0, "));
}

TEST_F(OpAmpGroupTest, ThePartsListStatesTheOpAmpChosen) {
    BuildWindow& build = opened(kTabs[1]);
    asBuilt(build, "gbw", "10 MHz");
    build.findChild<QAction*>("CopyPartsListAction")->trigger();
    // The op-amp's CSV row: its description is quoted and its empty columns sit before "op-amp".
    EXPECT_TRUE(QGuiApplication::clipboard()->text().contains(
        "\"GBW 10 MHz, A0 100 dB, input capacitance 0 pF\",,,,op-amp\n"));
}

TEST_F(OpAmpGroupTest, TheConnectedCircuitsSummarySaysItsFlatLossApart) {
    BuildWindow& build = opened(kTabs[2]);
    const QString flatLoss = "Flat loss, the divider of source and load at DC: ";
    // kTabs[2] shows no flat-loss line until a load is typed.
    EXPECT_FALSE(text(build, "Summary").contains(flatLoss));
    asBuilt(build, "load", "4.7k");
    EXPECT_TRUE(text(build, "Summary").contains(flatLoss));
}

// A slow op-amp, or sections connected to a source resistance, move the
// green curve; the first choice gives back the very curve drawn before.
TEST_F(OpAmpGroupTest, TheCircuitAsBuiltMovesTheGreenCurveAndTheFirstChoiceRestoresIt) {
    for (const BuildTab& t : kTabs) {
        SCOPED_TRACE(t.caption);
        BuildWindow& build = opened(t);
        ASSERT_NE(green(t), nullptr);
        const auto today = pointsOf(*green(t));
        const bool passive = t.topology == kindOf<Passive>;
        // A passive tab is given a 50 source resistance, and any other tab a 20 kHz GBW; either
        // one moves the curve.
        asBuilt(build, passive ? "source" : "gbw", passive ? "50" : "20 kHz");
        // The as-built curve is compared only after the band run has finished.
        waitForBand(build);
        ASSERT_NE(green(t), nullptr);
        EXPECT_NE(pointsOf(*green(t)), today);
        build.findChild<QRadioButton*>("AsDesigned")->click();
        EXPECT_EQ(pointsOf(*green(t)), today);
    }
}

// "Compensate" counts with the real op-amp only; checked, the exact parts
// stand beside the compensated ones in a view of their own, and the table,
// the summary and the netlist are of the compensated parts.
TEST_F(OpAmpGroupTest, CompensateFeedsTheCompensatedPartsToWhatFollows) {
    // kTabs[2] has no "Compensate" box at all.
    EXPECT_EQ(opened(kTabs[2]).findChild<QCheckBox*>("Compensate"), nullptr);
    BuildWindow& build = opened(kTabs[1]);
    auto* compensate = build.findChild<QCheckBox*>("Compensate");
    auto* views = build.findChild<QTabWidget*>("Views");
    auto& parts = *build.findChild<QTableWidget*>("CompensationTable");
    // Both series are set to Exact, so column 2 of the main table can be compared with the
    // compensation table, and its header reads "Exact" once compensation is unchecked.
    build.findChild<QComboBox*>("ResistorSeries")->setCurrentText("Exact");
    build.findChild<QComboBox*>("CapacitorSeries")->setCurrentText("Exact");
    // "Compensate" stays disabled until a real op-amp is chosen.
    EXPECT_FALSE(compensate->isEnabled());
    asBuilt(build, "gbw", "100 kHz");
    EXPECT_TRUE(compensate->isEnabled());
    const auto uncompensated = std::get<std::string>(build.netlist());
    EXPECT_FALSE(views->isTabVisible(views->indexOf(&parts)));
    compensate->setChecked(true);
    ASSERT_TRUE(views->isTabVisible(views->indexOf(&parts)));
    ASSERT_EQ(parts.rowCount(), 4);
    EXPECT_EQ(table(build).horizontalHeaderItem(2)->text(), "Compensated");
    // Column 3 of each of the 4 compensation rows must match column 2 of the main table.
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(parts.item(row, 3)->text(), cell(build, row, 2));
    }
    EXPECT_FALSE(parts.item(2, 4)->text().isEmpty());
    EXPECT_TRUE(text(build, "Summary").contains("Compensated for the op-amp: every stage's fn"));
    EXPECT_NE(std::get<std::string>(build.netlist()), uncompensated);
    compensate->setChecked(false);
    EXPECT_FALSE(views->isTabVisible(views->indexOf(&parts)));
    EXPECT_EQ(table(build).horizontalHeaderItem(2)->text(), "Exact");
}

}  // namespace
}  // namespace tessaron::test
