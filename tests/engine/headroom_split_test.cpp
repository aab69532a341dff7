// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/headroom_split.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/all_pole_prototypes.h"
#include "tests/engine/cascade_reference.h"

namespace tessaron {
namespace {

void expectPeakAsSampled(const std::vector<PrototypeSection>& sections) {
    const std::optional<Extended> exact = cascadePeak(sections);
    ASSERT_TRUE(exact.has_value());
    const long double sampled = test::sampledPeak(sections);
    // No sample lies above the peak, and the refined samples reach it.
    EXPECT_GE(*exact, sampled * (1 - 1e-15L));
    EXPECT_NEAR(static_cast<double>(*exact / sampled), 1.0, 1e-9);
}

// Every partial cascade of every all-pole prototype, its sections taken in
// rising and in falling Q, peaks where sampling its response finds it.
TEST(CascadePeak, EveryPartialCascadePeaksWhereSamplingFindsIt) {
    for (const test::PrototypeCase& c : test::allPoleCases()) {
        for (int order = 1; order <= kHighestOrder; ++order) {
            if (c.evenOnly && order % 2 != 0) {
                continue;
            }
            SCOPED_TRACE(std::string(c.name) + " order " + std::to_string(order));
            PrototypeRequest request = c.request;
            request.order = order;
            const Prototype prototype = std::get<Prototype>(allPolePrototype(request));
            for (const bool rising : {true, false}) {
                std::vector<PrototypeSection> sections = prototype.sections;
                if (!rising) {
                    std::reverse(sections.begin(), sections.end());
                }
                for (std::size_t n = 1; n <= sections.size(); ++n) {
                    SCOPED_TRACE(n);
                    expectPeakAsSampled({sections.begin(), sections.begin() + n});
                }
            }
        }
    }
}

// Sections with zeros, as the elliptic and inverse Chebyshev stages will
// carry them: a peak in the pass band, and with a zero below the poles the
// response's supremum far above (w0 / wz)^2.
TEST(CascadePeak, SectionsWithZerosPeakWhereSamplingFindsThem) {
    const struct {
        const char* what;
        std::vector<PrototypeSection> sections;
    } cases[] = {
        {"no section", {}},
        {"a sharp pair with its zero above", {{2, 1, 8, 3}}},
        {"a flat pair with its zero above", {{2, 1, 0.6L, 2.5L}}},
        {"a zero below the poles", {{2, 1, 0.6L, 0.5L}}},
        {"a real pole and two pairs with zeros",
         {{1, 0.59L, 0, 0}, {2, 0.84L, 1.18L, 3.33L}, {2, 1.02L, 4.55L, 2.14L}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        expectPeakAsSampled(c.sections);
    }
}

struct SplitCase {
    std::vector<Extended> peaks;
    Extended gain;
    GainRange range;
};

// What every headroom split must be, held by its own arithmetic from the
// gains it gave: the gains multiply to G within the range; an inner output
// above the filter's is said, and there the cumulative gain is the least the
// range allows; an inner output within is as high as the range lets it be,
// at the filter's output peak or held by a neighbour whose gain is at the
// range's bound of 1.
void expectHeadroomSplit(const SplitCase& c) {
    const HeadroomSplit split = headroomSplit(c.peaks, c.gain, c.range);
    const std::size_t n = c.peaks.size();
    ASSERT_EQ(split.gains.size(), n);
    ASSERT_EQ(split.overshoot.size(), n);
    const Extended outputPeak = c.gain * c.peaks.back();
    Extended cumulative = 1;
    std::vector<Extended> reached;
    for (std::size_t i = 0; i < n; ++i) {
        SCOPED_TRACE(i);
        const Extended g = split.gains[i];
        EXPECT_GT(g, 0);
        if (c.range == GainRange::AtLeastOne) {
            EXPECT_GE(g, 1);
        } else if (c.range == GainRange::AtMostOne) {
            EXPECT_LE(g, 1);
        }
        cumulative *= g;
        reached.push_back(cumulative);
    }
    EXPECT_NEAR(static_cast<double>(cumulative / c.gain), 1.0, 1e-15);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        SCOPED_TRACE(i);
        const Extended ratio = reached[i] * c.peaks[i] / outputPeak;
        if (ratio > 1 + 1e-12L) {
            EXPECT_NEAR(static_cast<double>(split.overshoot[i] / ratio), 1.0, 1e-15);
            EXPECT_NEAR(static_cast<double>(reached[i]),
                        c.range == GainRange::AtLeastOne ? 1.0 : static_cast<double>(c.gain),
                        1e-15);
            continue;
        }
        EXPECT_EQ(split.overshoot[i], 1);
        const bool atThePeak = ratio > 1 - 1e-15L;
        const bool heldByTheNext =
            c.range == GainRange::AtLeastOne && std::fabs(split.gains[i + 1] - 1) < 1e-15L;
        const bool heldByItsOwn =
            c.range == GainRange::AtMostOne && std::fabs(split.gains[i] - 1) < 1e-15L;
        EXPECT_TRUE(atThePeak || heldByTheNext || heldByItsOwn) << static_cast<double>(ratio);
    }
    EXPECT_EQ(split.overshoot.back(), 1);
}

TEST(HeadroomSplit, EachInnerOutputAsHighAsTheRangeLetsIt) {
    const std::vector<std::vector<Extended>> peakLists{
        {1},
        {1, 1, 1},
        {1, 1.2L, 1.1L},
        {3, 1.5L, 1.2L},
        {1.1L, 2.5L, 1.3L, 1.2L},
        {5, 1},
        {1, 1.02L, 1.7L, 4.2L, 1.4L, 1.001L},
    };
    for (const GainRange range :
         {GainRange::AnyGain, GainRange::AtLeastOne, GainRange::AtMostOne}) {
        for (const Extended gain : {0.1L, 0.5L, 1.0L, 2.0L, 10.0L, 1000.0L}) {
            if ((range == GainRange::AtLeastOne && gain < 1) ||
                (range == GainRange::AtMostOne && gain > 1)) {
                continue;  // refused before a split is made
            }
            for (const std::vector<Extended>& peaks : peakLists) {
                SCOPED_TRACE(::testing::Message()
                             << "range " << static_cast<int>(range) << ", gain "
                             << static_cast<double>(gain) << ", " << peaks.size() << " stages, "
                             << static_cast<double>(peaks.front()));
                expectHeadroomSplit({peaks, gain, range});
            }
        }
    }
}

// Any gain at all puts every inner output exactly at the filter's peak.
TEST(HeadroomSplit, AnyGainPutsEveryInnerOutputAtTheOutputsPeak) {
    const std::vector<Extended> peaks{2.5L, 1.1L, 1.7L, 1.3L};
    const Extended gain = 4;
    const HeadroomSplit split = headroomSplit(peaks, gain, GainRange::AnyGain);
    Extended cumulative = 1;
    for (std::size_t i = 0; i + 1 < peaks.size(); ++i) {
        cumulative *= split.gains[i];
        EXPECT_NEAR(static_cast<double>(cumulative * peaks[i] / (gain * peaks.back())), 1.0, 1e-15);
    }
}

}  // namespace
}  // namespace tessaron
