// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/request_reader.h"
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

}  // namespace tessaron::testing
