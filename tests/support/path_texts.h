// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <utility>
#include <vector>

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

}  // namespace tessaron::testing
