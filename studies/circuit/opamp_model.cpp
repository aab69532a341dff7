// SPDX-License-Identifier: GPL-3.0-or-later

#include "studies/circuit/opamp_model.h"

#include <cmath>
#include <limits>
#include <numbers>

#include "engine/number_text.h"
#include "mathlib/fp_guard.h"
#include "studies/text/quantity_text.h"

namespace tessaron {
namespace {

// Parses the text with parseNumber and hands the double to `check`, which returns the worded
// problem or nothing. The result carries either a value with an empty problem, or no value with
// the problem's words.
template <class Check>
FieldReading readField(std::string_view text, std::string_view decimalSeparator,
                       std::string_view what, Check check) {
    fp::Guard guard;
    const std::optional<Extended> number = parseNumber(text, decimalSeparator);
    if (!number) {
        return {std::nullopt, "The " + std::string(what) + " is not a number."};
    }
    // Beyond the range of double it becomes an infinity, which the check names.
    const auto value = static_cast<double>(*number);
    // A value the check refuses is dropped, so a caller never gets both a value and a problem.
    if (auto problem = check(value)) {
        return {std::nullopt, std::move(*problem)};
    }
    return {value, {}};
}

}  // namespace

// A0 as a ratio from decibels: 100 dB gives 10^(100/20) = 1e5, and 0 dB gives 1.
double OpAmpModel::dcGain() const {
    return std::pow(10.0, dcGainDb / 20);
}

// With the defaults, 2π · 1e6 / 1e5 ≈ 62.8 rad/s. At 0 dB, A0 is 1, so the pole sits at 2π·GBW
// itself.
double OpAmpModel::poleRadPerSecond() const {
    return 2 * std::numbers::pi * gbwHz / dcGain();
}

double OpAmpModel::inputCapacitance() const {
    return inputCapacitancePf * 1e-12;
}

// NaN is tested first because it fails `hz <= 0` and would otherwise slip through. A negative
// infinity is caught by `<= 0` and gets the "above 0" message, so the infinity test only ever sees
// +∞.
std::optional<std::string> gbwProblem(double hz) {
    if (std::isnan(hz)) {
        return "The gain-bandwidth product is not a number.";
    }
    if (hz <= 0) {
        return "The gain-bandwidth product must be above 0 Hz.";
    }
    if (std::isinf(hz)) {
        return "The gain-bandwidth product must be finite; choose the ideal op-amp instead.";
    }
    return std::nullopt;
}

std::optional<std::string> dcGainProblem(double db) {
    if (std::isnan(db)) {
        return "The DC gain is not a number.";
    }
    // Both bounds are inclusive, so 0 dB and exactly kHighestDcGainDb are accepted.
    if (!(db >= 0 && db <= kHighestDcGainDb)) {
        return "The DC gain must lie between 0 and 200 dB.";
    }
    return std::nullopt;
}

// Zero passes. A negative infinity is reported as negative, not as infinite, because the sign test
// comes first.
std::optional<std::string> inputCapacitanceProblem(double pf) {
    if (std::isnan(pf)) {
        return "The input capacitance is not a number.";
    }
    if (pf < 0) {
        return "The input capacitance cannot be negative.";
    }
    if (std::isinf(pf)) {
        return "The input capacitance must be finite.";
    }
    return std::nullopt;
}

// An Ideal model is never checked, so whatever values its fields still hold raise nothing. A Real
// model reports only the first problem, in the order GBW, A0, capacitance.
std::optional<std::string> modelProblem(const OpAmpModel& model) {
    if (model.ideal()) {
        return std::nullopt;
    }
    if (auto problem = gbwProblem(model.gbwHz)) {
        return problem;
    }
    if (auto problem = dcGainProblem(model.dcGainDb)) {
        return problem;
    }
    return inputCapacitanceProblem(model.inputCapacitancePf);
}

// The GBW goes through readQuantity with a frequency form, so a prefix such as "2.2M" reads. An
// empty text and a non-number share one message. A TooLarge value becomes +∞, so gbwProblem gives
// its finite-or-ideal advice.
FieldReading readGbwField(std::string_view text, std::string_view decimalSeparator) {
    const Quantity q = readQuantity(text, kFrequencyForm, decimalSeparator);
    if (q.fault == QuantityFault::Empty || q.fault == QuantityFault::NotANumber) {
        return {std::nullopt, "The gain-bandwidth product is not a number."};
    }
    // Beyond the range of double it is an infinity, which the check names.
    const double hz =
        q.fault == QuantityFault::TooLarge ? std::numeric_limits<double>::infinity() : q.value;
    if (auto problem = gbwProblem(hz)) {
        return {std::nullopt, std::move(*problem)};
    }
    return {hz, {}};
}

FieldReading readDcGainField(std::string_view text, std::string_view decimalSeparator) {
    return readField(text, decimalSeparator, "DC gain", dcGainProblem);
}

FieldReading readInputCapacitanceField(std::string_view text, std::string_view decimalSeparator) {
    return readField(text, decimalSeparator, "input capacitance", inputCapacitanceProblem);
}

}  // namespace tessaron
