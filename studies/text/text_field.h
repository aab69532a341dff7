// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/finding.h"

namespace tessaron {

// A field's text read as a number: the value, or why not in a sentence for
// the user.
struct FieldReading {
    std::optional<double> value;
    std::string problem;  // empty when there is a value, or nothing was given
};

// One field a user types into, declared once for everything that handles
// it: the design file and the kept settings (its key), the window's form
// (its label, unit and example), a new document (its initial text), and the
// study (its reader, which holds the bounds the value must keep). `Texts`
// is the struct of texts it belongs to, `text` the member it fills.
template <class Texts>
struct TextField {
    std::string_view key;      // in files: "temperature-c"
    std::string_view label;    // beside the field: "Temperature"
    std::string_view unit;     // what a number alone is in: "°C"; "" for a name
    std::string_view example;  // shown in the field while it is empty
    std::string_view initial;  // what a new document holds; "" for not given
    std::string Texts::*text;
    // Null for a text that is not a figure (a name, a source).
    FieldReading (*read)(std::string_view text, std::string_view decimalSeparator) = nullptr;
};

// Texts holding every field's initial text.
template <class Texts>
Texts initialTexts(std::span<const TextField<Texts>> fields) {
    Texts texts{};
    for (const TextField<Texts>& field : fields) {
        texts.*field.text = std::string(field.initial);
    }
    return texts;
}

// The field whose key is `key`, or null.
template <class Texts>
const TextField<Texts>* fieldWithKey(std::span<const TextField<Texts>> fields,
                                     std::string_view key) {
    const auto found = std::ranges::find(fields, key, &TextField<Texts>::key);
    return found == fields.end() ? nullptr : &*found;
}

// What `findings` say of the field `key`, the first error first; empty
// where they say nothing of it.
inline std::string findingAbout(const std::vector<Finding>& findings, std::string_view key) {
    std::string said;
    for (const Severity severity : {Severity::Error, Severity::Warning, Severity::Note}) {
        for (const Finding& finding : findings) {
            if (finding.field == key && finding.severity == severity) {
                said += (said.empty() ? "" : " ") + finding.message;
            }
        }
    }
    return said;
}

inline bool hasErrors(const std::vector<Finding>& findings) {
    return std::ranges::any_of(findings,
                               [](const Finding& f) { return f.severity == Severity::Error; });
}

}  // namespace tessaron
