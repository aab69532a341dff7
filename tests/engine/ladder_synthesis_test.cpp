// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/ladder_synthesis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/all_pole_prototypes.h"
#include "engine/zeroed_prototypes.h"
#include "tests/engine/ladder_reference.h"

namespace tessaron {
namespace {

using test::butterworth;
using test::chebyshev;
using test::worstTransmissionError;

constexpr LadderForm kForms[] = {LadderForm::SeriesFirst, LadderForm::ShuntFirst};

// What the sweep holds every ladder to; the synthesis keeps about 1e-14.
constexpr long double kTransmissionTolerance = 1e-11L;

const char* nameOf(LadderForm form) {
    return form == LadderForm::SeriesFirst ? "series first" : "shunt first";
}

// The ladder, or a failure naming the refusal.
std::optional<Ladder> ladderOf(const std::variant<Ladder, LadderRefusal>& result) {
    if (const auto* refusal = std::get_if<LadderRefusal>(&result)) {
        ADD_FAILURE() << "refused (" << refusal->finding.field << "): " << refusal->finding.message;
        return std::nullopt;
    }
    return std::get<Ladder>(result);
}

// Each arm's one value, or L then C of a resonant arm.
std::vector<long double> valuesOf(const Ladder& ladder) {
    std::vector<long double> values;
    for (const LadderElement& e : ladder.elements) {
        if (e.inductance != 0) {
            values.push_back(e.inductance);
        }
        if (e.capacitance != 0) {
            values.push_back(e.capacitance);
        }
    }
    return values;
}

void expectValues(const Ladder& ladder, const std::vector<long double>& want,
                  long double tolerance) {
    const std::vector<long double> got = valuesOf(ladder);
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(static_cast<double>(got[i]), static_cast<double>(want[i]),
                    static_cast<double>(tolerance * want[i]))
            << "element " << i + 1;
    }
}

Prototype prototypeOf(const std::variant<Prototype, Finding>& made) {
    if (const auto* finding = std::get_if<Finding>(&made)) {
        ADD_FAILURE() << "prototype refused: " << finding->message;
        return {};
    }
    return std::get<Prototype>(made);
}

Prototype bessel(int order, BesselNormalisation normalisation) {
    PrototypeRequest request;
    request.family = ResponseFamily::Bessel;
    request.order = order;
    request.bessel = normalisation;
    return prototypeOf(allPolePrototype(request));
}

// Equal terminations: each form gives the table's values in the order from
// the source (the two forms are duals, L and C exchanged).
TEST(LadderSynthesis, EqualTerminationsGiveThePublishedValues) {
    struct Case {
        const char* source;
        Prototype prototype;
        std::vector<long double> values;
        long double tolerance;  // relative
    };
    std::vector<Case> cases{
        // Matthaei, Young and Jones, "Microwave Filters, Impedance-Matching
        // Networks, and Coupling Structures" (1964), Table 4.05-2 (Chebyshev
        // 0.5 dB); Zverev, "Handbook of Filter Synthesis", gives the same.
        {"Chebyshev 0.5 dB, 5",
         chebyshev(5, 0.5L),
         {1.7058L, 1.2296L, 2.5408L, 1.2296L, 1.7058L},
         5e-5L},
        // Matthaei, Young and Jones, Table 4.07-1: maximally flat time delay,
        // group delay 1 s at DC.
        {"Bessel, delay 1 s, 3",
         bessel(3, BesselNormalisation::Delay),
         {1.2550L, 0.5528L, 0.1922L},
         2e-4L},
        {"Bessel, delay 1 s, 4",
         bessel(4, BesselNormalisation::Delay),
         {1.0598L, 0.5116L, 0.3181L, 0.1104L},
         2e-4L},
        {"Bessel, delay 1 s, 5",
         bessel(5, BesselNormalisation::Delay),
         {0.9303L, 0.4577L, 0.3312L, 0.2090L, 0.0718L},
         7e-4L},
    };
    // Butterworth: g_k = 2 sin((2k - 1) pi / 2N).
    for (int order = 1; order <= 12; ++order) {
        std::vector<long double> g;
        for (int k = 1; k <= order; ++k) {
            g.push_back(2 * std::sin((2 * k - 1) * 3.14159265358979323846264338327950288L /
                                     (2.0L * order)));
        }
        cases.push_back({"Butterworth", butterworth(order), g, 1e-15L});
    }
    for (const Case& c : cases) {
        for (const LadderForm form : kForms) {
            SCOPED_TRACE(::testing::Message()
                         << c.source << " order " << c.values.size() << ", " << nameOf(form));
            if (const std::optional<Ladder> ladder =
                    ladderOf(synthesiseLadder(c.prototype, {1, form}))) {
                expectValues(*ladder, c.values, c.tolerance);
            }
        }
    }
}

// Butterworth of order 3 with a series inductor first; the load is the
// other way round from the same ladder reversed.
TEST(LadderSynthesis, UnequalTerminationsGiveThePublishedValues) {
    struct Case {
        long double ratio;
        std::vector<long double> values;
    };
    const Case cases[] = {
        {2, {3.2612L, 0.7789L, 1.1811L}},
        {0.5L, {0.5905L, 1.5578L, 1.6306L}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "RL/RS = " << static_cast<double>(c.ratio));
        if (const std::optional<Ladder> ladder =
                ladderOf(synthesiseLadder(butterworth(3), {c.ratio, LadderForm::SeriesFirst}))) {
            expectValues(*ladder, c.values, 1e-4L);
            EXPECT_NEAR(static_cast<double>(ladder->loadResistance), static_cast<double>(c.ratio),
                        1e-15);
        }
    }
}

// The prototypes of every family the ladder builds.
struct Family {
    std::string name;
    std::function<std::variant<Prototype, Finding>(int order)> prototype;
    // The ratio above 1 from which an even order builds: 1 where the pass
    // band peaks at DC, more where it ripples down to DC.
    long double evenOrderLimit = 1;
};

std::vector<Family> families() {
    const auto designed = [](PrototypeRequest request) {
        return [request](int order) {
            PrototypeRequest r = request;
            r.order = order;
            const bool zeroed = r.family == ResponseFamily::Elliptic ||
                                r.family == ResponseFamily::InverseChebyshev;
            return zeroed ? zeroedPrototype(r) : allPolePrototype(r);
        };
    };
    const auto request = [](ResponseFamily family, long double rippleDb, long double stopDb) {
        PrototypeRequest r;
        r.family = family;
        r.passRippleDb = rippleDb;
        r.stopAttenuationDb = stopDb;
        r.cutoff = CutoffPoint::PassBandEdge;
        return r;
    };
    std::vector<Family> list{
        {"Butterworth", [](int n) { return butterworth(n); }},
        {"Bessel", designed(request(ResponseFamily::Bessel, 0, 0))},
        {"Legendre", designed(request(ResponseFamily::Legendre, 0, 0))},
        {"Linkwitz-Riley", designed(request(ResponseFamily::LinkwitzRiley, 0, 0))},
        {"elliptic 0.1 dB 60 dB", designed(request(ResponseFamily::Elliptic, 0.1L, 60))},
        {"elliptic 1 dB 80 dB", designed(request(ResponseFamily::Elliptic, 1, 80))},
        {"inverse Chebyshev 80 dB", designed(request(ResponseFamily::InverseChebyshev, 0.5L, 80))},
    };
    for (const long double ripple : {0.001L, 0.5L, 3.0L}) {
        list.push_back({"Chebyshev " + std::to_string(static_cast<double>(ripple)) + " dB",
                        [ripple](int n) { return chebyshev(n, ripple); },
                        test::chebyshevRatioLimit(ripple)});
    }
    return list;
}

// Every order from 1 to 12 of every family, several ratios, both forms:
// what builds passes K |H / H(0)|^2 from its own chain matrices; what is
// refused is refused for its reason, with a ratio that builds.
TEST(LadderSynthesis, EveryLadderPassesWhatItsPrototypeAsks) {
    const long double ratios[] = {1, 1 + 1e-10L, 1.0001L, 2, 0.5L, 10, 0.1L};
    for (const Family& family : families()) {
        for (int order = 1; order <= 12; ++order) {
            const std::variant<Prototype, Finding> made = family.prototype(order);
            if (std::holds_alternative<Finding>(made)) {
                continue;  // Linkwitz-Riley's odd orders
            }
            const Prototype& prototype = std::get<Prototype>(made);
            const bool zeroed = !prototype.zeroFrequencies.empty();
            for (const long double ratio : ratios) {
                for (const LadderForm form : kForms) {
                    SCOPED_TRACE(::testing::Message()
                                 << family.name << " order " << order << ", RL/RS "
                                 << static_cast<double>(ratio) << ", " << nameOf(form));
                    const auto result = synthesiseLadder(prototype, {ratio, form});
                    // Even orders: a series inductor first needs RL above the
                    // limit, a shunt capacitor first RL below its inverse.
                    const bool even = order % 2 == 0;
                    const bool builds =
                        !(even && zeroed) && (!even || (form == LadderForm::SeriesFirst
                                                            ? ratio >= family.evenOrderLimit
                                                            : ratio <= 1 / family.evenOrderLimit));
                    if (!builds) {
                        const auto* refusal = std::get_if<LadderRefusal>(&result);
                        ASSERT_NE(refusal, nullptr);
                        EXPECT_EQ(refusal->finding.field, zeroed ? "order" : "load");
                        if (zeroed) {
                            continue;
                        }
                        ASSERT_TRUE(refusal->ratioThatBuilds.has_value());
                        const long double offered = *refusal->ratioThatBuilds;
                        if (const std::optional<Ladder> ladder =
                                ladderOf(synthesiseLadder(prototype, {offered, form}))) {
                            EXPECT_LT(worstTransmissionError(*ladder, prototype, offered),
                                      kTransmissionTolerance);
                        }
                        continue;
                    }
                    const std::optional<Ladder> ladder = ladderOf(result);
                    if (!ladder) {
                        continue;
                    }
                    EXPECT_EQ(ladder->elements.front().arm, form == LadderForm::SeriesFirst
                                                                ? LadderArm::SeriesInductor
                                                                : LadderArm::ShuntCapacitor);
                    EXPECT_NEAR(static_cast<double>(ladder->loadResistance / ratio), 1, 1e-12);
                    EXPECT_LT(worstTransmissionError(*ladder, prototype, ratio),
                              kTransmissionTolerance);
                }
            }
        }
    }
}

// An even-order Chebyshev passes 1 / (1 + eps^2) of the power at DC, and a
// ladder between equal terminations all of it: refused, with the ratios at
// which its peaks pass all the power, 4 r / (1 + r)^2 = 1 / (1 + eps^2),
// exactly (1.355361 and 0.737811 to six places); either typed to six places
// builds the ladder of the exact one.
TEST(LadderSynthesis, EvenChebyshevBetweenEqualTerminationsOffersTheRatioThatBuilds) {
    PrototypeRequest request;
    request.family = ResponseFamily::Chebyshev;
    request.order = 4;
    request.passRippleDb = 0.1L;
    request.cutoff = CutoffPoint::PassBandEdge;
    const Prototype prototype = prototypeOf(allPolePrototype(request));
    const long double limit = test::chebyshevRatioLimit(0.1L);
    struct Case {
        LadderForm form;
        long double offered;
        const char* typed;
    };
    const Case cases[] = {{LadderForm::SeriesFirst, limit, "1.355361"},
                          {LadderForm::ShuntFirst, 1 / limit, "0.737811"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(nameOf(c.form));
        const auto result = synthesiseLadder(prototype, {1, c.form});
        const auto* refusal = std::get_if<LadderRefusal>(&result);
        ASSERT_NE(refusal, nullptr);
        EXPECT_EQ(refusal->finding.field, "load");
        EXPECT_EQ(refusal->finding.severity, Severity::Error);
        EXPECT_NE(refusal->finding.message.find("1.355361"), std::string::npos)
            << refusal->finding.message;
        EXPECT_NE(refusal->finding.message.find("0.7378106"), std::string::npos)
            << refusal->finding.message;
        ASSERT_TRUE(refusal->ratioThatBuilds.has_value());
        EXPECT_NEAR(static_cast<double>(*refusal->ratioThatBuilds / c.offered), 1, 1e-15);

        const long double typed = std::stold(c.typed);
        if (const std::optional<Ladder> ladder =
                ladderOf(synthesiseLadder(prototype, {typed, c.form}))) {
            EXPECT_NEAR(static_cast<double>(ladder->loadResistance / c.offered), 1, 1e-15);
            EXPECT_LT(worstTransmissionError(*ladder, prototype, c.offered),
                      kTransmissionTolerance);
        }
    }
}

// What cannot be built is refused for the field to change, with no ratio
// where none would build it.
TEST(LadderSynthesis, RefusesWhatNoLadderBuilds) {
    PrototypeRequest evenElliptic;
    evenElliptic.family = ResponseFamily::Elliptic;
    evenElliptic.order = 6;
    PrototypeRequest shallowInverse;
    shallowInverse.family = ResponseFamily::InverseChebyshev;
    shallowInverse.order = 7;
    shallowInverse.stopAttenuationDb = 30;
    Prototype rightHalfPlane = butterworth(3);
    rightHalfPlane.poles.front() = {0.1L, 1};
    struct Case {
        const char* what;
        Prototype prototype;
        long double ratio;
        const char* field;
    };
    const Case cases[] = {
        {"a load of 0", butterworth(3), 0, "load"},
        {"a negative load", butterworth(3), -2, "load"},
        {"a ratio not a number", butterworth(3), std::nanl(""), "load"},
        {"an open load", butterworth(3), HUGE_VALL, "load"},
        {"a negative infinite load", butterworth(3), -HUGE_VALL, "load"},
        // As many zeros as poles: no zero at infinity.
        {"an even-order elliptic", prototypeOf(zeroedPrototype(evenElliptic)), 1, "order"},
        // Its zeros lie so near its pass band that zero shifting in any
        // order leaves a negative inductor.
        {"an inverse Chebyshev of 30 dB, order 7", prototypeOf(zeroedPrototype(shallowInverse)), 1,
         "family"},
        {"a pole in the right half-plane", rightHalfPlane, 1, "family"},
    };
    for (const Case& c : cases) {
        for (const LadderForm form : kForms) {
            SCOPED_TRACE(::testing::Message() << c.what << ", " << nameOf(form));
            const auto result = synthesiseLadder(c.prototype, {c.ratio, form});
            const auto* refusal = std::get_if<LadderRefusal>(&result);
            ASSERT_NE(refusal, nullptr);
            EXPECT_EQ(refusal->finding.field, c.field);
            EXPECT_EQ(refusal->finding.severity, Severity::Error);
            EXPECT_FALSE(refusal->ratioThatBuilds.has_value());
        }
    }
}

// The arms from source to load: series arms from a node to the next, shunt
// arms from a node to ground, the load at the last node; an elliptic's
// resonant arms where its form puts them.
TEST(LadderSynthesis, ArmsJoinTheirNodesFromSourceToLoad) {
    PrototypeRequest request;
    request.family = ResponseFamily::Elliptic;
    request.order = 7;
    const Prototype prototype = prototypeOf(zeroedPrototype(request));
    struct Case {
        LadderForm form;
        LadderArm plain;
        LadderArm resonant;
    };
    const Case cases[] = {
        {LadderForm::SeriesFirst, LadderArm::SeriesInductor, LadderArm::ShuntResonator},
        {LadderForm::ShuntFirst, LadderArm::ShuntCapacitor, LadderArm::SeriesTrap},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(nameOf(c.form));
        const std::optional<Ladder> ladder = ladderOf(synthesiseLadder(prototype, {1, c.form}));
        ASSERT_TRUE(ladder.has_value());
        ASSERT_EQ(ladder->elements.size(), 7U);
        int node = Ladder::kInputNode;
        for (std::size_t i = 0; i < ladder->elements.size(); ++i) {
            const LadderElement& e = ladder->elements[i];
            EXPECT_EQ(e.arm, i % 2 == 0 ? c.plain : c.resonant) << "arm " << i;
            const bool series =
                e.arm == LadderArm::SeriesInductor || e.arm == LadderArm::SeriesTrap;
            EXPECT_EQ(e.fromNode, node);
            EXPECT_EQ(e.toNode, series ? node + 1 : Ladder::kGround);
            node = series ? node + 1 : node;
        }
        EXPECT_EQ(ladder->outputNode, node);
    }
}

// At 1 kHz and 50 ohm the Butterworth 1, 2, 1 becomes L = 50 / (2 pi 1000)
// and C = 2 / (50 2 pi 1000); a cutoff or source that is no positive number
// is refused.
TEST(LadderSynthesis, DenormalisesToACutoffAndASource) {
    const std::optional<Ladder> normalised =
        ladderOf(synthesiseLadder(butterworth(3), {2, LadderForm::SeriesFirst}));
    ASSERT_TRUE(normalised.has_value());
    const auto scaled = denormalised(*normalised, 1000, 50);
    const Ladder* ladder = std::get_if<Ladder>(&scaled);
    ASSERT_NE(ladder, nullptr);
    const long double wc = 2 * 3.14159265358979323846264338327950288L * 1000;
    ASSERT_EQ(ladder->elements.size(), 3U);
    for (std::size_t i = 0; i < 3; ++i) {
        const LadderElement& was = normalised->elements[i];
        const LadderElement& is = ladder->elements[i];
        EXPECT_EQ(is.arm, was.arm);
        EXPECT_NEAR(static_cast<double>(is.inductance * wc / 50),
                    static_cast<double>(was.inductance),
                    1e-15 * static_cast<double>(was.inductance))
            << "arm " << i;
        EXPECT_NEAR(static_cast<double>(is.capacitance * wc * 50),
                    static_cast<double>(was.capacitance),
                    1e-15 * static_cast<double>(was.capacitance))
            << "arm " << i;
    }
    EXPECT_NEAR(static_cast<double>(ladder->loadResistance), 100, 1e-12);
    EXPECT_NEAR(static_cast<double>(ladder->cutoff), static_cast<double>(wc), 1e-9);

    struct Refused {
        long double hz;
        long double ohms;
        const char* field;
    };
    const Refused refused[] = {{0, 50, "fc"},
                               {-1000, 50, "fc"},
                               {std::nanl(""), 50, "fc"},
                               {1000, 0, "source"},
                               {1000, HUGE_VALL, "source"}};
    for (const Refused& r : refused) {
        const auto result = denormalised(*normalised, r.hz, r.ohms);
        const auto* finding = std::get_if<Finding>(&result);
        ASSERT_NE(finding, nullptr);
        EXPECT_EQ(finding->field, r.field);
    }
}

}  // namespace
}  // namespace tessaron
