// SPDX-License-Identifier: GPL-3.0-or-later

// The netlists against ngspice: each written for a design byte for byte as
// it is saved, run as `ngspice -b design.cir`, and the gain and phase it
// prints compared with the response the program computes for the circuit.
#include "studies/circuit/spice_netlist.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <numbers>
#include <string>
#include <variant>

#include "studies/as_built/standard_build.h"
#include "tests/support/every_design.h"
#include "tests/support/ngspice_ac.h"

namespace tessaron {
namespace {

struct Distance {
    double gainDb = 0;
    double phaseDeg = 0;
};

// Whole decades, so that the sweep's points are start 10^(k / per decade).
const SpiceSweep kSweep{10, 1e5, 10};

class SpiceTest : public testing::NgspiceTest {
  protected:
    // Runs the netlist as saved and returns the largest distance of the gain
    // and phase it prints from the circuit's modelled response at the
    // sweep's frequencies.
    Distance simulated(const std::string& netlist, TopologyKind topology,
                       std::span<const double> values, const CircuitModel& model) {
        const testing::PrintedAc ac = testing::ngspiceAsSaved(netlist, dir_);
        EXPECT_GT(ac.frequencies.size(), 30u);
        const std::vector<double> f = testing::sweepFrequencies(kSweep, ac);
        const CascadeResponse ours = modelledResponse(topology, values, model, f);
        EXPECT_EQ(ours.fault, ResponseFault::None);
        Distance worst;
        for (std::size_t p = 0; p < f.size() && ours.fault == ResponseFault::None; ++p) {
            const double gain = ac.gainDb(p);
            const double degrees = ac.phaseRad[p] * 180 / std::numbers::pi;
            worst.gainDb = std::max(worst.gainDb, std::fabs(gain - ours.curves.gainDb[p]));
            worst.phaseDeg = std::max(
                worst.phaseDeg, std::fabs(std::remainder(degrees - ours.curves.phaseDeg[p], 360)));
        }
        return worst;
    }
};

// The two models a design is written with: the ideal and a real op-amp of
// 1 MHz with 5 pF inputs; a passive design without and with 50 Ohm behind
// the source and 4.7 kOhm of load.
std::vector<std::pair<const char*, CircuitModel>> modelsFor(TopologyKind topology) {
    CircuitModel first;
    CircuitModel second;
    first.loadedSections = second.loadedSections = true;
    if (topology == kindOf<Passive>) {
        second.termination = {50, 4700};
        return {{"unterminated", first}, {"terminated", second}};
    }
    second.opAmp = {OpAmpKind::Real, 1e6, kDefaultDcGainDb, 5};
    return {{"ideal op-amp", first}, {"real op-amp", second}};
}

// The standard values each part rounded alone and fitted stage by stage.
TEST_F(SpiceTest, NgspiceAgreesWithEveryDesignExactAndStandard) {
    for (const testing::NamedDesign& d : testing::everyDesign()) {
        const SeriesChoice series{Series::E24, Series::E12};
        const StandardBuild build = chooseStandardValues(d.parts, series);
        const StandardBuild fit =
            chooseStandardValues(d.parts, series, Rounding::BestFit,
                                 {partsFixedBy(d.parts.topology, 1, d.parts.stageCount()),
                                  {},
                                  defaultBounds(d.parts.topology),
                                  {}});
        for (const auto& [valuesName, values] : {std::pair{"exact", d.parts.values},
                                                 {"standard", build.chosenValues},
                                                 {"best fit", fit.chosenValues}}) {
            for (const auto& [modelName, model] : modelsFor(d.parts.topology)) {
                SCOPED_TRACE(d.name + ", " + valuesName + ", " + modelName);
                const auto netlist = spiceNetlist(d.parts.topology, values, model, kSweep);
                ASSERT_TRUE(std::holds_alternative<std::string>(netlist));
                const Distance worst =
                    simulated(std::get<std::string>(netlist), d.parts.topology, values, model);
                EXPECT_LE(worst.gainDb, 1e-4);
                EXPECT_LE(worst.phaseDeg, 1e-3);
            }
        }
    }
}

// Every design's netlist, as saved, runs without a word of complaint from
// ngspice in either model: no line it rejects or ignores, no name it cannot
// find, no value it cannot read.
TEST_F(SpiceTest, EveryNetlistReadsCleanly) {
    for (const testing::NamedDesign& d : testing::everyDesign()) {
        for (const auto& [modelName, model] : modelsFor(d.parts.topology)) {
            SCOPED_TRACE(d.name + ", " + modelName);
            const auto netlist = spiceNetlist(d.parts.topology, d.parts.values, model, kSweep);
            ASSERT_TRUE(std::holds_alternative<std::string>(netlist));
            testing::ngspiceRun(std::get<std::string>(netlist), dir_);
            EXPECT_EQ(testing::ngspiceComplaints(dir_), std::vector<std::string>{});
        }
    }
}

// A netlist with two parts' values swapped, C1 and C2 of Unit 2: the
// comparison with the design's own response sees it.
TEST_F(SpiceTest, ASwappedPartFailsTheComparison) {
    const testing::NamedDesign d = testing::everyDesign()[8];  // multiple-feedback Chebyshev 8
    const CircuitModel model = modelsFor(d.parts.topology)[1].second;
    std::vector<double> swapped = d.parts.values;
    std::swap(swapped[2 * 5 + 3], swapped[2 * 5 + 4]);
    const auto netlist = spiceNetlist(d.parts.topology, swapped, model, kSweep);
    const Distance worst =
        simulated(std::get<std::string>(netlist), d.parts.topology, d.parts.values, model);
    EXPECT_TRUE(worst.gainDb > 1e-4 || worst.phaseDeg > 1e-3);
}

// A cascade of stages of different kinds, a Sallen-Key stage then a
// multiple-feedback one, as the design path joins them: its netlist, as
// saved, gives the product of the two stages' own responses, and its noise
// netlist names every source of both.
TEST_F(SpiceTest, StagesOfDifferentKindsRunAsSaved) {
    const CascadeShape shape{"Mixed", {shapeOf<SallenKey>(), shapeOf<MultipleFeedback>()}};
    const std::array<double, 4> sallenKey = {10e3, 10e3, 22e-9, 4.7e-9};
    const std::array<double, 5> multipleFeedback = {4.7e3, 3.3e3, 4.7e3, 47e-9, 2.2e-9};
    std::vector<double> values(sallenKey.begin(), sallenKey.end());
    values.insert(values.end(), multipleFeedback.begin(), multipleFeedback.end());
    const CircuitModel ideal;

    const auto netlist = spiceNetlist(shape, values, ideal, kSweep);
    ASSERT_TRUE(std::holds_alternative<std::string>(netlist));
    const testing::PrintedAc ac = testing::ngspiceAsSaved(std::get<std::string>(netlist), dir_);
    EXPECT_EQ(testing::ngspiceComplaints(dir_), std::vector<std::string>{});
    const Biquad first = SallenKey::biquad(sallenKey);
    const Biquad second = MultipleFeedback::biquad(multipleFeedback);
    const auto gain = [](const Biquad& b, double w) {
        return std::abs(b.k / std::complex<double>(b.b0 - w * w, b.b1 * w));
    };
    const std::vector<double> f = testing::sweepFrequencies(kSweep, ac);
    ASSERT_GT(f.size(), 30u);
    for (std::size_t p = 0; p < f.size(); ++p) {
        const double w = 2 * std::numbers::pi * f[p];
        EXPECT_NEAR(ac.gainDb(p), 20 * std::log10(gain(first, w) * gain(second, w)), 1e-6) << f[p];
    }

    const OpAmpNoise noise{4e-9, 2.0, 1e-12, 100.0};
    const auto noiseNetlist =
        spiceNoiseNetlist(shape, values, ideal, noise, kRoomTemperatureCelsius, kSweep);
    ASSERT_TRUE(std::holds_alternative<std::string>(noiseNetlist));
    const testing::PrintedNoise printed =
        testing::ngspiceNoiseAsSaved(std::get<std::string>(noiseNetlist), dir_);
    for (const char* source : {"r1", "r5", "u1_en", "u2_in_minus"}) {
        EXPECT_GT(printed.totals.count(source) ? printed.totals.at(source) : 0.0, 0) << source;
    }
}

}  // namespace
}  // namespace tessaron
