// SPDX-License-Identifier: GPL-3.0-or-later

// Each companion window at its first size on a screen with room for it (the
// program runs on a large offscreen screen): every table shows 20 rows (or
// all it has) and every header its whole text, and long texts do not make
// its controls need more width.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <functional>

#include "tests/ui/support/window_test.h"
#include "ui/build_window/build_window.h"
#include "ui/charts/window_fit.h"
#include "ui/noise_levels/noise_levels_window.h"
#include "ui/opamp_part/part_group.h"
#include "ui/requirements/requirements_window.h"
#include "ui/response/response_window.h"

namespace tessaron::test {
namespace {

class CompanionFit : public WindowTest {
  protected:
    void SetUp() override {
        QStandardPaths::setTestModeEnabled(true);
        WindowTest::SetUp();
        // An order-8 Chebyshev design, whose Build table has 41 rows with a
        // real op-amp compensated for.
        const FormTab& t = formTab(topology);
        fill(t, {"1000", "10000"});
        radio(t.orders[2]).setChecked(true);
        radio(t.families[2]).setChecked(true);
        click(t.calc);
    }
    void TearDown() override { QStandardPaths::setTestModeEnabled(false); }

    // The window shown as it opens, and what it does on the next turns of
    // the event loop done.
    static void atFirstSize(QWidget& companion) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&companion));
        QTest::qWait(20);
    }

    struct Companion {
        const char* name;
        std::function<QWidget&(CompanionWindows&)> make;
    };
    // The Build window last: its real op-amp is the tab's, which a part
    // picked in the Noise and Levels window replaces.
    std::vector<Companion> companions() const {
        return {
            {"Response",
             [this](CompanionWindows& c) -> QWidget& {
                 ResponseWindow& response = c.showResponse(topology);
                 response.compareBox().setChecked(true);
                 return response;
             }},
            {"Requirements",
             [this](CompanionWindows& c) -> QWidget& { return c.showRequirements(topology); }},
            {"Noise and Levels",
             [this](CompanionWindows& c) -> QWidget& {
                 NoiseLevelsWindow& bench = c.showBench(topology);
                 QComboBox& picker = bench.part().picker();
                 // A part with rails, whose checks fill the table.
                 const int part = picker.findText("TL072");
                 picker.setCurrentIndex(part);
                 Q_EMIT picker.activated(part);
                 return bench;
             }},
            {"Build",
             [this](CompanionWindows& c) -> QWidget& {
                 BuildWindow& build = c.showBuild(topology);
                 build.findChild<QRadioButton*>("AsBuilt")->click();
                 build.findChild<QLineEdit*>("gbw")->setText("1 MHz");
                 build.findChild<QCheckBox*>("Compensate")->setChecked(true);
                 return build;
             }},
        };
    }

    const TopologyKind topology = kindOf<MultipleFeedback>;
};

// The rows wholly in view from the top.
int rowsInView(const QTableWidget& table) {
    int rows = 0;
    while (rows < table.rowCount() &&
           table.rowViewportPosition(rows) + table.rowHeight(rows) <= table.viewport()->height()) {
        ++rows;
    }
    return rows;
}

TEST_F(CompanionFit, EveryTableShowsTwentyRowsAndItsWholeHeader) {
    for (const Companion& companion : companions()) {
        QWidget& shown = companion.make(window->companions());
        atFirstSize(shown);
        int tables = 0;
        for (QTableWidget* table : shown.findChildren<QTableWidget*>()) {
            if (!table->isVisibleTo(&shown)) {
                continue;
            }
            SCOPED_TRACE(std::string(companion.name) + " " + table->objectName().toStdString());
            ++tables;
            ASSERT_GT(table->rowCount(), 0);
            EXPECT_GE(rowsInView(*table), std::min(table->rowCount(), kTableRowsShown));
            const QHeaderView& header = *table->horizontalHeader();
            for (int column = 0; column < table->columnCount(); ++column) {
                EXPECT_GE(header.sectionSize(column), header.sectionSizeHint(column))
                    << table->horizontalHeaderItem(column)->text().toStdString();
            }
        }
        EXPECT_GT(tables, 0) << companion.name;
    }
}

// The Build window's "Compensated" column, on its own tab, is as wide as its
// header too.
TEST_F(CompanionFit, TheCompensatedHeaderIsWhole) {
    auto& build = static_cast<BuildWindow&>(companions().back().make(window->companions()));
    atFirstSize(build);
    auto& table = *build.findChild<QTableWidget*>("Table");
    ASSERT_EQ(table.horizontalHeaderItem(2)->text(), "Compensated");
    EXPECT_GE(table.columnWidth(2), table.horizontalHeader()->sectionSizeHint(2));
    EXPECT_GT(table.rowCount(), kTableRowsShown);
}

// A part's long source and a figure's long problem do not make the window's
// controls need more width than they did, nor the window wider.
TEST_F(CompanionFit, LongTextsDoNotWidenTheNoiseAndLevelsWindow) {
    NoiseLevelsWindow& bench = window->companions().showBench(topology);
    atFirstSize(bench);
    ASSERT_EQ(missingRoom(bench), QSize(0, 0));
    const int width = bench.width();
    QComboBox& picker = bench.part().picker();
    const int part = picker.findText("OPA1612");
    picker.setCurrentIndex(part);
    Q_EMIT picker.activated(part);
    bench.part().field("slew-rate").setText(QString(300, 'x'));
    ASSERT_FALSE(bench.part().said("slew-rate").isEmpty());
    // The window grows where its controls need more room, once they have
    // asked for it.
    QTest::qWait(50);
    EXPECT_EQ(bench.width(), width);
    EXPECT_EQ(missingRoom(bench).width(), 0);
}

}  // namespace
}  // namespace tessaron::test
