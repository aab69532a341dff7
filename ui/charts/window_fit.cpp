// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/charts/window_fit.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollArea>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace tessaron {
namespace {

// Room above and below a row's line of text.
constexpr int kRowPadding = 6;
// What an elided line asks for at the least: enough to see that it says something.
constexpr int kElidedMinimumChars = 12;

}  // namespace

// The window gets a layout with no margins holding a frameless scroll area that resizes its
// content; callers lay their controls out on the returned widget, and the window and scroll area
// own it.
QWidget& scrolledContent(QWidget& window) {
    auto* frame = new QVBoxLayout(&window);
    frame->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(&window);
    // preferredSize() and missingRoom() find the scroll area by this name, so it must stay the
    // same in all three.
    scroll->setObjectName("WindowScroll");
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* content = new QWidget(scroll);
    content->setObjectName("WindowContent");
    scroll->setWidget(content);
    frame->addWidget(scroll);
    return *content;
}

QSize preferredSize(const QWidget& window) {
    // Only a scroll area put directly on the window counts, not one nested among its controls.
    const auto* scroll = window.findChild<QScrollArea*>("WindowScroll", Qt::FindDirectChildrenOnly);
    if (scroll == nullptr || scroll->widget() == nullptr) {
        return window.sizeHint();
    }
    const QWidget& content = *scroll->widget();
    // Each side is the larger of the two hints, so a content whose minimum exceeds its hint is not
    // shrunk.
    QSize size = content.sizeHint().expandedTo(content.minimumSizeHint());
    // Wrapped texts take the lines they need at that width.
    if (content.hasHeightForWidth()) {
        size.setHeight(std::max(size.height(), content.heightForWidth(size.width())));
    }
    return size + QSize(2 * scroll->frameWidth(), 2 * scroll->frameWidth());
}

QSize missingRoom(const QWidget& window) {
    const auto* scroll = window.findChild<QScrollArea*>("WindowScroll", Qt::FindDirectChildrenOnly);
    if (scroll == nullptr || scroll->widget() == nullptr) {
        return {0, 0};
    }
    const QWidget& content = *scroll->widget();
    // The room the viewport has with no scroll bars shown.
    const QSize room = scroll->maximumViewportSize();
    QSize least = content.minimumSizeHint();
    if (content.hasHeightForWidth()) {
        // The height at the width the viewport offers, but never at less than the content's least
        // width.
        least.setHeight(std::max(least.height(),
                                 content.heightForWidth(std::max(room.width(), least.width()))));
    }
    // Sides that already fit give zero: a least of 400×300 in a room of 500×250 gives 0×50.
    return (least - room).expandedTo({0, 0});
}

void showRows(QTableView& table, int rows) {
    QHeaderView& lines = *table.verticalHeader();
    // With a minimum of zero, the style's minimum section size cannot raise the row height above
    // the one set next.
    lines.setMinimumSectionSize(0);
    lines.setDefaultSectionSize(table.fontMetrics().height() + kRowPadding);
    lines.setSectionResizeMode(QHeaderView::Fixed);
    const int header = table.horizontalHeader()->sizeHint().height();
    // With a font 15 px high, each row is 21 px, so 20 rows take 420 px plus the header and both
    // frame edges.
    table.setMinimumHeight(header + rows * lines.defaultSectionSize() + 2 * table.frameWidth());
}

QSize ElidedLabel::minimumSizeHint() const {
    const QSize full = QLabel::minimumSizeHint();
    if (wordWrap()) {
        return full;
    }
    // With an average character 7 px wide, that is 84 px; a shorter text keeps its own full width.
    const int least = fontMetrics().averageCharWidth() * kElidedMinimumChars;
    return {std::min(full.width(), least), full.height()};
}

QSize ElidedLabel::sizeHint() const {
    return QLabel::sizeHint();
}

void ElidedLabel::paintEvent(QPaintEvent* event) {
    if (wordWrap()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    const QRect room = contentsRect();
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, room.width());
    // The tooltip is set only when the text is cut; otherwise it is cleared, so a tooltip from a
    // longer earlier text does not stay.
    setToolTip(shown == text() ? QString() : text());
    style()->drawItemText(&painter, room, int(alignment()), palette(), isEnabled(), shown,
                          foregroundRole());
}

}  // namespace tessaron
