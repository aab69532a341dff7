// SPDX-License-Identifier: GPL-3.0-or-later

// The stages an odd order adds against ngspice: each sized in the exact
// path, its netlist written by the program's writer exactly as it is saved,
// run as `ngspice -b design.cir`, and the gain and phase it prints held to
// the stage's exact response, the one the sweep evaluates.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <variant>
#include <vector>

#include "engine/all_pole_prototypes.h"
#include "engine/first_order_stages.h"
#include "engine/third_order_sallen_key.h"
#include "studies/circuit/spice_netlist.h"
#include "tests/support/ngspice_ac.h"

namespace tessaron {
namespace {

constexpr Extended kOmega = 1000 * kTwoPi;
// Two decades either side of the 1 kHz cutoff, twenty points a decade.
const SpiceSweep kSweep{10, 1e5, 20};

class OddOrderSpiceTest : public testing::NgspiceTest {
  protected:
    // The stage alone, as a cascade of one, through ngspice, and the largest
    // distance of what it prints from the stage's exact response.
    template <class Kind>
    void expectNgspiceGivesTheExactResponse(const typename Kind::Stage& stage) {
        SCOPED_TRACE(Kind::kName);
        const auto exact = Kind::partValues(stage);
        std::vector<double> values;
        std::transform(exact.begin(), exact.end(), std::back_inserter(values),
                       [](Extended v) { return static_cast<double>(v); });
        const CascadeShape shape{Kind::kName, {shapeOf<Kind>()}};
        const auto netlist = spiceNetlist(shape, values, CircuitModel{}, kSweep);
        ASSERT_TRUE(std::holds_alternative<std::string>(netlist));
        const testing::PrintedAc ac = testing::ngspiceAsSaved(std::get<std::string>(netlist), dir_);
        EXPECT_EQ(testing::ngspiceComplaints(dir_), std::vector<std::string>{});
        const std::vector<double> f = testing::sweepFrequencies(kSweep, ac);
        ASSERT_GT(f.size(), 60u);

        TMathLib math{nullptr};
        const auto response = Kind::response(stage);
        double worstGainDb = 0;
        double worstPhaseDeg = 0;
        for (std::size_t p = 0; p < f.size(); ++p) {
            Complex h;
            Kind::evaluate(math, response, Complex{0, kTwoPi * static_cast<Extended>(f[p])}, h);
            const double gainDb = static_cast<double>(20 * std::log10(std::hypot(h.Re, h.Im)));
            const double phaseDeg =
                static_cast<double>(std::atan2(h.Im, h.Re)) * 180 / std::numbers::pi;
            worstGainDb = std::max(worstGainDb, std::fabs(ac.gainDb(p) - gainDb));
            worstPhaseDeg = std::max(
                worstPhaseDeg,
                std::fabs(std::remainder(ac.phaseRad[p] * 180 / std::numbers::pi - phaseDeg, 360)));
        }
        EXPECT_LE(worstGainDb, 1e-6);
        EXPECT_LE(worstPhaseDeg, 1e-3);
    }
};

// The real pole of a Chebyshev 1 dB filter of order 5, 0.2895 at its
// -3 dB cutoff, well inside the sweep.
PrototypeSection realPole() {
    return {1, 0.28949L, 0, 0};
}

TEST_F(OddOrderSpiceTest, FirstOrderStagesByBothMethods) {
    for (int method : {1, 2}) {
        SCOPED_TRACE(method);
        const Extended given = method == 1 ? 10000 : 10e-9L;
        expectNgspiceGivesTheExactResponse<RcSection>(
            RcSection::size(method, realPole(), kOmega, given));
        expectNgspiceGivesTheExactResponse<BufferedRc>(
            BufferedRc::size(method, realPole(), kOmega, given));
        expectNgspiceGivesTheExactResponse<AmplifiedRc>(
            AmplifiedRc::size(method, realPole(), kOmega, given, 4.7L));
        expectNgspiceGivesTheExactResponse<InvertingFirstOrder>(
            InvertingFirstOrder::size(method, realPole(), kOmega, given, 2.2L));
    }
}

// The real pole with the lowest-Q pair of a Bessel filter of order 11 by
// method 1, and with the highest-Q pair of a Chebyshev 1 dB filter of order
// 5 (Q 5.6, which only method 2 builds), each of the stage's poles then
// inside the sweep.
TEST_F(OddOrderSpiceTest, ThirdOrderStagesByBothMethods) {
    const auto sectionsOf = [](ResponseFamily family, int order) {
        PrototypeRequest request;
        request.family = family;
        request.order = order;
        request.passRippleDb = 1;
        return std::get<Prototype>(allPolePrototype(request)).sections;
    };
    const auto bessel = sectionsOf(ResponseFamily::Bessel, 11);
    const auto chebyshev = sectionsOf(ResponseFamily::Chebyshev, 5);
    for (const auto& [method, sections, pair] :
         {std::tuple{1, bessel, std::size_t{1}}, std::tuple{2, chebyshev, chebyshev.size() - 1}}) {
        SCOPED_TRACE(method);
        const auto sized = ThirdOrderSallenKey::size(method, sections.front(), sections[pair],
                                                     kOmega, method == 1 ? 10000 : 1e-9L);
        ASSERT_TRUE(std::holds_alternative<ThirdOrderSallenKey::Stage>(sized));
        expectNgspiceGivesTheExactResponse<ThirdOrderSallenKey>(
            std::get<ThirdOrderSallenKey::Stage>(sized));
    }
}

}  // namespace
}  // namespace tessaron
