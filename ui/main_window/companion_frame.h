// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>
#include <QString>

class QWidget;

namespace tessaron {

// Where a companion window of `size` goes first: beside the main window at
// `main`, on its right where the screen's `available` area has room, else on
// its left, else as far from it as the screen allows; level with its top.
QRect besideMainWindow(const QRect& main, const QSize& size, const QRect& available);

// The size a companion window first takes: the `preferred` one of its
// controls, within the screen's `available` area less the window manager's
// `frame` about it.
QSize firstSize(const QSize& preferred, const QRect& available, const QMargins& frame);

// Where a window whose frame stands at `frame` goes so that its frame lies
// within the screen's `available` area: moved in, and made smaller only
// where it is larger than the area. The window's own geometry moves and
// shrinks by as much.
QRect withinScreen(const QRect& frame, const QRect& available);

// A companion window as every one of them is: closed by Escape, and shown
// where it was last hidden, kept under its `name` from one start to the
// next; the first time, beside the main window rather than over it, at its
// first size. Whenever it is shown, moved or its size changes, its frame is
// kept within the screen's available area.
void frameCompanion(QWidget& companion, const QWidget& mainWindow, const QString& name);

}  // namespace tessaron
