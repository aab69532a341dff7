// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <vector>

#include "engine/prototype.h"
#include "studies/design_path/design_path_study.h"
#include "studies/responses/delay_and_step.h"

namespace tessaron {

struct PathFamilyDelayAndStep {
    ResponseFamily family;
    DelayAndStepOutcome outcome;
};

// The delay and step of a design-path design, its prototype at its fc with
// its gain at DC, and with `compare` those of every other family asked the
// same way (order, ripple, As, Bessel normalisation, where fc lies) at the
// same gain, all over one grid and one time span. The design's own family
// comes first, the others in the order of ResponseFamily; a family that
// cannot be made so (a Linkwitz-Riley of odd order) is left out.
std::vector<PathFamilyDelayAndStep> pathDelayAndStep(const PathPrototype& design, bool compare);

}  // namespace tessaron
