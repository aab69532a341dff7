// SPDX-License-Identifier: GPL-3.0-or-later

// The Noise and Levels window of each active tab on a real X server: opened
// with Ctrl+Shift+N after a "Calc", a figure and the amplitude typed key by
// key, its table looked at, and Escape closing it.
#include <QTableWidget>

#include "tests/e2e/window_e2e.h"
#include "ui/noise_levels/noise_levels_window.h"
#include "ui/opamp_part/part_group.h"

namespace tessaron::e2e {
namespace {

class BenchE2e : public WindowE2e {};

TEST_P(BenchE2e, CtrlShiftNShowsEveryOpAmpsChecksAndEscapeCloses) {
    calcTheDesign();
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_N,
                    Qt::ControlModifier | Qt::ShiftModifier);
    NoiseLevelsWindow* bench = window_->companions().bench(tab().form.topology);
    ASSERT_NE(bench, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(bench));

    retype(bench->part().field("slew-rate"), "13 V/us");
    retype(bench->field("level-input-amplitude"), "500 mV");
    // The 8th-order design's four op-amps, four checks each, the slew rate's
    // judged.
    const QTableWidget& margins = bench->margins();
    ASSERT_EQ(margins.rowCount(), 16);
    for (int row = 0; row < margins.rowCount(); ++row) {
        if (margins.item(row, 1)->text() == "Slew rate") {
            EXPECT_EQ(margins.item(row, 5)->text(), "met");
        }
    }
    EXPECT_GT(bench->shares().rowCount(), 0);
    expectBoxes({});

    // Escape, pressed where the window's focus is, closes it.
    bench->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(bench));
    QTest::mouseClick(&bench->field("noise-temperature-c"), Qt::LeftButton);
    // The X server hands the focus over in its own time.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return QApplication::focusWidget() == &bench->field("noise-temperature-c"); }));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(bench->isVisible());
}

INSTANTIATE_TEST_SUITE_P(ActiveTabs, BenchE2e, ::testing::Values(kMultiFeedback, kSallenKey),
                         [](const auto& param) { return std::string(param.param.form.page); });

}  // namespace
}  // namespace tessaron::e2e
