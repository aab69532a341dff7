// SPDX-License-Identifier: GPL-3.0-or-later

#include "studies/design_path/path_families.h"

#include <array>
#include <variant>

#include "engine/zeroed_prototypes.h"
#include "studies/design_path/prototype_response.h"

namespace tessaron {

// The design's own family and cascade go in first, so entry 0 of the result is always the design;
// the other families follow in kFamilies order.
std::vector<PathFamilyDelayAndStep> pathDelayAndStep(const PathPrototype& design, bool compare) {
    std::vector<ResponseFamily> families{design.asked.family};
    std::vector<std::vector<StepSection>> cascades{
        prototypeStepSections(design.realised, design.fc, design.dcGain)};
    constexpr std::array kFamilies{ResponseFamily::Butterworth,     ResponseFamily::Chebyshev,
                                   ResponseFamily::Bessel,          ResponseFamily::Legendre,
                                   ResponseFamily::LinkwitzRiley,   ResponseFamily::Elliptic,
                                   ResponseFamily::InverseChebyshev};
    // Without `compare` the loop adds nothing. With it, each other family gets the same request
    // with only its family changed.
    for (const ResponseFamily family : kFamilies) {
        if (!compare || family == design.asked.family) {
            continue;
        }
        PrototypeRequest asked = design.asked;
        asked.family = family;
        const auto made = anyPrototype(asked);
        // A family the engine refuses is skipped, so `families` and `cascades` stay in step.
        if (const auto* prototype = std::get_if<Prototype>(&made)) {
            families.push_back(family);
            cascades.push_back(prototypeStepSections(*prototype, design.fc, design.dcGain));
        }
    }
    // One outcome comes back per cascade, in the same order, so families[i] pairs with
    // outcomes[i].
    std::vector<DelayAndStepOutcome> outcomes = delayAndStepSideBySide(cascades, design.fc);
    std::vector<PathFamilyDelayAndStep> shown;
    for (std::size_t i = 0; i < families.size(); ++i) {
        shown.push_back({families[i], std::move(outcomes[i])});
    }
    return shown;
}

}  // namespace tessaron
