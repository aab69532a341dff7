// SPDX-License-Identifier: GPL-3.0-or-later

#include "studies/responses/step_response.h"

#include <Eigen/Core>
#include <cmath>
#include <limits>
#include <unsupported/Eigen/MatrixFunctions>

namespace tessaron {
namespace {

// The decay rate (1/s) of the section's slower pole: from Q = 1/2 up both
// poles have the real part -b1 / 2; below, they are two real poles.
double slowerPoleDecay(const ZeroedBiquad& stage) {
    const double w0 = std::sqrt(stage.b0);
    const double inverseQ = stage.b1 / w0;
    if (inverseQ < 2) {
        return stage.b1 / 2;
    }
    // (b1 - sqrt(b1^2 - 4 b0)) / 2 without the cancellation.
    return w0 * 2 / (inverseQ + std::sqrt(inverseQ * inverseQ - 4));
}

double slowerPoleDecay(const FirstOrderSection& stage) {
    return stage.a0;
}

double dcGain(const ZeroedBiquad& stage) {
    return stage.n0 / stage.b0;
}

double dcGain(const FirstOrderSection& stage) {
    return stage.k / stage.a0;
}

std::vector<StepSection> sectionsOf(std::span<const Biquad> cascade) {
    std::vector<StepSection> sections;
    for (const Biquad& stage : cascade) {
        sections.emplace_back(ZeroedBiquad{0, 0, stage.k, stage.b1, stage.b0});
    }
    return sections;
}

// Settling to 0.1 % of the final value.
const double kSettledLog = std::log(1000.0);
constexpr double kSpanMargin = 1.5;

// The state equations of the cascade with the step as one more, constant
// state (the last): A with B beside it. `Row` is a row over every state,
// the step's included.
class CascadeStates {
  public:
    explicit CascadeStates(std::span<const StepSection> cascade) {
        Eigen::Index size = 0;
        for (const StepSection& section : cascade) {
            size += std::holds_alternative<FirstOrderSection>(section) ? 1 : 2;
        }
        size_ = size;
        augmented_ = Eigen::MatrixXd::Zero(size + 1, size + 1);
        // The first section's input is the step.
        Eigen::RowVectorXd input = Eigen::RowVectorXd::Zero(size + 1);
        input(size) = 1;
        Eigen::Index next = 0;
        for (const StepSection& section : cascade) {
            input = std::visit([&](const auto& s) { return add(s, input, next); }, section);
        }
        output_ = input;
    }

    Eigen::Index size() const { return size_; }
    const Eigen::MatrixXd& augmented() const { return augmented_; }
    // The cascade's output as a row over the states.
    const Eigen::RowVectorXd& output() const { return output_; }

  private:
    // A second-order section's states are y, its denominator's response
    // scaled to 1 at DC, and y' / w0, so that every entry of A is of the order
    // of w0 and the exponential needs few squarings:
    //   y'        = w0 (y' / w0)
    //   (y'/w0)'  = -w0 y - b1 (y' / w0) + w0 u
    // Its output, with H = n2 + (n1' s + n0') / (s^2 + b1 s + b0), is
    //   n2 u + (n0' / b0) y + (n1' w0 / b0) (y' / w0).
    Eigen::RowVectorXd add(const ZeroedBiquad& s, const Eigen::RowVectorXd& input,
                           Eigen::Index& next) {
        const double w0 = std::sqrt(s.b0);
        const Eigen::Index y = next;
        const Eigen::Index v = next + 1;
        next += 2;
        augmented_(y, v) = w0;
        augmented_(v, y) = -w0;
        augmented_(v, v) = -s.b1;
        augmented_.row(v) += w0 * input;
        Eigen::RowVectorXd output = s.n2 * input;
        output(y) += (s.n0 - s.n2 * s.b0) / s.b0;
        output(v) += (s.n1 - s.n2 * s.b1) * w0 / s.b0;
        return output;
    }

    // A first-order section's state is its output scaled to 1 at DC:
    //   y' = a (u - y), its output (k / a) y.
    Eigen::RowVectorXd add(const FirstOrderSection& s, const Eigen::RowVectorXd& input,
                           Eigen::Index& next) {
        const Eigen::Index y = next++;
        augmented_(y, y) = -s.a0;
        augmented_.row(y) += s.a0 * input;
        Eigen::RowVectorXd output = Eigen::RowVectorXd::Zero(input.size());
        output(y) = s.k / s.a0;
        return output;
    }

    Eigen::Index size_ = 0;
    Eigen::MatrixXd augmented_;
    Eigen::RowVectorXd output_;
};

}  // namespace

double finalValue(std::span<const Biquad> cascade) {
    return finalValue(sectionsOf(cascade));
}

double finalValue(std::span<const StepSection> cascade) {
    double value = 1;
    for (const StepSection& section : cascade) {
        value *= std::visit([](const auto& s) { return dcGain(s); }, section);
    }
    return value;
}

double settlingSpan(std::span<const Biquad> cascade) {
    return settlingSpan(sectionsOf(cascade));
}

double settlingSpan(std::span<const StepSection> cascade) {
    double slowest = std::numeric_limits<double>::infinity();
    for (const StepSection& section : cascade) {
        slowest = std::min(slowest,
                           std::visit([](const auto& s) { return slowerPoleDecay(s); }, section));
    }
    return kSpanMargin * kSettledLog / slowest;
}

std::vector<PlotPoint> stepResponse(std::span<const Biquad> cascade, double span, int points) {
    return stepResponse(sectionsOf(cascade), span, points);
}

std::vector<PlotPoint> stepResponse(std::span<const StepSection> cascade, double span, int points) {
    // Each section's input is the one before's output, the step for the
    // first: so A is block lower-triangular. The step enters as an extra
    // constant state u = 1, so exp([[A, B], [0, 0]] dt) holds Phi = exp(A dt)
    // and Gamma = integral of exp(A s) B over one step, and x(n+1) = Phi x(n) +
    // Gamma is exact for the held input.
    const CascadeStates states(cascade);
    const Eigen::Index size = states.size();
    const double step = span / (points - 1);
    const Eigen::MatrixXd transition = (states.augmented() * step).exp();
    const Eigen::MatrixXd phi = transition.topLeftCorner(size, size);
    const Eigen::VectorXd gamma = transition.topRightCorner(size, 1);
    const Eigen::RowVectorXd output = states.output();
    const Eigen::RowVectorXd fromStates = output.head(size);
    const double direct = output(size);

    std::vector<PlotPoint> response;
    response.reserve(static_cast<std::size_t>(points));
    // At rest until the step: only what the sections pass straight through.
    response.push_back({0, direct});
    Eigen::VectorXd state = Eigen::VectorXd::Zero(size);
    Eigen::VectorXd next(size);
    for (int n = 1; n < points; ++n) {
        next.noalias() = phi * state;
        next += gamma;
        state.swap(next);
        response.push_back({span * n / (points - 1), fromStates.dot(state) + direct});
    }
    return response;
}

}  // namespace tessaron
