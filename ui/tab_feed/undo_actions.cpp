// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/tab_feed/undo_actions.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QUndoGroup>
#include <QUndoStack>
#include <QWidget>

namespace tessaron {
namespace {

// Gives a window undo and redo actions bound to Ctrl+Z and Ctrl+Shift+Z, and makes those keys
// reach the actions even from a line edit or spin box. A single application-wide event filter,
// made on the first call, answers ShortcutOverride for such fields in marked windows. Qt then does
// not hand the keys to the field's own undo, and the window's shortcut fires instead.
const QKeySequence kUndoKeys(Qt::CTRL | Qt::Key_Z);
const QKeySequence kRedoKeys(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
// Marks a window whose Ctrl+Z is the document's.
constexpr const char* kUndoesDocument = "tessaronUndoesDocument";

// These two widget kinds are the only fields treated as claiming Ctrl+Z for their own text.
bool takesOwnUndo(const QWidget& widget) {
    return qobject_cast<const QLineEdit*>(&widget) != nullptr ||
           qobject_cast<const QAbstractSpinBox*>(&widget) != nullptr;
}

// A field asks to keep Ctrl+Z for its own letters before any shortcut sees
// it; in a window that undoes the document the field is told no, and the
// window's action takes the keys.
class UndoKeysToDocument : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ShortcutOverride) {
            return false;
        }
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget == nullptr || !takesOwnUndo(*widget)) {
            return false;
        }
        if (!widget->window()->property(kUndoesDocument).toBool()) {
            return false;
        }
        const auto* key = static_cast<QKeyEvent*>(event);
        const QKeySequence pressed(key->keyCombination());
        // Returning true stops the override request from reaching the field, so the field does not
        // claim the keys and the window's shortcut runs. Any other key passes through.
        return pressed == kUndoKeys || pressed == kRedoKeys;
    }
};

void routeUndoKeys(QWidget& window) {
    // The static makes one filter for the whole application, installed on first use. It is
    // parented to the application object, which deletes it.
    static UndoKeysToDocument* filter = [] {
        auto* made = new UndoKeysToDocument(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(made);
        return made;
    }();
    (void)filter;
    window.setProperty(kUndoesDocument, true);
}

UndoActions installed(QWidget& window, QAction* undo, QAction* redo) {
    undo->setShortcut(kUndoKeys);
    redo->setShortcut(kRedoKeys);
    for (QAction* action : {undo, redo}) {
        // WindowShortcut fires the keys whichever control of this window has the focus, and never
        // from another window.
        action->setShortcutContext(Qt::WindowShortcut);
        action->setShortcutVisibleInContextMenu(true);
        window.addAction(action);
    }
    undo->setObjectName("UndoAction");
    redo->setObjectName("RedoAction");
    routeUndoKeys(window);
    return {undo, redo};
}

}  // namespace

UndoActions addUndoActions(QWidget& window, QUndoStack& stack) {
    return installed(window, stack.createUndoAction(&window), stack.createRedoAction(&window));
}

UndoActions addUndoActions(QWidget& window, QUndoGroup& group) {
    return installed(window, group.createUndoAction(&window), group.createRedoAction(&window));
}

void addUndoItems(QMenu& menu, const UndoActions& actions) {
    menu.addSeparator();
    menu.addAction(actions.undo);
    menu.addAction(actions.redo);
}

}  // namespace tessaron
