// SPDX-License-Identifier: GPL-3.0-or-later

#include "studies/views/bench_study.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/support/active_designs.h"
#include "tests/support/non_finite_text.h"

namespace tessaron {
namespace {

// A part with every figure a datasheet gives, on ±15 V.
OpAmpPartTexts fullPart() {
    // Every figure is given as text with its units and the micro sign, so the study's parsing of
    // units is exercised. The test at the bench checks relies on positiveRail being non-empty to
    // tell this part from the empty one.
    OpAmpPartTexts part;
    part.voltageNoise = std::string("4.5 nV/√Hz");
    part.voltageNoiseCorner = std::string("3 Hz");
    part.currentNoise = std::string("1.7 pA/√Hz");
    part.currentNoiseCorner = std::string("100 Hz");
    part.slewRate = std::string("13 V/µs");
    part.positiveRail = std::string("15");
    part.negativeRail = std::string("-15");
    part.outputHeadroomPositive = part.outputHeadroomNegative = std::string("1.5");
    part.inputHeadroomPositive = part.inputHeadroomNegative = std::string("2");
    return part;
}

// A BuiltCircuit with no problem set, built from the design's shape, values, frequencies and fc in
// member order, with the fourth member left empty.
BuiltCircuit built(const DesignParts& parts) {
    return {std::nullopt,      designShape(parts.topology, parts.values),
            parts.values,      {},
            parts.frequencies, parts.fc};
}

// The search is by substring and case-sensitive. Any text containing "nan", "inf" or "cannot be
// shown" therefore counts as not showable, including a word that merely contains those letters.
bool showable(const std::string& text) {
    return text.find("nan") == std::string::npos && text.find("inf") == std::string::npos &&
           text.find("cannot be shown") == std::string::npos;
}

// Checks the summary, the CSV and every margin cell. Every point of every curve must be finite and
// strictly positive.
void expectShowable(const BenchStudy& s) {
    EXPECT_TRUE(showable(s.summary)) << s.summary;
    EXPECT_TRUE(showable(s.csv)) << s.csv;
    for (const MarginRow& r : s.margins) {
        for (const std::string* cell : {&r.opAmp, &r.check, &r.peak, &r.limit, &r.margin}) {
            EXPECT_TRUE(showable(*cell)) << *cell;
        }
    }
    // A copy, so the two noise curves can join the outputs in one loop without touching s.
    std::vector<BenchCurve> curves = s.outputs;
    curves.push_back(s.outputNoise);
    curves.push_back(s.inputNoise);
    for (const BenchCurve& c : curves) {
        EXPECT_TRUE(std::ranges::all_of(c.values, [](double v) {
            return std::isfinite(v) && v > 0;
        })) << c.name;
    }
}

// Each field's problem, in the order of BenchTexts, as the study leaves them.
// Which of the bench's fields, in their order, a finding is about.
std::vector<bool> problemFlags(const std::vector<Finding>& findings) {
    std::vector<bool> flags;
    // One flag per entry of benchFields, in its order, set when findingAbout returns non-empty
    // text for that key. The cases' problem columns depend on this order.
    for (const TextField<BenchTexts>& field : benchFields()) {
        flags.push_back(!findingAbout(findings, field.key).empty());
    }
    return flags;
}

// Each case gives the four bench texts and the decimal separator, and expects which fields are
// flagged. At exactly -273.15 °C the temperature is already refused. "0,1k" reads with the comma
// separator. A band that falls flags its high end, not its low one. "1e999" is refused as a
// temperature, and an amplitude of 0 or -1 is refused as well.
TEST(BenchStudy, EachFieldSaysWhyItDoesNotRead) {
    const DesignParts design = testing::activeDesignsAtOrder8().front().parts;
    struct Case {
        const char* name;
        BenchTexts texts;
        std::string separator;
        std::vector<bool> problems;  // temperature, band low, band high, amplitude
    };
    const std::vector<Case> cases = {
        {"defaults", {}, ".", {false, false, false, false}},
        {"blanks take the defaults", {"", "", "", ""}, ".", {false, false, false, false}},
        {"units and prefixes",
         {"40 °C", "20 Hz", "20 kHz", "500 mV"},
         ".",
         {false, false, false, false}},
        {"the window's comma", {"36,6", "0,1k", "", "0,5"}, ",", {false, false, false, false}},
        {"below absolute zero", {"-300", "", "", "1"}, ".", {true, false, false, false}},
        {"at absolute zero", {"-273.15", "", "", "1"}, ".", {true, false, false, false}},
        {"at absolute zero in kelvin's digits",
         {"-273,15 °C", "", "", "1"},
         ",",
         {true, false, false, false}},
        {"words", {"warm", "low", "high", "loud"}, ".", {true, true, true, true}},
        {"a band that falls", {"25", "5k", "1k", "1"}, ".", {false, false, true, false}},
        {"a low end above 10 fc", {"25", "50k", "", "1"}, ".", {false, true, false, false}},
        {"nothing at 0 Hz", {"25", "0", "", "1"}, ".", {false, true, false, false}},
        {"no amplitude", {"25", "", "", "0"}, ".", {false, false, false, true}},
        {"too large", {"1e999", "", "", "-1"}, ".", {true, false, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BenchStudy s = studyBench(built(design), c.texts, fullPart(), c.separator);
        EXPECT_EQ(problemFlags(s.fieldFindings), c.problems);
        // A field that does not read leaves out what needs it, not the rest.
        EXPECT_EQ(s.shares.empty(), c.problems[0] || c.problems[1] || c.problems[2]);
        EXPECT_EQ(s.margins.empty(), c.problems[3]);
        expectShowable(s);
    }
}

// A temperature at or below absolute zero is said beside its field and
// nothing is computed with it: no noise study, and no noise netlist, whose
// sources would need an infinite gain there.
TEST(BenchStudy, NothingIsComputedAtOrBelowAbsoluteZero) {
    const DesignParts design = testing::activeDesignsAtOrder8().front().parts;
    const std::string problem =
        "The temperature must be a number above absolute zero (-273.15 °C).";
    // Only "-273.1499999" is above absolute zero, by 1e-7 degrees. The others are at or below it,
    // written with and without the unit.
    for (const char* temperature : {"-273.15", "-273.15 °C", "-300", "-273.1499999"}) {
        SCOPED_TRACE(temperature);
        const bool aboveZero = std::string(temperature) == "-273.1499999";
        BenchTexts texts;
        texts.temperature = temperature;
        const BenchStudy s = studyBench(built(design), texts, fullPart(), ".");
        // findingAbout yields "" when there is no finding and the exact message otherwise.
        EXPECT_EQ(findingAbout(s.fieldFindings, "noise-temperature-c"), aboveZero ? "" : problem);
        EXPECT_EQ(s.shares.empty(), !aboveZero);
        // The netlist is either its text or a refusal whose reason repeats the field's message.
        const auto netlist = benchNoiseNetlist(built(design), texts, fullPart(), ".");
        if (aboveZero) {
            ASSERT_TRUE(std::holds_alternative<std::string>(netlist));
            EXPECT_FALSE(testing::holdsNonFiniteNumber(std::get<std::string>(netlist)));
        } else {
            ASSERT_TRUE(std::holds_alternative<NetlistRefusal>(netlist));
            EXPECT_EQ(std::get<NetlistRefusal>(netlist).reason, problem);
        }
    }
}

// Runs every active order-8 design against three parts: one with no figures, and a full one driven
// at 10 mV and at 40 V.
TEST(BenchStudy, EveryOpAmpIsCheckedWithTheFiguresGivenOnly) {
    for (const testing::MethodDesign& d : testing::activeDesignsAtOrder8()) {
        SCOPED_TRACE(d.name);
        const int opAmps = d.parts.stageCount();
        struct Case {
            const char* name;
            OpAmpPartTexts part;
            std::string amplitude;
        };
        for (const Case& c :
             {Case{"no figures", {}, "1"}, Case{"every figure", fullPart(), "10 mV"},
              Case{"every figure, beyond the rails", fullPart(), "40"}}) {
            SCOPED_TRACE(c.name);
            BenchTexts texts;
            texts.inputAmplitude = c.amplitude;
            const BenchStudy s = studyBench(built(d.parts), texts, c.part, ".");
            expectShowable(s);
            // Four margin rows and one output curve per op-amp, one op-amp per stage. The rows
            // stay even without figures, marked NotGiven.
            ASSERT_EQ(s.margins.size(), 4u * static_cast<std::size_t>(opAmps));
            ASSERT_EQ(s.outputs.size(), static_cast<std::size_t>(opAmps));
            const auto count = [&](CheckVerdict v) {
                return std::ranges::count(s.margins, v, &MarginRow::verdict);
            };
            // Only the "no figures" case has an empty positive rail, so this branch is that case.
            if (c.part.positiveRail.empty()) {
                EXPECT_EQ(count(CheckVerdict::NotGiven), 4 * opAmps);
                EXPECT_FALSE(s.clipLevel);
                EXPECT_NE(s.summary.find("no en and in"), std::string::npos) << s.summary;
            } else if (c.amplitude == "10 mV") {
                EXPECT_EQ(count(CheckVerdict::Met), 4 * opAmps);
                EXPECT_NE(s.summary.find("Dynamic range"), std::string::npos) << s.summary;
            } else {
                // 40 V peak is beyond ±15 V rails at the passband's gain of 1.
                EXPECT_GE(count(CheckVerdict::NotMet), 1);
                EXPECT_NE(s.summary.find("output clips"), std::string::npos) << s.summary;
            }
            // Every resistor and the op-amps' sources, largest first.
            EXPECT_GE(s.shares.size(), static_cast<std::size_t>(opAmps));
        }
    }
}

// Uses the last order-8 design with the comma separator, so the table texts carry commas.
TEST(BenchStudy, TheCsvHoldsBothTablesWithAFullStop) {
    const DesignParts design = testing::activeDesignsAtOrder8().back().parts;
    const BenchStudy s = studyBench(built(design), {"25", "", "", "0,5"}, fullPart(), ",");
    ASSERT_FALSE(s.margins.empty());
    // One line per margin and share row, plus two header lines and one blank line, each ending in
    // '\n'.
    const auto lines = std::ranges::count(s.csv, '\n');
    // Two headers, a blank line between the tables.
    EXPECT_EQ(lines, static_cast<long>(s.margins.size() + s.shares.size() + 3));
    // A share the window shows with its comma, the file with a full stop.
    const auto shown = std::ranges::find_if(
        s.shares, [](const ShareRow& r) { return r.share.find(',') != std::string::npos; });
    ASSERT_NE(shown, s.shares.end());
    std::string written = shown->share;
    std::ranges::replace(written, ',', '.');
    EXPECT_NE(s.csv.find(written), std::string::npos) << s.csv;
    EXPECT_EQ(s.csv.find(shown->share), std::string::npos) << s.csv;
}

// Without a circuit, the message carries the circuit's problem and both tables stay empty. The
// part texts are still read: "fast" gets a slew-rate finding, while "en" gets none.
TEST(BenchStudy, NoCircuitSaysWhyButStillReadsThePart) {
    BuiltCircuit none;
    none.problem = "No design yet.";
    OpAmpPartTexts part = fullPart();
    part.slewRate = std::string("fast");
    const BenchStudy s = studyBench(none, {}, part, ".");
    EXPECT_EQ(s.message, "No design yet.");
    EXPECT_TRUE(s.margins.empty());
    EXPECT_TRUE(s.shares.empty());
    EXPECT_FALSE(findingAbout(s.partFindings, "slew-rate").empty());
    EXPECT_TRUE(findingAbout(s.partFindings, "en").empty());
}

}  // namespace
}  // namespace tessaron
