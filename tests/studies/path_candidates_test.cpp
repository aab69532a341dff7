// SPDX-License-Identifier: GPL-3.0-or-later

#include "studies/requirements/path_candidates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <variant>

#include "engine/all_pole_prototypes.h"
#include "engine/zeroed_prototypes.h"
#include "tests/support/planned_designs.h"

namespace tessaron {
namespace {

using F = ResponseFamily;
using testing::kPlannedFc;
using testing::plannedResponse;

// The gain in dB of the candidate's prototype with its w = 1 at its fc.
class CandidateGain {
  public:
    explicit CandidateGain(const PathCandidate& c) : fc_(c.fc) {
        const bool zeroed = c.family == F::Elliptic || c.family == F::InverseChebyshev;
        const auto built = zeroed ? zeroedPrototype(*c.prototype) : allPolePrototype(*c.prototype);
        plan_.prototype = std::get<Prototype>(built);
    }
    double operator()(double hz) const {
        const std::complex<double> s(0, 2 * std::numbers::pi * kPlannedFc * hz / fc_);
        return 20 * std::log10(std::abs(plannedResponse(plan_, 1, 0, s)));
    }

  private:
    double fc_;
    CascadePlan plan_;
};

// The most the gain reaches over [from, to], on a dense logarithmic grid.
double peakDb(const CandidateGain& gain, double from, double to) {
    double peak = -1e300;
    constexpr int kPoints = 4000;
    for (int i = 0; i <= kPoints; ++i) {
        peak = std::max(peak, gain(from * std::pow(to / from, static_cast<double>(i) / kPoints)));
    }
    return peak;
}

// Each family's design, at the order and fc found, meets both bands: it loses
// at most Ap up to fp and at least As from fs on, counted from its peak.
TEST(PathCandidates, EachFamilysDesignMeetsBothBands) {
    const Requirements cases[] = {
        {20e3, 0.5, 40e3, 60, {}, {}},
        {1e3, 1, 1.5e3, 40, {}, {}},
        {100, 0.1, 1e3, 30, {}, {}},
    };
    for (const Requirements& r : cases) {
        SCOPED_TRACE(std::to_string(r.passEdge) + " Hz, " + std::to_string(r.stopEdge) + " Hz");
        const std::vector<PathCandidate> candidates = pathCandidates(r, ".");
        ASSERT_EQ(candidates.size(), 7U);
        for (const PathCandidate& c : candidates) {
            SCOPED_TRACE(c.cells[0]);
            if (!c.prototype) {
                EXPECT_EQ(c.cells[1], "none up to 12");
                continue;
            }
            EXPECT_EQ(c.prototype->family, c.family);
            EXPECT_EQ(c.cells[1], std::to_string(c.prototype->order));
            const CandidateGain gain(c);
            const double peak = peakDb(gain, r.passEdge * 1e-4, r.passEdge);
            EXPECT_LE(peak - gain(r.passEdge), r.passLossDb + 1e-7);
            EXPECT_GE(peak - peakDb(gain, r.stopEdge, r.stopEdge * 1e3),
                      r.stopAttenuationDb - 1e-7);
        }
    }
}

// The anti-aliasing filter: an elliptic filter needs order 5, a
// Chebyshev 7, a Butterworth 12 (scipy's ellipord, cheb1ord and buttord).
TEST(PathCandidates, FindTheOrdersScipyFindsForAnAntiAliasingFilter) {
    const std::vector<PathCandidate> candidates =
        pathCandidates({20e3, 0.5, 40e3, 60, {}, {}}, ",");
    const auto orderOf = [&](F family) {
        const auto c = std::ranges::find(candidates, family, &PathCandidate::family);
        return c->prototype ? c->prototype->order : 0;
    };
    EXPECT_EQ(orderOf(F::Elliptic), 5);
    EXPECT_EQ(orderOf(F::Chebyshev), 7);
    EXPECT_EQ(orderOf(F::Butterworth), 12);
    EXPECT_EQ(candidates[1].cells[0], "Chebyshev 0,5 dB");
}

}  // namespace
}  // namespace tessaron
