// SPDX-License-Identifier: GPL-3.0-or-later

// A design kept in a file: every tab's document saved through the window's
// menus and opened again, and a file that is no design refused as a whole.
#include <QComboBox>
#include <QDir>
#include <QFileInfo>

#include "document/design_file.h"
#include "tests/ui/main_window/saving.h"
#include "ui/build_window/build_window.h"

namespace tessaron::test {
namespace {

class DesignSaving : public Saving {
  protected:
    // Saves the window's design through the dialog as `name`; its path.
    QString saveAs(const QString& name) {
        dialogs.answer(inFolder(name));
        action("SaveDesignAction").trigger();
        return inFolder(name);
    }
};

TEST_F(DesignSaving, SavedAndOpenedEveryTabComesBackAndIsCalculatedAgain) {
    design(kSallenKey);
    fill(kPassive.tab, {"2000", "0.01"});
    BuildWindow& build = window->companions().showBuild(kindOf<SallenKey>);
    auto& series = *build.findChild<QComboBox*>("CapacitorSeries");
    series.setCurrentIndex(series.findData(static_cast<int>(Series::E6)));
    // A snapshot taken before saving, which serves both as the expected file text and as the state
    // the reopened window must reach.
    const DesignDocument saved = window->feed().documents();

    const QString path = saveAs("filter");

    // The dialog proposes a name made from the tab's stem, whatever name the user then answers.
    EXPECT_EQ(QFileInfo(dialogs.questions.back().proposedPath).fileName(),
              QString(kSallenKey.stem) + ".tessaron");
    EXPECT_EQ(contentsOf(path + ".tessaron").toStdString(), designFileText(saved));
    EXPECT_EQ(window->recentDesigns(), QStringList{path + ".tessaron"});

    // SetUp is run again to make a fresh window, whose only way back to the design is to open the
    // saved file.
    SetUp();  // a new window, as after the program starts again
    dialogs.openAnswers.push_back(path + ".tessaron");
    action("OpenDesignAction").trigger();

    EXPECT_EQ(dialogs.errors, QStringList{});
    EXPECT_EQ(window->feed().documents(), saved);
    EXPECT_EQ(edit(kPassive.tab.fc).text(), "2000");
    EXPECT_EQ(window->companions().showBuild(kindOf<SallenKey>).choices(),
              saved.of(kindOf<SallenKey>).build);
    // Only the tab that had been calculated is calculated again.
    ASSERT_NE(window->feed().lastDesign(kindOf<SallenKey>), nullptr);
    // The SallenKey tab was designed before saving, while Passive was only filled in, so only
    // SallenKey must come back with a calculated design.
    EXPECT_TRUE(window->feed().lastDesign(kindOf<SallenKey>)->parts.has_value());
    EXPECT_EQ(window->feed().lastDesign(kindOf<Passive>), nullptr);
    EXPECT_EQ(window->recentDesigns(), QStringList{path + ".tessaron"});
}

TEST_F(DesignSaving, AFileThatIsNoDesignIsRefusedAndNothingChanges) {
    fill(kMultiFeedback.tab, {"1000", "10000"});
    // Every refused file must leave the documents exactly as they were in this snapshot.
    const DesignDocument before = window->feed().documents();
    const struct {
        const char* name;
        QByteArray bytes;
        const char* reason;
    } cases[] = {
        {"other.json", "{\"format\": \"x\"}", "It is not a Tessaron design."},
        {"half.tessaron", QByteArray::fromStdString(designFileText({})).left(200),
         "it is not JSON in UTF-8"},
        {"newer.tessaron",
         QByteArray::fromStdString(designFileText({})).replace("\"version\": 2", "\"version\": 9"),
         "saved by a newer Tessaron"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.errors.clear();
        QFile file(inFolder(c.name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();

        EXPECT_FALSE(window->openDesignFile(inFolder(c.name)));

        ASSERT_EQ(dialogs.errors.size(), 1);
        // The error must name the file in the platform's own separators as well as the reason.
        EXPECT_TRUE(dialogs.errors.front().contains(QDir::toNativeSeparators(inFolder(c.name))));
        EXPECT_TRUE(dialogs.errors.front().contains(c.reason))
            << dialogs.errors.front().toStdString();
        EXPECT_EQ(window->feed().documents(), before);
        // A refused file must never enter the recent designs.
        EXPECT_TRUE(window->recentDesigns().isEmpty());
    }
    // A file that does not exist is refused in the same way.
    EXPECT_FALSE(window->openDesignFile(inFolder("missing.tessaron")));
    EXPECT_EQ(window->feed().documents(), before);
}

TEST_F(DesignSaving, MenusOfferTheDesignBesideTheOtherSaves) {
    EXPECT_EQ(action("SaveDesignAction").shortcut(), QKeySequence("Ctrl+Shift+S"));
    EXPECT_EQ(action("OpenDesignAction").shortcut(), QKeySequence(QKeySequence::Open));
    const QString path = saveAs("kept.tessaron");
    const auto menu = contextMenuOf(named<QPlainTextEdit>(kMultiFeedback.tab.memo));
    actionNamed(*menu, QString::fromUtf8("Save Design As…"));
    actionNamed(*menu, QString::fromUtf8("Open Design…"));
    const QMenu* recent = menu->findChild<QMenu*>("RecentDesigns");
    ASSERT_NE(recent, nullptr);
    ASSERT_EQ(recent->actions().size(), 1);
    // The folder beside the name, the whole path where the item is pointed at.
    const QString text = recent->actions().front()->text();
    // The item's text is the file name followed by the name of its folder, and the item's tooltip
    // carries the full native path.
    EXPECT_TRUE(text.startsWith(QString::fromUtf8("kept.tessaron — ")) &&
                text.endsWith(QFileInfo(path).dir().dirName()))
        << text.toStdString();
    EXPECT_EQ(recent->actions().front()->toolTip(), QDir::toNativeSeparators(path));
    EXPECT_TRUE(recent->toolTipsVisible());
    EXPECT_EQ(QFileInfo(path).exists(), true);
}

}  // namespace
}  // namespace tessaron::test
