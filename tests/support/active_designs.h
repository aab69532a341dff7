// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <vector>

#include "engine/coefficient_tables.h"
#include "engine/topologies.h"
#include "studies/responses/size_design.h"
#include "tests/support/design_at_1khz.h"

namespace tessaron::testing {

struct MethodDesign {
    std::string name;  // "Sallen-Key Fix C2 Chebyshev 8"
    int method;
    DesignParts parts;
};

// Both topologies with an op-amp, both methods, every family at order 8,
// at 1 kHz with the everyday given values.
inline std::vector<MethodDesign> activeDesignsAtOrder8() {
    CoefficientTables tables;
    tables.Fill();
    std::vector<MethodDesign> designs;
    for (const TopologyKind topology : {kindOf<MultipleFeedback>, kindOf<SallenKey>}) {
        for (const auto& [method, methodName] : {std::pair{1, "Fix Rx"}, {2, "Fix C2"}}) {
            for (const auto& [family, familyName] : {std::pair{Butterworth, "Butterworth"},
                                                     {Bessel, "Bessel"},
                                                     {Chebyshev, "Chebyshev"}}) {
                designs.push_back(
                    {std::string(nameOf(topology)) + " " + methodName + " " + familyName + " 8",
                     method, sizeDesign(tables, topology, requestAt1kHz(), method, family, 8)});
            }
        }
    }
    return designs;
}

}  // namespace tessaron::testing
