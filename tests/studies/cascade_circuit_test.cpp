// SPDX-License-Identifier: GPL-3.0-or-later

#include "studies/circuit/cascade_circuit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "studies/circuit/designators.h"

namespace tessaron {
namespace {

std::vector<std::string> nodeNames(const CascadeCircuit& c) {
    std::vector<std::string> names;
    for (int node = 0; node < static_cast<int>(c.nodes.size()); ++node) {
        names.push_back(netlistNodeName(c, node));
    }
    return names;
}

// SPICE reads names without their case.
std::string folded(std::string name) {
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    return name;
}

// A stage's nodes carry its designators' number, as its op-amp does: u1_out
// is U1's output, u2_minus U2's inverting input.
TEST(CascadeCircuit, NodesTakeTheirStagesDesignatorNumber) {
    const struct {
        TopologyKind topology;
        std::vector<double> values;
        std::vector<std::string> nodes;
    } cases[] = {
        {kindOf<MultipleFeedback>,
         std::vector<double>(10, 1),
         {"0", "in", "u1_out", "u1_A", "u1_minus", "out", "u2_A", "u2_minus"}},
        {kindOf<SallenKey>,
         std::vector<double>(8, 1),
         {"0", "in", "u1_out", "u1_junction", "u1_plus", "out", "u2_junction", "u2_plus"}},
        {kindOf<Passive>,
         std::vector<double>(6, 1),
         {"0", "in", "u1_out", "u1_middle", "out", "u2_middle"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(nameOf(c.topology));
        const CascadeCircuit circuit = cascadeCircuit(c.topology, c.values, 0, 2);
        EXPECT_EQ(nodeNames(circuit), c.nodes);
        const CircuitDesignators designators = designateCircuit(c.topology, 2);
        for (const CircuitOpAmp& a : circuit.opAmps) {
            const std::string unit =
                folded(designators.opAmps[static_cast<std::size_t>(a.stage)].text);
            EXPECT_TRUE(netlistNodeName(circuit, a.inverting).starts_with(unit + "_") ||
                        a.inverting == circuit.output)
                << unit;
        }
    }
}

// Every node and every part of a whole cascade, with a source and a load
// resistance, has a name of its own, whatever the case a simulator reads it
// in: a name two things share would join them without a word.
TEST(CascadeCircuit, EveryNodeAndPartHasANameOfItsOwn) {
    for (int t = 0; t < static_cast<int>(Topologies::size); ++t) {
        const TopologyKind topology{t};
        SCOPED_TRACE(nameOf(topology));
        const std::size_t stages = 4;
        const std::vector<double> values(stages * partSpecs(topology).size(), 1);
        const CascadeCircuit circuit =
            cascadeCircuit(topology, values, 0, static_cast<int>(stages), {50, 4700});
        std::set<std::string> nodes;
        for (const std::string& name : nodeNames(circuit)) {
            EXPECT_TRUE(nodes.insert(folded(name)).second) << name;
        }
        const CircuitDesignators designators = designateCircuit(topology, static_cast<int>(stages));
        std::set<std::string> parts = {"vin"};
        for (const CircuitElement& e : circuit.elements) {
            EXPECT_TRUE(parts.insert(folded(designatorOf(e, designators))).second)
                << designatorOf(e, designators);
        }
        for (const Designator& u : designators.opAmps) {
            EXPECT_TRUE(parts.insert(folded(std::string("X").append(u.text))).second) << u.text;
        }
    }
}

// A cascade of different kinds of stage, as the design path builds them:
// each stage's nodes, parts and designators are its own kind's, counted on
// across the stages; a cascade mixing active and passive stages, or given
// values that are not its parts', is refused.
TEST(CascadeCircuit, StagesOfDifferentKindsFollowOneAnother) {
    const CascadeShape shape{"mixed", {shapeOf<SallenKey>(), shapeOf<MultipleFeedback>()}};
    const std::vector<double> values(shape.partCount(), 1);
    const CascadeCircuit circuit = cascadeCircuit(shape, values, 0, 2);
    EXPECT_EQ(nodeNames(circuit), (std::vector<std::string>{"0", "in", "u1_out", "u1_junction",
                                                            "u1_plus", "out", "u2_A", "u2_minus"}));
    const CircuitDesignators designators = designateCircuit(shape);
    std::vector<std::string> parts;
    for (const CircuitElement& e : circuit.elements) {
        parts.push_back(designatorOf(e, designators) + "=" + std::string(e.name));
    }
    EXPECT_EQ(parts, (std::vector<std::string>{"R1=R1", "R2=R2", "C1=C1", "C2=C2", "R3=R1", "R4=R2",
                                               "R5=R3", "C3=C1", "C4=C2"}));
    ASSERT_EQ(circuit.opAmps.size(), 2u);
    EXPECT_EQ(netlistNodeName(circuit, circuit.opAmps[1].inverting), "u2_minus");

    const CascadeShape activeThenPassive{"mixed", {shapeOf<SallenKey>(), shapeOf<Passive>()}};
    EXPECT_THROW(cascadeCircuit(activeThenPassive,
                                std::vector<double>(activeThenPassive.partCount(), 1), 0, 2),
                 std::invalid_argument);
    EXPECT_THROW(cascadeCircuit(shape, std::vector<double>(shape.partCount() - 1, 1), 0, 2),
                 std::invalid_argument);
}

}  // namespace
}  // namespace tessaron
