// SPDX-License-Identifier: GPL-3.0-or-later

// The netlist the Design Path window saves, run in ngspice as saved: its gain
// is the study's own, computed in the exact path from each stage kind's
// formula, at every frequency of its sweep but those near a notch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "studies/circuit/node_response.h"
#include "studies/circuit/spice_netlist.h"
#include "studies/design_path/design_path_study.h"
#include "studies/signals/noise_study.h"
#include "studies/views/path_circuit.h"
#include "tests/support/ngspice_ac.h"
#include "tests/support/path_texts.h"

namespace tessaron {
namespace {

using Texts = DesignPathTexts;

class PathNetlistSpice : public testing::NgspiceTest {};

// The study's gain at `hz` between its chart's points, by the cubic through
// the four about it; none at the chart's ends. On the chart's whole-hertz
// grid of 9 Hz steps this is far closer than the comparison needs but near
// a notch, where the gain is not smooth on that scale.
std::optional<double> chartGainAt(const DesignPathStudy& study, double hz) {
    const std::vector<double>& f = study.frequencies;
    const auto above = std::ranges::upper_bound(f, hz) - f.begin();
    if (above < 2 || above + 1 >= static_cast<std::ptrdiff_t>(f.size())) {
        return std::nullopt;
    }
    const auto first = static_cast<std::size_t>(above - 2);
    double gain = 0;
    for (std::size_t i = first; i < first + 4; ++i) {
        double weight = 1;
        for (std::size_t j = first; j < first + 4; ++j) {
            if (j != i) {
                weight *= (hz - f[j]) / (f[i] - f[j]);
            }
        }
        gain += weight * study.gainDb[i];
    }
    return gain;
}

constexpr auto* changed = &testing::changedPath;

TEST_F(PathNetlistSpice, RunsAsSavedWithTheStudysGain) {
    FieldTexts fields;
    fields.fc = "1000";
    fields.first[0] = "10000";
    const struct {
        const char* what;
        Texts texts;
        TopologyKind tab;
    } cases[] = {
        {"elliptic order 5 with gain 2 on the Sallen-Key tab",
         changed({{&Texts::family, "elliptic"},
                  {&Texts::order, "5"},
                  {&Texts::rippleDb, "0.1"},
                  {&Texts::cutoff, "pass-band-edge"},
                  {&Texts::gain, "2"}}),
         kindOf<SallenKey>},
        {"Chebyshev order 7 with gain 20 dB on the multiple-feedback tab",
         changed({{&Texts::family, "chebyshev"},
                  {&Texts::order, "7"},
                  {&Texts::gain, "20"},
                  {&Texts::gainUnit, "dB"}}),
         kindOf<MultipleFeedback>},
        {"Bessel order 6 with gain 5 on the Sallen-Key tab",
         changed({{&Texts::family, "bessel"}, {&Texts::order, "6"}, {&Texts::gain, "5"}}),
         kindOf<SallenKey>},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const DesignPathStudy study = studyDesignPath(c.texts, c.tab, 1, fields, ".");
        ASSERT_TRUE(study.netlist) << study.failure << study.netlistProblem;
        const testing::PrintedAc ac = testing::ngspiceAsSaved(*study.netlist, dir_);
        EXPECT_TRUE(testing::ngspiceComplaints(dir_).empty());
        int compared = 0;
        for (std::size_t row = 0; row < ac.frequencies.size(); ++row) {
            const double f = ac.frequencies[row];
            const bool nearZero = std::ranges::any_of(
                study.zeroFrequencies, [f](double zero) { return std::abs(f / zero - 1) < 0.05; });
            if (const auto gain = chartGainAt(study, f); gain && !nearZero) {
                EXPECT_NEAR(ac.gainDb(row), *gain, 1e-3) << f << " Hz";
                ++compared;
            }
        }
        EXPECT_GT(compared, 350);
    }
}

// A ladder's netlist as saved: its gain at each of ngspice's own frequencies
// is the ladder's as the program solves it, down into its notches; and its
// noise, the terminations' alone, is the noise study's.
TEST_F(PathNetlistSpice, RunsALadderAsSavedWithItsGainAndNoise) {
    FieldTexts fields;
    fields.fc = "20000";
    const struct {
        const char* what;
        Texts texts;
    } cases[] = {
        {"Chebyshev 0.5 dB order 5, T, 50 ohm", changed({{&Texts::family, "chebyshev"},
                                                         {&Texts::order, "5"},
                                                         {&Texts::passiveCircuit, "ladder-t"}})},
        {"elliptic order 5, Pi with traps, 50 ohm",
         changed({{&Texts::family, "elliptic"},
                  {&Texts::order, "5"},
                  {&Texts::rippleDb, "0.1"},
                  {&Texts::cutoff, "pass-band-edge"},
                  {&Texts::passiveCircuit, "ladder-pi"}})},
        {"elliptic order 7, T with shunt resonators, 600 ohm into 1.2k",
         changed({{&Texts::family, "elliptic"},
                  {&Texts::order, "7"},
                  {&Texts::rippleDb, "0.5"},
                  {&Texts::cutoff, "pass-band-edge"},
                  {&Texts::passiveCircuit, "ladder-t"},
                  {&Texts::sourceOhms, "600"},
                  {&Texts::loadOhms, "1200"}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const DesignPathStudy study = studyDesignPath(c.texts, kindOf<Passive>, 2, fields, ".");
        ASSERT_TRUE(study.netlist) << study.failure << study.netlistProblem
                                   << (study.problems.empty() ? "" : study.problems[0].message);
        const PathCircuit& circuit = *study.circuit;
        const auto built = NodeResponses::solve(circuit.shape, circuit.values, circuit.model);
        ASSERT_TRUE(built);
        const auto out = static_cast<std::size_t>(
            std::ranges::find(built->nodes(), built->circuit().output) - built->nodes().begin());

        const testing::PrintedAc ac = testing::ngspiceAsSaved(*study.netlist, dir_);
        EXPECT_TRUE(testing::ngspiceComplaints(dir_).empty());
        // Printed to thirteen digits (the netlist's numdgt), far closer than
        // the gain needs even at a notch's edge.
        const std::vector<double>& f = ac.frequencies;
        double deepest = 0;
        for (std::size_t p = 0; p < f.size(); ++p) {
            const double ours = 20 * std::log10(std::abs(built->at(out, f[p])));
            EXPECT_NEAR(ac.gainDb(p), ours, 1e-6) << f[p] << " Hz";
            deepest = std::min(deepest, ours);
        }
        EXPECT_LT(deepest, study.zeroFrequencies.empty() ? -40 : -80);

        const SpiceSweep band{100, 200000, 400};
        const auto noiseNetlist = spiceNoiseNetlist(circuit.shape, circuit.values, circuit.model,
                                                    {}, kRoomTemperatureCelsius, band);
        ASSERT_TRUE(std::holds_alternative<std::string>(noiseNetlist));
        const testing::PrintedNoise printed =
            testing::ngspiceNoiseAsSaved(std::get<std::string>(noiseNetlist), dir_);
        const std::vector<double>& nf = printed.frequencies;
        NoiseRequest request;
        request.shape = circuit.shape;
        request.values = circuit.values;
        request.model = circuit.model;
        request.frequencies = nf;
        request.cutoffHz = circuit.fc;
        request.band = NoiseBand{band.startHz, band.stopHz};
        const NoiseStudy noise = studyNoise(request);
        ASSERT_FALSE(noise.problem) << *noise.problem;
        for (std::size_t p = 0; p < nf.size(); ++p) {
            EXPECT_NEAR(noise.outputDensity[p] / printed.outputDensity[p], 1, 1e-4) << nf[p];
        }
        // ngspice's own sum over the sweep comes out as 0 where the density
        // falls into a notch (its power law between points has no log of
        // it); the densities above hold there, point by point.
        if (study.zeroFrequencies.empty()) {
            EXPECT_NEAR(noise.rmsVolts / printed.totals.at("onoise_total"), 1, 5e-3);
        }
        EXPECT_EQ(printed.totals.count("rs") + printed.totals.count("rl"), 2u);
    }
}

// What the Build window saves of a followed design path: its parts at the
// nearest standard values, in the circuit it reads. ngspice's gain is that
// circuit's as the program solves it: a ladder's to 1e-6 dB down into its
// notches; with op-amps away from the notches, whose depth their gain of
// 1e9 in the netlist sets, and to 1e-4 dB, which that gain leaves room for
// beside the sharpest pole pair (2.5e-5 dB measured).
TEST_F(PathNetlistSpice, TheBuildWindowsNetlistRunsWithTheStandardValuesGain) {
    const struct {
        const char* what;
        Texts texts;
        TopologyKind tab;
        double within;  // dB
    } cases[] = {
        {"elliptic order 5 with gain 2 on the Sallen-Key tab, E96",
         changed({{&Texts::family, "elliptic"},
                  {&Texts::order, "5"},
                  {&Texts::rippleDb, "0.1"},
                  {&Texts::cutoff, "pass-band-edge"},
                  {&Texts::gain, "2"}}),
         kindOf<SallenKey>, 1e-4},
        {"elliptic ladder of order 5, Pi, 50 ohm, E96",
         changed({{&Texts::family, "elliptic"},
                  {&Texts::order, "5"},
                  {&Texts::rippleDb, "0.1"},
                  {&Texts::cutoff, "pass-band-edge"},
                  {&Texts::passiveCircuit, "ladder-pi"}}),
         kindOf<Passive>, 1e-6},
    };
    BuildChoices choices;
    choices.series = {Series::E96, Series::E96};
    const CircuitReading ideal{{}, CircuitModel{}, "", false};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const DesignPathStudy study = studyDesignPath(
            c.texts, c.tab, 2, testing::tabFields("20000", "10000", "1e-8"), ".", choices.series);
        const auto netlist = pathBuildNetlist(study, choices, ideal);
        ASSERT_TRUE(std::holds_alternative<std::string>(netlist))
            << std::get<NetlistRefusal>(netlist).reason;
        const BuiltCircuit built = pathBuiltCircuit(study, choices, ideal);
        ASSERT_FALSE(built.problem) << *built.problem;
        const auto solved = NodeResponses::solve(built.shape, built.values, built.model);
        ASSERT_TRUE(solved);
        const auto out = static_cast<std::size_t>(
            std::ranges::find(solved->nodes(), solved->circuit().output) - solved->nodes().begin());
        const testing::PrintedAc ac = testing::ngspiceAsSaved(std::get<std::string>(netlist), dir_);
        EXPECT_TRUE(testing::ngspiceComplaints(dir_).empty());
        int compared = 0;
        for (std::size_t p = 0; p < ac.frequencies.size(); ++p) {
            const double f = ac.frequencies[p];
            const bool nearZero = c.tab != kindOf<Passive> &&
                                  std::ranges::any_of(study.zeroFrequencies, [f](double zero) {
                                      return std::abs(f / zero - 1) < 0.05;
                                  });
            if (!nearZero) {
                EXPECT_NEAR(ac.gainDb(p), 20 * std::log10(std::abs(solved->at(out, f))), c.within)
                    << f << " Hz";
                ++compared;
            }
        }
        EXPECT_GT(compared, 350);
    }
}

}  // namespace
}  // namespace tessaron
