// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdlib>

namespace tessaron::testing {

// How many cases a randomised test runs: the environment's `variable` where
// set (a longer run by hand, a shorter one under a slow tool), else `fallback`.
inline int caseCount(const char* variable, int fallback) {
    const char* text = std::getenv(variable);
    return text != nullptr ? std::atoi(text) : fallback;
}

}  // namespace tessaron::testing
