// SPDX-License-Identifier: GPL-3.0-or-later

#include "studies/as_built/stage_solution.h"

#include <gtest/gtest.h>

#include <vector>

#include "studies/responses/design_biquads.h"

namespace tessaron {
namespace {

struct SolutionCase {
    const char* name;
    TopologyKind topology;
    std::vector<double> values;  // the unknown parts 0
    std::vector<bool> known;
    std::vector<double> exact;  // where the gain is read
    std::vector<std::vector<double>> expected;
    double quality;  // what the solutions give: the target's, or the most the parts allow
};

// Every case aims at fn = 1 kHz and Q = 1: w = 2 pi 1000 = 6283.1853 rad/s.
//
// Multiple-feedback, C1 = 100 nF, C2 = 10 nF, gain R3 / R1 = 1:
//   P = w^2 C1 C2 = 3.9478418e-8, B = w C1 / Q = 6.2831853e-4,
//   2 x^2 - B x + P = 0, x = (B +- sqrt(B^2 - 8 P)) / 4
//   = (6.2831853e-4 +- 2.8099259e-4) / 4 = 2.2732778e-4 or 8.6831485e-5,
//   R3 = R1 = 1 / x = 4398.9344 or 11516.560 Ohm,
//   R2 = x / P = 5758.2799 or 2199.4672 Ohm.
// Sallen-Key, C1 = 22 nF, C2 = 4.7 nF: P = 4.0820684e-9, B = 1.3823008e-4,
//   t^2 - B t + P = 0, t = (B +- sqrt(B^2 - 4 P)) / 2
//   = (1.3823008e-4 +- 5.2718883e-5) / 2 = 9.5474481e-5 or 4.2755598e-5:
//   R1 = 10474.003 and R2 = 23388.751 Ohm, or the two swapped.
// Sallen-Key, C1 = 15 nF, C2 = 4.7 nF: B^2 - 4 P = -2.2502698e-9 < 0, Q = 1
//   needs C1 / C2 >= 4: R1 = R2 = 1 / sqrt(P) = 18955.078 Ohm keeps fn, and Q
//   is the most there is, sqrt(C1 / C2) / 2 = 0.89323700.
// Passive, C = 1 uF: L = 1 / (w^2 C) = 25.330296 mH, R = sqrt(L / C) / Q =
//   159.15494 Ohm; L = 25.330296 mH given and C solved is the same section.
TEST(SolveStage, PartsWorkedByHand) {
    const auto mfb = kindOf<MultipleFeedback>;
    const auto sk = kindOf<SallenKey>;
    const auto passive = kindOf<Passive>;
    const double L = 0.025330295910584447;
    const SolutionCase cases[] = {
        {"multiple-feedback",
         mfb,
         {0, 0, 0, 100e-9, 10e-9},
         {false, false, false, true, true},
         {1, 1, 1, 1, 1},
         {{4398.934437508883, 5758.279935840325, 4398.934437508883, 100e-9, 10e-9},
          {11516.55987168065, 2199.4672187544415, 11516.55987168065, 100e-9, 10e-9}},
         1},
        {"Sallen-Key",
         sk,
         {0, 0, 22e-9, 4.7e-9},
         {false, false, true, true},
         {1, 1, 1, 1},
         {{10474.003131834254, 23388.750717505187, 22e-9, 4.7e-9},
          {23388.750717505187, 10474.003131834254, 22e-9, 4.7e-9}},
         1},
        {"Sallen-Key, C1 / C2 too small",
         sk,
         {0, 0, 15e-9, 4.7e-9},
         {false, false, true, true},
         {1, 1, 1, 1},
         {{18955.07788048096, 18955.07788048096, 15e-9, 4.7e-9}},
         0.8932370012631204},
        {"passive from C",
         passive,
         {0, 0, 1e-6},
         {false, false, true},
         {1, 1, 1},
         {{159.15494309189535, L, 1e-6}},
         1},
        {"passive from L",
         passive,
         {0, L, 0},
         {false, true, false},
         {1, 1, 1},
         {{159.15494309189535, L, 1e-6}},
         1},
    };
    for (const SolutionCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto solutions = solveStage(c.topology, c.values, c.known, {1000, 1}, c.exact);
        ASSERT_EQ(solutions.size(), c.expected.size());
        for (std::size_t s = 0; s < solutions.size(); ++s) {
            for (std::size_t i = 0; i < c.values.size(); ++i) {
                EXPECT_NEAR(solutions[s][i] / c.expected[s][i], 1, 1e-12) << s << " " << i;
            }
            const BiquadFigures f = figuresOf(stageBiquad(c.topology, solutions[s]));
            EXPECT_NEAR(f.naturalFrequency, 1000, 1e-9);
            EXPECT_NEAR(f.quality, c.quality, 1e-12);
        }
    }
}

// The multiple-feedback stage keeps the exact design's gain R3 / R1 (a gain
// of 2 needs C1 / C2 >= 4 (1 + 2) Q^2 = 12); the known parts keep their
// values whatever the formulas would give them.
TEST(SolveStage, KeepsTheGainAndTheKnownParts) {
    const auto mfb = kindOf<MultipleFeedback>;
    const auto gainOfTwo = solveStage(mfb, std::vector{0.0, 0.0, 0.0, 150e-9, 10e-9},
                                      {false, false, false, true, true}, {1000, 1},
                                      std::vector{1.0, 1.0, 2.0, 1.0, 1.0});
    ASSERT_EQ(gainOfTwo.size(), 2u);
    for (const auto& v : gainOfTwo) {
        EXPECT_NEAR(v[2] / v[0], 2, 1e-12);
        const BiquadFigures f = figuresOf(stageBiquad(mfb, v));
        EXPECT_NEAR(f.naturalFrequency, 1000, 1e-9);
        EXPECT_NEAR(f.quality, 1, 1e-12);
    }
    const auto held = solveStage(kindOf<Passive>, std::vector{0.0, 0.02, 1e-6}, {false, true, true},
                                 {1000, 1}, std::vector{1.0, 1.0, 1.0});
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(held[0][1], 0.02);
    EXPECT_EQ(held[0][2], 1e-6);
    EXPECT_NEAR(figuresOf(stageBiquad(kindOf<Passive>, held[0])).quality, 1, 1e-12);
}

}  // namespace
}  // namespace tessaron
