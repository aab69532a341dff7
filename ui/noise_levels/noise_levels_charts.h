// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "studies/views/bench_study.h"

class QCustomPlot;

namespace tessaron {

// The output noise density and the same referred to the input against
// frequency, both axes logarithmic, in nV/√Hz. The show functions set the
// series and ranges; the caller replots.
void setUpNoiseChart(QCustomPlot& chart);
void showNoiseCurves(QCustomPlot& chart, const BenchStudy& study);

// Each op-amp output's amplitude against frequency, V peak, with the level
// where an output clips drawn across.
void setUpLevelChart(QCustomPlot& chart);
void showLevelCurves(QCustomPlot& chart, const BenchStudy& study);

}  // namespace tessaron
