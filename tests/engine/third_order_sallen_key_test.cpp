// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string>
#include <tuple>
#include <variant>

#include "engine/all_pole_prototypes.h"
#include "engine/third_order_sallen_key.h"
#include "mathlib/fp_guard.h"
#include "tests/support/stage_nodal.h"

namespace tessaron {
namespace {

using testing::allPoleFit;
using testing::nodalGain;
using testing::Phasor;
using testing::relativeError;

constexpr Extended kClose = 1e-14L;

struct FamilyCase {
    const char* name;
    ResponseFamily family;
    Extended rippleDb;
};

constexpr std::array<FamilyCase, 5> kFamilies = {{
    {"Butterworth", ResponseFamily::Butterworth, 0},
    {"Bessel", ResponseFamily::Bessel, 0},
    {"Chebyshev 0.1 dB", ResponseFamily::Chebyshev, 0.1L},
    {"Chebyshev 0.5 dB", ResponseFamily::Chebyshev, 0.5L},
    {"Chebyshev 1 dB", ResponseFamily::Chebyshev, 1},
}};

constexpr std::array<int, 5> kOrders = {3, 5, 7, 9, 11};

// The pairs, counted in rising Q from 0, that no positive equal-resistor
// stage (method 1) builds beside the family's real pole (found apart from the
// program, from scipy's prototypes and the same nodal equations): a high Q
// beside a real pole far below the pair. Method 1 builds every other pair,
// among them every lowest-Q one; method 2 builds every pair.
const std::set<std::tuple<std::string, int, int>> kRefused = {
    {"Chebyshev 0.1 dB", 5, 1},  {"Chebyshev 0.5 dB", 5, 1},  {"Chebyshev 1 dB", 5, 1},
    {"Chebyshev 0.1 dB", 7, 2},  {"Chebyshev 0.5 dB", 7, 2},  {"Chebyshev 1 dB", 7, 2},
    {"Butterworth", 9, 3},       {"Chebyshev 0.1 dB", 9, 3},  {"Chebyshev 0.5 dB", 9, 3},
    {"Chebyshev 1 dB", 9, 3},    {"Butterworth", 11, 4},      {"Chebyshev 0.1 dB", 11, 3},
    {"Chebyshev 0.1 dB", 11, 4}, {"Chebyshev 0.5 dB", 11, 3}, {"Chebyshev 0.5 dB", 11, 4},
    {"Chebyshev 1 dB", 11, 3},   {"Chebyshev 1 dB", 11, 4},
};

std::vector<PrototypeSection> sectionsFor(const FamilyCase& f, int order) {
    PrototypeRequest request;
    request.family = f.family;
    request.order = order;
    request.passRippleDb = f.rippleDb;
    const auto prototype = allPolePrototype(request);
    return std::get<Prototype>(prototype).sections;
}

// The value each method is given: the common resistance, C2.
constexpr std::array<Extended, 2> kGiven = {10000, 2.2e-9L};
constexpr std::array<std::size_t, 2> kGivenPart = {0, 4};
constexpr std::array<Extended, 3> kCutoffs = {10, 1000, 2e5L};

// The denominator nodal analysis found is (s + p)(s^2 + damping s + w0^2),
// and the DC gain 1.
void expectDenominator(const testing::AllPoleFit& fit, Extended p, Extended w0, Extended damping) {
    EXPECT_LT(relativeError(fit.a[2], p + damping), kClose);
    EXPECT_LT(relativeError(fit.a[1], w0 * w0 + p * damping), kClose);
    EXPECT_LT(relativeError(fit.a[0], p * (w0 * w0)), kClose);
    EXPECT_LT(relativeError(fit.dcGain(), 1), kClose);
}

// The stage held to its request by an analysis of its circuit alone: the
// denominator nodal analysis finds is (s + p)(s^2 + (w0 / Q) s + w0^2), its DC
// gain 1; the report's figures, the sweep's and the studies' responses agree;
// the given part is kept, the resistors are equal and every part is positive.
void expectStageMeetsRequest(const ThirdOrderSallenKey::Stage& stage, const PrototypeSection& pole,
                             const PrototypeSection& pair, Extended omega, int method) {
    constexpr StageShape shape = shapeOf<ThirdOrderSallenKey>();
    const auto values = ThirdOrderSallenKey::partValues(stage);
    const Extended p = pole.frequency * omega;
    const Extended w0 = pair.frequency * omega;
    const Extended damping = w0 / pair.quality;
    const auto fit = allPoleFit(shape, values, 3, w0);
    expectDenominator(fit, p, w0, damping);

    const ThirdOrderFigures figures = ThirdOrderSallenKey::figures(stage);
    EXPECT_LT(relativeError(figures.poleFrequency, p / kTwoPi), kClose);
    EXPECT_LT(relativeError(figures.naturalFrequency, w0 / kTwoPi), kClose);
    EXPECT_LT(relativeError(figures.quality, pair.quality), kClose);
    EXPECT_EQ(figures.dcGain, 1);

    const auto given = static_cast<std::size_t>(method - 1);
    EXPECT_EQ(values[kGivenPart[given]], kGiven[given]);
    if (method == 1) {
        EXPECT_EQ(stage.R1, stage.R2);
        EXPECT_EQ(stage.R1, stage.R3);
    } else {
        EXPECT_EQ(stage.C1, stage.C2);
        EXPECT_LT(relativeError(stage.C3 * (16 * pair.quality * pair.quality), stage.C2), kClose);
    }
    for (const Extended v : values) {
        EXPECT_GT(v, 0);
    }

    TMathLib math{nullptr};
    const auto response = ThirdOrderSallenKey::response(stage);
    for (const Extended w : {p / 10, p, w0, w0 * 7}) {
        Complex h;
        ThirdOrderSallenKey::evaluate(math, response, Complex{0, w}, h);
        // The sweep's loop calls it quietly inside its Guard: the same value.
        Complex quiet;
        {
            fp::Guard guard;
            ThirdOrderSallenKey::evaluate<Caller::QuietLoop>(math, response, Complex{0, w}, quiet);
        }
        EXPECT_EQ(quiet.Re, h.Re);
        EXPECT_EQ(quiet.Im, h.Im);
        const Phasor want = nodalGain(shape, values, Phasor(0, w));
        EXPECT_LT(std::abs(Phasor(h.Re, h.Im) - want) / std::abs(want), kClose);
    }

    std::array<double, 6> doubles{};
    std::transform(values.begin(), values.end(), doubles.begin(),
                   [](Extended v) { return static_cast<double>(v); });
    const ThirdOrderSection section = ThirdOrderSallenKey::section(doubles);
    EXPECT_LT(relativeError(section.a2, fit.a[2]), 1e-13L);
    EXPECT_LT(relativeError(section.a1, fit.a[1]), 1e-13L);
    EXPECT_LT(relativeError(section.a0, fit.a[0]), 1e-13L);
    EXPECT_LT(relativeError(section.k, fit.K), 1e-13L);
}

// Every family's real pole with each of its pairs, by both methods, at three
// cutoffs: built and then as asked, but by method 1 refused where kRefused
// says, with a sentence naming what builds it.
TEST(ThirdOrderSallenKey, BuildsEveryReachablePairWithTheRealPoleAndRefusesTheRest) {
    int built = 0;
    int lowestBuilt = 0;
    for (const FamilyCase& f : kFamilies) {
        for (int order : kOrders) {
            const std::vector<PrototypeSection> sections = sectionsFor(f, order);
            ASSERT_EQ(sections.front().order, 1);
            for (std::size_t i = 1; i < sections.size(); ++i) {
                const int pair = static_cast<int>(i) - 1;
                for (int method : {1, 2}) {
                    const bool refused = method == 1 && kRefused.contains({f.name, order, pair});
                    for (const Extended fc : kCutoffs) {
                        SCOPED_TRACE(::testing::Message()
                                     << f.name << " order " << order << " pair " << pair
                                     << " method " << method << " fc " << static_cast<double>(fc));
                        const Extended omega = fc * kTwoPi;
                        const auto sized =
                            ThirdOrderSallenKey::size(method, sections.front(), sections[i], omega,
                                                      kGiven[static_cast<std::size_t>(method - 1)]);
                        ASSERT_EQ(std::holds_alternative<Finding>(sized), refused);
                        if (refused) {
                            EXPECT_EQ(std::get<Finding>(sized).severity, Severity::Error);
                            const std::string& message = std::get<Finding>(sized).message;
                            EXPECT_NE(message.find("method 2"), std::string::npos);
                            EXPECT_NE(message.find("first-order stage"), std::string::npos);
                            continue;
                        }
                        expectStageMeetsRequest(std::get<ThirdOrderSallenKey::Stage>(sized),
                                                sections.front(), sections[i], omega, method);
                        ++built;
                        lowestBuilt += pair == 0 ? 1 : 0;
                    }
                }
            }
        }
    }
    // Every family's lowest-Q pair at every order, by both methods at each cutoff.
    EXPECT_EQ(lowestBuilt, 5 * 5 * 2 * 3);
    // All 75 pairs by method 2, all but the 17 refused by method 1.
    EXPECT_EQ(built, (75 + 75 - 17) * 3);
}

// A pair of Q below 1/2 beside a low real pole: three equal-resistor designs
// (capacitor spreads 29.16, 9.163 and 10.77, found at 40 digits apart from
// the program); the one built is the one of least spread.
TEST(ThirdOrderSallenKey, AmongSeveralDesignsBuildsTheLeastSpread) {
    const PrototypeSection pole{1, 0.05L, 0, 0};
    const PrototypeSection pair{2, 1, 0.3L, 0};
    const Extended omega = 1000 * kTwoPi;
    const auto stage = std::get<ThirdOrderSallenKey::Stage>(
        ThirdOrderSallenKey::size(1, pole, pair, omega, 10000));
    const auto values = ThirdOrderSallenKey::partValues(stage);
    expectDenominator(allPoleFit(shapeOf<ThirdOrderSallenKey>(), values, 3, omega),
                      pole.frequency * omega, omega, omega / pair.quality);
    const std::array<Extended, 3> capacitors = {stage.C1, stage.C2, stage.C3};
    const Extended spread = *std::max_element(capacitors.begin(), capacitors.end()) /
                            *std::min_element(capacitors.begin(), capacitors.end());
    EXPECT_LT(relativeError(spread, 9.162889274852633681615L), kClose);
}

// The sweep's and the studies' responses of any parts, the resistors unequal
// too, are the circuit's.
TEST(ThirdOrderSallenKey, ResponsesOfAnyPartsAreTheCircuits) {
    constexpr std::array<std::array<Extended, 6>, 3> kParts = {{
        {1000, 2200, 4700, 10e-9L, 33e-9L, 1e-9L},
        {47000, 3300, 100, 1e-12L, 4.7e-6L, 220e-9L},
        {10, 10, 1e6L, 1e-6L, 1e-6L, 1e-12L},
    }};
    TMathLib math{nullptr};
    for (const auto& parts : kParts) {
        const ThirdOrderSallenKey::Stage stage{parts[0], parts[1], parts[2],
                                               parts[3], parts[4], parts[5]};
        const auto response = ThirdOrderSallenKey::response(stage);
        std::array<double, 6> doubles{};
        std::transform(parts.begin(), parts.end(), doubles.begin(),
                       [](Extended v) { return static_cast<double>(v); });
        const ThirdOrderSection section = ThirdOrderSallenKey::section(doubles);
        // From below the lowest pole to above the highest.
        for (const Extended w : {1e-2L, 1e2L, 1e4L, 1e6L, 1e8L, 1e10L}) {
            const Phasor want = nodalGain(shapeOf<ThirdOrderSallenKey>(), parts, Phasor(0, w));
            Complex h;
            ThirdOrderSallenKey::evaluate(math, response, Complex{0, w}, h);
            EXPECT_LT(std::abs(Phasor(h.Re, h.Im) - want) / std::abs(want), kClose);
            const std::complex<double> jw(0, static_cast<double>(w));
            const std::complex<double> studied =
                section.k / (((jw + section.a2) * jw + section.a1) * jw + section.a0);
            const std::complex<double> circuit(static_cast<double>(want.real()),
                                               static_cast<double>(want.imag()));
            EXPECT_LT(std::abs(studied - circuit) / std::abs(circuit), 1e-13);
        }
    }
}

}  // namespace
}  // namespace tessaron
