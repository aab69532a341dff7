// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string_view>

#include "analysis/report_sink.h"
#include "engine/ladder.h"
#include "engine/prototype.h"

namespace tessaron {

// The report of a doubly terminated ladder `ladder` (denormalised) that
// realises `prototype`: a header naming the family, the order, fc, the
// terminations and the gain they leave at DC, RL / (RS + RL), in V/V and dB,
// and the form; then a block per arm, from the source, with its kind, its
// parts and, for a trap or a shunt resonator, the frequency of the zero it
// makes. Numbers as the tabs' report writes them, with its decimal
// separator.
void appendLadderReport(ReportSink& sink, const PrototypeRequest& prototype, const Ladder& ladder,
                        std::string_view decimalSeparator);

}  // namespace tessaron
