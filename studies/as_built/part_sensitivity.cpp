// SPDX-License-Identifier: GPL-3.0-or-later

#include "studies/as_built/part_sensitivity.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <stdexcept>
#include <vector>

#include "mathlib/fp_guard.h"
#include "studies/as_built/figure_sensitivity.h"
#include "studies/responses/cascade_response.h"
#include "studies/responses/design_biquads.h"

namespace tessaron {
namespace {

// True only when every value passes checkPartValue without a fault; an empty span also counts as
// usable. A stage with any faulty part is skipped whole, so none of its parts gets a row.
bool usable(std::span<const double> values) {
    return std::all_of(values.begin(), values.end(),
                       [](double v) { return checkPartValue(v) == ValueFault::None; });
}

// |H(j 2 pi fc)| of one stage, through the same response the charts show.
double stageGain(TopologyKind topology, std::span<const double> values, double fc) {
    // One stage wrapped as a one-stage cascade and evaluated at the single frequency fc, so
    // gainDb[0] is the stage's gain there in dB.
    const std::array<Biquad, 1> stage = {stageBiquad(topology, values)};
    const std::array<double, 1> at = {fc};
    const CascadeResponse response = cascadeResponse(stage, at);
    // A response fault becomes NaN, which the caller's finiteness check turns into no rows for the
    // stage.
    if (response.fault != ResponseFault::None) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    // Back from dB to linear magnitude, e.g. 6 dB gives about 2, since the sensitivity is taken of
    // |H| itself.
    return std::pow(10.0, response.curves.gainDb[0] / 20);
}

// Each part's share of the band's spread, and the part that moves Q most
// among those whose stage has a Q.
void shareTheBand(Sensitivities& result) {
    // spread sums (S_i tol_i)^2 over every row of the cascade; e.g. two rows with S·tol of 0.03
    // and 0.04 give 0.0009 + 0.0016 = 0.0025.
    double spread = 0;
    for (const PartSensitivity& row : result.parts) {
        spread += (row.gainAtFc * row.tolerance) * (row.gainAtFc * row.tolerance);
    }
    for (PartSensitivity& row : result.parts) {
        const double own = row.gainAtFc * row.tolerance;
        // Those two rows get shares 0.36 and 0.64, which sum to 1. A zero spread (no rows, or all
        // S or tolerances zero) leaves every share 0 instead of dividing by zero.
        row.bandShare = spread > 0 ? own * own / spread : 0;
    }
    // most is an index into result.parts, not a part number. NaN qualities (stages without a pole
    // pair) are passed over, and the strict > keeps the first of equal magnitudes.
    std::optional<std::size_t> most;
    for (std::size_t i = 0; i < result.parts.size(); ++i) {
        const double quality = result.parts[i].quality;
        if (!std::isnan(quality) &&
            (!most || std::abs(quality) > std::abs(result.parts[*most].quality))) {
            most = i;
        }
    }
    // Stays empty when there are no rows or every quality is NaN.
    result.movesQualityMost = most;
}

// The lowest zero pair's |z| (rad/s, whose logarithm differs from fz's by
// a constant) of a stage with one; 0 for a stage without; NaN where the
// values cannot be solved.
double lowestZero(const StageShape& stage, std::span<const double> values) {
    // Values the stage's circuit cannot be solved for give NaN, which also fails the caller's ">
    // 0" test for having a zero.
    const std::optional<StageRoots> roots = stageRoots(stage, values);
    if (!roots) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    // 0 means none found yet and is the result for a stage without zeros. Only zeros with a
    // positive imaginary part count, so each conjugate pair is counted once and real zeros are
    // ignored.
    double lowest = 0;
    for (const auto& z : roots->zeros) {
        // e.g. zeros at ±j1000 and ±j3000 rad/s give 1000.
        if (z.imag() > 0 && (lowest == 0 || std::abs(z) < lowest)) {
            lowest = std::abs(z);
        }
    }
    return lowest;
}

}  // namespace

// partSpecs lists one stage and the values repeat it stage after stage, so value i takes the kind
// of spec i mod the spec count; with 5 specs, value 7 is part 2 of stage 1.
std::vector<double> partTolerances(TopologyKind topology, std::size_t valueCount,
                                   ToleranceChoice tolerances) {
    const std::span<const PartSpec> specs = partSpecs(topology);
    std::vector<double> result;
    result.reserve(valueCount);
    for (std::size_t i = 0; i < valueCount; ++i) {
        result.push_back(tolerances.of(specs[i % specs.size()].kind));
    }
    return result;
}

Sensitivities partSensitivities(TopologyKind topology, std::span<const double> values,
                                std::span<const double> tolerances, double fc) {
    // n is the part count of one stage; the values must be whole stages, with exactly one
    // tolerance per value.
    const std::size_t n = partSpecs(topology).size();
    if (values.size() % n != 0 || tolerances.size() != values.size()) {
        throw std::invalid_argument("Sensitivities need whole stages and one tolerance per part");
    }
    fp::Guard guard;
    Sensitivities result;
    // first is the index of the stage's first value among the design's; first / n is its stage
    // number.
    for (std::size_t first = 0; first < values.size(); first += n) {
        const std::span<const double> stage = values.subspan(first, n);
        if (!usable(stage)) {
            continue;
        }
        // gains[i] is the log sensitivity of this stage's |H(fc)| to part i, found by
        // logSensitivity with this gain function over the stage's values.
        const auto gain = [&](std::span<const double> v) { return stageGain(topology, v, fc); };
        std::vector<double> gains(n);
        for (std::size_t i = 0; i < n; ++i) {
            gains[i] = logSensitivity(gain, stage, i);
        }
        // A stage whose response cannot be evaluated has no rows, like one
        // with an unusable part: its NaN would void every part's share.
        if (!std::all_of(gains.begin(), gains.end(), [](double g) { return std::isfinite(g); })) {
            continue;
        }
        // Indexed like the stage's values, one entry per part.
        const std::vector<FigureSensitivity> figures = figureSensitivities(topology, stage);
        for (std::size_t i = 0; i < n; ++i) {
            // part is the index among the design's values and stage is first / n (n = 5, first =
            // 10 gives stage 2). zeroFrequency is NaN on this path, and bandShare stays 0 until
            // shareTheBand fills it.
            result.parts.push_back({first + i, static_cast<int>(first / n),
                                    figures[i].naturalFrequency, figures[i].quality,
                                    std::numeric_limits<double>::quiet_NaN(), gains[i],
                                    tolerances[first + i], 0});
        }
    }
    // Shares come only after every stage, since each share's denominator sums over all rows of the
    // cascade.
    shareTheBand(result);
    return result;
}

Sensitivities partSensitivities(const CascadeShape& shape, std::span<const double> values,
                                std::span<const double> tolerances, double fc,
                                const CircuitModel& model) {
    // The values must cover the cascade's parts exactly, each with its own tolerance.
    if (values.size() != shape.partCount() || tolerances.size() != values.size()) {
        throw std::invalid_argument("Sensitivities need the cascade's parts, one tolerance each");
    }
    fp::Guard guard;
    Sensitivities result;
    const std::array<double, 1> at = {fc};
    // Each piece is treated as a cascade of its own: the same name, with piece.count stages
    // starting at piece.first.
    for (const CascadePiece& piece : cascadePieces(shape, model)) {
        const CascadeShape own{
            shape.name,
            {shape.stages.begin() + piece.first, shape.stages.begin() + piece.first + piece.count}};
        // first is where the piece's values begin among the cascade's; the piece's part count
        // sizes the span.
        const std::size_t first = shape.firstPart(piece.first);
        const std::span<const double> pieceValues = values.subspan(first, own.partCount());
        if (!usable(pieceValues)) {
            continue;
        }
        // A copy takes the piece's own termination, so the piece is modelled as it is terminated
        // within the whole, and model is left as it was for later pieces.
        CircuitModel alone = model;
        alone.termination = piece.termination;
        // Linear |H(fc)| of the piece alone, or NaN on a response fault; the finiteness check
        // below turns that NaN into no rows for the whole piece.
        const auto gain = [&](std::span<const double> v) {
            const CascadeResponse r = modelledResponse(own, v, alone, at);
            return r.fault == ResponseFault::None ? std::pow(10.0, r.curves.gainDb[0] / 20)
                                                  : std::numeric_limits<double>::quiet_NaN();
        };
        // Indexed by position within the piece, which is what part counts below.
        std::vector<double> gains(pieceValues.size());
        for (std::size_t i = 0; i < gains.size(); ++i) {
            gains[i] = logSensitivity(gain, pieceValues, i);
        }
        if (!std::all_of(gains.begin(), gains.end(), [](double g) { return std::isfinite(g); })) {
            continue;
        }
        // part runs across the piece's stages; with stages of 3 and 2 parts, the second stage's
        // parts are 3 and 4.
        std::size_t part = 0;
        for (int stage = piece.first; stage < piece.first + piece.count; ++stage) {
            const StageShape& kind = shape.stages[static_cast<std::size_t>(stage)];
            const std::span<const double> stageValues =
                pieceValues.subspan(part, kind.parts.size());
            // Decided once at the stage's own values: without a pole pair, fn and Q stay NaN, and
            // without a zero pair, or where it cannot be solved, zeroFrequency does.
            const bool hasPair = pairFigures(kind, stageValues).has_value();
            const bool hasZero = lowestZero(kind, stageValues) > 0;
            const auto zero = [&kind](std::span<const double> v) { return lowestZero(kind, v); };
            // Turns a BiquadFigures member pointer into a function of the stage's values, NaN
            // where pairFigures finds no pair, so one helper serves both fn and Q.
            const auto figure = [&](auto member) {
                return [&kind, member](std::span<const double> v) {
                    const auto figures = pairFigures(kind, v);
                    return figures ? (*figures).*member : std::numeric_limits<double>::quiet_NaN();
                };
            };
            for (std::size_t i = 0; i < kind.parts.size(); ++i, ++part) {
                const double nan = std::numeric_limits<double>::quiet_NaN();
                // Figure sensitivities are taken on the stage alone, indexed by i. gainAtFc uses
                // the piece-wide index part, and the tolerance uses the cascade-wide index first +
                // part.
                result.parts.push_back(
                    {first + part, stage,
                     hasPair
                         ? logSensitivity(figure(&BiquadFigures::naturalFrequency), stageValues, i)
                         : nan,
                     hasPair ? logSensitivity(figure(&BiquadFigures::quality), stageValues, i)
                             : nan,
                     hasZero ? logSensitivity(zero, stageValues, i) : nan, gains[part],
                     tolerances[first + part], 0});
            }
        }
    }
    // Shares and the Q mover are found over the rows of every piece together.
    shareTheBand(result);
    return result;
}

}  // namespace tessaron
