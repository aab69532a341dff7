// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include "engine/prototype.h"

namespace tessaron {
namespace {

using Pole = std::complex<Extended>;

// The Chebyshev 0.5 dB prototype of order 5 with two zero pairs, as an
// elliptic one would carry them: the real pole first, the pairs in rising Q,
// the lowest zero with the highest Q.
TEST(PrototypeSections, RealPoleFirstPairsInRisingQZerosNearestTheEdge) {
    const std::vector<Pole> poles{{-0.11196L, 1.01156L}, {-0.36232L, 0}, {-0.29312L, 0.62518L}};
    const std::vector<Extended> zeros{3.33021L, 2.13626L};
    const std::vector<PrototypeSection> sections = sectionsOf(poles, zeros);

    ASSERT_EQ(sections.size(), 3U);
    EXPECT_EQ(sections[0].order, 1);
    EXPECT_EQ(sections[0].frequency, 0.36232L);
    EXPECT_EQ(sections[0].zeroFrequency, 0);
    EXPECT_EQ(sections[1].order, 2);
    EXPECT_NEAR(static_cast<double>(sections[1].quality), 1.17782, 1e-5);
    EXPECT_EQ(sections[1].zeroFrequency, 3.33021L);
    EXPECT_NEAR(static_cast<double>(sections[2].quality), 4.54509, 1e-5);
    EXPECT_NEAR(static_cast<double>(sections[2].frequency), 1.01774, 1e-5);
    EXPECT_EQ(sections[2].zeroFrequency, 2.13626L);
}

// With fewer zero pairs than pole pairs the lowest Q goes without.
TEST(PrototypeSections, FewerZerosLeaveTheLowestQWithout) {
    const std::vector<Pole> poles{{-0.9L, 0.5L}, {-0.1L, 1.0L}};
    const std::vector<PrototypeSection> sections = sectionsOf(poles, {2.0L});
    ASSERT_EQ(sections.size(), 2U);
    EXPECT_EQ(sections[0].zeroFrequency, 0);
    EXPECT_EQ(sections[1].zeroFrequency, 2.0L);
}

}  // namespace
}  // namespace tessaron
