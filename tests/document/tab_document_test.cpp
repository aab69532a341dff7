// SPDX-License-Identifier: GPL-3.0-or-later

#include "document/tab_document.h"

#include <gtest/gtest.h>

#include <string>

namespace tessaron {
namespace {

// A part put in a circuit's place is the part the circuit then holds, every
// text of it, and the circuit's other choices stay as they were.
TEST(TabDocument, AnOpAmpPartPutInPlaceIsTheCircuitsPart) {
    OpAmpPartTexts part;
    part.name = std::string("OPA1612");
    part.source = std::string("datasheet");
    part.gbw = std::string("40 MHz");
    part.dcGainDb = std::string("130");
    part.inputCapacitancePf = std::string("8");
    int n = 1;
    for (const OpAmpFigureField& field : opAmpFigureFields()) {
        part.figures.*field.text = std::to_string(n++);
    }
    CircuitDocument circuit = CircuitDocument::defaults();
    circuit.asBuilt = true;
    circuit.compensate = true;
    circuit.loadResistance = std::string("600");
    useOpAmpPart(circuit, part);
    EXPECT_EQ(opAmpPartOf(circuit), part);
    EXPECT_TRUE(circuit.asBuilt);
    EXPECT_TRUE(circuit.compensate);
    EXPECT_EQ(circuit.loadResistance, "600");

    EXPECT_EQ(opAmpPartOf(CircuitDocument::defaults()).figures, OpAmpFigureTexts{});
}

}  // namespace
}  // namespace tessaron
