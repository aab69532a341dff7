// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <span>
#include <vector>

#include "engine/topologies.h"
#include "studies/as_built/shown_values.h"
#include "studies/circuit/cascade_circuit.h"
#include "studies/paper/schematic_scene.h"

namespace tessaron {

struct SchematicOptions {
    TextMetrics metrics = fixedAdvanceMetrics();
    // Scene units per grid step at least; more where a text needs it, so
    // that every text fits beside its symbol whatever the font.
    double minimumPitch = 10;
    // Stages go on one row while it stays this wide (scene units), then the
    // next stage begins a row below; 0 keeps every stage on one row. A stage
    // wider than this still gets a row of its own.
    double maxRowWidth = 0;
};

// The whole cascade drawn from its stages' layout tables, stage after
// stage from the input terminal on the left to the output terminal on the
// right, each part with its designator and its value as shown (`parts`, one
// per value of the design, stage after stage). A wrapped row is fed from the
// end of the row above by a wire run in the gap between them. A ladder's
// terminations are drawn too: "RS" in series before the first stage, "RL"
// across the output. Throws std::invalid_argument where `parts` are not one
// per part of `shape`, or a stage's kind has no layout.
Scene schematicScene(const CascadeShape& shape, std::span<const ShownPart> parts,
                     const SchematicOptions& options = {}, const Termination& termination = {});

// How wide each stage is drawn, in grid steps, as schematicScene lays them
// out: the terminations' too, where it draws them.
std::vector<double> drawnStageWidths(const CascadeShape& shape,
                                     const Termination& termination = {});

// A tab's cascade of stages of `topology`, as many as `parts` make.
Scene schematicScene(TopologyKind topology, std::span<const ShownPart> parts,
                     const SchematicOptions& options = {});

}  // namespace tessaron
