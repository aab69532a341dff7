// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <functional>
#include <span>

#include "studies/requirements/path_candidates.h"

class QTableWidget;

namespace tessaron {

// The design path's families at their lowest orders, a row each, in their
// order; "Use" on a row that has a design hands its index to `use`.
void setUpPathCandidateTable(QTableWidget& table);
void showPathCandidates(QTableWidget& table, std::span<const PathCandidate> candidates,
                        const std::function<void(std::size_t)>& use);

}  // namespace tessaron
