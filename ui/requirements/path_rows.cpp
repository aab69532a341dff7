// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/requirements/path_rows.h"

#include <QTableWidget>

#include "ui/charts/utf8_text.h"
#include "ui/requirements/use_table.h"

namespace tessaron {

void setUpPathCandidateTable(QTableWidget& table) {
    setUpUseTable(table, kPathCandidateHeader);
}

void showPathCandidates(QTableWidget& table, std::span<const PathCandidate> candidates,
                        const std::function<void(std::size_t)>& use) {
    // Rows past the candidates' count are dropped; rows that remain are overwritten cell by cell.
    table.setRowCount(static_cast<int>(candidates.size()));
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const PathCandidate& c = candidates[i];
        const int row = static_cast<int>(i);
        // The text cells fill the columns before the button, so the button column is the one at
        // c.cells.size().
        for (std::size_t column = 0; column < c.cells.size(); ++column) {
            auto* item = new QTableWidgetItem(qText(c.cells[column]));
            // The order and fc read down their columns.
            if (column == 1 || column == 2) {
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
            table.setItem(row, static_cast<int>(column), item);
        }
        // Only a row with a prototype gets a button; for the others any button left in that cell
        // by an earlier call is removed, since rows are reused from call to call.
        if (c.prototype) {
            placeUseButton(table, row, [use, i] { use(i); });
        } else {
            table.removeCellWidget(row, static_cast<int>(c.cells.size()));
        }
    }
    // Sized once after every row is in, not per item.
    table.resizeColumnsToContents();
}

}  // namespace tessaron
