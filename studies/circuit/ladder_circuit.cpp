// SPDX-License-Identifier: GPL-3.0-or-later

#include "studies/circuit/ladder_circuit.h"

#include <array>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace tessaron {
namespace {

// Each arm type gives shapeOf a name, its parts with the nodes they join, its inner nodes and no
// op-amp. A series inductor runs from the stage's input to its output.
struct SeriesInductorArm {
    static constexpr std::string_view kName = armName(LadderArm::SeriesInductor);
    static constexpr std::array<PartSpec, 1> kParts = {{
        {"L", PartKind::Inductor, kStageInput, kStageOutput},
    }};
    static constexpr std::array<std::string_view, 0> kInnerNodes = {};
    static constexpr std::optional<OpAmpPins> kOpAmp = std::nullopt;
};

// The shunt capacitor joins the stage's input to ground and touches no output node.
struct ShuntCapacitorArm {
    static constexpr std::string_view kName = armName(LadderArm::ShuntCapacitor);
    static constexpr std::array<PartSpec, 1> kParts = {{
        {"C", PartKind::Capacitor, kStageInput, kGround},
    }};
    static constexpr std::array<std::string_view, 0> kInnerNodes = {};
    static constexpr std::optional<OpAmpPins> kOpAmp = std::nullopt;
};

// The trap's L and C join the same two nodes, so they sit in parallel between input and output.
struct TrapArm {
    static constexpr std::string_view kName = armName(LadderArm::SeriesTrap);
    static constexpr std::array<PartSpec, 2> kParts = {{
        {"L", PartKind::Inductor, kStageInput, kStageOutput},
        {"C", PartKind::Capacitor, kStageInput, kStageOutput},
    }};
    static constexpr std::array<std::string_view, 0> kInnerNodes = {};
    static constexpr std::optional<OpAmpPins> kOpAmp = std::nullopt;
};

// The resonator's L and C meet at one inner node, putting them in series from the input to ground.
struct ShuntResonatorArm {
    static constexpr std::string_view kName = armName(LadderArm::ShuntResonator);
    static constexpr int kMiddle = kFirstInnerNode;
    static constexpr std::array<PartSpec, 2> kParts = {{
        {"L", PartKind::Inductor, kStageInput, kMiddle},
        {"C", PartKind::Capacitor, kMiddle, kGround},
    }};
    static constexpr std::array<std::string_view, 1> kInnerNodes = {"middle"};
    static constexpr std::optional<OpAmpPins> kOpAmp = std::nullopt;
};

// Builds the arm's shape as any stage is built, then marks it as a shunt.
template <class Arm>
constexpr StageShape shuntShape() {
    StageShape shape = shapeOf<Arm>();
    shape.shunt = true;
    return shape;
}

constexpr StageShape kSeriesInductor = shapeOf<SeriesInductorArm>();
constexpr StageShape kShuntCapacitor = shuntShape<ShuntCapacitorArm>();
constexpr StageShape kTrap = shapeOf<TrapArm>();
constexpr StageShape kShuntResonator = shuntShape<ShuntResonatorArm>();

// Must agree with the arms that shuntShape marks below.
bool isShunt(LadderArm arm) {
    return arm == LadderArm::ShuntCapacitor || arm == LadderArm::ShuntResonator;
}

const StageShape& shapeOfArm(LadderArm arm) {
    switch (arm) {
        case LadderArm::SeriesInductor:
            return kSeriesInductor;
        case LadderArm::ShuntCapacitor:
            return kShuntCapacitor;
        case LadderArm::SeriesTrap:
            return kTrap;
        case LadderArm::ShuntResonator:
            return kShuntResonator;
    }
    // Reached only for a LadderArm value outside the four handled.
    throw std::invalid_argument("No such arm of a ladder");
}

}  // namespace

LadderCircuit ladderCircuit(const Ladder& ladder) {
    LadderCircuit circuit{
        {"LC ladder", {}},
        {},
        {static_cast<double>(ladder.sourceResistance), static_cast<double>(ladder.loadResistance)}};
    // The arms follow one another from the input: a series arm from the node
    // reached so far to the next, a shunt arm from the node reached so far.
    int reached = Ladder::kInputNode;
    for (const LadderElement& element : ladder.elements) {
        const bool shunt = isShunt(element.arm);
        // Each arm must start at the node reached so far, and a shunt arm must end at ground. For
        // example, an L from the input to node a sets reached to a. A C from a to ground keeps it
        // at a, so the next arm must start at a.
        if (element.fromNode != reached || (shunt && element.toNode != Ladder::kGround)) {
            throw std::invalid_argument("The ladder's arms do not follow one another");
        }
        // A shunt arm does not advance along the ladder.
        reached = shunt ? reached : element.toNode;
        const StageShape& shape = shapeOfArm(element.arm);
        circuit.shape.stages.push_back(shape);
        // Each part takes the element's inductance or capacitance according to its kind, so a trap
        // or resonator contributes both, in the order of its parts.
        for (const PartSpec& part : shape.parts) {
            circuit.values.push_back(static_cast<double>(
                part.kind == PartKind::Inductor ? element.inductance : element.capacitance));
        }
    }
    // After the last arm the ladder must have reached its output node. An empty ladder passes only
    // if the output node is the input node.
    if (reached != ladder.outputNode) {
        throw std::invalid_argument("The ladder's arms do not reach its load");
    }
    return circuit;
}

}  // namespace tessaron
