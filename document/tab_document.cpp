// SPDX-License-Identifier: GPL-3.0-or-later

#include "document/tab_document.h"

namespace tessaron {

RequirementTexts initialRequirements() {
    std::vector<TextField<RequirementTexts>> fields;
    // Only each entry's field is copied out, so that initialTexts gets a contiguous span of
    // TextField.
    for (const RequirementEntry& declared : requirementFields()) {
        fields.push_back(declared.field);
    }
    return initialTexts(std::span<const TextField<RequirementTexts>>(fields));
}

std::array<TabDocument, Topologies::size> initialTabs() {
    std::array<TabDocument, Topologies::size> tabs{};
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        // Index i is taken as the TopologyKind of that tab, the same cast DesignDocument::of
        // makes; only the bounds differ from a default TabDocument.
        tabs[i].build.bounds = defaultBounds(static_cast<TopologyKind>(i));
    }
    return tabs;
}

}  // namespace tessaron
