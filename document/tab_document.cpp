// SPDX-License-Identifier: GPL-3.0-or-later

#include "document/tab_document.h"

namespace tessaron {

RequirementTexts initialRequirements() {
    std::vector<TextField<RequirementTexts>> fields;
    for (const RequirementFieldSpec& spec : requirementFields()) {
        fields.push_back(spec.field);
    }
    return initialTexts(std::span<const TextField<RequirementTexts>>(fields));
}

}  // namespace tessaron
