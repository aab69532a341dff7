// SPDX-License-Identifier: GPL-3.0-or-later

#include "studies/responses/family_comparison.h"

#include <cstddef>
#include <variant>

#include "studies/responses/design_biquads.h"
#include "studies/responses/size_design.h"
#include "studies/text/family_names.h"

namespace tessaron {

std::vector<FamilyDelayAndStep> delayAndStepOfFamilies(const CoefficientTables& tables,
                                                       const SizedDesign& design, bool compare) {
    // The design's own family always takes slot 0. Its placeholder outcome is replaced below.
    std::vector<FamilyDelayAndStep> families{{design.family, Unshowable{}}};
    std::vector<std::vector<Biquad>> cascades{designBiquads(design.parts)};
    // Where each cascade's outcome goes among `families`.
    std::vector<std::size_t> places{0};
    if (compare) {
        for (const FilterFamily family : kFamilyOrder) {
            if (family == design.family) {
                continue;
            }
            auto sized = sizeDesignOrWhy(tables, design.topology, design.request, design.method,
                                         family, design.order);
            // A family that fails to size gets its reason directly and no cascade. For example, if
            // the first other family fails, families is [own, failed, third] while places is [0,
            // 2].
            if (auto* why = std::get_if<Unshowable>(&sized)) {
                families.push_back({family, std::move(*why)});
                continue;
            }
            places.push_back(families.size());
            families.push_back({family, Unshowable{}});
            cascades.push_back(designBiquads(std::get<DesignParts>(sized)));
        }
    }
    // The cascades share one grid and one time span built from the request's fc.
    auto outcomes = delayAndStepSideBySide(cascades, design.request.Fc);
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
        // Outcomes come back one per cascade in order, so places[i] sends each to its family.
        families[places[i]].outcome = std::move(outcomes[i]);
    }
    return families;
}

}  // namespace tessaron
