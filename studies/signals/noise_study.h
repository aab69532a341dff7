// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/topologies.h"
#include "studies/circuit/circuit_model.h"
#include "studies/circuit/opamp_part.h"
#include "studies/circuit/thermal_noise.h"

namespace tessaron {

// The range the noise is summed over, in Hz.
struct NoiseBand {
    double lowHz = 0;
    double highHz = 0;
};

// What the noise of a design's circuit is worked out from.
struct NoiseRequest {
    // The stages, each by its shape: a tab's design is its topology's stage
    // repeated (designShape), the design path's mixes kinds.
    CascadeShape shape;
    std::span<const double> values;  // every stage's, stage after stage in its shape's order
    CircuitModel model;
    OpAmpNoise opAmpNoise;  // each active stage's op-amp
    double temperatureCelsius = kRoomTemperatureCelsius;
    std::span<const double> frequencies;  // the charts', each above 0 Hz
    double cutoffHz = 0;                  // fc, for the default band
    // None: from the lowest chart frequency to 10 fc.
    std::optional<NoiseBand> band;
};

// One source's part of the output noise summed over the band.
struct NoiseShare {
    std::string name;  // "R5", "U2 en", "U2 in+", "U2 in-", "RS", "RL"
    double squaredVolts = 0;
    double fraction = 0;  // of the whole, 0 to 1
};

// The noise of the circuit as built, part by part, at the output: every
// resistor's thermal noise 4kTR (the source and load resistances included
// when the model connects them) and each op-amp's en in series with its
// non-inverting input and its in into each input, with their 1/f rise
// en(f) = en sqrt(1 + corner / f). A figure the op-amp's noise leaves out
// adds no source and is named in notGiven; a missing corner makes its
// figure flat. An input tied to ground (the multiple-feedback stage's +)
// keeps its in+ among the shares, with nothing.
//
// The cascade splits where a stage's output is its op-amp's, as the
// modelled response splits it: a piece's noise at its output goes on
// through the later pieces' gain.
struct NoiseStudy {
    std::optional<std::string> problem;  // why there is no study, in words; the rest is empty
    std::vector<double> outputDensity;   // V/sqrt(Hz), at each chart frequency
    std::vector<double> inputDensity;    // the same divided by |H|, the circuit's gain
    NoiseBand band;                      // the band summed over
    double rmsVolts = 0;                 // the output noise over the band
    std::vector<NoiseShare> shares;      // every source, largest first
    std::string largest;                 // the largest source's name; none without noise
    std::vector<std::string> notGiven;   // "en", "in": figures the op-amp's noise lacks
};

// The study, or a problem where the temperature is not above absolute zero
// or not a number, the band is not a rising range above 0 Hz, a chart frequency is
// not above 0 Hz, the model, the op-amp's noise or the parts cannot be used.
// The sum over the band is taken on a grid of its own in ln f, well within a
// thousandth, not on the chart's frequencies.
NoiseStudy studyNoise(const NoiseRequest& request);

}  // namespace tessaron
