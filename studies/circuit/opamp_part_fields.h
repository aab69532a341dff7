// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "studies/circuit/opamp_model.h"
#include "studies/circuit/opamp_part.h"
#include "studies/text/text_field.h"

namespace tessaron {

// An op-amp part as typed: its name, where its figures come from, its open
// loop (GBW, A0, input capacitance) and its figures beyond, each "" until
// typed, which is a figure not given.
struct OpAmpPartTexts {
    std::string name;
    std::string source;
    std::string gbw;
    std::string dcGainDb;
    std::string inputCapacitancePf;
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

// What a field of the part is: who it is, its open loop, or a figure
// beyond that goes into the part's noise or swing.
enum class OpAmpPartRole { Identity, OpenLoop, Noise, Swing };

// Every field of an op-amp part once, with where its value goes: the design
// file, the list of parts, both windows' forms and the reading below all
// walk it.
struct OpAmpPartField {
    TextField<OpAmpPartTexts> field;
    OpAmpPartRole role;
    double OpAmpModel::*model = nullptr;
    std::optional<double> OpAmpNoise::*noise = nullptr;
    std::optional<double> OpAmpSwing::*swing = nullptr;
};
std::span<const OpAmpPartField> opAmpPartFields();

// The part's fields that hold text (the form's and the files' view of them).
std::span<const TextField<OpAmpPartTexts>> opAmpPartTextFields();

// Why the rails and headrooms together leave the signal no room, or nothing:
// V+ must be above V-, and V+ less a headroom above V- plus the other, for
// the output and for the inputs' common mode. A headroom not given counts
// as 0; with a rail not given there is nothing to check.
std::optional<std::string> swingProblem(const OpAmpSwing& swing);

// A part's texts read: the part with each figure that reads, and what the
// reading found, each finding about its field's key: an error where a text
// does not read (the part leaves that figure out), a note where the open
// loop's A0 or input capacitance is not given and the model's default
// stands in (100 dB, 0 pF). The open loop is Real when its GBW is given.
// Where the rails and headrooms together leave no room (an error about
// "positive-rail"), they are left out of the part.
struct OpAmpPartReading {
    OpAmpPart part;
    std::vector<Finding> findings;

    bool hasProblems() const { return hasErrors(findings); }
};
OpAmpPartReading readOpAmpPart(const OpAmpPartTexts& texts, std::string_view decimalSeparator);

}  // namespace tessaron
