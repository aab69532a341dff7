// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/noise_levels/noise_levels_charts.h"

#include <qcustomplot.h>

#include <algorithm>
#include <array>

#include "ui/charts/chart_series.h"
#include "ui/charts/chart_style.h"
#include "ui/charts/chart_text.h"

namespace tessaron {
namespace {

// Draws a bench study on two QCustomPlot charts: a fixed pair of noise series, and a set of level
// series rebuilt per op-amp. Each setUp function styles its chart once, and each show function
// refills it from a BenchStudy. showNoiseCurves writes to graphs 0 and 1, so setUpNoiseChart must
// run first. Densities arrive in V/√Hz and are scaled to nanovolts only for plotting.
constexpr double kNanovolts = 1e9;
const QString kClipSeries = QStringLiteral("Clips");

// One colour per op-amp, as far apart as eight can be.
constexpr std::array<QRgb, 8> kOutputColours{0x1f77b4, 0xd62728, 0x2ca02c, 0x9467bd,
                                             0xff7f0e, 0x17becf, 0x8c564b, 0x7f7f7f};

// Pairs each value with the frequency at the same index, times scale. The loop walks the values'
// length, so frequencies must be at least as long.
std::vector<PlotPoint> points(const BenchCurve& curve, double scale) {
    std::vector<PlotPoint> p;
    p.reserve(curve.values.size());
    for (std::size_t i = 0; i < curve.values.size(); ++i) {
        p.push_back({curve.frequencies[i], curve.values[i] * scale});
    }
    return p;
}

// Inset element 0 is where QCustomPlot puts its legend by default, so this pins the legend to the
// plot's bottom-left corner in 10-pixel text.
void showLegend(QCustomPlot& chart, bool shown) {
    chart.legend->setVisible(shown);
    QFont font = chart.font();
    font.setPixelSize(10);
    chart.legend->setFont(font);
    chart.axisRect()->insetLayout()->setInsetAlignment(0, Qt::AlignBottom | Qt::AlignLeft);
}

}  // namespace

void setUpNoiseChart(QCustomPlot& chart) {
    setUpHouseChart(chart, {QStringLiteral("<Noise density, nV/√Hz>"), KeyAxis::Frequency,
                            QSharedPointer<QCPAxisTickerLog>::create(),
                            [](double hertz, double value, const QLocale& locale) {
                                return frequencyText(hertz, locale) + ", " +
                                       engineeringNumber(value, locale) + " nV/√Hz";
                            }});
    // The log ticker comes from the setup above. "gb" gives general notation with beautified
    // powers of ten.
    chart.yAxis->setScaleType(QCPAxis::stLogarithmic);
    chart.yAxis->setNumberFormat(QStringLiteral("gb"));
    addLineSeries(chart, QStringLiteral("Output"), QColor(Qt::red)).addToLegend();
    addLineSeries(chart, QStringLiteral("Input-referred"), QColor(Qt::blue)).addToLegend();
    // Stays hidden until showNoiseCurves finds output values.
    showLegend(chart, false);
}

void showNoiseCurves(QCustomPlot& chart, const BenchStudy& study) {
    setSeriesPoints(*chart.graph(0), points(study.outputNoise, kNanovolts));
    setSeriesPoints(*chart.graph(1), points(study.inputNoise, kNanovolts));
    const bool any = !study.outputNoise.values.empty();
    showLegend(chart, any);
    if (any) {
        // Over the output's decades: the input-referred density rises without
        // end above fc, where the gain falls.
        const auto [low, high] = std::ranges::minmax(study.outputNoise.values);
        // With no input-referred values, falling back to the output maximum leaves the range to
        // the output alone. Example: an output of 10 to 40 nV and an input minimum of 5 nV give a
        // y range of 2.5 to 160 nV.
        const double inputLow =
            study.inputNoise.values.empty() ? high : std::ranges::min(study.inputNoise.values);
        chart.xAxis->setRange(study.outputNoise.frequencies.front(),
                              study.outputNoise.frequencies.back());
        chart.yAxis->setRange(std::min(low, inputLow) * kNanovolts / 2,
                              std::max(high, inputLow) * kNanovolts * 4);
    }
}

void setUpLevelChart(QCustomPlot& chart) {
    setUpHouseChart(chart, {QStringLiteral("<Op-amp outputs, V peak>"), KeyAxis::Frequency, nullptr,
                            [](double hertz, double value, const QLocale& locale) {
                                return frequencyText(hertz, locale) + ", " +
                                       locale.toString(value, 'g', 4) + " V";
                            },
                            RangeOver::AllSeries});
    showLegend(chart, false);
}

void showLevelCurves(QCustomPlot& chart, const BenchStudy& study) {
    // Graphs are rebuilt on every call because the number of op-amps can differ between studies.
    // Colours repeat after the eighth output.
    chart.clearGraphs();
    for (std::size_t i = 0; i < study.outputs.size(); ++i) {
        const BenchCurve& curve = study.outputs[i];
        QCPGraph& graph = addLineSeries(chart, QString::fromStdString(curve.name),
                                        QColor(kOutputColours[i % kOutputColours.size()]));
        setSeriesPoints(graph, points(curve, 1));
        graph.addToLegend();
    }
    // The clip level is drawn as a dashed horizontal line across the first output's frequency
    // span, so it needs at least one output that has frequencies.
    if (study.clipLevel && !study.outputs.empty() && !study.outputs.front().frequencies.empty()) {
        const BenchCurve& first = study.outputs.front();
        QCPGraph& clip = addLineSeries(chart, kClipSeries, QColor(Qt::black));
        clip.setPen(QPen(Qt::black, 1, Qt::DashLine));
        setSeriesPoints(clip, {{first.frequencies.front(), *study.clipLevel},
                               {first.frequencies.back(), *study.clipLevel}});
        clip.setName(QStringLiteral("Clips"));
        clip.addToLegend();
    }
    showLegend(chart, chart.graphCount() > 0);
    // autoScale fits the axes to every graph. The lower bound is then forced to zero, so
    // amplitudes are read from zero.
    autoScale(chart);
    if (chart.graphCount() > 0) {
        chart.yAxis->setRangeLower(0);
    }
}

}  // namespace tessaron
