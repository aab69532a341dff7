// SPDX-License-Identifier: GPL-3.0-or-later

#include "studies/signals/signal_level.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace tessaron {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// One unity-gain Sallen-Key stage, R1 = R2 = 10 kOhm, C1 = 1 uF, C2 = 10 nF:
// w0 = 1 / (R sqrt(C1 C2)) = 1000 rad/s (f0 = 159.1549 Hz) and
// Q = sqrt(C1 / C2) / 2 = 5.
const std::vector<double> kStage = {1e4, 1e4, 1e-6, 1e-8};

// Eleven points, 10 Hz to 10 kHz: none near the peak, which the study must
// find between them.
std::vector<double> sparseChart() {
    std::vector<double> f;
    for (int i = 0; i <= 10; ++i) {
        f.push_back(10 * std::pow(10.0, i * 0.3));
    }
    return f;
}

// A 5 V single supply: the output reaches 0.1 V below V+ and 0.2 V above V-,
// the inputs' common mode up to 1.5 V below V+ and down to V-.
OpAmpSwing singleSupply(double slewRate) {
    return {slewRate, 5, 0, 0.1, 0.2, 1.5, 0};
}

SignalLevelStudy studied(const std::vector<double>& f, const OpAmpSwing& swing,
                         std::optional<double> noise) {
    return studySignalLevels(
        {designShape(kindOf<SallenKey>, kStage), kStage, {}, swing, 0.4, f, noise});
}

// For 0.4 V at the input:
//  - |H| peaks at Q / sqrt(1 - 1/(4 Q^2)) = 5.0251891 at f0 sqrt(1 - 1/(2 Q^2))
//    = 157.5553 Hz: the output and the follower's inputs swing 2.0100756 V;
//  - the output may swing min(4.9 - 2.5, 2.5 - 0.2) = 2.3 V about mid-supply:
//    0.2899244 V left; the input 0.4576942 V (2.3 / 5.0251891) clips it first;
//  - the common mode may swing min(3.5 - 2.5, 2.5 - 0) = 1 V: 1.0100756 V short;
//  - 2 pi f |H| is largest at f0, w0 Q = 5000 /s: a slew of 2000 V/s, above
//    the part's 1500 V/s, whose full-power bandwidth at 2.0100756 V is
//    1500 / (2 pi 2.0100756) = 118.7679 Hz;
//  - the largest undistorted output, 2.3 V peak, is 1.6263456 V RMS, 104.2243 dB
//    above 10 uV of noise.
TEST(SignalLevel, AStageOfQ5OnASingleSupply) {
    const SignalLevelStudy s = studied(sparseChart(), singleSupply(1500), 1e-5);
    ASSERT_FALSE(s.problem);
    EXPECT_TRUE(s.figureProblems.empty());
    ASSERT_EQ(s.opAmps.size(), 1u);
    const OpAmpLevel& u = s.opAmps[0];
    EXPECT_EQ(u.designator, "U1");
    EXPECT_NEAR(u.output.value, 2.0100756, 1e-7);
    EXPECT_NEAR(u.output.frequencyHz, 157.5553, 1e-4);
    EXPECT_NEAR(u.input.value, 2.0100756, 1e-7);
    EXPECT_NEAR(*s.outputRange, 2.3, 1e-12);
    EXPECT_NEAR(*u.outputMargin, 0.2899244, 1e-7);
    EXPECT_EQ(u.outputSwing, CheckVerdict::Met);
    EXPECT_NEAR(*s.largestInputAmplitude, 0.4576942, 1e-7);
    EXPECT_EQ(s.firstToClip, "U1");
    EXPECT_NEAR(*s.inputRange, 1, 1e-12);
    EXPECT_NEAR(*u.inputMargin, -1.0100756, 1e-7);
    EXPECT_EQ(u.inputCommonMode, CheckVerdict::NotMet);
    EXPECT_NEAR(u.slewNeeded.value, 2000, 1e-6);
    EXPECT_NEAR(u.slewNeeded.frequencyHz, 159.1549, 1e-3);
    EXPECT_NEAR(*u.fullPowerBandwidthHz, 118.7679, 1e-4);
    EXPECT_EQ(u.slew, CheckVerdict::NotMet);
    EXPECT_NEAR(*s.dynamicRangeDb, 104.2243, 1e-4);
    EXPECT_EQ(s.outputSwing, CheckVerdict::Met);
    EXPECT_EQ(s.inputCommonMode, CheckVerdict::NotMet);
    EXPECT_EQ(s.slew, CheckVerdict::NotMet);
}

// The stage of Q 5 beside one of Q 0.5 (R 10 kOhm, C1 = C2 = 10 nF, f0 =
// 1591.5 Hz), which has no peak and passes less than 1 everywhere: whichever
// comes first, the Q 5 stage's op-amp clips first, and in front it still
// peaks at 5.0251891 times the input (2.3 V / 5.0251891 = 0.4576942 V).
TEST(SignalLevel, NamesTheOpAmpThatClipsFirst) {
    const std::vector<double> flat = {1e4, 1e4, 1e-8, 1e-8};
    std::vector<double> peakingFirst = kStage;
    peakingFirst.insert(peakingFirst.end(), flat.begin(), flat.end());
    std::vector<double> peakingLast = flat;
    peakingLast.insert(peakingLast.end(), kStage.begin(), kStage.end());
    for (const auto& [values, clipping, other] :
         {std::tuple{peakingFirst, "U1", 1}, std::tuple{peakingLast, "U2", 0}}) {
        const SignalLevelStudy s = studySignalLevels({designShape(kindOf<SallenKey>, values),
                                                      values,
                                                      {},
                                                      singleSupply(1e6),
                                                      0.4,
                                                      sparseChart(),
                                                      std::nullopt});
        ASSERT_FALSE(s.problem);
        EXPECT_EQ(s.firstToClip, clipping);
        // The other op-amp alone would let more in.
        EXPECT_LT(*s.largestInputAmplitude,
                  *s.outputRange / s.opAmps[static_cast<std::size_t>(other)].output.value * 0.4);
        if (other == 1) {
            EXPECT_NEAR(*s.largestInputAmplitude, 0.4576942, 1e-7);
        }
    }
}

// Every node is reported, the peak at least as high as any chart point.
TEST(SignalLevel, EveryNodeButGroundAndTheSourceWithItsCurve) {
    const std::vector<double> f = sparseChart();
    const SignalLevelStudy s = studied(f, {}, std::nullopt);
    ASSERT_EQ(s.nodes.size(), 3u);
    EXPECT_EQ(s.nodes[0].name, "out");
    EXPECT_EQ(s.nodes[1].name, "u1_junction");
    EXPECT_EQ(s.nodes[2].name, "u1_plus");
    for (const NodeLevel& n : s.nodes) {
        ASSERT_EQ(n.amplitude.size(), f.size());
        EXPECT_NEAR(n.amplitude[0], 0.4, 0.01) << n.name;  // the pass band
        EXPECT_GE(n.peak.value, *std::max_element(n.amplitude.begin(), n.amplitude.end()));
    }
}

// A figure not given is never a check passed, and nothing follows from it.
TEST(SignalLevel, MissingFiguresAreNotGiven) {
    OpAmpSwing railsOnly;
    railsOnly.positiveRail = 5;
    railsOnly.negativeRail = -5;
    for (const OpAmpSwing& swing : {OpAmpSwing{}, railsOnly}) {
        const SignalLevelStudy s = studied(sparseChart(), swing, 1e-5);
        ASSERT_FALSE(s.problem);
        EXPECT_EQ(s.outputSwing, CheckVerdict::NotGiven);
        EXPECT_EQ(s.inputCommonMode, CheckVerdict::NotGiven);
        EXPECT_EQ(s.slew, CheckVerdict::NotGiven);
        EXPECT_FALSE(s.largestInputAmplitude);
        EXPECT_FALSE(s.dynamicRangeDb);
        EXPECT_FALSE(s.opAmps[0].fullPowerBandwidthHz);
    }
    EXPECT_EQ(verdictText(CheckVerdict::NotGiven), "not given");
}

// A passive ladder has no op-amp to check: every check is not given.
TEST(SignalLevel, APassiveDesignHasNodesButNoChecks) {
    const std::vector<double> section = {100, 0.01, 1e-6};
    CircuitModel loaded;
    loaded.loadedSections = true;
    const SignalLevelStudy s =
        studySignalLevels({designShape(kindOf<Passive>, section), section, loaded,
                           singleSupply(1e6), 1, sparseChart(), 1e-5});
    ASSERT_FALSE(s.problem);
    EXPECT_EQ(s.nodes.size(), 2u);
    EXPECT_TRUE(s.opAmps.empty());
    EXPECT_EQ(s.outputSwing, CheckVerdict::NotGiven);
    EXPECT_FALSE(s.dynamicRangeDb);
}

struct BadRequest {
    const char* name;
    double amplitude;
    std::vector<double> values;
    std::vector<double> frequencies;
    std::string problem;
};

TEST(SignalLevel, RefusesWhatItCannotStudyAndSaysWhy) {
    const std::vector<double> f = sparseChart();
    const std::string amplitude = "The input amplitude must be a finite number of volts above 0.";
    const std::string rising =
        "The frequencies are not a rising list of finite numbers above 0 Hz.";
    std::vector<double> zeroC = kStage;
    zeroC[3] = 0;
    const BadRequest cases[] = {
        {"zero amplitude", 0, kStage, f, amplitude},
        {"negative amplitude", -1, kStage, f, amplitude},
        {"NaN amplitude", kNaN, kStage, f, amplitude},
        {"infinite amplitude", kInf, kStage, f, amplitude},
        {"no design", 1, {}, f, "There is no completed design to study."},
        {"a zero part", 1, zeroC, f, "C2 of Unit 0 is zero."},
        {"no frequencies", 1, kStage, {}, rising},
        {"falling frequencies", 1, kStage, {100, 10}, rising},
        {"0 Hz", 1, kStage, {0, 10}, rising},
        {"infinite frequency", 1, kStage, {10, kInf}, rising},
    };
    for (const BadRequest& c : cases) {
        const SignalLevelStudy s = studySignalLevels({designShape(kindOf<SallenKey>, c.values),
                                                      c.values,
                                                      {},
                                                      singleSupply(1e6),
                                                      c.amplitude,
                                                      c.frequencies,
                                                      {}});
        EXPECT_EQ(s.problem.value_or(""), c.problem) << c.name;
        EXPECT_TRUE(s.nodes.empty() && s.opAmps.empty()) << c.name;
    }
}

struct BadFigures {
    const char* name;
    OpAmpSwing swing;
    std::optional<double> noise;
    std::vector<std::string> problems;
};

// Figures that cannot be used are named and leave their checks not given;
// the amplitudes are still studied, and no field is NaN or infinite.
TEST(SignalLevel, SaysWhichFiguresCannotBeUsed) {
    const std::string noRoom =
        "The rails leave the output no room: V+ less its headroom is not above V- plus its.";
    const BadFigures cases[] = {
        {"inverted rails",
         {1e6, -5, 5, 0, 0, 0, 0},
         {},
         {"The positive rail must be above the negative rail, both finite."}},
        {"no room", {1e6, 5, 0, 3, 3, 0, 0}, {}, {noRoom}},
        {"no room about mid-supply",
         {1e6, 5, 0, 4, 0, 0, 0},
         {},
         {"The output cannot reach mid-supply, where the signal is centred."}},
        {"negative headroom",
         {1e6, 5, 0, -0.1, 0, 0, 0},
         {},
         {"The output headroom must be a finite number, 0 V or more."}},
        {"infinite rail",
         {1e6, kInf, 0, 0, 0, 0, 0},
         {},
         {"The positive rail must be above the negative rail, both finite."}},
        {"zero slew rate",
         {0, 5, 0, 0, 0, 0, 0},
         {},
         {"The slew rate must be a finite number above 0 V/s."}},
        {"NaN noise",
         {1e6, 5, 0, 0, 0, 0, 0},
         kNaN,
         {"The output noise must be a finite number above 0 V."}},
    };
    for (const BadFigures& c : cases) {
        const SignalLevelStudy s = studied(sparseChart(), c.swing, c.noise);
        ASSERT_FALSE(s.problem) << c.name;
        EXPECT_EQ(s.figureProblems, c.problems) << c.name;
        EXPECT_EQ(s.nodes.size(), 3u) << c.name;
        EXPECT_FALSE(s.dynamicRangeDb) << c.name;
        for (const std::optional<double>& v :
             {s.outputRange, s.inputRange, s.largestInputAmplitude, s.opAmps[0].outputMargin,
              s.opAmps[0].inputMargin, s.opAmps[0].fullPowerBandwidthHz}) {
            EXPECT_TRUE(!v || std::isfinite(*v)) << c.name;
        }
    }
}

}  // namespace
}  // namespace tessaron
