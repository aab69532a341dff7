// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/prototype.h"
#include "studies/requirements/requirements.h"

namespace tessaron {

// A family of the design path at the lowest order from 1 to 12 that meets
// both bands of the requirements, with the fc that puts its w = 1 where
// scipy.signal's …ord put it; no prototype where no order up to 12 does.
struct PathCandidate {
    ResponseFamily family;
    std::optional<PrototypeRequest> prototype;
    double fc = 0;                     // Hz
    std::array<std::string, 4> cells;  // as kPathCandidateHeader
};
inline constexpr std::array<std::string_view, 4> kPathCandidateHeader{"Response", "Order",
                                                                      "fc (Hz)", "fc lies at"};

// Butterworth, Chebyshev (its ripple Ap, its edge at fp), Bessel (−3 dB at
// fc), Legendre, Linkwitz-Riley, elliptic (Ap and As, its ripple's edge at
// fp) and inverse Chebyshev (As, its stop band's edge placed so that the loss
// at fp is Ap), in that order. Only the bands count: the overshoot and the
// delay's variation are the tabs' table's to weigh. Figures are written with
// `decimalSeparator`. Throws std::invalid_argument where `requirements` does
// not pass checkRequirements.
std::vector<PathCandidate> pathCandidates(const Requirements& requirements,
                                          std::string_view decimalSeparator);

}  // namespace tessaron
