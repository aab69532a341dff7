// SPDX-License-Identifier: GPL-3.0-or-later

#include "studies/circuit/compensation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <numbers>

#include "mathlib/fp_guard.h"
#include "studies/circuit/cascade_circuit.h"
#include "studies/circuit/circuit_model.h"
#include "studies/circuit/nodal_analysis.h"
#include "studies/responses/cascade_response.h"
#include "studies/values/standard_value.h"

namespace tessaron {
namespace {

using DoubleComplex = std::complex<double>;

constexpr double kRadiansPerTurn = 2 * std::numbers::pi;

// Newton has converged when a step moves no part by more than this, relative:
// the next would be at rounding.
constexpr double kConverged = 1e-12;
constexpr int kNewtonSteps = 40;
// A Newton step this long has left the region where the model is nearly
// linear in the parts: the continuation takes a shorter step instead.
constexpr double kLongestStep = 0.5;
// A part may move up to a million times either way.
const double kFarthest = std::log(1e6);
// Below this the continuation gives up: the solutions turn back there.
constexpr double kShortestContinuationStep = 1e-6;
constexpr int kContinuationSteps = 400;

// The parts of the stage (indices into partSpecs) that move together.
using MovingGroups = std::array<std::vector<std::size_t>, 2>;

// Method 1 keeps the resistors: C1 moves, and the other capacitors
// together. Method 2 keeps C2: C1 moves, and the resistors together, which
// keeps their ratios and so the gain.
std::optional<MovingGroups> movingGroups(const StageShape& stage, int method) {
    if (method != 1 && method != 2) {
        return std::nullopt;
    }
    MovingGroups groups;
    for (std::size_t i = 0; i < stage.parts.size(); ++i) {
        const PartSpec& part = stage.parts[i];
        if (part.name == "C1") {
            groups[0].push_back(i);
        } else if (part.kind == (method == 1 ? PartKind::Capacitor : PartKind::Resistor)) {
            groups[1].push_back(i);
        }
    }
    return !groups[0].empty() && !groups[1].empty() ? std::optional(groups) : std::nullopt;
}

// The op-amp with its departures from the ideal scaled by `share` (0 to 1).
OpAmpModel partOfTheWay(const OpAmpModel& opAmp, double share) {
    OpAmpModel scaled = opAmp;
    scaled.gbwHz = opAmp.gbwHz / share;
    scaled.dcGainDb = opAmp.dcGainDb - 20 * std::log10(share);
    scaled.inputCapacitancePf = opAmp.inputCapacitancePf * share;
    return scaled;
}

class StageSolver {
  public:
    StageSolver(const StageShape& stage, std::span<const double> exact, MovingGroups groups,
                DoubleComplex pole)
        : shape_{stage.name, {stage}},
          exact_(exact.begin(), exact.end()),
          groups_(std::move(groups)),
          pole_(pole) {}

    std::vector<double> values(const std::array<double, 2>& logs) const {
        std::vector<double> v = exact_;
        for (std::size_t g = 0; g < groups_.size(); ++g) {
            for (const std::size_t i : groups_[g]) {
                v[i] *= std::exp(logs[g]);
            }
        }
        return v;
    }

    // Newton from `logs` for the op-amp `opAmp`: the solution, or empty.
    std::optional<std::array<double, 2>> newton(std::array<double, 2> logs,
                                                const OpAmpModel& opAmp) const {
        for (int step = 0; step < kNewtonSteps; ++step) {
            const std::vector<double> v = values(logs);
            const std::vector<DoubleComplex> slopes =
                determinantSlopes(cascadeCircuit(shape_, v, 0, 1), opAmp, pole_);
            // d ln det / d(logs[g]); det moves by det * sum(j[g] * delta[g]),
            // which Newton sets to -det.
            std::array<DoubleComplex, 2> j{};
            for (std::size_t g = 0; g < groups_.size(); ++g) {
                for (const std::size_t i : groups_[g]) {
                    j[g] += slopes[i];
                }
            }
            const double determinant = j[0].real() * j[1].imag() - j[1].real() * j[0].imag();
            const std::array<double, 2> delta{-j[1].imag() / determinant,
                                              j[0].imag() / determinant};
            const double longest = std::max(std::fabs(delta[0]), std::fabs(delta[1]));
            if (!std::isfinite(longest) || longest > kLongestStep) {
                return std::nullopt;
            }
            logs[0] += delta[0];
            logs[1] += delta[1];
            if (std::fabs(logs[0]) > kFarthest || std::fabs(logs[1]) > kFarthest) {
                return std::nullopt;
            }
            if (longest < kConverged) {
                return logs;
            }
        }
        return std::nullopt;
    }

  private:
    CascadeShape shape_;
    std::vector<double> exact_;
    MovingGroups groups_;
    DoubleComplex pole_;
};

bool within(double value, double target) {
    return std::fabs(value / target - 1) <= kCompensationAccuracy;
}

std::optional<double> largestGainDistance(const CascadeResponse& a, const CascadeResponse& b) {
    if (a.fault != ResponseFault::None || b.fault != ResponseFault::None) {
        return std::nullopt;
    }
    double largest = 0;
    for (std::size_t i = 0; i < a.curves.gainDb.size(); ++i) {
        largest = std::max(largest, std::fabs(a.curves.gainDb[i] - b.curves.gainDb[i]));
    }
    return largest;
}

// Whether the stage's roots are its pole pair alone, which two parts can
// hold where the op-amp moves it: a notch's zero or a third-order stage's
// real pole would move with them.
bool pairAlone(const StageShape& stage, std::span<const double> values) {
    const std::optional<StageRoots> roots = stageRoots(stage, values);
    return roots && roots->poles.size() == 2 && roots->zeros.empty();
}

}  // namespace

std::optional<std::vector<double>> compensatedStage(const StageShape& stage, int method,
                                                    std::span<const double> stageValues,
                                                    const OpAmpModel& opAmp) {
    fp::Guard guard;
    const std::optional<MovingGroups> groups = movingGroups(stage, method);
    const auto ideal = pairFigures(stage, stageValues);
    if (!stage.opAmp || opAmp.ideal() || modelProblem(opAmp) || !groups || !ideal ||
        !(ideal->quality > 0.5)) {
        return std::nullopt;
    }
    const double w0 = kRadiansPerTurn * ideal->naturalFrequency;
    const double real = w0 / (2 * ideal->quality);
    const StageSolver solver(stage, stageValues, *groups,
                             {-real, std::sqrt(w0 * w0 - real * real)});
    std::array<double, 2> logs{0, 0};
    double share = 0;
    double step = 1;
    for (int tries = 0; share < 1 && tries < kContinuationSteps; ++tries) {
        const double next = std::min(1.0, share + step);
        if (const auto solved = solver.newton(logs, partOfTheWay(opAmp, next))) {
            logs = *solved;
            share = next;
            step *= 2;
        } else if ((step /= 4) < kShortestContinuationStep) {
            return std::nullopt;
        }
    }
    if (share < 1) {
        return std::nullopt;
    }
    std::vector<double> v = solver.values(logs);
    const auto compensated = pairFigures(stage, v, opAmp);
    const bool usable = std::all_of(v.begin(), v.end(),
                                    [](double x) { return checkPartValue(x) == ValueFault::None; });
    if (!usable || !compensated ||
        !within(compensated->naturalFrequency, ideal->naturalFrequency) ||
        !within(compensated->quality, ideal->quality)) {
        return std::nullopt;
    }
    return v;
}

std::optional<std::vector<double>> compensatedStage(TopologyKind topology, int method,
                                                    std::span<const double> stageValues,
                                                    const OpAmpModel& opAmp) {
    return compensatedStage(cascadeShape(topology, 1).stages.front(), method, stageValues, opAmp);
}

std::optional<Compensation> compensateCascade(const CascadeShape& shape,
                                              std::span<const double> values, int method,
                                              const CircuitModel& model,
                                              std::span<const double> frequencies) {
    if (!shape.active() || model.opAmp.ideal() || modelProblem(model.opAmp) ||
        values.size() != shape.partCount()) {
        return std::nullopt;
    }
    Compensation c{model.opAmp, {values.begin(), values.end()}, {}, {}, std::nullopt};
    for (std::size_t s = 0; s < shape.stages.size(); ++s) {
        const StageShape& stage = shape.stages[s];
        const std::size_t first = shape.firstPart(static_cast<int>(s));
        const std::span<const double> exact = values.subspan(first, stage.parts.size());
        const bool usable = std::all_of(exact.begin(), exact.end(), [](double x) {
            return checkPartValue(x) == ValueFault::None;
        });
        if (usable && !pairFigures(stage, exact)) {
            continue;
        }
        if (usable && !pairAlone(stage, exact)) {
            c.keptStages.push_back(static_cast<int>(s));
            continue;
        }
        if (const auto solved = compensatedStage(stage, method, exact, model.opAmp)) {
            std::copy(solved->begin(), solved->end(),
                      c.values.begin() + static_cast<std::ptrdiff_t>(first));
        } else {
            c.unsolvedStages.push_back(static_cast<int>(s));
        }
    }
    CircuitModel ideal = model;
    ideal.opAmp = OpAmpModel{};
    c.gainDeviationDb = largestGainDistance(modelledResponse(shape, c.values, model, frequencies),
                                            modelledResponse(shape, values, ideal, frequencies));
    return c;
}

std::optional<Compensation> compensateDesign(const DesignParts& design, int method,
                                             const OpAmpModel& opAmp) {
    if (!hasOpAmp(design.topology)) {
        return std::nullopt;
    }
    CircuitModel model;
    model.opAmp = opAmp;
    return compensateCascade(designShape(design.topology, design.values), design.values, method,
                             model, design.frequencies);
}

DesignParts compensatedDesign(const DesignParts& design, const Compensation& c) {
    DesignParts compensated = design;
    compensated.values = c.values;
    return compensated;
}

}  // namespace tessaron
