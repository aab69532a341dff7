// SPDX-License-Identifier: GPL-3.0-or-later

#include "studies/signals/noise_study.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace tessaron {
namespace {

// Butterworth order 2, multiple-feedback, 10 kOhm at 1 kHz.
const std::vector<double> kStage = {1e4, 1e4, 1e4, 3.3761872303464251e-08, 7.5026336462937636e-09};

// A millionth of fc, where the capacitors are open to within 1e-12.
const std::vector<double> kNearDc = {1e-3};

NoiseRequest nearDc(const OpAmpNoise& noise) {
    NoiseRequest r;
    r.shape = designShape(kindOf<MultipleFeedback>, kStage);
    r.values = kStage;
    r.opAmpNoise = noise;
    r.frequencies = kNearDc;
    r.band = NoiseBand{1e-3, 1e-2};
    return r;
}

// The stage worked by hand near DC, ideal op-amp, 25 °C: the capacitors
// open, so no current flows in R2 (the op-amp takes none), and the
// inverting input is held at the non-inverting one's voltage, 0.
// 4kT R = 4 * 1.380649e-23 * 298.15 * 1e4 = 1.6465620e-16 V^2/Hz.
//   R1: its noise current sqrt(4kT/R1) into A leaves through R3 alone
//       (A stays at 0): Vout = R3 sqrt(4kT/R1), 4kT R for R1 = R3 = R.
//   R3: in series with the output, A at 0, no current: 4kT R.
//   R2: no current, so A is at its noise voltage, and R1 and R3 make
//       Vout = (1 + R3 / R1) V(A) = 2 V(A): 4 * 4kT R, the largest.
//   In all 6 * 4kT R = 9.8793720e-16, sqrt 3.1431468e-8 V/sqrt(Hz).
//   en = 10 nV in series with V+: A follows it as it followed R2's,
//       the noise gain 1 + R3 / R1 = 2: (20 nV)^2 = 4e-16; in all
//       sqrt(1.3879372e-15) = 3.7255029e-8, R2 still the largest.
//   in = 1 pA into V- flows through R2 to A: V(A) = -i R2, and at A
//       V(A) / R1 + (V(A) - Vout) / R3 = i gives Vout = -i (2 R2 + R3),
//       30 nV, 9e-16, now the largest; into V+ (ground) nothing. In all
//       sqrt(2.2879372e-15) = 4.7832387e-8.
TEST(NoiseStudy, AStageWorkedByHand) {
    struct Case {
        const char* name;
        OpAmpNoise noise;
        double density;
        const char* largest;
    };
    for (const Case& c :
         std::vector<Case>{{"resistors", {}, 3.1431468e-8, "R2"},
                           {"en", {10e-9, {}, {}, {}}, 3.7255029e-8, "R2"},
                           {"en and in", {10e-9, {}, 1e-12, {}}, 4.7832387e-8, "U1 in-"}}) {
        SCOPED_TRACE(c.name);
        const NoiseStudy study = studyNoise(nearDc(c.noise));
        ASSERT_FALSE(study.problem) << *study.problem;
        EXPECT_NEAR(study.outputDensity[0] / c.density, 1, 1e-7);
        // Gain 1 near DC.
        EXPECT_NEAR(study.inputDensity[0] / c.density, 1, 1e-7);
        EXPECT_EQ(study.largest, c.largest);
        // Flat over the band: the sum is the density squared times 9 mHz.
        EXPECT_NEAR(study.rmsVolts / (c.density * std::sqrt(9e-3)), 1, 1e-7);
    }
}

// en's 1/f rise summed over the band: (2 en)^2 (f2 - f1 + corner ln(f2 /
// f1)) = 4e-16 (0.009 + 0.01 ln 10) = 1.2810340e-17 V^2; the resistors
// flat, 9.8793720e-16 * 0.009 = 8.8914348e-18, R2 two thirds of it; in is
// not given.
TEST(NoiseStudy, SumsTheOneOverFRiseAndSharesItOut) {
    const NoiseStudy study = studyNoise(nearDc({10e-9, 0.01, {}, {}}));
    ASSERT_FALSE(study.problem) << *study.problem;
    ASSERT_EQ(study.shares.size(), 4u);
    EXPECT_EQ(study.shares[0].name, "U1 en");
    EXPECT_NEAR(study.shares[0].squaredVolts / 1.2810340e-17, 1, 1e-6);
    const double whole = 1.2810340e-17 + 8.8914348e-18;
    EXPECT_NEAR(study.shares[0].fraction, 1.2810340e-17 / whole, 1e-6);
    EXPECT_NEAR(study.rmsVolts / std::sqrt(whole), 1, 1e-6);
    EXPECT_EQ(study.shares[1].name, "R2");
    EXPECT_NEAR(study.shares[1].squaredVolts / (8.8914348e-18 * 2 / 3), 1, 1e-6);
    EXPECT_EQ(study.notGiven, std::vector<std::string>{"in"});
}

TEST(NoiseStudy, TheDefaultBandRunsFromTheLowestChartFrequencyToTenFc) {
    const std::vector<double> frequencies = {20, 10, 500};
    NoiseRequest r = nearDc({});
    r.frequencies = frequencies;
    r.cutoffHz = 1000;
    r.band.reset();
    const NoiseStudy study = studyNoise(r);
    ASSERT_FALSE(study.problem) << *study.problem;
    EXPECT_EQ(study.band.lowHz, 10);
    EXPECT_EQ(study.band.highHz, 1e4);
    EXPECT_EQ(study.outputDensity.size(), 3u);
}

TEST(NoiseStudy, BadInputsAreRefusedInWords) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<double> zeroHz = {0, 10};
    std::vector<double> zeroPart = kStage;
    zeroPart[3] = 0;
    struct Case {
        const char* name;
        std::function<void(NoiseRequest&)> change;
        const char* problem;
    };
    const char* temperature = "The temperature must be a number above absolute zero (-273.15 °C).";
    const char* band = "The band to sum the noise over is not a rising range above 0 Hz.";
    const std::vector<Case> cases = {
        {"below absolute zero", [&](NoiseRequest& r) { r.temperatureCelsius = -273.16; },
         temperature},
        {"at absolute zero", [&](NoiseRequest& r) { r.temperatureCelsius = -273.15; }, temperature},
        {"temperature not a number", [&](NoiseRequest& r) { r.temperatureCelsius = nan; },
         temperature},
        {"band from 0 Hz",
         [&](NoiseRequest& r) {
             r.band = NoiseBand{0, 10};
         },
         band},
        {"band falling",
         [&](NoiseRequest& r) {
             r.band = NoiseBand{10, 5};
         },
         band},
        {"band to infinity",
         [&](NoiseRequest& r) {
             r.band = NoiseBand{1, inf};
         },
         band},
        {"no fc for the default band", [&](NoiseRequest& r) { r.band.reset(); }, band},
        {"chart at 0 Hz", [&](NoiseRequest& r) { r.frequencies = zeroHz; },
         "A chart frequency is not above 0 Hz."},
        {"negative GBW",
         [&](NoiseRequest& r) {
             r.model.opAmp = {OpAmpKind::Real, -1, 100, 0};
         },
         "The gain-bandwidth product must be above 0 Hz."},
        {"negative load", [&](NoiseRequest& r) { r.model.termination.loadOhms = -1; },
         "The load resistance must be above 0 (infinite for no load)."},
        {"negative en", [&](NoiseRequest& r) { r.opAmpNoise.voltageDensity = -1e-9; },
         "The op-amp's voltage noise must be a finite number, 0 or more."},
        {"in corner not a number", [&](NoiseRequest& r) { r.opAmpNoise.currentCornerHz = nan; },
         "The op-amp's current noise corner must be a finite number, 0 or more."},
        {"no design", [&](NoiseRequest& r) { r.values = {}; },
         "There is no completed design to study."},
        {"a part of zero", [&](NoiseRequest& r) { r.values = zeroPart; }, "C1 of Unit 0 is zero."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NoiseRequest r = nearDc({});
        c.change(r);
        const NoiseStudy study = studyNoise(r);
        EXPECT_EQ(study.problem.value_or(""), c.problem);
        EXPECT_TRUE(study.outputDensity.empty() && study.shares.empty() && study.rmsVolts == 0);
    }
}

}  // namespace
}  // namespace tessaron
