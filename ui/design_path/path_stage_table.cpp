// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/design_path/path_stage_table.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTableWidget>
#include <algorithm>

#include "ui/charts/utf8_text.h"

namespace tessaron {

void setUpPathStageTable(QTableWidget& table) {
    table.setColumnCount(static_cast<int>(kPathStageColumns.size()));
    QStringList headers;
    for (const std::string_view column : kPathStageColumns) {
        headers << qText(column);
    }
    table.setHorizontalHeaderLabels(headers);
    table.horizontalHeaderItem(static_cast<int>(kPathStageColumns.size()) - 1)
        ->setToolTip(QStringLiteral("How high the stage's output peaks, at any frequency, "
                                    "against the filter's output"));
    table.setEditTriggers(QAbstractItemView::NoEditTriggers);
    table.setSelectionMode(QAbstractItemView::NoSelection);
}

void showPathStages(QTableWidget& table, const std::vector<PathStageRow>& stages) {
    table.setRowCount(static_cast<int>(stages.size()));
    // Numbered as the report numbers its units.
    QStringList units;
    for (std::size_t unit = 0; unit < stages.size(); ++unit) {
        units << QStringLiteral("Unit %1").arg(unit);
    }
    table.setVerticalHeaderLabels(units);
    for (int row = 0; row < table.rowCount(); ++row) {
        const PathStageRow& stage = stages[static_cast<std::size_t>(row)];
        for (int column = 0; column < table.columnCount(); ++column) {
            auto* item = new QTableWidgetItem(qText(stage.cells[static_cast<std::size_t>(column)]));
            if (column > 0) {
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
            table.setItem(row, column, item);
        }
    }
    // Sized once the rows are in: sized at every item, as the header's own
    // mode does, it laid out the table's every text again for each cell.
    table.resizeColumnsToContents();
    // Every column in view; widened only, so that the window does not jump
    // at every keystroke.
    const int width = table.verticalHeader()->sizeHint().width() +
                      table.horizontalHeader()->length() + 2 * table.frameWidth() +
                      table.verticalScrollBar()->sizeHint().width();
    table.setMinimumWidth(std::max(table.minimumWidth(), width));
}

}  // namespace tessaron
