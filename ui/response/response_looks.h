// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ui/charts/chart_style.h"

namespace tessaron {

// A group delay chart: its title, the frequency axis, ticks in seconds and
// a readout of both, ranged over every series drawn.
ChartLook groupDelayLook();

// A step response chart: its title, the time axis in seconds and a readout
// of the time and the output, ranged over every series drawn.
ChartLook stepResponseLook();

}  // namespace tessaron
