// SPDX-License-Identifier: GPL-3.0-or-later

#include "studies/values/engineering_text.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace tessaron {
namespace {

// In each case the first two figures multiply to the third, as significand times a power of ten. A
// series value shows its significand's own digits under the fitting prefix: 475 at 10^1 gives
// "4.75 kΩ", and 22 at 10^-8 gives "220 nF". The prefixes reach down to z and up to Z.
TEST(EngineeringText, SeriesValuesShowTheirOwnDigits) {
    const struct {
        StandardValue value;
        const char* unit;
        const char* text;
    } cases[] = {
        {{10, 3, 1e4}, "Ω", "10 kΩ"},        {{56, -10, 5.6e-9}, "F", "5.6 nF"},
        {{47, -4, 4.7e-3}, "H", "4.7 mH"},   {{475, 1, 4750}, "Ω", "4.75 kΩ"},
        {{100, 1, 1000}, "Ω", "1 kΩ"},       {{10, 5, 1e6}, "Ω", "1 MΩ"},
        {{10, 4, 1e5}, "Ω", "100 kΩ"},       {{33, 1, 330}, "Ω", "330 Ω"},
        {{47, -13, 4.7e-12}, "F", "4.7 pF"}, {{22, -8, 0.22e-6}, "F", "220 nF"},
        {{15, -7, 1.5e-6}, "F", "1.5 µF"},   {{10, -21, 1e-20}, "F", "10 zF"},
        {{10, 20, 1e21}, "Ω", "1 ZΩ"},       {{82, -1, 8.2}, "Ω", "8.2 Ω"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(engineeringText(c.value, c.unit), c.text);
    }
}

// With a significand of 0, the value is shown to six significant digits with trailing zeros
// dropped. For example, 11253.95… gives "11.254 kΩ" and 10000 gives "10 kΩ". Past the prefixes it
// falls back to an exponent, as in "1.2E-24 F".
TEST(EngineeringText, KeptValuesShowSixDigits) {
    EXPECT_EQ(engineeringText({0, 0, 5.63928351374504e-9}, "F"), "5.63928 nF");
    EXPECT_EQ(engineeringText({0, 0, 11253.9504694406}, "Ω"), "11.254 kΩ");
    EXPECT_EQ(engineeringText({0, 0, 10000}, "Ω"), "10 kΩ");
    EXPECT_EQ(engineeringText({0, 0, 0.2533029591}, "H"), "253.303 mH");
    EXPECT_EQ(engineeringText({0, 0, 1.2e-24}, "F"), "1.2E-24 F");
    EXPECT_EQ(engineeringText({0, 0, 3.5e30}, "Ω"), "3.5E30 Ω");
}

// Infinity and NaN are described in words rather than printed as numbers.
TEST(EngineeringText, AKeptValueThatIsNotFiniteSaysSoInWords) {
    EXPECT_EQ(engineeringText({0, 0, std::numeric_limits<double>::infinity()}, "Ω"),
              "cannot be shown: is infinite");
    EXPECT_EQ(engineeringText({0, 0, std::numeric_limits<double>::quiet_NaN()}, "Hz"),
              "cannot be shown: is not a number");
}

TEST(EngineeringText, UsesTheGivenDecimalSeparator) {
    // The separator is an optional third argument, replacing the point in the digits only.
    EXPECT_EQ(engineeringText({56, -10, 5.6e-9}, "F", ","), "5,6 nF");
}

// Three significant digits under the prefix that keeps the number below a thousand. For example,
// 1590 with "," gives "1,59 kV", and 999.7 rounds up to "1 kV". Beyond Z the mantissa grows
// instead, so 2e25 shows as "2e+04 ZV".
TEST(FigureText, ThreeDigitsWithThePrefixThatKeepsThemBelowAThousand) {
    struct Case {
        double value;
        const char* separator;
        std::string text;
    };
    const std::vector<Case> cases{
        {12.34e-6, ".", "12.3 µV"},
        {1590, ",", "1,59 kV"},
        {-3.5, ".", "-3.5 V"},
        {0, ".", "0 V"},
        // Rounds up into the next prefix rather than to "1e+03 V".
        {999.7, ".", "1 kV"},
        // Beyond Z the number itself grows.
        {2e25, ".", "2e+04 ZV"},
        {3e-25, ".", "0.0003 zV"},
        {std::numeric_limits<double>::quiet_NaN(), ".", "cannot be shown: is not a number"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(figureText(c.value, "V", c.separator), c.text) << c.value;
    }
}

}  // namespace
}  // namespace tessaron
