// SPDX-License-Identifier: GPL-3.0-or-later

#include "studies/requirements/lowest_order.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "engine/all_pole_prototypes.h"

namespace tessaron {
namespace {

// The loss of the prototype `request` builds at w, from its poles, counted
// from its peak: the gain at DC, but for an even-order Chebyshev, whose DC
// lies one ripple below the ripple's peaks.
double lossDb(const PrototypeRequest& request, double w) {
    const auto built = allPolePrototype(request);
    double loss = 0;
    for (const auto& pole : std::get<Prototype>(built).poles) {
        const std::complex<double> p(static_cast<double>(pole.real()),
                                     static_cast<double>(pole.imag()));
        for (const double im : {p.imag(), -p.imag()}) {
            loss += 10 * std::log10((p.real() * p.real() + (w - im) * (w - im)) / std::norm(p));
            if (p.imag() == 0) {
                break;
            }
        }
    }
    const bool evenChebyshev =
        request.family == ResponseFamily::Chebyshev && request.order % 2 == 0;
    return loss + (evenChebyshev ? static_cast<double>(request.passRippleDb) : 0);
}

struct Case {
    const char* what;
    Requirements requirements;
    PrototypeRequest family;
    int order;
};

PrototypeRequest bessel(BesselNormalisation normalisation) {
    PrototypeRequest r{ResponseFamily::Bessel};
    r.bessel = normalisation;
    return r;
}

PrototypeRequest chebyshev(CutoffPoint cutoff) {
    PrototypeRequest r{ResponseFamily::Chebyshev};
    r.cutoff = cutoff;
    return r;
}

// The orders buttord and cheb1ord give, and for the others what the
// reference test finds on scipy's and mpmath's prototypes. At either cutoff
// the loss is Ap at fp or As at fs exactly, on the prototype itself.
TEST(LowestOrder, ItsCutoffsPutApAtFpAndAsAtFs) {
    const Requirements octaves{1000, 1, 8000, 60, {}, {}};
    const Requirements beyondTheRipple{1000, 5, 1500, 60, {}, {}};
    const Case cases[] = {
        {"Butterworth", octaves, {ResponseFamily::Butterworth}, 4},
        {"Chebyshev at its edge", octaves, chebyshev(CutoffPoint::PassBandEdge), 3},
        {"Chebyshev at -3 dB", octaves, chebyshev(CutoffPoint::MinusThreeDb), 3},
        {"Bessel by magnitude", octaves, bessel(BesselNormalisation::Magnitude), 8},
        {"Bessel by delay", octaves, bessel(BesselNormalisation::Delay), 8},
        {"Bessel by phase", octaves, bessel(BesselNormalisation::Phase), 8},
        {"Legendre", octaves, {ResponseFamily::Legendre}, 4},
        {"Linkwitz-Riley", octaves, {ResponseFamily::LinkwitzRiley}, 6},
        {"Chebyshev of 3 dB for an Ap of 5 dB", beyondTheRipple,
         chebyshev(CutoffPoint::MinusThreeDb), 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto lowest = lowestOrder(c.requirements, c.family);
        ASSERT_TRUE(lowest.has_value());
        const Requirements& r = c.requirements;
        EXPECT_EQ(lowest->prototype.order, c.order);
        EXPECT_EQ(lowest->prototype.family, c.family.family);
        EXPECT_LE(lowest->cutoffHz, lowest->highestCutoffHz);
        EXPECT_NEAR(lossDb(lowest->prototype, r.passEdge / lowest->cutoffHz), r.passLossDb, 1e-9);
        EXPECT_NEAR(lossDb(lowest->prototype, r.stopEdge / lowest->highestCutoffHz),
                    r.stopAttenuationDb, 1e-9);
    }
}

// fp 20 kHz, Ap 0.5 dB, fs 40 kHz, As 60 dB: Chebyshev 7 with its ripple
// edge at fp, Butterworth 12 with buttord's cutoff; a Bessel of order 12 is
// far from it.
TEST(LowestOrder, AnOctaveToSixtyDecibels) {
    const Requirements r{20e3, 0.5, 40e3, 60, {}, {}};
    const auto cheb = lowestOrder(r, chebyshev(CutoffPoint::PassBandEdge));
    ASSERT_TRUE(cheb.has_value());
    EXPECT_EQ(cheb->prototype.order, 7);
    EXPECT_EQ(cheb->prototype.passRippleDb, 0.5L);
    EXPECT_EQ(cheb->cutoffHz, 20e3);
    const auto butter = lowestOrder(r, {ResponseFamily::Butterworth});
    ASSERT_TRUE(butter.has_value());
    EXPECT_EQ(butter->prototype.order, 12);
    EXPECT_DOUBLE_EQ(butter->cutoffHz, 20e3 * std::pow(std::pow(10.0, 0.05) - 1, -1.0 / 24));
    EXPECT_FALSE(lowestOrder(r, bessel(BesselNormalisation::Magnitude)).has_value());
}

TEST(LowestOrder, RefusesWhatItCannotWeigh) {
    const Requirements fine{1000, 1, 2000, 40, {}, {}};
    EXPECT_THROW(lowestOrder({1000, 1, 900, 40, {}, {}}, {ResponseFamily::Butterworth}),
                 std::invalid_argument);
    EXPECT_THROW(lowestOrder(fine, {ResponseFamily::Elliptic}), std::invalid_argument);
    EXPECT_THROW(lowestOrder(fine, {ResponseFamily::InverseChebyshev}), std::invalid_argument);
}

}  // namespace
}  // namespace tessaron
