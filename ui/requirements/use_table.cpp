// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/requirements/use_table.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

#include "ui/charts/utf8_text.h"

namespace tessaron {
namespace {

// The button column is always the last one, since setUpUseTable adds it after the titles: three
// titles give four columns, and the buttons go in column 3.
int useColumn(const QTableWidget& table) {
    return table.columnCount() - 1;
}

}  // namespace

void setUpUseTable(QTableWidget& table, std::span<const std::string_view> titles) {
    // The table has one column more than there are titles, for the buttons; that column's header
    // label is an empty string, so it has no caption.
    table.setColumnCount(static_cast<int>(titles.size()) + 1);
    QStringList header;
    for (const std::string_view title : titles) {
        header << qText(title);
    }
    header << QString();
    table.setHorizontalHeaderLabels(header);
    table.setEditTriggers(QAbstractItemView::NoEditTriggers);
    table.setSelectionMode(QAbstractItemView::NoSelection);
    table.setFocusPolicy(Qt::NoFocus);
    table.verticalHeader()->setVisible(false);
    table.horizontalHeader()->setStretchLastSection(false);
}

void placeUseButton(QTableWidget& table, int row, const std::function<void()>& use) {
    // A row that already has a button keeps it, with the `use` it was first given; a later call
    // with another callback changes nothing.
    if (useButton(table, row) != nullptr) {
        return;
    }
    auto* button = new QPushButton(QStringLiteral("Use"));
    button->setObjectName(QStringLiteral("Use%1").arg(row));
    button->setAutoDefault(false);
    // The table is the connection's context object, so the connection ends when the table is
    // destroyed.
    QObject::connect(button, &QPushButton::clicked, &table, use);
    table.setCellWidget(row, useColumn(table), button);
}

QPushButton* useButton(const QTableWidget& table, int row) {
    // This is null when the cell holds no widget or holds a widget that is not a QPushButton.
    return qobject_cast<QPushButton*>(table.cellWidget(row, useColumn(table)));
}

}  // namespace tessaron
