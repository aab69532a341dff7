// SPDX-License-Identifier: GPL-3.0-or-later

// The compensated circuit with the real op-amp in ngspice, against the
// ideal design: only what the model says the op-amp's further poles leave.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <variant>

#include "studies/circuit/compensation.h"
#include "studies/circuit/spice_netlist.h"
#include "studies/design_path/design_path_study.h"
#include "studies/responses/design_biquads.h"
#include "tests/support/active_designs.h"
#include "tests/support/ngspice_ac.h"
#include "tests/support/path_texts.h"

namespace tessaron {
namespace {

class CompensationSpiceTest : public testing::NgspiceTest {
  protected:
    // The largest distance of ngspice's gain of `values` with the op-amp
    // from the ideal design's gain (the design's `exact` values), over the
    // charts' range up to `highestHz`.
    double simulatedDeviationDb(const CascadeShape& shape, std::span<const double> exact,
                                std::span<const double> values, std::span<const double> frequencies,
                                double highestHz = std::numeric_limits<double>::infinity()) {
        CircuitModel model;
        model.opAmp = kOpAmp;
        const SpiceSweep sweep = chartSweep(frequencies);
        const auto netlist = spiceNetlist(shape, values, model, sweep);
        const testing::PrintedAc ac = testing::ngspiceAsSaved(std::get<std::string>(netlist), dir_);
        EXPECT_GT(ac.frequencies.size(), 300u);
        const CascadeResponse ideal =
            modelledResponse(shape, exact, {}, testing::sweepFrequencies(sweep, ac));
        double largest = 0;
        for (std::size_t i = 0; i < ac.frequencies.size() && ac.frequencies[i] <= highestHz; ++i) {
            largest = std::max(largest, std::fabs(ac.gainDb(i) - ideal.curves.gainDb[i]));
        }
        return largest;
    }

    static constexpr OpAmpModel kOpAmp{OpAmpKind::Real, 1e6, kDefaultDcGainDb, 5};
};

// Both active topologies, both methods, every family at order 8, with a
// 1 MHz op-amp of 100 dB and 5 pF inputs: 0.14 dB at the top of the
// charts' range (90 fc), where the uncompensated circuit is 0.24 dB to
// 2.6 dB off.
TEST_F(CompensationSpiceTest, NgspiceKeepsWithinThePredictedDeviation) {
    for (const testing::MethodDesign& d : testing::activeDesignsAtOrder8()) {
        SCOPED_TRACE(d.name);
        const auto c = compensateDesign(d.parts, d.method, kOpAmp);
        ASSERT_TRUE(c && c->complete() && c->gainDeviationDb);
        const CascadeShape shape = designShape(d.parts.topology, d.parts.values);
        const double compensated =
            simulatedDeviationDb(shape, d.parts.values, c->values, d.parts.frequencies);
        const double uncompensated =
            simulatedDeviationDb(shape, d.parts.values, d.parts.values, d.parts.frequencies);
        EXPECT_LE(compensated, *c->gainDeviationDb + 1e-4);
        // The exact values with the same op-amp go well beyond it.
        EXPECT_GT(uncompensated, 1.5 * *c->gainDeviationDb);
    }
}

// The stages a design path builds beyond a tab's (notch stages, a
// third-order stage, Sallen-Key and multiple-feedback stages with gain
// beside a real pole), by either method, with the same op-amp: within the
// deviation predicted, and in the pass band far closer to the design than
// the exact values with that op-amp.
TEST_F(CompensationSpiceTest, NgspiceKeepsAPathWithinThePredictedDeviation) {
    const std::vector<testing::ActivePathCase> cases = testing::activePathCases();
    CircuitModel model;
    model.opAmp = kOpAmp;
    for (const auto& c : cases) {
        for (const int method : {1, 2}) {
            SCOPED_TRACE(c.texts.family + ", method " + std::to_string(method));
            const DesignPathStudy study = studyDesignPath(
                c.texts, c.tab, method, testing::tabFields("1000", "10000", "1e-8"), ".");
            ASSERT_TRUE(study.designed()) << study.failure;
            const PathCircuit& circuit = *study.circuit;
            const auto compensation =
                compensateCascade(circuit.shape, circuit.values, method, model, study.frequencies);
            ASSERT_TRUE(compensation && compensation->complete() && compensation->gainDeviationDb);
            const double compensated = simulatedDeviationDb(
                circuit.shape, circuit.values, compensation->values, study.frequencies);
            EXPECT_LE(compensated, *compensation->gainDeviationDb + 1e-4);
            const double passBand = simulatedDeviationDb(
                circuit.shape, circuit.values, compensation->values, study.frequencies, circuit.fc);
            const double uncompensatedPassBand = simulatedDeviationDb(
                circuit.shape, circuit.values, circuit.values, study.frequencies, circuit.fc);
            EXPECT_GT(uncompensatedPassBand, 10 * passBand)
                << uncompensatedPassBand << " dB against " << passBand << " dB";
        }
    }
}

}  // namespace
}  // namespace tessaron
