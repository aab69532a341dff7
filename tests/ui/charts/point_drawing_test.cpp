// SPDX-License-Identifier: GPL-3.0-or-later

// A design's points drawn as the chart drew them before its own drawing of
// them: the same picture to the pixel.
#include <gtest/gtest.h>

#include <qcustomplot.h>

#include <QImage>
#include <cmath>
#include <vector>

#include "ui/charts/chart_series.h"
#include "ui/charts/chart_style.h"

namespace tessaron {
namespace {

// The points as QCPGraph samples and places them, each dot on its nearest
// whole pixel: the drawing before the chart placed them itself.
class ReferenceGraph : public QCPGraph {
  public:
    using QCPGraph::QCPGraph;

  protected:
    void drawScatterPlot(QCPPainter* painter, const QVector<QPointF>& scatters,
                         const QCPScatterStyle& style) const override {
        applyScattersAntialiasingHint(painter);
        style.applyTo(painter, mPen);
        const double size = style.size();
        for (const QPointF& point : scatters) {
            painter->drawEllipse(QRectF(std::round(point.x() - size / 2),
                                        std::round(point.y() - size / 2), size, size));
        }
    }
};

struct DrawingCase {
    const char* name;
    ChartQuantity quantity;
    // Keys from 10^first to 10^last decades, log spaced, or linear when false.
    bool logSpaced;
    // The key range zoomed to, or none for the automatic range.
    double zoomLower;
    double zoomUpper;
    // Drawn first with another design on the same keys, as a second "Calc"
    // draws: the chart keeps where the keys go from the drawing before.
    bool afterAnother = false;
};

std::vector<PlotPoint> designShape(ChartQuantity quantity, bool logSpaced) {
    std::vector<PlotPoint> points;
    for (int k = 0; k < 10000; ++k) {
        const double f = logSpaced ? std::pow(10.0, 1.0 + 4.0 * k / 9999.0) : 10.0 + 9.0 * k;
        const double ratio = f / 1000.0;
        points.push_back(
            {f, quantity == ChartQuantity::Gain
                    ? -10.0 * std::log10(1.0 + std::pow(ratio, 16.0))
                    : std::remainder(-180.0 * std::atan(ratio) * 8.0 / 3.14159, 360.0)});
    }
    return points;
}

QImage drawn(ChartQuantity quantity, const std::vector<PlotPoint>& points, const DrawingCase& c,
             bool reference) {
    QCustomPlot chart;
    chart.resize(339, 210);
    setUpChart(chart, quantity, "Series1");
    if (c.afterAnother && !reference) {
        std::vector<PlotPoint> another = points;
        for (PlotPoint& p : another) {
            p.y = 0.5 * p.y - 3.0;
        }
        ChartSeries(chart, "Series1").setPoints(another);
        chart.toPixmap(339, 210);
    }
    ChartSeries(chart, "Series1").setPoints(points);
    if (reference) {
        QCPGraph& own = *chart.graph(0);
        auto* before = new ReferenceGraph(chart.xAxis, chart.yAxis);
        before->setPen(own.pen());
        before->setLineStyle(own.lineStyle());
        before->setScatterStyle(own.scatterStyle());
        before->setData(own.data());
        chart.removeGraph(&own);
    }
    if (c.zoomLower > 0) {
        chart.xAxis->setRange(c.zoomLower, c.zoomUpper);
    }
    return chart.toPixmap(339, 210).toImage();
}

TEST(PointDrawing, IsThePictureOfBeforeToThePixel) {
    const DrawingCase cases[] = {
        {"gain, log spaced", ChartQuantity::Gain, true, 0, 0},
        {"phase, log spaced", ChartQuantity::Phase, true, 0, 0},
        {"gain, linear spaced", ChartQuantity::Gain, false, 0, 0},
        {"phase, linear spaced", ChartQuantity::Phase, false, 0, 0},
        {"gain zoomed about fc", ChartQuantity::Gain, true, 700, 1500},
        {"phase zoomed out", ChartQuantity::Phase, true, 1, 1e6},
        {"gain after another design", ChartQuantity::Gain, true, 0, 0, true},
        {"phase after another design", ChartQuantity::Phase, true, 0, 0, true},
        {"gain zoomed after the whole", ChartQuantity::Gain, true, 700, 1500, true},
    };
    for (const DrawingCase& c : cases) {
        const std::vector<PlotPoint> points = designShape(c.quantity, c.logSpaced);
        const QImage now = drawn(c.quantity, points, c, false);
        const QImage before = drawn(c.quantity, points, c, true);
        ASSERT_EQ(now.size(), before.size()) << c.name;
        int differing = 0;
        int dark = 0;
        for (int y = 0; y < now.height(); ++y) {
            for (int x = 0; x < now.width(); ++x) {
                differing += now.pixel(x, y) != before.pixel(x, y) ? 1 : 0;
                dark += qGray(now.pixel(x, y)) < 160 ? 1 : 0;
            }
        }
        EXPECT_EQ(differing, 0) << c.name;
        // The points are there to compare.
        EXPECT_GT(dark, 500) << c.name;
    }
}

}  // namespace
}  // namespace tessaron
