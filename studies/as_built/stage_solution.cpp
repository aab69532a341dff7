// SPDX-License-Identifier: GPL-3.0-or-later

#include "studies/as_built/stage_solution.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace tessaron {
namespace {

using Solutions = std::vector<std::vector<double>>;

double radiansPerSecond(const BiquadFigures& target) {
    return 2 * std::numbers::pi * target.naturalFrequency;
}

// The roots of a t^2 - b t + c = 0, the callers' other unknown being c / t.
// Where there are none, t = sqrt(c / a): the product stays c and the sum
// a t + c / t is the least there is, as near to b as it comes.
std::vector<double> roots(double a, double b, double c) {
    const double discriminant = b * b - 4 * a * c;
    if (!(discriminant > 0)) {
        return {std::sqrt(c / a)};
    }
    const double root = std::sqrt(discriminant);
    return {(b + root) / (2 * a), (b - root) / (2 * a)};
}

// b0 = 1 / (R2 R3 C1 C2) = w^2 and b1 = (1/R1 + 1/R2 + 1/R3) / C1 = w / Q
// with R1 = R3 / G: for x = 1/R3 and y = 1/R2, x y = w^2 C1 C2 = P and
// (1 + G) x + y = w C1 / Q = B, so (1 + G) x^2 - B x + P = 0.
Solutions multipleFeedback(std::span<const double> v, BiquadFigures target,
                           std::span<const double> exact) {
    const double C1 = v[3], C2 = v[4];
    const double w = radiansPerSecond(target);
    const double gain = exact[2] / exact[0];
    const double P = w * w * C1 * C2;
    Solutions solutions;
    for (const double x : roots(1 + gain, w * C1 / target.quality, P)) {
        const double R3 = 1 / x;
        solutions.push_back({R3 / gain, x / P, R3, C1, C2});
    }
    return solutions;
}

// b0 = 1 / (R1 R2 C1 C2) = w^2 and b1 = (1/R1 + 1/R2) / C1 = w / Q: 1/R1
// and 1/R2 are the roots of t^2 - (w C1 / Q) t + w^2 C1 C2 = 0.
Solutions sallenKey(std::span<const double> v, BiquadFigures target) {
    const double C1 = v[2], C2 = v[3];
    const double w = radiansPerSecond(target);
    const double P = w * w * C1 * C2;
    Solutions solutions;
    for (const double u : roots(1, w * C1 / target.quality, P)) {
        solutions.push_back({1 / u, u / P, C1, C2});
    }
    return solutions;
}

// fn = 1 / (2 pi sqrt(L C)), Q = sqrt(L / C) / R.
Solutions passive(std::span<const double> v, const std::vector<bool>& known, BiquadFigures target) {
    const double w = radiansPerSecond(target);
    double L = v[1], C = v[2];
    if (!known[1]) {
        L = 1 / (w * w * C);
    } else if (!known[2]) {
        C = 1 / (w * w * L);
    }
    return {{std::sqrt(L / C) / target.quality, L, C}};
}

}  // namespace

std::vector<std::vector<double>> solveStage(TopologyKind topology, std::span<const double> values,
                                            const std::vector<bool>& known, BiquadFigures target,
                                            std::span<const double> exact) {
    const std::size_t n = partSpecs(topology).size();
    if (values.size() != n || known.size() != n || exact.size() != n) {
        throw std::invalid_argument("A stage needs one value per part");
    }
    Solutions solutions = withTopology(topology, [&]<Topology T>() {
        if constexpr (std::same_as<T, MultipleFeedback>) {
            return multipleFeedback(values, target, exact);
        } else if constexpr (std::same_as<T, SallenKey>) {
            return sallenKey(values, target);
        } else {
            static_assert(std::same_as<T, Passive>, "a topology without its solution");
            return passive(values, known, target);
        }
    });
    for (std::vector<double>& solution : solutions) {
        for (std::size_t i = 0; i < n; ++i) {
            if (known[i]) {
                solution[i] = values[i];
            }
        }
    }
    return solutions;
}

}  // namespace tessaron
