// SPDX-License-Identifier: GPL-3.0-or-later

// The stages with gain against ngspice: each sized, its netlist written for
// it byte for byte as it is saved, run as `ngspice -b design.cir`, and the
// gain and phase it prints compared with the stage's exact response.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <initializer_list>
#include <numbers>
#include <string>
#include <variant>
#include <vector>

// The gain stages before the circuit's headers: they bring the prototype's
// header in before the tables', whose names its enumerators would otherwise
// shadow.
#include "engine/multiple_feedback_gain.h"
#include "engine/sallen_key_gain.h"

#include "studies/circuit/spice_netlist.h"
#include "tests/support/ngspice_ac.h"

namespace tessaron {
namespace {

// Two decades each side of the stage's 1 kHz, 20 points a decade.
const SpiceSweep kSweep{10, 1e5, 20};
constexpr Extended kOmega = 1000 * kTwoPi;

struct Distance {
    double gainDb = 0;
    double phaseDeg = 0;
};

class GainStagesSpiceTest : public testing::NgspiceTest {
  protected:
    // The stage sized by `method` to Q at 1 kHz with `gain`, written as a
    // cascade of that one stage with the ideal op-amp and run as saved: the
    // largest distance of what ngspice prints from the stage's exact
    // response at the sweep's frequencies.
    template <class T>
    Distance simulated(int method, Extended q, Extended gain) {
        const Extended given = method == 1 ? 10000 : 1e-8L;
        const auto sized = T::size(method, {2, 1, q, 0}, kOmega, given, gain);
        EXPECT_TRUE(std::holds_alternative<typename T::Stage>(sized));
        const typename T::Stage stage = std::get<typename T::Stage>(sized);
        std::vector<double> values;
        for (const Extended value : T::partValues(stage)) {
            values.push_back(static_cast<double>(value));
        }
        const CascadeShape shape{T::kName, {shapeOf<T>()}};
        const auto netlist = spiceNetlist(shape, values, CircuitModel{}, kSweep);
        EXPECT_TRUE(std::holds_alternative<std::string>(netlist));
        const testing::PrintedAc ac = testing::ngspiceAsSaved(std::get<std::string>(netlist), dir_);
        EXPECT_EQ(testing::ngspiceComplaints(dir_), std::vector<std::string>{});
        const std::vector<double> f = testing::sweepFrequencies(kSweep, ac);
        EXPECT_GT(f.size(), 60u);
        TMathLib math(nullptr);
        const auto response = T::response(stage);
        Distance worst;
        for (std::size_t p = 0; p < f.size(); ++p) {
            Complex h{};
            T::evaluate(math, response, Complex{0, kTwoPi * f[p]}, h);
            const std::complex<double> exact(static_cast<double>(h.Re), static_cast<double>(h.Im));
            const double degrees = ac.phaseRad[p] * 180 / std::numbers::pi;
            const double exactDegrees = std::arg(exact) * 180 / std::numbers::pi;
            worst.gainDb =
                std::max(worst.gainDb, std::fabs(ac.gainDb(p) - 20 * std::log10(std::abs(exact))));
            worst.phaseDeg =
                std::max(worst.phaseDeg, std::fabs(std::remainder(degrees - exactDegrees, 360)));
        }
        return worst;
    }

    template <class T>
    void expectNgspiceAgrees(std::initializer_list<Extended> gains) {
        for (const int method : {1, 2}) {
            for (const Extended q : {0.52L, 0.7071067811865475244L, 8.0L}) {
                for (const Extended gain : gains) {
                    SCOPED_TRACE(::testing::Message() << T::kName << " method " << method << " Q "
                                                      << static_cast<double>(q) << " gain "
                                                      << static_cast<double>(gain));
                    // The netlist's ideal op-amp, a gain of 1e9, leaves
                    // ngspice's solution about 1e-7 of noise (a passive
                    // netlist solves to 1e-14), which a Q of 8 lifts to
                    // 2e-5 dB at its peak: held as every design's netlist is.
                    const Distance worst = simulated<T>(method, q, gain);
                    EXPECT_LE(worst.gainDb, 1e-4);
                    EXPECT_LE(worst.phaseDeg, 1e-3);
                }
            }
        }
    }
};

TEST_F(GainStagesSpiceTest, SallenKeyWithGainRunsAsItsExactResponse) {
    expectNgspiceAgrees<SallenKeyGain>({1.5L, 2, 10});
}

// The phase holds the inversion, which the gain alone would not show.
TEST_F(GainStagesSpiceTest, MultipleFeedbackWithGainRunsAsItsExactResponse) {
    expectNgspiceAgrees<MultipleFeedbackGain>({0.5L, 1, 10});
}

}  // namespace
}  // namespace tessaron
