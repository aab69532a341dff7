// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <span>

#include "engine/biquad.h"
#include "studies/responses/tolerance_band.h"

namespace tessaron {

// The summary line beside the band. Cutoffs are -3 dB (half power below the
// gain at DC) frequencies in Hz, see halfPowerFrequency. Deviations are the
// largest distances in dB from the exact design's gain over the pass band: the
// grid frequencies below fc. With the flat loss separated they are those of
// the curves' shape, measured from the exact gain less that loss.
struct BandSummary {
    std::optional<double> exactCutoff;
    std::optional<double> standardCutoff;
    std::optional<double> lowestTrialCutoff;
    std::optional<double> highestTrialCutoff;
    std::optional<double> standardDeviationDb;  // of the standard-value curve
    std::optional<double> worstDeviationDb;     // of the band's edges
    // How far the standard-value circuit's gain at DC lies below the exact
    // design's, in dB: a connected circuit's divider of source, sections and
    // load. Only where separated.
    std::optional<double> flatLossDb;
};

// Whether the deviations hold the standard circuit's loss at DC or leave it
// to flatLossDb: a connected circuit loses gain at every frequency alike, which
// says nothing of how well its curve keeps the design's shape.
enum class FlatLoss { InDeviations, Separated };

BandSummary summarizeBand(std::span<const Biquad> exact, std::span<const Biquad> standard,
                          const ToleranceBand& band, std::span<const double> frequencies,
                          double fc);

// The same with the cascades as factors: the standard values as built
// (modelledCascade) beside the exact design.
BandSummary summarizeBand(const FactoredCascade& exact, const FactoredCascade& standard,
                          const ToleranceBand& band, std::span<const double> frequencies, double fc,
                          FlatLoss flatLoss = FlatLoss::InDeviations);

}  // namespace tessaron
