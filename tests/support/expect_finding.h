// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <gtest/gtest.h>

#include <variant>

#include "engine/finding.h"

namespace tessaron::testing {

// What a request of a refusal table came to: its result where `field` is
// null, else an error about `field` in words.
template <class Result>
void expectRefusedAbout(const std::variant<Result, Finding>& outcome, const char* field) {
    if (field == nullptr) {
        EXPECT_TRUE(std::holds_alternative<Result>(outcome)) << std::get<Finding>(outcome).message;
        return;
    }
    ASSERT_TRUE(std::holds_alternative<Finding>(outcome));
    const Finding& finding = std::get<Finding>(outcome);
    EXPECT_EQ(finding.severity, Severity::Error);
    EXPECT_EQ(finding.field, field);
    EXPECT_FALSE(finding.message.empty());
}

}  // namespace tessaron::testing
