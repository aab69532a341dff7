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
        ASSERT_TRUE(QTest::qWaitForWindowActive(&companion));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_FALSE(companion.isVisible()) << companion.metaObject()->className();
    }
}

}  // namespace
}  // namespace tessaron::test
