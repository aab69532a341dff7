// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <vector>

#include "studies/design_path/design_path_study.h"

class QTableWidget;

namespace tessaron {

// The stages' table: a row per stage in signal order, its kind and figures.
void setUpPathStageTable(QTableWidget& table);
void showPathStages(QTableWidget& table, const std::vector<PathStageRow>& stages);

}  // namespace tessaron
