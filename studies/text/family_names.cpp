// SPDX-License-Identifier: GPL-3.0-or-later

#include "studies/text/family_names.h"

namespace tessaron {

// Turns a family into the label kFamilies gives it, empty when unlisted, and an order into its
// English ordinal.
std::string_view familyLabel(FilterFamily family) {
    for (const FamilyName& name : kFamilies) {
        if (name.family == family) {
            return name.label;
        }
    }
    return "";
}

std::string orderLabel(int order) {
    const int lastTwo = order % 100;
    const int last = order % 10;
    // 11 to 13 take "th" at any hundred, so 112 gives "112th" while 122 gives "122nd".
    const bool teen = lastTwo >= 11 && lastTwo <= 13;
    const char* suffix = teen        ? "th"
                         : last == 1 ? "st"
                         : last == 2 ? "nd"
                         : last == 3 ? "rd"
                                     : "th";
    return std::to_string(order) + suffix;
}

}  // namespace tessaron
