// SPDX-License-Identifier: GPL-3.0-or-later

#include "studies/views/path_circuit.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/path_texts.h"

namespace tessaron {
namespace {

using Texts = DesignPathTexts;
constexpr auto* changed = &testing::changedPath;
using testing::tabFields;

DesignPathStudy pathStudy(const Texts& texts, TopologyKind tab, const SeriesChoice& series) {
    return studyDesignPath(texts, tab, 1, tabFields("20000", "10000", "1e-3"), ".", series);
}

// The Build window's reading: a real op-amp, sections connected between 1 kΩ
// and 10 kΩ.
CircuitReading realReading() {
    CircuitModel model;
    model.opAmp = {OpAmpKind::Real, 1e6, 100, 0};
    model.loadedSections = true;
    model.termination = {1000, 10000};
    return {{}, model, "", false};
}

// What the companions take of a design-path design: its stages, the values
// the series chosen give them, the Build window's circuit for a cascade and
// a ladder's own terminations for a ladder; and why, where they take none.
TEST(PathCircuit, TakesThePathsStagesValuesAndTheCircuitThatFitsThem) {
    const Texts chebyshev = changed({{&Texts::family, "chebyshev"},
                                     {&Texts::order, "5"},
                                     {&Texts::rippleDb, "0.1"},
                                     {&Texts::gain, "10"}});
    const Texts ladder = changed({{&Texts::family, "butterworth"},
                                  {&Texts::order, "3"},
                                  {&Texts::passiveCircuit, "ladder-pi"}});
    const SeriesChoice exact{Series::Exact, Series::Exact};
    const SeriesChoice standard{Series::E24, Series::E12};
    const Termination ladderEnds{50, 50};
    const struct {
        const char* what;
        Texts texts;
        TopologyKind tab;
        SeriesChoice series;
        CircuitReading reading;
        const char* problem;  // the problem's first words, "" for none
        bool standardValues;
        std::optional<Termination> termination;  // none: the reading's
    } cases[] = {
        {"a cascade, exact", chebyshev, kindOf<SallenKey>, exact, realReading(), "", false, {}},
        {"a cascade, rounded",
         chebyshev,
         kindOf<MultipleFeedback>,
         standard,
         realReading(),
         "",
         true,
         {}},
        {"a ladder keeps its ends", ladder, kindOf<Passive>, standard, realReading(), "", true,
         ladderEnds},
        {"an unreadable circuit",
         chebyshev,
         kindOf<SallenKey>,
         exact,
         CircuitReading{{}, std::nullopt, "GBW is empty.", false},
         "The Build window's op-amp or circuit cannot be used: GBW is empty.",
         false,
         {}},
        {"no design",
         changed({{&Texts::order, "13"}}),
         kindOf<SallenKey>,
         exact,
         realReading(),
         "The design path has no design to study: ",
         false,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const DesignPathStudy study = pathStudy(c.texts, c.tab, c.series);
        BuildChoices choices;
        choices.series = c.series;
        const BuiltCircuit built = pathBuiltCircuit(study, choices, c.reading);
        if (*c.problem != '\0') {
            ASSERT_TRUE(built.problem);
            EXPECT_TRUE(built.problem->starts_with(c.problem)) << *built.problem;
            EXPECT_TRUE(built.values.empty());
            continue;
        }
        ASSERT_FALSE(built.problem) << *built.problem;
        ASSERT_TRUE(study.designed());
        EXPECT_EQ(built.shape.stages.size(), study.circuit->shape.stages.size());
        EXPECT_EQ(built.values, c.standardValues ? study.standardValues : study.circuit->values);
        EXPECT_NE(built.values, c.standardValues ? study.circuit->values : study.standardValues);
        const Termination expected = c.termination.value_or(c.reading.model->termination);
        EXPECT_EQ(built.model.termination.sourceOhms, expected.sourceOhms);
        EXPECT_EQ(built.model.termination.loadOhms, expected.loadOhms);
        EXPECT_TRUE(built.model.loadedSections);
        EXPECT_EQ(built.frequencies, study.frequencies);
        EXPECT_DOUBLE_EQ(built.cutoffHz, 20000);
    }
}

// The Build window's table of a path design: each stage's parts by their
// designators across the cascade, then its fn and Q, which a pair gives (a
// notch stage's and a third-order stage's solved from the circuit, as the
// exact path sized them) and a real pole does not; the parts list holds the
// same parts; a circuit that cannot be read leaves the netlist unwritten,
// with its reason.
TEST(PathCircuit, TheBuildTableListsEveryPartAndEachPairsFigures) {
    const struct {
        const char* what;
        Texts texts;
    } cases[] = {
        {"Chebyshev, a real pole",
         changed({{&Texts::family, "chebyshev"}, {&Texts::order, "5"}, {&Texts::gain, "10"}})},
        {"elliptic, notch stages",
         changed({{&Texts::family, "elliptic"}, {&Texts::order, "5"}, {&Texts::gain, "2"}})},
        {"Bessel, a third-order stage",
         changed(
             {{&Texts::family, "bessel"}, {&Texts::order, "5"}, {&Texts::fewestOpAmps, "yes"}})},
    };
    BuildChoices choices;
    choices.series = {Series::E24, Series::E12};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const DesignPathStudy study = pathStudy(c.texts, kindOf<SallenKey>, choices.series);
        ASSERT_TRUE(study.designed()) << study.failure;
        const BuildStudy build = studyPathBuild(study, choices, realReading(), ".");
        EXPECT_EQ(build.status, "");
        EXPECT_FALSE(build.netlistProblem) << *build.netlistProblem;
        EXPECT_NE(build.summary.find("Op-amp: "), std::string::npos) << build.summary;
        // Each stage's fn and Q, and with the real op-amp its figures with it
        // and the GBW it needs.
        const std::size_t stages = study.circuit->shape.stages.size();
        ASSERT_EQ(build.rows.size(), study.circuit->values.size() + 5 * stages);
        std::size_t row = 0;
        for (std::size_t stage = 0; stage < stages; ++stage) {
            const StageShape& kind = study.circuit->shape.stages[stage];
            for (std::size_t part = 0; part < kind.parts.size(); ++part, ++row) {
                EXPECT_TRUE(
                    build.rows[row].item.ends_with(" (" + std::string(kind.parts[part].name) + ")"))
                    << build.rows[row].item;
                const std::string designator =
                    build.rows[row].item.substr(0, build.rows[row].item.find(' '));
                EXPECT_NE(build.partsListCsv.find(designator), std::string::npos) << designator;
            }
            EXPECT_EQ(build.rows[row].item, "fn");
            const PathStageRow& own = study.stages[stage];
            EXPECT_EQ(build.rows[row].exact == "n/a", own.naturalHz == 0) << kind.name;
            const auto& figures = build.built.build.stages[stage].exact;
            EXPECT_EQ(figures.has_value(), own.naturalHz != 0) << kind.name;
            if (figures) {
                EXPECT_NEAR(figures->naturalFrequency / own.naturalHz, 1, 1e-9) << kind.name;
                EXPECT_NEAR(figures->quality / own.quality, 1, 1e-9) << kind.name;
            }
            row += 2;
            EXPECT_EQ(build.rows[row].item, "fn, real op-amp");
            EXPECT_EQ(build.rows[row].exact == "n/a", own.naturalHz == 0) << kind.name;
            EXPECT_EQ(build.rows[row + 2].item, "minimum GBW");
            EXPECT_EQ(build.rows[row + 2].exact == "n/a", own.naturalHz == 0) << kind.name;
            row += 3;
        }
    }

    // "Compensate": the parts rounded are the compensated ones, in the Build
    // window and in the circuit the other companions study.
    CircuitReading compensating = realReading();
    compensating.compensate = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const DesignPathStudy study = pathStudy(c.texts, kindOf<SallenKey>, choices.series);
        const BuildStudy build = studyPathBuild(study, choices, compensating, ".");
        ASSERT_TRUE(build.built.compensation);
        EXPECT_EQ(build.compensationRows.size(), study.circuit->values.size());
        EXPECT_NE(build.summary.find(build.compensationText), std::string::npos);
        EXPECT_EQ(pathBuiltCircuit(study, choices, compensating).values,
                  build.built.build.chosenValues);
        EXPECT_NE(build.built.compensation->values, study.circuit->values);
        for (std::size_t i = 0; i < build.built.build.parts.size(); ++i) {
            EXPECT_EQ(build.built.build.parts[i].exact, build.built.compensation->values[i]);
        }
    }

    const DesignPathStudy study = pathStudy(cases[0].texts, kindOf<SallenKey>, choices.series);
    const CircuitReading unread{{}, std::nullopt, "GBW is empty.", false};
    const BuildStudy unbuilt = studyPathBuild(study, choices, unread, ".");
    EXPECT_EQ(unbuilt.status, unusableCircuitText(unread));
    EXPECT_EQ(unbuilt.netlistProblem, unbuilt.status);
}

// The curves of a path design with notches: with every part exact and the
// circuit as the design takes it, its response as built is the exact path's
// own sweep down into the notches; rounded, its band holds the standard
// values' cutoff among its trials'.
TEST(PathCircuit, TheBuildCurvesOfZerosAreThePathsOwnAndTheirBand) {
    const CircuitReading asDesigned{{}, CircuitModel{}, "", false};
    const struct {
        const char* what;
        Texts texts;
        TopologyKind tab;
    } cases[] = {
        {"active elliptic, notch stages",
         changed({{&Texts::family, "elliptic"}, {&Texts::order, "5"}, {&Texts::gain, "2"}}),
         kindOf<SallenKey>},
        {"elliptic ladder",
         changed({{&Texts::family, "elliptic"},
                  {&Texts::order, "5"},
                  {&Texts::passiveCircuit, "ladder-pi"}}),
         kindOf<Passive>},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const Series series : {Series::Exact, Series::E96}) {
            const DesignPathStudy study = pathStudy(c.texts, c.tab, {series, series});
            ASSERT_TRUE(study.designed()) << study.failure;
            ASSERT_FALSE(study.zeroFrequencies.empty());
            BuildChoices choices;
            choices.series = {series, series};
            const BuildStudy build = studyPathBuild(study, choices, asDesigned, ".");
            ASSERT_TRUE(build.curves) << build.status;
            const BuildCurves& curves = *build.curves;
            ASSERT_EQ(curves.standardResponse.fault, ResponseFault::None);
            EXPECT_FALSE(build.summary.empty());
            if (series == Series::Exact) {
                const std::vector<double>& gain = curves.standardResponse.curves.gainDb;
                for (std::size_t p = 0; p < study.frequencies.size(); ++p) {
                    const double tolerance = study.gainDb[p] > -100 ? 1e-6 : 1e-3;
                    EXPECT_NEAR(gain[p], study.gainDb[p], tolerance) << study.frequencies[p];
                }
                continue;
            }
            BandOptions options = curves.bandOptions;
            options.trials = 40;
            const ToleranceBand band = toleranceBand(curves.band, build.frequencies, options);
            ASSERT_EQ(band.fault, BandFault::None);
            const auto cutoff = halfPowerFrequency(curves.standard, build.frequencies);
            ASSERT_TRUE(cutoff && band.lowestCutoff && band.highestCutoff);
            EXPECT_LE(*band.lowestCutoff, *cutoff);
            EXPECT_GE(*band.highestCutoff, *cutoff);
            EXPECT_LT(*band.lowestCutoff, *band.highestCutoff);
        }
    }
}

// The sensitivities of a path design's parts. Stages of a tab's own kind
// have the tab's figures (its closed-form formulas against the path's
// differences on the circuit); a real pole and a ladder's arms have no fn
// or Q, and a ladder's parts share the band through the ladder's gain. The
// parts of a notch stage and of a ladder's trap have S fz.
TEST(PathCircuit, EveryPartOfThePathHasItsSensitivities) {
    const struct {
        const char* what;
        Texts texts;
        TopologyKind tab;
        int withoutPair;  // parts whose stage has no pole pair
        int withZero;     // parts of a stage or trap with a notch: S fz
    } cases[] = {
        {"Sallen-Key Butterworth, the tab's stages",
         changed({{&Texts::family, "butterworth"}, {&Texts::order, "4"}}), kindOf<SallenKey>, 0, 0},
        {"elliptic, notch stages and a real pole",
         changed({{&Texts::family, "elliptic"}, {&Texts::order, "5"}, {&Texts::gain, "2"}}),
         kindOf<SallenKey>, -1, 2 * 7},
        {"elliptic ladder",
         changed({{&Texts::family, "elliptic"},
                  {&Texts::order, "5"},
                  {&Texts::passiveCircuit, "ladder-pi"}}),
         kindOf<Passive>, -2, 2 * 2},
    };
    BuildChoices choices;
    choices.series = {Series::E24, Series::E12};
    const CircuitReading asDesigned{{}, CircuitModel{}, "", false};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const DesignPathStudy study = pathStudy(c.texts, c.tab, choices.series);
        ASSERT_TRUE(study.designed()) << study.failure;
        const PathCircuit& circuit = *study.circuit;
        const BuildStudy build = studyPathBuild(study, choices, asDesigned, ".");
        ASSERT_EQ(build.sensitivityRows.size(), circuit.values.size());
        double shares = 0;
        int withoutPair = 0;
        int withZero = 0;
        for (const SensitivityTableRow& row : build.sensitivityRows) {
            shares += row.cells[6].key;
            withoutPair += row.cells[4].text == "n/a";
            withZero += row.cells[kZeroSensitivityColumn].text != "n/a";
            EXPECT_EQ(row.cells[3].text == "n/a", row.cells[4].text == "n/a");
        }
        EXPECT_NEAR(shares, 1, 1e-12);
        EXPECT_EQ(withZero, c.withZero);
        if (c.withoutPair == -2) {  // every part of a ladder
            EXPECT_EQ(withoutPair, static_cast<int>(circuit.values.size()));
            EXPECT_EQ(build.qualityMover, "");
            continue;
        }
        if (c.withoutPair == -1) {  // the real pole's stage alone
            ASSERT_EQ(circuit.shape.stages.size(), 3u);
            int realPole = 0;
            for (std::size_t stage = 0; stage < 3; ++stage) {
                const StageShape& kind = circuit.shape.stages[stage];
                const auto stageValues =
                    std::span(circuit.values)
                        .subspan(circuit.shape.firstPart(static_cast<int>(stage)),
                                 kind.parts.size());
                realPole +=
                    pairFigures(kind, stageValues) ? 0 : static_cast<int>(kind.parts.size());
            }
            EXPECT_GT(realPole, 0);
            EXPECT_EQ(withoutPair, realPole);
            EXPECT_FALSE(build.qualityMover.empty());
            continue;
        }
        EXPECT_EQ(withoutPair, 0);
        const TopologyKind tab = c.tab;
        for (const StageShape& stage : circuit.shape.stages) {
            ASSERT_EQ(stage.name, cascadeShape(tab, 1).stages[0].name);
        }
        const std::vector<double> values = valuesOf(build.shownParts);
        const std::vector<double> tolerances =
            partTolerances(tab, values.size(), choices.tolerances);
        const Sensitivities own = partSensitivities(tab, values, tolerances, circuit.fc);
        const Sensitivities path =
            partSensitivities(circuit.shape, values, tolerances, circuit.fc, circuit.model);
        ASSERT_EQ(path.parts.size(), own.parts.size());
        for (std::size_t i = 0; i < own.parts.size(); ++i) {
            EXPECT_NEAR(path.parts[i].naturalFrequency, own.parts[i].naturalFrequency, 1e-8) << i;
            EXPECT_NEAR(path.parts[i].quality, own.parts[i].quality, 1e-8) << i;
            EXPECT_NEAR(path.parts[i].gainAtFc, own.parts[i].gainAtFc, 1e-8) << i;
            EXPECT_NEAR(path.parts[i].bandShare, own.parts[i].bandShare, 1e-8) << i;
        }
    }
}

}  // namespace
}  // namespace tessaron
