// SPDX-License-Identifier: GPL-3.0-or-later

// A synthesised ladder taken into the circuit studies: solved node by node
// with its terminations, it passes what its prototype asks for.
#include "studies/circuit/ladder_circuit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>
#include <variant>
#include <vector>

#include "engine/ladder_synthesis.h"
#include "engine/zeroed_prototypes.h"
#include "studies/circuit/node_response.h"

namespace tessaron {
namespace {

// |H(jw) / H(0)| of the prototype from its sections, each of unit gain at DC.
double prototypeGain(const Prototype& prototype, double w) {
    // s = jw in the prototype's normalised frequency. The caller passes hz / kFc.
    const std::complex<double> s(0, w);
    std::complex<double> h = 1;
    for (const PrototypeSection& section : prototype.sections) {
        const auto w0 = static_cast<double>(section.frequency);
        // A first-order section is w0 / (s + w0), which equals 1 at DC.
        if (section.order == 1) {
            h *= w0 / (s + w0);
            continue;
        }
        // A second-order low-pass with unit DC gain: the numerator w0^2 cancels the denominator at
        // s = 0.
        h *= w0 * w0 / (s * s + w0 / static_cast<double>(section.quality) * s + w0 * w0);
        // A zero pair on the j-omega axis is divided by wz^2 so the DC gain stays 1. A section
        // without zeros holds a zeroFrequency that is not above 0 and is skipped.
        if (const auto wz = static_cast<double>(section.zeroFrequency); wz > 0) {
            h *= (s * s + wz * wz) / (wz * wz);
        }
    }
    return std::abs(h);
}

// Voltage into the load over the source's EMF is RL / (RS + RL) of the
// prototype's |H / H(0)| at every frequency: the ladder's |S21|^2 is
// 4 RS RL / (RS + RL)^2 times |H / H(0)|^2.
TEST(LadderCircuit, PassesWhatItsPrototypeAsks) {
    // Each case gives a prototype, the load-to-source ratio, which element comes first, and the
    // arm names the circuit must show in order.
    const struct {
        const char* what;
        PrototypeRequest prototype;
        Extended ratio;
        LadderForm form;
        std::vector<std::string> arms;
    } cases[] = {
        {"Chebyshev 0.5 dB order 5, T, equal",
         {ResponseFamily::Chebyshev, 5, 0.5L, 60, {}, CutoffPoint::PassBandEdge},
         1,
         LadderForm::SeriesFirst,
         {"series L", "shunt C", "series L", "shunt C", "series L"}},
        {"Butterworth order 4, Pi, into half the source",
         {ResponseFamily::Butterworth, 4},
         0.5L,
         LadderForm::ShuntFirst,
         {"shunt C", "series L", "shunt C", "series L"}},
        {"elliptic order 5, Pi with traps",
         {ResponseFamily::Elliptic, 5, 0.1L, 60, {}, CutoffPoint::PassBandEdge},
         1,
         LadderForm::ShuntFirst,
         {"shunt C", "trap", "shunt C", "trap", "shunt C"}},
        {"elliptic order 5, T with shunt resonators",
         {ResponseFamily::Elliptic, 5, 0.1L, 60, {}, CutoffPoint::PassBandEdge},
         1,
         LadderForm::SeriesFirst,
         {"series L", "shunt resonator", "series L", "shunt resonator", "series L"}},
    };
    constexpr double kFc = 1000;
    constexpr double kSourceOhms = 50;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // std::get throws std::bad_variant_access if anyPrototype returns something other than a
        // Prototype, which ends the test.
        const Prototype prototype = std::get<Prototype>(anyPrototype(c.prototype));
        const auto synthesised = synthesiseLadder(prototype, {c.ratio, c.form});
        ASSERT_TRUE(std::holds_alternative<Ladder>(synthesised));
        // Scales the normalised ladder to a 1 kHz cutoff and a 50 ohm source.
        const Ladder ladder =
            std::get<Ladder>(denormalised(std::get<Ladder>(synthesised), kFc, kSourceOhms));
        const LadderCircuit circuit = ladderCircuit(ladder);
        std::vector<std::string> arms;
        for (const StageShape& stage : circuit.shape.stages) {
            arms.emplace_back(stage.name);
        }
        EXPECT_EQ(arms, c.arms);

        // Loaded sections let each arm load the one before it, as a ladder does. The circuit's own
        // termination supplies the source and load resistances.
        CircuitModel model;
        model.loadedSections = true;
        model.termination = circuit.termination;
        const auto built = NodeResponses::solve(circuit.shape, circuit.values, model);
        ASSERT_TRUE(built);
        const std::vector<int>& nodes = built->nodes();
        // Position of the output node in the solved node list. If the node is missing, find
        // returns end and the index equals nodes.size().
        const auto out = static_cast<std::size_t>(
            std::ranges::find(nodes, built->circuit().output) - nodes.begin());
        // Ratio 0.5 gives a 25 ohm load and a flat gain of 25 / 75 = 1/3. Ratio 1 gives 0.5.
        const double load = kSourceOhms * static_cast<double>(c.ratio);
        const double flat = load / (kSourceOhms + load);
        // A geometric sweep in 7 % steps gives about 137 points from 10 Hz to 100 kHz. The
        // prototype is evaluated at hz / kFc.
        for (double hz = 10; hz < 100000; hz *= 1.07) {
            // The tolerance is absolute; no expected gain here exceeds 0.5.
            EXPECT_NEAR(std::abs(built->at(out, hz)), flat * prototypeGain(prototype, hz / kFc),
                        1e-10)
                << hz << " Hz";
        }
    }
}

}  // namespace
}  // namespace tessaron
