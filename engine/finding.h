// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <utility>

namespace tessaron {

// How much a finding weighs: an error stops what it is about, a warning is
// said beside a result that stands, a note only informs.
enum class Severity { Error, Warning, Note };

// Something a reader, a check or a study has to tell the user: how much it
// weighs, the field it is about (its key, as the design file names it; empty
// when it is about no one field) and a sentence for the user.
struct Finding {
    Severity severity = Severity::Error;
    std::string field;
    std::string message;

    bool operator==(const Finding&) const = default;
};

inline Finding errorAbout(std::string field, std::string message) {
    return {Severity::Error, std::move(field), std::move(message)};
}

}  // namespace tessaron
