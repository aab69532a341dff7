// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <span>

#include "engine/part.h"
#include "studies/paper/schematic_scene.h"

namespace tessaron {

// Where a part's designator and value stand beside it.
enum class LabelSide { Above, Below, Left, Right };

// A part on its stage's grid, in grid steps from the stage's input (y grows
// downwards): its centre, which way it runs from its `from` node to its `to`
// node, and its labels' side.
struct PartPlace {
    Point centre;
    Orientation orientation;
    LabelSide labels;
};

struct OpAmpPlace {
    Point centre;
    Orientation orientation;  // see Orientation: which input is on top
};

// How a stage kind is drawn, once for every place in a cascade: its parts in
// the order of its shape's parts, its op-amp where it has one, and how far
// the output lies right of the input (both on the stage's row, y = 0; a
// shunt arm's output is its input carried along the row). Nothing here
// joins anything: the wires follow the parts' nodes.
struct StageLayout {
    std::span<const PartPlace> parts;
    std::optional<OpAmpPlace> opAmp;
    double width;
};

// The layout of the stage's kind, known by its name; none for a kind that
// has no drawing.
const StageLayout* stageLayout(const StageShape& stage);

// A ladder's terminations as the drawing shows them: the source resistance
// in series before the first arm, the load across the output.
StageShape sourceResistorShape();
StageShape loadResistorShape();

}  // namespace tessaron
