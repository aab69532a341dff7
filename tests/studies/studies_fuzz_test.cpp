// SPDX-License-Identifier: GPL-3.0-or-later

// Randomised extreme designs through every study the Build window and the
// response charts make of a design, with a fixed seed: part values from
// 1e-300 to 1e300, denormals and parts equal to the one before, fc from
// 1e-100 to 1e100 Hz, ideal and real op-amps of any GBW. Under the sanitizers
// (build-asan) this is where an out-of-bounds read or an undefined operation
// shows. Every case must keep what the studies promise: no "inf" or "nan"
// in any text, a series value or minimum GBW whose digits are its value, a
// minimum GBW that meets 1 % there and at the highest GBW, sensitivities
// and noise figures that are numbers, signal levels that are numbers, and no
// call that runs away.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <random>
#include <regex>
#include <string>
#include <variant>
#include <vector>

#include "studies/as_built/build_table.h"
#include "studies/as_built/opamp_build.h"
#include "studies/as_built/part_sensitivity.h"
#include "studies/as_built/sensitivity_table.h"
#include "studies/as_built/standard_build.h"
#include "studies/circuit/circuit_model.h"
#include "studies/circuit/spice_netlist.h"
#include "studies/paper/parts_list.h"
#include "studies/paper/scene_svg.h"
#include "studies/paper/schematic_layout.h"
#include "studies/responses/band_summary.h"
#include "studies/responses/delay_and_step.h"
#include "studies/responses/design_biquads.h"
#include "studies/responses/size_design.h"
#include "studies/signals/noise_study.h"
#include "studies/signals/signal_level.h"
#include "tests/support/fuzz_cases.h"

namespace tessaron {
namespace {

// A call that takes longer has run away. The studies do not count their own
// work, and making them count it for this test would only restate their
// loops, so the bound is on time, per call; it is no speed target (bench/
// holds those). The slowest call seen here in the sanitizers' Debug build,
// on a busy machine, took 0.5 s (the op-amp rows of four stages, whose
// minimum GBWs step down from 100 GHz to stages near 1e-300 Hz): only a loop
// whose length the values decide can reach twenty times that, as the
// three-digit rounding's walk over a garbage power of ten once did.
constexpr double kCallLimitSeconds = 10;

template <class F>
auto timed(const char* study, F&& call) {
    const auto start = std::chrono::steady_clock::now();
    auto result = call();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(took.count(), kCallLimitSeconds) << study;
    return result;
}

// "inf", "-nan", "nan(0x8)" as printf writes them, not the "infinite" of the
// words that stand for them.
void expectShowable(const std::string& text) {
    static const std::regex notFinite(R"((^|[^a-z])[-+]?(inf|nan)([^a-z]|$))", std::regex::icase);
    EXPECT_FALSE(std::regex_search(text, notFinite)) << text;
}

double literalOf(const StandardValue& v) {
    return std::stod(std::to_string(v.significand) + "e" + std::to_string(v.exponent));
}

class Generator {
  public:
    explicit Generator(unsigned seed) : rng_(seed) {}

    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

    double powerOfTen(double lowest, double highest) {
        return std::pow(10.0, std::uniform_real_distribution<double>(lowest, highest)(rng_));
    }

    // A part value: anywhere in 1e-300 to 1e300, a denormal, an everyday
    // one, the edges, or the value before it again.
    double partValue(double before) {
        switch (below(8)) {
            case 0:
                return std::numeric_limits<double>::denorm_min() * (1 + below(1000));
            case 1:
                return below(2) == 0 ? 1e-300 : 1e300;
            case 2:
                return before;
            case 3:
            case 4:
                return powerOfTen(-12, 6);
            default:
                return powerOfTen(-300, 300);
        }
    }

    OpAmpModel opAmp() {
        if (below(3) == 0) {
            return {};
        }
        return {OpAmpKind::Real, below(2) == 0 ? powerOfTen(-300, 300) : powerOfTen(3, 9),
                200.0 * below(101) / 100, below(2) == 0 ? 0 : powerOfTen(-300, 300)};
    }

    // Exact half the time: it keeps any value, where a series refuses those
    // beyond its decades.
    Series series() {
        return below(2) == 0 ? Series::Exact
                             : kAllSeries[static_cast<std::size_t>(below(kAllSeries.size()))];
    }

  private:
    std::mt19937 rng_;
};

// A design as a tab sizes it, for fc and given values anywhere in range
// (what it cannot size, or not in double, comes out as infinities or a
// throw), then at times with one part a denormal or equal to the one before;
// or a cascade of parts drawn at random, most of which is no filter at all.
DesignParts randomDesign(Generator& gen, const CoefficientTables& tables) {
    const TopologyKind topology{gen.below(Topologies::size)};
    const double fc = gen.below(4) == 0 ? 1000 : gen.powerOfTen(-100, 100);
    DesignParts design;
    if (gen.below(3) != 0) {
        DesignRequest request;
        request.Fc = fc;
        request.Omega = request.Fc * 6.283185307179586477L;
        request.GivenResistance.fill(gen.below(2) == 0 ? 1e4 : gen.powerOfTen(-300, 300));
        request.GivenCapacitance.fill(gen.below(2) == 0 ? 1e-8 : gen.powerOfTen(-300, 300));
        request.GivenInductance.fill(gen.below(2) == 0 ? 1e-2 : gen.powerOfTen(-300, 300));
        const int orders[] = {2, 4, 8};
        try {
            design = sizeDesign(tables, topology, request, 1 + gen.below(2), 1 + gen.below(3),
                                orders[gen.below(3)]);
        } catch (const std::exception&) {
            design.values.clear();
        }
        if (!design.values.empty() && gen.below(4) == 0) {
            const auto i =
                static_cast<std::size_t>(gen.below(static_cast<int>(design.values.size())));
            design.values[i] =
                i > 0 && gen.below(2) == 0
                    ? design.values[i - 1]
                    : std::numeric_limits<double>::denorm_min() * (1 + gen.below(1000));
        }
    }
    design.topology = topology;
    design.fc = fc;
    design.frequencies.clear();
    for (int k = -16; k <= 16; ++k) {
        design.frequencies.push_back(fc * std::pow(10.0, k / 8.0));
    }
    if (design.values.empty()) {
        const std::size_t parts = partSpecs(topology).size() * (1 + gen.below(4));
        double before = 1e4;
        for (std::size_t i = 0; i < parts; ++i) {
            before = gen.partValue(before);
            design.values.push_back(before);
        }
    }
    return design;
}

// The minimum GBW's digits are its value, and it meets 1 % there and at the
// highest GBW looked at.
void expectMinimumHolds(TopologyKind topology, std::span<const double> values,
                        const OpAmpModel& opAmp, const std::optional<MinimumGbw>& minimum) {
    if (!minimum || !minimum->hertz) {
        return;
    }
    const StandardValue& v = *minimum->hertz;
    EXPECT_TRUE(v.significand >= 100 && v.significand <= 999) << v.significand;
    EXPECT_EQ(v.value, literalOf(v));
    const auto ideal = stageFigures(topology, values, {});
    ASSERT_TRUE(ideal);
    for (const double gbw : {v.value, kHighestGbwHz}) {
        const auto real = stageFigures(
            topology, values, {OpAmpKind::Real, gbw, opAmp.dcGainDb, opAmp.inputCapacitancePf});
        ASSERT_TRUE(real) << gbw;
        EXPECT_LE(std::fabs(real->naturalFrequency / ideal->naturalFrequency - 1), kGbwTolerance);
        EXPECT_LE(std::fabs(real->quality / ideal->quality - 1), kGbwTolerance);
    }
}

// How much of each study the mix reached, so that it cannot pass by
// reaching nothing.
struct Reached {
    int completeBuilds = 0;
    int minima = 0;
    int sensitivityRows = 0;
    int bands = 0;
    int noiseStudies = 0;
    int signalLevels = 0;
};

// Every number the signal level study gives is one.
void expectFinite(const SignalLevelStudy& s) {
    std::vector<double> numbers;
    const auto add = [&](const std::optional<double>& v) { numbers.push_back(v.value_or(0)); };
    for (const NodeLevel& n : s.nodes) {
        numbers.insert(numbers.end(), n.amplitude.begin(), n.amplitude.end());
        numbers.insert(numbers.end(), {n.peak.value, n.peak.frequencyHz});
    }
    for (const OpAmpLevel& a : s.opAmps) {
        numbers.insert(numbers.end(),
                       {a.output.value, a.output.frequencyHz, a.input.value, a.input.frequencyHz,
                        a.slewNeeded.value, a.slewNeeded.frequencyHz});
        add(a.outputMargin);
        add(a.inputMargin);
        add(a.fullPowerBandwidthHz);
    }
    for (const auto& v : {s.outputRange, s.inputRange, s.largestInputAmplitude, s.dynamicRangeDb}) {
        add(v);
    }
    for (const double v : numbers) {
        ASSERT_TRUE(std::isfinite(v)) << v;
    }
}

// The noise study gives numbers or says why not, and its netlist shows.
void studyNoiseOf(Reached& reached, const DesignParts& design, std::span<const double> values,
                  const CircuitModel& model) {
    const OpAmpNoise noise{4e-9, 10, 1e-12, 100};
    NoiseRequest request;
    request.shape = designShape(design.topology, design.values);
    request.values = values;
    request.model = model;
    request.opAmpNoise = noise;
    request.frequencies = design.frequencies;
    request.cutoffHz = design.fc;
    const NoiseStudy study = timed("noise", [&] { return studyNoise(request); });
    if (study.problem) {
        expectShowable(*study.problem);
    } else {
        ++reached.noiseStudies;
        for (std::size_t p = 0; p < study.outputDensity.size(); ++p) {
            EXPECT_TRUE(std::isfinite(study.outputDensity[p]) &&
                        std::isfinite(study.inputDensity[p]))
                << p;
        }
        EXPECT_TRUE(std::isfinite(study.rmsVolts));
        for (const NoiseShare& share : study.shares) {
            EXPECT_TRUE(share.fraction >= 0 && share.fraction <= 1) << share.name;
        }
    }
    const auto netlist = timed("noise netlist", [&] {
        return spiceNoiseNetlist(design.topology, values, model, noise, kRoomTemperatureCelsius,
                                 chartSweep(design.frequencies));
    });
    expectShowable(std::holds_alternative<std::string>(netlist)
                       ? std::get<std::string>(netlist)
                       : std::get<NetlistRefusal>(netlist).reason);
}

void studyBuild(Reached& reached, const DesignParts& design, const SeriesChoice& series,
                const OpAmpModel& opAmp, const std::string& separator) {
    const StandardBuild build =
        timed("standard build", [&] { return chooseStandardValues(design, series); });
    for (const PartRow& row : build.parts) {
        if (row.chosen.fault == ValueFault::None && row.chosen.standard.fromSeries()) {
            EXPECT_EQ(row.chosen.standard.value, literalOf(row.chosen.standard));
        }
    }
    const std::vector<OpAmpStageRow> opAmpRows =
        timed("op-amp rows", [&] { return opAmpStageRows(design, build, opAmp); });
    const std::size_t n = partSpecs(design.topology).size();
    for (const OpAmpStageRow& row : opAmpRows) {
        const auto stage = static_cast<std::size_t>(row.stage);
        expectMinimumHolds(design.topology, design.stageValues(row.stage), opAmp, row.exactMinimum);
        reached.minima += row.exactMinimum && row.exactMinimum->hertz ? 1 : 0;
        if (row.standardMinimum) {
            expectMinimumHolds(design.topology,
                               std::span<const double>(build.chosenValues).subspan(stage * n, n),
                               opAmp, row.standardMinimum);
        }
    }
    const CircuitDesignators designators = designateCircuit(design.topology, design.stageCount());
    const auto rows = timed("build table", [&] {
        return buildTableRows(build, separator, opAmpRows, designators.parts);
    });
    expectShowable(tabSeparatedTable(rows, opAmpSummaryText(opAmpRows, opAmp, separator)));

    const std::vector<ShownPart> shown = chosenParts(build, series);
    const ToleranceChoice tolerances;
    const Sensitivities s = timed("sensitivities", [&] {
        return partSensitivities(design.topology, valuesOf(shown),
                                 partTolerances(design.topology, shown.size(), tolerances),
                                 design.fc);
    });
    reached.sensitivityRows += static_cast<int>(s.parts.size());
    for (const PartSensitivity& row : s.parts) {
        EXPECT_TRUE(std::isfinite(row.naturalFrequency) && std::isfinite(row.quality) &&
                    std::isfinite(row.gainAtFc))
            << "part " << row.part;
        EXPECT_TRUE(row.bandShare >= 0 && row.bandShare <= 1) << "part " << row.part;
    }
    for (const SensitivityTableRow& row :
         sensitivityTableRows(s, shown, designators.parts, separator)) {
        for (const SensitivityCell& cell : row.cells) {
            expectShowable(cell.text);
        }
    }
    expectShowable(qualityMoverText(s, designators.parts, separator));
    expectShowable(partsListCsv(partsList(shown, designators, tolerances, opAmp)));
    expectShowable(
        timed("schematic", [&] { return sceneSvg(schematicScene(design.topology, shown)); }));

    CircuitModel model;
    model.opAmp = opAmp;
    const auto netlist = timed("netlist", [&] {
        return spiceNetlist(design.topology, build.chosenValues, model,
                            chartSweep(design.frequencies));
    });
    expectShowable(std::holds_alternative<std::string>(netlist)
                       ? std::get<std::string>(netlist)
                       : std::get<NetlistRefusal>(netlist).reason);
    studyNoiseOf(reached, design, build.chosenValues, model);
    const SignalLevelStudy levels = timed("signal levels", [&] {
        return studySignalLevels({designShape(design.topology, build.chosenValues),
                                  build.chosenValues,
                                  model,
                                  {1e6, 5, -5, 0.1, 0.1, 1, 1},
                                  1,
                                  design.frequencies,
                                  1e-5});
    });
    expectShowable(levels.problem.value_or(""));
    reached.signalLevels += levels.problem ? 0 : 1;
    expectFinite(levels);
    if (!build.complete()) {
        return;
    }
    ++reached.completeBuilds;
    const FactoredCascade exact = factorBiquads(designBiquads(design));
    const FactoredCascade standard = timed("circuit as built", [&] {
        return modelledCascade(design.topology, build.chosenValues, model);
    });
    BandOptions options;
    options.trials = 4;
    options.threads = 1;
    const ToleranceBand band = timed("tolerance band", [&] {
        return toleranceBand(bandCircuit(design.topology, build, tolerances, model),
                             design.frequencies, options);
    });
    reached.bands += band.fault == BandFault::None ? 1 : 0;
    expectShowable(bandSummaryText(
        summarizeBand(exact, standard, band, design.frequencies, design.fc), true, separator));
}

TEST(StudiesFuzz, ExtremeDesignsKeepEveryStudysPromises) {
    Generator gen(20261213);
    CoefficientTables tables;
    tables.Fill();
    const int cases = testing::caseCount("TESSARON_FUZZ_STUDY_CASES", 500);
    Reached reached;
    for (int i = 0; i < cases; ++i) {
        const DesignParts design = randomDesign(gen, tables);
        const SeriesChoice series{gen.series(), gen.series()};
        const OpAmpModel opAmp = gen.opAmp();
        const std::string separator = gen.below(2) == 0 ? "." : ",";
        ::testing::Message trace;
        trace << "case " << i << ", " << nameOf(design.topology) << ", fc " << design.fc << ", GBW "
              << opAmp.gbwHz << ", A0 " << opAmp.dcGainDb << ", values";
        for (const double v : design.values) {
            trace << " " << v;
        }
        SCOPED_TRACE(trace);
        studyBuild(reached, design, series, opAmp, separator);
        const auto outcome = timed("delay and step", [&] {
            return delayAndStep(designBiquads(design), static_cast<Extended>(design.fc));
        });
        if (const auto* why = std::get_if<Unshowable>(&outcome)) {
            expectShowable(why->reason);
        }
        if (::testing::Test::HasFailure()) {
            return;
        }
    }
    EXPECT_GT(reached.completeBuilds, cases / 4);
    EXPECT_GT(reached.minima, cases / 10);
    EXPECT_GT(reached.sensitivityRows, cases);
    EXPECT_GT(reached.bands, cases / 10);
    EXPECT_GT(reached.noiseStudies, cases / 10);
    EXPECT_GT(reached.signalLevels, cases / 5);
}

}  // namespace
}  // namespace tessaron
