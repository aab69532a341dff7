// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "studies/design_path/design_path_study.h"

class QCustomPlot;

namespace tessaron {

// The design path's gain chart: the house's gain chart with the design's
// curve, its standard values' in green, and a dashed line at each of its
// zeros.
void setUpPathChart(QCustomPlot& chart);
// Draws the study's gain and zeros; a study without a design clears it.
void showPathChart(QCustomPlot& chart, const DesignPathStudy& study);

// The design path's group delay chart, and the study's delay on it.
void setUpPathDelayChart(QCustomPlot& chart);
void showPathDelay(QCustomPlot& chart, const DesignPathStudy& study);

// The design path's step response chart, and the study's step on it.
void setUpPathStepChart(QCustomPlot& chart);
void showPathStep(QCustomPlot& chart, const DesignPathStudy& study);

}  // namespace tessaron
