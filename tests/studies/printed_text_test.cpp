// SPDX-License-Identifier: GPL-3.0-or-later

#include "studies/text/printed_text.h"

#include <gtest/gtest.h>

#include <limits>

#include "tests/support/comma_locale.h"

namespace tessaron {
namespace {

// The separator asked for, and only it, whatever the C library's numeric
// locale: a comma there once came through into the full-stop tables.
TEST(PrintedText, TakesTheSeparatorAskedForWhateverTheCLocale) {
    const test::CommaNumericLocale comma;
    EXPECT_EQ(printed(".", "%+.2f %%", -2.256), "-2.26 %");
    EXPECT_EQ(printed(",", "%.6g", 0.668696), "0,668696");
    EXPECT_EQ(printed(".", "%g dB", 100.0), "100 dB");
}

// No "inf" or "nan" reaches a table, a summary, the clipboard or a file: the
// whole text says in words that its number cannot be shown.
TEST(PrintedText, ANumberThatIsNotFiniteSaysSoInWords) {
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(printed(".", "%+.2f %%", inf), "cannot be shown: is infinite");
    EXPECT_EQ(printed(",", "%g %s", -inf, "F"), "cannot be shown: is infinite");
    EXPECT_EQ(printed(".", "%.3f", std::numeric_limits<double>::quiet_NaN()),
              "cannot be shown: is not a number");
    EXPECT_EQ(printed(".", "%d of %.1f", 3, 2.5), "3 of 2.5");
}

}  // namespace
}  // namespace tessaron
