// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "studies/as_built/circuit_fields.h"
#include "studies/as_built/standard_build.h"
#include "studies/design_path/design_path_study.h"
#include "studies/views/bench_study.h"

namespace tessaron {

// The circuit the companion windows study where they follow the design
// path: its parts at the values nearest in `series` (the design's own where
// both series are exact) and the circuit the Build window reads (`reading`):
// a cascade of stages takes its op-amp and connection; a ladder is already
// connected between its own terminations and keeps them. Or why there is
// none: the design path made no design, a part has no standard value, or
// the Build window's circuit cannot be used.
BuiltCircuit pathBuiltCircuit(const DesignPathStudy& study, const SeriesChoice& series,
                              const CircuitReading& reading);

// Why the companions have no circuit where the Build window's op-amp or
// circuit fields cannot be read: "The Build window's op-amp … cannot be
// used: <why>".
std::string unusableCircuitText(const CircuitReading& reading);

}  // namespace tessaron
