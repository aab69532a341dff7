// SPDX-License-Identifier: GPL-3.0-or-later

// Every node's amplitude against ngspice: the netlist saved for a design,
// run as `ngspice -b design.cir`, prints |V| at each node, which the signal
// level study must give within 1e-4 dB (ngspice prints six digits).
#include "studies/signals/signal_level.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <variant>

#include "tests/support/every_design.h"
#include "tests/support/ngspice_ac.h"

namespace tessaron {
namespace {

const SpiceSweep kSweep{10, 1e5, 10};

// The cascade as built with ideal op-amps, and with real ones of 1 MHz and
// 5 pF inputs behind 50 Ohm of source and before 4.7 kOhm of load.
std::vector<std::pair<const char*, CircuitModel>> models() {
    CircuitModel ideal;
    CircuitModel real;
    ideal.loadedSections = real.loadedSections = true;
    real.opAmp = {OpAmpKind::Real, 1e6, kDefaultDcGainDb, 5};
    real.termination = {50, 4700};
    return {{"ideal", ideal}, {"real, terminated", real}};
}

std::string column(const std::string& node) {
    std::string name = "vm(" + node + ")";
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name;
}

// The inverting inputs an ideal op-amp holds at ground, where the study
// gives 0 V and ngspice's gain of 1e9 leaves a billionth of the output.
std::vector<std::string> virtualGrounds(const testing::NamedDesign& d) {
    const CascadeCircuit c =
        cascadeCircuit(d.parts.topology, d.parts.values, 0, d.parts.stageCount());
    std::vector<std::string> names;
    for (const CircuitOpAmp& a : c.opAmps) {
        if (a.inverting != a.output && a.nonInverting == 0) {
            names.push_back(netlistNodeName(c, a.inverting));
        }
    }
    return names;
}

class SignalLevelSpiceTest : public testing::NgspiceTest {};

TEST_F(SignalLevelSpiceTest, NgspiceAgreesAtEveryNodeOfEveryOrder8Design) {
    for (const testing::NamedDesign& d : testing::everyDesign()) {
        if (d.parts.stageCount() != 4) {
            continue;
        }
        for (const auto& [modelName, model] : models()) {
            SCOPED_TRACE(d.name + ", " + modelName);
            const auto netlist = spiceNetlist(d.parts.topology, d.parts.values, model, kSweep);
            ASSERT_TRUE(std::holds_alternative<std::string>(netlist));
            auto columns = testing::ngspiceColumnsAsSaved(std::get<std::string>(netlist), dir_);
            const testing::PrintedAc ac{columns["frequency"], columns["vm(out)"],
                                        columns["vp(out)"]};
            const std::vector<double> f = testing::sweepFrequencies(kSweep, ac);
            const SignalLevelStudy s =
                studySignalLevels({designShape(d.parts.topology, d.parts.values),
                                   d.parts.values,
                                   model,
                                   {},
                                   1,
                                   f,
                                   std::nullopt});
            ASSERT_FALSE(s.problem) << *s.problem;
            const std::vector<std::string> grounds =
                model.opAmp.ideal() ? virtualGrounds(d) : std::vector<std::string>{};
            for (const NodeLevel& n : s.nodes) {
                const std::vector<double>& theirs = columns[column(n.name)];
                ASSERT_EQ(theirs.size(), f.size()) << n.name;
                const bool ground =
                    std::find(grounds.begin(), grounds.end(), n.name) != grounds.end();
                double worstDb = 0;
                for (std::size_t k = 0; k < f.size(); ++k) {
                    const double around =
                        std::max(theirs[k == 0 ? k : k - 1], theirs[std::min(k + 1, f.size() - 1)]);
                    if (ground) {
                        EXPECT_LE(n.amplitude[k], 1e-12) << n.name;
                        EXPECT_LE(theirs[k], 1e-8) << n.name;
                    } else if (theirs[k] < 1e-9 * around) {
                        // A null (the last section's L and C in series
                        // resonate at 1 kHz): both give what rounding
                        // leaves of it.
                        EXPECT_LT(n.amplitude[k], 1e-9 * around) << n.name << " at " << f[k];
                    } else {
                        worstDb = std::max(worstDb,
                                           std::fabs(20 * std::log10(n.amplitude[k] / theirs[k])));
                    }
                }
                EXPECT_LE(worstDb, 1e-4) << n.name;
            }
        }
    }
}

// The peaks lie between the chart points, here a point a decade: ngspice
// swept finely around each node's peak finds none higher than the study's,
// nor lower.
TEST_F(SignalLevelSpiceTest, EachPeakIsNgspicesHighestNearIt) {
    const testing::NamedDesign d = testing::everyDesign()[8];  // multiple-feedback Chebyshev 8
    ASSERT_EQ(d.name, "multiple-feedback Chebyshev 8");
    const std::vector<double> chart = {10, 100, 1000, 10000, 100000};
    const SignalLevelStudy s = studySignalLevels({designShape(d.parts.topology, d.parts.values),
                                                  d.parts.values,
                                                  {},
                                                  {},
                                                  1,
                                                  chart,
                                                  std::nullopt});
    ASSERT_EQ(s.opAmps.size(), 4u);
    for (const NodeLevel& n : s.nodes) {
        if (n.peak.value < 1e-6) {
            continue;  // the inverting inputs, at virtual ground
        }
        SCOPED_TRACE(n.name);
        const SpiceSweep around{n.peak.frequencyHz / 1.01, n.peak.frequencyHz * 1.01, 20000};
        const auto netlist = spiceNetlist(d.parts.topology, d.parts.values, {}, around);
        auto columns = testing::ngspiceColumnsAsSaved(std::get<std::string>(netlist), dir_);
        const std::vector<double>& theirs = columns[column(n.name)];
        ASSERT_GT(theirs.size(), 100u);
        const double highest = *std::max_element(theirs.begin(), theirs.end());
        EXPECT_NEAR(20 * std::log10(n.peak.value / highest), 0, 1e-4);
        if (n.peak.frequencyHz > chart.front()) {
            EXPECT_GT(n.peak.value, *std::max_element(n.amplitude.begin(), n.amplitude.end()));
        }
    }
}

}  // namespace
}  // namespace tessaron
