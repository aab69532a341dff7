// SPDX-License-Identifier: GPL-3.0-or-later

// Where a companion window opens, and that Escape closes each of them.
#include "ui/main_window/companion_frame.h"

#include <gtest/gtest.h>

#include <QTest>
#include <functional>

#include "tests/ui/support/window_test.h"
#include "ui/build_window/build_window.h"
#include "ui/requirements/requirements_window.h"
#include "ui/response/response_window.h"

namespace tessaron::test {
namespace {

// besideMainWindow puts the companion's top-left just right of the main window when it fits there,
// and otherwise just left. For example, with a 785-wide window at x 100, the companion starts at x
// 885, and 885 + 400 ≤ 1920. When neither side fits, the companion goes to the screen edge on the
// roomier side: 1920 − 400 = 1520 on the right, or 0 on the left. A bottom past the screen lifts y
// to 1080 − 300 = 780.
TEST(CompanionFrame, OpensBesideTheMainWindowWhereTheScreenHasRoom) {
    const QRect screen(0, 0, 1920, 1080);
    const QSize size(400, 300);
    const struct {
        const char* where;
        QRect main;
        QPoint expected;
    } cases[] = {
        {"room on the right", {100, 50, 785, 474}, {885, 50}},
        {"room on the left only", {1200, 50, 700, 474}, {800, 50}},
        {"no room, more on the right", {100, 0, 1700, 500}, {1520, 0}},
        {"no room, more on the left", {150, 0, 1700, 500}, {0, 0}},
        {"low on the screen", {100, 900, 785, 474}, {885, 780}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(besideMainWindow(c.main, size, screen), QRect(c.expected, size)) << c.where;
    }
}

// The largest first size is the screen less the frame's margins: 1280 − 2 − 2 = 1276 wide and 800
// − 24 − 2 = 774 high. Each preferred dimension is capped on its own.
TEST(CompanionFrame, FirstSizeIsTheControlsWithinTheScreenLessTheFrame) {
    const QRect screen(0, 0, 1280, 800);
    const QMargins frame(2, 24, 2, 2);
    const struct {
        const char* what;
        QSize preferred;
        QSize expected;
    } cases[] = {
        {"room for it", {700, 600}, {700, 600}},
        {"too tall", {700, 1100}, {700, 774}},
        {"too wide", {1400, 600}, {1276, 600}},
        {"too large", {2000, 2000}, {1276, 774}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(firstSize(c.preferred, screen, frame), c.expected) << c.what;
    }
}

// The screen here spans y 30 to 800. A frame past an edge is moved back by its overrun, so 900 +
// 700 = 1600 gives x = 1280 − 700 = 580. A side is shrunk only when it is longer than the
// screen's, so a height of 990 becomes 770 with the top at 30.
TEST(CompanionFrame, AFrameOffTheScreenIsMovedInAndShrunkOnlyWhereLarger) {
    const QRect screen(0, 30, 1280, 770);
    const struct {
        const char* what;
        QRect frame;
        QRect expected;
    } cases[] = {
        {"within", {100, 100, 700, 600}, {100, 100, 700, 600}},
        {"past the right edge", {900, 100, 700, 600}, {580, 100, 700, 600}},
        {"past the bottom", {100, 400, 700, 600}, {100, 200, 700, 600}},
        {"above the top (a panel)", {100, 0, 700, 600}, {100, 30, 700, 600}},
        {"left of the screen", {-50, 100, 700, 600}, {0, 100, 700, 600}},
        {"taller than the screen", {100, 100, 700, 990}, {100, 30, 700, 770}},
        {"larger every way", {-10, -10, 1500, 1000}, {0, 30, 1280, 770}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(withinScreen(c.frame, screen), c.expected) << c.what;
    }
}

class CompanionEscape : public WindowTest {};

TEST_F(CompanionEscape, EscapeClosesEachCompanionWindow) {
    const TopologyKind topology = kindOf<MultipleFeedback>;
    CompanionWindows& companions = window->companions();
    const std::function<QWidget&()> shows[] = {
        [&]() -> QWidget& { return companions.showBuild(topology); },
        [&]() -> QWidget& { return companions.showResponse(topology); },
        [&]() -> QWidget& { return companions.showRequirements(topology); },
    };
    for (const auto& show : shows) {
        QWidget& companion = show();
        // The companion must be the active window, so that the focus widget taking the Escape key
        // belongs to the companion.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&companion));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_FALSE(companion.isVisible()) << companion.metaObject()->className();
    }
}

}  // namespace
}  // namespace tessaron::test
