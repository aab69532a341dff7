// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <span>

#include "engine/first_order_stages.h"
#include "mathlib/fp_guard.h"
#include "tests/support/stage_nodal.h"

namespace tessaron {
namespace {

using testing::allPoleFit;
using testing::nodalGain;
using testing::Phasor;
using testing::relativeError;

constexpr Extended kClose = 1e-14L;

// A real pole to build: its frequency on the prototype's scale, the cutoff,
// and the gain asked of the kinds that take one.
struct PoleCase {
    Extended pole;  // the prototype's real pole, rad/s at a 1 rad/s cutoff
    Extended fc;    // Hz
    Extended gain;
};

// Butterworth's pole, a Chebyshev 1 dB order-11 pole and Bessel order-11's,
// each from low audio to radio frequencies, with gains that a stage may carry.
constexpr std::array<PoleCase, 9> kPoles = {{
    {1, 10, 2},
    {1, 1000, 10},
    {1, 2e5L, 1.5L},
    {0.1297L, 10, 4.7L},
    {0.1297L, 1000, 2},
    {0.1297L, 2e5L, 33},
    {2.0172L, 10, 1.01L},
    {2.0172L, 1000, 2},
    {2.0172L, 2e5L, 10},
}};

// The value each method is given: a resistance, a capacitance.
constexpr std::array<Extended, 2> kGiven = {10000, 2.2e-9L};

// Holds a sized stage to what its request asked, by an analysis of its
// circuit alone: the pole and the DC gain that nodal analysis finds, the
// report's figures, the sweep's and the studies' responses, the given part
// kept as given and every part positive.
template <class Kind>
void expectStageMeetsRequest(const typename Kind::Stage& stage, const PoleCase& c,
                             Extended wantGain, std::size_t givenPart, Extended given) {
    constexpr StageShape shape = shapeOf<Kind>();
    const auto values = Kind::partValues(stage);
    const Extended wantPole = c.pole * c.fc * kTwoPi;
    const auto fit = allPoleFit(shape, values, 1, wantPole);
    EXPECT_LT(relativeError(fit.a[0], wantPole), kClose);
    EXPECT_LT(relativeError(fit.dcGain(), wantGain), kClose);

    const FirstOrderFigures figures = Kind::figures(stage);
    EXPECT_LT(relativeError(figures.poleFrequency, wantPole / kTwoPi), kClose);
    EXPECT_LT(relativeError(figures.dcGain, wantGain), kClose);

    EXPECT_EQ(values[givenPart], given);
    for (const Extended v : values) {
        EXPECT_GT(v, 0);
    }

    // The sweep's response, at and around the pole, against the circuit's.
    TMathLib math{nullptr};
    const auto response = Kind::response(stage);
    for (const Extended w : {wantPole / 10, wantPole, wantPole * 7}) {
        Complex h;
        Kind::evaluate(math, response, Complex{0, w}, h);
        // The sweep's loop calls it quietly inside its Guard: the same value.
        Complex quiet;
        {
            fp::Guard guard;
            Kind::template evaluate<Caller::QuietLoop>(math, response, Complex{0, w}, quiet);
        }
        EXPECT_EQ(quiet.Re, h.Re);
        EXPECT_EQ(quiet.Im, h.Im);
        const Phasor want = nodalGain(shape, values, Phasor(0, w));
        EXPECT_LT(std::abs(Phasor(h.Re, h.Im) - want) / std::abs(want), kClose);
    }

    std::array<double, values.size()> doubles{};
    for (std::size_t i = 0; i < values.size(); ++i) {
        doubles[i] = static_cast<double>(values[i]);
    }
    const FirstOrderSection section = Kind::section(doubles);
    EXPECT_LT(relativeError(section.a0, fit.a[0]), 1e-13L);
    EXPECT_LT(relativeError(section.k, fit.K), 1e-13L);
}

// Each kind sized by both methods over the grid of poles; `size` sizes a
// stage by a method for a case, `wantGain` is the DC gain the case asks of it,
// `givenParts` the parts the two methods keep as given.
template <class Kind>
void expectEveryCaseMet(
    const std::function<typename Kind::Stage(int, const PrototypeSection&, Extended, Extended,
                                             const PoleCase&)>& size,
    const std::function<Extended(const PoleCase&)>& wantGain,
    std::array<std::size_t, 2> givenParts) {
    for (int method : {1, 2}) {
        for (const PoleCase& c : kPoles) {
            SCOPED_TRACE(::testing::Message()
                         << Kind::kName << " method " << method << " pole "
                         << static_cast<double>(c.pole) << " fc " << static_cast<double>(c.fc));
            const PrototypeSection pole{1, c.pole, 0, 0};
            const Extended given = kGiven[static_cast<std::size_t>(method - 1)];
            const auto stage = size(method, pole, c.fc * kTwoPi, given, c);
            expectStageMeetsRequest<Kind>(stage, c, wantGain(c),
                                          givenParts[static_cast<std::size_t>(method - 1)], given);
        }
    }
}

Extended unity(const PoleCase&) {
    return 1;
}

TEST(FirstOrderStages, RcSectionMeetsItsRequest) {
    expectEveryCaseMet<RcSection>([](int m, const PrototypeSection& p, Extended w, Extended g,
                                     const PoleCase&) { return RcSection::size(m, p, w, g); },
                                  unity, {0, 1});
}

TEST(FirstOrderStages, BufferedRcMeetsItsRequest) {
    expectEveryCaseMet<BufferedRc>([](int m, const PrototypeSection& p, Extended w, Extended g,
                                      const PoleCase&) { return BufferedRc::size(m, p, w, g); },
                                   unity, {0, 1});
}

TEST(FirstOrderStages, AmplifiedRcMeetsItsRequestWithRaEqualToR) {
    expectEveryCaseMet<AmplifiedRc>(
        [](int m, const PrototypeSection& p, Extended w, Extended g, const PoleCase& c) {
            const AmplifiedRc::Stage s = AmplifiedRc::size(m, p, w, g, c.gain);
            EXPECT_EQ(s.Ra, s.R);
            return s;
        },
        [](const PoleCase& c) { return c.gain; }, {0, 1});
}

TEST(FirstOrderStages, InvertingFirstOrderMeetsItsRequestWithItsSign) {
    expectEveryCaseMet<InvertingFirstOrder>(
        [](int m, const PrototypeSection& p, Extended w, Extended g, const PoleCase& c) {
            return InvertingFirstOrder::size(m, p, w, g, c.gain);
        },
        [](const PoleCase& c) { return -c.gain; }, {0, 2});
}

}  // namespace
}  // namespace tessaron
