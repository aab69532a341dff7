// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "studies/as_built/circuit_fields.h"
#include "studies/as_built/standard_build.h"
#include "studies/design_path/design_path_study.h"
#include "studies/views/bench_study.h"
#include "studies/views/build_study.h"

namespace tessaron {

// The circuit the companion windows study where they follow the design
// path: its parts at the values the choices pick from their series, nearest
// or best fit (fittedValuesOf; the design's own where both series are
// exact), and the circuit the Build window reads (`reading`):
// a cascade of stages takes its op-amp and connection; a ladder is already
// connected between its own terminations and keeps them. Or why there is
// none: the design path made no design, a part has no standard value, or
// the Build window's circuit cannot be used.
BuiltCircuit pathBuiltCircuit(const DesignPathStudy& study, const BuildChoices& choices,
                              const CircuitReading& reading);

// What the Build window shows of a design-path design where the tab's
// companions follow it: every part at the value its kind's series gives it
// as the rounding chosen picks it (nearestValuesOf, or fittedValuesOf and
// what the fit says of the stages it kept nearest), named across the
// cascade, with each stage's fn and Q where it has one pole pair
// (pairFigures), and with a real op-amp each such stage's figures with it
// and the least GBW that keeps them (opAmpStageRows, summed up after the
// band's figures); each part's sensitivities in the design's own circuit; the
// parts list; why the netlist cannot be written, if it cannot; and, where
// every part has a value and the circuit can be used, the curves: the
// design as sized in its own circuit (buffered sections, or a ladder
// between its terminations), its standard values in the circuit
// pathBuiltCircuit takes, the band they vary in and the summary before the
// band is back. The compensation takes a tab's own stages and is not made
// of it; `status`
// says why there is nothing, or which part has no standard value.
BuildStudy studyPathBuild(const DesignPathStudy& study, const BuildChoices& choices,
                          const CircuitReading& reading, std::string_view decimalSeparator);

// The netlist of those parts in that circuit over the charts' frequencies,
// or why there is none.
std::variant<std::string, NetlistRefusal> pathBuildNetlist(const DesignPathStudy& study,
                                                           const BuildChoices& choices,
                                                           const CircuitReading& reading);

// Why the companions have no circuit where the Build window's op-amp or
// circuit fields cannot be read: "The Build window's op-amp … cannot be
// used: <why>".
std::string unusableCircuitText(const CircuitReading& reading);

}  // namespace tessaron
