// SPDX-License-Identifier: GPL-3.0-or-later

#include "studies/views/path_circuit.h"

#include <string>

namespace tessaron {
namespace {

// A ladder is connected through its terminations; sections are buffered
// until the Build window connects them.
bool isLadder(const PathCircuit& circuit) {
    return circuit.model.termination.hasSource() || circuit.model.termination.hasLoad();
}

std::string noDesignText(const DesignPathStudy& study) {
    std::string why = study.failure;
    if (why.empty() && !study.problems.empty()) {
        why = study.problems.front().message;
    }
    return "The design path has no design to study: " + why;
}

}  // namespace

std::string unusableCircuitText(const CircuitReading& reading) {
    return "The Build window's op-amp or circuit cannot be used: " + reading.problem;
}

BuiltCircuit pathBuiltCircuit(const DesignPathStudy& study, const SeriesChoice& series,
                              const CircuitReading& reading) {
    BuiltCircuit built;
    if (!study.designed()) {
        built.problem = noDesignText(study);
        return built;
    }
    const PathCircuit& circuit = *study.circuit;
    const bool exact = series.resistors == Series::Exact && series.capacitors == Series::Exact;
    if (!exact && study.standardValues.empty()) {
        built.problem = study.standardSummary;
        return built;
    }
    if (isLadder(circuit)) {
        built.model = circuit.model;
    } else if (reading.model) {
        built.model = *reading.model;
    } else {
        built.problem = unusableCircuitText(reading);
        return built;
    }
    built.shape = circuit.shape;
    built.values = exact ? circuit.values : study.standardValues;
    built.frequencies = study.frequencies;
    built.cutoffHz = circuit.fc;
    return built;
}

}  // namespace tessaron
