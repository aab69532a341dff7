// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "studies/circuit/cascade_circuit.h"
#include "studies/circuit/circuit_model.h"
#include "studies/circuit/opamp_part_fields.h"
#include "studies/circuit/spice_netlist.h"
#include "studies/signals/signal_level.h"
#include "studies/text/text_field.h"

namespace tessaron {

// The Noise and Levels window's own fields as typed; "" in a band field is
// the noise study's default end of the band.
struct BenchTexts {
    std::string temperature;     // °C
    std::string bandLow;         // Hz
    std::string bandHigh;        // Hz
    std::string inputAmplitude;  // V peak

    bool operator==(const BenchTexts&) const = default;
};

// The bench's fields, in the window's order: the temperature of the noise
// (above absolute zero), the band it is summed over and the input amplitude
// of the level study (above 0). A blank band end is the noise study's own,
// a blank amplitude 1 V. Their texts start as initialTexts(benchFields()).
std::span<const TextField<BenchTexts>> benchFields();

// The circuit as the Build window builds it: its stages, their parts'
// values (stage after stage, in the order of each one's parts) and its
// model, the design's chart frequencies and fc; or why there is none.
struct BuiltCircuit {
    std::optional<std::string> problem;
    CascadeShape shape;
    std::vector<double> values;
    CircuitModel model;
    std::vector<double> frequencies;
    double cutoffHz = 0;
};

// A curve with only the points a log chart can draw: finite, above 0.
struct BenchCurve {
    std::string name;
    std::vector<double> frequencies;
    std::vector<double> values;
};

// A row of the margins table: one check of one op-amp.
struct MarginRow {
    std::string opAmp;  // "U2"
    std::string check;  // "Output swing"
    std::string peak;   // what the signal needs
    std::string limit;  // what the part allows
    std::string margin;
    CheckVerdict verdict = CheckVerdict::NotGiven;
};
inline constexpr std::array<std::string_view, 6> kMarginHeader{"Op-amp",  "Check",  "Needed",
                                                               "Allowed", "Margin", "Verdict"};

struct ShareRow {
    std::string source;  // "R5", "U2 en"
    std::string rms;     // its part of the output noise over the band
    std::string share;   // of the whole, percent
};
inline constexpr std::array<std::string_view, 3> kShareHeader{"Source", "Output noise RMS",
                                                              "Share"};

// Everything the window shows for its fields, the part's texts and the
// circuit as built. `message` says why there are no tables, or is empty.
struct BenchStudy {
    std::vector<Finding> fieldFindings;  // of the bench's fields, each about its key
    std::vector<Finding> partFindings;   // of the part's figures, each about its key
    std::string message;

    BenchCurve outputNoise;           // V/sqrt(Hz)
    BenchCurve inputNoise;            // the same referred to the input
    std::vector<BenchCurve> outputs;  // each op-amp output's amplitude, V peak
    std::optional<double> clipLevel;  // how far an output may swing, V peak

    std::vector<MarginRow> margins;
    std::vector<ShareRow> shares;  // largest first
    std::string summary;
    std::string csv;  // both tables, numbers with a full stop
};

// Reads the fields and the part (with the window's decimal separator), then
// studies the noise and the signal levels of the circuit as built, the noise
// RMS giving the levels' dynamic range. A field that does not read is said
// beside it and the study that needs it is left out; no text, curve or CSV
// holds a NaN or an infinity.
BenchStudy studyBench(const BuiltCircuit& circuit, const BenchTexts& fields,
                      const OpAmpPartTexts& part, std::string_view decimalSeparator);

// What "Save Noise Netlist…" writes: the circuit as built with every noise
// source the study counts, at the fields' temperature, swept over the
// charts' frequencies at 400 points a decade, fine enough that ngspice's own
// sum over the sweep stays within a thousandth of the study's
// (spiceNoiseNetlist); or why there is none, in words.
std::variant<std::string, NetlistRefusal> benchNoiseNetlist(const BuiltCircuit& circuit,
                                                            const BenchTexts& fields,
                                                            const OpAmpPartTexts& part,
                                                            std::string_view decimalSeparator);

}  // namespace tessaron
