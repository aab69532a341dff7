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
#include "studies/circuit/roots_solver.h"
#include "studies/responses/cascade_response.h"
#include "studies/values/standard_value.h"

namespace tessaron {
namespace {

using DoubleComplex = std::complex<double>;

constexpr double kRadiansPerTurn = 2 * std::numbers::pi;

// Newton has converged when a step moves no part by more than this, relative:
// the next would be at rounding.
constexpr double kConverged = 1e-12;
// Below this the continuation gives up: the solutions turn back there.
constexpr double kShortestContinuationStep = 1e-6;
constexpr int kContinuationSteps = 400;

// A stage whose roots are its pole pair alone: C1 moves, and with it
// (method 1, which keeps the resistors) the other capacitors together, or
// (method 2, which keeps C2) the resistors together, which keeps their
// ratios and so the gain.
std::optional<MovingGroups> pairGroups(const StageShape& stage, int method) {
    MovingGroups groups(2);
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

// A stage with other roots beside its pair needs a part for each: every
// capacitor moves on its own (but C2 where method 2 keeps it), and with
// method 2 the resistors together; for a pair of real poles these are the
// two groups a pair alone moves. A real pole alone moves its capacitor
// (method 1) or its resistors together (method 2, which keeps C).
MovingGroups rootGroups(const StageShape& stage, int method, bool pair) {
    if (!pair) {
        MovingGroups groups(1);
        for (std::size_t i = 0; i < stage.parts.size(); ++i) {
            if (stage.parts[i].kind == (method == 1 ? PartKind::Capacitor : PartKind::Resistor)) {
                groups[0].push_back(i);
            }
        }
        return groups;
    }
    MovingGroups groups;
    std::vector<std::size_t> resistors;
    for (std::size_t i = 0; i < stage.parts.size(); ++i) {
        const PartSpec& part = stage.parts[i];
        if (part.kind == PartKind::Capacitor && !(method == 2 && part.name == "C2")) {
            groups.push_back({i});
        } else if (method == 2 && part.kind == PartKind::Resistor) {
            resistors.push_back(i);
        }
    }
    if (!resistors.empty()) {
        groups.push_back(std::move(resistors));
    }
    return groups;
}

// The op-amp with its departures from the ideal scaled by `share` (0 to 1).
OpAmpModel partOfTheWay(const OpAmpModel& opAmp, double share) {
    OpAmpModel scaled = opAmp;
    scaled.gbwHz = opAmp.gbwHz / share;
    scaled.dcGainDb = opAmp.dcGainDb - 20 * std::log10(share);
    scaled.inputCapacitancePf = opAmp.inputCapacitancePf * share;
    return scaled;
}

// Newton on the ideal pole p made a root of det(G + p C), with the exact
// Jacobian (determinantSlopes) in the two groups' logs.
class PairSolver {
  public:
    PairSolver(const StageShape& stage, std::span<const double> exact, MovingGroups groups,
               DoubleComplex pole)
        : shape_{stage.name, {stage}},
          exact_(exact.begin(), exact.end()),
          groups_(std::move(groups)),
          pole_(pole) {}

    std::vector<double> values(const GroupLogs& logs) const {
        return scaledValues(exact_, groups_, logs);
    }

    // Newton from `logs` for the op-amp `opAmp`: the solution, or empty.
    std::optional<GroupLogs> newton(GroupLogs logs, const OpAmpModel& opAmp) const {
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
            if (!std::isfinite(longest) || longest > kLongestNewtonStep) {
                return std::nullopt;
            }
            logs[0] += delta[0];
            logs[1] += delta[1];
            if (tooFar(logs)) {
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

// The solver's logs for the whole op-amp, reached from the ideal one's
// (all zero) by steps of the op-amp's share that it shortens where Newton
// does not converge; none where they grow too short.
template <class Solver>
std::optional<GroupLogs> continued(const Solver& solver, std::size_t groups,
                                   const OpAmpModel& opAmp) {
    GroupLogs logs(groups, 0.0);
    double share = 0;
    double step = 1;
    for (int tries = 0; share < 1 && tries < kContinuationSteps; ++tries) {
        const double next = std::min(1.0, share + step);
        if (auto solved = solver.newton(logs, partOfTheWay(opAmp, next))) {
            logs = *std::move(solved);
            share = next;
            step *= 2;
        } else if ((step /= 4) < kShortestContinuationStep) {
            return std::nullopt;
        }
    }
    return share < 1 ? std::nullopt : std::optional(logs);
}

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

std::optional<std::vector<double>> compensatedStage(const StageShape& stage, int method,
                                                    std::span<const double> stageValues,
                                                    const OpAmpModel& opAmp) {
    fp::Guard guard;
    const auto ideal = pairFigures(stage, stageValues);
    const std::optional<StageRoots> roots = stageRoots(stage, stageValues);
    if (!stage.opAmp || opAmp.ideal() || modelProblem(opAmp) || (method != 1 && method != 2) ||
        !roots) {
        return std::nullopt;
    }
    const bool pairAlone = ideal && roots->poles.size() == 2 && roots->zeros.empty();
    std::optional<std::vector<double>> v;
    if (pairAlone && ideal->quality > 0.5) {
        const double w0 = kRadiansPerTurn * ideal->naturalFrequency;
        const double real = w0 / (2 * ideal->quality);
        const std::optional<MovingGroups> groups = pairGroups(stage, method);
        if (!groups) {
            return std::nullopt;
        }
        const PairSolver solver(stage, stageValues, *groups,
                                {-real, std::sqrt(w0 * w0 - real * real)});
        if (const auto logs = continued(solver, groups->size(), opAmp)) {
            v = solver.values(*logs);
        }
    } else {
        const MovingGroups groups = rootGroups(stage, method, ideal.has_value());
        const std::optional<RootsSolver> solver = RootsSolver::of(stage, stageValues, groups);
        if (!solver) {
            return std::nullopt;
        }
        const auto logs = continued(*solver, groups.size(), opAmp);
        const auto misses = logs ? solver->misses(*logs, opAmp) : std::nullopt;
        if (!misses || std::ranges::any_of(*misses, [](double miss) {
                return !(std::fabs(miss) <= kCompensationAccuracy);
            })) {
            return std::nullopt;
        }
        v = solver->values(*logs);
    }
    if (!v) {
        return std::nullopt;
    }
    const bool usable = std::all_of(v->begin(), v->end(),
                                    [](double x) { return checkPartValue(x) == ValueFault::None; });
    if (!usable) {
        return std::nullopt;
    }
    if (ideal) {
        const auto compensated = pairFigures(stage, *v, opAmp);
        if (!compensated || !within(compensated->naturalFrequency, ideal->naturalFrequency) ||
            !within(compensated->quality, ideal->quality)) {
            return std::nullopt;
        }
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
    Compensation c{model.opAmp, {values.begin(), values.end()}, {}, std::nullopt};
    for (std::size_t s = 0; s < shape.stages.size(); ++s) {
        const StageShape& stage = shape.stages[s];
        const std::size_t first = shape.firstPart(static_cast<int>(s));
        const std::span<const double> exact = values.subspan(first, stage.parts.size());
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
