// SPDX-License-Identifier: GPL-3.0-or-later

#include "document/tab_document.h"

#include <gtest/gtest.h>

#include <string>

namespace tessaron {
namespace {

// A new circuit's op-amp is the one the Build window has always started
// with (1 MHz, 100 dB, 0 pF) and states no figure beyond it.
TEST(TabDocument, ANewCircuitsPartIsTheOpenLoopAloneWithNoOtherFigure) {
    OpAmpPartTexts expected;
    expected.gbw = std::string("1 MHz");
    expected.dcGainDb = std::string("100");
    expected.inputCapacitancePf = std::string("0");
    EXPECT_EQ(CircuitDocument::defaults().opAmp, expected);
}

}  // namespace
}  // namespace tessaron
