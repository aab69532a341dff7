// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <string>

#include "studies/circuit/opamp_model.h"

namespace tessaron {

// What a datasheet says of an op-amp beyond its open loop (OpAmpModel), in SI
// units. Every figure may be missing: a datasheet leaves many out, and a
// check whose figure is missing is reported as not given, never as passed.

// The input noise sources, each with its 1/f rise below its corner:
//   en(f) = en * sqrt(1 + enCornerHz / f),  in(f) likewise.
// No corner: the density is flat.
struct OpAmpNoise {
    std::optional<double> voltageDensity;  // en, V/sqrt(Hz)
    std::optional<double> voltageCornerHz;
    std::optional<double> currentDensity;  // in, A/sqrt(Hz), at each input
    std::optional<double> currentCornerHz;
};

// How far the signal may go: the slew rate, the supply rails, and how close
// to each rail the output and the inputs' common mode can come.
struct OpAmpSwing {
    std::optional<double> slewRate;                // V/s
    std::optional<double> positiveRail;            // V+, V
    std::optional<double> negativeRail;            // V-, V
    std::optional<double> outputHeadroomPositive;  // V below V+
    std::optional<double> outputHeadroomNegative;  // V above V-
    std::optional<double> inputHeadroomPositive;   // common mode, V below V+
    std::optional<double> inputHeadroomNegative;   // common mode, V above V-
};

// An op-amp as a part the user names, keeps and picks again.
struct OpAmpPart {
    std::string name;
    std::string source;  // where its figures come from, for instance a datasheet
    OpAmpModel model;
    OpAmpNoise noise;
    OpAmpSwing swing;
};

}  // namespace tessaron
