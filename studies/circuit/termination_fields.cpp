// SPDX-License-Identifier: GPL-3.0-or-later

#include "studies/circuit/termination_fields.h"

#include <algorithm>
#include <limits>

#include "studies/text/quantity_text.h"

namespace tessaron {
namespace {

// True for a blank field or, once trimmed, "open" in any mix of ASCII case: only the field's
// letters are lowered, so "Open" and "OPEN" match the lower-case constant.
bool meansOpen(std::string_view text) {
    text = trimmedBlanks(text);
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    return text.empty() || std::ranges::equal(text, kOpenLoadText, {}, lower);
}

}  // namespace

FieldReading readSourceResistanceField(std::string_view text, std::string_view decimalSeparator) {
    const Quantity q = readQuantity(text, kResistanceForm, decimalSeparator);
    // An empty source field is refused as not a number; unlike the load's, it has no meaning of
    // its own.
    if (q.fault == QuantityFault::Empty || q.fault == QuantityFault::NotANumber) {
        return {std::nullopt, "The source resistance is not a number."};
    }
    if (q.fault == QuantityFault::TooLarge) {
        return {std::nullopt, "The source resistance must be finite."};
    }
    // Zero passes, so only negative source resistances are refused here.
    if (q.value < 0) {
        return {std::nullopt, "The source resistance cannot be negative."};
    }
    return {q.value, {}};
}

FieldReading readLoadResistanceField(std::string_view text, std::string_view decimalSeparator) {
    // Infinity carries no load; a blank field returns here, so Empty never reaches the checks
    // below.
    if (meansOpen(text)) {
        return {std::numeric_limits<double>::infinity(), {}};
    }
    const Quantity q = readQuantity(text, kResistanceForm, decimalSeparator);
    if (q.fault == QuantityFault::NotANumber) {
        return {std::nullopt, "The load resistance is not a number; \"open\" is no load."};
    }
    if (q.fault == QuantityFault::TooLarge) {
        return {std::nullopt, "The load resistance must be finite; \"open\" is no load."};
    }
    // The negated test refuses 0, negatives and a NaN alike.
    if (!(q.value > 0)) {
        return {std::nullopt, "The load resistance must be above 0 Ω; \"open\" is no load."};
    }
    return {q.value, {}};
}

}  // namespace tessaron
