// SPDX-License-Identifier: GPL-3.0-or-later

#include "studies/paper/schematic_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "engine/first_order_stages.h"
#include "engine/low_pass_notch.h"
#include "engine/multiple_feedback_gain.h"
#include "engine/sallen_key_gain.h"
#include "engine/third_order_sallen_key.h"
#include "studies/circuit/designators.h"
#include "studies/circuit/ladder_circuit.h"
#include "studies/paper/schematic_tables.h"
#include "studies/paper/stage_drawing.h"
#include "studies/responses/size_design.h"
#include "tests/support/design_at_1khz.h"

namespace tessaron {
namespace {

// Chebyshev, "Fix Rx" (10 kOhm) or "Fix L" (10 mH) at 1 kHz: kept values
// carry six digits, the longest texts a drawing shows.
DesignParts chebyshev(TopologyKind topology, int order) {
    CoefficientTables tables;
    tables.Fill();
    return sizeDesign(tables, topology, testing::requestAt1kHz(), 1, Chebyshev, order);
}

std::vector<TopologyKind> allTopologies() {
    std::vector<TopologyKind> kinds;
    for (int k = 0; k < static_cast<int>(Topologies::size); ++k) {
        kinds.push_back(TopologyKind{k});
    }
    return kinds;
}

// A ladder with one arm of each kind, in the order the arms may follow.
LadderCircuit everyArm() {
    Ladder ladder;
    ladder.sourceResistance = 50;
    ladder.loadResistance = 75;
    ladder.elements = {{LadderArm::SeriesInductor, 1e-3L, 0, 1, 2},
                       {LadderArm::ShuntCapacitor, 0, 1e-9L, 2, 0},
                       {LadderArm::SeriesTrap, 2e-3L, 3e-9L, 2, 3},
                       {LadderArm::ShuntResonator, 4e-3L, 5e-9L, 3, 0}};
    ladder.outputNode = 3;
    return ladderCircuit(ladder);
}

// Every kind of stage a cascade may hold, and a ladder's terminations.
std::vector<StageShape> allStageShapes() {
    std::vector<StageShape> shapes;
    for (TopologyKind topology : allTopologies()) {
        shapes.push_back(cascadeShape(topology, 1).stages.front());
    }
    for (const StageShape& shape :
         {shapeOf<MultipleFeedbackGain>(), shapeOf<RcSection>(), shapeOf<BufferedRc>(),
          shapeOf<AmplifiedRc>(), shapeOf<InvertingFirstOrder>(), shapeOf<SallenKeyGain>(),
          shapeOf<ThirdOrderSallenKey>(), shapeOf<LowPassNotch>(), sourceResistorShape(),
          loadResistorShape()}) {
        shapes.push_back(shape);
    }
    for (const StageShape& arm : everyArm().shape.stages) {
        shapes.push_back(arm);
    }
    return shapes;
}

// Parts of one value for every part of the shape.
std::vector<ShownPart> partsFor(const CascadeShape& shape) {
    std::vector<ShownPart> parts;
    for (const StageShape& stage : shape.stages) {
        for (const PartSpec& part : stage.parts) {
            parts.push_back(
                {nearestStandardValue(1.23456e3, Series::Exact), Series::Exact, part.kind});
        }
    }
    return parts;
}

// Cascades of mixed stages as a design path makes them: an active one whose
// every stage has its op-amp, and passive R-C and R-L-C sections.
std::vector<CascadeShape> mixedCascades() {
    return {{"active",
             {shapeOf<AmplifiedRc>(), shapeOf<SallenKeyGain>(), shapeOf<LowPassNotch>(),
              shapeOf<ThirdOrderSallenKey>(), shapeOf<BufferedRc>()}},
            {"inverting", {shapeOf<InvertingFirstOrder>(), shapeOf<MultipleFeedbackGain>()}},
            {"passive", {shapeOf<RcSection>(), shapeOf<Passive>(), shapeOf<Passive>()}}};
}

// The scenes of the design path's cascades: mixed stages, and a ladder
// between its terminations.
std::vector<std::pair<std::string, Scene>> pathScenes(const SchematicOptions& options) {
    std::vector<std::pair<std::string, Scene>> scenes;
    for (const CascadeShape& cascade : mixedCascades()) {
        scenes.emplace_back(cascade.name, schematicScene(cascade, partsFor(cascade), options));
    }
    const LadderCircuit ladder = everyArm();
    scenes.emplace_back("ladder", schematicScene(ladder.shape, partsFor(ladder.shape), options,
                                                 ladder.termination));
    return scenes;
}

void expectNoTextOverlaps(const Scene& scene) {
    for (std::size_t i = 0; i < scene.labels.size(); ++i) {
        const Label& label = scene.labels[i];
        for (const Symbol& symbol : scene.symbols) {
            EXPECT_FALSE(label.box.overlaps(symbol.box))
                << label.text << " on a symbol " << symbol.designator;
        }
        for (std::size_t j = i + 1; j < scene.labels.size(); ++j) {
            EXPECT_FALSE(label.box.overlaps(scene.labels[j].box))
                << label.text << " on " << scene.labels[j].text;
        }
    }
}

// Every topology, order 2, 4 and 8, and the design path's cascades, on one
// row and wrapped, with the default metrics, a wider and taller font, and
// one whose height rather than its width sets the pitch (as a 12 px screen
// font's does), where a part's two lines meet.
TEST(SchematicLayout, NoTextOverlapsASymbolOrAnotherText) {
    const TextMetrics fonts[] = {fixedAdvanceMetrics(), fixedAdvanceMetrics(11, 19),
                                 fixedAdvanceMetrics(6, 15)};
    for (const TextMetrics& font : fonts) {
        for (double rowWidth : {0.0, 900.0}) {
            for (TopologyKind topology : allTopologies()) {
                for (int order : {2, 4, 8}) {
                    SCOPED_TRACE(::testing::Message()
                                 << nameOf(topology) << " order " << order << " row " << rowWidth);
                    expectNoTextOverlaps(schematicScene(
                        topology, exactParts(chebyshev(topology, order)), {font, 10, rowWidth}));
                }
            }
            for (const auto& [name, scene] : pathScenes({font, 10, rowWidth})) {
                SCOPED_TRACE(::testing::Message() << name << " row " << rowWidth);
                expectNoTextOverlaps(scene);
            }
        }
    }
}

// Wires run between pins only: a wire that enters a symbol other than along
// its edge, where leads end, draws a short circuit or hides a part. (A
// terminal's wire starts at its centre.)
TEST(SchematicLayout, WiresGoRoundTheSymbols) {
    const auto enters = [](Point a, Point b, const Box& box) {
        const bool horizontal = a.y == b.y;
        const double at = horizontal ? a.y : a.x;
        const double low = horizontal ? std::min(a.x, b.x) : std::min(a.y, b.y);
        const double high = horizontal ? std::max(a.x, b.x) : std::max(a.y, b.y);
        const double e = 1e-6;
        return horizontal ? at > box.top + e && at < box.bottom - e &&
                                std::max(low, box.left) < std::min(high, box.right) - e
                          : at > box.left + e && at < box.right - e &&
                                std::max(low, box.top) < std::min(high, box.bottom) - e;
    };
    for (const StageShape& shape : allStageShapes()) {
        EXPECT_EQ(drawStage(shape).forced, 0) << shape.name;
    }
    const SchematicOptions options{fixedAdvanceMetrics(), 10, 900};
    std::vector<std::pair<std::string, Scene>> scenes = pathScenes(options);
    for (TopologyKind topology : allTopologies()) {
        scenes.emplace_back(nameOf(topology),
                            schematicScene(topology, exactParts(chebyshev(topology, 8)), options));
    }
    for (const auto& [name, scene] : scenes) {
        for (const Wire& wire : scene.wires) {
            for (std::size_t i = 1; i < wire.points.size(); ++i) {
                for (const Symbol& symbol : scene.symbols) {
                    EXPECT_TRUE(symbol.kind == SymbolKind::Terminal ||
                                !enters(wire.points[i - 1], wire.points[i], symbol.box))
                        << name << " wire through " << symbol.designator;
                }
            }
        }
    }
}

// The pins of each node are joined to one another and to no other node: the
// wires as drawn, points within 1e-9 of a run counting as on it.
TEST(SchematicLayout, WiresJoinExactlyTheNodesPins) {
    for (const StageShape& shape : allStageShapes()) {
        SCOPED_TRACE(shape.name);
        const StageDrawing stage = drawStage(shape);
        const auto specs = shape.parts;
        // A shunt arm carries its input on to its output.
        const auto node = [&](int n) { return shape.shunt && n == kStageOutput ? kStageInput : n; };
        std::vector<std::pair<Point, int>> pins = {{{0, 0}, kStageInput},
                                                   {{stage.width, 0}, node(kStageOutput)}};
        for (std::size_t i = 0; i < specs.size(); ++i) {
            pins.push_back({stage.symbols[i].pins[0].at, node(specs[i].from)});
            pins.push_back({stage.symbols[i].pins[1].at, node(specs[i].to)});
        }
        if (const auto& opAmp = shape.opAmp) {
            const Symbol& symbol = stage.symbols[specs.size()];
            ASSERT_EQ(symbol.kind, SymbolKind::OpAmp);
            pins.push_back({symbol.pins[0].at, opAmp->nonInverting});
            pins.push_back({symbol.pins[1].at, opAmp->inverting});
            pins.push_back({symbol.pins[2].at, opAmp->output});
        }
        // Union-find over the pins and the wires' runs.
        std::vector<std::pair<Point, Point>> runs;
        for (const Wire& wire : stage.wires) {
            for (std::size_t i = 1; i < wire.points.size(); ++i) {
                runs.push_back({wire.points[i - 1], wire.points[i]});
            }
        }
        const auto on = [](Point p, const std::pair<Point, Point>& r) {
            return p.x >= std::min(r.first.x, r.second.x) - 1e-9 &&
                   p.x <= std::max(r.first.x, r.second.x) + 1e-9 &&
                   p.y >= std::min(r.first.y, r.second.y) - 1e-9 &&
                   p.y <= std::max(r.first.y, r.second.y) + 1e-9;
        };
        std::vector<std::size_t> parent(pins.size() + runs.size());
        std::iota(parent.begin(), parent.end(), 0);
        const auto root = [&](std::size_t i) {
            while (parent[i] != i) {
                i = parent[i];
            }
            return i;
        };
        const auto join = [&](std::size_t a, std::size_t b) { parent[root(a)] = root(b); };
        for (std::size_t r = 0; r < runs.size(); ++r) {
            for (std::size_t p = 0; p < pins.size(); ++p) {
                if (pins[p].second != kGround && on(pins[p].first, runs[r])) {
                    join(p, pins.size() + r);
                }
            }
            for (std::size_t s = 0; s < runs.size(); ++s) {
                if (on(runs[s].first, runs[r]) || on(runs[s].second, runs[r])) {
                    join(pins.size() + s, pins.size() + r);
                }
            }
        }
        for (std::size_t a = 0; a < pins.size(); ++a) {
            for (std::size_t b = a + 1; b < pins.size(); ++b) {
                if (pins[a].second != kGround && pins[b].second != kGround) {
                    EXPECT_EQ(root(a) == root(b), pins[a].second == pins[b].second)
                        << "pins " << a << " and " << b;
                }
            }
        }
    }
}

// Rows wrap within the width asked for, and every designator is drawn once:
// a tab's cascade, the design path's mixed one, and a ladder with its
// terminations.
TEST(SchematicLayout, RowsWrapAndEveryDesignatorIsDrawn) {
    const DesignParts design = chebyshev(kindOf<SallenKey>, 8);
    const LadderCircuit ladder = everyArm();
    struct Case {
        CascadeShape shape;
        std::vector<ShownPart> parts;
        Termination termination;
        std::vector<std::string> terminations;
    };
    const Case cases[] = {
        {designShape(design.topology, design.values), exactParts(design), {}, {}},
        {mixedCascades().front(), partsFor(mixedCascades().front()), {}, {}},
        {ladder.shape, partsFor(ladder.shape), ladder.termination, {"RS", "RL"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape.name);
        const Scene wide = schematicScene(c.shape, c.parts, {}, c.termination);
        const Scene wrapped = schematicScene(
            c.shape, c.parts, {fixedAdvanceMetrics(), 10, wide.bounds.width() / 2}, c.termination);
        EXPECT_LE(wrapped.bounds.width(), wide.bounds.width() / 2);
        EXPECT_GT(wrapped.bounds.height(), 1.9 * wide.bounds.height());
        const CircuitDesignators designators = designateCircuit(c.shape);
        std::vector<std::string> expected = c.terminations;
        for (const auto* list : {&designators.parts, &designators.opAmps}) {
            for (const Designator& d : *list) {
                expected.push_back(d.text);
            }
        }
        std::vector<std::string> drawn, labelled;
        for (const Symbol& symbol : wrapped.symbols) {
            if (!symbol.designator.empty()) {
                drawn.push_back(symbol.designator);
            }
        }
        for (const Label& label : wrapped.labels) {
            if (std::find(expected.begin(), expected.end(), label.text) != expected.end()) {
                labelled.push_back(label.text);
            }
        }
        std::sort(expected.begin(), expected.end());
        std::sort(drawn.begin(), drawn.end());
        std::sort(labelled.begin(), labelled.end());
        EXPECT_EQ(drawn, expected);
        EXPECT_EQ(labelled, expected);
    }
}

// A ladder's terminations carry their resistances (their designators are
// counted above); a cascade without them draws neither.
TEST(SchematicLayout, TerminationsAreDrawnWithTheirResistances) {
    const LadderCircuit ladder = everyArm();
    const auto texts = [](const Scene& scene) {
        std::vector<std::string> all;
        for (const Label& label : scene.labels) {
            all.push_back(label.text);
        }
        return all;
    };
    const auto terminated =
        texts(schematicScene(ladder.shape, partsFor(ladder.shape), {}, ladder.termination));
    for (const char* text : {"50 Ω", "75 Ω"}) {
        EXPECT_NE(std::find(terminated.begin(), terminated.end(), text), terminated.end()) << text;
    }
    const auto bare = texts(schematicScene(ladder.shape, partsFor(ladder.shape)));
    EXPECT_EQ(std::count(bare.begin(), bare.end(), "RS"), 0);
    EXPECT_EQ(std::count(bare.begin(), bare.end(), "RL"), 0);
}

// A kind with no layout, or values that are not one per part, draw nothing.
TEST(SchematicLayout, RefusesWhatItCannotDraw) {
    const CascadeShape unknown{"unknown", {StageShape{"no such kind", {}, {}, std::nullopt}}};
    EXPECT_THROW(schematicScene(unknown, {}), std::invalid_argument);
    const CascadeShape cascade = mixedCascades().front();
    std::vector<ShownPart> parts = partsFor(cascade);
    parts.pop_back();
    EXPECT_THROW(schematicScene(cascade, parts), std::invalid_argument);
}

// A part without a value keeps the drawing at the pitch of the others.
TEST(SchematicLayout, PartWithoutAValueSaysSoBriefly) {
    DesignParts design = chebyshev(kindOf<Passive>, 4);
    const double pitch = schematicScene(design.topology, exactParts(design)).pitch;
    design.values[1] = 0;
    const Scene scene = schematicScene(design.topology, exactParts(design));
    EXPECT_EQ(scene.pitch, pitch);
    EXPECT_TRUE(std::any_of(scene.labels.begin(), scene.labels.end(),
                            [](const Label& label) { return label.text == "no value"; }));
}

}  // namespace
}  // namespace tessaron
