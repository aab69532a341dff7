// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// The gain stages first: they bring the prototype's header in before the
// tables', whose names its enumerators would otherwise shadow.
#include "engine/multiple_feedback_gain.h"
#include "engine/sallen_key_gain.h"
#include "tests/support/stage_nodal.h"

namespace tessaron {
namespace {

using Cx = std::complex<Extended>;
using testing::relativeError;

// H(s) of the stage's circuit as drawn (kParts, kOpAmp), by nodal analysis
// with an ideal op-amp.
template <class T>
Cx nodalTransfer(const typename T::Stage& stage, Cx s) {
    const auto values = T::partValues(stage);
    return testing::nodalGain(shapeOf<T>(), values, s);
}

// The figures of the circuit's H(s) = g b0 / (s^2 + b1 s + b0), read from
// the nodal transfer at DC (g) and at one probe frequency w, where
// g / H(jw) = 1 - w^2 / b0 + j w b1 / b0.
struct Measured {
    Extended naturalFrequency;
    Extended quality;
    Extended dcGain;
};

template <class T>
Measured measured(const typename T::Stage& stage, Extended probe) {
    const Cx dc = nodalTransfer<T>(stage, 0);
    EXPECT_EQ(dc.imag(), 0);
    const Cx ratio = dc / nodalTransfer<T>(stage, Cx(0, probe));
    const Extended b0 = probe * probe / (1 - ratio.real());
    const Extended b1 = ratio.imag() * b0 / probe;
    return {std::sqrt(b0) / kTwoPi, std::sqrt(b0) / b1, dc.real()};
}

// Bessel-like 0.52, Chebyshev-like 8 and the Qs between and beyond.
constexpr Extended kQualities[] = {0.5L, 0.52L, 0.7071067811865475244L, 1.3L, 3, 8, 10};
constexpr Extended kCutoffsHz[] = {30, 1000, 200000};
constexpr Extended kSectionFrequencies[] = {0.62L, 1.9L};
constexpr Extended kGivenResistance = 10000;
constexpr Extended kGivenCapacitance = 1e-8L;

constexpr PrototypeSection kSection{2, 1, 0.7071L, 0};
constexpr Extended kOmega = 1000 * kTwoPi;

struct SizedCase {
    int method;
    PrototypeSection section;
    Extended omega;
    Extended given;
    Extended gain;
};

// Every section, cutoff, method and gain of the grid, each to `check`.
template <class Check>
void forEachCase(std::initializer_list<Extended> gains, Check check) {
    for (const int method : {1, 2}) {
        for (const Extended q : kQualities) {
            for (const Extended fc : kCutoffsHz) {
                for (const Extended frequency : kSectionFrequencies) {
                    for (const Extended gain : gains) {
                        const SizedCase c{method,
                                          {2, frequency, q, 0},
                                          fc * kTwoPi,
                                          method == 1 ? kGivenResistance : kGivenCapacitance,
                                          gain};
                        SCOPED_TRACE(::testing::Message()
                                     << "method " << method << " Q " << static_cast<double>(q)
                                     << " fc " << static_cast<double>(fc) << " w0 factor "
                                     << static_cast<double>(frequency) << " gain "
                                     << static_cast<double>(gain));
                        check(c);
                    }
                }
            }
        }
    }
}

template <class T>
typename T::Stage sized(const SizedCase& c) {
    auto result = T::size(c.method, c.section, c.omega, c.given, c.gain);
    if (const Finding* refused = std::get_if<Finding>(&result)) {
        ADD_FAILURE() << "refused: " << refused->message;
        return {};
    }
    return std::get<typename T::Stage>(result);
}

// The circuit as sized has the section's natural frequency and Q and the
// gain asked for (negative where it inverts), every part is positive and the
// parts the method fixes hold the given value.
template <class T>
void expectSizedToTheRequest(std::initializer_list<Extended> gains, Extended gainSign) {
    forEachCase(gains, [&](const SizedCase& c) {
        const auto stage = sized<T>(c);
        const auto values = T::partValues(stage);
        const unsigned fixed = T::kStageFields[static_cast<std::size_t>(c.method - 1)].fixedParts;
        for (std::size_t i = 0; i < values.size(); ++i) {
            EXPECT_TRUE(std::isfinite(values[i]) && values[i] > 0) << T::kParts[i].name;
            if (((fixed >> i) & 1u) != 0) {
                EXPECT_EQ(values[i], c.given) << T::kParts[i].name;
            }
        }
        const Extended wantF = c.omega * c.section.frequency / kTwoPi;
        const Extended wantGain = gainSign * c.gain;
        const Measured m = measured<T>(stage, c.omega * c.section.frequency * 0.5L);
        EXPECT_LT(relativeError(m.naturalFrequency, wantF), 1e-15L);
        EXPECT_LT(relativeError(m.quality, c.section.quality), 1e-15L);
        EXPECT_LT(relativeError(m.dcGain, wantGain), 1e-15L);
        const GainStageFigures f = T::figures(stage);
        EXPECT_LT(relativeError(f.naturalFrequency, wantF), 1e-15L);
        EXPECT_LT(relativeError(f.quality, c.section.quality), 1e-15L);
        EXPECT_LT(relativeError(f.dcGain, wantGain), 1e-15L);
    });
}

TEST(GainStages, SallenKeyIsSizedToTheSectionAndGain) {
    expectSizedToTheRequest<SallenKeyGain>({1.5L, 2, 10}, 1);
}

TEST(GainStages, MultipleFeedbackIsSizedToTheSectionAndGainAndInverts) {
    expectSizedToTheRequest<MultipleFeedbackGain>({0.5L, 1, 10}, -1);
}

// What the exact sweep evaluates, H(jw) from response(), is the circuit's
// transfer, below, at and above the natural frequency.
template <class T>
void expectSweepResponseIsTheCircuits(std::initializer_list<Extended> gains) {
    TMathLib math(nullptr);
    forEachCase(gains, [&](const SizedCase& c) {
        const auto stage = sized<T>(c);
        const Extended w0 = c.omega * c.section.frequency;
        for (const Extended w : {w0 / 7, w0, w0 * 3}) {
            Complex h{};
            T::evaluate(math, T::response(stage), Complex{0, w}, h);
            const Cx want = nodalTransfer<T>(stage, Cx(0, w));
            EXPECT_LT(std::abs(Cx(h.Re, h.Im) - want) / std::abs(want), 1e-15L);
        }
    });
}

TEST(GainStages, SweepResponseIsTheCircuits) {
    expectSweepResponseIsTheCircuits<SallenKeyGain>({1.5L, 10});
    expectSweepResponseIsTheCircuits<MultipleFeedbackGain>({0.5L, 10});
}

// The studies' double biquad, from the part values in double, is the exact
// response: k = +-gain b0, b1 = w0 / Q.
template <class T>
void expectDoubleBiquadIsTheResponse(std::initializer_list<Extended> gains) {
    forEachCase(gains, [&](const SizedCase& c) {
        const auto stage = sized<T>(c);
        const auto exact = T::partValues(stage);
        std::array<double, exact.size()> values{};
        for (std::size_t i = 0; i < exact.size(); ++i) {
            values[i] = static_cast<double>(exact[i]);
        }
        const Biquad q = T::biquad(values);
        const auto r = T::response(stage);
        // b1 of the Sallen-Key stage is a difference at high gain and Q.
        EXPECT_LT(relativeError(q.k, r.K), 1e-13L);
        EXPECT_LT(relativeError(q.b1, r.b1), 1e-13L);
        EXPECT_LT(relativeError(q.b0, r.b0), 1e-13L);
    });
}

TEST(GainStages, DoubleBiquadIsTheExactResponse) {
    expectDoubleBiquadIsTheResponse<SallenKeyGain>({1.5L, 2, 10});
    expectDoubleBiquadIsTheResponse<MultipleFeedbackGain>({0.5L, 1, 10});
}

// Fix C2 chooses Ra and Rb for the op-amp's bias currents: at DC its minus
// input sees Ra || Rb, as much as its plus input sees, R1 + R2.
TEST(GainStages, SallenKeyFixC2BalancesTheInputsResistances) {
    forEachCase({1.5L, 2, 10}, [](const SizedCase& c) {
        if (c.method == 2) {
            const auto s = sized<SallenKeyGain>(c);
            EXPECT_LT(relativeError(s.Ra * s.Rb / (s.Ra + s.Rb), s.R1 + s.R2), 1e-18L);
        }
    });
}

// The report lists every part of the circuit, in its order, under its name.
template <class T>
void expectReportLinesAreTheParts(const SizedCase& c) {
    const auto stage = sized<T>(c);
    const auto lines = T::componentLines(stage);
    const auto values = T::partValues(stage);
    const StageShape shape = shapeOf<T>();
    ASSERT_EQ(lines.size(), shape.parts.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].label, "  " + std::string(shape.parts[i].name) + " := ");
        EXPECT_EQ(lines[i].value, values[i]);
        EXPECT_EQ(lines[i].unit, shape.parts[i].kind == PartKind::Resistor ? " (ohm)" : " (F)");
    }
}

TEST(GainStages, ReportLinesAreTheParts) {
    for (const int method : {1, 2}) {
        const Extended given = method == 1 ? kGivenResistance : kGivenCapacitance;
        expectReportLinesAreTheParts<SallenKeyGain>({method, kSection, kOmega, given, 3});
        expectReportLinesAreTheParts<MultipleFeedbackGain>({method, kSection, kOmega, given, 3});
    }
}

// At H = 1 the multiple-feedback stage with gain is today's unity-gain one.
TEST(GainStages, MultipleFeedbackAtUnitGainIsTodaysStage) {
    for (const int method : {1, 2}) {
        for (const Extended q : kQualities) {
            SCOPED_TRACE(::testing::Message() << "method " << method << " Q " << double(q));
            const Extended given = method == 1 ? kGivenResistance : kGivenCapacitance;
            const Extended omega = 1000 * kTwoPi;
            const auto today = MultipleFeedback::partValues(
                MultipleFeedback::size(method, {q, 1.3L}, omega, given));
            const auto withGain = MultipleFeedbackGain::partValues(
                sized<MultipleFeedbackGain>({method, {2, 1.3L, q, 0}, omega, given, 1}));
            for (std::size_t i = 0; i < today.size(); ++i) {
                EXPECT_LT(relativeError(withGain[i], today[i]), 1e-18L)
                    << MultipleFeedback::kParts[i].name;
            }
        }
    }
}

constexpr Extended kNaN = std::numeric_limits<Extended>::quiet_NaN();
constexpr Extended kInf = std::numeric_limits<Extended>::infinity();

// What each sizing refuses, and about which field.
struct Refusal {
    std::string what;
    std::function<std::variant<SallenKeyGain::Stage, Finding>()> sallenKey;
    std::function<std::variant<MultipleFeedbackGain::Stage, Finding>()> multipleFeedback;
    std::string field;
};

template <class T>
auto sizing(int method, PrototypeSection section, Extended omega, Extended given, Extended gain) {
    return [=] { return T::size(method, section, omega, given, gain); };
}

// The same arguments to both stages.
Refusal both(std::string what, int method, PrototypeSection section, Extended omega, Extended given,
             Extended gain, std::string field) {
    return {std::move(what), sizing<SallenKeyGain>(method, section, omega, given, gain),
            sizing<MultipleFeedbackGain>(method, section, omega, given, gain), std::move(field)};
}

TEST(GainStages, RefusesInWordsWhereNoStageOfPositivePartsExists) {
    const std::vector<Refusal> refusals = {
        both("method 3", 3, kSection, kOmega, 1e4L, 2, "method"),
        both("a real pole", 1, {1, 1, 0, 0}, kOmega, 1e4L, 2, "section"),
        both("a section with zeros", 1, {2, 1, 0.7L, 3}, kOmega, 1e4L, 2, "section"),
        both("Q of 0", 1, {2, 1, 0, 0}, kOmega, 1e4L, 2, "section"),
        both("Q not a number", 2, {2, 1, kNaN, 0}, kOmega, 1e-8L, 2, "section"),
        both("a negative section frequency", 1, {2, -1, 0.7L, 0}, kOmega, 1e4L, 2, "section"),
        both("omega of 0", 1, kSection, 0, 1e4L, 2, "fc"),
        both("omega infinite", 2, kSection, kInf, 1e-8L, 2, "fc"),
        both("Rx of 0", 1, kSection, kOmega, 0, 2, "rx"),
        both("Rx negative", 1, kSection, kOmega, -1e4L, 2, "rx"),
        both("C2 negative", 2, kSection, kOmega, -1e-8L, 2, "c2"),
        both("C2 not a number", 2, kSection, kOmega, kNaN, 2, "c2"),
        both("gain of 0", 1, kSection, kOmega, 1e4L, 0, "gain"),
        both("gain negative", 2, kSection, kOmega, 1e-8L, -2, "gain"),
        both("gain not a number", 1, kSection, kOmega, 1e4L, kNaN, "gain"),
        both("gain infinite", 2, kSection, kOmega, 1e-8L, kInf, "gain"),
        {"Sallen-Key at unity gain", sizing<SallenKeyGain>(1, kSection, kOmega, 1e4L, 1), nullptr,
         "gain"},
        {"Sallen-Key below unity gain", sizing<SallenKeyGain>(2, kSection, kOmega, 1e-8L, 0.5L),
         nullptr, "gain"},
        both("parts beyond the largest number", 1, kSection, kOmega, 1e4932L, 10, ""),
        both("parts below the normal numbers", 1, {2, 1, 1e-30L, 0}, 1e4926L, 1e4L, 2, ""),
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.what);
        std::vector<std::optional<Finding>> findings;
        if (r.sallenKey) {
            const auto result = r.sallenKey();
            findings.push_back(std::holds_alternative<Finding>(result)
                                   ? std::optional(std::get<Finding>(result))
                                   : std::nullopt);
        }
        if (r.multipleFeedback) {
            const auto result = r.multipleFeedback();
            findings.push_back(std::holds_alternative<Finding>(result)
                                   ? std::optional(std::get<Finding>(result))
                                   : std::nullopt);
        }
        for (const std::optional<Finding>& finding : findings) {
            ASSERT_TRUE(finding.has_value());
            EXPECT_EQ(finding->severity, Severity::Error);
            EXPECT_EQ(finding->field, r.field);
            EXPECT_FALSE(finding->message.empty());
        }
    }
}

}  // namespace
}  // namespace tessaron
