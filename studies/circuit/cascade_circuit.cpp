// SPDX-License-Identifier: GPL-3.0-or-later

#include "studies/circuit/cascade_circuit.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace tessaron {
namespace {

void addStage(CascadeCircuit& circuit, const StageShape& shape, int stage, std::size_t firstPart,
              std::span<const double> values) {
    // The stage is attached at the circuit's current output. A shunt stage makes no new node and
    // uses that node as its own output. Any other stage pushes a fresh StageOutput node. Moving
    // `circuit.output` at the end is what chains each stage onto the one before it.
    const int input = circuit.output;
    int output = input;
    if (!shape.shunt) {
        output = static_cast<int>(circuit.nodes.size());
        circuit.nodes.push_back({NodeRole::StageOutput, stage, {}});
    }
    // The inner nodes follow in the order of the shape's innerNodes, numbered from firstInner.
    const auto firstInner = static_cast<int>(circuit.nodes.size());
    for (const std::string_view name : shape.innerNodes) {
        circuit.nodes.push_back({NodeRole::Inner, stage, name});
    }
    // This maps the shape's local node numbers to the circuit's: ground to 0, the stage's input
    // and output to the nodes above, and each inner node by its offset from kFirstInnerNode.
    const auto node = [&](int local) {
        switch (local) {
            case kGround:
                return 0;
            case kStageInput:
                return input;
            case kStageOutput:
                return output;
            default:
                return firstInner + (local - kFirstInnerNode);
        }
    };
    // `values` is this stage's slice alone, so values[i] belongs to part i. The element's part
    // index adds firstPart and so keeps its place among the whole design's values.
    for (std::size_t i = 0; i < shape.parts.size(); ++i) {
        const PartSpec& part = shape.parts[i];
        circuit.elements.push_back({part.name, part.kind, node(part.from), node(part.to), values[i],
                                    stage, static_cast<int>(firstPart + i)});
    }
    if (shape.opAmp) {
        const OpAmpPins pins = *shape.opAmp;
        circuit.opAmps.push_back(
            {node(pins.nonInverting), node(pins.inverting), node(pins.output), stage});
    }
    circuit.output = output;
}

}  // namespace

std::size_t CascadeShape::partCount() const {
    // firstPart past the last stage counts every stage's parts.
    return firstPart(static_cast<int>(stages.size()));
}

std::size_t CascadeShape::firstPart(int stage) const {
    std::size_t count = 0;
    // at() throws std::out_of_range when `stage` runs past the stage count.
    for (std::size_t i = 0; i < static_cast<std::size_t>(stage); ++i) {
        count += stages.at(i).parts.size();
    }
    return count;
}

bool CascadeShape::active() const {
    // This reads only the first stage. cascadeCircuit refuses shapes whose stages disagree, and an
    // empty shape counts as passive.
    return !stages.empty() && stages.front().opAmp.has_value();
}

CascadeShape cascadeShape(TopologyKind topology, int stages) {
    // Every stage copies the topology's one shape; a negative count gives no stages.
    const StageShape stage = withTopology(topology, []<Topology T>() { return shapeOf<T>(); });
    return {stage.name,
            std::vector<StageShape>(static_cast<std::size_t>(std::max(stages, 0)), stage)};
}

CascadeShape designShape(TopologyKind topology, std::span<const double> values) {
    const std::size_t n = partSpecs(topology).size();
    CascadeShape shape = cascadeShape(topology, static_cast<int>(values.size() / n));
    // A count of values that is not a whole number of stages gives a shape with no stages. With 4
    // parts per stage, 8 values make two stages and 9 make none.
    if (values.size() % n != 0) {
        shape.stages.clear();
    }
    return shape;
}

CascadeCircuit cascadeCircuit(const CascadeShape& shape, std::span<const double> values, int first,
                              int count, const Termination& termination) {
    const auto stages = static_cast<int>(shape.stages.size());
    // A stage counts as mixed when its op-amp presence differs from the first stage's.
    const bool mixed = std::any_of(shape.stages.begin(), shape.stages.end(), [&](const auto& s) {
        return s.opAmp.has_value() != shape.active();
    });
    if (first < 0 || count < 1 || first + count > stages || values.size() != shape.partCount() ||
        mixed) {
        throw std::invalid_argument("The values do not make the stages asked for");
    }
    CascadeCircuit circuit;
    // Node 0 is ground and node 1 is the driven node. With a source resistance, node 1 is "src"
    // and RS joins it to a new input node 2; otherwise node 1 is the input itself.
    circuit.nodes.push_back({NodeRole::Ground, -1, {}});
    circuit.source = 1;
    circuit.nodes.push_back({termination.hasSource() ? NodeRole::Source : NodeRole::Input, -1, {}});
    circuit.input = circuit.source;
    if (termination.hasSource()) {
        circuit.input = 2;
        circuit.nodes.push_back({NodeRole::Input, -1, {}});
        circuit.elements.push_back({"RS", PartKind::Resistor, circuit.source, circuit.input,
                                    termination.sourceOhms, -1, -1});
    }
    circuit.output = circuit.input;
    for (int stage = first; stage < first + count; ++stage) {
        const StageShape& stageShape = shape.stages[static_cast<std::size_t>(stage)];
        // firstPart indexes the whole design, so a piece that starts past stage 0 still picks its
        // own slice of the values.
        const std::size_t firstPart = shape.firstPart(stage);
        addStage(circuit, stageShape, stage, firstPart,
                 values.subspan(firstPart, stageShape.parts.size()));
    }
    // Whatever node the last stage left as output is renamed Output for the netlist.
    circuit.nodes[static_cast<std::size_t>(circuit.output)].role = NodeRole::Output;
    // RL runs from the output to ground, and only for a finite load.
    if (termination.hasLoad()) {
        circuit.elements.push_back(
            {"RL", PartKind::Resistor, circuit.output, 0, termination.loadOhms, -1, -1});
    }
    return circuit;
}

CascadeCircuit cascadeCircuit(TopologyKind topology, std::span<const double> values, int first,
                              int count, const Termination& termination) {
    const std::size_t n = partSpecs(topology).size();
    // A design's values are whole stages; a piece of it asks for some of them.
    const auto stages = static_cast<int>(values.size() / n);
    if (values.size() % n != 0) {
        throw std::invalid_argument("The values do not make the stages asked for");
    }
    return cascadeCircuit(cascadeShape(topology, stages), values, first, count, termination);
}

std::string netlistNodeName(const CascadeCircuit& circuit, int node) {
    const CircuitNode& n = circuit.nodes[static_cast<std::size_t>(node)];
    // The stage's designator number, as its op-amp's: u1_out is U1's output.
    std::string unit(1, 'u');
    unit += std::to_string(n.stage + 1);
    switch (n.role) {
        case NodeRole::Ground:
            return "0";
        case NodeRole::Source:
            return "src";
        case NodeRole::Input:
            return "in";
        case NodeRole::Output:
            return "out";
        case NodeRole::StageOutput:
            return unit + "_out";
        case NodeRole::Inner:
            return unit + "_" + std::string(n.inner);
    }
    // This is reached only for a role outside the listed ones.
    return {};
}

bool outputDrivenByOpAmp(TopologyKind topology) {
    return withTopology(topology, []<Topology T>() {
        // An op-amp whose output pin is the stage's own output node.
        return T::kOpAmp.has_value() && T::kOpAmp->output == kStageOutput;
    });
}

}  // namespace tessaron
