// SPDX-License-Identifier: GPL-3.0-or-later

#include "studies/as_built/circuit_fields.h"

#include <array>

#include "studies/circuit/termination_fields.h"

namespace tessaron {
namespace {

constexpr std::array kOpAmpFields{
    CircuitField{"Gbw", "GBW", &CircuitDocument::gbw, readGbwField},
    CircuitField{"DcGain", "A0 (dB)", &CircuitDocument::dcGainDb, readDcGainField},
    CircuitField{"InputCapacitance", "Input capacitance (pF)", &CircuitDocument::inputCapacitancePf,
                 readInputCapacitanceField},
};

constexpr std::array kTerminationFields{
    CircuitField{"SourceResistance", "Source", &CircuitDocument::sourceResistance,
                 readSourceResistanceField},
    CircuitField{"LoadResistance", "Load", &CircuitDocument::loadResistance,
                 readLoadResistanceField},
};

}  // namespace

std::span<const CircuitField> circuitFields(TopologyKind topology) {
    if (hasOpAmp(topology)) {
        return kOpAmpFields;
    }
    return kTerminationFields;
}

CircuitReading readCircuit(TopologyKind topology, const CircuitDocument& circuit,
                           std::string_view decimalSeparator) {
    CircuitReading reading;
    std::vector<double> values;
    for (const CircuitField& field : circuitFields(topology)) {
        FieldReading r = field.read(circuit.*field.text, decimalSeparator);
        if (r.value) {
            values.push_back(*r.value);
        } else if (reading.problem.empty()) {
            reading.problem = r.problem;
        }
        reading.fieldProblems.push_back(std::move(r.problem));
    }
    if (!circuit.asBuilt) {
        reading.model = CircuitModel{};
        reading.problem.clear();
        return reading;
    }
    if (!reading.problem.empty()) {
        return reading;
    }
    CircuitModel model;
    if (hasOpAmp(topology)) {
        model.opAmp = {OpAmpKind::Real, values[0], values[1], values[2]};
        reading.compensate = circuit.compensate;
    } else {
        model.loadedSections = true;
        model.termination = {values[0], values[1]};
    }
    reading.model = model;
    return reading;
}

}  // namespace tessaron
