// SPDX-License-Identifier: GPL-3.0-or-later

#include "studies/as_built/circuit_fields.h"

#include <array>

#include "studies/circuit/opamp_part_fields.h"
#include "studies/circuit/termination_fields.h"

namespace tessaron {
namespace {

// Source comes first and load second: readTermination depends on this order when it puts values[0]
// and values[1] into the model's termination pair.
constexpr std::array<TextField<CircuitDocument>, 2> kTerminationFields{{
    {"source", "Source", "Ω", "0 Ω, 50, 600", "0 Ω", &CircuitDocument::sourceResistance,
     readSourceResistanceField},
    {"load", "Load", "Ω", "open, 10k", "open", &CircuitDocument::loadResistance,
     readLoadResistanceField},
}};

// Matches the finding's field key against the op-amp part fields whose role is OpenLoop; readOpAmp
// passes on only these findings and drops the part's others.
bool aboutOpenLoop(const Finding& finding) {
    for (const OpAmpPartField& f : opAmpPartFields()) {
        if (f.role == OpAmpPartRole::OpenLoop && f.field.key == finding.field) {
            return true;
        }
    }
    return false;
}

CircuitReading readOpAmp(const CircuitDocument& circuit, std::string_view decimalSeparator) {
    OpAmpPartReading part = readOpAmpPart(circuit.opAmp, decimalSeparator);
    CircuitReading reading;
    for (Finding& finding : part.findings) {
        if (aboutOpenLoop(finding)) {
            reading.findings.push_back(std::move(finding));
        }
    }
    // Without "as built", the default model is returned, but the findings above are still reported
    // so that their fields can show their problems.
    if (!circuit.asBuilt) {
        reading.model = CircuitModel{};
        return reading;
    }
    // Checks come in order: any error among the kept findings stops the model first, and an ideal
    // model (no GBW) stops it next with its own error under "gbw".
    for (const Finding& finding : reading.findings) {
        if (finding.severity == Severity::Error) {
            reading.problem = finding.message;
            return reading;
        }
    }
    if (part.part.model.ideal()) {
        reading.problem = "A real op-amp needs its GBW, which is not given.";
        reading.findings.push_back(errorAbout("gbw", reading.problem));
        return reading;
    }
    CircuitModel model;
    model.opAmp = part.part.model;
    reading.model = model;
    reading.compensate = circuit.compensate;
    return reading;
}

CircuitReading readTermination(const CircuitDocument& circuit, std::string_view decimalSeparator) {
    CircuitReading reading;
    std::array<double, kTerminationFields.size()> values{};
    // Each field is read once. A failed read leaves its value at zero and adds an error under the
    // field's key, so the model below is built only when no field failed.
    for (std::size_t i = 0; i < kTerminationFields.size(); ++i) {
        const TextField<CircuitDocument>& field = kTerminationFields[i];
        const FieldReading r = field.read(circuit.*field.text, decimalSeparator);
        if (r.value) {
            values[i] = *r.value;
        } else {
            reading.findings.push_back(errorAbout(std::string(field.key), r.problem));
        }
    }
    if (!circuit.asBuilt) {
        reading.model = CircuitModel{};
        return reading;
    }
    if (!reading.findings.empty()) {
        // The first finding's message becomes the reason the model is empty.
        reading.problem = reading.findings.front().message;
        return reading;
    }
    CircuitModel model;
    model.loadedSections = true;
    model.termination = {values[0], values[1]};
    reading.model = model;
    return reading;
}

}  // namespace

std::span<const TextField<CircuitDocument>> terminationFields() {
    return kTerminationFields;
}

CircuitReading readCircuit(TopologyKind topology, const CircuitDocument& circuit,
                           std::string_view decimalSeparator) {
    // Topologies with an op-amp read the open loop; the others read the source and load.
    return hasOpAmp(topology) ? readOpAmp(circuit, decimalSeparator)
                              : readTermination(circuit, decimalSeparator);
}

}  // namespace tessaron
