// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <span>
#include <vector>

#include "engine/prototype.h"
#include "studies/responses/step_response.h"

namespace tessaron {

// The group delay (s) at each of `frequencies` (Hz) of the prototype's
// poles moved to the cutoff `fc` (Hz): a zero on the j-omega axis delays
// nothing.
std::vector<double> prototypeDelay(const Prototype& prototype, Extended fc,
                                   std::span<const double> frequencies);

// The prototype's sections moved to the cutoff, the first carrying the
// cascade's DC gain `gain`, as the step response takes them.
std::vector<StepSection> prototypeStepSections(const Prototype& prototype, Extended fc,
                                               double gain);

}  // namespace tessaron
