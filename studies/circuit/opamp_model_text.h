// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <string_view>

#include "studies/circuit/opamp_model.h"

namespace tessaron {

// A real op-amp's open loop in words: "GBW 1 MHz, A0 100 dB".
std::string openLoopText(const OpAmpModel& opAmp, std::string_view decimalSeparator = ".");

// The whole model, as the parts list states it: "ideal (infinite gain)", or
// the figures typed in, "GBW 1 MHz, A0 100 dB, input capacitance 5 pF", or
// why a model cannot be used (modelProblem).
std::string opAmpModelText(const OpAmpModel& opAmp, std::string_view decimalSeparator = ".");

}  // namespace tessaron
