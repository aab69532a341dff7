// SPDX-License-Identifier: GPL-3.0-or-later

// "Save SPICE Netlist…" in a tab's chart menus, after the other saves: the
// netlist of the tab's Build window's choices; and the Design Path window's.
#include <QPushButton>
#include <QRadioButton>

#include "tests/ui/main_window/saving.h"
#include "ui/build_window/build_window.h"
#include "ui/design_path/design_path_window.h"

namespace tessaron::test {
namespace {

TEST_F(Saving, TheChartMenusSaveTheNetlistOfTheBuildWindowsChoices) {
    const SavedTab& sk = kSallenKey;
    const QString item = QString::fromUtf8("Save SPICE Netlist…");
    const std::unique_ptr<QMenu> menu = contextMenuOf(chart(sk.tab.phase.chart));
    const QList<QAction*> before = menu->actions();
    const auto at = std::find_if(before.begin(), before.end(), [](const QAction* action) {
        return action->text() == QString::fromUtf8("Export Curves As CSV…");
    });
    ASSERT_LT(at + 1, before.end());
    EXPECT_EQ((*(at + 1))->text(), item);
    EXPECT_FALSE((*(at + 1))->isEnabled());  // no design yet

    design(sk);
    window->companions().showBuild(sk.tab.topology).findChild<QRadioButton*>("AsBuilt")->click();
    dialogs.answer(inFolder("filter"));
    actionNamed(*contextMenuOf(chart(sk.tab.gain.chart)), item)->trigger();
    ASSERT_EQ(dialogs.questions.size(), 1u);
    EXPECT_TRUE(dialogs.questions[0].proposedPath.endsWith('/' + QString(sk.stem) + ".cir"));
    EXPECT_TRUE(contentsOf(inFolder("filter.cir")).contains("dominant-pole model"));
}

// The Design Path window's "Save SPICE Netlist…" is greyed until the path
// has a design, then saves the study's netlist under the path design's name.
TEST_F(Saving, TheDesignPathSavesItsNetlist) {
    const SavedTab& sk = kSallenKey;
    DesignPathWindow& path = window->companions().showDesignPath(sk.tab.topology);
    EXPECT_FALSE(path.netlistButton().isEnabled());

    design(sk);
    ASSERT_TRUE(path.netlistButton().isEnabled()) << path.study().netlistProblem;
    dialogs.answer(inFolder("path"));
    path.netlistButton().click();
    ASSERT_EQ(dialogs.questions.size(), 1u);
    EXPECT_TRUE(
        dialogs.questions[0].proposedPath.endsWith("/sallen-key-path-butterworth-4th-1kHz.cir"));
    EXPECT_EQ(contentsOf(inFolder("path.cir")), QByteArray::fromStdString(*path.study().netlist));
}

}  // namespace
}  // namespace tessaron::test
