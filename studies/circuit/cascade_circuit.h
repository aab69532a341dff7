// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/design_parts.h"
#include "engine/part.h"
#include "engine/topologies.h"

namespace tessaron {

// What joins the cascade to the outside: a resistance in series with the
// source at the first stage's input, and a load from the last stage's output
// to ground. The defaults change nothing: a perfect source, no load.
struct Termination {
    double sourceOhms = 0;
    double loadOhms = std::numeric_limits<double>::infinity();

    bool hasSource() const { return sourceOhms != 0; }
    bool hasLoad() const { return loadOhms != std::numeric_limits<double>::infinity(); }
};

enum class NodeRole { Ground, Source, Input, StageOutput, Output, Inner };

// A node of a cascade's circuit, as a netlist names it: the stage it belongs
// to (-1 for ground, the source and the cascade's input) and, for an inner
// node, the topology's own name of it.
struct CircuitNode {
    NodeRole role;
    int stage;
    std::string_view inner;
};

// A part between two nodes; stage -1 for the termination's resistors, which
// are named "RS" and "RL". `part` is its place among the design's values
// (every stage's, in the order of partSpecs), and so among its designators;
// -1 for the termination's.
struct CircuitElement {
    std::string_view name;
    PartKind kind;
    int from;
    int to;
    double value;
    int stage;
    int part;
};

struct CircuitOpAmp {
    int nonInverting;
    int inverting;
    int output;
    int stage;
};

// The stages of a cascade, each by its shape, in the order the signal meets
// them, and what the cascade is called ("Sallen-Key"). A tab's design
// repeats its topology's stage; a cascade of the design path mixes kinds.
// Either every stage has an op-amp or none has, so that the op-amps are
// numbered as the stages are.
struct CascadeShape {
    std::string_view name;
    std::vector<StageShape> stages;

    // The parts of every stage together, the number of values a design has.
    std::size_t partCount() const;
    // Where stage `stage`'s values begin among the design's.
    std::size_t firstPart(int stage) const;
    bool active() const;
};

// `stages` stages of the topology.
CascadeShape cascadeShape(TopologyKind topology, int stages);

// Stages joined in a row from their shapes (parts, inner nodes and op-amp):
// each stage's output is the next one's input, an ideal
// 1 V source drives node `source` (through RS to `input` when there is a
// source resistance), and `output` is the last stage's output. Node 0 is
// ground; nodes[i] describes node i.
struct CascadeCircuit {
    std::vector<CircuitNode> nodes;
    std::vector<CircuitElement> elements;
    std::vector<CircuitOpAmp> opAmps;
    int source = 0;
    int input = 0;
    int output = 0;
};

// The stages `first` to `first + count - 1` of a design whose values are
// `values` (every stage's, stage after stage in the order of its shape's
// parts), with `termination`. Throws std::invalid_argument where the values
// do not make those stages, or the shape mixes active and passive stages.
CascadeCircuit cascadeCircuit(const CascadeShape& shape, std::span<const double> values, int first,
                              int count, const Termination& termination = {});
// The same for a design of the topology, as many stages as its values make.
CascadeCircuit cascadeCircuit(TopologyKind topology, std::span<const double> values, int first,
                              int count, const Termination& termination = {});

// A node's name in the netlist: "0", "src", "in", "out", a stage's output
// "u2_out" and an inner node "u2_A", numbered as the stage's designators
// are, from 1 (u2_out is U2's output, the second stage's).
std::string netlistNodeName(const CascadeCircuit& circuit, int node);

// Whether a stage of the topology drives its output from its op-amp: the
// next stage then cannot load it, in the ideal model and in the real one.
bool outputDrivenByOpAmp(TopologyKind topology);

}  // namespace tessaron
