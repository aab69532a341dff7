// SPDX-License-Identifier: GPL-3.0-or-later

#include "studies/text/family_names.h"

namespace tessaron {

std::string_view familyLabel(FilterFamily family) {
    for (const FamilyName& name : kFamilies) {
        if (name.family == family) {
            return name.label;
        }
    }
    return "";
}

std::string orderLabel(int order) {
    return std::to_string(order) + (order == 2 ? "nd" : "th");
}

}  // namespace tessaron
