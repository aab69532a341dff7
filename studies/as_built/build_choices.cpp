// SPDX-License-Identifier: GPL-3.0-or-later

#include "studies/as_built/build_choices.h"

#include "studies/circuit/opamp_model.h"
#include "studies/circuit/termination_fields.h"
#include "studies/values/engineering_text.h"

namespace tessaron {

CircuitDocument CircuitDocument::defaults() {
    return {.asBuilt = false,
            .partName = {},
            .partSource = {},
            .gbw = engineeringText(StandardValue{0, 0, kDefaultGbwHz}, "Hz"),
            .dcGainDb = std::to_string(static_cast<int>(kDefaultDcGainDb)),
            .inputCapacitancePf = "0",
            .partFigures = {},
            .compensate = false,
            .sourceResistance = "0 Ω",
            .loadResistance = std::string(kOpenLoadText)};
}

OpAmpPartTexts opAmpPartOf(const CircuitDocument& circuit) {
    return {.name = circuit.partName,
            .source = circuit.partSource,
            .gbw = circuit.gbw,
            .dcGainDb = circuit.dcGainDb,
            .inputCapacitancePf = circuit.inputCapacitancePf,
            .figures = circuit.partFigures};
}

void useOpAmpPart(CircuitDocument& circuit, const OpAmpPartTexts& part) {
    circuit.partName = part.name;
    circuit.partSource = part.source;
    circuit.gbw = part.gbw;
    circuit.dcGainDb = part.dcGainDb;
    circuit.inputCapacitancePf = part.inputCapacitancePf;
    circuit.partFigures = part.figures;
}

}  // namespace tessaron
