// SPDX-License-Identifier: GPL-3.0-or-later

#include "document/tab_document.h"

namespace tessaron {

RequirementTexts initialRequirements() {
    return {"1k", "1", "4k", "40", "", ""};
}

std::array<TabDocument, Topologies::size> initialTabs() {
    std::array<TabDocument, Topologies::size> tabs{};
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        tabs[i].build.bounds = defaultBounds(static_cast<TopologyKind>(i));
    }
    return tabs;
}

}  // namespace tessaron
