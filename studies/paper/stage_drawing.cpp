// SPDX-License-Identifier: GPL-3.0-or-later

#include "studies/paper/stage_drawing.h"

#include <stdexcept>
#include <string>

#include "studies/circuit/designators.h"
#include "studies/paper/schematic_tables.h"
#include "studies/paper/symbol_shapes.h"
#include "studies/paper/wire_router.h"

namespace tessaron {
namespace {

// Designator and value, kept 1.2 steps off a part's centre across it: clear
// of a capacitor's plates, one step either side.
constexpr double kSlotGap = 1.2;
// A two-line slot is 4 steps wide and 2 × 0.9 = 1.8 steps high.
constexpr double kSlotLength = 4;
constexpr double kLineHeight = 0.9;
// How far wires keep from texts.
constexpr double kTextClearance = 0.15;

TextSlot partSlot(const PartPlace& place, std::size_t symbol) {
    const Point c = place.centre;
    const double h = 2 * kLineHeight;
    const double half = kSlotLength / 2;
    switch (place.labels) {
        case LabelSide::Above:
            return {{c.x - half, c.y - kSlotGap - h, c.x + half, c.y - kSlotGap},
                    TextAlign::Middle,
                    2,
                    symbol};
        case LabelSide::Below:
            return {{c.x - half, c.y + kSlotGap, c.x + half, c.y + kSlotGap + h},
                    TextAlign::Middle,
                    2,
                    symbol};
        // Here the text is aligned at its end, so it finishes at the box's right edge, 1.2 steps
        // from the centre. It is centred vertically on the part.
        case LabelSide::Left:
            return {{c.x - kSlotGap - kSlotLength, c.y - h / 2, c.x - kSlotGap, c.y + h / 2},
                    TextAlign::End,
                    2,
                    symbol};
        // Right breaks out to the return after the switch, so every path yields a box.
        case LabelSide::Right:
            break;
    }
    return {{c.x + kSlotGap, c.y - h / 2, c.x + kSlotGap + kSlotLength, c.y + h / 2},
            TextAlign::Start,
            2,
            symbol};
}

// Above the op-amp its designator right of the positive supply and the
// supply's name left of it; the negative supply's name left of it below.
void addOpAmp(StageDrawing& d, const OpAmpPlace& place) {
    const Point c = place.centre;
    // Each single-line slot sits 0.1 step beyond the end of the supply leads, above or below the
    // body.
    const double rail = kOpAmpHalfHeight + 0.1;
    // The slots refer to symbols by index, so the push order below fixes opAmp, opAmp + 1 (the
    // positive supply) and opAmp + 2 (the negative supply).
    const std::size_t opAmp = d.symbols.size();
    d.symbols.push_back(opAmpSymbol(c, place.orientation));
    d.symbols.push_back(supplySymbol({c.x, c.y - kOpAmpHalfHeight}, true));
    d.symbols.push_back(supplySymbol({c.x, c.y + kOpAmpHalfHeight}, false));
    d.slots.push_back(
        {{c.x + 0.8, c.y - rail - kLineHeight, c.x + 3.8, c.y - rail}, TextAlign::Start, 1, opAmp});
    d.slots.push_back({{c.x - 2.8, c.y - rail - kLineHeight, c.x - 0.8, c.y - rail},
                       TextAlign::End,
                       1,
                       opAmp + 1});
    d.slots.push_back({{c.x - 2.8, c.y + rail, c.x - 0.8, c.y + rail + kLineHeight},
                       TextAlign::End,
                       1,
                       opAmp + 2});
}

SymbolKind symbolKind(PartKind kind) {
    switch (kind) {
        case PartKind::Resistor:
            return SymbolKind::Resistor;
        case PartKind::Capacitor:
            return SymbolKind::Capacitor;
        case PartKind::Inductor:
            return SymbolKind::Inductor;
    }
    // This is reached only for a value outside the enumerators.
    return SymbolKind::Resistor;
}

Point pinOf(const Symbol& symbol, std::string_view name) {
    for (const Pin& pin : symbol.pins) {
        if (pin.name == name) {
            return pin.at;
        }
    }
    // If no pin has that name, the symbol's own position stands in for it.
    return symbol.position;
}

}  // namespace

StageDrawing drawStage(const StageShape& stage) {
    const StageLayout* found = stageLayout(stage);
    // Parts are matched to places by index, so a layout with a different count of places is
    // refused just like a missing one.
    if (found == nullptr || found->parts.size() != stage.parts.size()) {
        throw std::invalid_argument("No drawing for a " + std::string(stage.name) + " stage");
    }
    const StageLayout& layout = *found;
    const std::span<const PartSpec> specs = stage.parts;
    StageDrawing d;
    d.width = layout.width;
    for (std::size_t i = 0; i < specs.size(); ++i) {
        const SymbolKind kind = symbolKind(specs[i].kind);
        d.symbols.push_back(
            twoTerminalSymbol(kind, layout.parts[i].centre, layout.parts[i].orientation));
        d.slots.push_back(partSlot(layout.parts[i], i));
    }
    // Every node's pins: the stage's ports first, so that a net grows from them.
    // A shunt arm's output is its input, carried on along the row.
    std::vector<std::vector<Point>> nodes(kFirstInnerNode + stage.innerNodes.size());
    // A shunt arm's output maps onto its input, so the point (width, 0) joins the input's net. For
    // example, a shunt capacitor's row then runs straight from 0 to width past the arm.
    const auto node = [&](int n) -> std::vector<Point>& {
        return nodes[static_cast<std::size_t>(stage.shunt && n == kStageOutput ? kStageInput : n)];
    };
    // The port points go in first, so each port's net grows from its port.
    node(kStageInput).push_back({0, 0});
    node(kStageOutput).push_back({layout.width, 0});
    for (std::size_t i = 0; i < specs.size(); ++i) {
        // Pin 0 is the part's from node and pin 1 is its to node, as the orientation runs.
        node(specs[i].from).push_back(d.symbols[i].pins[0].at);
        node(specs[i].to).push_back(d.symbols[i].pins[1].at);
    }
    // The op-amp is drawn only where both the circuit and the layout have one.
    if (const auto& pins = stage.opAmp; pins && layout.opAmp) {
        const std::size_t opAmp = d.symbols.size();
        addOpAmp(d, *layout.opAmp);
        const Symbol& symbol = d.symbols[opAmp];
        node(pins->nonInverting).push_back(pinOf(symbol, "+"));
        node(pins->inverting).push_back(pinOf(symbol, "-"));
        node(pins->output).push_back(pinOf(symbol, "out"));
    }
    // Pins on ground are not wired together. Each one gets its own ground symbol instead.
    for (const Point& pin : nodes[kGround]) {
        d.symbols.push_back(groundSymbol(pin));
    }
    // The texts' slots are grown by the clearance, so that wires keep 0.15 step off them.
    std::vector<Box> obstacles;
    for (const Symbol& symbol : d.symbols) {
        obstacles.push_back(symbol.box);
    }
    for (const TextSlot& slot : d.slots) {
        obstacles.push_back(slot.box.grown(kTextClearance));
    }
    // The inner nodes first: they are short and lie between the parts, the
    // ports' nets then go round them.
    std::vector<Net> nets;
    for (std::size_t inner = kFirstInnerNode; inner < nodes.size(); ++inner) {
        nets.push_back({nodes[inner]});
    }
    nets.push_back({nodes[kStageInput]});
    // A shunt arm's output node was folded into its input and holds no points, so it gets no net.
    if (!stage.shunt) {
        nets.push_back({nodes[kStageOutput]});
    }
    // forced counts the connections the router could only draw through an obstacle.
    RoutedNets routed = routeNets(nets, obstacles);
    d.wires = std::move(routed.wires);
    d.junctions = std::move(routed.junctions);
    d.forced = routed.forced;
    // The extent starts as the row from 0 to width on y = 0. It then takes in every obstacle,
    // clearance margins included, and every wire point.
    d.extent = {0, 0, layout.width, 0};
    for (const Box& box : obstacles) {
        d.extent = unite(d.extent, box);
    }
    for (const Wire& wire : d.wires) {
        for (const Point& p : wire.points) {
            d.extent = unite(d.extent, {p.x, p.y, p.x, p.y});
        }
    }
    return d;
}

}  // namespace tessaron
