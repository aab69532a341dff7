// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/low_pass_notch.h"

#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <array>
#include <cmath>
#include <complex>
#include <limits>
#include <utility>
#include <vector>

#include "engine/zeroed_prototypes.h"
#include "mathlib/fp_guard.h"
#include "tests/support/stage_nodal.h"

namespace tessaron {
namespace {

using Family = ResponseFamily;

constexpr Extended kOmega = 1000 * kTwoPi;
constexpr int kNodes = kFirstInnerNode + static_cast<int>(LowPassNotch::kInnerNodes.size());

using Scalar = std::complex<Extended>;

// The stage's output for a unit input at s, by nodal analysis of its parts
// as kParts joins them and an ideal op-amp.
Scalar nodalGain(const LowPassNotch::Stage& stage, Scalar s) {
    const auto values = LowPassNotch::partValues(stage);
    return testing::nodalGain(shapeOf<LowPassNotch>(), values, s);
}

// H(s) = (n2 s^2 + n1 s + n0) / (s^2 + d1 s + d0) through the nodal analysis
// at DC and at j w and j w / 2 (five real equations), s = w x: near the pole
// pair the d1 s term stands out, so a high Q is found as well as a low one.
struct Fitted {
    Extended n2, n1, n0, d1, d0;
};

Fitted fitted(const LowPassNotch::Stage& stage, Extended w) {
    Eigen::Matrix<Extended, 5, 5> a;
    Eigen::Matrix<Extended, 5, 1> b;
    a.row(0) << 0, 0, 1, 0, -nodalGain(stage, 0).real();
    b(0) = 0;
    int row = 1;
    for (const Extended x : {1.0L, 0.5L}) {
        // (n0 - n2 x^2 + j n1 x) = H (d0 - x^2 + j d1 x), split into its parts.
        const Scalar h = nodalGain(stage, Scalar{0, w * x});
        a.row(row) << -x * x, 0, 1, h.imag() * x, -h.real();
        b(row++) = -h.real() * x * x;
        a.row(row) << 0, x, 0, -h.real() * x, -h.imag();
        b(row++) = -h.imag() * x * x;
    }
    const Eigen::Matrix<Extended, 5, 1> c = a.fullPivLu().solve(b);
    // Back from x to s.
    return {c(0), c(1) * w, c(2) * w * w, c(3) * w, c(4) * w * w};
}

Extended relative(Extended got, Extended want) {
    return std::fabs(got - want) / std::fabs(want);
}

struct Request {
    Family family;
    Extended passRippleDb;
    Extended stopAttenuationDb;
};

std::vector<PrototypeSection> notchSectionsOf(const Request& r, int order) {
    const auto made = zeroedPrototype({r.family, order, r.passRippleDb, r.stopAttenuationDb});
    if (const Finding* refusal = std::get_if<Finding>(&made)) {
        ADD_FAILURE() << refusal->message;
        return {};
    }
    std::vector<PrototypeSection> zeroed;
    for (const PrototypeSection& section : std::get<Prototype>(made).sections) {
        if (section.zeroFrequency > 0) {
            zeroed.push_back(section);
        }
    }
    return zeroed;
}

LowPassNotch::Stage sized(int method, const PrototypeSection& section, Extended given) {
    auto result = LowPassNotch::size(method, section, kOmega, given);
    if (const Finding* refusal = std::get_if<Finding>(&result)) {
        ADD_FAILURE() << refusal->field << ": " << refusal->message;
        return {};
    }
    return std::get<LowPassNotch::Stage>(result);
}

// What a stage must be: the request's w0, Q and wz with unit gain at DC, as
// the nodal analysis finds them, its zeros on the j-omega axis, every part
// positive and finite, and the part its method fixes as given.
void expectStageMeets(int method, const PrototypeSection& section, Extended given,
                      Extended tolerance) {
    const LowPassNotch::Stage stage = sized(method, section, given);
    for (const Extended value : LowPassNotch::partValues(stage)) {
        EXPECT_TRUE(value > 0 && std::isfinite(value)) << static_cast<double>(value);
    }
    if (method == 1) {
        EXPECT_EQ(stage.R1, given);
        EXPECT_EQ(stage.R2, given);
        EXPECT_EQ(stage.R4, given);
    } else {
        EXPECT_EQ(stage.C2, given);
    }
    const Extended w0 = kOmega * section.frequency;
    const Fitted h = fitted(stage, w0);
    EXPECT_LT(relative(std::sqrt(h.d0), w0), tolerance);
    EXPECT_LT(relative(std::sqrt(h.d0) / h.d1, section.quality), tolerance);
    EXPECT_LT(relative(std::sqrt(h.n0 / h.n2), kOmega * section.zeroFrequency), tolerance);
    EXPECT_LT(relative(h.n0 / h.d0, 1), tolerance);
    EXPECT_LT(std::fabs(h.n1) / w0, tolerance);  // no s term left: a notch of infinite depth
    // The code's own figures, which the report shows, say the same.
    const LowPassNotch::Figures f = LowPassNotch::figures(stage);
    EXPECT_LT(relative(f.naturalFrequency * kTwoPi, w0), tolerance);
    EXPECT_LT(relative(f.quality, section.quality), tolerance);
    EXPECT_LT(relative(f.zeroFrequency * kTwoPi, kOmega * section.zeroFrequency), tolerance);
    EXPECT_LT(relative(f.dcGain, 1), tolerance);
}

TEST(LowPassNotch, EveryZeroedSectionIsSizedToItsRequest) {
    const Request requests[] = {
        {Family::Elliptic, 0.1L, 60},
        {Family::Elliptic, 0.5L, 40},
        {Family::Elliptic, 1, 80},
        {Family::InverseChebyshev, 0.5L, 40},
        {Family::InverseChebyshev, 0.5L, 60},
    };
    const Extended given[] = {0, 10000, 1e-8L};  // method 1's Rx, method 2's C2
    fp::Guard guard;
    int stages = 0;
    for (const Request& request : requests) {
        for (int order = kLowestZeroedOrder; order <= kHighestZeroedOrder; ++order) {
            for (const PrototypeSection& section : notchSectionsOf(request, order)) {
                for (int method : {1, 2}) {
                    SCOPED_TRACE(::testing::Message()
                                 << "family " << static_cast<int>(request.family) << " Ap "
                                 << static_cast<double>(request.passRippleDb) << " As "
                                 << static_cast<double>(request.stopAttenuationDb) << " order "
                                 << order << " Q " << static_cast<double>(section.quality)
                                 << " method " << method);
                    // The zero of every such section lies above its pole.
                    EXPECT_GT(section.zeroFrequency, section.frequency);
                    expectStageMeets(method, section, given[method], 1e-13L);
                    ++stages;
                }
            }
        }
    }
    // Orders 2..12 carry 1 + 1 + 2 + 2 + ... + 5 + 6 = 36 zero pairs per request.
    EXPECT_EQ(stages, 5 * 36 * 2);
}

// Every Q above 0 with its zero anywhere above its pole: the circuit reaches
// them all, at the price of a spread of values (R4 / R3 = rho / (2 Q^2 (rho -
// 1)^2)) that grows where a low Q meets a zero close to its pole, which costs
// the nodal analysis above digits (1e5 at Q 0.1 and wz 1.01 w0), hence the
// looser bound.
TEST(LowPassNotch, ReachesEveryQWithItsZeroAboveThePole) {
    const Extended qualities[] = {0.1L, 0.5L, 0.7071L, 5, 50, 500};
    const Extended ratios[] = {1.01L, 1.1L, 1.5L, 10, 100};
    fp::Guard guard;
    for (const Extended q : qualities) {
        for (const Extended ratio : ratios) {
            for (int method : {1, 2}) {
                SCOPED_TRACE(::testing::Message() << "Q " << static_cast<double>(q) << " wz/w0 "
                                                  << static_cast<double>(ratio));
                expectStageMeets(method, {2, 1.3L, q, 1.3L * ratio}, method == 1 ? 4700 : 2.2e-9L,
                                 1e-11L);
            }
        }
    }
}

// The op-amp's pins the right way round: an ideal op-amp's nodal analysis
// cannot tell its inputs apart, a real one latches where the feedback at DC
// is positive. With the input grounded and the output driven, the inverting
// input must follow the output more than the non-inverting one.
TEST(LowPassNotch, FeedbackAtDcIsNegative) {
    fp::Guard guard;
    const LowPassNotch::Stage stage = sized(2, {2, 1.1L, 4, 1.6L}, 1e-8L);
    const auto values = LowPassNotch::partValues(stage);
    // At DC only the resistors carry current: Kirchhoff's law at the inner
    // nodes, with the input at 0 and the output at 1.
    constexpr int kInner = kNodes - kFirstInnerNode;
    Eigen::Matrix<Extended, kInner, kInner> a = Eigen::Matrix<Extended, kInner, kInner>::Zero();
    Eigen::Matrix<Extended, kInner, 1> b = Eigen::Matrix<Extended, kInner, 1>::Zero();
    for (std::size_t i = 0; i < LowPassNotch::kParts.size(); ++i) {
        const PartSpec& part = LowPassNotch::kParts[i];
        if (part.kind != PartKind::Resistor) {
            continue;
        }
        const Extended g = 1 / values[i];
        for (const auto& [node, other] : {std::pair{part.from, part.to}, {part.to, part.from}}) {
            if (node < kFirstInnerNode) {
                continue;
            }
            a(node - kFirstInnerNode, node - kFirstInnerNode) += g;
            if (other >= kFirstInnerNode) {
                a(node - kFirstInnerNode, other - kFirstInnerNode) -= g;
            } else if (other == kStageOutput) {
                b(node - kFirstInnerNode) += g;
            }
        }
    }
    const Eigen::Matrix<Extended, kInner, 1> inner = a.fullPivLu().solve(b);
    const auto voltage = [&](int node) { return inner(node - kFirstInnerNode); };
    const OpAmpPins pins = *LowPassNotch::kOpAmp;
    EXPECT_GT(voltage(pins.inverting), voltage(pins.nonInverting));
}

struct Refusal {
    const char* what;
    int method;
    PrototypeSection section;
    Extended omega;
    Extended given;
    const char* field;
};

TEST(LowPassNotch, RefusesWhatItCannotBuildInWords) {
    constexpr Extended nan = std::numeric_limits<Extended>::quiet_NaN();
    const Refusal refusals[] = {
        {"zero at the pole", 1, {2, 1.2L, 3, 1.2L}, kOmega, 1000, "zero-frequency"},
        {"zero below the pole", 2, {2, 1.2L, 3, 1.1L}, kOmega, 1e-9L, "zero-frequency"},
        {"no zero", 1, {2, 1.2L, 3, 0}, kOmega, 1000, "zero-frequency"},
        {"real pole", 1, {1, 1.2L, 0, 2}, kOmega, 1000, "quality"},
        {"negative Q", 2, {2, 1.2L, -3, 2}, kOmega, 1e-9L, "quality"},
        {"Q not a number", 1, {2, 1.2L, nan, 2}, kOmega, 1000, "quality"},
        {"pole at 0", 1, {2, 0, 3, 2}, kOmega, 1000, "frequency"},
        {"negative scale", 1, {2, 1.2L, 3, 2}, -kOmega, 1000, "frequency"},
        {"Rx of 0", 1, {2, 1.2L, 3, 2}, kOmega, 0, "given"},
        {"negative C2", 2, {2, 1.2L, 3, 2}, kOmega, -1e-9L, "given"},
        {"given not a number", 2, {2, 1.2L, 3, 2}, kOmega, nan, "given"},
        {"method 3", 3, {2, 1.2L, 3, 2}, kOmega, 1000, "method"},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.what);
        const auto result = LowPassNotch::size(r.method, r.section, r.omega, r.given);
        const Finding* refusal = std::get_if<Finding>(&result);
        ASSERT_NE(refusal, nullptr);
        EXPECT_EQ(refusal->severity, Severity::Error);
        EXPECT_EQ(refusal->field, r.field);
        EXPECT_FALSE(refusal->message.empty());
    }
}

// The sweep's exact response and the studies' double one are the nodal
// analysis's transfer, including what rounded parts leave of the notch.
TEST(LowPassNotch, ResponsesAreTheCircuitsTransfer) {
    fp::Guard guard;
    LowPassNotch::Stage stage = sized(1, {2, 1.1L, 4, 1.6L}, 10000);
    stage.C3 *= 1.01L;  // parts off their values: the zeros leave the axis,
    stage.R1 *= 1.03L;  // and R1 differs from R2
    TMathLib math(nullptr);
    const LowPassNotch::Response exact = LowPassNotch::response(stage);
    const auto values = LowPassNotch::partValues(stage);
    std::array<double, 7> inDouble{};
    for (std::size_t i = 0; i < values.size(); ++i) {
        inDouble[i] = static_cast<double>(values[i]);
    }
    const ZeroedBiquad studies = LowPassNotch::biquad(inDouble);
    for (const Extended x : {0.0L, 0.3L, 1.1L, 1.6L, 7.0L}) {
        SCOPED_TRACE(static_cast<double>(x));
        const Extended s = kOmega * x;
        const Extended want = nodalGain(stage, s).real();
        Complex h{};
        LowPassNotch::evaluate(math, exact, Complex{s, 0}, h);
        EXPECT_LT(std::fabs(h.Re - want), 1e-15L);
        EXPECT_EQ(h.Im, 0);
        // The sweep's flavour, inside the Guard with no event handler, the same.
        Complex quiet{};
        LowPassNotch::evaluate<Caller::QuietLoop>(math, exact, Complex{s, 0}, quiet);
        EXPECT_EQ(quiet.Re, h.Re);
        const double sd = static_cast<double>(s);
        const double hd = (studies.n2 * sd * sd + studies.n1 * sd + studies.n0) /
                          (sd * sd + studies.b1 * sd + studies.b0);
        EXPECT_NEAR(hd, static_cast<double>(want), 1e-12);
    }
    // On the j-omega axis at the zero the mistuned notch is shallow, as the
    // nodal fit's s term says.
    const Fitted fit = fitted(stage, kOmega * 1.1L);
    const Extended wz = kOmega * 1.6L;
    Complex h{};
    LowPassNotch::evaluate(math, exact, Complex{0, wz}, h);
    const Extended depth = std::hypot(h.Re, h.Im);
    const Extended want = std::hypot(fit.n0 - fit.n2 * wz * wz, fit.n1 * wz) /
                          std::hypot(fit.d0 - wz * wz, fit.d1 * wz);
    EXPECT_LT(relative(depth, want), 1e-9L);
    EXPECT_GT(depth, 1e-3L);
}

}  // namespace
}  // namespace tessaron
