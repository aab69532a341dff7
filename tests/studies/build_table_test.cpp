// SPDX-License-Identifier: GPL-3.0-or-later

#include "studies/as_built/build_table.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace tessaron {
namespace {

// Butterworth order 2, multiple-feedback, Rx 10 kOhm, fc 1 kHz, as the report
// gives it (R1, R2, R3, C1, C2).
DesignParts butterworth2(double c1 = 3.37618723034643e-8) {
    DesignParts design;
    design.topology = kindOf<MultipleFeedback>;
    design.fc = 1000;
    // Five values make one stage, so appending five more, as the later tests do, gives a second
    // stage that the table labels Unit 1.
    design.values = {1e4, 1e4, 1e4, c1, 7.50263364629376e-9};
    return design;
}

// Flattens a row into its five columns in display order, so that whole tables compare with one
// EXPECT_EQ and a mismatch prints every cell.
std::vector<std::string> cells(const BuildTableRow& row) {
    return {row.stage, row.item, row.exact, row.standard, row.deviation};
}

// Only C1 and the decimal separator vary between cases; `rows` is the whole expected table for
// that pair.
struct TableCase {
    const char* name;
    double c1;
    const char* separator;
    std::vector<std::vector<std::string>> rows;
};

// E24/E12: C1 33.76 nF becomes 33 nF (-2.26 %), C2 7.503 nF is above the
// midpoint sqrt(6.8 * 8.2) = 7.467 nF and becomes 8.2 nF (+9.29 %); with equal
// resistors fn = 1 / (2 pi 10k sqrt(33n 8.2n)) = 967.512 Hz and
// Q = sqrt(33 / 8.2) / 3 = 0.668696.
TEST(BuildTable, RowsShowEachPartAndStageFigureExactBesideStandard) {
    // The deviation is standard over exact minus one, with a sign and two decimals: C1 gives 33 /
    // 33.7619 - 1 = -2.26 %, and fn gives 967.512 / 1000 - 1 = -3.25 %. C2 goes to 8.2 nF,
    // although E24's 7.5 nF lies closer, so the capacitors round within E12. A zero, NaN or
    // infinite C1 puts a reason in its own row and leaves the deviation empty. fn and Q, which
    // depend on C1, turn to n/a, while the other part rows stay as in the first case.
    const TableCase cases[] = {
        {"E24/E12",
         3.37618723034643e-8,
         ".",
         {{"Unit 0", "R1", "10 kΩ", "10 kΩ", "+0.00 %"},
          {"Unit 0", "R2", "10 kΩ", "10 kΩ", "+0.00 %"},
          {"Unit 0", "R3", "10 kΩ", "10 kΩ", "+0.00 %"},
          {"Unit 0", "C1", "33.7619 nF", "33 nF", "-2.26 %"},
          {"Unit 0", "C2", "7.50263 nF", "8.2 nF", "+9.29 %"},
          {"Unit 0", "fn", "1 kHz", "967.512 Hz", "-3.25 %"},
          {"Unit 0", "Q", "0.707107", "0.668696", "-5.43 %"}}},
        {"decimal comma",
         3.37618723034643e-8,
         ",",
         {{"Unit 0", "R1", "10 kΩ", "10 kΩ", "+0,00 %"},
          {"Unit 0", "R2", "10 kΩ", "10 kΩ", "+0,00 %"},
          {"Unit 0", "R3", "10 kΩ", "10 kΩ", "+0,00 %"},
          {"Unit 0", "C1", "33,7619 nF", "33 nF", "-2,26 %"},
          {"Unit 0", "C2", "7,50263 nF", "8,2 nF", "+9,29 %"},
          {"Unit 0", "fn", "1 kHz", "967,512 Hz", "-3,25 %"},
          {"Unit 0", "Q", "0,707107", "0,668696", "-5,43 %"}}},
        {"a zero part keeps the other rows",
         0,
         ".",
         {{"Unit 0", "R1", "10 kΩ", "10 kΩ", "+0.00 %"},
          {"Unit 0", "R2", "10 kΩ", "10 kΩ", "+0.00 %"},
          {"Unit 0", "R3", "10 kΩ", "10 kΩ", "+0.00 %"},
          {"Unit 0", "C1", "0 F", "cannot be rounded: is zero", ""},
          {"Unit 0", "C2", "7.50263 nF", "8.2 nF", "+9.29 %"},
          {"Unit 0", "fn", "n/a", "n/a", ""},
          {"Unit 0", "Q", "n/a", "n/a", ""}}},
        {"not a number",
         std::numeric_limits<double>::quiet_NaN(),
         ".",
         {{"Unit 0", "R1", "10 kΩ", "10 kΩ", "+0.00 %"},
          {"Unit 0", "R2", "10 kΩ", "10 kΩ", "+0.00 %"},
          {"Unit 0", "R3", "10 kΩ", "10 kΩ", "+0.00 %"},
          {"Unit 0", "C1", "cannot be shown: is not a number", "cannot be rounded: is not a number",
           ""},
          {"Unit 0", "C2", "7.50263 nF", "8.2 nF", "+9.29 %"},
          {"Unit 0", "fn", "n/a", "n/a", ""},
          {"Unit 0", "Q", "n/a", "n/a", ""}}},
        {"infinite",
         std::numeric_limits<double>::infinity(),
         ".",
         {{"Unit 0", "R1", "10 kΩ", "10 kΩ", "+0.00 %"},
          {"Unit 0", "R2", "10 kΩ", "10 kΩ", "+0.00 %"},
          {"Unit 0", "R3", "10 kΩ", "10 kΩ", "+0.00 %"},
          {"Unit 0", "C1", "cannot be shown: is infinite", "cannot be rounded: is infinite", ""},
          {"Unit 0", "C2", "7.50263 nF", "8.2 nF", "+9.29 %"},
          {"Unit 0", "fn", "n/a", "n/a", ""},
          {"Unit 0", "Q", "n/a", "n/a", ""}}},
    };
    for (const TableCase& c : cases) {
        // All cases share one EXPECT_EQ, so the trace names the failing case.
        SCOPED_TRACE(c.name);
        const StandardBuild build =
            chooseStandardValues(butterworth2(c.c1), {Series::E24, Series::E12});
        const std::vector<BuildTableRow> rows = buildTableRows(build, c.separator);
        std::vector<std::vector<std::string>> shown;
        for (const BuildTableRow& row : rows) {
            shown.push_back(cells(row));
        }
        EXPECT_EQ(shown, c.rows);
    }
}

// Each stage gives seven rows, five parts then fn and Q. Index 7 is therefore the first row of the
// second stage, and index 13 is its Q, the last row.
TEST(BuildTable, RowsFollowStagesInOrder) {
    DesignParts design = butterworth2();
    design.values.insert(design.values.end(), {2e4, 2e4, 2e4, 1e-9, 1e-10});
    const std::vector<BuildTableRow> rows =
        buildTableRows(chooseStandardValues(design, {Series::E24, Series::E12}), ".");
    // ASSERT stops the test before the indexing below can run past the end.
    ASSERT_EQ(rows.size(), 14u);
    EXPECT_EQ(rows[7].stage, "Unit 1");
    EXPECT_EQ(rows[7].exact, "20 kΩ");
    EXPECT_EQ(rows[13].item, "Q");
}

// The second stage's R1 is the cascade's R4; its figures keep their names.
TEST(BuildTable, PartsAreNamedByTheirDesignatorsWhereGiven) {
    // Designators count on across stages: the first stage holds R1 to R3, C1 and C2, so the second
    // stage's R1 is R4 and its C2 is C4. Part rows read "designator (name)", and figure rows keep
    // their plain names. The empty third argument means no op-amp rows.
    DesignParts design = butterworth2();
    design.values.insert(design.values.end(), {2e4, 2e4, 2e4, 1e-9, 1e-10});
    const std::vector<BuildTableRow> rows =
        buildTableRows(chooseStandardValues(design, {Series::E24, Series::E12}), ".", {},
                       designateCircuit(design.topology, 2).parts);
    EXPECT_EQ(rows[0].item, "R1 (R1)");
    EXPECT_EQ(rows[7].item, "R4 (R1)");
    EXPECT_EQ(rows[11].item, "C4 (C2)");
    EXPECT_EQ(rows[12].item, "fn");
}

struct SummaryCase {
    const char* name;
    BandSummary summary;
    // Chooses whether the trial range and the worst trial appear in the text.
    bool withTrials;
    const char* separator;
    const char* text;
};

TEST(BuildTable, SummaryLine) {
    // Fields by position: exact and standard -3 dB frequency, trial low and high, the standard and
    // worst-trial passband deviation in dB, and an optional flat loss, left empty here.
    const BandSummary full{1000, 912.1216117490604, 880.5, 950, 0.12345, 0.5, {}};
    // Frequencies keep six significant digits (912.1216 becomes 912.122 Hz), and gain figures keep
    // three decimals (0.12345 becomes 0.123 dB). A flat loss adds its sentence and renames the
    // deviation "of the shape". Its value 0.62151 becomes 0.622 dB, and -2e-15 prints as 0,000 dB.
    // A deviation of exactly 0 prints as "0 dB". An empty summary reads "not reached" for
    // frequencies and n/a for deviations.
    const SummaryCase cases[] = {
        {"band done", full, true, ".",
         "-3 dB: exact 1 kHz, standard 912.122 Hz, trials 880.5 Hz to 950 Hz. Largest passband "
         "gain deviation: standard 0.123 dB, worst trial 0.5 dB."},
        {"band running", full, false, ",",
         "-3 dB: exact 1 kHz, standard 912,122 Hz. Largest passband gain deviation: standard "
         "0,123 dB."},
        {"flat loss",
         {1000, 912.1216117490604, 880.5, 950, 0.12345, 0.5, 0.62151},
         true,
         ".",
         "-3 dB: exact 1 kHz, standard 912.122 Hz, trials 880.5 Hz to 950 Hz. Flat loss, the "
         "divider of source and load at DC: 0.622 dB. Largest passband deviation of the shape: "
         "standard 0.123 dB, worst trial 0.5 dB."},
        {"no flat loss but rounding",
         {1000, 1000, {}, {}, 0, {}, -2e-15},
         false,
         ",",
         "-3 dB: exact 1 kHz, standard 1 kHz. Flat loss, the divider of source and load at DC: "
         "0,000 dB. Largest passband deviation of the shape: standard 0 dB."},
        {"nothing known", BandSummary{}, true, ".",
         "-3 dB: exact not reached, standard not reached, trials not reached to not reached. "
         "Largest passband gain deviation: standard n/a, worst trial n/a."},
    };
    for (const SummaryCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(bandSummaryText(c.summary, c.withTrials, c.separator), c.text);
    }
}

// With the real op-amp each stage goes on with three rows; the summary names
// the stage that needs the most GBW and whether the op-amp has it.
TEST(BuildTable, RealOpAmpRowsAndSummary) {
    const StandardBuild build = chooseStandardValues(butterworth2(), {Series::E24, Series::E12});
    // Fields by position: stage index, exact and standard fn and Q with the real op-amp, their
    // deviations in percent, and the minimum GBW for the exact and standard parts. An empty
    // MinimumGbw reads "more than 100 GHz".
    const OpAmpStageRow row{0,
                            BiquadFigures{989.469190487761, 0.709507131558337},
                            BiquadFigures{957.5, 0.67},
                            -3.2,
                            -5.6,
                            MinimumGbw{fromDigits(766, 2)},
                            MinimumGbw{}};
    // One op-amp row appends three rows after the stage's seven, giving ten.
    const std::vector<BuildTableRow> rows = buildTableRows(build, ",", std::vector{row});
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(cells(rows[7]), (std::vector<std::string>{"Unit 0", "fn, real op-amp", "989,469 Hz",
                                                        "957,5 Hz", "-3,20 %"}));
    EXPECT_EQ(cells(rows[8]), (std::vector<std::string>{"Unit 0", "Q, real op-amp", "0,709507",
                                                        "0,67", "-5,60 %"}));
    EXPECT_EQ(cells(rows[9]), (std::vector<std::string>{"Unit 0", "minimum GBW", "76,6 kHz",
                                                        "more than 100 GHz", ""}));
    // The summary reads this model as GBW 1 MHz and A0 100 dB. It then compares it with the
    // largest minimum GBW among the rows, here the standard one, which has no bound and so is
    // "more than the op-amp's".
    const OpAmpModel opAmp{OpAmpKind::Real, 1e6, 100, 0};
    EXPECT_EQ(opAmpSummaryText(std::vector{row}, opAmp, "."),
              "Op-amp: GBW 1 MHz, A0 100 dB. Most GBW needed: Unit 0, more than 100 GHz, more "
              "than the op-amp's.");
    // With a standard minimum of 76.6 kHz, the need falls below 1 MHz and the summary reports it
    // as within.
    OpAmpStageRow enough = row;
    enough.standardMinimum = MinimumGbw{fromDigits(766, 2)};
    EXPECT_EQ(opAmpSummaryText(std::vector{enough}, opAmp, "."),
              "Op-amp: GBW 1 MHz, A0 100 dB. Most GBW needed: Unit 0, 76.6 kHz, within the "
              "op-amp's.");
    // No GBW value with a DC-gain shortfall gives "none" in the row and "none is enough" in the
    // summary.
    OpAmpStageRow lowGain = row;
    lowGain.standardMinimum = MinimumGbw{std::nullopt, GbwShortfall::DcGain};
    EXPECT_EQ(buildTableRows(build, ",", std::vector{lowGain})[9].standard,
              "none: DC gain too low");
    EXPECT_EQ(opAmpSummaryText(std::vector{lowGain}, opAmp, "."),
              "Op-amp: GBW 1 MHz, A0 100 dB. Most GBW needed: Unit 0, none is enough: the "
              "op-amp's DC gain is too low.");
    // Without op-amp rows, the table equals the first seven rows above, so the op-amp rows only
    // append.
    const std::vector<BuildTableRow> ideal = buildTableRows(build, ",");
    ASSERT_EQ(ideal.size(), 7u);
    for (std::size_t i = 0; i < ideal.size(); ++i) {
        EXPECT_EQ(cells(ideal[i]), cells(rows[i]));
    }
}

TEST(BuildTable, TabSeparatedForASpreadsheet) {
    const std::vector<BuildTableRow> rows{{"Unit 0", "R1", "10 kΩ", "10 kΩ", "+0.00 %"},
                                          {"Unit 0", "Q", "0.707107", "n/a", ""}};
    // The output is a header, then one line per row with the cells joined by tabs, so an empty
    // deviation leaves a trailing tab. The summary text is the last line, and every line ends in a
    // newline.
    EXPECT_EQ(tabSeparatedTable(rows, "-3 dB: exact 1 kHz."),
              "Stage\tPart\tExact\tStandard\tDeviation\n"
              "Unit 0\tR1\t10 kΩ\t10 kΩ\t+0.00 %\n"
              "Unit 0\tQ\t0.707107\tn/a\t\n"
              "-3 dB: exact 1 kHz.\n");
}

}  // namespace
}  // namespace tessaron
