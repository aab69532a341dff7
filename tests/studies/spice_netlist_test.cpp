// SPDX-License-Identifier: GPL-3.0-or-later

#include "studies/circuit/spice_netlist.h"

#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <tuple>

#include "tests/support/comma_locale.h"

namespace tessaron {
namespace {

// Butterworth order 2, multiple-feedback, 10 kOhm at 1 kHz.
const std::vector<double> kStage = {1e4, 1e4, 1e4, 3.3761872303464251e-08, 7.5026336462937636e-09};

// Gives the refusal's reason for a multiple-feedback netlist, or an empty string when a netlist is
// written, so each case compares a single string for either outcome.
std::string refusal(const std::vector<double>& values, const CircuitModel& model,
                    const SpiceSweep& sweep) {
    const auto netlist = spiceNetlist(kindOf<MultipleFeedback>, values, model, sweep);
    return std::holds_alternative<NetlistRefusal>(netlist)
               ? std::get<NetlistRefusal>(netlist).reason
               : "";
}

TEST(SpiceNetlist, RefusesWhatItCannotWriteAndSaysWhy) {
    // Start 10 Hz, stop 100 kHz, 10 points per decade; the same sweep is used by every case except
    // the two that test the range itself.
    const SpiceSweep sweep{10, 1e5, 10};
    CircuitModel real;
    // A real op-amp with a gain-bandwidth product of -1 Hz, which the third check expects refused.
    real.opAmp = {OpAmpKind::Real, -1, 100, 0};
    std::vector<double> zero = kStage;
    // Index 3 of kStage is C1, so the reason names C1 of the first stage, Unit 0.
    zero[3] = 0;
    // Empty values with the default model leave nothing to write; this refusal comes before any
    // check of a part.
    EXPECT_EQ(refusal({}, {}, sweep), "There is no completed design to write.");
    EXPECT_EQ(refusal(zero, {}, sweep), "C1 of Unit 0 is zero.");
    EXPECT_EQ(refusal(kStage, real, sweep), "The gain-bandwidth product must be above 0 Hz.");
    // 1e-320 is a positive subnormal: it passes the above-zero check but is refused against the
    // 100 dB DC gain.
    real.opAmp.gbwHz = 1e-320;
    EXPECT_EQ(refusal(kStage, real, sweep),
              "The gain-bandwidth product is too far from the DC gain to be written.");
    // A start of 0 Hz is refused even though the stop still lies above it.
    EXPECT_EQ(refusal(kStage, {}, {0, 1e5, 10}),
              "The frequency range is not a rising range above 0 Hz.");
    // A sweep made by chartSweep from the frequencies 10 and 90001 is accepted: the reason is
    // empty.
    EXPECT_EQ(refusal(kStage, {}, chartSweep(std::vector<double>{10, 90001})), "");
}

// The window runs with the environment's LC_NUMERIC; a comma there would
// make the simulator read another circuit without a word.
TEST(SpiceNetlist, NumbersHaveFullStopsWhateverTheCLocale) {
    // Every number written below must still use a full stop while this comma locale is in place.
    const test::CommaNumericLocale comma;
    CircuitModel real;
    real.opAmp = {OpAmpKind::Real, 1e6, 100, 5};
    const auto netlist = spiceNetlist(kindOf<MultipleFeedback>, kStage, real, {10, 1e5, 10});
    ASSERT_TRUE(std::holds_alternative<std::string>(netlist));
    const std::string& text = std::get<std::string>(netlist);
    // C1 must appear with all 17 significant digits, so the simulator reads exactly the value the
    // design holds.
    EXPECT_NE(text.find(" 3.3761872303464251e-08\n"), std::string::npos) << text;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        // Only comment lines, which start with '*', may hold a comma; any other line that holds
        // one fails and is printed.
        EXPECT_TRUE(line.starts_with('*') || line.find(',') == std::string::npos) << line;
    }
}

// The header names the node the source drives, which a source resistance
// moves from the first stage's input to a node of its own; the parts and the
// op-amp go by their designators.
TEST(SpiceNetlist, SaysWhereTheSourceDrivesAndNamesPartsByDesignator) {
    CircuitModel behindRs;
    // A 50 Ohm source resistance with an infinite load, so only the source side of the termination
    // changes.
    behindRs.termination = {50, std::numeric_limits<double>::infinity()};
    // Each case gives the model, the node VIN must drive, and the header line expected for it.
    for (const auto& [model, source, driven] :
         {std::tuple{CircuitModel{}, "in", "* Source: VIN, 1 V AC, drives node in, the first"},
          {behindRs, "src", "* Source: VIN, 1 V AC, drives node src; RS of 50 Ohm joins it"}}) {
        const auto netlist = spiceNetlist(kindOf<MultipleFeedback>, kStage, model, {10, 1e5, 10});
        ASSERT_TRUE(std::holds_alternative<std::string>(netlist));
        const std::string& text = std::get<std::string>(netlist);
        EXPECT_NE(text.find(std::string("\n") + driven), std::string::npos) << text;
        // VIN runs from the driven node to ground, node 0.
        EXPECT_NE(text.find(std::string("\nVIN ") + source + " 0 "), std::string::npos) << text;
        EXPECT_NE(text.find("\nC2 u1_minus out 7.5026336462937636e-09\n"), std::string::npos)
            << text;
        // The op-amp instance has its non-inverting input on ground, its inverting input on
        // u1_minus and its output on out.
        EXPECT_NE(text.find("\nXU1 0 u1_minus out OPAMP\n"), std::string::npos) << text;
    }
}

TEST(SpiceNoiseNetlist, RefusesATemperatureAtOrBelowAbsoluteZeroAndNegativeNoise) {
    // Gives the refusal's reason for the noise netlist at a temperature given in °C, or an empty
    // string when it is written.
    const auto refused = [](const OpAmpNoise& noise, double celsius) {
        const auto netlist =
            spiceNoiseNetlist(kindOf<MultipleFeedback>, kStage, {}, noise, celsius, {10, 1e5, 10});
        return std::holds_alternative<NetlistRefusal>(netlist)
                   ? std::get<NetlistRefusal>(netlist).reason
                   : "";
    };
    const std::string temperature =
        "The temperature must be a number above absolute zero (-273.15 °C).";
    EXPECT_EQ(refused({}, -274), temperature);
    // At 0 K the op-amp's sources would need an infinite gain.
    EXPECT_EQ(refused({8e-9, {}, {}, {}}, -273.15), temperature);
    // The third figure, the current noise, is negative, so it is refused at an ordinary 25 °C.
    EXPECT_EQ(refused({{}, {}, -1e-12, {}}, 25),
              "The op-amp's current noise must be a finite number, 0 or more.");
    // A hair above -273.15 °C is accepted: the refusal applies only at or below absolute zero.
    EXPECT_EQ(refused({8e-9, {}, {}, {}}, -273.1499999), "");
}

// A figure the op-amp's noise leaves out adds no source, and no sum is
// asked of one.
TEST(SpiceNoiseNetlist, WritesOnlyTheOpAmpNoiseGiven) {
    // Each case gives the op-amp noise and whether its voltage-noise and current-noise parts are
    // expected in the text.
    for (const auto& [noise, en, in] : {std::tuple{OpAmpNoise{}, false, false},
                                        {OpAmpNoise{1e-8, {}, {}, {}}, true, false},
                                        {OpAmpNoise{{}, {}, 1e-12, 100}, false, true}}) {
        const auto netlist =
            spiceNoiseNetlist(kindOf<MultipleFeedback>, kStage, {}, noise, 25, {10, 1e5, 10});
        ASSERT_TRUE(std::holds_alternative<std::string>(netlist));
        const std::string& text = std::get<std::string>(netlist);
        // The 1 kOhm resistor on node nen, and the total read from it into u1_en, appear only when
        // a voltage noise is given.
        EXPECT_EQ(text.find("\nRNEN nen 0 1000\n") != std::string::npos, en) << text;
        EXPECT_EQ(text.find("\nlet u1_en = onoise_total_r.xu1.rnen\n") != std::string::npos, en)
            << text;
        EXPECT_EQ(text.find("\nEOUT out 0 inpe inn ") != std::string::npos, en) << text;
        // The current-noise resistor, with its own model FRNINP, appears only when a current noise
        // is given.
        EXPECT_EQ(text.find("\nRNINP ninp 0 1000 FRNINP\n") != std::string::npos, in) << text;
        EXPECT_EQ(text.find("\nlet u1_in_minus = onoise_total_r.xu1.rninn\n") != std::string::npos,
                  in)
            << text;
        // The .temp line carries the temperature passed in, in every case.
        EXPECT_NE(text.find("\n.temp 25\n"), std::string::npos) << text;
    }
}

}  // namespace
}  // namespace tessaron
