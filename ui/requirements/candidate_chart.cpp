// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/requirements/candidate_chart.h"

#include <qcustomplot.h>

#include <QPen>
#include <optional>

#include "studies/text/family_names.h"
#include "ui/charts/chart_limits.h"
#include "ui/charts/chart_series.h"
#include "ui/charts/chart_style.h"
#include "ui/response/family_style.h"

namespace tessaron {
namespace {

// Below twice the attenuation asked for, and some room under it, the curves
// only show how deep the 8th order goes, which the table says.
double lowestShownDb(const RequirementChart& candidates) {
    // The stop ceiling's gain is taken as negative dB: a ceiling of -40 dB puts the lowest auto
    // value at 2 × -40 - 10 = -90 dB.
    return 2 * candidates.stopCeiling.gainDb - 10;
}

// Orders 2 and 4 are dotted and dashed; any other order, the 8th included, is solid.
Qt::PenStyle orderStyle(int order) {
    switch (order) {
        case 2:
            return Qt::DotLine;
        case 4:
            return Qt::DashLine;
        default:
            return Qt::SolidLine;
    }
}

void addCurve(QCustomPlot& chart, const CandidateCurve& curve) {
    // The legend entry joins the family's label and the order's label with a space.
    const QString name = QString::fromUtf8(familyLabel(curve.family).data()) + ' ' +
                         QString::fromStdString(orderLabel(curve.order));
    QCPGraph& graph = addLineSeries(chart, name, familyColour(curve.family));
    // The pen comes back from the series in the family's colour; only its style is changed before
    // it is set again.
    QPen pen = graph.pen();
    pen.setStyle(orderStyle(curve.order));
    graph.setPen(pen);
    setSeriesPoints(graph, curve.points);
    graph.addToLegend();
}

}  // namespace

void setUpCandidateChart(QCustomPlot& chart) {
    ChartLook look = frequencyChartLook(ChartQuantity::Gain);
    look.range = RangeOver::AllSeries;
    setUpHouseChart(chart, look);
    QFont font = chart.font();
    font.setPixelSize(9);
    chart.legend->setFont(font);
    chart.legend->setRowSpacing(-3);
    // A row per family, a column per order, as the table runs.
    chart.legend->setFillOrder(QCPLayoutGrid::foColumnsFirst);
    // Wrapping at the number of orders puts one entry per order on each legend row.
    chart.legend->setWrap(static_cast<int>(kCandidateOrders.size()));
    // The legend sits inside the plot at the lower left, out of the way of the curves.
    chart.axisRect()->insetLayout()->setInsetAlignment(0, Qt::AlignLeft | Qt::AlignBottom);
}

void showCandidateChart(QCustomPlot& chart, const RequirementChart& candidates) {
    // Clearing first makes each call replace the last one's curves and boxes rather than add to
    // them.
    chart.clearGraphs();
    removeLimitBoxes(chart);
    for (const CandidateCurve& curve : candidates.curves) {
        addCurve(chart, curve);
    }
    const bool shown = !candidates.curves.empty();
    // The pass floor's box runs from the lower left up to its edge frequency; the stop ceiling's
    // runs from its edge frequency to the upper right.
    if (shown) {
        addLimitBox(chart, {LimitCorner::LowerLeft, candidates.passFloor.toHz,
                            candidates.passFloor.gainDb});
        addLimitBox(chart, {LimitCorner::UpperRight, candidates.stopCeiling.fromHz,
                            candidates.stopCeiling.gainDb});
    }
    chart.legend->setVisible(shown);
    // Without curves no lowest value is set, so the gain axis ranges on its own.
    setLowestAutoValue(chart, shown ? std::optional(lowestShownDb(candidates)) : std::nullopt);
    redraw(chart);
}

}  // namespace tessaron
