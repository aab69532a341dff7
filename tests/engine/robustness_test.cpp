// SPDX-License-Identifier: GPL-3.0-or-later

// Randomised abuse of the reader and the design run with a fixed seed: every
// case must either complete with 10,000 finite points per series or end with
// one of the math exceptions, leaving whole report blocks and the control word.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <regex>
#include <string>

#include "engine/design_run.h"
#include "engine/number_text.h"
#include "engine/request_reader.h"
#include "fakes.h"
#include "mathlib/math_errors.h"
#include "mathlib/x87.h"
#include "tests/support/fuzz_cases.h"

namespace tessaron {
namespace {

using testing::caseCount;

// Every draw goes through below, so the fixed seed and the order of calls together fix each case;
// changing the order of draws in any method changes every case after it.
class Generator {
  public:
    explicit Generator(unsigned seed) : rng_(seed) {}

    // Uniform over 0 to n - 1 inclusive; n must be at least 1, since the distribution needs its
    // lower bound not above its upper.
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

    std::string digits(int most) {
        std::string s;
        // The length is drawn from 0 to most inclusive, so the result may be empty: with most 12
        // it holds 0 to 12 digits.
        for (int i = below(most + 1); i > 0; --i) {
            s += static_cast<char>('0' + below(10));
        }
        return s;
    }

    // Text that is mostly number-shaped, with every kind of damage mixed in.
    std::string fieldText() {
        // Texts at or past the extended range's limits, bare signs and points, words, hex, a comma
        // decimal, doubled points and signs, and a leading tab.
        static const char* const kSpecial[] = {
            "1e5000", "-1e5000", "1e-5000", "1e4932", "1.18e4932", "1e-4951", "4.9e-4951",
            ".",      "-",       "+",       "",       " ",         "e",       "inf",
            "nan",    "0x1p3",   "1,5",     "1.5.3",  "--1",       "1e+-3",   "\t1",
        };
        // Case 0 and case 1 each come one time in four, and the number-shaped default comes half
        // the time.
        switch (below(4)) {
            case 0:
                return kSpecial[below(static_cast<int>(std::size(kSpecial)))];
            case 1: {
                std::string s(static_cast<std::size_t>(below(12)), ' ');
                for (char& c : s) {
                    // Any byte 0 to 255 cast to char, NUL and non-ASCII bytes included.
                    c = static_cast<char>(below(256));
                }
                return s;
            }
            default: {
                std::string s(static_cast<std::size_t>(below(3)), ' ');
                const char* signs[] = {"", "+", "-"};
                s += signs[below(3)];
                // One mantissa in eight runs up to 400 digits, far past any range.
                s += digits(below(8) == 0 ? 400 : 12);
                if (below(2) != 0) {
                    // A comma one time in eight, which the grammar below never accepts.
                    s += below(8) == 0 ? "," : ".";
                    s += digits(12);
                }
                if (below(2) != 0) {
                    s += below(2) != 0 ? "e" : "E";
                    s += signs[below(3)];
                    // One exponent in six is up to 30 raw digits; the rest run 0 to 4999, so many
                    // overflow or underflow.
                    s += below(6) == 0 ? digits(30) : std::to_string(below(5000));
                }
                s += std::string(static_cast<std::size_t>(below(3)), ' ');
                return s;
            }
        }
    }

    // Values from the ordinary to the edges of the extended range.
    std::string designValue() {
        static const char* const kExtreme[] = {"0",      "-0",      "1e-4900", "-1e4900",
                                               "1e4900", "4e-4951", "1e-300",  "1e300",
                                               "-1",     "1e-12",   "1e12",    "x"};
        // One value in three is extreme; the rest are d e k with d 1 to 9 and k -20 to 19,
        // negative one time in five: draws 2 and 5 give "3e-15".
        if (below(3) == 0) {
            return kExtreme[below(static_cast<int>(std::size(kExtreme)))];
        }
        const char* signs[] = {"", "-"};
        return std::string(signs[below(5) == 0 ? 1 : 0]) + std::to_string(1 + below(9)) + "e" +
               std::to_string(below(40) - 20);
    }

  private:
    std::mt19937 rng_;
};

TEST(Robustness, ReaderAcceptsExactlyTheNumberGrammar) {
    // Optional spaces and sign, digits with an optional fraction or a point with optional digits,
    // then an exponent whose digits may be empty, then spaces.
    const std::regex grammar(R"(^ *[+-]?([0-9]+(\.[0-9]*)?|\.[0-9]*)([eE][+-]?[0-9]*)? *$)");
    Generator gen(20261208);
    const int cases = caseCount("TESSARON_FUZZ_READER_CASES", 40000);
    for (int i = 0; i < cases; ++i) {
        const std::string text = gen.fieldText();
        const auto value = parseNumber(text, ".");
        if (value) {
            ASSERT_TRUE(std::regex_match(text, grammar)) << '"' << text << '"';
            // Any accepted text must match the grammar and give a finite value.
            ASSERT_TRUE(std::isfinite(*value)) << text;
        } else if (std::regex_match(text, grammar)) {
            // The only well-formed text refused is one beyond the extended range.
            ASSERT_NE(text.find_first_of("eE"), std::string::npos) << '"' << text << '"';
        }
        // Each parse must leave the control word as this comparison requires, whatever the text
        // did.
        ASSERT_TRUE(x87::sameControlWord(x87::readControlWord(), 0x1332));
    }
}

TEST(Robustness, DesignsEitherCompleteOrStopCleanly) {
    TMathLib math(nullptr);
    CoefficientTables tables;
    tables.Fill();
    DesignRequest request;
    Generator gen(4914);
    const int orders[] = {2, 4, 8};
    const int cases = caseCount("TESSARON_FUZZ_DESIGN_CASES", 20000);
    int completed = 0;
    int stopped = 0;
    for (int i = 0; i < cases; ++i) {
        // Topology, order 2, 4 or 8, family 1 to 3 and method 1 or 2 are all drawn, so every
        // combination meets damaged fields.
        const auto topology = static_cast<TopologyKind>(gen.below(Topologies::size));
        const int order = orders[gen.below(3)];
        const FilterFamily family = 1 + gen.below(3);
        const int method = 1 + gen.below(2);
        FieldTexts fields;
        // Three cutoffs in four are plain integers 1 to 100000; the fourth is a designValue.
        fields.fc = gen.below(4) == 0 ? gen.designValue() : std::to_string(1 + gen.below(100000));
        for (int s = 0; s < kMaxStages; ++s) {
            fields.first[static_cast<std::size_t>(s)] = gen.designValue();
            fields.second[static_cast<std::size_t>(s)] = gen.designValue();
        }
        testing::RecordingReport report;
        testing::RecordingMessages messages;
        testing::StoredSeries gain;
        testing::StoredSeries phase;
        const DesignEngine engine{math, tables, request, "."};
        const DesignTab tab{
            topology,
            [&] { readRequest(stageFieldsOf(topology), fields, ".", request, messages); },
            report,
            {gain, phase}};
        SCOPED_TRACE(::testing::Message() << "case " << i << " fc " << fields.fc << " first "
                                          << fields.first[0] << " second " << fields.second[0]);
        // A run either returns, counted as completed, or throws EMathError, counted as stopped;
        // any other exception fails the test.
        try {
            runDesign(engine, tab, method, family, order);
            ++completed;
            ASSERT_EQ(gain.points.size(), 10000u);
            ASSERT_EQ(phase.points.size(), 10000u);
            for (std::size_t k = 0; k < gain.points.size(); ++k) {
                ASSERT_TRUE(std::isfinite(gain.points[k].x) && std::isfinite(gain.points[k].y) &&
                            std::isfinite(phase.points[k].y))
                    << "point " << k;
            }
        } catch (const EMathError&) {
            ++stopped;
            // A stopped run may leave a partial sweep, but never more than the full count.
            ASSERT_LE(gain.points.size(), 10000u);
        }
        // Header plus whole blocks only.
        const std::size_t blockLines = withTopology(topology, []<Topology T>() {
            // A block is the topology's component lines plus four framing lines: six component
            // lines give blocks of 10.
            return std::tuple_size_v<decltype(T::componentLines({}))> + 4;
        });
        ASSERT_GE(report.lines.size(), 2u);
        // Two header lines, then only whole blocks; a block cut short by an exception breaks the
        // remainder.
        ASSERT_EQ((report.lines.size() - 2) % blockLines, 0u);
        for (std::size_t b = 2; b < report.lines.size(); b += blockLines) {
            // The first line of block n reads <Unit n>, counting from 0, and its last is the
            // dashed rule.
            ASSERT_EQ(report.lines[b], "<Unit " + std::to_string((b - 2) / blockLines) + ">");
            ASSERT_EQ(report.lines[b + blockLines - 1], "------------------------");
        }
        ASSERT_TRUE(x87::sameControlWord(x87::readControlWord(), 0x1332));
    }
    // The mix must exercise both outcomes, or it tests nothing.
    EXPECT_GT(completed, cases / 10);
    // With the default 20000 cases, each outcome needs more than 2000.
    EXPECT_GT(stopped, cases / 10);
}

}  // namespace
}  // namespace tessaron
