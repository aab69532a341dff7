// SPDX-License-Identifier: GPL-3.0-or-later

#include "studies/circuit/compensation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <set>
#include <string>

#include "studies/circuit/circuit_model.h"
#include "studies/design_path/design_path_study.h"
#include "studies/responses/design_biquads.h"
#include "tests/support/active_designs.h"
#include "tests/support/path_texts.h"

namespace tessaron {
namespace {

using testing::activeDesignsAtOrder8;
using testing::MethodDesign;

const OpAmpModel kOpAmp{OpAmpKind::Real, 1e6, kDefaultDcGainDb, 5};

// With the op-amp, every compensated stage's pair (as the model finds it)
// has the ideal fn and Q; the part the method fixes keeps its value and
// the resistors their ratios.
TEST(Compensation, EveryStagesPairWithTheOpAmpIsTheIdealOne) {
    for (const MethodDesign& d : activeDesignsAtOrder8()) {
        SCOPED_TRACE(d.name);
        const auto c = compensateDesign(d.parts, d.method, kOpAmp);
        ASSERT_TRUE(c && c->complete());
        const DesignParts compensated = compensatedDesign(d.parts, *c);
        for (int s = 0; s < d.parts.stageCount(); ++s) {
            const auto exact = d.parts.stageValues(s);
            const auto values = compensated.stageValues(s);
            const auto ideal = stageFigures(d.parts.topology, exact, {});
            const auto before = stageFigures(d.parts.topology, exact, kOpAmp);
            const auto after = stageFigures(d.parts.topology, values, kOpAmp);
            ASSERT_TRUE(ideal && before && after);
            EXPECT_GT(std::max(std::fabs(before->naturalFrequency / ideal->naturalFrequency - 1),
                               std::fabs(before->quality / ideal->quality - 1)),
                      1e-6);
            EXPECT_NEAR(after->naturalFrequency / ideal->naturalFrequency, 1, 1e-9);
            EXPECT_NEAR(after->quality / ideal->quality, 1, 1e-9);
            const auto specs = partSpecs(d.parts.topology);
            for (std::size_t i = 0; i < specs.size(); ++i) {
                const bool resistor = specs[i].kind == PartKind::Resistor;
                if (d.method == 1 ? resistor : specs[i].name == "C2") {
                    EXPECT_EQ(values[i], exact[i]) << specs[i].name;
                } else if (resistor) {
                    EXPECT_NEAR(values[i] / exact[i], values[0] / exact[0], 1e-12);
                } else {
                    EXPECT_NE(values[i], exact[i]) << specs[i].name;
                }
            }
        }
    }
}

// Of `roots`, the one nearest `target` on the same side of the real axis.
std::complex<double> nearestOf(const std::vector<std::complex<double>>& roots,
                               std::complex<double> target) {
    std::complex<double> best(std::numeric_limits<double>::infinity());
    for (const auto& r : roots) {
        if ((r.imag() > 0) == (target.imag() > 0) &&
            std::abs(r - target) < std::abs(best - target)) {
            best = r;
        }
    }
    return best;
}

// The stages a design path builds beyond a tab's, by either method: with
// the op-amp each stage's roots are the ideal ones (its pair's fn and Q, a
// third-order stage's real pole, a notch stage's zero), the part the method
// fixes keeps its value and each stage its gain at DC; a real pole alone
// stays where it was designed too.
TEST(Compensation, EveryPathStagesRootsWithTheOpAmpAreTheIdealOnes) {
    const std::vector<testing::ActivePathCase> cases = testing::activePathCases();
    CircuitModel model;
    model.opAmp = kOpAmp;
    std::set<std::string_view> kinds;
    for (const auto& c : cases) {
        for (const int method : {1, 2}) {
            const DesignPathStudy study = studyDesignPath(
                c.texts, c.tab, method, testing::tabFields("1000", "10000", "1e-8"), ".");
            ASSERT_TRUE(study.designed()) << study.failure;
            const PathCircuit& circuit = *study.circuit;
            const auto compensated =
                compensateCascade(circuit.shape, circuit.values, method, model, study.frequencies);
            ASSERT_TRUE(compensated && compensated->complete());
            for (std::size_t s = 0; s < circuit.shape.stages.size(); ++s) {
                const StageShape& stage = circuit.shape.stages[s];
                SCOPED_TRACE(std::string(stage.name) + ", method " + std::to_string(method));
                const std::size_t first = circuit.shape.firstPart(static_cast<int>(s));
                const auto exact =
                    std::span<const double>(circuit.values).subspan(first, stage.parts.size());
                const auto values =
                    std::span<const double>(compensated->values).subspan(first, stage.parts.size());
                const auto ideal = stageRoots(stage, exact);
                const auto before = stageRoots(stage, exact, kOpAmp);
                const auto after = stageRoots(stage, values, kOpAmp);
                ASSERT_TRUE(ideal && before && after);
                kinds.insert(stage.name);
                double missedBefore = 0;
                for (const bool zeros : {false, true}) {
                    for (const auto& target : zeros ? ideal->zeros : ideal->poles) {
                        const auto& was = zeros ? before->zeros : before->poles;
                        const auto& is = zeros ? after->zeros : after->poles;
                        const auto moved = nearestOf(is, target);
                        EXPECT_NEAR(std::abs(moved) / std::abs(target), 1, 1e-9) << target;
                        // (A zero on the j-omega axis has its frequency alone to keep.)
                        if (!zeros) {
                            EXPECT_NEAR(moved.real() / target.real(), 1, 1e-9) << target;
                        }
                        missedBefore =
                            std::max(missedBefore, std::abs(nearestOf(was, target) / target - 1.0));
                    }
                }
                EXPECT_GT(missedBefore, 1e-6);
                for (std::size_t i = 0; i < stage.parts.size(); ++i) {
                    const PartSpec& part = stage.parts[i];
                    const bool keptByTwo = part.name == "C2" || part.name == "C";
                    if (method == 1 ? part.kind == PartKind::Resistor : keptByTwo) {
                        EXPECT_EQ(values[i], exact[i]) << part.name;
                    }
                }
                EXPECT_NEAR(stageRoots(stage, values)->dcGain / ideal->dcGain, 1, 1e-12);
            }
        }
    }
    EXPECT_EQ(kinds.size(), 7U) << ::testing::PrintToString(kinds);
}

// A Linkwitz-Riley path of order 6 squares a real pole into a stage of two
// equal real poles, Q = 1/2, which is held by its fn and Q like any pair.
TEST(Compensation, TwoRealPolesAreHeldByTheirFnAndQ) {
    const DesignPathStudy study =
        studyDesignPath(testing::changedPath({{&DesignPathTexts::family, "linkwitz-riley"},
                                              {&DesignPathTexts::order, "6"}}),
                        kindOf<SallenKey>, 1, testing::tabFields("1000", "10000", "1e-8"), ".");
    ASSERT_TRUE(study.designed()) << study.failure;
    const PathCircuit& circuit = *study.circuit;
    CircuitModel model;
    model.opAmp = kOpAmp;
    const auto c = compensateCascade(circuit.shape, circuit.values, 1, model, study.frequencies);
    ASSERT_TRUE(c && c->complete());
    const StageShape& stage = circuit.shape.stages[0];
    const auto exact = std::span<const double>(circuit.values).first(stage.parts.size());
    const auto values = std::span<const double>(c->values).first(stage.parts.size());
    const auto ideal = pairFigures(stage, exact);
    const auto before = pairFigures(stage, exact, kOpAmp);
    const auto after = pairFigures(stage, values, kOpAmp);
    ASSERT_TRUE(ideal && before && after);
    EXPECT_NEAR(ideal->quality, 0.5, 1e-12);
    EXPECT_GT(std::fabs(before->naturalFrequency / ideal->naturalFrequency - 1), 1e-6);
    EXPECT_NEAR(after->naturalFrequency / ideal->naturalFrequency, 1, 1e-9);
    EXPECT_NEAR(after->quality / ideal->quality, 1, 1e-9);
}

// An independent solution for the Sallen-Key stage with R1 = R2 = R fixed:
// the follower's V+ = Vout (a + s tau), a = 1 + 1 / A0, tau = 1 / (2 pi GBW),
// gives the denominator (a + s tau)(1 + s (x + 2 y) + s^2 x y) - s x with
// x = R C1 and y = R (C2 + Cin). It has the factor s^2 + b1 s + b0 where
// the coefficients of s^2 and s match, which is linear in x and y once
// P = x y is given, and P = x y is then a quadratic. The (x, y) of each
// real root, with C2 = y / R - Cin.
std::vector<std::pair<double, double>> sallenKeyByHand(double r, const Biquad& target,
                                                       const OpAmpModel& opAmp) {
    const double a = 1 + 1 / opAmp.dcGain();
    const double tau = 1 / (2 * std::numbers::pi * opAmp.gbwHz);
    const double b0 = target.b0, b1 = target.b1;
    // s^2: P (tau b1 - a) + a / b0 = tau S with S = x + 2 y.
    // s^1: P tau b0 + a b1 / b0 = a S + tau - x.
    // So S = sP + s0 and x = xP P + x0, y = (S - x) / 2.
    const double sP = (tau * b1 - a) / tau, s0 = a / b0 / tau;
    const double xP = a * sP - tau * b0, x0 = a * s0 + tau - a * b1 / b0;
    const double yP = (sP - xP) / 2, y0 = (s0 - x0) / 2;
    // P = (xP P + x0)(yP P + y0).
    const double qa = xP * yP, qb = xP * y0 + x0 * yP - 1, qc = x0 * y0;
    const double discriminant = qb * qb - 4 * qa * qc;
    std::vector<std::pair<double, double>> roots;
    for (const double sign : {-1.0, 1.0}) {
        if (discriminant >= 0) {
            const double p = (-qb + sign * std::sqrt(discriminant)) / (2 * qa);
            roots.push_back({(xP * p + x0) / r, (yP * p + y0) / r - opAmp.inputCapacitance()});
        }
    }
    return roots;
}

TEST(Compensation, SallenKeyFixRxMatchesTheSolutionByHand) {
    for (const MethodDesign& d : activeDesignsAtOrder8()) {
        if (d.parts.topology != kindOf<SallenKey> || d.method != 1) {
            continue;
        }
        SCOPED_TRACE(d.name);
        for (int s = 0; s < d.parts.stageCount(); ++s) {
            const auto exact = d.parts.stageValues(s);
            const auto values = compensatedStage(d.parts.topology, 1, exact, kOpAmp);
            ASSERT_TRUE(values);
            const auto roots =
                sallenKeyByHand(exact[0], stageBiquad(d.parts.topology, exact), kOpAmp);
            const bool matched = std::any_of(roots.begin(), roots.end(), [&](const auto& root) {
                return std::fabs(root.first / (*values)[2] - 1) < 1e-9 &&
                       std::fabs(root.second / (*values)[3] - 1) < 1e-9;
            });
            EXPECT_TRUE(matched);
        }
    }
}

// A 10 kHz op-amp is too slow for the last Sallen-Key Chebyshev stage,
// its highest Q: by hand there are no positive C1 and C2 for it, and
// compensation names it alone while it compensates the others.
TEST(Compensation, NamesTheStageTheOpAmpIsTooSlowFor) {
    const OpAmpModel slow{OpAmpKind::Real, 1e4, kDefaultDcGainDb, 5};
    const auto designs = activeDesignsAtOrder8();
    const auto d = std::find_if(designs.begin(), designs.end(), [](const MethodDesign& m) {
        return m.name == "Sallen-Key Fix Rx Chebyshev 8";
    });
    ASSERT_NE(d, designs.end());
    const auto last = d->parts.stageValues(3);
    for (const auto& [c1, c2] :
         sallenKeyByHand(last[0], stageBiquad(d->parts.topology, last), slow)) {
        EXPECT_FALSE(c1 > 0 && c2 > 0) << c1 << ", " << c2;
    }
    const auto c = compensateDesign(d->parts, 1, slow);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->unsolvedStages, std::vector<int>{3});
    EXPECT_EQ(std::vector<double>(c->values.begin() + 12, c->values.end()),
              std::vector<double>(last.begin(), last.end()));
}

// Nothing to compensate without a real op-amp on the stages.
TEST(Compensation, NeedsARealOpAmpOnTheStages) {
    const MethodDesign d = activeDesignsAtOrder8().front();
    EXPECT_FALSE(compensateDesign(d.parts, 1, {}));
    EXPECT_FALSE(compensateDesign(d.parts, 1, {OpAmpKind::Real, 0, 100, 0}));
    EXPECT_FALSE(compensatedStage(kindOf<Passive>, 1, std::vector<double>{1e-2, 1e-6}, kOpAmp));
}

}  // namespace
}  // namespace tessaron
