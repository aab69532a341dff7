// SPDX-License-Identifier: GPL-3.0-or-later

#include "studies/responses/family_cascade.h"

#include <numbers>

namespace tessaron {

std::vector<Biquad> familyCascade(const CoefficientTables& tables, FilterFamily family, int order,
                                  double fc) {
    std::vector<Biquad> cascade;
    // Each stage's prototype coefficients come from the table for this family, order and stage
    // index.
    for (int i = 0; i < stageCount(order); ++i) {
        const StageCoefficients& prototype = tables.Lookup(family, order, i);
        const double w0 =
            2 * std::numbers::pi * fc * static_cast<double>(prototype.FrequencyFactor);
        const double b0 = w0 * w0;
        // b1 = w0 / Q, and the gain equals b0 for a DC gain of 1. For example, fc = 1000 Hz with a
        // factor of 1 gives w0 ≈ 6283.2 and b0 ≈ 3.95e7.
        cascade.push_back({b0, w0 / static_cast<double>(prototype.Q), b0});
    }
    return cascade;
}

}  // namespace tessaron
