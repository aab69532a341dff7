// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <string>

#include "studies/circuit/opamp_part.h"

namespace tessaron {

inline constexpr double kRoomTemperatureCelsius = 25;
inline constexpr double kZeroCelsius = 273.15;      // K
inline constexpr double kBoltzmann = 1.380649e-23;  // J/K, exact since 2019

// Why the temperature cannot be used, in words, or nothing: a finite number
// above absolute zero.
std::optional<std::string> temperatureProblem(double celsius);

// Why the op-amp's noise cannot be used, in words, or nothing: each figure
// given must be a finite number, 0 or more.
std::optional<std::string> opAmpNoiseProblem(const OpAmpNoise& noise);

}  // namespace tessaron
