// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "engine/coefficient_tables.h"
#include "studies/responses/size_design.h"
#include "studies/views/build_study.h"
#include "tests/support/design_at_1khz.h"

namespace tessaron::testing {

// The README's example of the best fit: an order-8 Chebyshev
// multiple-feedback design at 1 kHz, "Fix Rx" 10 kOhm, whose last stage
// (Unit 3: fn 1005.95 Hz, Q 11.5308) has the highest Q the window offers.
inline DesignParts chebyshev8MultipleFeedback() {
    CoefficientTables tables;
    tables.Fill();
    return sizeDesign(tables, kindOf<MultipleFeedback>, requestAt1kHz(), 1, Chebyshev, 8);
}

// Its Build window with E24 resistors, E12 capacitors, "Best fit" within the
// default bounds, "Real" with a 1 MHz op-amp of 100 dB and "Compensate".
inline BuildStudy bestFitExampleStudy(const DesignParts& parts) {
    BuildChoices choices;
    choices.rounding = Rounding::BestFit;
    CircuitDocument circuit = CircuitDocument::defaults();
    circuit.asBuilt = true;
    circuit.opAmp.gbw = "1 MHz";
    circuit.opAmp.dcGainDb = "100";
    circuit.compensate = true;
    return studyBuild(parts, 1, choices, circuit, ".");
}

}  // namespace tessaron::testing
