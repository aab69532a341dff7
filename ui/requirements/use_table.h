// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>
#include <span>
#include <string_view>

class QPushButton;
class QTableWidget;

namespace tessaron {

// A table of designs to pick from: a column per title, then each row's "Use"
// button; read, not edited or selected.
void setUpUseTable(QTableWidget& table, std::span<const std::string_view> titles);

// The row's "Use" button, made once: it stays with its row from one
// keystroke to the next and keeps the `use` it was made with.
void placeUseButton(QTableWidget& table, int row, const std::function<void()>& use);

// The row's "Use" button, or null.
QPushButton* useButton(const QTableWidget& table, int row);

}  // namespace tessaron
