// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/topologies.h"
#include "studies/as_built/build_choices.h"
#include "studies/circuit/circuit_model.h"
#include "studies/circuit/opamp_model.h"

namespace tessaron {

// The passive tab's source and load, declared once: their keys, labels and
// readers, and where the document keeps their texts. (The active tabs'
// open loop is the op-amp part's, opAmpPartFields.)
std::span<const TextField<CircuitDocument>> terminationFields();

// The circuit the Build window's curve and band are of, or why there is
// none, from the document's texts, each read once.
struct CircuitReading {
    // What reading the fields found, each about its field's key, whether
    // or not the field is used: the open loop's (or the termination's)
    // problems and the op-amp part's notes of figures not given.
    std::vector<Finding> findings;
    // The design's own assumption unless "Real" or "Connected circuit" is
    // chosen; empty where a field it needs cannot be read.
    std::optional<CircuitModel> model;
    std::string problem;  // why `model` is empty
    // "Compensate" with a usable real op-amp: the parts are compensated for
    // it before anything is rounded, drawn or written.
    bool compensate = false;
};

CircuitReading readCircuit(TopologyKind topology, const CircuitDocument& circuit,
                           std::string_view decimalSeparator);

}  // namespace tessaron
