// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "studies/circuit/opamp_model.h"
#include "studies/circuit/opamp_part.h"

namespace tessaron {

// An op-amp part's figures beyond its open loop, each as the user typed it;
// "" is a figure not given.
struct OpAmpFigureTexts {
    std::string voltageNoise;        // en
    std::string voltageNoiseCorner;  // its 1/f corner
    std::string currentNoise;        // in
    std::string currentNoiseCorner;
    std::string slewRate;
    std::string positiveRail;
    std::string negativeRail;
    std::string outputHeadroomPositive;
    std::string outputHeadroomNegative;
    std::string inputHeadroomPositive;
    std::string inputHeadroomNegative;

    bool operator==(const OpAmpFigureTexts&) const = default;
};

// A whole part as typed: its name, where its figures come from, its open
// loop (the texts of the Build window's GBW, A0 and input capacitance) and
// the figures above.
struct OpAmpPartTexts {
    std::string name;
    std::string source;
    std::string gbw;
    std::string dcGainDb;
    std::string inputCapacitancePf;
    OpAmpFigureTexts figures;

    bool operator==(const OpAmpPartTexts&) const = default;
};

// Each figure read as engineers write it, with the window's decimal separator;
// a blank text is a figure not given, with no problem. A number typed alone
// is in the unit datasheets use for it.
//   en: "4.5 nV/√Hz", "4.5 nV", "4.5n", "4.5 nV/rtHz", "4.5" (nV/√Hz)
//   in: "1.7 pA/√Hz", "6 fA", "1.7" (pA/√Hz)
//   1/f corners: "3.5 Hz", "3.5", "1.2 kHz"
//   slew rate: "13 V/µs", "13 V/us", "13" (V/µs); above 0
//   rails: "15 V", "-15", "0"
//   headrooms: "1.5 V", "250 mV"
// Noise densities and corners may be 0 (no noise, a flat density), never
// negative. An output headroom is not negative; an input headroom may be,
// for inputs whose common mode goes beyond the rail.
FieldReading readVoltageNoiseField(std::string_view text, std::string_view decimalSeparator);
FieldReading readCurrentNoiseField(std::string_view text, std::string_view decimalSeparator);
FieldReading readNoiseCornerField(std::string_view text, std::string_view decimalSeparator);
FieldReading readSlewRateField(std::string_view text, std::string_view decimalSeparator);
FieldReading readRailField(std::string_view text, std::string_view decimalSeparator);
FieldReading readOutputHeadroomField(std::string_view text, std::string_view decimalSeparator);
FieldReading readInputHeadroomField(std::string_view text, std::string_view decimalSeparator);

// Every figure of OpAmpFigureTexts once, with its key in files, the label
// its field goes by and its reader; a form, a file or the reading below
// walks them all.
struct OpAmpFigureField {
    std::string_view key;
    std::string_view label;
    std::string OpAmpFigureTexts::*text;
    FieldReading (*read)(std::string_view text, std::string_view decimalSeparator);
    std::optional<double> OpAmpNoise::*noise;  // where it goes: one of the two
    std::optional<double> OpAmpSwing::*swing;
};
std::span<const OpAmpFigureField> opAmpFigureFields();

// Why the rails and headrooms together leave the signal no room, or nothing:
// V+ must be above V-, and V+ less a headroom above V- plus the other, for
// the output and for the inputs' common mode. A headroom not given counts
// as 0; with a rail not given there is nothing to check.
std::optional<std::string> swingProblem(const OpAmpSwing& swing);

// A part's texts read: the part with each figure that reads, and beside each
// field, in the same place as its text, why not (name and source have none).
// The open loop is Real when its GBW is given; an A0 or input capacitance
// not given keeps the model's default. Where the swing has a problem, the
// rails and headrooms are left out of the part.
struct OpAmpPartReading {
    OpAmpPart part;
    OpAmpPartTexts problems;
    std::string swingProblem;

    bool hasProblems() const;
};
OpAmpPartReading readOpAmpPart(const OpAmpPartTexts& texts, std::string_view decimalSeparator);

}  // namespace tessaron
