// SPDX-License-Identifier: GPL-3.0-or-later

// The program's command keys against the controls of the X11 platform, whose
// key bindings (Ctrl+E to a line's end, Ctrl+K to delete to it) are not the
// offscreen platform's.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTableWidget>
#include <vector>

#include "ui/main_window/program_commands.h"

namespace tessaron::e2e {
namespace {

// A control that wants a key for itself says so before any shortcut sees it
// (ShortcutOverride): then the command would never act while it has the
// focus, as Ctrl+E would not in a field.
TEST(CommandKeys, NoControlTakesACommandsKeys) {
    QWidget window;
    const std::vector<QWidget*> controls{
        new QLineEdit("text", &window), new QPlainTextEdit("text", &window),
        new QTableWidget(3, 3, &window), new QSpinBox(&window), new QComboBox(&window)};
    for (const CommandLook& look : programCommands()) {
        const QKeyCombination pressed = look.keys[0];
        for (QWidget* control : controls) {
            QKeyEvent override(QEvent::ShortcutOverride, pressed.key(),
                               pressed.keyboardModifiers());
            override.ignore();
            QApplication::sendEvent(control, &override);
            EXPECT_FALSE(override.isAccepted())
                << look.name << " in a " << control->metaObject()->className();
        }
    }
}

}  // namespace
}  // namespace tessaron::e2e
