// SPDX-License-Identifier: GPL-3.0-or-later

#include "studies/values/engineering_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "studies/text/printed_text.h"
#include "studies/text/si_prefixes.h"

namespace tessaron {
namespace {

// Significant digits kept for a value not from a series; decimalOf asks for one fewer after the
// point in scientific form.
constexpr int kKeptDigits = 6;

// digits (no leading zero) times 10^exponent.
struct Decimal {
    std::string digits;
    int exponent;
};

Decimal decimalOf(const StandardValue& value) {
    if (value.fromSeries()) {
        return {std::to_string(value.significand), value.exponent};
    }
    // Shortest way to six significant digits without the locale: d.ddddde-XX.
    const std::string written =
        writtenNumber(value.value, std::chars_format::scientific, kKeptDigits - 1);
    const std::size_t e = written.find('e');
    std::string digits;
    for (char c : written.substr(0, e)) {
        if (c >= '0' && c <= '9') {
            digits += c;
        }
    }
    const int power = std::atoi(std::string(written.substr(e + 1)).c_str());
    // The exponent counts from the last kept digit: 5.63928e-09 gives digits 563928 and exponent
    // -9 - 5 = -14.
    return {digits, power - (kKeptDigits - 1)};
}

int floorDiv3(int n) {
    // Rounds toward minus infinity, unlike plain division: -4 gives -2 and -3 gives -1, so a
    // leading power of -4 falls in the group of -6.
    return n >= 0 ? n / 3 : -((-n + 2) / 3);
}

// digits with the decimal point `point` (at least 1) places from the left,
// padded with zeros where it lies beyond them, without trailing zeros after it.
std::string placePoint(std::string digits, int point, std::string_view separator) {
    // Padding zeros stay, with no separator: 10 x 10^4 at point 3 gives 100, shown as 100 k.
    if (static_cast<std::size_t>(point) >= digits.size()) {
        digits.append(static_cast<std::size_t>(point) - digits.size(), '0');
        return digits;
    }
    std::string whole = digits.substr(0, static_cast<std::size_t>(point));
    std::string fraction = digits.substr(static_cast<std::size_t>(point));
    while (!fraction.empty() && fraction.back() == '0') {
        fraction.pop_back();
    }
    return fraction.empty() ? whole : whole + std::string(separator) + fraction;
}

}  // namespace

std::string engineeringText(const StandardValue& value, std::string_view unit,
                            std::string_view decimalSeparator) {
    if (!value.fromSeries() && !std::isfinite(value.value)) {
        return unshowableNumberText(value.value);
    }
    const Decimal d = decimalOf(value);
    // leading is the power of ten of the first digit, and group is the multiple of three at or
    // below it: 47 x 10^-13 has leading -12 and group -12, pico.
    const int leading = d.exponent + static_cast<int>(d.digits.size()) - 1;
    const int group = floorDiv3(leading) * 3;
    const auto prefix = siPrefixSymbol(group);
    // Only groups below -21 or above 21 miss the table, and those are written with their power of
    // ten instead.
    if (!prefix) {
        return placePoint(d.digits, 1, decimalSeparator) + "E" + std::to_string(leading) + " " +
               std::string(unit);
    }
    // leading minus group is 0 to 2, so point is 1 to 3 and the whole part is never empty: 4.7 pF
    // has point 2 - 13 + 12 = 1.
    const int point = static_cast<int>(d.digits.size()) + d.exponent - group;
    return placePoint(d.digits, point, decimalSeparator) + " " + std::string(*prefix) +
           std::string(unit);
}

std::string figureText(double value, std::string_view unit, std::string_view decimalSeparator) {
    if (!std::isfinite(value)) {
        return unshowableNumberText(value);
    }
    int power = 0;
    if (value != 0) {
        // The power is kept to a multiple of three from -21 to 21, so siPrefixSymbol always finds
        // it. For example, 1590 has log10 about 3.2, which gives power 3 and mantissa 1.59.
        power = std::clamp(floorDiv3(static_cast<int>(std::floor(std::log10(std::abs(value))))) * 3,
                           kSiPrefixes.front().power, kSiPrefixes.back().power);
    }
    double mantissa = value / std::pow(10.0, power);
    // 999.7 would print as 1e+03.
    if (std::abs(mantissa) >= 999.5 && power < kSiPrefixes.back().power) {
        power += 3;
        mantissa /= 1000;
    }
    return printed(decimalSeparator, "%.3g", mantissa) + " " +
           std::string(siPrefixSymbol(power).value_or("")) + std::string(unit);
}

}  // namespace tessaron
