// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <string_view>

#include "engine/prototype.h"
#include "studies/design_path/design_path_study.h"
#include "studies/design_path/design_path_texts.h"

namespace tessaron {

// What the rest of the study takes from a ladder it made: the prototype it
// realises and its gain at DC, RL / (RS + RL).
struct LadderMade {
    Prototype prototype;
    double dcGain = 1;
};

// The doubly terminated ladder `path` asks for, realising `prototype` with
// its w = 1 at fc (Hz): synthesised in the exact path, reported as the tabs'
// reports are, and solved as built, its terminations and every arm loading
// the next, over the tab's 10,000 frequencies. Into `study` go the report,
// a row per arm, the gain and phase, the zeros its traps or resonators make
// and its circuit. What the synthesis refuses goes beside its field ("load-ohms"
// for a ratio with no ladder, with the load that builds one), or is the
// study's failure; nothing is made then.
std::optional<LadderMade> studyLadder(DesignPathStudy& study, const PrototypeRequest& prototype,
                                      const LadderPath& path, Extended fc,
                                      std::string_view decimalSeparator);

}  // namespace tessaron
