// SPDX-License-Identifier: GPL-3.0-or-later

#include "studies/circuit/opamp_part_fields.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tessaron {
namespace {

// What each of the op-amp's fields says of its text: a value, or the reason
// beside the field; the open loop's, then the figures a datasheet adds.
TEST(OpAmpPartFields, ReadTheFiguresAsDatasheetsWriteThemOrSayWhyNot) {
    using Reader = FieldReading (*)(std::string_view, std::string_view);
    // Same table shape as the open-loop fields: a row with a value expects an empty problem. A row
    // with no value and an empty problem, as for a blank noise field, means the figure is simply
    // not given.
    const struct {
        Reader read;
        const char* text;
        // The decimal mark the number is read with; " 4,5 nv / sqrt(Hz) " under "," shows that
        // spaces, case and the sqrt spelling are accepted.
        const char* separator;
        // In SI units: a bare noise figure is scaled as nV/√Hz or pA/√Hz and a bare slew rate as
        // V/µs, so "0.3" becomes 0.3e6 V/s.
        std::optional<double> value;
        const char* problem;
    } cases[] = {
        {readGbwField, "1e6", ".", 1e6, ""},
        {readGbwField, "2,5E6", ",", 2.5e6, ""},
        {readGbwField, "10 MHz", ".", 10e6, ""},
        {readGbwField, "2.2M", ".", 2.2e6, ""},
        {readGbwField, "0", ".", std::nullopt, "The gain-bandwidth product must be above 0 Hz."},
        {readGbwField, "-1e6", ".", std::nullopt, "The gain-bandwidth product must be above 0 Hz."},
        {readGbwField, "fast", ".", std::nullopt, "The gain-bandwidth product is not a number."},
        {readGbwField, "1e400", ".", std::nullopt,
         "The gain-bandwidth product must be finite; choose the ideal op-amp instead."},
        {readDcGainField, "0", ".", 0.0, ""},
        {readDcGainField, "200", ".", 200.0, ""},
        {readDcGainField, "200.5", ".", std::nullopt, "The DC gain must lie between 0 and 200 dB."},
        {readDcGainField, "-3", ".", std::nullopt, "The DC gain must lie between 0 and 200 dB."},
        {readDcGainField, "", ".", std::nullopt, "The DC gain is not a number."},
        {readInputCapacitanceField, "4.5", ".", 4.5, ""},
        {readInputCapacitanceField, "-1", ".", std::nullopt,
         "The input capacitance cannot be negative."},
        {readVoltageNoiseField, "4.5 nV", ".", 4.5e-9, ""},
        {readVoltageNoiseField, "4.5 nV/√Hz", ".", 4.5e-9, ""},
        {readVoltageNoiseField, "4.5n", ".", 4.5e-9, ""},
        {readVoltageNoiseField, "4.5 nV/rtHz", ".", 4.5e-9, ""},
        {readVoltageNoiseField, " 4,5 nv / sqrt(Hz) ", ",", 4.5e-9, ""},
        {readVoltageNoiseField, "4.5", ".", 4.5e-9, ""},  // in nV/√Hz, as datasheets list it
        {readVoltageNoiseField, "0", ".", 0.0, ""},
        {readVoltageNoiseField, "", ".", std::nullopt, ""},
        {readVoltageNoiseField, "  ", ".", std::nullopt, ""},
        {readVoltageNoiseField, "4.5 nV/Hz", ".", std::nullopt,
         "The voltage noise density is not a number such as 4.5 nV/√Hz."},
        {readVoltageNoiseField, "4.5 nA", ".", std::nullopt,
         "The voltage noise density is not a number such as 4.5 nV/√Hz."},
        {readVoltageNoiseField, "-1n", ".", std::nullopt,
         "The voltage noise density cannot be negative."},
        {readVoltageNoiseField, "1e308k", ".", std::nullopt,
         "The voltage noise density must be finite."},
        {readCurrentNoiseField, "1.7 pA", ".", 1.7e-12, ""},
        {readCurrentNoiseField, "6 fA/√Hz", ".", 6e-15, ""},
        {readCurrentNoiseField, "1.7", ".", 1.7e-12, ""},
        {readCurrentNoiseField, "1.7 pV", ".", std::nullopt,
         "The current noise density is not a number such as 1.7 pA/√Hz."},
        {readNoiseCornerField, "3.5 Hz", ".", 3.5, ""},
        {readNoiseCornerField, "1.2k", ".", 1200.0, ""},
        {readNoiseCornerField, "0", ".", 0.0, ""},
        {readNoiseCornerField, "-3", ".", std::nullopt, "The 1/f corner cannot be negative."},
        {readSlewRateField, "13 V/µs", ".", 13e6, ""},
        {readSlewRateField, "13 V/us", ".", 13e6, ""},
        {readSlewRateField, "0.3", ".", 0.3e6, ""},
        {readSlewRateField, "0", ".", std::nullopt, "The slew rate must be above 0."},
        {readSlewRateField, "-5", ".", std::nullopt, "The slew rate must be above 0."},
        {readSlewRateField, "13 V/ms", ".", std::nullopt,
         "The slew rate is not a number such as 13 V/µs."},
        {readSlewRateField, "13 V", ".", std::nullopt,
         "The slew rate is not a number such as 13 V/µs."},
        {readRailField, "15 V", ".", 15.0, ""},
        {readRailField, "-15", ".", -15.0, ""},
        {readRailField, "0", ".", 0.0, ""},
        {readRailField, "fifteen", ".", std::nullopt, "The rail is not a number such as 15 V."},
        {readOutputHeadroomField, "1.5 V", ".", 1.5, ""},
        {readOutputHeadroomField, "250 mV", ".", 0.25, ""},
        {readOutputHeadroomField, "-0.1", ".", std::nullopt,
         "The output headroom cannot be negative."},
        {readInputHeadroomField, "-0.3 V", ".", -0.3, ""},  // common mode beyond the rail
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const FieldReading r = c.read(c.text, c.separator);
        // An empty optional matches only a row that expects none, and a value must equal the
        // expected double exactly, so "250 mV" must yield 0.25.
        EXPECT_EQ(r.value, c.value);
        EXPECT_EQ(r.problem, c.problem);
    }
}

// Builds a swing with equal headrooms at both rails, for the output and for the inputs; the slew
// rate stays unset.
OpAmpSwing swing(double positive, double negative, double outputHeadroom, double inputHeadroom) {
    OpAmpSwing s;
    s.positiveRail = positive;
    s.negativeRail = negative;
    s.outputHeadroomPositive = s.outputHeadroomNegative = outputHeadroom;
    s.inputHeadroomPositive = s.inputHeadroomNegative = inputHeadroom;
    return s;
}

// Only the positive rail is set, so there is no span to check the headrooms against.
OpAmpSwing oneRail() {
    OpAmpSwing s;
    s.positiveRail = 15;
    return s;
}

TEST(OpAmpPartFields, RailsMustLeaveRoomForTheOutputAndTheInputs) {
    // Both headrooms of a pair must fit inside V+ minus V−. Rails 5 and 0 with output headroom 2.5
    // use 2.5 + 2.5 = 5 of a 5 V span, which meets it and fails. Input headroom 3 needs 6 of 5 and
    // also fails, while input headroom −0.3 widens the range and passes.
    const struct {
        OpAmpSwing swing;
        const char* problem;
    } cases[] = {
        {swing(15, -15, 1.5, 3), ""},
        {swing(5, 0, 0, -0.3), ""},
        {oneRail(), ""},  // one rail: nothing to compare
        {swing(5, 5, 0, 0), "V+ must be above V−."},
        {swing(-5, 5, 0, 0), "V+ must be above V−."},
        {swing(5, 0, 2.5, 0), "The rails leave the output no room: its headrooms meet or cross."},
        {swing(5, 0, 1, 3),
         "The rails leave the inputs no common-mode range: their headrooms meet or cross."},
    };
    for (const auto& c : cases) {
        // value_or maps no problem to the empty string, so passing rows compare the same way as
        // failing ones.
        EXPECT_EQ(swingProblem(c.swing).value_or(""), c.problem);
    }
}

// Figures typed as datasheets give them, bare or with units. Input capacitance, current noise, the
// 1/f corners and all headrooms are left empty.
OpAmpPartTexts typedPart() {
    OpAmpPartTexts t;
    t.name = "TL072";
    t.source = "datasheet";
    t.gbw = "4 MHz";
    t.dcGainDb = "106";
    t.voltageNoise = "15 nV/√Hz";
    t.slewRate = "16 V/µs";
    t.positiveRail = "15";
    t.negativeRail = "-15 V";
    return t;
}

TEST(OpAmpPartFields, APartReadsEveryFigureGivenAndLeavesTheOthersOut) {
    // Every given field reads. The empty input capacitance yields only a note, which does not
    // count as a problem, and the model takes 0 pF.
    const OpAmpPartReading r = readOpAmpPart(typedPart(), ".");
    EXPECT_FALSE(r.hasProblems());
    EXPECT_EQ(r.part.name, "TL072");
    EXPECT_EQ(r.part.source, "datasheet");
    EXPECT_EQ(r.part.model.kind, OpAmpKind::Real);
    EXPECT_EQ(r.part.model.gbwHz, 4e6);
    EXPECT_EQ(r.part.model.dcGainDb, 106);
    // Not given, yet the open-loop model holds 0 pF; the optional noise and swing figures instead
    // stay empty, as the next checks show.
    EXPECT_EQ(r.part.model.inputCapacitancePf, 0);
    EXPECT_EQ(r.part.noise.voltageDensity, 15e-9);
    EXPECT_EQ(r.part.noise.currentDensity, std::nullopt);
    EXPECT_EQ(r.part.swing.slewRate, 16e6);
    EXPECT_EQ(r.part.swing.negativeRail, -15);
    EXPECT_EQ(r.part.swing.outputHeadroomPositive, std::nullopt);

    // With every text empty, the part's model is the ideal op-amp.
    EXPECT_EQ(readOpAmpPart(OpAmpPartTexts{}, ".").part.model.kind, OpAmpKind::Ideal);
}

// A part's A0 or input capacitance not given is no problem: the model's own
// stands in, and a note says which.
TEST(OpAmpPartFields, AnOpenLoopFigureNotGivenIsTakenAtItsDefaultAndSaidSo) {
    OpAmpPartTexts t = typedPart();
    // Only the DC gain goes blank here. The input capacitance is already blank in typedPart, so
    // both defaults are noted.
    t.dcGainDb.clear();
    const OpAmpPartReading r = readOpAmpPart(t, ".");
    EXPECT_FALSE(r.hasProblems());
    EXPECT_EQ(r.part.model.kind, OpAmpKind::Real);
    EXPECT_EQ(r.part.model.dcGainDb, kDefaultDcGainDb);
    // Notes are keyed by field, the DC gain before the input capacitance, and hasProblems stays
    // false with them.
    EXPECT_EQ(r.findings, (std::vector<Finding>{
                              {Severity::Note, "a0-db", "Not given: 100 dB is taken."},
                              {Severity::Note, "input-capacitance-pf", "Not given: 0 pF is taken."},
                          }));
}

TEST(OpAmpPartFields, EachProblemStandsInItsFieldsPlace) {
    OpAmpPartTexts t = typedPart();
    // Two fields fail outright, and one rail pair is too tight: output headrooms 16 + 15 = 31 V
    // exceed the 30 V between +15 and −15.
    t.gbw = "0";
    t.currentNoise = "lots";
    t.outputHeadroomPositive = "16";
    t.outputHeadroomNegative = "15 V";
    // This value reads, so it adds neither an error nor the not-given note.
    t.inputCapacitancePf = "2";
    const OpAmpPartReading r = readOpAmpPart(t, ".");
    EXPECT_TRUE(r.hasProblems());
    // There is one error per failing field, under that field's key, in this order; the swing
    // problem stands under "positive-rail".
    EXPECT_EQ(r.findings,
              (std::vector<Finding>{
                  errorAbout("gbw", "The gain-bandwidth product must be above 0 Hz."),
                  errorAbout("in", "The current noise density is not a number such as 1.7 pA/√Hz."),
                  errorAbout("positive-rail",
                             "The rails leave the output no room: its headrooms meet or cross."),
              }));
    // What does not read is left out; the slew rate does not depend on the rails.
    EXPECT_EQ(r.part.model.kind, OpAmpKind::Ideal);
    // The unreadable current noise stays empty rather than taking a default.
    EXPECT_EQ(r.part.noise.currentDensity, std::nullopt);
    // The swing problem leaves the rail out of the part, though "15" reads on its own.
    EXPECT_EQ(r.part.swing.positiveRail, std::nullopt);
    EXPECT_EQ(r.part.swing.slewRate, 16e6);
}

// Every text of the part has one field, one key and one place its value goes.
TEST(OpAmpPartFields, EveryTextHasOneFieldKeyAndPlace) {
    // Each table entry writes "1" through its pointer to member. The result must equal setting the
    // sixteen texts below by hand, so the table reaches every one of them.
    const std::string one(1, '1');
    std::vector<std::string_view> keys;
    OpAmpPartTexts texts;
    for (const OpAmpPartField& f : opAmpPartFields()) {
        keys.push_back(f.field.key);
        texts.*f.field.text = one;
        // Counts which of the three destinations the entry fills: a figure goes to exactly one, an
        // identity entry to none.
        const int places = (f.model != nullptr) + (f.noise != nullptr) + (f.swing != nullptr);
        EXPECT_EQ(places, f.role == OpAmpPartRole::Identity ? 0 : 1) << f.field.key;
        // Identity entries have no reader, and every other entry has one.
        EXPECT_EQ(f.field.read == nullptr, f.role == OpAmpPartRole::Identity) << f.field.key;
    }
    // Sorting puts equal keys side by side, so finding no adjacent equal pair means no key is used
    // twice.
    std::ranges::sort(keys);
    EXPECT_EQ(std::ranges::adjacent_find(keys), keys.end());
    OpAmpPartTexts all;
    for (std::string* s :
         {&all.name, &all.source, &all.gbw, &all.dcGainDb, &all.inputCapacitancePf,
          &all.voltageNoise, &all.voltageNoiseCorner, &all.currentNoise, &all.currentNoiseCorner,
          &all.slewRate, &all.positiveRail, &all.negativeRail, &all.outputHeadroomPositive,
          &all.outputHeadroomNegative, &all.inputHeadroomPositive, &all.inputHeadroomNegative}) {
        *s = one;
    }
    EXPECT_EQ(texts, all);
}

}  // namespace
}  // namespace tessaron
