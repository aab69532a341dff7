// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLabel>
#include <QSize>

class QTableView;
class QWidget;

namespace tessaron {

// How many rows a window's table shows at the window's first size.
inline constexpr int kTableRowsShown = 20;

// The area for a window's controls, in a scroll area that fills the window:
// however much the controls ask for, the window need not be larger than the
// screen for them, and scrolls where the screen is too small. Its size as
// the controls would have it is preferredSize().
QWidget& scrolledContent(QWidget& window);
// The window's size with its scrolled controls as they ask to be, without
// scroll bars; the window's own size hint where it has no scrolled content.
QSize preferredSize(const QWidget& window);
// How much larger the window must be for its scrolled controls to need no
// scroll bar at their least: none where it has no scrolled content.
QSize missingRoom(const QWidget& window);

// The table shows `rows` rows of text at once below its header: each row a
// line of its font high, and the table at least that high.
void showRows(QTableView& table, int rows = kTableRowsShown);

// A line of text that is cut with an ellipsis where it is longer than its
// room, rather than widen its window; the whole text is its tooltip. One
// that wraps its words is a plain label.
class ElidedLabel : public QLabel {
    Q_OBJECT

  public:
    using QLabel::QLabel;

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace tessaron
