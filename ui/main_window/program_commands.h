// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QKeySequence>
#include <functional>
#include <span>
#include <vector>

class QAction;
class QWidget;

namespace tessaron {

// The program's commands that have keys. Each is defined here once, with its
// text and its keys, so that no two commands take the same keys unseen; the
// windows make their actions and menu items from these looks.
enum class Command {
    SaveReport,
    ExportCurves,
    SaveDesign,
    OpenDesign,
    BuildWindow,
    ResponseWindow,
    RequirementsWindow,
    NoiseLevelsWindow,
    DesignPathWindow,
    Quit,
    CloseCompanion,
};

// Where a command's keys act: in every window of the program, on the tab of
// the window they are pressed in (the tab in front in the main window), or
// in the companion windows only.
enum class Reach { EveryWindow, CompanionWindows };

struct CommandLook {
    Command command;
    // The name tests find its action by.
    const char* name;
    const char* text;
    QKeySequence keys;
    Reach reach;
};

// Every command, in the order their items appear in the menus.
std::span<const CommandLook> programCommands();
const CommandLook& commandLook(Command command);

// Keys the program binds besides its commands (undo and redo, whose actions
// the windows make through undo_actions.h): what the commands' keys must
// not clash with either.
std::vector<QKeySequence> otherProgramKeys();

// An action of every command that reaches every window, on `window`, its keys
// acting whichever of the window's controls has the focus; `act` runs the
// command. In programCommands()' order.
std::vector<QAction*> addCommandActions(QWidget& window, const std::function<void(Command)>& act);

}  // namespace tessaron
