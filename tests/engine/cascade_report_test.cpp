// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <variant>
#include <vector>

#include "analysis/number_format.h"
#include "engine/cascade_run.h"
#include "engine/multiple_feedback.h"
#include "engine/sallen_key.h"
#include "fakes.h"
#include "mathlib/fp_guard.h"

namespace tessaron {
namespace {

using testing::RecordingReport;
using Lines = std::vector<std::string>;

// A stage's block as it must read: its kind after "<Unit i> ", then lines
// it must hold among its parts' and figures'.
struct StageExpectation {
    std::string kind;
    Lines lines;
};

struct ReportCase {
    const char* name;
    TopologyKind tab;
    CascadeRequest request;
    // Passed to sizeCascade along with `given`; in the cases below, method 1 is paired with 10000
    // and method 2 with 1e-8.
    int method;
    Extended given;
    // The decimal separator handed to appendCascadeReport and formatNumber; the "," case expects
    // figures such as "6,02059991327962".
    const char* separator;
    Lines header;  // up to the first separator
    // One expectation per sized stage, in order; the test asserts the counts match before it reads
    // any block.
    std::vector<StageExpectation> stages;
};

// The expected header reads 0.5 dB ripple, so the request's ripple is left at what yields that.
// Gain 10 is shared equally over the stages.
CascadeRequest chebyshevAtEdge() {
    CascadeRequest r{{ResponseFamily::Chebyshev, 5}, 10, GainSplit::Equal};
    r.prototype.cutoff = CutoffPoint::PassBandEdge;
    return r;
}

// fewestOpAmps with stage gains of at least one; the expectation is a single third-order stage
// carrying unity gain.
CascadeRequest butterworthInOneStage() {
    CascadeRequest r{{ResponseFamily::Butterworth, 3}};
    r.fewestOpAmps = true;
    r.stageGains = GainRange::AtLeastOne;
    return r;
}

// The real pole of a 0.5 dB Chebyshev filter of order 5 with w = 1 at the
// ripple's edge, sinh(asinh(1 / eps) / 5), at fc = 1 kHz.
Extended chebyshevRealPoleHz() {
    fp::Guard guard;
    // eps = sqrt(10^(0.5/10) - 1), about 0.349 for 0.5 dB of ripple.
    const Extended eps = std::sqrt(std::pow(10.0L, 0.05L) - 1);
    // 1 / eps is about 2.863, and its asinh is about 1.774. Divided by 5 that is 0.355, whose sinh
    // is 0.362, so the pole sits near 362 Hz. It is formatted the way the report formats it, so
    // every printed digit must agree.
    return 1000 * std::sinh(std::asinh(1 / eps) / 5);
}

// The line the report writes after the header and after each stage's block; the test finds each
// block's end by searching for it.
const std::string kSeparator = "------------------------";

std::vector<ReportCase> reportCases() {
    // Gain 10 over three stages gives 10^(1/3) = 2.1544 each, so R2 = 10000 * 2.1544. Three
    // inverting stages invert overall. In the Bessel case, two stages of -sqrt(2) give +2, which
    // is 20 log10(2) = 6.02 dB and non-inverting.
    return {
        {"MFB Chebyshev 5, gain 10",
         kindOf<MultipleFeedback>,
         chebyshevAtEdge(),
         1,
         10000,
         ".",
         {"---Design: Chebyshev 0.5 dB ripple, fc at the ripple edge---", "  order := 5",
          "  fc := 1000 (Hz)", "  G := 10 (V/V) = 20 (dB)", "  sign := inverting"},
         // Three stages share the gain: 10^(1/3) each, every one inverting.
         {{"inverting first-order",
           {"  R1 := 10000 (ohm)", "  R2 := 21544.3469003188 (ohm)",
            " *fp := " + formatNumber(chebyshevRealPoleHz(), ".") + " (Hz)",
            " *DC := -2.15443469003188 (V/V)"}},
          {"multiple-feedback with gain",
           {"  R3 := 21544.3469003188 (ohm)", " *DC := -2.15443469003188 (V/V)"}},
          {"multiple-feedback with gain", {" *DC := -2.15443469003188 (V/V)"}}}},
        {"SK Butterworth 3 in one stage",
         kindOf<SallenKey>,
         butterworthInOneStage(),
         2,
         1e-8L,
         ".",
         {"---Design: Butterworth, fc at -3 dB---", "  order := 3", "  fc := 1000 (Hz)",
          "  G := 1 (V/V) = 0 (dB)"},
         // Its pair has Q 1 at fc, its real pole is at fc; C3 = C2 / (16 Q^2).
         {{"third-order Sallen-Key",
           {"  C1 := 1E-8 (F)", "  C2 := 1E-8 (F)", "  C3 := 6.25E-10 (F)", " *fc := 1000 (Hz)",
            "  *Q := 1", " *fp := 1000 (Hz)", " *DC := 1 (V/V)"}}}},
        {"MFB Bessel 4, gain 2, decimal comma",
         kindOf<MultipleFeedback>,
         {{ResponseFamily::Bessel, 4}, 2, GainSplit::Equal},
         1,
         10000,
         ",",
         {"---Design: Bessel normalised for magnitude, fc at -3 dB---", "  order := 4",
          "  fc := 1000 (Hz)", "  G := 2 (V/V) = 6,02059991327962 (dB)", "  sign := non-inverting"},
         // sqrt(2) in each stage.
         {{"multiple-feedback with gain",
           {"  R3 := 14142,135623731 (ohm)", " *DC := -1,4142135623731 (V/V)"}},
          {"multiple-feedback with gain",
           {"  R3 := 14142,135623731 (ohm)", " *DC := -1,4142135623731 (V/V)"}}}},
    };
}

TEST(CascadeReport, NamesTheDesignAndEachStage) {
    for (const ReportCase& c : reportCases()) {
        SCOPED_TRACE(c.name);
        // An ASSERT here returns from the whole test, so a refused plan also skips every later
        // case.
        const auto plan = cascadePlan(c.request);
        ASSERT_TRUE(std::holds_alternative<CascadePlan>(plan));
        // Every case is sized at fc = 1000 Hz, the same fc the report is then given.
        const auto sized = sizeCascade(c.tab, std::get<CascadePlan>(plan), c.method, 1000, c.given);
        ASSERT_TRUE(std::holds_alternative<std::vector<SizedStage>>(sized));
        const auto& stages = std::get<std::vector<SizedStage>>(sized);
        ASSERT_EQ(stages.size(), c.stages.size());

        RecordingReport report;
        appendCascadeReport(report, c.tab, c.request, 1000, stages, c.separator);
        const Lines& lines = report.lines;

        // The report must be longer than the header, or the separator index below would be out of
        // range.
        ASSERT_GT(lines.size(), c.header.size());
        EXPECT_EQ(Lines(lines.begin(), lines.begin() + static_cast<long>(c.header.size())),
                  c.header);
        EXPECT_EQ(lines[c.header.size()], kSeparator);

        // Each block: "<Unit i> kind", then lines up to its separator.
        auto block = lines.begin() + static_cast<long>(c.header.size()) + 1;
        // Each block starts right after the previous separator, so one missing separator shifts
        // every later block.
        for (std::size_t i = 0; i < stages.size(); ++i) {
            SCOPED_TRACE("stage " + std::to_string(i));
            ASSERT_NE(block, lines.end());
            EXPECT_EQ(*block, "<Unit " + std::to_string(i) + "> " + c.stages[i].kind);
            // The block's body ends at the next separator; searching from `block` keeps an earlier
            // block's separator from matching.
            const auto end = std::find(block, lines.end(), kSeparator);
            ASSERT_NE(end, lines.end());
            const Lines body(block + 1, end);
            for (const std::string& expected : c.stages[i].lines) {
                // Each expected line may appear anywhere in the body; their order is not checked.
                EXPECT_NE(std::find(body.begin(), body.end(), expected), body.end()) << expected;
            }
            // Every part, as the tabs' report writes a part.
            for (const ComponentLine& part : stages[i].lines) {
                // The line is rebuilt from the sized part itself, so a part the report drops or
                // formats differently fails even when it is absent from the case's list.
                const std::string text = std::string(part.label) +
                                         formatNumber(part.value, c.separator) +
                                         std::string(part.unit);
                EXPECT_NE(std::find(body.begin(), body.end(), text), body.end()) << text;
            }
            // Steps past the separator to the next block's "<Unit i>" line.
            block = end + 1;
        }
        // After the last stage's separator nothing may follow, so extra trailing lines fail.
        EXPECT_EQ(block, lines.end());
    }
}

}  // namespace
}  // namespace tessaron
