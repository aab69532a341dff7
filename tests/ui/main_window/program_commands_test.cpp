// SPDX-License-Identifier: GPL-3.0-or-later

// The program's commands: defined once, their keys taken by no other command,
// and acting from every window on that window's tab.
#include "ui/main_window/program_commands.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QShortcut>
#include <QStandardPaths>
#include <QTest>
#include <functional>
#include <map>
#include <memory>
#include <set>

#include "tests/ui/support/window_test.h"
#include "ui/build_window/build_window.h"
#include "ui/design_path/design_path_window.h"
#include "ui/noise_levels/noise_levels_window.h"
#include "ui/requirements/requirements_window.h"
#include "ui/response/response_window.h"

namespace tessaron::test {
namespace {

// Every key the program binds: its commands' and undo's and redo's.
std::vector<QKeySequence> everyProgramKey() {
    std::vector<QKeySequence> keys = otherProgramKeys();
    for (const CommandLook& look : programCommands()) {
        keys.push_back(look.keys);
    }
    return keys;
}

// Keys are compared by their text form. An empty sequence fails the assertion before it is
// counted, because every unbound command would share that one empty text.
TEST(ProgramCommands, NoTwoShareKeys) {
    std::map<QString, int> uses;
    for (const QKeySequence& keys : everyProgramKey()) {
        ASSERT_FALSE(keys.isEmpty());
        // Counting text forms means two sequences that print alike count as one key, so their
        // clash shows as a count of 2.
        ++uses[keys.toString()];
    }
    for (const auto& [keys, count] : uses) {
        EXPECT_EQ(count, 1) << keys.toStdString();
    }
}

class CommandsInEveryWindow : public WindowTest {
  protected:
    // Test mode is turned on before the base fixture builds the window, so anything the window
    // reads or writes through QStandardPaths uses Qt's test locations. TearDown turns test mode
    // off again.
    void SetUp() override {
        QStandardPaths::setTestModeEnabled(true);
        WindowTest::SetUp();
        // The main window is shown and exposed first because press() activates windows and sends
        // key clicks, and that needs windows on screen.
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // The first tab in front; the windows pressed in are the second's.
        bringToFront(kFormTabs[0]);
    }
    void TearDown() override { QStandardPaths::setTestModeEnabled(false); }

    // `show` opens the tab's companion and returns it. `made` only looks the window up: it returns
    // null when none exists and creates nothing, so a test can tell whether a key press created a
    // window.
    struct Companion {
        const char* name;
        std::function<QWidget&(CompanionWindows&, TopologyKind)> show;
        std::function<QWidget*(const CompanionWindows&, TopologyKind)> made;
    };
    static const std::vector<Companion>& companions() {
        // The order of these entries must match `opens` in CompanionKeysOpenTheWindowsOfTheirTab,
        // which pairs companions()[i] with opens[i]. That order is Build, Response, Requirements,
        // Noise and Levels, Design Path.
        static const std::vector<Companion> all{
            {"Build",
             [](CompanionWindows& c, TopologyKind t) -> QWidget& { return c.showBuild(t); },
             [](const CompanionWindows& c, TopologyKind t) -> QWidget* { return c.build(t); }},
            {"Response",
             [](CompanionWindows& c, TopologyKind t) -> QWidget& { return c.showResponse(t); },
             [](const CompanionWindows& c, TopologyKind t) -> QWidget* { return c.response(t); }},
            {"Requirements",
             [](CompanionWindows& c, TopologyKind t) -> QWidget& { return c.showRequirements(t); },
             [](const CompanionWindows& c, TopologyKind t) -> QWidget* {
                 return c.requirements(t);
             }},
            {"Noise and Levels",
             [](CompanionWindows& c, TopologyKind t) -> QWidget& { return c.showBench(t); },
             [](const CompanionWindows& c, TopologyKind t) -> QWidget* { return c.bench(t); }},
            {"Design Path",
             [](CompanionWindows& c, TopologyKind t) -> QWidget& { return c.showDesignPath(t); },
             [](const CompanionWindows& c, TopologyKind t) -> QWidget* { return c.designPath(t); }},
        };
        // A function-local static keeps the same Companion objects for every call. The tests rely
        // on this when they compare addresses (&opened == &from) and when lambdas capture entries
        // by reference.
        return all;
    }

    // The keys pressed where the window's focus is, the window active.
    static void press(QWidget& in, const QKeySequence& keys) {
        in.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&in));
        // A companion counts as active while the main window is, so that
        // waiting for it to be active would not wait at all.
        ASSERT_TRUE(QTest::qWaitFor([&in] { return QApplication::activeWindow() == &in; }));
        // The key goes to the focused widget, or to the window when nothing has focus, so
        // shortcuts resolve from where a user's key would land. Only the sequence's first key
        // combination is sent.
        QWidget* focus = QApplication::focusWidget();
        const QKeyCombination pressed = keys[0];
        QTest::keyClick(focus != nullptr ? focus : &in, pressed.key(), pressed.keyboardModifiers());
    }

    // The pressed-in windows belong to the second tab, while SetUp puts the first tab in front. A
    // command that wrongly acted on the front tab therefore shows up as a window made, or a name
    // proposed, for the first tab.
    const FormTab& pressedTab() const { return kFormTabs[1]; }
};

// Every key the window answers, each counted once per action or shortcut
// that binds it within the window (not in a window of its own).
std::map<QString, int> keysBoundIn(QWidget& window) {
    // The scan covers the window and those descendants whose top-level window is this one. Widgets
    // living in a window of their own, though parented here, are left out.
    std::map<QString, int> bound;
    std::vector<QWidget*> widgets{&window};
    for (QWidget* child : window.findChildren<QWidget*>()) {
        if (child->window() == &window) {
            widgets.push_back(child);
        }
    }
    for (QWidget* widget : widgets) {
        // Counting happens per widget, so one QAction added to two widgets counts twice and fails
        // the "once" check just as two actions would.
        for (const QAction* action : widget->actions()) {
            for (const QKeySequence& keys : action->shortcuts()) {
                ++bound[keys.toString()];
            }
        }
    }
    // findChildren finds shortcuts at any depth. Each is counted only if its parent is a widget in
    // this window, which mirrors the filter applied to the actions.
    for (const QShortcut* shortcut : window.findChildren<QShortcut*>()) {
        const auto* owner = qobject_cast<const QWidget*>(shortcut->parent());
        if (owner != nullptr && owner->window() == &window) {
            ++bound[shortcut->key().toString()];
        }
    }
    return bound;
}

TEST_F(CommandsInEveryWindow, EachWindowBindsEveryCommandOnceAndNoKeysTwice) {
    // The main window is checked along with each companion, which every show() call opens for the
    // second tab.
    std::vector<std::pair<const char*, QWidget*>> windows{{"Main", window.get()}};
    for (const Companion& companion : companions()) {
        windows.emplace_back(companion.name,
                             &companion.show(window->companions(), pressedTab().topology));
    }
    for (const auto& [name, shown] : windows) {
        SCOPED_TRACE(name);
        const std::map<QString, int> bound = keysBoundIn(*shown);
        for (const auto& [keys, count] : bound) {
            EXPECT_EQ(count, 1) << keys.toStdString();
        }
        // Within the scanned actions and shortcuts, the main window must bind only commands of
        // Reach::EveryWindow. A companion must bind every command exactly once.
        const bool companion = shown != window.get();
        for (const CommandLook& look : programCommands()) {
            const bool reaches = look.reach == Reach::EveryWindow || companion;
            EXPECT_EQ(bound.count(look.keys.toString()), reaches ? 1u : 0u) << look.name;
        }
        // The undo and redo keys from otherProgramKeys must be bound once in every window, the
        // main window included.
        for (const QKeySequence& keys : otherProgramKeys()) {
            EXPECT_EQ(bound.count(keys.toString()), 1u) << keys.toString().toStdString();
        }
    }
}

// Each companion window's keys open the windows of its own tab, not of the
// tab in front.
TEST_F(CommandsInEveryWindow, CompanionKeysOpenTheWindowsOfTheirTab) {
    // Position i here must name the command that opens companions()[i]. Pressing in a window its
    // own opening key is skipped.
    const Command opens[] = {Command::BuildWindow, Command::ResponseWindow,
                             Command::RequirementsWindow, Command::NoiseLevelsWindow,
                             Command::DesignPathWindow};
    for (const Companion& from : companions()) {
        QWidget& pressedIn = from.show(window->companions(), pressedTab().topology);
        for (std::size_t i = 0; i < std::size(opens); ++i) {
            SCOPED_TRACE(std::string(from.name) + " pressed " + commandLook(opens[i]).name);
            const Companion& opened = companions()[i];
            if (&opened == &from) {
                continue;
            }
            // An earlier press may already have made this window. Closing it first means the
            // visibility checked after the press can only come from that press.
            if (QWidget* already = opened.made(window->companions(), pressedTab().topology)) {
                already->close();
            }
            press(pressedIn, commandLook(opens[i]).keys);
            QWidget* shown = opened.made(window->companions(), pressedTab().topology);
            ASSERT_NE(shown, nullptr);
            EXPECT_TRUE(shown->isVisible());
            // The front tab's window of the same kind must never have been made, which shows the
            // key acted on the pressed window's tab.
            EXPECT_EQ(opened.made(window->companions(), kFormTabs[0].topology), nullptr);
            shown->close();
        }
    }
}

// The saves of a companion window's keys are its tab's: the names proposed
// are that tab's design's.
TEST_F(CommandsInEveryWindow, CompanionSavesAreOfTheirTab) {
    // Only the second tab is given values and calculated. The front tab has no design, so a save
    // acting on it would not propose this design's names.
    fill(pressedTab(), {"1000", "10000", "10e-9"});
    click(pressedTab().calc);
    const struct {
        Command command;
        const char* proposed;
    } saves[] = {
        {Command::SaveReport, "sallen-key-butterworth-2nd-1kHz.txt"},
        {Command::ExportCurves, "sallen-key-butterworth-2nd-1kHz.csv"},
        {Command::SaveDesign, "sallen-key-butterworth-2nd-1kHz.tessaron"},
    };
    for (const Companion& from : companions()) {
        QWidget& pressedIn = from.show(window->companions(), pressedTab().topology);
        for (const auto& save : saves) {
            SCOPED_TRACE(std::string(from.name) + " pressed " + commandLook(save.command).name);
            // Questions are cleared before each press so that exactly one recorded question can be
            // credited to it.
            dialogs.questions.clear();
            press(pressedIn, commandLook(save.command).keys);
            ASSERT_EQ(dialogs.questions.size(), 1u);
            EXPECT_TRUE(dialogs.questions.front().proposedPath.endsWith(save.proposed))
                << dialogs.questions.front().proposedPath.toStdString();
        }
        // The open-design key is checked separately because it asks an open question rather than a
        // save question.
        dialogs.openQuestions.clear();
        press(pressedIn, commandLook(Command::OpenDesign).keys);
        EXPECT_EQ(dialogs.openQuestions.size(), 1u) << from.name;
        pressedIn.close();
    }
}

// With nothing to save, a companion's save keys do nothing, as the greyed
// items of the tab's menus.
TEST_F(CommandsInEveryWindow, CompanionSavesOfATabWithoutADesignDoNothing) {
    for (const Companion& from : companions()) {
        QWidget& pressedIn = from.show(window->companions(), pressedTab().topology);
        // Only the report and curve saves are pressed here. With no design on the tab, neither may
        // ask where to save.
        for (const Command command : {Command::SaveReport, Command::ExportCurves}) {
            press(pressedIn, commandLook(command).keys);
        }
        EXPECT_TRUE(dialogs.questions.empty()) << from.name;
        pressedIn.close();
    }
}

// Ctrl+Q from any window closes the main window, as its close button does,
// which ends the program.
TEST_F(CommandsInEveryWindow, QuitFromEveryWindowClosesTheMainWindow) {
    // Quitting must not end the application halfway through the loop, since the main window is
    // closed once per window tried. The Qt default is restored at the end.
    QApplication::setQuitOnLastWindowClosed(false);
    std::vector<std::pair<const char*, std::function<QWidget&()>>> windows{
        {"Main", [this]() -> QWidget& { return *window; }}};
    for (const Companion& companion : companions()) {
        // The lambda captures the Companion by reference. This is sound because companions()
        // returns a static vector that outlives the loop.
        windows.emplace_back(companion.name, [this, &companion]() -> QWidget& {
            return companion.show(window->companions(), pressedTab().topology);
        });
    }
    for (const auto& [name, show] : windows) {
        SCOPED_TRACE(name);
        // The previous iteration's Quit hid the main window, so it is shown again before each
        // press. The companion is shown by show() inside the same call that presses.
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        press(show(), commandLook(Command::Quit).keys);
        EXPECT_FALSE(window->isVisible());
    }
    QApplication::setQuitOnLastWindowClosed(true);
}

}  // namespace
}  // namespace tessaron::test
