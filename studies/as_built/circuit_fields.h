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

// A figure of the circuit as built, as the Build window asks for it: the
// field's name and label, where the document keeps its text, and how that
// text is read.
struct CircuitField {
    const char* name;  // "Gbw"
    std::string_view label;
    std::string CircuitDocument::*text;
    FieldReading (*read)(std::string_view text, std::string_view decimalSeparator);
};

// GBW, A0 and input capacitance on the active tabs; source and load on the
// passive one.
std::span<const CircuitField> circuitFields(TopologyKind topology);

// The circuit the Build window's curve and band are of, or why there is
// none, from the document's texts, each read once.
struct CircuitReading {
    // One per circuitFields, empty where the text can be used; said whether
    // or not the field is used.
    std::vector<std::string> fieldProblems;
    // The design's own assumption unless "Real" or "Connected circuit" is
    // chosen; empty where a field it needs cannot be read.
    std::optional<CircuitModel> model;
    std::string problem;  // the first field's problem where `model` is empty
    // "Compensate" with a usable real op-amp: the parts are compensated for
    // it before anything is rounded, drawn or written.
    bool compensate = false;
};

CircuitReading readCircuit(TopologyKind topology, const CircuitDocument& circuit,
                           std::string_view decimalSeparator);

}  // namespace tessaron
