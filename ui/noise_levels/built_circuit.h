// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "engine/topologies.h"
#include "studies/views/bench_study.h"

namespace tessaron {

class TabFeed;

// The circuit the Build window builds for the design the tab's companions
// follow, with the document's choices: the standard values chosen (of the
// parts compensated for the op-amp, where that is chosen, on a tab's own
// design) and the op-amp or connection chosen; or why there is none, in
// words.
BuiltCircuit builtCircuit(const TabFeed& feed, TopologyKind topology);

}  // namespace tessaron
