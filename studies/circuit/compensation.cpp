// SPDX-License-Identifier: GPL-3.0-or-later

#include "studies/circuit/compensation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>

#include "mathlib/fp_guard.h"
#include "studies/circuit/cascade_circuit.h"
#include "studies/circuit/circuit_model.h"
#include "studies/circuit/nodal_analysis.h"
#include "studies/responses/cascade_response.h"
#include "studies/responses/design_biquads.h"
#include "studies/values/standard_value.h"

namespace tessaron {
namespace {

using DoubleComplex = std::complex<double>;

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

std::optional<MovingGroups> movingGroups(TopologyKind topology, int method) {
    const std::span<const PartSpec> specs = partSpecs(topology);
    MovingGroups groups;
    for (std::size_t i = 0; i < specs.size(); ++i) {
        const std::string_view name = specs[i].name;
        if (name == "C1") {
            groups[0].push_back(i);
        } else if (method == 1 ? name == "C2" : specs[i].kind == PartKind::Resistor) {
            groups[1].push_back(i);
        }
    }
    const bool known = method == 1 || method == 2;
    return known && !groups[0].empty() && !groups[1].empty() ? std::optional(groups) : std::nullopt;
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
    StageSolver(TopologyKind topology, std::span<const double> exact, MovingGroups groups,
                DoubleComplex pole)
        : topology_(topology),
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
                determinantSlopes(cascadeCircuit(topology_, v, 0, 1), opAmp, pole_);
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
    TopologyKind topology_;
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

}  // namespace

std::optional<std::vector<double>> compensatedStage(TopologyKind topology, int method,
                                                    std::span<const double> stageValues,
                                                    const OpAmpModel& opAmp) {
    fp::Guard guard;
    const std::optional<MovingGroups> groups = movingGroups(topology, method);
    const auto ideal = stageFigures(topology, stageValues, OpAmpModel{});
    if (!hasOpAmp(topology) || opAmp.ideal() || modelProblem(opAmp) || !groups || !ideal) {
        return std::nullopt;
    }
    const Biquad b = stageBiquad(topology, stageValues);
    const double imaginary = b.b0 - b.b1 * b.b1 / 4;
    if (!(imaginary > 0)) {
        return std::nullopt;
    }
    const StageSolver solver(topology, stageValues, *groups, {-b.b1 / 2, std::sqrt(imaginary)});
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
    const auto compensated = stageFigures(topology, v, opAmp);
    const bool usable = std::all_of(v.begin(), v.end(),
                                    [](double x) { return checkPartValue(x) == ValueFault::None; });
    if (!usable || !compensated ||
        !within(compensated->naturalFrequency, ideal->naturalFrequency) ||
        !within(compensated->quality, ideal->quality)) {
        return std::nullopt;
    }
    return v;
}

std::optional<Compensation> compensateDesign(const DesignParts& design, int method,
                                             const OpAmpModel& opAmp) {
    if (!hasOpAmp(design.topology) || opAmp.ideal() || modelProblem(opAmp)) {
        return std::nullopt;
    }
    Compensation c{opAmp, design, {}, std::nullopt};
    const std::size_t n = partSpecs(design.topology).size();
    for (int s = 0; s < design.stageCount(); ++s) {
        const auto values = compensatedStage(design.topology, method, design.stageValues(s), opAmp);
        if (values) {
            std::copy(values->begin(), values->end(),
                      c.design.values.begin() +
                          static_cast<std::ptrdiff_t>(static_cast<std::size_t>(s) * n));
        } else {
            c.unsolvedStages.push_back(s);
        }
    }
    CircuitModel model;
    model.opAmp = opAmp;
    c.gainDeviationDb = largestGainDistance(
        modelledResponse(design.topology, c.design.values, model, design.frequencies),
        cascadeResponse(designBiquads(design), design.frequencies));
    return c;
}

}  // namespace tessaron
