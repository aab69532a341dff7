// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/schematic/schematic_fit.h"

#include <algorithm>
#include <numeric>
#include <vector>

#include "studies/paper/schematic_layout.h"

namespace tessaron {
namespace {

double scaleIn(const Scene& scene, double width, double height) {
    return std::min(width / scene.bounds.width(), height / scene.bounds.height());
}

}  // namespace

FittedScene fitScene(const CascadeShape& shape, std::span<const ShownPart> parts,
                     const Termination& termination, const TextMetrics& metrics, double width,
                     double height, FitLimits limits) {
    SchematicOptions options{metrics, 10, 0};
    const Scene oneRow = schematicScene(shape, parts, options, termination);
    std::vector<double> widths = drawnStageWidths(shape, termination);
    const double p = oneRow.pitch;
    const auto stages = static_cast<int>(widths.size());
    const double overhead =
        oneRow.bounds.width() - std::accumulate(widths.begin(), widths.end(), 0.0) * p;
    const double narrowest = *std::min_element(widths.begin(), widths.end());
    // One candidate per number of stages a row holds, most first: a row as
    // wide as the widest k stages side by side, and half the narrowest
    // stage of slack, keeps at least k on each row.
    std::vector<Scene> candidates{oneRow};
    for (int k = stages - 1; k >= 1; --k) {
        double widest = 0;
        for (int first = 0; first + k <= stages; ++first) {
            widest = std::max(
                widest, std::accumulate(widths.begin() + first, widths.begin() + first + k, 0.0));
        }
        options.maxRowWidth = overhead + (widest + narrowest / 2) * p;
        candidates.push_back(schematicScene(shape, parts, options, termination));
    }
    const auto best =
        std::max_element(candidates.begin(), candidates.end(), [&](const auto& a, const auto& b) {
            return scaleIn(a, width, height) < scaleIn(b, width, height);
        });
    const double scale = scaleIn(*best, width, height);
    if (scale >= limits.smallest) {
        return {std::move(*best), std::min(scale, limits.largest)};
    }
    // The most stages a row of the view's width takes at the smallest scale.
    const auto fits = std::find_if(candidates.begin(), candidates.end(), [&](const Scene& s) {
        return s.bounds.width() * limits.smallest <= width;
    });
    return {std::move(fits != candidates.end() ? *fits : candidates.back()), limits.smallest};
}

}  // namespace tessaron
