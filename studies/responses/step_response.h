// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <span>
#include <variant>
#include <vector>

#include "analysis/plot_series.h"
#include "engine/biquad.h"
#include "engine/odd_order_sections.h"

namespace tessaron {

// One section of a cascade whose step is wanted: second order, with its zero
// pair where it has one (a Biquad is a ZeroedBiquad with n2 = n1 = 0), or
// first order.
using StepSection = std::variant<ZeroedBiquad, FirstOrderSection>;

// The cascade's output for a unit step at its input once it has settled: the
// product of the stages' DC gains k / b0 (+1 for unit-gain stages, -1 for each
// inverting one).
double finalValue(std::span<const Biquad> cascade);
double finalValue(std::span<const StepSection> cascade);

// How long the step response is shown, in seconds: 1.5 times the time the
// slowest stage's envelope takes to fall to 0.1 %, ln(1000) / sigma, where
// sigma is the decay rate of the stage's slower pole: w0 / (2 Q) = b1 / 2 for
// Q >= 1/2, (b1 - sqrt(b1^2 - 4 b0)) / 2 for an overdamped stage (Q < 1/2), a
// for a first-order one. The margin covers the factor (1 + sigma t) of a
// critically damped stage (0.1 % at sigma t = 9.2, against ln(1000) = 6.9) and
// the tails the other stages add to the slowest.
double settlingSpan(std::span<const Biquad> cascade);
double settlingSpan(std::span<const StepSection> cascade);

// The output for a unit step applied at t = 0 to the cascade at rest, at
// `points` equal steps from 0 to `span` seconds (x: time in s, y: output).
// Exact at every sample up to rounding: the state equations are discretized
// through the matrix exponential, not integrated. The stages must pass
// whyNotShowable(); `span` > 0, `points` >= 2.
std::vector<PlotPoint> stepResponse(std::span<const Biquad> cascade, double span, int points);
// The same for sections of any kind; a section with zeros passes part of
// its input straight through, so the output can jump at t = 0.
std::vector<PlotPoint> stepResponse(std::span<const StepSection> cascade, double span, int points);

}  // namespace tessaron
