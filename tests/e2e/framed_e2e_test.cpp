// SPDX-License-Identifier: GPL-3.0-or-later

// The companion windows under a window manager on a 1280x800 screen, as a new
// user has them: each one's frame, as the manager draws it, within the
// screen's available area, also after a part with a long source is picked;
// and the companions' keys pressed in the Build window.
#include <QComboBox>
#include <QScreen>
#include <functional>

#include "tests/e2e/window_e2e.h"
#include "ui/design_path/design_path_window.h"
#include "ui/noise_levels/noise_levels_window.h"
#include "ui/opamp_part/part_group.h"
#include "ui/requirements/requirements_window.h"

namespace tessaron::e2e {
namespace {

class FramedE2e : public WindowE2e {
  protected:
    // Waits for the manager to frame the window, then holds its frame
    // within the screen's available area.
    static void expectFramedWithinScreen(QWidget& companion) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&companion));
        ASSERT_TRUE(QTest::qWaitFor([&companion] {
            return companion.frameGeometry() != companion.geometry();
        })) << "no window manager framed it";
        // Where the window ends up once the manager and the window have
        // settled.
        QTest::qWait(1500);
        const QRect available = companion.screen()->availableGeometry();
        EXPECT_TRUE(available.contains(companion.frameGeometry()))
            << companion.metaObject()->className() << " frame " << companion.frameGeometry().x()
            << "," << companion.frameGeometry().y() << " " << companion.frameGeometry().width()
            << "x" << companion.frameGeometry().height() << " on " << available.width() << "x"
            << available.height();
    }
};

TEST_P(FramedE2e, EveryCompanionsFrameStaysWithinTheScreen) {
    ASSERT_EQ(window_->screen()->geometry().size(), QSize(1280, 800));
    calcTheDesign();
    const TopologyKind topology = tab().form.topology;
    CompanionWindows& companions = window_->companions();
    const std::function<QWidget&()> shows[] = {
        [&]() -> QWidget& { return companions.showBuild(topology); },
        [&]() -> QWidget& { return companions.showResponse(topology); },
        [&]() -> QWidget& { return companions.showRequirements(topology); },
        [&]() -> QWidget& { return companions.showBench(topology); },
        [&]() -> QWidget& { return companions.showDesignPath(topology); },
    };
    for (const auto& show : shows) {
        expectFramedWithinScreen(show());
    }

    // The part whose long source once widened the window past the screen's edge.
    NoiseLevelsWindow& bench = *companions.bench(topology);
    QComboBox& picker = bench.part().picker();
    const int part = picker.findText("OPA1612");
    ASSERT_GT(part, 0);
    picker.setCurrentIndex(part);
    Q_EMIT picker.activated(part);
    ASSERT_EQ(bench.part().picker().currentText(), "OPA1612");
    expectFramedWithinScreen(bench);
    for (QWidget* companion : companions.made()) {
        companion->close();
    }
}

// Ctrl+Shift+N, and the other companions' keys, act while the Build window
// has the focus.
TEST_P(FramedE2e, CompanionKeysActFromTheBuildWindow) {
    calcTheDesign();
    const TopologyKind topology = tab().form.topology;
    BuildWindow& build = window_->companions().showBuild(topology);
    const struct {
        Qt::KeyboardModifiers modifiers;
        Qt::Key key;
        std::function<QWidget*()> opened;
    } keys[] = {
        {Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_N,
         [&] { return window_->companions().bench(topology); }},
        {Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_R,
         [&] { return window_->companions().requirements(topology); }},
        {Qt::ControlModifier, Qt::Key_R, [&] { return window_->companions().response(topology); }},
        {Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_D,
         [&] { return window_->companions().designPath(topology); }},
    };
    for (const auto& pressed : keys) {
        build.activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&build] { return QApplication::activeWindow() == &build; }));
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus != nullptr ? focus : &build, pressed.key, pressed.modifiers);
        QWidget* opened = pressed.opened();
        ASSERT_NE(opened, nullptr);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(opened));
        opened->close();
    }
    build.close();
}

INSTANTIATE_TEST_SUITE_P(ActiveTab, FramedE2e, ::testing::Values(kMultiFeedback),
                         [](const auto& param) { return std::string(param.param.form.page); });

}  // namespace
}  // namespace tessaron::e2e
