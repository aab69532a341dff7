// SPDX-License-Identifier: GPL-3.0-or-later

// Whole cascades of the design path against ngspice, as saved: the mixed
// stages an order-5 Chebyshev with gain 10 is built from on either active
// tab, with its real pole alone or in a third-order stage, and an order-3
// Butterworth of R-L-C and R-C sections loading each other, and an order-5
// elliptic anti-aliasing filter of low-pass notch stages. Each gain is
// what the program's nodal analysis of the connected circuit gives (on the
// active tabs, the prototype times the gain), and each noise density what
// its noise study gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <complex>
#include <filesystem>
#include <numbers>
#include <string>
#include <variant>
#include <vector>

#include "studies/circuit/nodal_analysis.h"
#include "studies/signals/noise_study.h"
#include "studies/signals/signal_level.h"
#include "tests/support/ngspice_ac.h"
#include "tests/support/planned_designs.h"

namespace tessaron {
namespace {

using testing::PlannedDesign;
using testing::PlannedDesignCase;

const SpiceSweep kAcSweep{10, 1e5, 20};
const SpiceSweep kNoiseSweep{10, 1e4, 400};

std::complex<double> polynomialAt(const std::vector<double>& c, std::complex<double> z) {
    std::complex<double> v = 0;
    for (auto k = c.size(); k-- > 0;) {
        v = v * z + c[k];
    }
    return v;
}

// An anti-aliasing filter: elliptic, order 5, Ap 0.1 dB and As 60 dB, its
// ripple's edge at 1 kHz, two low-pass notch stages and a buffered R-C.
PlannedDesignCase ellipticCase() {
    CascadeRequest r =
        testing::plannedRequest(ResponseFamily::Elliptic, 5, 1, GainRange::AtLeastOne, false);
    r.prototype.stopAttenuationDb = 60;
    return {"Sallen-Key elliptic 0.1/60 dB order 5", kindOf<SallenKey>, r, 1, 10e3L};
}

PlannedDesign designOf(const PlannedDesignCase& c) {
    auto design = testing::plannedDesign(c);
    if (const auto* refusal = std::get_if<Finding>(&design)) {
        ADD_FAILURE() << refusal->message;
        return {};
    }
    return std::get<PlannedDesign>(design);
}

// The cascade as built with real op-amps of 1 MHz and 5 pF inputs, behind
// 50 Ohm of source and before 4.7 kOhm of load.
CircuitModel realOpAmps() {
    CircuitModel model;
    model.loadedSections = true;
    model.opAmp = {OpAmpKind::Real, 1e6, kDefaultDcGainDb, 5};
    model.termination = {50, 4700};
    return model;
}

std::string column(const std::string& node) {
    std::string name = "vm(" + node + ")";
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name;
}

using PlannedDesignSpiceTest = testing::NgspiceTest;

TEST_F(PlannedDesignSpiceTest, NgspiceGivesTheConnectedCascadesGain) {
    for (const PlannedDesignCase& c : testing::plannedCases()) {
        SCOPED_TRACE(c.name);
        const PlannedDesign d = designOf(c);
        const auto netlist = spiceNetlist(d.shape, d.values, CircuitModel{}, kAcSweep);
        ASSERT_TRUE(std::holds_alternative<std::string>(netlist));
        const testing::PrintedAc ac = testing::ngspiceAsSaved(std::get<std::string>(netlist), dir_);
        EXPECT_EQ(testing::ngspiceComplaints(dir_), std::vector<std::string>{});
        const std::vector<double> f = testing::sweepFrequencies(kAcSweep, ac);
        ASSERT_GT(f.size(), 60u);
        const double scale = 2 * std::numbers::pi * testing::kPlannedFc;
        const RationalTransfer t = transferFunction(
            cascadeCircuit(d.shape, d.values, 0, static_cast<int>(d.shape.stages.size())),
            OpAmpModel{}, scale);
        const int inverting =
            c.tab == kindOf<MultipleFeedback> ? static_cast<int>(d.shape.stages.size()) : 0;
        for (std::size_t p = 0; p < f.size(); ++p) {
            const std::complex<double> s(0, 2 * std::numbers::pi * f[p]);
            const std::complex<double> ours =
                polynomialAt(t.numerator, s / scale) / polynomialAt(t.denominator, s / scale);
            // ngspice solves the ideal op-amp as a gain of 1e9, whose
            // solution carries some 1e-7 of noise: a few 1e-5 dB at a peak.
            EXPECT_NEAR(ac.gainDb(p), 20 * std::log10(std::abs(ours)), 1e-4) << f[p] << " Hz";
            if (c.tab != kindOf<Passive>) {
                const std::complex<double> planned = testing::plannedResponse(
                    d.plan, static_cast<double>(c.request.gain), inverting, s);
                EXPECT_LT(std::abs(ours / planned - 1.0), 1e-9) << f[p] << " Hz";
                EXPECT_NEAR(
                    std::remainder(ac.phaseRad[p] - std::arg(planned), 2 * std::numbers::pi), 0,
                    1e-4)
                    << f[p] << " Hz";
            }
        }
    }
}

// The elliptic cascade's gain, down into its notches. ngspice's ideal
// op-amp (a gain of 1e9, both of whose inputs carry the input signal in a
// notch stage) leaves an error of the order of 1e-6 of the peak gain
// everywhere (3.1e-6 at worst here), so its gain is held within kOfThePeak
// of the peak rather than in dB, which would divide by that error in a
// notch; the phase (2.1e-6 rad at worst) only where the gain is above a
// tenth of the peak. The connected circuit's nodal analysis is the
// prototype with its zeros within 1e-14 of the peak.
TEST_F(PlannedDesignSpiceTest, NgspiceGivesTheEllipticCascadesGainIntoItsNotches) {
    const SpiceSweep sweep{100, 1e5, 200};
    constexpr double kOfThePeak = 1e-5;
    const PlannedDesignCase c = ellipticCase();
    const PlannedDesign d = designOf(c);
    ASSERT_EQ(d.shape.stages.size(), 3u);
    const auto netlist = spiceNetlist(d.shape, d.values, CircuitModel{}, sweep);
    ASSERT_TRUE(std::holds_alternative<std::string>(netlist));
    const testing::PrintedAc ac = testing::ngspiceAsSaved(std::get<std::string>(netlist), dir_);
    EXPECT_EQ(testing::ngspiceComplaints(dir_), std::vector<std::string>{});
    const std::vector<double> f = testing::sweepFrequencies(sweep, ac);
    ASSERT_EQ(f.size(), 601u);
    const double scale = 2 * std::numbers::pi * testing::kPlannedFc;
    const RationalTransfer t = transferFunction(
        cascadeCircuit(d.shape, d.values, 0, static_cast<int>(d.shape.stages.size())), OpAmpModel{},
        scale);
    std::vector<std::complex<double>> ours;
    double peak = 0;
    double deepest = 1;
    for (const double hz : f) {
        const std::complex<double> s(0, 2 * std::numbers::pi * hz);
        ours.push_back(polynomialAt(t.numerator, s / scale) /
                       polynomialAt(t.denominator, s / scale));
        peak = std::max(peak, std::abs(ours.back()));
        deepest = std::min(deepest, std::abs(ours.back()));
    }
    for (std::size_t p = 0; p < f.size(); ++p) {
        const std::complex<double> s(0, 2 * std::numbers::pi * f[p]);
        const std::complex<double> planned = testing::plannedResponse(d.plan, 1, 0, s);
        EXPECT_NEAR(ac.magnitude[p], std::abs(ours[p]), kOfThePeak * peak) << f[p] << " Hz";
        EXPECT_LT(std::abs(ours[p] - planned), 1e-9 * peak) << f[p] << " Hz";
        if (std::abs(planned) > 0.1 * peak) {
            const double phase =
                std::remainder(ac.phaseRad[p] - std::arg(planned), 2 * std::numbers::pi);
            EXPECT_NEAR(phase, 0, 1e-4) << f[p] << " Hz";
        }
    }
    // The sweep reached the stop band and came near its notches.
    EXPECT_LT(deepest, 1e-4 * peak);
}

// ngspice's noise over `sweep` against the noise study's: the density at
// every point, and where `withTotal` the sum over the sweep.
void expectNgspicesNoise(const PlannedDesign& d, const SpiceSweep& sweep, bool withTotal,
                         const std::filesystem::path& dir) {
    const OpAmpNoise opAmpNoise{8e-9, 100, 2e-12, 300};
    CircuitModel model;
    model.loadedSections = true;
    const auto netlist =
        spiceNoiseNetlist(d.shape, d.values, model, opAmpNoise, kRoomTemperatureCelsius, sweep);
    ASSERT_TRUE(std::holds_alternative<std::string>(netlist));
    const testing::PrintedNoise printed =
        testing::ngspiceNoiseAsSaved(std::get<std::string>(netlist), dir);
    const std::vector<double> f = testing::sweepFrequencies(sweep, printed.frequencies);
    ASSERT_EQ(f.size(), static_cast<std::size_t>(std::lround(
                            std::log10(sweep.stopHz / sweep.startHz) * sweep.pointsPerDecade)) +
                            1);
    NoiseRequest r;
    r.shape = d.shape;
    r.values = d.values;
    r.model = model;
    r.opAmpNoise = opAmpNoise;
    r.frequencies = f;
    r.band = NoiseBand{sweep.startHz, sweep.stopHz};
    const NoiseStudy ours = studyNoise(r);
    ASSERT_FALSE(ours.problem) << *ours.problem;
    double worstDb = 0;
    for (std::size_t p = 0; p < f.size(); ++p) {
        worstDb = std::max(
            worstDb, std::fabs(20 * std::log10(ours.outputDensity[p] / printed.outputDensity[p])));
    }
    EXPECT_LT(worstDb, 1e-3);
    if (withTotal) {
        EXPECT_NEAR(ours.rmsVolts / printed.totals.at("onoise_total"), 1, 1e-3);
    }
}

TEST_F(PlannedDesignSpiceTest, NgspiceGivesTheCascadesNoise) {
    for (const PlannedDesignCase& c : testing::plannedCases()) {
        SCOPED_TRACE(c.name);
        expectNgspicesNoise(designOf(c), kNoiseSweep, true, dir_);
    }
}

// The elliptic cascade's density down through its notches. ngspice sums a
// density between two points as a power of the frequency, f^k, from its
// logarithmic slope k; within a few per cent of a notch k reaches hundreds,
// f^k leaves double's range and ngspice prints a sum of 0 for the whole and
// for every source whose density dips into a notch. So the sum is held to the study's over the pass
// band, which ends well below the lowest notch.
TEST_F(PlannedDesignSpiceTest, NgspiceGivesTheEllipticCascadesNoise) {
    // The case outlives the design, whose shape's name is a view of its own.
    const PlannedDesignCase c = ellipticCase();
    const PlannedDesign d = designOf(c);
    ASSERT_FALSE(d.plan.prototype.zeroFrequencies.empty());
    const double lowestNotchHz =
        static_cast<double>(*std::min_element(d.plan.prototype.zeroFrequencies.begin(),
                                              d.plan.prototype.zeroFrequencies.end())) *
        testing::kPlannedFc;
    ASSERT_GT(lowestNotchHz, 1.5 * testing::kPlannedFc);
    {
        SCOPED_TRACE("through the notches");
        expectNgspicesNoise(d, kNoiseSweep, false, dir_);
    }
    {
        SCOPED_TRACE("over the pass band");
        expectNgspicesNoise(d, {10, testing::kPlannedFc, 400}, true, dir_);
    }
}

// The response as built with real op-amps, its gain stages and its first-
// and third-order stages alike, is what ngspice gives of the same circuit.
// Their inputs take no capacitance here: at an amplified stage's inverting
// input it puts a real zero in the response, which the poles alone of a
// modelled cascade cannot hold (the levels below have it).
TEST_F(PlannedDesignSpiceTest, NgspiceGivesTheModelledResponseWithRealOpAmps) {
    CircuitModel model = realOpAmps();
    model.opAmp.inputCapacitancePf = 0;
    for (const PlannedDesignCase& c : testing::plannedCases()) {
        if (c.tab == kindOf<Passive>) {
            continue;  // no op-amp for the model to change
        }
        SCOPED_TRACE(c.name);
        const PlannedDesign d = designOf(c);
        const auto netlist = spiceNetlist(d.shape, d.values, model, kAcSweep);
        ASSERT_TRUE(std::holds_alternative<std::string>(netlist));
        const testing::PrintedAc ac = testing::ngspiceAsSaved(std::get<std::string>(netlist), dir_);
        const std::vector<double> f = testing::sweepFrequencies(kAcSweep, ac);
        ASSERT_GT(f.size(), 60u);
        const CascadeResponse ours = modelledResponse(d.shape, d.values, model, f);
        ASSERT_EQ(ours.fault, ResponseFault::None);
        for (std::size_t p = 0; p < f.size(); ++p) {
            EXPECT_NEAR(ac.gainDb(p), ours.curves.gainDb[p], 1e-4) << f[p] << " Hz";
            EXPECT_NEAR(std::remainder(
                            ac.phaseRad[p] * 180 / std::numbers::pi - ours.curves.phaseDeg[p], 360),
                        0, 1e-3)
                << f[p] << " Hz";
        }
    }
}

// Every node's amplitude of a mixed cascade with real op-amps, the first-,
// third-order and notch stages' inner nodes among them, is ngspice's |V|
// there.
TEST_F(PlannedDesignSpiceTest, NgspiceGivesTheLevelAtEveryNode) {
    const CircuitModel model = realOpAmps();
    std::vector<PlannedDesignCase> cases = testing::plannedCases();
    cases.push_back(ellipticCase());
    for (const PlannedDesignCase& c : cases) {
        if (c.tab == kindOf<Passive>) {
            continue;
        }
        SCOPED_TRACE(c.name);
        const PlannedDesign d = designOf(c);
        const auto netlist = spiceNetlist(d.shape, d.values, model, kAcSweep);
        ASSERT_TRUE(std::holds_alternative<std::string>(netlist));
        auto columns = testing::ngspiceColumnsAsSaved(std::get<std::string>(netlist), dir_);
        const testing::PrintedAc ac{columns["frequency"], columns["vm(out)"], columns["vp(out)"]};
        const std::vector<double> f = testing::sweepFrequencies(kAcSweep, ac);
        const SignalLevelStudy s =
            studySignalLevels({d.shape, d.values, model, {}, 1, f, std::nullopt});
        ASSERT_FALSE(s.problem) << *s.problem;
        EXPECT_EQ(s.opAmps.size(), d.shape.stages.size());
        EXPECT_EQ(s.nodes.size() + 2,
                  cascadeCircuit(d.shape, d.values, 0, static_cast<int>(d.shape.stages.size()),
                                 model.termination)
                      .nodes.size());
        for (const NodeLevel& n : s.nodes) {
            const std::vector<double>& theirs = columns[column(n.name)];
            ASSERT_EQ(theirs.size(), f.size()) << n.name;
            double worstDb = 0;
            for (std::size_t k = 0; k < f.size(); ++k) {
                worstDb = std::max(worstDb, std::fabs(20 * std::log10(n.amplitude[k] / theirs[k])));
            }
            EXPECT_LE(worstDb, 1e-4) << n.name;
        }
    }
}

}  // namespace
}  // namespace tessaron
