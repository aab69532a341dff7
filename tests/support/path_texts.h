// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/request_reader.h"
#include "engine/topologies.h"
#include "studies/design_path/design_path_texts.h"

namespace tessaron::testing {

// One field of the design path's texts and what is typed or chosen there.
using PathChange = std::pair<std::string DesignPathTexts::*, std::string>;

// The texts the design path starts with, the changes typed over them.
inline DesignPathTexts changedPath(const std::vector<PathChange>& changes) {
    DesignPathTexts texts = initialDesignPath();
    for (const auto& [member, text] : changes) {
        texts.*member = text;
    }
    return texts;
}

// The tab's fields the design path reads: fc, and stage 0's first and
// second field (the part the tab's method fixes in every stage).
inline FieldTexts tabFields(std::string fc, std::string first, std::string second) {
    FieldTexts fields;
    fields.fc = std::move(fc);
    fields.first[0] = std::move(first);
    fields.second[0] = std::move(second);
    return fields;
}

// A design path on an active tab, as a test types it.
struct ActivePathCase {
    TopologyKind tab;
    DesignPathTexts texts;
};

// Every stage an active tab's design path builds beyond the tab's own: notch
// stages beside a buffered real pole (elliptic), a third-order stage
// (Bessel with fewest op-amps), and Sallen-Key and multiple-feedback stages
// with gain beside a first-order stage of each tab (Chebyshev, gain 10).
inline std::vector<ActivePathCase> activePathCases() {
    using Texts = DesignPathTexts;
    return {
        {kindOf<SallenKey>, changedPath({{&Texts::family, "elliptic"}, {&Texts::order, "5"}})},
        {kindOf<SallenKey>,
         changedPath(
             {{&Texts::family, "bessel"}, {&Texts::order, "5"}, {&Texts::fewestOpAmps, "yes"}})},
        {kindOf<SallenKey>,
         changedPath({{&Texts::family, "chebyshev"}, {&Texts::order, "5"}, {&Texts::gain, "10"}})},
        {kindOf<MultipleFeedback>,
         changedPath({{&Texts::family, "chebyshev"}, {&Texts::order, "5"}, {&Texts::gain, "10"}})},
    };
}

}  // namespace tessaron::testing
