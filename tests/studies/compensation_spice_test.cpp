// SPDX-License-Identifier: GPL-3.0-or-later

// The compensated circuit with the real op-amp in ngspice, against the
// ideal design: only what the model says the op-amp's further poles leave.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <variant>

#include "studies/circuit/compensation.h"
#include "studies/circuit/spice_netlist.h"
#include "studies/responses/design_biquads.h"
#include "tests/support/active_designs.h"
#include "tests/support/ngspice_ac.h"

namespace tessaron {
namespace {

class CompensationSpiceTest : public testing::NgspiceTest {
  protected:
    // The largest distance of ngspice's gain of `values` with the op-amp
    // from the ideal design's gain, over the charts' range.
    double simulatedDeviationDb(const DesignParts& design, const std::vector<double>& values) {
        CircuitModel model;
        model.opAmp = kOpAmp;
        const SpiceSweep sweep = chartSweep(design.frequencies);
        const auto netlist = spiceNetlist(design.topology, values, model, sweep);
        const testing::PrintedAc ac = testing::ngspiceAsSaved(std::get<std::string>(netlist), dir_);
        EXPECT_GT(ac.frequencies.size(), 300u);
        const CascadeResponse ideal =
            cascadeResponse(designBiquads(design), testing::sweepFrequencies(sweep, ac));
        double largest = 0;
        for (std::size_t i = 0; i < ac.frequencies.size(); ++i) {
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
        const double compensated = simulatedDeviationDb(d.parts, c->design.values);
        const double uncompensated = simulatedDeviationDb(d.parts, d.parts.values);
        EXPECT_LE(compensated, *c->gainDeviationDb + 1e-4);
        // The exact values with the same op-amp go well beyond it.
        EXPECT_GT(uncompensated, 1.5 * *c->gainDeviationDb);
    }
}

}  // namespace
}  // namespace tessaron
