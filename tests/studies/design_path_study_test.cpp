// SPDX-License-Identifier: GPL-3.0-or-later

#include "studies/design_path/design_path_study.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <numeric>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "studies/signals/signal_level.h"
#include "studies/values/standard_value.h"
#include "tests/support/path_texts.h"

namespace tessaron {
namespace {

using Texts = DesignPathTexts;

constexpr TopologyKind kMfb = kindOf<MultipleFeedback>;
constexpr TopologyKind kSallenKey = kindOf<SallenKey>;
constexpr TopologyKind kPassive = kindOf<Passive>;

// changed is called with pairs of a DesignPathTexts member and the text to give it.
constexpr auto* changed = &testing::changedPath;
using testing::tabFields;

// The findings are gathered as a set, so a field with several problems counts once and their order
// does not matter.
std::set<std::string> keysOf(const std::vector<Finding>& findings) {
    std::set<std::string> keys;
    for (const Finding& f : findings) {
        keys.insert(f.field);
    }
    return keys;
}

// Each case must be refused with its problems keyed by exactly the listed fields, and with nothing
// designed.
TEST(DesignPathStudy, SaysBesideEachFieldWhatKeepsTheDesignFromBeingMade) {
    const FieldTexts good = tabFields("1000", "10000", "1e-8");
    // tabFields takes fc, then the fixed resistance, then the fixed capacitance. The cases show
    // this by the key each bad text is reported under: "ten" as RX and "C" as C2, both under
    // "given". The method, 1 or 2, is passed as it stands. The first case checks that problems in
    // the path's texts and in the tab's fields are reported together, rather than the check
    // stopping at the first one.
    const struct {
        const char* what;
        Texts texts;
        TopologyKind tab;
        int method;
        FieldTexts fields;
        std::set<std::string> keys;
        const char* words;  // within the first problem's message
    } cases[] = {
        {"the path's and the tab's fields at once",
         changed({{&Texts::order, "0"}}),
         kSallenKey,
         1,
         tabFields("1 kHz?", "10000", "1e-8"),
         {"order", "fc"},
         "from 1 to 12"},
        {"the fixed resistance",
         initialDesignPath(),
         kMfb,
         1,
         tabFields("1000", "ten", "1e-8"),
         {"given"},
         "Cannot convert RX."},
        {"the fixed capacitance",
         initialDesignPath(),
         kSallenKey,
         2,
         tabFields("1000", "10000", "C"),
         {"given"},
         "Cannot convert C2."},
        {"fc of 0",
         initialDesignPath(),
         kSallenKey,
         1,
         tabFields("0", "10000", "1e-8"),
         {"fc"},
         "above 0 Hz"},
        {"zeros on the multiple-feedback tab",
         changed({{&Texts::family, "elliptic"}}),
         kMfb,
         1,
         good,
         {"family"},
         "invert"},
        {"an inductor fixed in an R-C section",
         changed({{&Texts::order, "3"}}),
         kPassive,
         1,
         good,
         {"method"},
         "Fix C"},
        {"gain from a passive tab",
         changed({{&Texts::gain, "2"}}),
         kPassive,
         2,
         good,
         {"gain"},
         "gain"},
        {"an even-order Chebyshev ladder between equal terminations",
         changed({{&Texts::family, "chebyshev"},
                  {&Texts::order, "4"},
                  {&Texts::passiveCircuit, "ladder-t"}}),
         kPassive,
         2,
         good,
         {"load-ohms"},
         "That is RL = "},
        {"a ladder into no load",
         changed({{&Texts::passiveCircuit, "ladder-pi"}, {&Texts::loadOhms, "0"}}),
         kPassive,
         2,
         good,
         {"load-ohms"},
         "above 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const DesignPathStudy study = studyDesignPath(c.texts, c.tab, c.method, c.fields, ".");
        EXPECT_EQ(keysOf(study.problems), c.keys);
        // The ASSERT guards the call to front() below.
        ASSERT_FALSE(study.problems.empty());
        // Only the first problem's message is searched for the words.
        EXPECT_NE(study.problems.front().message.find(c.words), std::string::npos)
            << study.problems.front().message;
        // A refused study must leave the report and the curves empty as well as undesigned.
        EXPECT_FALSE(study.designed());
        EXPECT_TRUE(study.report.empty());
        EXPECT_TRUE(study.frequencies.empty());
    }
}

TEST(DesignPathStudy, GivesTheSizedCascadeItsReportCurvesAndCircuit) {
    // The gain is the signed DC gain in V/V. In the second case, 20 dB is 10 V/V, inverted on the
    // multiple-feedback tab to give -10. That case also reads "0,1" and "1000,5" with a comma as
    // the decimal point. Chebyshev order 5 gives 3 stages, and the passive Butterworth order 3
    // gives 2.
    const struct {
        const char* what;
        Texts texts;
        TopologyKind tab;
        FieldTexts fields;
        const char* separator;
        std::size_t stages;
        double gain;  // V/V at DC, signed
    } cases[] = {
        {"Chebyshev order 5 with gain on the Sallen-Key tab",
         changed({{&Texts::family, "chebyshev"},
                  {&Texts::rippleDb, "0.1"},
                  {&Texts::order, "5"},
                  {&Texts::gain, "10"}}),
         kSallenKey, tabFields("1000", "10000", "1e-8"), ".", 3, 10},
        {"the same inverted on the multiple-feedback tab, a comma for the point",
         changed({{&Texts::family, "chebyshev"},
                  {&Texts::rippleDb, "0,1"},
                  {&Texts::order, "5"},
                  {&Texts::gain, "20"},
                  {&Texts::gainUnit, "dB"}}),
         kMfb, tabFields("1000,5", "10000", "1e-8"), ",", 3, -10},
        {"Butterworth order 3 of passive sections", changed({{&Texts::order, "3"}}), kPassive,
         tabFields("1000", "0.01", "1e-7"), ".", 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case here uses method 2.
        const DesignPathStudy study = studyDesignPath(c.texts, c.tab, 2, c.fields, c.separator);
        ASSERT_TRUE(study.designed()) << study.failure;
        EXPECT_TRUE(study.problems.empty());
        EXPECT_EQ(study.stages.size(), c.stages);
        EXPECT_EQ(study.circuit->shape.stages.size(), c.stages);
        // The circuit holds one value per part of its shape.
        EXPECT_EQ(study.circuit->values.size(), study.circuit->shape.partCount());
        // The stages' DC gains multiply to the whole filter's signed gain. The tolerance is
        // relative, at 1e-12 times its size.
        const double product =
            std::accumulate(study.stages.begin(), study.stages.end(), 1.0,
                            [](double p, const PathStageRow& row) { return p * row.dcGain; });
        EXPECT_NEAR(product, c.gain, 1e-12 * std::abs(c.gain));
        // The report has the header and a block per stage; the curves the
        // tab's points, starting flat at the pass band's gain.
        EXPECT_GT(study.report.size(), 2 * c.stages);
        // Each curve has one point per chart frequency, 10000 of them.
        ASSERT_EQ(study.frequencies.size(), 10000U);
        ASSERT_EQ(study.gainDb.size(), 10000U);
        ASSERT_EQ(study.phaseDegrees.size(), 10000U);
        EXPECT_TRUE(std::ranges::is_sorted(study.frequencies));
        // The curve starts at the pass band's gain in dB: 20·log10(10) = 20 dB for the gain-of-10
        // cases, and 0 dB for unit gain.
        EXPECT_NEAR(study.gainDb.front(), 20 * std::log10(std::abs(c.gain)), 1e-3);
        // None of these families has zeros, so no notch frequencies are marked.
        EXPECT_TRUE(study.zeroFrequencies.empty());
        EXPECT_TRUE(study.netlist.has_value()) << study.netlistProblem;
    }
}

TEST(DesignPathStudy, MarksAnEllipticDesignsZerosWhereItsGainFalls) {
    const Texts texts = changed({{&Texts::family, "elliptic"},
                                 {&Texts::order, "5"},
                                 {&Texts::rippleDb, "0.1"},
                                 {&Texts::stopAttenuationDb, "60"}});
    const DesignPathStudy study =
        studyDesignPath(texts, kSallenKey, 1, tabFields("1000", "10000", "1e-8"), ".");
    ASSERT_TRUE(study.designed()) << study.failure;
    // An elliptic filter of order 5 has two notch sections, so two zero frequencies are marked.
    ASSERT_EQ(study.zeroFrequencies.size(), 2U);
    // The published zeros, 2.13626 and 3.33021 at a ripple edge of 1, keep
    // their ratio wherever fc lies.
    EXPECT_NEAR(study.zeroFrequencies[1] / study.zeroFrequencies[0], 3.33021 / 2.13626, 1e-5);
    for (const double zero : study.zeroFrequencies) {
        // The chart frequency nearest each zero is found by log distance, so the search is
        // measured in ratios rather than in hertz.
        const auto nearest = std::ranges::min_element(
            study.frequencies, std::less{}, [&](double f) { return std::abs(std::log(f / zero)); });
        const auto at = static_cast<std::size_t>(nearest - study.frequencies.begin());
        // Near each zero the gain must lie below the 60 dB of stop-band attenuation that was asked
        // for.
        EXPECT_LT(study.gainDb[at], -60.0) << "at " << zero << " Hz";
    }
}

// With standard values each part is a member of its kind's series, and the
// gain as built strays from the design's the less the finer the series;
// with none chosen the design stands alone.
TEST(DesignPathStudy, DrawsTheNearestStandardValuesAsBuilt) {
    const Texts texts =
        changed({{&Texts::family, "chebyshev"}, {&Texts::order, "6"}, {&Texts::gain, "10"}});
    const FieldTexts fields = tabFields("1000", "10000", "1e-8");
    // The lambda returns the largest difference in dB between the gain as built and the design's
    // gain over the pass band. The pair gives one series for each kind of part.
    const auto strayDb = [&](Series series) {
        const DesignPathStudy study =
            studyDesignPath(texts, kSallenKey, 1, fields, ".", {series, series});
        EXPECT_TRUE(study.designed()) << study.failure;
        // With the exact series, no standard curve or summary is made, and the stray is taken as
        // 0.
        if (series == Series::Exact) {
            EXPECT_TRUE(study.standardGainDb.empty());
            EXPECT_TRUE(study.standardSummary.empty());
            return 0.0;
        }
        EXPECT_EQ(study.standardGainDb.size(), study.frequencies.size());
        EXPECT_NE(study.standardSummary.find(seriesName(series)), std::string::npos);
        EXPECT_EQ(study.standardValues.size(), study.circuit->values.size());
        for (const double value : study.standardValues) {
            // Each standard value must round to itself exactly, which shows it is already a member
            // of its series.
            EXPECT_EQ(nearestStandardValue(value, series).standard.value, value);
        }
        double stray = 0;
        // The loop runs over the chart points up to fc, 1000 Hz.
        for (std::size_t i = 0; study.frequencies[i] <= 1000; ++i) {
            stray = std::max(stray, std::abs(study.standardGainDb[i] - study.gainDb[i]));
        }
        return stray;
    };
    EXPECT_EQ(strayDb(Series::Exact), 0.0);
    const double e6 = strayDb(Series::E6);
    const double e24 = strayDb(Series::E24);
    const double e192 = strayDb(Series::E192);
    // The coarser the series, the larger the stray: E6 above E24, E24 above E192, and E192 still
    // above zero.
    EXPECT_GT(e6, e24);
    EXPECT_GT(e24, e192);
    EXPECT_GT(e192, 0.0);

    // The notch stages' zeros move with their parts but stay deep.
    const DesignPathStudy elliptic =
        studyDesignPath(changed({{&Texts::family, "elliptic"}, {&Texts::order, "5"}}), kSallenKey,
                        1, fields, ".", {Series::E96, Series::E96});
    ASSERT_EQ(elliptic.standardGainDb.size(), elliptic.frequencies.size())
        << elliptic.standardSummary;
    // Built from E96 parts, the notches must still reach below -70 dB somewhere on the chart.
    EXPECT_LT(std::ranges::min(elliptic.standardGainDb), -70.0);
}

// The group delay from the poles is what the exact sweep's phase gives: over
// each two steps of the chart, its mean is the phase's fall over the
// frequency's rise (away from a notch, where the phase jumps); a Bessel
// filter normalised for delay has 1/(2 pi fc) at DC.
TEST(DesignPathStudy, GivesTheGroupDelayThePhaseHas) {
    const FieldTexts fields = tabFields("1000", "10000", "1e-8");
    const struct {
        const char* what;
        Texts texts;
    } cases[] = {
        {"Chebyshev order 7", changed({{&Texts::family, "chebyshev"}, {&Texts::order, "7"}})},
        {"Linkwitz-Riley order 2",
         changed({{&Texts::family, "linkwitz-riley"}, {&Texts::order, "2"}})},
        {"Linkwitz-Riley order 6",
         changed({{&Texts::family, "linkwitz-riley"}, {&Texts::order, "6"}})},
        {"Bessel order 5 for delay", changed({{&Texts::family, "bessel"},
                                              {&Texts::order, "5"},
                                              {&Texts::besselNormalisation, "delay"}})},
        {"elliptic order 6", changed({{&Texts::family, "elliptic"}, {&Texts::order, "6"}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const DesignPathStudy study = studyDesignPath(c.texts, kSallenKey, 1, fields, ".");
        ASSERT_TRUE(study.designed()) << study.failure;
        ASSERT_EQ(study.delaySeconds.size(), study.frequencies.size());
        int compared = 0;
        // Each interior point is compared through both of its neighbours, so the loop runs from
        // the second point to the one before last.
        for (std::size_t i = 1; i + 1 < study.frequencies.size(); ++i) {
            const double f = study.frequencies[i];
            const bool nearZero = std::ranges::any_of(
                study.zeroFrequencies, [f](double zero) { return std::abs(f / zero - 1) < 0.02; });
            // The phase between its neighbours, unwrapped.
            double step = study.phaseDegrees[i + 1] - study.phaseDegrees[i - 1];
            // The step is wrapped into [-180, 180] degrees, so a raw difference of 350° counts as
            // -10°.
            step -= 360 * std::round(step / 360);
            // Points within 2% of a zero, or where the phase still moves more than 90° after
            // wrapping, are skipped.
            if (nearZero || std::abs(step) > 90) {
                continue;
            }
            const double dw =
                2 * std::numbers::pi * (study.frequencies[i + 1] - study.frequencies[i - 1]);
            // The result is in seconds: the fall in radians over dω. A fall of 0.36° over 1 Hz is
            // 0.00628 rad over 6.283 rad/s, which gives 0.001 s.
            const double fromPhase = -step * std::numbers::pi / 180 / dw;
            // The delay's mean over the two steps, by Simpson's rule.
            const double mean = (study.delaySeconds[i - 1] + 4 * study.delaySeconds[i] +
                                 study.delaySeconds[i + 1]) /
                                6;
            // The tolerance is relative, at 0.1% of the mean delay.
            EXPECT_NEAR(mean, fromPhase, 1e-3 * mean) << f << " Hz";
            ++compared;
        }
        // Over 9000 of the roughly 9998 interior points must be compared, so the skipping stays
        // rare.
        EXPECT_GT(compared, 9000);
    }
    const DesignPathStudy bessel = studyDesignPath(cases[3].texts, kSallenKey, 1, fields, ".");
    // The delay at DC is 1/(2π·1000) ≈ 159.155 µs. Multiplying it by 2π·1000 must give 1 to within
    // 1e-12.
    EXPECT_NEAR(bessel.delaySeconds.front() * 2 * std::numbers::pi * 1000, 1, 1e-12);
}

// The step settles at the DC gain, jumps at once only where every section
// passes some of it straight through (an elliptic filter of even order), and
// overshoots as the closed form of a Butterworth pair says, e^(-pi).
TEST(DesignPathStudy, GivesTheStepResponse) {
    const FieldTexts fields = tabFields("1000", "10000", "1e-8");
    const struct {
        const char* what;
        Texts texts;
        TopologyKind tab;
        // jumps says whether the step's first sample is nonzero, compared with zero exactly.
        bool jumps;
    } cases[] = {
        {"elliptic order 5 with gain 2",
         changed({{&Texts::family, "elliptic"}, {&Texts::order, "5"}, {&Texts::gain, "2"}}),
         kSallenKey, false},
        {"elliptic order 4, inverted",
         changed({{&Texts::family, "elliptic"}, {&Texts::order, "4"}}), kSallenKey, true},
        {"Chebyshev order 7 with gain 10, inverting",
         changed({{&Texts::family, "chebyshev"}, {&Texts::order, "7"}, {&Texts::gain, "10"}}), kMfb,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const DesignPathStudy study = studyDesignPath(c.texts, c.tab, 1, fields, ".");
        ASSERT_TRUE(study.designed()) << study.failure;
        ASSERT_EQ(study.stepValues.size(), study.stepTimes.size());
        ASSERT_GT(study.stepValues.size(), 1000U);
        const double dc =
            std::accumulate(study.stages.begin(), study.stages.end(), 1.0,
                            [](double p, const PathStageRow& row) { return p * row.dcGain; });
        // The last sample must lie within 0.1% of the product of the stages' DC gains, including
        // its sign for the inverting cases.
        EXPECT_NEAR(study.stepValues.back(), dc, 1e-3 * std::abs(dc));
        EXPECT_EQ(study.stepValues.front() != 0, c.jumps);
        EXPECT_TRUE(std::ranges::is_sorted(study.stepTimes));
    }
    const DesignPathStudy pair =
        studyDesignPath(changed({{&Texts::order, "2"}}), kSallenKey, 1, fields, ".");
    // Unit gain: the step settles at 1.
    const double overshoot = std::ranges::max(pair.stepValues) - 1;
    // e^(-π) ≈ 0.0432, so the peak is about 1.0432.
    EXPECT_NEAR(overshoot, std::exp(-std::numbers::pi), 1e-5);
}

// Each stage's output peak against the filter's, as the window lists it:
// for headroom no inner output peaks above the filter's (on the
// multiple-feedback tab each peaks exactly as high), and all of the gain in
// the first of stages in falling Q makes one peak well above it. The
// figures are the plan's exact peaks; the signal-level study, solving the
// circuit as sized on the chart's frequencies, finds the same.
TEST(DesignPathStudy, SaysHowHighEachStagesOutputPeaks) {
    const FieldTexts fields = tabFields("1000", "10000", "1e-8");
    const struct {
        const char* what;
        Texts texts;
        TopologyKind tab;
        // atMost chooses the direction of the bound. 1e-9 allows for rounding above 0 dB, and 6 dB
        // means the highest inner output peaks at about twice the filter's output.
        double highestInnerDb;  // at most (for headroom) or at least
        bool atMost;
    } cases[] = {
        {"for headroom, multiple-feedback",
         changed({{&Texts::family, "chebyshev"}, {&Texts::order, "6"}, {&Texts::gain, "10"}}), kMfb,
         1e-9, true},
        {"for headroom, Sallen-Key",
         changed({{&Texts::family, "chebyshev"}, {&Texts::order, "7"}, {&Texts::gain, "10"}}),
         kSallenKey, 1e-9, true},
        {"all in the first, falling Q",
         changed({{&Texts::family, "chebyshev"},
                  {&Texts::order, "6"},
                  {&Texts::gain, "10"},
                  {&Texts::gainSplit, "all-in-first"},
                  {&Texts::stageOrder, "falling-q"}}),
         kMfb, 6, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const DesignPathStudy study = studyDesignPath(c.texts, c.tab, 1, fields, ".");
        ASSERT_TRUE(study.designed()) << study.failure;
        // The last stage's output is the filter's output, so its peak against the filter's is 0
        // dB.
        ASSERT_TRUE(study.stages.back().outputPeakDb);
        EXPECT_NEAR(*study.stages.back().outputPeakDb, 0, 1e-12);
        // The running maximum starts far below any peak in dB, so the first inner stage always
        // replaces it.
        double highest = -1e300;
        // The last stage is left out, so only the inner outputs are compared with the bound.
        for (std::size_t i = 0; i + 1 < study.stages.size(); ++i) {
            ASSERT_TRUE(study.stages[i].outputPeakDb);
            highest = std::max(highest, *study.stages[i].outputPeakDb);
            // On the multiple-feedback tab, each inner output must peak at 0 dB within 1e-9, not
            // merely below it.
            if (c.tab == kMfb && c.atMost) {
                EXPECT_NEAR(*study.stages[i].outputPeakDb, 0, 1e-9);
            }
        }
        EXPECT_TRUE(c.atMost ? highest <= c.highestInnerDb : highest >= c.highestInnerDb)
            << highest;

        // The sized circuit's shape and values are solved at the study's own chart frequencies.
        const SignalLevelStudy levels =
            studySignalLevels({study.circuit->shape, study.circuit->values, CircuitModel{},
                               OpAmpSwing{}, 1.0, study.frequencies, std::nullopt});
        // One op amp per stage is expected, in stage order, so index i pairs each op amp with its
        // stage row.
        ASSERT_EQ(levels.opAmps.size(), study.stages.size());
        const double output = levels.opAmps.back().output.value;
        for (std::size_t i = 0; i < study.stages.size(); ++i) {
            // Each op amp's output peak over the last one's, in dB, must be within 0.02 dB of the
            // stage's listed figure.
            EXPECT_NEAR(20 * std::log10(levels.opAmps[i].output.value / output),
                        *study.stages[i].outputPeakDb, 0.02)
                << levels.opAmps[i].designator;
        }
    }
}

// A ladder takes fc alone from the tab, not the part its method fixes, and
// passes RL / (RS + RL) at DC. (Its gain as built is held to its prototype
// by the circuit's tests, and its netlist run in ngspice.)
TEST(DesignPathStudy, BuildsALadderBetweenItsTerminations) {
    // The resistance and capacitance texts are not numbers. A ladder that read them would report a
    // "Cannot convert" problem, so designed() also checks that only fc is taken from the tab.
    const FieldTexts fields = tabFields("1000", "not read", "not read");
    const struct {
        const char* what;
        Texts texts;
        std::vector<std::string> arms;
        // With equal terminations, RL / (RS + RL) is 0.5. With a load of 100 Ω, twice a 50 Ω
        // source, it is 100 / 150 = 2/3.
        double dcGain;
    } cases[] = {
        {"Chebyshev order 5, T",
         changed({{&Texts::family, "chebyshev"},
                  {&Texts::order, "5"},
                  {&Texts::passiveCircuit, "ladder-t"}}),
         {"series L", "shunt C", "series L", "shunt C", "series L"},
         0.5},
        {"Butterworth order 3, T, into twice the source",
         changed({{&Texts::order, "3"},
                  {&Texts::passiveCircuit, "ladder-t"},
                  {&Texts::loadOhms, "100"}}),
         {"series L", "shunt C", "series L"},
         2.0 / 3},
        {"elliptic order 5, Pi",
         changed({{&Texts::family, "elliptic"},
                  {&Texts::order, "5"},
                  {&Texts::rippleDb, "0.1"},
                  {&Texts::cutoff, "pass-band-edge"},
                  {&Texts::passiveCircuit, "ladder-pi"}}),
         {"shunt C", "trap", "shunt C", "trap", "shunt C"},
         0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The first series is for the inductors and the second for the capacitors, as the summary
        // text checked below reads.
        const DesignPathStudy study =
            studyDesignPath(c.texts, kPassive, 1, fields, ".", {Series::E24, Series::E12});
        ASSERT_TRUE(study.designed()) << study.failure;
        EXPECT_EQ(study.tabFigures, "From the tab: fc = 1000 Hz.");
        EXPECT_TRUE(study.standardSummary.starts_with("Nearest E24 inductors and E12 capacitors"))
            << study.standardSummary;
        std::vector<std::string> arms;
        for (const PathStageRow& row : study.stages) {
            // The first cell of each stage row names the arm, giving the ladder's arms from input
            // to output.
            arms.push_back(row.cells[0]);
        }
        EXPECT_EQ(arms, c.arms);
        // The report must hold a line naming T or Pi, according to whether the first arm is a
        // series L.
        EXPECT_NE(std::ranges::find(
                      study.report,
                      "  ladder := " + std::string(c.arms[0] == "series L" ? "series L first (T)"
                                                                           : "shunt C first (Pi)")),
                  study.report.end());
        EXPECT_EQ(study.frequencies.size(), 10000u);
        // The step settles at the divider's DC gain, to within 0.001 absolute.
        EXPECT_NEAR(study.stepValues.back(), c.dcGain, 1e-3);
        EXPECT_TRUE(study.netlist) << study.netlistProblem;
    }
}

// The load a refused ladder is offered, typed back as the message gives
// it, builds the ladder.
TEST(DesignPathStudy, TheLoadOfferedForALadderBuildsIt) {
    Texts texts = changed({{&Texts::family, "chebyshev"},
                           {&Texts::order, "6"},
                           {&Texts::passiveCircuit, "ladder-pi"}});
    const FieldTexts fields = tabFields("1000", "10000", "1e-8");
    // An even-order Chebyshev ladder between equal terminations is refused, and the message offers
    // a load that would work.
    const DesignPathStudy refused = studyDesignPath(texts, kPassive, 2, fields, ".");
    // Exactly one problem is expected, so the offered load is the only thing to correct.
    ASSERT_EQ(refused.problems.size(), 1u);
    const std::string& message = refused.problems.front().message;
    const std::string said = "That is RL = ";
    const std::size_t at = message.find(said);
    ASSERT_NE(at, std::string::npos) << message;
    // The text is taken from just after "That is RL = " up to the next space. If no space follows,
    // find gives npos and substr takes the rest of the message.
    texts.loadOhms =
        message.substr(at + said.size(), message.find(' ', at + said.size()) - (at + said.size()));
    // The same texts are studied again with only the load replaced by the offered text.
    const DesignPathStudy built = studyDesignPath(texts, kPassive, 2, fields, ".");
    EXPECT_TRUE(built.designed()) << texts.loadOhms << ": " << built.failure
                                  << (built.problems.empty() ? "" : built.problems[0].message);
}

}  // namespace
}  // namespace tessaron
