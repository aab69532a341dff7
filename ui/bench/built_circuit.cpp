// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/bench/built_circuit.h"

#include "studies/termination_fields.h"
#include "ui/build/build_choices.h"
#include "ui/build/opamp_group.h"

namespace tessaron {
namespace {

// The Build window's op-amp group read from the document rather than from
// its fields, which may not exist: the window need not have been opened.
ChosenModel chosenModel(const CircuitDocument& circuit, TopologyKind topology,
                        std::string_view separator) {
    // Without `asBuilt` no field is read: the default CircuitModel is used, with no problem and no
    // compensation.
    if (!circuit.asBuilt) {
        return {CircuitModel{}, {}};
    }
    using Reader = FieldReading (*)(std::string_view, std::string_view);
    // A topology with an op-amp reads gain-bandwidth, DC gain and input capacitance; one without
    // reads source and load resistance. The pairs are in the order the model below takes from
    // `values` by index, so the two lists and those indices must change together.
    const bool active = hasOpAmp(topology);
    const std::vector<std::pair<const std::string*, Reader>> fields =
        active ? std::vector<std::pair<const std::string*, Reader>>{{&circuit.gbw, readGbwField},
                                                                    {&circuit.dcGainDb,
                                                                     readDcGainField},
                                                                    {&circuit.inputCapacitancePf,
                                                                     readInputCapacitanceField}}
               : std::vector<std::pair<const std::string*, Reader>>{
                     {&circuit.sourceResistance, readSourceResistanceField},
                     {&circuit.loadResistance, readLoadResistanceField}};
    std::vector<double> values;
    // The first field that cannot be read ends the search and returns its problem with no model.
    // For example, an unreadable DC gain returns that reading's problem, and the input capacitance
    // is never read.
    for (const auto& [text, read] : fields) {
        const FieldReading r = read(*text, separator);
        if (!r.value) {
            return {std::nullopt, QString::fromStdString(r.problem)};
        }
        values.push_back(*r.value);
    }
    CircuitModel model;
    if (active) {
        model.opAmp = {OpAmpKind::Real, values[0], values[1], values[2]};
    } else {
        model.loadedSections = true;
        model.termination = {values[0], values[1]};
    }
    // Compensation is asked for only with an op-amp; a passive topology ignores
    // `circuit.compensate`.
    return {model, {}, active && circuit.compensate};
}

}  // namespace

// Each stage that cannot go on sets only `problem` and returns at once. The order is: no design, a
// stopped design, an op-amp or circuit field that cannot be used, and then a build with a part
// fault.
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
    const ChosenModel chosen = chosenModel(document.circuit, design->topology, decimalSeparator);
    if (!chosen.model) {
        built.problem =
            "The Build window's op-amp or circuit cannot be used: " + chosen.problem.toStdString();
        return built;
    }
    // As in BuildWindow::refresh, the standard values round the compensated parts whenever this
    // model chooses a compensation.
    const StandardBuild build =
        standardBuild(*design, document.build, chosenCompensation(*design, chosen));
    if (!build.complete()) {
        // Only the first fault is told, though the build may list several.
        built.problem = faultMessage(build.faults.front());
        return built;
    }
    // The topology, frequencies and cutoff come from the design, the part values from the standard
    // build, and the model from the document's fields.
    const DesignParts& parts = *design->parts;
    built.topology = parts.topology;
    built.values = build.chosenValues;
    built.model = *chosen.model;
    built.frequencies = parts.frequencies;
    built.cutoffHz = parts.fc;
    return built;
}

}  // namespace tessaron
