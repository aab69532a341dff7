// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/topologies.h"
#include "studies/circuit/cascade_circuit.h"
#include "studies/circuit/circuit_model.h"
#include "studies/circuit/opamp_part.h"
#include "studies/signals/curve_peak.h"

namespace tessaron {

// How far the signal swings at every node of the cascade as built, and
// whether each op-amp can follow it: a high-Q stage peaks inside the cascade
// and can clip while the output looks fine.
//
// The signal is taken centred midway between the rails: a single-supply
// filter is biased at mid-supply, a split-supply one at 0 V. An op-amp's
// output can then swing by the smaller of (V+ - its headroom) - mid and
// mid - (V- + its headroom) either way; its inputs' common mode likewise.

struct SignalLevelRequest {
    // The stages, each by its shape: a tab's design is its topology's stage
    // repeated (designShape), the design path's mixes kinds.
    CascadeShape shape;
    std::span<const double> values;  // every stage's, stage after stage in its shape's order
    CircuitModel model;
    OpAmpSwing swing;
    double inputAmplitude = 0;             // V peak of the sine at the input
    std::span<const double> frequencies;   // the charts', Hz, rising
    std::optional<double> outputNoiseRms;  // integrated at the output, V
};

// A check's outcome. A figure the check needs and was not given makes it
// NotGiven, never Met.
enum class CheckVerdict { Met, NotMet, NotGiven };

// A node's amplitude, V peak, for a sine of the request's amplitude at the
// input.
struct NodeLevel {
    std::string name;  // as the netlist names it: "u2_out", "u2_A"
    NodeRole role;
    int stage;                      // -1 for the input behind RS
    std::vector<double> amplitude;  // at each of the charts' frequencies
    LevelPeak peak;
};

struct OpAmpLevel {
    std::string designator;  // "U3", as the drawing and the netlist name it
    int stage;
    LevelPeak output;  // its output's amplitude, V peak
    // The larger of its two inputs' amplitudes, V peak: a Sallen-Key
    // follower's carry the signal, an inverting stage's stay at the bias.
    LevelPeak input;

    // Room left between the output's peak and the nearer limit, V; negative
    // where it clips.
    std::optional<double> outputMargin;
    CheckVerdict outputSwing = CheckVerdict::NotGiven;

    // Room left between the inputs' peak and the common-mode range, V.
    std::optional<double> inputMargin;
    CheckVerdict inputCommonMode = CheckVerdict::NotGiven;

    // The slew rate a sine of the request's amplitude needs here, the largest
    // over frequency of 2 pi f |Vout(f)| (V/s), and the highest frequency at
    // which the part's slew rate lets the output swing its peak amplitude,
    // slew rate / (2 pi output.value).
    LevelPeak slewNeeded;
    std::optional<double> fullPowerBandwidthHz;
    CheckVerdict slew = CheckVerdict::NotGiven;
};

struct SignalLevelStudy {
    // Why nothing could be studied, in words; every other field is then empty.
    std::optional<std::string> problem;
    // Why a given figure could not be used, in words (the checks that need it
    // are then NotGiven): rails that leave the output no room, a negative
    // headroom, a slew rate or noise that is not a number above 0.
    std::vector<std::string> figureProblems;

    std::vector<NodeLevel> nodes;    // every node but ground and the source, in the circuit's order
    std::vector<OpAmpLevel> opAmps;  // one per active stage, in order

    // How far about mid-supply the outputs and the inputs' common mode can
    // swing, V peak.
    std::optional<double> outputRange;
    std::optional<double> inputRange;

    // The largest input amplitude (V peak) before the first op-amp output
    // clips, and that op-amp's designator.
    std::optional<double> largestInputAmplitude;
    std::string firstToClip;

    // The largest undistorted output RMS (the output's peak at
    // largestInputAmplitude, over sqrt 2) over the output noise RMS, in dB;
    // not given without the noise or the output's range.
    std::optional<double> dynamicRangeDb;

    // Each check over every op-amp: NotMet if one fails, else NotGiven if one
    // cannot be judged, else Met.
    CheckVerdict outputSwing = CheckVerdict::NotGiven;
    CheckVerdict inputCommonMode = CheckVerdict::NotGiven;
    CheckVerdict slew = CheckVerdict::NotGiven;
};

// The study for one design: the nodes' voltages are NodeResponses', each
// peak refined between the chart points and the poles' frequencies
// (curvePeak). Refused (problem) where the amplitude is not a finite
// number above 0, a part is not positive and finite, the model cannot be
// used (circuitModelProblem), the frequencies are not a rising list above
// 0 Hz, or the circuit cannot be solved or has a pole outside the left
// half-plane. No result holds a NaN or an infinity.
SignalLevelStudy studySignalLevels(const SignalLevelRequest& request);

// "met", "not met", "not given".
std::string_view verdictText(CheckVerdict verdict);

}  // namespace tessaron
