// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QRect>
#include <QSize>
#include <QString>

class QWidget;

namespace tessaron {

// Where a companion window of `size` goes first: beside the main window at
// `main`, on its right where the screen's `available` area has room, else on
// its left, else as far from it as the screen allows; level with its top.
QRect besideMainWindow(const QRect& main, const QSize& size, const QRect& available);

// A companion window as every one of them is: closed by Escape, and shown
// where it was last hidden, kept under its `name` from one start to the
// next; the first time, beside the main window rather than over it.
void frameCompanion(QWidget& companion, const QWidget& mainWindow, const QString& name);

}  // namespace tessaron
