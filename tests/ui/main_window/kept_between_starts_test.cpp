// SPDX-License-Identifier: GPL-3.0-or-later

// What the program keeps from one start to the next: a window is made, used
// and closed, and the next one made in the same settings sees what the user
// left, but for the tabs' own fields, which start at "0" again.
#include <QComboBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QVariant>
#include <functional>
#include <string>

#include "document/design_file.h"
#include "tests/ui/main_window/saving.h"
#include "ui/build_window/build_window.h"
#include "ui/main_window/companion_frame.h"
#include "ui/requirements/requirements_window.h"
#include "ui/response/response_window.h"
#include "ui/settings/kept_settings.h"

namespace tessaron::test {
namespace {

class KeptBetweenStarts : public Saving {
  protected:
    // The window closed and made again, as when the program starts again.
    void startAgain() {
        // The old window is destroyed before SetUp makes the next one, so the new window starts
        // from what the first one left in the same settings.
        window.reset();
        SetUp();
    }
    // Makes a design file `name` in the folder; its path.
    QString designFile(const QString& name) {
        // Writes the text of an empty design. The file is closed when the QFile goes out of scope
        // at return.
        const QString path = inFolder(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(designFileText({})));
        return path;
    }
};

TEST_F(KeptBetweenStarts, CompanionChoicesComeBackAndTheTabsFieldsStartAtZero) {
    design(kSallenKey);
    BuildWindow& build = window->companions().showBuild(kindOf<SallenKey>);
    auto& series = *build.findChild<QComboBox*>("ResistorSeries");
    series.setCurrentIndex(series.findData(static_cast<int>(Series::E96)));
    window->companions()
        .showRequirements(kindOf<Passive>)
        .field(RequirementField::PassEdge)
        .setText("2.2k");
    DesignDocument expected;
    expected.of(kindOf<SallenKey>).build = window->feed().document(kindOf<SallenKey>).build;
    expected.of(kindOf<SallenKey>).circuit = window->feed().document(kindOf<SallenKey>).circuit;
    expected.of(kindOf<Passive>).requirements =
        window->feed().document(kindOf<Passive>).requirements;
    // This assertion guards against a pass by default: the combo box must really have changed the
    // document before the restart.
    ASSERT_EQ(expected.of(kindOf<SallenKey>).build.series.resistors, Series::E96);

    startAgain();

    EXPECT_EQ(window->feed().documents(), expected);
    EXPECT_EQ(edit(kSallenKey.tab.fc).text(), "0");
    EXPECT_EQ(window->companions().showBuild(kindOf<SallenKey>).choices(),
              expected.of(kindOf<SallenKey>).build);
    EXPECT_EQ(window->companions()
                  .showRequirements(kindOf<Passive>)
                  .field(RequirementField::PassEdge)
                  .text(),
              "2.2k");
}

TEST_F(KeptBetweenStarts, EachCompanionWindowOpensWhereItWasLeft) {
    const TopologyKind topology = kindOf<MultipleFeedback>;
    const std::function<QWidget&(CompanionWindows&)> shows[] = {
        [&](CompanionWindows& c) -> QWidget& { return c.showBuild(topology); },
        [&](CompanionWindows& c) -> QWidget& { return c.showResponse(topology); },
        [&](CompanionWindows& c) -> QWidget& { return c.showRequirements(topology); },
    };
    for (const auto& show : shows) {
        window->show();
        QWidget& companion = show(window->companions());
        const QString kind = companion.metaObject()->className();
        // Away from where it opened, and of another size, within the screen.
        const QRect left(QPoint(37, 61), companion.size() - QSize(131, 117));
        companion.setGeometry(left);
        ASSERT_EQ(companion.geometry(), left);

        startAgain();
        window->show();

        EXPECT_EQ(show(window->companions()).geometry(), left) << kind.toStdString();
    }
}

TEST_F(KeptBetweenStarts, AGeometryThatDoesNotReadOpensBesideTheMainWindow) {
    // An unreadable value is stored under the Build window's key. The window must then open beside
    // the main window, using its frame size and the screen's available area.
    keepGeometry("build-mfb", "not a geometry");
    window->show();
    BuildWindow& build = window->companions().showBuild(kindOf<MultipleFeedback>);
    // Its frame beside the main window's.
    EXPECT_EQ(build.frameGeometry(),
              besideMainWindow(window->frameGeometry(), build.frameGeometry().size(),
                               window->screen()->availableGeometry()));
}

TEST_F(KeptBetweenStarts, DialogsStartInTheFolderUsedLastWhileItIsThere) {
    QTemporaryDir used;
    const struct {
        const char* what;
        bool removed;
        QString expected;
    } cases[] = {
        {"still there", false, used.path()},
        {"removed since", true, QDir::homePath()},
    };
    // Both cases share one temporary folder. The first case leaves it in place; the second removes
    // it after the open and before the restart, so the dialogs must fall back to the home folder.
    for (const auto& c : cases) {
        dialogs.openAnswers.push_back(QDir(used.path()).filePath("some.tessaron"));
        action("OpenDesignAction").trigger();
        if (c.removed) {
            used.remove();
        }
        startAgain();
        action("OpenDesignAction").trigger();
        action("SaveDesignAction").trigger();

        ASSERT_FALSE(dialogs.openQuestions.empty());
        EXPECT_EQ(dialogs.openQuestions.back().folder, c.expected) << c.what;
        ASSERT_FALSE(dialogs.questions.empty());
        EXPECT_EQ(QFileInfo(dialogs.questions.back().proposedPath).absolutePath(), c.expected)
            << c.what;
    }
}

TEST_F(KeptBetweenStarts, RecentDesignsComeBackLatestFirstWithoutThoseGone) {
    const QString first = designFile("first.tessaron");
    const QString second = designFile("second.tessaron");
    const QString gone = designFile("gone.tessaron");
    // The files are opened in this order, so the list after the restart runs latest first: second,
    // first, gone.
    for (const QString& path : {gone, first, second}) {
        ASSERT_TRUE(window->openDesignFile(path));
    }

    startAgain();
    EXPECT_EQ(window->recentDesigns(), (QStringList{second, first, gone}));

    // Dropped when the menu is shown...
    QFile::remove(gone);
    // Building the menu and deleting it at once is enough to drop entries whose files are gone.
    contextMenuOf(named<QPlainTextEdit>(kMultiFeedback.tab.memo)).reset();
    EXPECT_EQ(window->recentDesigns(), (QStringList{second, first}));
    // ...or when opening it fails.
    QFile::remove(first);
    // When opening a recent file fails, the file is dropped too, and the next restart shows that
    // the shortened list was stored.
    EXPECT_FALSE(window->openDesignFile(first));
    EXPECT_EQ(window->recentDesigns(), QStringList{second});

    startAgain();
    EXPECT_EQ(window->recentDesigns(), QStringList{second});
}

// Settings damaged, or left by another program.
TEST_F(KeptBetweenStarts, WhatDoesNotReadBackIsPassedOver) {
    // Writes one key straight into the settings while no window exists, then makes a window that
    // must read it.
    const auto startWith = [&](const char* key, const QVariant& value) {
        // Put there while no window runs, as by another program.
        window.reset();
        QSettings().setValue(key, value);
        SetUp();
    };
    DesignDocument chosen;
    chosen.of(kindOf<Passive>).build.trials = 7;
    // A well-formed text is written first and must read back, which shows that the key is read at
    // all before damaged values are tried.
    const QString text = QString::fromStdString(companionChoicesText(chosen));
    startWith("companions/choices", text);
    ASSERT_EQ(window->feed().documents(), chosen);

    const struct {
        const char* key;
        QVariant value;
    } cases[] = {
        // Which texts read is the document's to say; here, one that does not.
        {"companions/choices", text.left(text.size() / 2)},
        {"companions/choices", QStringList{"build", "circuit"}},
        {"files/folder", 42},
        {"files/recent-designs", QVariantMap{{"first", 1}}},
    };
    for (const auto& c : cases) {
        // The settings are cleared before each case, so the damaged key is the only one present.
        // The documents must then be empty, the recent list empty, and the save dialog must start
        // at home.
        QSettings().clear();
        startWith(c.key, c.value);
        EXPECT_EQ(window->feed().documents(), DesignDocument{}) << c.key;
        EXPECT_EQ(window->recentDesigns(), QStringList{}) << c.key;
        action("SaveDesignAction").trigger();
        EXPECT_EQ(QFileInfo(dialogs.questions.back().proposedPath).absolutePath(), QDir::homePath())
            << c.key;
    }
}

TEST_F(KeptBetweenStarts, AtMostEightRecentDesignsAreKept) {
    QStringList opened;
    for (int i = 0; i < 10; ++i) {
        // Files are prepended, so the newest one opened is at the front. The eight newest kept are
        // design9 down to design2.
        opened.prepend(designFile(QString("design%1.tessaron").arg(i)));
        ASSERT_TRUE(window->openDesignFile(opened.front()));
    }
    startAgain();
    EXPECT_EQ(window->recentDesigns(), opened.mid(0, 8));
}

}  // namespace
}  // namespace tessaron::test
