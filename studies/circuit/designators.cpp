// SPDX-License-Identifier: GPL-3.0-or-later

#include "studies/circuit/designators.h"

#include <array>

namespace tessaron {
namespace {

// Both arrays are indexed by DesignatorKind's underlying value, so their order must match the
// enum's: Resistor, Capacitor, Inductor, OpAmp.
constexpr std::array<std::string_view, 4> kPrefixes = {"R", "C", "L", "U"};
constexpr std::array<std::string_view, 4> kKindNames = {"resistor", "capacitor", "inductor",
                                                        "op-amp"};

// The kind's count is incremented before use, so numbering starts at 1. counts is shared across
// all stages, so the numbers run through the whole cascade.
Designator next(std::array<int, 4>& counts, DesignatorKind kind, int stage,
                std::string_view reportName) {
    const auto k = static_cast<std::size_t>(kind);
    return {std::string(kPrefixes[k]) + std::to_string(++counts[k]), kind, stage, reportName};
}

}  // namespace

DesignatorKind designatorKind(PartKind kind) {
    switch (kind) {
        case PartKind::Resistor:
            return DesignatorKind::Resistor;
        case PartKind::Capacitor:
            return DesignatorKind::Capacitor;
        case PartKind::Inductor:
            return DesignatorKind::Inductor;
    }
    // Reached only for a PartKind value outside the three handled; it falls back to Resistor.
    return DesignatorKind::Resistor;
}

std::string_view kindName(DesignatorKind kind) {
    return kKindNames[static_cast<std::size_t>(kind)];
}

std::string Designator::caption() const {
    return text + " (Unit " + std::to_string(stage) + " " + std::string(reportName) + ")";
}

std::optional<OpAmpPins> opAmpOf(TopologyKind topology) {
    // withTopology calls the lambda with the topology's type, and its kOpAmp is returned.
    return withTopology(topology, []<Topology T>() { return T::kOpAmp; });
}

CircuitDesignators designateCircuit(const CascadeShape& shape) {
    // One counter per DesignatorKind, each starting at zero.
    std::array<int, 4> counts{};
    CircuitDesignators designators;
    for (std::size_t stage = 0; stage < shape.stages.size(); ++stage) {
        const StageShape& stageShape = shape.stages[stage];
        for (const PartSpec& part : stageShape.parts) {
            designators.parts.push_back(
                next(counts, designatorKind(part.kind), static_cast<int>(stage), part.name));
        }
        // A stage's op-amp is designated after its parts, so the U numbers follow stage order.
        if (stageShape.opAmp) {
            designators.opAmps.push_back(
                next(counts, DesignatorKind::OpAmp, static_cast<int>(stage), "op-amp"));
        }
    }
    return designators;
}

CircuitDesignators designateCircuit(TopologyKind topology, int stageCount) {
    return designateCircuit(cascadeShape(topology, stageCount));
}

std::string designatorOf(const CircuitElement& element, const CircuitDesignators& designators) {
    // A negative part index marks an element that is not one of the design's parts, such as a
    // termination, which keeps its own name.
    return element.part >= 0 ? designators.parts[static_cast<std::size_t>(element.part)].text
                             : std::string(element.name);
}

}  // namespace tessaron
