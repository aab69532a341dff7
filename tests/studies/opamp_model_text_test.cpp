// SPDX-License-Identifier: GPL-3.0-or-later

#include "studies/circuit/opamp_model_text.h"

#include <gtest/gtest.h>

#include <limits>

namespace tessaron {
namespace {

TEST(OpAmpModelText, StatesTheFiguresOrWhyThereAreNone) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A default model expects the ideal wording. A real model's figures are written with the given
    // separator, so 2.2e6 Hz shows as "2,2 MHz". A NaN GBW expects, after "no usable model:", the
    // reason the GBW field gives for "fast".
    const struct {
        OpAmpModel model;
        const char* separator;
        const char* text;
    } cases[] = {
        {{}, ".", "ideal (infinite gain)"},
        {{OpAmpKind::Real, 2.2e6, 96.5, 2.5},
         ",",
         "GBW 2,2 MHz, A0 96,5 dB, input capacitance 2,5 pF"},
        {{OpAmpKind::Real, nan, 100, 0},
         ".",
         "no usable model: The gain-bandwidth product is not a number."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(opAmpModelText(c.model, c.separator), c.text);
    }
}

}  // namespace
}  // namespace tessaron
