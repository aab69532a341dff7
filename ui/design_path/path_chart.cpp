// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/design_path/path_chart.h"

#include <qcustomplot.h>

#include <QPen>
#include <algorithm>
#include <vector>

#include "ui/charts/chart_series.h"
#include "ui/charts/chart_style.h"
#include "ui/response/response_looks.h"
#include "ui/response/seconds_text.h"

namespace tessaron {
namespace {

// Sets up and fills three charts for a design path study: gain with the standard values and zero
// markers, group delay, and step response. Each setUp function styles a chart and adds the named
// line series. The matching show function later finds that series by the same name, so setUp must
// run on a chart before show does. Every show function replaces its curves' points from the study
// and then redraws.
const QString kCurve = QStringLiteral("Design path");
const QString kStandard = QStringLiteral("Standard values");
const QString kDelay = QStringLiteral("Group delay");
const QString kStep = QStringLiteral("Step response");

// A notch's depth says nothing a designer reads: the chart goes no lower
// than this far below the pass band.
constexpr double kShownDepthDb = 120;

// A straight line through (hz, 0) and (hz, 1) is vertical and spans the whole chart at that
// frequency, whatever the y range.
void markZero(QCustomPlot& chart, double hz) {
    auto* line = new QCPItemStraightLine(&chart);
    line->point1->setCoords(hz, 0);
    line->point2->setCoords(hz, 1);
    QPen pen(QColor(90, 90, 90));
    pen.setStyle(Qt::DashLine);
    line->setPen(pen);
}

// The named series' points: y[i] at x[i], as many as y has.
void setCurve(QCustomPlot& chart, const QString& name, const std::vector<double>& x,
              const std::vector<double>& y) {
    // Reads x[i] for every index of y, so x must hold at least as many values as y.
    std::vector<PlotPoint> points;
    points.reserve(y.size());
    for (std::size_t i = 0; i < y.size(); ++i) {
        points.push_back({x[i], y[i]});
    }
    setSeriesPoints(*findSeries(chart, name), points);
}

}  // namespace

void setUpPathChart(QCustomPlot& chart) {
    // The gain chart has two series, the design's curve and its standard values. Only these two
    // names can be shown on it.
    setUpHouseChart(chart, frequencyChartLook(ChartQuantity::Gain));
    addLineSeries(chart, kCurve, QColor(200, 30, 30));
    // Green, as the Build window draws the standard values on a tab.
    addLineSeries(chart, kStandard, QColor(0, 150, 0));
}

void showPathChart(QCustomPlot& chart, const DesignPathStudy& study) {
    // Zero lines are items, not series. Without this clear, every show would add its lines on top
    // of the previous ones.
    chart.clearItems();
    setCurve(chart, kCurve, study.frequencies, study.gainDb);
    setCurve(chart, kStandard, study.frequencies, study.standardGainDb);
    for (const double zero : study.zeroFrequencies) {
        markZero(chart, zero);
    }
    // With no gain values the peak is taken as 0 dB, giving a floor of −120. A peak of 3 dB gives
    // a floor of −117 dB.
    const double top = study.gainDb.empty() ? 0 : std::ranges::max(study.gainDb);
    setLowestAutoValue(chart, top - kShownDepthDb);
    redraw(chart);
}

void setUpPathDelayChart(QCustomPlot& chart) {
    setUpHouseChart(chart, groupDelayLook());
    addLineSeries(chart, kDelay, QColor(200, 30, 30));
}

void showPathDelay(QCustomPlot& chart, const DesignPathStudy& study) {
    // Only series are replaced here. This chart gets no items, so nothing needs clearing.
    setCurve(chart, kDelay, study.frequencies, study.delaySeconds);
    redraw(chart);
}

void setUpPathStepChart(QCustomPlot& chart) {
    setUpHouseChart(chart, stepResponseLook());
    // The x axis of this chart is time, so its ticks come from SecondsTicker rather than the house
    // look's ticker.
    chart.xAxis->setTicker(QSharedPointer<SecondsTicker>::create());
    addLineSeries(chart, kStep, QColor(200, 30, 30));
}

void showPathStep(QCustomPlot& chart, const DesignPathStudy& study) {
    setCurve(chart, kStep, study.stepTimes, study.stepValues);
    redraw(chart);
}

}  // namespace tessaron
