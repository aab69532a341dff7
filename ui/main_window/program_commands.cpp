// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/main_window/program_commands.h"

#include <QAction>
#include <QWidget>
#include <algorithm>
#include <array>
#include <stdexcept>

#include "ui/tab_feed/undo_actions.h"

namespace tessaron {
namespace {

// The table is a function-local static, built on the first call and shared by every later one; its
// order is programCommands()' order and so the order of the actions and menu items. It holds one
// entry for each of the 11 Command enumerators.
const std::array<CommandLook, 11>& looks() {
    // Each entry gives the command, its action's object name, its menu text, its keys and its
    // reach; only CloseCompanion, on Escape, is limited to the companion windows.
    static const std::array<CommandLook, 11> commands{{
        {Command::SaveReport, "SaveReportAction", "Save Report As…", QKeySequence::Save,
         Reach::EveryWindow},
        {Command::ExportCurves, "ExportCurvesAction", "Export Curves As CSV…",
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E), Reach::EveryWindow},
        {Command::SaveDesign, "SaveDesignAction", "Save Design As…",
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), Reach::EveryWindow},
        {Command::OpenDesign, "OpenDesignAction", "Open Design…", QKeySequence::Open,
         Reach::EveryWindow},
        {Command::BuildWindow, "BuildWindowAction", "Standard Values and Tolerances…",
         QKeySequence(Qt::CTRL | Qt::Key_B), Reach::EveryWindow},
        {Command::ResponseWindow, "ResponseWindowAction", "Delay and Step Response…",
         QKeySequence(Qt::CTRL | Qt::Key_R), Reach::EveryWindow},
        // Not Ctrl+E: on X11 the fields take it to the end of their line.
        {Command::RequirementsWindow, "RequirementsWindowAction",
         "Family and Order from Requirements…", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R),
         Reach::EveryWindow},
        {Command::NoiseLevelsWindow, "BenchWindowAction", "Noise and Levels…",
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N), Reach::EveryWindow},
        {Command::DesignPathWindow, "DesignPathWindowAction", "Any Order and Gain (Design Path)…",
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D), Reach::EveryWindow},
        {Command::Quit, "QuitAction", "Quit", QKeySequence(Qt::CTRL | Qt::Key_Q),
         Reach::EveryWindow},
        {Command::CloseCompanion, "CloseCompanionAction", "Close", QKeySequence(Qt::Key_Escape),
         Reach::CompanionWindows},
    }};
    return commands;
}

}  // namespace

std::span<const CommandLook> programCommands() {
    // The span views the static array, so it stays valid for the whole run of the program.
    return looks();
}

const CommandLook& commandLook(Command command) {
    const auto& all = looks();
    // A linear search of the 11 entries.
    const auto found = std::find_if(
        all.begin(), all.end(), [command](const CommandLook& c) { return c.command == command; });
    if (found == all.end()) {
        // Every enumerator has an entry in the table, so this is reached only if a command is
        // added to the enum without one.
        throw std::logic_error("A command without a look");
    }
    return *found;
}

std::vector<QKeySequence> otherProgramKeys() {
    // One entry for undo and one for redo, as undo_actions.h defines them.
    return {undoKeys(), redoKeys()};
}

std::vector<QAction*> addCommandActions(QWidget& window, const std::function<void(Command)>& act) {
    std::vector<QAction*> actions;
    for (const CommandLook& look : programCommands()) {
        // Commands of the companion windows alone get no action here; of the present table, that
        // skips only CloseCompanion.
        if (look.reach != Reach::EveryWindow) {
            continue;
        }
        // The action is a child of `window`, so Qt deletes it with the window.
        auto* action = new QAction(QObject::tr(look.text), &window);
        action->setObjectName(look.name);
        action->setShortcut(look.keys);
        // Shows the keys beside the text also in context menus, where the actions are added as
        // items.
        action->setShortcutVisibleInContextMenu(true);
        // The lambda holds its own copy of `act`, so the caller's function object need not outlive
        // this call; `window` as context disconnects it when the window is destroyed.
        QObject::connect(action, &QAction::triggered, &window,
                         [act, command = look.command] { act(command); });
        // A shortcut of the whole window, whichever control has the focus.
        window.addAction(action);
        // Pushed in loop order, which keeps programCommands()' order for callers such as
        // setUpSaving that look actions up by name.
        actions.push_back(action);
    }
    return actions;
}

}  // namespace tessaron
