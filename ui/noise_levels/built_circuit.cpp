// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/noise_levels/built_circuit.h"

#include "studies/views/build_study.h"

namespace tessaron {

BuiltCircuit builtCircuit(const TabDesign* design, const TabDocument& document,
                          std::string_view decimalSeparator) {
    BuiltCircuit built;
    if (design == nullptr) {
        built.problem = "No design yet: the window fills after the first \"Calc\" of this tab.";
        return built;
    }
    if (!design->parts) {
        built.problem = "The last design stopped, so there is nothing to study: " +
                        design->stopReason.toStdString();
        return built;
    }
    const DesignParts& parts = *design->parts;
    const BuiltDesign b =
        buildDesign(parts, design->method, document.build, document.circuit, decimalSeparator);
    if (!b.circuit.model) {
        built.problem = "The Build window's op-amp or circuit cannot be used: " + b.circuit.problem;
        return built;
    }
    if (!b.build.complete()) {
        built.problem = faultMessage(b.build.faults.front());
        return built;
    }
    built.topology = parts.topology;
    built.values = b.build.chosenValues;
    built.model = *b.circuit.model;
    built.frequencies = parts.frequencies;
    built.cutoffHz = parts.fc;
    return built;
}

}  // namespace tessaron
