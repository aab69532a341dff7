// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QAction;
class QMenu;
class QUndoGroup;
class QUndoStack;
class QWidget;

namespace tessaron {

// "Undo <what>" and "Redo <what>" of a window, Ctrl+Z and Ctrl+Shift+Z
// whichever of its controls has the focus: in a field they undo the
// document's edits, of which the field's own typing is one, rather than the
// field's own letters, so that every window steps through the same history.
struct UndoActions {
    QAction* undo;
    QAction* redo;
};

// Of one tab's stack, for a companion window of that tab.
UndoActions addUndoActions(QWidget& window, QUndoStack& stack);
// Of whichever stack is active in `group`, for the window of every tab.
UndoActions addUndoActions(QWidget& window, QUndoGroup& group);

// The two at the end of a menu.
void addUndoItems(QMenu& menu, const UndoActions& actions);

}  // namespace tessaron
