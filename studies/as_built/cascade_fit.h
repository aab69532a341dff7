// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <span>

#include "studies/as_built/part_bounds.h"
#include "studies/as_built/standard_build.h"
#include "studies/circuit/cascade_circuit.h"
#include "studies/circuit/circuit_model.h"

namespace tessaron {

// How far a stage's roots as chosen lie from its exact ones: the largest
// relative error of each pole pair's fn and Q, each real pole's frequency,
// each zero pair's frequency and the gain at DC, every kind matched in
// order of frequency; infinite where the two have not as many of each.
double rootsError(const StageRoots& exact, const StageRoots& chosen);

// The best fit of a cascade of any stages (a design path's), stage by stage,
// judged by its circuit's roots with the ideal op-amp, the worst figure's
// error first (rootsError) and then the next worst, and so on: each
// part at its nearest standard value or a neighbour either side of it
// within the bounds, every combination tried where there are few, else one
// part after another at its best while the others stay, until none moves.
// A capacitor or inductor already at a standard value stays (the one the
// user gave the part the method fixes; resistors always move, or an active
// stage fixed by Rx would have little to fit with), and so does a part
// whose nearest value lies outside the bounds: the design put
// it there, and the stage's other parts are fitted round it; its stage is
// listed in keptNearest. Never worse than the nearest values. Bounds that
// cannot be used keep every part's nearest value (boundsProblem). A
// ladder's arms have no roots of their own and keep their nearest values.
StandardBuild fittedValuesOf(const CascadeShape& shape, std::span<const double> values,
                             SeriesChoice series, const PartBounds& bounds);

}  // namespace tessaron
