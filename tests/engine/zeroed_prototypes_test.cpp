// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/zeroed_prototypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/jacobi_elliptic.h"

namespace tessaron {
namespace {

using Family = ResponseFamily;

// Unwraps zeroedPrototype's variant. A refusal becomes a non-fatal failure that carries its field
// and message, and an empty Prototype is returned, so the caller's size assertions fail rather
// than std::get throwing.
Prototype made(const PrototypeRequest& request) {
    auto result = zeroedPrototype(request);
    if (const Finding* refusal = std::get_if<Finding>(&result)) {
        ADD_FAILURE() << refusal->field << ": " << refusal->message;
        return {};
    }
    return std::get<Prototype>(result);
}

// scipy.signal's ellipap(5, 0.1, 60) as filter-references.md gives it.
TEST(ZeroedPrototypes, EllipticOrderFiveAsScipyGivesIt) {
    // The request's fields in order: family, order, pass ripple Ap in dB, stop attenuation As in
    // dB, a value-initialised Bessel normalisation, and the cutoff point. Order 5 yields (5 + 1) /
    // 2 = 3 poles, with the real one last, and 5 / 2 = 2 zero frequencies.
    const Prototype p = made({Family::Elliptic, 5, 0.1L, 60, {}, CutoffPoint::PassBandEdge});
    const double poles[][2] = {{-0.14019, 1.07391}, {-0.42954, 0.71870}, {-0.58827, 0}};
    ASSERT_EQ(p.poles.size(), 3U);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(static_cast<double>(p.poles[i].real()), poles[i][0], 5e-6);
        EXPECT_NEAR(static_cast<double>(p.poles[i].imag()), poles[i][1], 5e-6);
    }
    ASSERT_EQ(p.zeroFrequencies.size(), 2U);
    EXPECT_NEAR(static_cast<double>(p.zeroFrequencies[0]), 2.13626, 5e-6);
    EXPECT_NEAR(static_cast<double>(p.zeroFrequencies[1]), 3.33021, 5e-6);
    // With w = 1 at the stop band's edge every pole is ws = 2.0444 times nearer.
    const Prototype atStop = made({Family::Elliptic, 5, 0.1L, 60, {}, CutoffPoint::StopBandEdge});
    // Here the first pole's imaginary part is 1.07391 with the pass-band edge at w = 1, and about
    // 1.07391 / 2.0444 ≈ 0.525 with the stop-band edge there.
    EXPECT_NEAR(static_cast<double>(p.poles[0].imag() / atStop.poles[0].imag()), 2.0444, 5e-5);
}

// ellip(5, 3, 26, 1, analog=True), scipy's own test, from our sections: an odd
// order's unit gain at DC is scipy's too.
TEST(ZeroedPrototypes, EllipticTransferAsScipysOwnTest) {
    const Prototype p = made({Family::Elliptic, 5, 3, 26, {}, CutoffPoint::PassBandEdge});
    // a is the denominator and b the numerator polynomial in s. Each starts as the constant 1 and
    // gains one factor per section.
    std::vector<double> a{1};  // highest power first
    std::vector<double> b{1};
    // Multiplies polynomial c by factor as a convolution. Sizes m and n give m + n - 1
    // coefficients, so {1, w} times {1, w} is {1, 2w, w²}.
    const auto times = [](std::vector<double>& c, const std::vector<double>& factor) {
        std::vector<double> product(c.size() + factor.size() - 1);
        for (std::size_t i = 0; i < c.size(); ++i) {
            for (std::size_t j = 0; j < factor.size(); ++j) {
                product[i + j] += c[i] * factor[j];
            }
        }
        c = product;
    };
    for (const PrototypeSection& s : p.sections) {
        const auto w = static_cast<double>(s.frequency);
        // A first-order section contributes s + w, and a second-order one s² + (w / Q) s + w².
        // Sections of orders 2, 2 and 1 give degree 5, the six coefficients of scipyA.
        times(a, s.order == 1 ? std::vector<double>{1, w}
                              : std::vector<double>{1, w / static_cast<double>(s.quality), w * w});
        // A zero at frequency wz adds s² + wz², so b holds only even powers. That is why scipyB
        // has zeros in its odd places.
        if (s.zeroFrequency > 0) {
            times(b, {1, 0, std::pow(static_cast<double>(s.zeroFrequency), 2)});
        }
    }
    const std::vector<double> scipyA{1, 0.5686, 1.8061, 0.8017, 0.8012, 0.2409};
    const std::vector<double> scipyB{0.1420, 0, 0.3764, 0, 0.2409};
    ASSERT_EQ(a.size(), scipyA.size());
    ASSERT_EQ(b.size(), scipyB.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_NEAR(a[i], scipyA[i], 1e-4) << "a[" << i << "]";
    }
    for (std::size_t i = 0; i < b.size(); ++i) {
        // b is rescaled so that its constant term equals a's, which is unit gain at DC. Since
        // scipyB's last entry equals scipyA's last (0.2409), matching the rescaled b shows scipy's
        // gain at DC is 1 as well.
        EXPECT_NEAR(b[i] * a.back() / b.back(), scipyB[i], 1e-4) << "b[" << i << "]";
    }
}

// The corners of what is taken compute: finite left-half-plane poles, a real
// one exactly real for an odd order, a zero pair per pole pair.
TEST(ZeroedPrototypes, CornersOfTheRangeCompute) {
    // (Ap, As) pairs at the edges of the accepted range. The refusals below reject Ap 0.0009 and
    // As 3083, so 0.001 and 3082.5 lie just inside. The three pairs are: least ripple with As
    // barely above it, least ripple with the most attenuation, and a 3 dB ripple with As just
    // above it.
    const Extended corners[][2] = {{0.001L, 0.001L + 1e-9L}, {0.001L, 3082.5L}, {3, 3.02L}};
    for (const Family family : {Family::Elliptic, Family::InverseChebyshev}) {
        for (const CutoffPoint cutoff :
             {CutoffPoint::PassBandEdge, CutoffPoint::StopBandEdge, CutoffPoint::MinusThreeDb}) {
            for (int order = 2; order <= 12; ++order) {
                for (const auto& [ap, as] : corners) {
                    // Of the corners, only the first has As below 3.02 (3.02 itself is not below),
                    // so the -3 dB cutoff skips just that one.
                    if (cutoff == CutoffPoint::MinusThreeDb && as < 3.02L) {
                        continue;
                    }
                    const Prototype p = made({family, order, ap, as, {}, cutoff});
                    // Integer division: order 11 gives 6 poles and 5 zeros, and order 12 gives 6
                    // of each.
                    ASSERT_EQ(p.poles.size(), static_cast<std::size_t>(order + 1) / 2);
                    EXPECT_EQ(p.zeroFrequencies.size(), static_cast<std::size_t>(order / 2));
                    // The last pole's imaginary part is exactly zero precisely when the order is
                    // odd.
                    EXPECT_EQ(p.poles.back().imag() == 0, order % 2 == 1);
                    for (const auto& pole : p.poles) {
                        // Comparisons with NaN are false and std::abs is not finite if either part
                        // is infinite or NaN, so this catches non-finite poles as well as
                        // right-half-plane ones.
                        EXPECT_TRUE(pole.real() < 0 && pole.imag() >= 0 &&
                                    std::isfinite(std::abs(pole)))
                            << order << ", " << static_cast<double>(as);
                    }
                }
            }
        }
    }
}

TEST(ZeroedPrototypes, RefusesWhatItCannotBuild) {
    const Extended nan = std::numeric_limits<Extended>::quiet_NaN();
    const Extended infinity = std::numeric_limits<Extended>::infinity();
    const auto e = Family::Elliptic;
    const auto i = Family::InverseChebyshev;
    const auto edge = CutoffPoint::PassBandEdge;
    const auto stop = CutoffPoint::StopBandEdge;
    const auto half = CutoffPoint::MinusThreeDb;
    // Each case must be refused with an Error naming its field. Chebyshev is not accepted here,
    // and orders 1 and 13 lie outside 2..12. Ap 3.001 is refused at the stop-band edge. With a NaN
    // Ap at the stop-band edge, the blame falls on As 0, since Ap is then not read. At -3 dB, As
    // 3.01 is refused.
    const struct {
        PrototypeRequest request;
        const char* field;
    } cases[] = {
        {{Family::Chebyshev, 4, 1, 40, {}, edge}, "family"},
        {{e, 1, 1, 40, {}, edge}, "order"},
        {{i, 13, 1, 40, {}, edge}, "order"},
        {{e, 4, 0.0009L, 40, {}, edge}, "ripple-db"},
        {{e, 4, 3.001L, 40, {}, stop}, "ripple-db"},
        {{i, 4, nan, 40, {}, edge}, "ripple-db"},
        {{e, 4, 1, 1, {}, edge}, "stop-attenuation-db"},
        {{e, 4, 1, nan, {}, edge}, "stop-attenuation-db"},
        {{i, 4, 1, -infinity, {}, edge}, "stop-attenuation-db"},
        {{e, 4, 1, 3083, {}, edge}, "stop-attenuation-db"},
        {{i, 4, 1, infinity, {}, stop}, "stop-attenuation-db"},
        {{i, 4, nan, 0, {}, stop}, "stop-attenuation-db"},
        {{e, 4, 1, 3.01L, {}, half}, "stop-attenuation-db"},
        {{i, 4, nan, 3.01L, {}, half}, "stop-attenuation-db"},
    };
    for (const auto& c : cases) {
        const auto result = zeroedPrototype(c.request);
        const Finding* refusal = std::get_if<Finding>(&result);
        // ASSERT ends the test at the first accepted case, before refusal is dereferenced.
        ASSERT_NE(refusal, nullptr) << c.field;
        EXPECT_EQ(refusal->severity, Severity::Error);
        EXPECT_EQ(refusal->field, c.field);
        EXPECT_FALSE(refusal->message.empty());
    }
    // An inverse Chebyshev's Ap is not read where it places nothing.
    EXPECT_TRUE(std::holds_alternative<Prototype>(zeroedPrototype({i, 4, nan, 40, {}, stop})));
}

// Closed forms at half the quarter period, sn = 1 / sqrt(1 + k'),
// cn = sqrt(k' / (1 + k')), dn = sqrt(k'), to Extended's digits also where cn
// is 1e-15 (k' = 1e-30), and the inverse back at u = 1 / 2; K(1 / sqrt(2)).
TEST(JacobiElliptic, HalfQuarterPeriodToFullPrecision) {
    // c is the complementary modulus k', and k = sqrt((1 - c)(1 + c)). For c near 1, 1 - c is
    // exact, so this loses fewer digits than 1 - c * c would.
    for (const Extended c : {0.999999L, 0.5L, 1e-3L, 1e-30L}) {
        const EllipticModulus modulus{std::sqrt((1 - c) * (1 + c)), c};
        // The argument is in quarter periods: 0.5 is half of K.
        const JacobiValues at = jacobiAt(0.5L, modulus);
        // Each value is compared as a relative error. That way the cn of about 1e-15 at k' = 1e-30
        // is judged on its own digits, where an absolute tolerance would pass even for 0.
        EXPECT_NEAR(static_cast<double>(at.sn * std::sqrt(1 + c) - 1), 0, 4e-18);
        EXPECT_NEAR(static_cast<double>(at.cn / std::sqrt(c / (1 + c)) - 1), 0, 4e-18);
        EXPECT_NEAR(static_cast<double>(at.dn / std::sqrt(c) - 1), 0, 4e-18);
        // Inverting from sn and cn together must give back 0.5 quarter periods.
        EXPECT_NEAR(static_cast<double>(quarterPeriodsAt(at.sn, at.cn, modulus)), 0.5, 4e-18);
    }
    // At k = k' = 1/√2 the modulus is its own complement, and K equals the constant
    // 1.8540746773013719184, checked to a relative 1e-18.
    const Extended k = std::sqrt(0.5L);
    EXPECT_NEAR(static_cast<double>(quarterPeriod({k, k}) / 1.8540746773013719184L - 1), 0, 1e-18);
}

}  // namespace
}  // namespace tessaron
