// SPDX-License-Identifier: GPL-3.0-or-later

// The noise study against ngspice's noise analysis: each order-8 design's
// noise netlist run as saved, and the densities, the sum over the sweep and
// the largest source it prints compared with the study's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <variant>

#include "studies/circuit/spice_netlist.h"
#include "studies/signals/noise_study.h"
#include "tests/support/every_design.h"
#include "tests/support/ngspice_ac.h"

namespace tessaron {
namespace {

struct NoiseCase {
    const char* name;
    CircuitModel model;
    OpAmpNoise noise;
};

// An active design without op-amp noise (the resistors alone), with a real
// op-amp's and with an ideal op-amp's; a passive design without and with 50 Ohm behind the source
// and 4.7 kOhm of load.
std::vector<NoiseCase> casesFor(TopologyKind topology) {
    CircuitModel loaded;
    loaded.loadedSections = true;
    if (topology == kindOf<Passive>) {
        CircuitModel terminated = loaded;
        terminated.termination = {50, 4700};
        return {{"unterminated", loaded, {}}, {"terminated", terminated, {}}};
    }
    CircuitModel real = loaded;
    real.opAmp = {OpAmpKind::Real, 1e6, kDefaultDcGainDb, 5};
    const OpAmpNoise noise{8e-9, 100, 2e-12, 300};
    return {{"no op-amp noise", loaded, {}},
            {"op-amp noise", real, noise},
            {"ideal op-amp's noise", loaded, noise}};
}

// The study's name of a source from the column of its sum: r5 is R5's,
// u2_en U2's en, u2_in_plus and u2_in_minus its in+ and in-.
std::string sourceName(const std::string& column) {
    std::string name = column;
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::toupper(ch)); });
    const std::size_t underscore = name.find('_');
    if (underscore == std::string::npos) {
        return name;
    }
    const std::string source = column.substr(underscore + 1);
    return name.substr(0, underscore) + " " +
           (source == "in_plus"    ? "in+"
            : source == "in_minus" ? "in-"
                                   : source);
}

struct Distance {
    double densityDb = 0;  // the largest, over the sweep
    double total = 0;      // |ours / theirs - 1| of the sum over the sweep
    std::string theirLargest;
    std::string ourLargest;
};

class NoiseSpiceTest : public testing::NgspiceTest {
  protected:
    // Runs `netlist` as saved and measures how far what it prints is from
    // the study of `values`.
    Distance simulated(const std::string& netlist, const testing::NamedDesign& d,
                       std::span<const double> values, const NoiseCase& c) {
        const testing::PrintedNoise printed = testing::ngspiceNoiseAsSaved(netlist, dir_);
        EXPECT_GT(printed.frequencies.size(), 200u);
        const std::vector<double> f = testing::sweepFrequencies(sweep(d), printed.frequencies);
        const NoiseStudy ours = study(d, values, c, f);
        EXPECT_FALSE(ours.problem) << *ours.problem;
        Distance distance;
        for (std::size_t p = 0; p < f.size() && !ours.problem; ++p) {
            distance.densityDb = std::max(
                distance.densityDb,
                std::fabs(20 * std::log10(ours.outputDensity[p] / printed.outputDensity[p])));
        }
        distance.total = std::fabs(ours.rmsVolts / printed.totals.at("onoise_total") - 1);
        double largest = 0;
        for (const auto& [vector, volts] : printed.totals) {
            if (vector != "onoise_total" && volts > largest) {
                largest = volts;
                distance.theirLargest = sourceName(vector);
            }
        }
        distance.ourLargest = ours.largest;
        return distance;
    }

    static NoiseStudy study(const testing::NamedDesign& d, std::span<const double> values,
                            const NoiseCase& c, std::span<const double> f) {
        NoiseRequest request;
        request.shape = designShape(d.parts.topology, values);
        request.values = values;
        request.model = c.model;
        request.opAmpNoise = c.noise;
        request.frequencies = f;
        request.cutoffHz = d.parts.fc;  // the default band, 10 Hz to 10 fc, is the sweep's
        return studyNoise(request);
    }

    // ngspice sums the density between its sweep's points as if it were a
    // power of f there; at 100 points a decade the high-Q peaks of an
    // order-8 Chebyshev leave its sum 0.6 % short, at 400 some 0.04 %.
    static SpiceSweep sweep(const testing::NamedDesign& d) { return {10, 10 * d.parts.fc, 400}; }

    static std::string netlist(const testing::NamedDesign& d, std::span<const double> values,
                               const NoiseCase& c) {
        const auto text = spiceNoiseNetlist(d.parts.topology, values, c.model, c.noise,
                                            kRoomTemperatureCelsius, sweep(d));
        EXPECT_TRUE(std::holds_alternative<std::string>(text));
        return std::holds_alternative<std::string>(text) ? std::get<std::string>(text) : "";
    }
};

std::vector<testing::NamedDesign> orderEightDesigns() {
    std::vector<testing::NamedDesign> designs = testing::everyDesign();
    std::erase_if(designs, [](const testing::NamedDesign& d) { return d.parts.stageCount() != 4; });
    return designs;
}

TEST_F(NoiseSpiceTest, NgspiceAgreesWithEveryOrderEightDesign) {
    const std::vector<testing::NamedDesign> designs = orderEightDesigns();
    ASSERT_EQ(designs.size(), 9u);
    for (const testing::NamedDesign& d : designs) {
        for (const NoiseCase& c : casesFor(d.parts.topology)) {
            SCOPED_TRACE(d.name + ", " + c.name);
            const Distance distance =
                simulated(netlist(d, d.parts.values, c), d, d.parts.values, c);
            EXPECT_LE(distance.densityDb, 0.05);
            EXPECT_LE(distance.total, 0.005);
            EXPECT_EQ(distance.ourLargest, distance.theirLargest);
        }
    }
}

// Every order-8 design's noise netlist, as saved, runs without a word of
// complaint from ngspice, and prints each source's sum in a column of its
// own, headed once by a name that is the study's source: the same sources,
// none twice, none missing.
TEST_F(NoiseSpiceTest, EveryNoiseNetlistReadsCleanlyWithAColumnPerSource) {
    for (const testing::NamedDesign& d : orderEightDesigns()) {
        for (const NoiseCase& c : casesFor(d.parts.topology)) {
            SCOPED_TRACE(d.name + ", " + c.name);
            const testing::PrintedNoise printed =
                testing::ngspiceNoiseAsSaved(netlist(d, d.parts.values, c), dir_);
            EXPECT_EQ(testing::ngspiceComplaints(dir_), std::vector<std::string>{});
            const NoiseStudy ours = study(d, d.parts.values, c, printed.frequencies);
            ASSERT_FALSE(ours.problem) << *ours.problem;
            std::multiset<std::string> theirs;
            for (const auto& [column, volts] : printed.totals) {
                if (column != "onoise_total") {
                    theirs.insert(sourceName(column));
                    EXPECT_EQ(std::count(printed.heads.begin(), printed.heads.end(), column), 1)
                        << column;
                }
            }
            std::multiset<std::string> shares;
            for (const NoiseShare& share : ours.shares) {
                shares.insert(share.name);
            }
            EXPECT_EQ(theirs, shares);
            EXPECT_EQ(std::count(printed.heads.begin(), printed.heads.end(), "onoise_total"), 1);
        }
    }
}

// R1 and R4 exchanged in what ngspice runs (the active designs' resistors
// are all alike): the comparison with the design's own study sees it.
TEST_F(NoiseSpiceTest, ASwappedResistorFailsTheComparison) {
    const testing::NamedDesign d = orderEightDesigns()[8];
    ASSERT_EQ(d.name, "passive Chebyshev 8");
    const NoiseCase c = casesFor(d.parts.topology)[1];
    std::vector<double> swapped = d.parts.values;
    std::swap(swapped[0], swapped[3 * 3]);
    ASSERT_NE(swapped, d.parts.values);
    const Distance distance = simulated(netlist(d, swapped, c), d, d.parts.values, c);
    EXPECT_TRUE(distance.densityDb > 0.05 || distance.total > 0.005 ||
                distance.ourLargest != distance.theirLargest);
}

}  // namespace
}  // namespace tessaron
