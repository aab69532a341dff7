// SPDX-License-Identifier: GPL-3.0-or-later

#include "studies/circuit/thermal_noise.h"

#include <cmath>

namespace tessaron {
namespace {

std::optional<std::string> figureProblem(const std::optional<double>& figure, const char* what) {
    if (figure && !(*figure >= 0 && std::isfinite(*figure))) {
        return std::string("The op-amp's ") + what + " must be a finite number, 0 or more.";
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> temperatureProblem(double celsius) {
    // At absolute zero nothing is noisy and a netlist's sources would need
    // an infinite gain to give the op-amp's figures: kelvin, as every
    // formula takes it, must be above 0.
    if (!std::isfinite(celsius) || !(celsius + kZeroCelsius > 0)) {
        return "The temperature must be a number above absolute zero (-273.15 °C).";
    }
    return std::nullopt;
}

std::optional<std::string> opAmpNoiseProblem(const OpAmpNoise& noise) {
    for (const auto& problem : {figureProblem(noise.voltageDensity, "voltage noise"),
                                figureProblem(noise.voltageCornerHz, "voltage noise corner"),
                                figureProblem(noise.currentDensity, "current noise"),
                                figureProblem(noise.currentCornerHz, "current noise corner")}) {
        if (problem) {
            return problem;
        }
    }
    return std::nullopt;
}

}  // namespace tessaron
