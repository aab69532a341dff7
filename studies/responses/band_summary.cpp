// SPDX-License-Identifier: GPL-3.0-or-later

#include "studies/responses/band_summary.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "studies/responses/cascade_response.h"

namespace tessaron {
namespace {

// The largest |edge - reference| over the points below fc, for either edge.
std::optional<double> largestPassbandDistance(std::span<const double> reference,
                                              std::span<const double> low,
                                              std::span<const double> high,
                                              std::span<const double> frequencies, double fc) {
    // The result stays empty when no grid point lies below fc, so an empty pass band never reads
    // as 0 dB. The loop ends at the first point at or above fc, which depends on `frequencies`
    // being in ascending order.
    std::optional<double> largest;
    for (std::size_t p = 0; p < frequencies.size() && frequencies[p] < fc; ++p) {
        const double distance =
            std::max(std::fabs(low[p] - reference[p]), std::fabs(high[p] - reference[p]));
        // Distances are never negative, so starting from 0 leaves the first point's distance as it
        // is. For example, a reference of -1 dB with edges at -1.5 and -0.8 gives max(0.5, 0.2) =
        // 0.5 dB.
        largest = std::max(largest.value_or(0.0), distance);
    }
    return largest;
}

// 20 log10 |exact / standard| at DC, where both are low-passes.
std::optional<double> lossAtDc(const FactoredCascade& exact, const FactoredCascade& standard) {
    // A cascade with a fault has no dcGain worth comparing; factorBiquads sets it to 0 in that
    // case.
    if (exact.fault != ResponseFault::None || standard.fault != ResponseFault::None) {
        return std::nullopt;
    }
    // For example, an exact dcGain of 1 and a standard dcGain of 0.5 give +6.02 dB, which is
    // positive when the standard lies below. A standard gain of 0 gives an infinite loss, which is
    // dropped here.
    const double loss = 20 * std::log10(std::fabs(exact.dcGain / standard.dcGain));
    return std::isfinite(loss) ? std::optional(loss) : std::nullopt;
}

}  // namespace

BandSummary summarizeBand(std::span<const Biquad> exact, std::span<const Biquad> standard,
                          const ToleranceBand& band, std::span<const double> frequencies,
                          double fc) {
    return summarizeBand(factorBiquads(exact), factorBiquads(standard), band, frequencies, fc);
}

BandSummary summarizeBand(const FactoredCascade& exact, const FactoredCascade& standard,
                          const ToleranceBand& band, std::span<const double> frequencies, double fc,
                          FlatLoss flatLoss) {
    BandSummary summary;
    // Both cutoffs are found even when the exact response fails just below, so they can appear
    // without any deviation.
    summary.exactCutoff = halfPowerFrequency(exact, frequencies);
    summary.standardCutoff = halfPowerFrequency(standard, frequencies);
    summary.lowestTrialCutoff = band.lowestCutoff;
    summary.highestTrialCutoff = band.highestCutoff;
    const CascadeResponse exactResponse = cascadeResponse(exact, frequencies);
    // Returning here leaves every deviation and flatLossDb empty.
    if (exactResponse.fault != ResponseFault::None) {
        return summary;
    }
    std::vector<double> reference = exactResponse.curves.gainDb;
    // Lowering the reference by the loss means a standard curve lying a uniform 6 dB below the
    // exact one shows 0 dB of deviation.
    if (flatLoss == FlatLoss::Separated) {
        summary.flatLossDb = lossAtDc(exact, standard);
        // Without a loss, neither deviation is measured, rather than being measured against an
        // unshifted curve.
        if (!summary.flatLossDb) {
            return summary;
        }
        for (double& gain : reference) {
            gain -= *summary.flatLossDb;
        }
    }
    const CascadeResponse standardResponse = cascadeResponse(standard, frequencies);
    if (standardResponse.fault == ResponseFault::None) {
        // The same curve is passed as both edges, so the distance reduces to |standard -
        // reference|.
        const std::span<const double> gain = standardResponse.curves.gainDb;
        summary.standardDeviationDb =
            largestPassbandDistance(reference, gain, gain, frequencies, fc);
    }
    // The edges are indexed by grid point p, so they must match the grid one to one.
    if (band.fault == BandFault::None && band.gainLowDb.size() == frequencies.size()) {
        summary.worstDeviationDb =
            largestPassbandDistance(reference, band.gainLowDb, band.gainHighDb, frequencies, fc);
    }
    return summary;
}

}  // namespace tessaron
