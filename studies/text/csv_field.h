// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

namespace tessaron {

// A CSV field: as it is, or quoted with its quotes doubled where it holds a
// comma, a quote or a line break.
inline std::string csvField(const std::string& text) {
    if (text.find_first_of(",\"\n") == std::string::npos) {
        return text;
    }
    std::string quoted = "\"";
    for (char c : text) {
        quoted += c;
        if (c == '"') {
            quoted += '"';
        }
    }
    return quoted + "\"";
}

}  // namespace tessaron
