// SPDX-License-Identifier: GPL-3.0-or-later

#include "studies/paper/schematic_layout.h"

#include <algorithm>
#include <stdexcept>

#include "studies/circuit/designators.h"
#include "studies/paper/schematic_tables.h"
#include "studies/paper/stage_drawing.h"
#include "studies/paper/symbol_shapes.h"

namespace tessaron {
namespace {

// In grid steps: the input terminal at x = 0, the first stage from x = 2; a
// wrapped row is fed down x = 1. Rows are three steps apart, the wire between
// them in the middle.
constexpr double kFirstStage = 2;
// An output terminal's pin sits `kTerminalLead` steps right of the last stage's end. Its text box
// is `kTerminalSlot` steps wide, `kTerminalTextGap` from the pin, and twice `kTerminalHalfHeight`
// (0.9 steps) tall.
constexpr double kFeedColumn = 1;
constexpr double kRowGap = 3;
constexpr double kTerminalLead = 2;
constexpr double kTerminalSlot = 3.8;
constexpr double kTerminalTextGap = 0.5;
constexpr double kTerminalHalfHeight = 0.45;

// The box is relative to its stage until `planOf` moves it by the stage's offset. It is scaled by
// the pitch only in `labelsOf`.
struct PlacedSlot {
    Box box;  // grid steps, placed
    TextAlign align;
    std::vector<std::string> lines;
};

// Every stage's texts and the grid positions of the stages, before the pitch
// is known.
struct Plan {
    // Everything here is in grid steps. `schematicScene` multiplies by the pitch afterwards.
    std::vector<Point> offsets;
    std::vector<Symbol> symbols;
    std::vector<Wire> wires;
    std::vector<Point> junctions;
    std::vector<PlacedSlot> slots;
};

// A stage to draw: its kind's drawing and the texts of its parts and op-amp.
struct DrawnStage {
    StageDrawing drawing;
    std::vector<std::string> designators;
    std::vector<std::string> values;
    std::string opAmp;
};

// With pitch 1, `planOf` uses this to shift a wire by grid steps. With offset {} and the pitch,
// `schematicScene` uses it to scale a wire to scene units.
Wire moved(const Wire& wire, Point offset, double pitch) {
    Wire result;
    for (const Point& point : wire.points) {
        result.points.push_back(placed(point, offset, pitch));
    }
    return result;
}

// An op-amp shows only its designator and a supply only its rail's text. Every other symbol gets
// two lines: designator, then value. No result is empty, so each slot has at least one line.
std::vector<std::string> textsOf(const Symbol& symbol, const std::string& value) {
    switch (symbol.kind) {
        case SymbolKind::OpAmp:
            return {symbol.designator};
        case SymbolKind::Supply:
            return {std::string(symbol.orientation == Orientation::Up ? kPositiveSupply
                                                                      : kNegativeSupply)};
        default:
            return {symbol.designator, value};
    }
}

// The parts list says why a part has no value; on the drawing that sentence
// would set the pitch of every stage, so it only says that there is none.
std::string drawnValue(const ShownPart& part) {
    return part.value.fault == ValueFault::None ? valueText(part) : "no value";
}

// Where the font's height sets the pitch, a part's lines would exactly touch,
// and the rounding of their places can make them overlap by an ulp or two;
// so much more room keeps them apart without a visible gap.
constexpr double kLineRoom = 1 + 1e-9;

double pitchFor(const std::vector<PlacedSlot>& slots, const SchematicOptions& options) {
    double pitch = options.minimumPitch;
    for (const PlacedSlot& slot : slots) {
        const double lineHeight = slot.box.height() / static_cast<double>(slot.lines.size());
        for (const std::string& line : slot.lines) {
            const TextSize size = options.metrics(line);
            pitch = std::max(
                {pitch, size.width / slot.box.width(), size.height / lineHeight * kLineRoom});
        }
    }
    return pitch;
}

// Each line gets an equal band of the scaled box and is centred vertically in it: a band of 20
// with text height 12 starts 4 below the band's top. `x` is the anchor for the alignment (left
// edge, centre or right edge). `y` is the baseline, an ascent below the text's top.
std::vector<Label> labelsOf(const PlacedSlot& slot, const SchematicOptions& options, double pitch) {
    const Box box = placed(slot.box, {}, pitch);
    const double band = box.height() / static_cast<double>(slot.lines.size());
    std::vector<Label> labels;
    for (std::size_t i = 0; i < slot.lines.size(); ++i) {
        const TextSize size = options.metrics(slot.lines[i]);
        const double top = box.top + band * static_cast<double>(i) + (band - size.height) / 2;
        const double left = slot.align == TextAlign::Start ? box.left
                            : slot.align == TextAlign::Middle
                                ? (box.left + box.right - size.width) / 2
                                : box.right - size.width;
        const double x = slot.align == TextAlign::Start    ? left
                         : slot.align == TextAlign::Middle ? left + size.width / 2
                                                           : left + size.width;
        labels.push_back({slot.lines[i],
                          {x, top + size.ascent},
                          slot.align,
                          {left, top, left + size.width, top + size.height}});
    }
    return labels;
}

// Stage origins on rows: a stage goes on the current row while the scene's
// bounds over that row, from the input terminal's text to the output
// terminal's and with the scene's margin of a step each side, stay within
// `limit` grid steps. A row lies below the one before it by the depth of
// both rows' stages and kRowGap.
std::vector<Point> stageOffsets(std::span<const DrawnStage> stages, double limit) {
    // The scene's left edge in steps is the input text box start, -(0.5 + 3.8) = -4.3, less the
    // one-step margin: -5.3.
    const double left = -(kTerminalTextGap + kTerminalSlot) - 1;
    std::vector<Point> offsets;
    std::vector<int> rows;
    Point at{kFirstStage, 0};
    int row = 0;
    for (std::size_t k = 0; k < stages.size(); ++k) {
        const StageDrawing& stage = stages[k].drawing;
        // This is how far right the scene would reach if this stage ended the row. It is the
        // farther of the drawing's own extent and the output terminal's text end, plus the
        // one-step margin.
        const double tail = std::max(stage.extent.right, stage.width + kTerminalLead +
                                                             kTerminalTextGap + kTerminalSlot) +
                            1;
        // The first stage always stays on the first row. A `limit` that is not positive keeps
        // every stage on one row. Example: with limit 30, at.x 20 and tail 6, 20 + 6 + 5.3 = 31.3
        // exceeds 30, so the stage starts a new row at x = 2.
        if (k > 0 && limit > 0 && at.x + tail - left > limit) {
            at.x = kFirstStage;
            ++row;
        }
        offsets.push_back(at);
        rows.push_back(row);
        at.x += stage.width;
    }
    // Starting at 0 measures each row from its own stage line, so a top is at most 0 and a bottom
    // at least 0.
    std::vector<double> tops(static_cast<std::size_t>(row) + 1, 0);
    std::vector<double> bottoms(tops.size(), 0);
    for (std::size_t k = 0; k < stages.size(); ++k) {
        const auto r = static_cast<std::size_t>(rows[k]);
        tops[r] = std::min(tops[r], stages[k].drawing.extent.top);
        bottoms[r] = std::max(bottoms[r], stages[k].drawing.extent.bottom);
    }
    std::vector<double> rowY(tops.size(), 0);
    for (std::size_t r = 1; r < rowY.size(); ++r) {
        // The next row's line lies below the previous row's depth, plus the gap, plus how far the
        // next row reaches above its own line. With bottoms[0] = 4 and tops[1] = -2, rowY[1] = 0 +
        // 4 + 3 + 2 = 9.
        rowY[r] = rowY[r - 1] + bottoms[r - 1] + kRowGap - tops[r];
    }
    for (std::size_t k = 0; k < stages.size(); ++k) {
        offsets[k].y = rowY[static_cast<std::size_t>(rows[k])];
    }
    return offsets;
}

// The input's "In" is aligned against the gap left of the pin. The output's "Out" starts the gap
// right of it.
void addTerminal(Plan& plan, Point pin, Point stagePort, bool input) {
    plan.symbols.push_back(terminalSymbol(pin));
    plan.wires.push_back({{pin, stagePort}});
    const double h = kTerminalHalfHeight;
    plan.slots.push_back(input ? PlacedSlot{{pin.x - kTerminalTextGap - kTerminalSlot, pin.y - h,
                                             pin.x - kTerminalTextGap, pin.y + h},
                                            TextAlign::End,
                                            {"In"}}
                               : PlacedSlot{{pin.x + kTerminalTextGap, pin.y - h,
                                             pin.x + kTerminalTextGap + kTerminalSlot, pin.y + h},
                                            TextAlign::Start,
                                            {"Out"}});
}

// Every stage of the cascade with its texts; a ladder's terminations as
// stages of their own around it.
std::vector<DrawnStage> drawnStages(const CascadeShape& shape, std::span<const ShownPart> parts,
                                    const Termination& termination) {
    // The part count must match the shape, because designators and values are read by the shape's
    // part indices.
    if (shape.stages.empty() || parts.size() != shape.partCount()) {
        throw std::invalid_argument("A drawing needs a value for every part");
    }
    // Designators come from the cascade shape alone. The terminations' resistors are named "RS"
    // and "RL" outside that numbering.
    const CircuitDesignators designators = designateCircuit(shape);
    std::vector<DrawnStage> stages;
    // A termination's ohms are snapped with `Series::Exact` into a `ShownPart`, so its value is
    // printed as part values are.
    const auto resistor = [](const StageShape& stage, std::string designator, double ohms) {
        const ShownPart part{nearestStandardValue(ohms, Series::Exact), Series::Exact,
                             PartKind::Resistor};
        return DrawnStage{drawStage(stage), {std::move(designator)}, {drawnValue(part)}, {}};
    };
    if (termination.hasSource()) {
        stages.push_back(resistor(sourceResistorShape(), "RS", termination.sourceOhms));
    }
    for (std::size_t k = 0; k < shape.stages.size(); ++k) {
        DrawnStage stage{drawStage(shape.stages[k]), {}, {}, {}};
        const std::size_t first = shape.firstPart(static_cast<int>(k));
        for (std::size_t i = 0; i < shape.stages[k].parts.size(); ++i) {
            stage.designators.push_back(designators.parts[first + i].text);
            stage.values.push_back(drawnValue(parts[first + i]));
        }
        // Stage k takes op-amp designator k when one exists. Other stages leave the op-amp text
        // empty.
        if (k < designators.opAmps.size()) {
            stage.opAmp = designators.opAmps[k].text;
        }
        stages.push_back(std::move(stage));
    }
    if (termination.hasLoad()) {
        stages.push_back(resistor(loadResistorShape(), "RL", termination.loadOhms));
    }
    return stages;
}

// This runs in two passes. First, every stage's symbols and slots are collected at its own origin,
// and their start indices are recorded, so the pitch can be measured before placement. Then the
// row layout gives offsets, and each stage's entries are moved by its offset using those indices.
Plan planOf(std::span<const DrawnStage> stages, const SchematicOptions& options) {
    Plan plan;
    std::vector<std::size_t> firstSymbol;
    std::vector<std::size_t> firstSlot;
    // Each stage at the input's place first: the pitch its texts need tells
    // how many stages fit on a row.
    for (const DrawnStage& stage : stages) {
        const std::size_t first = plan.symbols.size();
        const std::size_t parts = stage.designators.size();
        firstSymbol.push_back(first);
        firstSlot.push_back(plan.slots.size());
        for (std::size_t i = 0; i < stage.drawing.symbols.size(); ++i) {
            Symbol symbol = stage.drawing.symbols[i];
            // A stage's first symbols are its parts, in designator order. After them, only the
            // op-amp symbol is given a text.
            if (i < parts) {
                symbol.designator = stage.designators[i];
            } else if (symbol.kind == SymbolKind::OpAmp) {
                symbol.designator = stage.opAmp;
            }
            plan.symbols.push_back(std::move(symbol));
        }
        for (const TextSlot& slot : stage.drawing.slots) {
            // Slots that belong to non-part symbols get no value text.
            const std::string value = slot.symbol < parts ? stage.values[slot.symbol] : "";
            plan.slots.push_back(
                {slot.box, slot.align, textsOf(plan.symbols[first + slot.symbol], value)});
        }
    }
    // `maxRowWidth` is in scene units, so it is divided by the pitch to get the row limit in
    // steps. Moving slots does not change their sizes, so this pitch equals the one
    // `schematicScene` later computes.
    const double limit = options.maxRowWidth / pitchFor(plan.slots, options);
    plan.offsets = stageOffsets(stages, limit);
    for (std::size_t k = 0; k < stages.size(); ++k) {
        const StageDrawing& stage = stages[k].drawing;
        const Point o = plan.offsets[k];
        for (std::size_t i = 0; i < stage.symbols.size(); ++i) {
            Symbol& symbol = plan.symbols[firstSymbol[k] + i];
            symbol = placed(std::move(symbol), o, 1);
        }
        for (std::size_t i = 0; i < stage.slots.size(); ++i) {
            PlacedSlot& slot = plan.slots[firstSlot[k] + i];
            slot.box = slot.box.moved(o);
        }
        for (const Wire& wire : stage.wires) {
            plan.wires.push_back(moved(wire, o, 1));
        }
        for (const Point& junction : stage.junctions) {
            plan.junctions.push_back(placed(junction, o, 1));
        }
        // A change of y between consecutive stages marks the first stage of a wrapped row.
        if (k > 0 && o.y != plan.offsets[k - 1].y) {
            // Fed down the gap under the row above, whose deepest stage sets it.
            double bottom = 0;
            // The row above is measured from 0, the deepest of its stages' bottoms.
            for (std::size_t j = 0; j < k; ++j) {
                if (plan.offsets[j].y == plan.offsets[k - 1].y) {
                    bottom = std::max(bottom, stages[j].drawing.extent.bottom);
                }
            }
            const Point out{plan.offsets[k - 1].x + stages[k - 1].drawing.width,
                            plan.offsets[k - 1].y};
            const double gap = out.y + bottom + kRowGap / 2;
            // The route runs out one step right, down to the gap's middle, left to x = 1, down to
            // the new row, and into the stage at x = 2. With out.y 0 and bottom 4, the gap wire
            // runs at 5.5.
            plan.wires.push_back({{out,
                                   {out.x + kFeedColumn, out.y},
                                   {out.x + kFeedColumn, gap},
                                   {kFeedColumn, gap},
                                   {kFeedColumn, o.y},
                                   o}});
        }
    }
    // The input pin is at the origin, wired to the first stage at x = 2. The output pin sits on
    // the last row, past that row's final stage.
    const Point last = plan.offsets.back();
    const double end = last.x + stages.back().drawing.width;
    addTerminal(plan, {0, 0}, {kFirstStage, 0}, true);
    addTerminal(plan, {end + kTerminalLead, last.y}, {end, last.y}, false);
    return plan;
}

}  // namespace

Scene schematicScene(const CascadeShape& shape, std::span<const ShownPart> parts,
                     const SchematicOptions& options, const Termination& termination) {
    const std::vector<DrawnStage> stages = drawnStages(shape, parts, termination);
    const Plan plan = planOf(stages, options);
    Scene scene;
    scene.pitch = pitchFor(plan.slots, options);
    const double p = scene.pitch;
    // Bounds are seeded from the first symbol, then grown by every symbol box, wire point and
    // label box.
    Box bounds = placed(plan.symbols.front().box, {}, p);
    for (const Symbol& symbol : plan.symbols) {
        scene.symbols.push_back(placed(symbol, {}, p));
        bounds = unite(bounds, scene.symbols.back().box);
    }
    for (const Wire& wire : plan.wires) {
        scene.wires.push_back(moved(wire, {}, p));
        for (const Point& point : scene.wires.back().points) {
            bounds = unite(bounds, {point.x, point.y, point.x, point.y});
        }
    }
    for (const Point& junction : plan.junctions) {
        scene.junctions.push_back(placed(junction, {}, p));
    }
    for (const PlacedSlot& slot : plan.slots) {
        for (Label& label : labelsOf(slot, options, p)) {
            bounds = unite(bounds, label.box);
            scene.labels.push_back(std::move(label));
        }
    }
    // The one-pitch growth is the one-step margin `stageOffsets` counted on each side.
    scene.bounds = bounds.grown(p);
    return scene;
}

// Widths come in the same order as `drawnStages`: source resistor, cascade stages, load resistor.
// A stage without a layout throws.
std::vector<double> drawnStageWidths(const CascadeShape& shape, const Termination& termination) {
    std::vector<double> widths;
    const auto add = [&](const StageShape& stage) {
        const StageLayout* layout = stageLayout(stage);
        if (layout == nullptr) {
            throw std::invalid_argument("No drawing for a " + std::string(stage.name) + " stage");
        }
        widths.push_back(layout->width);
    };
    if (termination.hasSource()) {
        add(sourceResistorShape());
    }
    for (const StageShape& stage : shape.stages) {
        add(stage);
    }
    if (termination.hasLoad()) {
        add(loadResistorShape());
    }
    return widths;
}

Scene schematicScene(TopologyKind topology, std::span<const ShownPart> parts,
                     const SchematicOptions& options) {
    const std::size_t perStage = partSpecs(topology).size();
    // Parts must fill whole stages: 12 parts at 4 per stage give 3 stages, while 10 parts throw.
    if (parts.empty() || parts.size() % perStage != 0) {
        throw std::invalid_argument("A drawing needs whole stages");
    }
    return schematicScene(cascadeShape(topology, static_cast<int>(parts.size() / perStage)), parts,
                          options);
}

}  // namespace tessaron
