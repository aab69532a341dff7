// SPDX-License-Identifier: GPL-3.0-or-later

#include "studies/views/build_study.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <variant>
#include <vector>

#include "engine/coefficient_tables.h"
#include "studies/responses/design_biquads.h"
#include "studies/responses/size_design.h"
#include "tests/support/best_fit_example.h"
#include "tests/support/design_at_1khz.h"

namespace tessaron {
namespace {

// Chebyshev order 4 at 1 kHz as a run sizes it: multiple-feedback "Fix Rx"
// 10 kΩ, Sallen-Key "Fix R" 10 kΩ, passive "Fix C" 10 nF.
DesignParts chebyshev4(TopologyKind topology) {
    CoefficientTables tables;
    tables.Fill();
    return sizeDesign(tables, topology, testing::requestAt1kHz(),
                      topology == kindOf<Passive> ? 2 : 1, Chebyshev, 4);
}

struct StudyCase {
    const char* name;
    TopologyKind topology;
    CircuitDocument circuit;
    Series capacitors;
    // One per field: whether it says why its text cannot be used.
    std::vector<bool> fieldSaysWhy;
    bool drawn;  // curves, a summary and a band to run
    bool compensated;
    std::size_t opAmpRows;
    // What the status starts with; empty where it says nothing.
    std::string statusStart;
};

CircuitDocument opAmp(bool asBuilt, const char* gbw, bool compensate = false) {
    CircuitDocument c = CircuitDocument::defaults();
    c.asBuilt = asBuilt;
    c.opAmp.gbw = gbw;
    c.compensate = compensate;
    return c;
}

CircuitDocument termination(const char* source, const char* load) {
    CircuitDocument c = CircuitDocument::defaults();
    c.asBuilt = true;
    c.sourceResistance = source;
    c.loadResistance = load;
    return c;
}

const StudyCase kCases[] = {
    {"ideal op-amp",
     kindOf<MultipleFeedback>,
     CircuitDocument::defaults(),
     Series::E12,
     {false, false, false},
     true,
     false,
     0,
     ""},
    {"a GBW that cannot be read, not used",
     kindOf<MultipleFeedback>,
     opAmp(false, "fast"),
     Series::E12,
     {true, false, false},
     true,
     false,
     0,
     ""},
    {"a GBW that cannot be read, used",
     kindOf<MultipleFeedback>,
     opAmp(true, "fast"),
     Series::E12,
     {true, false, false},
     false,
     false,
     0,
     "The gain-bandwidth product"},
    {"a real op-amp",
     kindOf<SallenKey>,
     opAmp(true, "1 MHz"),
     Series::E24,
     {false, false, false},
     true,
     false,
     2,
     ""},
    {"a real op-amp compensated for",
     kindOf<MultipleFeedback>,
     opAmp(true, "1 MHz", true),
     Series::Exact,
     {false, false, false},
     true,
     true,
     2,
     ""},
    {"compensation without the real op-amp",
     kindOf<MultipleFeedback>,
     opAmp(false, "1 MHz", true),
     Series::E12,
     {false, false, false},
     true,
     false,
     0,
     ""},
    {"connected sections",
     kindOf<Passive>,
     termination("600", "10k"),
     Series::E12,
     {false, false},
     true,
     false,
     0,
     ""},
    {"a load of nothing",
     kindOf<Passive>,
     termination("600", "0"),
     Series::E12,
     {false, true},
     false,
     false,
     0,
     "The load resistance"},
};

TEST(BuildStudy, ReturnsWhatTheWindowShowsForTheDesignAndChoices) {
    for (const StudyCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const DesignParts parts = chebyshev4(c.topology);
        BuildChoices choices;
        choices.series.capacitors = c.capacitors;
        const BuildStudy study = studyBuild(parts, 1, choices, c.circuit, ".");
        const CircuitReading& reading = study.built.circuit;
        // The fields in the order the window shows them.
        const std::vector<std::string_view> keys =
            hasOpAmp(c.topology)
                ? std::vector<std::string_view>{"gbw", "a0-db", "input-capacitance-pf"}
                : std::vector<std::string_view>{"source", "load"};
        ASSERT_EQ(keys.size(), c.fieldSaysWhy.size());
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const bool saysWhy = std::ranges::any_of(reading.findings, [&](const Finding& f) {
                return f.field == keys[i] && f.severity == Severity::Error;
            });
            EXPECT_EQ(saysWhy, c.fieldSaysWhy[i]) << keys[i];
        }
        EXPECT_EQ(study.curves.has_value(), c.drawn);
        EXPECT_EQ(!study.summary.empty(), c.drawn);
        EXPECT_EQ(study.built.compensation.has_value(), c.compensated);
        EXPECT_EQ(!study.compensationRows.empty(), c.compensated);
        EXPECT_EQ(study.opAmpRows.size(), c.opAmpRows);
        EXPECT_EQ(study.status.substr(0, c.statusStart.size()), c.statusStart);
        EXPECT_EQ(study.status.empty(), c.statusStart.empty());
        // Every part and each stage's fn and Q, and with the real op-amp
        // its fn, Q and minimum GBW again.
        const std::size_t perStage = partSpecs(c.topology).size() + 2 + (c.opAmpRows ? 3 : 0);
        EXPECT_EQ(study.rows.size(), perStage * 2);
        EXPECT_EQ(study.shownParts.size(), parts.values.size());
        EXPECT_EQ(study.sensitivityRows.size(), parts.values.size());
        if (c.drawn) {
            EXPECT_EQ(study.curves->band.values, study.built.build.chosenValues);
            EXPECT_EQ(study.curves->standardResponse.curves.gainDb.size(),
                      parts.frequencies.size());
            // The summary names the part that moves Q most, and what was
            // compensated.
            EXPECT_NE(study.summary.find(study.qualityMover), std::string::npos);
            EXPECT_NE(study.summary.find(study.compensationText), std::string::npos);
        }
        // The cheap check says what writing the netlist says.
        const auto netlist = builtNetlist(parts, study.built);
        EXPECT_EQ(study.netlistProblem.has_value(),
                  std::holds_alternative<NetlistRefusal>(netlist));
        if (study.netlistProblem) {
            EXPECT_EQ(*study.netlistProblem, std::get<NetlistRefusal>(netlist).reason);
        }
    }
}

// Compensated parts are what the series round: with "Exact" they are built
// at the compensated values, not the design's.
TEST(BuildStudy, TheSeriesRoundTheCompensatedParts) {
    const DesignParts parts = chebyshev4(kindOf<MultipleFeedback>);
    BuildChoices exact;
    exact.series = {Series::Exact, Series::Exact};
    const BuildStudy study = studyBuild(parts, 1, exact, opAmp(true, "100k", true), ".");
    ASSERT_TRUE(study.built.compensation.has_value());
    EXPECT_EQ(study.built.build.chosenValues, study.built.compensation->values);
    EXPECT_NE(study.built.build.chosenValues, parts.values);
}

// "Real", "Compensate" and "Best fit" together: the fit is judged by the
// op-amp, so every stage of the README's example, the highest-Q one too,
// has with that op-amp the design's own fn and Q within 0.25 %, where the
// parts compensated and then fitted as if ideal left Unit 3 0.94 % low.
TEST(BuildStudy, RealCompensatedBestFitMeetsTheDesignWithTheOpAmp) {
    const DesignParts parts = testing::chebyshev8MultipleFeedback();
    const BuildStudy study = testing::bestFitExampleStudy(parts);
    ASSERT_EQ(study.opAmpRows.size(), 4u);
    for (const OpAmpStageRow& row : study.opAmpRows) {
        SCOPED_TRACE("Unit " + std::to_string(row.stage));
        const BiquadFigures design =
            figuresOf(stageBiquad(parts.topology, parts.stageValues(row.stage)));
        ASSERT_TRUE(row.standard.has_value());
        EXPECT_NEAR(row.standard->naturalFrequency / design.naturalFrequency, 1, 0.0025);
        EXPECT_NEAR(row.standard->quality / design.quality, 1, 0.0025);
    }
    EXPECT_TRUE(study.built.build.keptNearest.empty());
    EXPECT_EQ(study.fitText, "");
}

struct FitNoteCase {
    const char* name;
    PartBounds bounds;
    const char* says;  // what the summary says of the fit; "" for nothing
};

// Bounds that leave a stage no fit, or that cannot be used, are said in
// words in the summary; bounds with room say nothing.
TEST(BuildStudy, TheSummarySaysWhatTheBoundsLeaveUnfitted) {
    const DesignParts parts = chebyshev4(kindOf<SallenKey>);
    const FitNoteCase cases[] = {
        {"room", defaultBounds(kindOf<SallenKey>), ""},
        {"resistors of a few ohms",
         {{1, 10}, {100e-12, 1e-6}, {}},
         "Unit 0 and Unit 1 keep each part's nearest standard value: within the bounds "
         "(resistors 1 Ω to 10 Ω, capacitors 100 pF to 1 µF) no standard values come as close."},
        {"reversed",
         {{1e3, 100e3}, {1e-6, 100e-12}, {}},
         "The bounds of the capacitors are not a range of positive values from the least to the "
         "most. The best fit keeps each part's nearest standard value."},
    };
    for (const FitNoteCase& c : cases) {
        SCOPED_TRACE(c.name);
        BuildChoices choices;
        choices.rounding = Rounding::BestFit;
        choices.bounds = c.bounds;
        const BuildStudy study = studyBuild(parts, 1, choices, CircuitDocument::defaults(), ".");
        EXPECT_EQ(study.fitText, c.says);
        EXPECT_NE(study.summary.find(c.says), std::string::npos) << study.summary;
    }
}

// The band's summary adds the trials' figures to the one shown before.
TEST(BuildStudy, TheSummaryWithTheBandAddsTheTrials) {
    const DesignParts parts = chebyshev4(kindOf<SallenKey>);
    const BuildStudy study = studyBuild(parts, 1, BuildChoices{}, CircuitDocument::defaults(), ",");
    ASSERT_TRUE(study.curves.has_value());
    BandOptions options = study.curves->bandOptions;
    options.trials = 20;
    const ToleranceBand band = toleranceBand(study.curves->band, study.frequencies, options);
    const std::string withBand = buildSummary(study, &band, ",");
    EXPECT_EQ(buildSummary(study, nullptr, ","), study.summary);
    EXPECT_NE(withBand, study.summary);
    EXPECT_NE(withBand.find("trials"), std::string::npos) << withBand;
}

}  // namespace
}  // namespace tessaron
