// SPDX-License-Identifier: GPL-3.0-or-later

// The low-pass notch stage against ngspice: sized in the exact path, its
// netlist written by the program's writer from the stage's shape and run as
// saved; the gain ngspice prints is the stage's exact response, down to the
// notch itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <variant>
#include <vector>

#include "engine/low_pass_notch.h"
#include "engine/zeroed_prototypes.h"
#include "mathlib/fp_guard.h"
#include "studies/circuit/circuit_model.h"
#include "studies/circuit/spice_netlist.h"
#include "studies/design_path/design_path_study.h"
#include "studies/responses/cascade_response.h"
#include "tests/support/ngspice_ac.h"
#include "tests/support/path_texts.h"

namespace tessaron {
namespace {

constexpr double kNotchHz = 1000;
// A thousand points a decade, one of them at the notch (100 Hz times
// 10^(1000 / 1000)), its neighbours 0.23 % away.
const SpiceSweep kSweep{100, 1e4, 1000};

// How near ngspice comes. Its ideal op-amp is a source of gain 1e9 whose two
// inputs both carry the input signal here (one through C3, one through R3),
// so its solve loses about nine of double's digits in the difference: about
// 1e-7 of the gain even at 100 Hz, where the gain is 0.96, and more where
// the Q is high (6e-6 of the peak at Q 15.5; a gain of 1e12 in the same
// netlist does a thousand times worse, one of 1e6 adds its own finite-gain
// error). So the gain is held within 1e-5 of the stage's peak gain, not the
// 1e-6 dB the all-pole stages keep; near the notch, below kNearTheNotch,
// within 1e-7 absolute, which puts the simulated notch within -140 dB of
// the exact one (1e-16 deep).
constexpr double kOfThePeak = 1e-5;
constexpr double kNearTheNotch = 0.03;
constexpr double kInTheNotch = 1e-7;

struct NotchCase {
    const char* what;
    int order;
    std::size_t section;  // among the sections with a zero pair
    int method;
    double given;
};

class NotchSpiceTest : public testing::NgspiceTest {};

TEST_F(NotchSpiceTest, NgspiceGivesTheExactResponseDownToTheNotch) {
    const NotchCase cases[] = {
        {"order 6, lowest Q", 6, 0, 1, 10e3},
        {"order 6, middle Q", 6, 1, 2, 10e-9},
        {"order 6, highest Q", 6, 2, 1, 4.7e3},
        {"order 3", 3, 0, 2, 2.2e-9},
    };
    TMathLib math(nullptr);
    for (const NotchCase& c : cases) {
        SCOPED_TRACE(c.what);
        fp::Guard guard;
        const auto made = zeroedPrototype({ResponseFamily::Elliptic, c.order, 0.5L, 40});
        ASSERT_TRUE(std::holds_alternative<Prototype>(made));
        std::vector<PrototypeSection> zeroed;
        for (const PrototypeSection& s : std::get<Prototype>(made).sections) {
            if (s.zeroFrequency > 0) {
                zeroed.push_back(s);
            }
        }
        ASSERT_LT(c.section, zeroed.size());
        const PrototypeSection& section = zeroed[c.section];
        // Scaled so that the notch lies at kNotchHz.
        const Extended omega = kNotchHz * kTwoPi / section.zeroFrequency;
        const auto sized = LowPassNotch::size(c.method, section, omega, c.given);
        ASSERT_TRUE(std::holds_alternative<LowPassNotch::Stage>(sized));
        const auto exactValues = LowPassNotch::partValues(std::get<LowPassNotch::Stage>(sized));

        // The values as saved, and the exact response of those very parts.
        std::array<double, 7> values{};
        std::transform(exactValues.begin(), exactValues.end(), values.begin(),
                       [](Extended v) { return static_cast<double>(v); });
        const LowPassNotch::Stage asSaved{values[0], values[1], values[2], values[3],
                                          values[4], values[5], values[6]};
        const LowPassNotch::Response response = LowPassNotch::response(asSaved);

        const CascadeShape shape{"Notch", {shapeOf<LowPassNotch>()}};
        const auto netlist = spiceNetlist(shape, values, CircuitModel{}, kSweep);
        ASSERT_TRUE(std::holds_alternative<std::string>(netlist));
        const testing::PrintedAc ac = testing::ngspiceAsSaved(std::get<std::string>(netlist), dir_);
        EXPECT_EQ(testing::ngspiceComplaints(dir_), std::vector<std::string>{});
        const std::vector<double> f = testing::sweepFrequencies(kSweep, ac);
        ASSERT_EQ(f.size(), 2001u);

        std::vector<double> exact;
        for (const double hz : f) {
            Complex h{};
            LowPassNotch::evaluate(math, response, Complex{0, kTwoPi * hz}, h);
            exact.push_back(static_cast<double>(std::hypot(h.Re, h.Im)));
        }
        const double peak = *std::max_element(exact.begin(), exact.end());
        const double deepest = *std::min_element(exact.begin(), exact.end());
        int nearTheNotch = 0;
        for (std::size_t p = 0; p < f.size(); ++p) {
            if (exact[p] > kNearTheNotch) {
                EXPECT_NEAR(ac.magnitude[p], exact[p], kOfThePeak * peak) << f[p];
            } else {
                EXPECT_NEAR(ac.magnitude[p], exact[p], kInTheNotch) << f[p];
                ++nearTheNotch;
            }
        }
        // The sweep went down into the notch: its point at kNotchHz.
        EXPECT_LT(deepest, 1e-12);
        EXPECT_GE(nearTheNotch, 3);  // the notch's point and its two neighbours
    }
}

// With a real op-amp on it (1 MHz, 100 dB), the highest-Q notch stage (Q
// 5.6) of an elliptic design path of order 5 stays a stable low-pass: the
// circuit model's response is the one ngspice finds for the same netlist,
// and the pair moves off the ideal one by about fn / GBW. Its capacitors C2
// and C3 form a loop once the input is at ground, so the circuit's order is
// one less than its capacitors'.
TEST_F(NotchSpiceTest, WithARealOpAmpTheModelIsWhatNgspiceFinds) {
    using Texts = DesignPathTexts;
    const DesignPathStudy study =
        studyDesignPath(testing::changedPath({{&Texts::family, "elliptic"},
                                              {&Texts::order, "5"},
                                              {&Texts::gain, "2"},
                                              {&Texts::cutoff, "pass-band-edge"}}),
                        kindOf<SallenKey>, 1, testing::tabFields("1000", "10000", "1e-9"), ".");
    ASSERT_TRUE(study.designed()) << study.failure;
    const CascadeShape& path = study.circuit->shape;
    const StageShape& notch = path.stages.back();
    ASSERT_EQ(notch.name, shapeOf<LowPassNotch>().name);
    const std::vector<double> values(
        study.circuit->values.begin() + static_cast<std::ptrdiff_t>(path.firstPart(2)),
        study.circuit->values.end());

    CircuitModel model;
    model.opAmp = {OpAmpKind::Real, 1e6, 100, 0};
    const CascadeShape shape{"Notch", {notch}};
    const auto ideal = pairFigures(shape.stages[0], values);
    const auto real = pairFigures(shape.stages[0], values, model.opAmp);
    ASSERT_TRUE(ideal && real);
    EXPECT_GT(ideal->quality, 5);
    EXPECT_NEAR(real->naturalFrequency / ideal->naturalFrequency - 1, 0,
                10 * ideal->naturalFrequency / model.opAmp.gbwHz);

    const auto netlist = spiceNetlist(shape, values, model, kSweep);
    ASSERT_TRUE(std::holds_alternative<std::string>(netlist));
    const testing::PrintedAc ac = testing::ngspiceAsSaved(std::get<std::string>(netlist), dir_);
    EXPECT_EQ(testing::ngspiceComplaints(dir_), std::vector<std::string>{});
    const std::vector<double> f = testing::sweepFrequencies(kSweep, ac);
    const CascadeResponse modelled = cascadeResponse(modelledCascade(shape, values, model), f);
    ASSERT_EQ(modelled.fault, ResponseFault::None) << faultText(modelled.fault);
    double peak = 0;
    for (const double db : modelled.curves.gainDb) {
        peak = std::max(peak, std::pow(10, db / 20));
    }
    for (std::size_t p = 0; p < f.size(); ++p) {
        EXPECT_NEAR(ac.magnitude[p], std::pow(10, modelled.curves.gainDb[p] / 20),
                    kOfThePeak * peak)
            << f[p];
    }
}

}  // namespace
}  // namespace tessaron
