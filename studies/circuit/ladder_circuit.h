// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <vector>

#include "engine/ladder.h"
#include "studies/circuit/cascade_circuit.h"

namespace tessaron {

// A doubly terminated ladder as the circuit studies take a cascade: one
// stage per arm in the order the signal meets them (a shunt arm hangs from
// the node the series arm before it ends at), its parts' values in double,
// and the source and load resistances as the cascade's termination. Solved
// with its sections connected (CircuitModel::loadedSections), it is the
// ladder as built; its netlist names each arm's parts in turn, L1, C1, L2...
struct LadderCircuit {
    CascadeShape shape;
    std::vector<double> values;
    Termination termination;
};

// Each stage is named by its arm's kind (armName).
LadderCircuit ladderCircuit(const Ladder& ladder);

}  // namespace tessaron
