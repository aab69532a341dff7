// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <string>

#include "studies/as_built/part_bounds.h"
#include "studies/as_built/standard_build.h"
#include "studies/circuit/opamp_part_fields.h"
#include "studies/responses/tolerance_band.h"

namespace tessaron {

// What the user picks in the Build window.
struct BuildChoices {
    SeriesChoice series;
    Rounding rounding = Rounding::Nearest;
    PartBounds bounds;  // of the best fit; the passive tab starts with its own
    ToleranceChoice tolerances;
    int trials = kDefaultTrials;
    std::uint64_t seed = 1;

    bool operator==(const BuildChoices&) const = default;
};

// The circuit as built: on the active tabs the op-amp, ideal or real with the
// figures typed in; on the passive tab the sections unloaded or connected
// between a source and a load. Every figure as the user typed it.
struct CircuitDocument {
    bool asBuilt = false;  // "Real" or "Connected circuit"
    // The op-amp as a part, its open loop with it: one part for the Build
    // window and the Noise and Levels window.
    OpAmpPartTexts opAmp;
    bool compensate = false;
    std::string sourceResistance;
    std::string loadResistance;

    // The texts the Build window's fields start with.
    static CircuitDocument defaults();
    bool operator==(const CircuitDocument&) const = default;
};

}  // namespace tessaron
