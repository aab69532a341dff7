// SPDX-License-Identifier: GPL-3.0-or-later

#include <algorithm>
#include <cmath>

#include "engine/prototype.h"
#include "mathlib/fp_guard.h"

namespace tessaron {

std::vector<PrototypeSection> sectionsOf(const std::vector<std::complex<Extended>>& poles,
                                         const std::vector<Extended>& zeroFrequencies) {
    fp::Guard guard;
    std::vector<PrototypeSection> sections;
    sections.reserve(poles.size());
    for (const std::complex<Extended>& pole : poles) {
        // The section's w0 is the pole's distance from the origin.
        const Extended frequency = fp::checked(std::abs(pole));
        if (pole.imag() == 0) {
            sections.push_back({1, frequency, 0, 0});
        } else {
            // Q = w0 / (2 (-Re p)), positive for a left half-plane pole: -0.5 + 0.866j gives w0 =
            // 1 and Q = 1.
            const Extended quality = fp::checked(frequency / (2 * -pole.real()));
            sections.push_back({2, frequency, quality, 0});
        }
    }
    // Real poles, with Q 0, sort first; equal Q is ordered by frequency.
    std::stable_sort(sections.begin(), sections.end(), [](const auto& a, const auto& b) {
        return a.quality != b.quality ? a.quality < b.quality : a.frequency < b.frequency;
    });
    std::vector<Extended> zeros = zeroFrequencies;
    std::sort(zeros.begin(), zeros.end());
    auto zero = zeros.begin();
    // Walks from the highest Q down with the zeros rising, skipping first-order sections; zeros
    // beyond the pairs are dropped, and pairs beyond the zeros keep 0.
    for (auto section = sections.rbegin(); section != sections.rend() && zero != zeros.end();
         ++section) {
        if (section->order == 2) {
            section->zeroFrequency = *zero++;
        }
    }
    return sections;
}

}  // namespace tessaron
