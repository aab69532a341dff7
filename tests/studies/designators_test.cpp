// SPDX-License-Identifier: GPL-3.0-or-later

#include "studies/circuit/designators.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessaron {
namespace {

// Collects each designator's text in order, so a whole list compares against the expected strings
// at once.
std::vector<std::string> texts(const std::vector<Designator>& designators) {
    std::vector<std::string> result;
    for (const Designator& d : designators) {
        result.push_back(d.text);
    }
    return result;
}

// Two stages: each kind counts on from the first stage into the second.
TEST(Designators, EachKindCountsUpInCascadeOrder) {
    const struct {
        TopologyKind topology;
        std::vector<std::string> parts;
        std::vector<std::string> opAmps;
    } cases[] = {
        {kindOf<MultipleFeedback>,
         {"R1", "R2", "R3", "C1", "C2", "R4", "R5", "R6", "C3", "C4"},
         {"U1", "U2"}},
        {kindOf<SallenKey>, {"R1", "R2", "C1", "C2", "R3", "R4", "C3", "C4"}, {"U1", "U2"}},
        {kindOf<Passive>, {"R1", "L1", "C1", "R2", "L2", "C2"}, {}},
    };
    for (const auto& c : cases) {
        // Two stages. Multiple feedback gives three R and two C per stage, Sallen-Key two of each,
        // and passive one R, L and C. Numbering carries on across stages (R4 opens stage two of
        // MFB), with one op-amp per active stage.
        const CircuitDesignators designators = designateCircuit(c.topology, 2);
        EXPECT_EQ(texts(designators.parts), c.parts) << nameOf(c.topology);
        EXPECT_EQ(texts(designators.opAmps), c.opAmps) << nameOf(c.topology);
    }
}

// A caption joins the overall designator with the stage and the part's name inside that stage.
// Stages count from 0, so MFB's sixth part R4 is "Unit 1 R1", and the passive L2 is "Unit 1 L".
TEST(Designators, CaptionKeepsTheReportsNameAndStage) {
    const CircuitDesignators mfb = designateCircuit(kindOf<MultipleFeedback>, 2);
    EXPECT_EQ(mfb.parts[5].caption(), "R4 (Unit 1 R1)");
    EXPECT_EQ(mfb.parts[9].caption(), "C4 (Unit 1 C2)");
    EXPECT_EQ(mfb.opAmps[1].caption(), "U2 (Unit 1 op-amp)");
    EXPECT_EQ(designateCircuit(kindOf<Passive>, 2).parts[4].caption(), "L2 (Unit 1 L)");
}

}  // namespace
}  // namespace tessaron
