// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/charts/chart_series.h"

#include <QBrush>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "ui/charts/chart_interaction.h"
#include "ui/charts/chart_style.h"

namespace tessaron {

namespace {

constexpr double kPointSize = 3.0;
// Bands lie on a layer of their own below the other series.
const char* const kBandLayer = "bands";
// How much of the band's colour its filling keeps (of 255).
constexpr int kBandFillAlpha = 60;

// A series of points drawn as small dots. The raster engine draws an
// ellipse directly only when its rectangle lies on whole pixels, and through
// a path (stroked and filled, many times slower) otherwise: a design's 10,000
// points were most of a replot. Each dot is put on the nearest whole pixel,
// which moves none by more than half a pixel, and a dot on the very pixel of
// the one before is not drawn again; vector output keeps the exact places.
// The points are those QCPGraph keeps of its data for drawing, placed by
// QCPAxis's own arithmetic with what is the same for every point (the span's
// logarithm on a logarithmic axis) worked out once per drawing rather than
// twice per point.
class PointGraph : public QCPGraph {
  public:
    using QCPGraph::QCPGraph;

  protected:
    void draw(QCPPainter* painter) override {
        if (!drawnOnPixels(*painter) || !selection().isEmpty() || lineStyle() != lsNone ||
            scatterSkip() != 0 || keyAxis()->orientation() != Qt::Horizontal ||
            keyAxis()->rangeReversed() || valueAxis()->rangeReversed() ||
            valueAxis()->scaleType() != QCPAxis::stLinear || mDataContainer->isEmpty() ||
            keyAxis()->range().size() <= 0) {
            QCPGraph::draw(painter);
            return;
        }
        QCPGraphDataContainer::const_iterator begin;
        QCPGraphDataContainer::const_iterator end;
        getVisibleDataBounds(begin, end, QCPDataRange(0, dataCount()));
        if (begin == end) {
            return;
        }
        const Placing at(*this);
        const KeyPlaces* places = keyPlaces(at, begin, end);
        const std::optional<QVector<QPointF>> pixels =
            places != nullptr ? sampled(at, *places, begin) : placed(kept(begin, end));
        if (!pixels) {
            QCPGraph::draw(painter);
            return;
        }
        drawScatterPlot(painter, *pixels, scatterStyle());
    }

    void drawScatterPlot(QCPPainter* painter, const QVector<QPointF>& scatters,
                         const QCPScatterStyle& style) const override {
        if (!drawnOnPixels(*painter)) {
            QCPGraph::drawScatterPlot(painter, scatters, style);
            return;
        }
        applyScattersAntialiasingHint(painter);
        style.applyTo(painter, mPen);
        const double size = style.size();
        const double half = size / 2;
        // On whole pixels with no scaling, every dot is the same pixels: one
        // drawn once and stamped is the same picture at a fraction of the
        // rasterising.
        const std::optional<QPixmap> dot = stamp(*painter, size);
        QPointF last(std::numeric_limits<double>::quiet_NaN(), 0);
        for (const QPointF& point : scatters) {
            const QPointF corner(std::round(point.x() - half), std::round(point.y() - half));
            // Opaque and aliased: a dot drawn again on itself changes nothing.
            if (corner != last) {
                if (dot) {
                    painter->drawPixmap(corner - QPointF(kStampMargin, kStampMargin), *dot);
                } else {
                    painter->drawEllipse(QRectF(corner, QSizeF(size, size)));
                }
                last = corner;
            }
        }
    }

  private:
    // Room round a stamped dot for its pen's half width.
    static constexpr int kStampMargin = 2;

    // The dot as `painter` would draw it at a whole pixel, on a transparent
    // pixmap with kStampMargin round it; none where the painter scales,
    // rotates or moves by part of a pixel, which a stamp would not follow.
    // (A clip holds for a stamp as for the dot itself.)
    static std::optional<QPixmap> stamp(const QCPPainter& painter, double size) {
        const QTransform& t = painter.transform();
        if (t.type() > QTransform::TxTranslate || t.dx() != std::round(t.dx()) ||
            t.dy() != std::round(t.dy()) || painter.device() == nullptr ||
            painter.device()->devicePixelRatioF() != 1.0) {
            return std::nullopt;
        }
        const int side = static_cast<int>(size) + 2 * kStampMargin;
        QPixmap dot(side, side);
        dot.fill(Qt::transparent);
        QPainter onDot(&dot);
        onDot.setRenderHints(painter.renderHints());
        onDot.setPen(painter.pen());
        onDot.setBrush(painter.brush());
        onDot.drawEllipse(QRectF(kStampMargin, kStampMargin, size, size));
        return dot;
    }

    bool drawnOnPixels(const QCPPainter& painter) const {
        const double size = scatterStyle().size();
        return scatterStyle().shape() == QCPScatterStyle::ssCircle && size == std::round(size) &&
               !painter.modes().testFlag(QCPPainter::pmVectorized) &&
               scatterStyle().brush().isOpaque() && scatterStyle().pen().color().alpha() == 255;
    }

    // QCPAxis's placing of keys and values, by its own operations, with what
    // is the same for every point (on a logarithmic key axis the span's ratio
    // and logarithm) worked out once per drawing rather than on every call.
    struct Placing {
        bool logarithmic;
        double keyLower, keyUpper, keySpan, keyRatio, keyWidth, keyLeft;
        double valueLower, valueUpper, valueSpan, valueHeight, valueBottom;

        explicit Placing(const QCPGraph& graph)
            : logarithmic(graph.keyAxis()->scaleType() == QCPAxis::stLogarithmic),
              keyLower(graph.keyAxis()->range().lower),
              keyUpper(graph.keyAxis()->range().upper),
              keySpan(logarithmic ? std::log(keyUpper / keyLower) : keyUpper - keyLower),
              keyRatio(keyUpper / keyLower),
              keyWidth(graph.keyAxis()->axisRect()->width()),
              keyLeft(graph.keyAxis()->axisRect()->left()),
              valueLower(graph.valueAxis()->range().lower),
              valueUpper(graph.valueAxis()->range().upper),
              valueSpan(valueUpper - valueLower),
              valueHeight(graph.valueAxis()->axisRect()->height()),
              valueBottom(graph.valueAxis()->axisRect()->bottom()) {}

        bool valid() const { return !logarithmic || (keyLower > 0.0 && keyUpper > 0.0); }
        double keyPixel(double key) const {
            return logarithmic ? std::log(key / keyLower) / keySpan * keyWidth + keyLeft
                               : (key - keyLower) / keySpan * keyWidth + keyLeft;
        }
        double keyAt(double pixel) const {
            return logarithmic ? std::pow(keyRatio, (pixel - keyLeft) / keyWidth) * keyLower
                               : (pixel - keyLeft) / keyWidth * keySpan + keyLower;
        }
        double valuePixel(double value) const {
            return valueBottom - (value - valueLower) / valueSpan * valueHeight;
        }
    };

    // What of kept()'s choice hangs on the keys and the key axis alone: each
    // visible point's pixel column and where each pixel's column of points
    // starts. A new design on the same frequencies and axis, the usual
    // "Calc", takes them as they are and places only its values.
    struct KeyPlaces {
        std::vector<double> keys;
        double lower = 0, upper = 0, width = 0, left = 0;
        bool logarithmic = false;
        std::vector<double> pixels;  // of each key
        std::vector<int> starts;     // each column's first point, then the count

        bool holds(const Placing& at, QCPGraphDataContainer::const_iterator begin,
                   QCPGraphDataContainer::const_iterator end) const {
            return at.keyLower == lower && at.keyUpper == upper && at.keyWidth == width &&
                   at.keyLeft == left && at.logarithmic == logarithmic &&
                   std::equal(begin, end, keys.begin(), keys.end(),
                              [](const QCPGraphData& d, double key) { return d.key == key; });
        }
    };

    // The key places of [begin, end), worked out where the last drawing's do
    // not hold; none where kept() would not sample by pixel columns (fewer
    // than two points a pixel, or sampling off) or a key has no place on a
    // logarithmic axis.
    const KeyPlaces* keyPlaces(const Placing& at, QCPGraphDataContainer::const_iterator begin,
                               QCPGraphDataContainer::const_iterator end) const {
        const int count = int(end - begin);
        if (!at.valid() || !adaptiveSampling() ||
            count < 2 * int(std::abs(at.keyPixel(begin->key) - at.keyPixel((end - 1)->key))) + 2 ||
            (at.logarithmic && !(begin->key > 0.0))) {
            return nullptr;
        }
        if (places_.holds(at, begin, end)) {
            return &places_;
        }
        KeyPlaces p{{}, at.keyLower, at.keyUpper, at.keyWidth, at.keyLeft, at.logarithmic, {}, {}};
        p.keys.reserve(static_cast<std::size_t>(count));
        p.pixels.reserve(static_cast<std::size_t>(count));
        for (auto it = begin; it != end; ++it) {
            p.keys.push_back(it->key);
            p.pixels.push_back(at.keyPixel(it->key));
        }
        const auto startAt = [&at](double key) { return at.keyAt(int(at.keyPixel(key))); };
        double startKey = startAt(begin->key);
        double epsilon = std::abs(startKey - at.keyAt(at.keyPixel(startKey) + 1.0));
        p.starts.push_back(0);
        for (int i = 1; i < count; ++i) {
            const double key = p.keys[static_cast<std::size_t>(i)];
            if (!(key < startKey + epsilon)) {
                p.starts.push_back(i);
                startKey = startAt(key);
                if (at.logarithmic) {
                    epsilon = std::abs(startKey - at.keyAt(at.keyPixel(startKey) + 1.0));
                }
            }
        }
        p.starts.push_back(count);
        places_ = std::move(p);
        return &places_;
    }

    mutable KeyPlaces places_;

    // The points QCPGraph::getOptimizedScatterData keeps of [begin, end),
    // with neither scatter skip nor a reversed key axis, where they are:
    // of each pixel's column its highest and lowest and enough between them
    // for a point every four pixels of its height. The same choice by the
    // same arithmetic.
    static QVector<QPointF> sampled(const Placing& at, const KeyPlaces& places,
                                    QCPGraphDataContainer::const_iterator begin) {
        QVector<QPointF> pixels;
        pixels.reserve(static_cast<qsizetype>(places.keys.size()));
        const double lowest = at.valueLower;
        const double highest = at.valueUpper;
        const auto within = [lowest, highest](double value) {
            return value > lowest && value < highest;
        };
        const auto keep = [&](int i) {
            const double value = (begin + i)->value;
            if (within(value)) {
                pixels.append(
                    QPointF(places.pixels[static_cast<std::size_t>(i)], at.valuePixel(value)));
            }
        };
        for (std::size_t column = 0; column + 1 < places.starts.size(); ++column) {
            const int first = places.starts[column];
            const int stop = places.starts[column + 1];
            const int inColumn = stop - first;
            if (inColumn < 2) {
                keep(first);
                continue;
            }
            int lowestAt = first;
            int highestAt = first;
            double least = (begin + first)->value;
            double most = least;
            for (int i = first + 1; i < stop; ++i) {
                const double value = (begin + i)->value;
                if (value < least && within(value)) {
                    least = value;
                    lowestAt = i;
                } else if (value > most && within(value)) {
                    most = value;
                    highestAt = i;
                }
            }
            const double valuePixels = std::abs(at.valuePixel(least) - at.valuePixel(most));
            const int modulo = std::max(1, qRound(inColumn / (valuePixels / 4.0)));
            for (int i = first; i < stop; ++i) {
                if ((i - first) % modulo == 0 || i == lowestAt || i == highestAt) {
                    keep(i);
                }
            }
        }
        return pixels;
    }

    // The points QCPGraph keeps of [begin, end) where it does not sample by
    // pixel columns.
    QVector<QCPGraphData> kept(QCPGraphDataContainer::const_iterator begin,
                               QCPGraphDataContainer::const_iterator end) const {
        QVector<QCPGraphData> kept;
        getOptimizedScatterData(&kept, begin, end);
        return kept;
    }

    // Each point where QCPGraph::getScatters puts it; none where a value is
    // missing or a key has no place on a logarithmic axis.
    std::optional<QVector<QPointF>> placed(const QVector<QCPGraphData>& points) const {
        const Placing at(*this);
        if (!at.valid()) {
            return std::nullopt;
        }
        QVector<QPointF> pixels(points.size());
        QPointF* pixel = pixels.data();
        for (const QCPGraphData& point : points) {
            if (std::isnan(point.value) || (at.logarithmic && !(point.key > 0.0))) {
                return std::nullopt;
            }
            *pixel++ = QPointF(at.keyPixel(point.key), at.valuePixel(point.value));
        }
        return pixels;
    }
};

QCPGraph& addSeries(QCustomPlot& chart, const QString& name, bool points = false) {
    QCPGraph* graph = points ? new PointGraph(chart.xAxis, chart.yAxis) : chart.addGraph();
    graph->setName(name);
    graph->setSelectable(QCP::stNone);
    graph->removeFromLegend();
    return *graph;
}

QCPGraph& seriesNamed(const QCustomPlot& chart, const QString& name) {
    QCPGraph* graph = findSeries(chart, name);
    if (graph == nullptr) {
        throw std::invalid_argument("The chart has no series " + name.toStdString());
    }
    return *graph;
}

// The points as the chart keeps them: sorted by key, finite, and on a
// logarithmic key axis without the keys it cannot show.
QVector<QCPGraphData> graphData(const QCPGraph& graph, const std::vector<PlotPoint>& points) {
    const bool positiveKeysOnly = graph.keyAxis()->scaleType() == QCPAxis::stLogarithmic;
    // Written through a pointer and cut to size once: appending point by point
    // checked the vector's sharing and room 10,000 times a "Calc".
    QVector<QCPGraphData> data(static_cast<qsizetype>(points.size()));
    QCPGraphData* kept = data.data();
    for (const PlotPoint& point : points) {
        if (std::isfinite(point.x) && std::isfinite(point.y) &&
            (!positiveKeysOnly || point.x > 0.0)) {
            *kept++ = QCPGraphData(point.x, point.y);
        }
    }
    data.resize(kept - data.data());
    const auto byKey = [](const QCPGraphData& a, const QCPGraphData& b) { return a.key < b.key; };
    if (!std::is_sorted(data.cbegin(), data.cend(), byKey)) {
        std::stable_sort(data.begin(), data.end(), byKey);
    }
    return data;
}

// The pieces as graphData keeps each, with a point without a value between two
// of them: the one place a line or a fill is broken on purpose.
QVector<QCPGraphData> piecewiseData(const QCPGraph& graph, const CurvePieces& pieces) {
    QVector<QCPGraphData> data;
    for (const std::vector<PlotPoint>& piece : pieces) {
        const QVector<QCPGraphData> part = graphData(graph, piece);
        if (part.isEmpty()) {
            continue;
        }
        if (!data.isEmpty()) {
            data.append(QCPGraphData(part.front().key, std::numeric_limits<double>::quiet_NaN()));
        }
        data.append(part);
    }
    return data;
}

void replotReading(QCustomPlot& chart) {
    if (ChartInteraction* interaction = ChartInteraction::of(chart)) {
        // A readout left up over the old points would read them still.
        interaction->refreshReadout();
    }
    chart.replot();
}

// After `changed` got new points. Only the first series moves the range.
void redraw(QCustomPlot& chart, const QCPGraph& changed) {
    if (chart.graph(0) == &changed) {
        autoScale(chart);
    }
    replotReading(chart);
}

}  // namespace

void setSeriesPoints(QCPGraph& graph, const std::vector<PlotPoint>& points) {
    graph.data()->set(graphData(graph, points), true);
}

void redraw(QCustomPlot& chart) {
    autoScale(chart);
    replotReading(chart);
}

QCPGraph* findSeries(const QCustomPlot& chart, const QString& name) {
    for (int i = 0; i < chart.graphCount(); ++i) {
        if (chart.graph(i)->name() == name) {
            return chart.graph(i);
        }
    }
    return nullptr;
}

QCPGraph& addPointSeries(QCustomPlot& chart, const QString& name, std::optional<QColor> colour) {
    QCPGraph& graph = addSeries(chart, name, true);
    const QColor shown = colour.value_or(graph.pen().color());
    graph.setPen(QPen(shown));
    graph.setLineStyle(QCPGraph::lsNone);
    graph.setScatterStyle(
        QCPScatterStyle(QCPScatterStyle::ssCircle, QPen(shown), QBrush(shown), kPointSize));
    return graph;
}

QCPGraph& addLineSeries(QCustomPlot& chart, const QString& name, const QColor& colour) {
    QCPGraph& graph = addSeries(chart, name);
    graph.setPen(QPen(colour, 1.5));
    graph.setLineStyle(QCPGraph::lsLine);
    return graph;
}

QCPGraph& addBand(QCustomPlot& chart, const QString& name, const QColor& colour) {
    if (chart.layer(kBandLayer) == nullptr) {
        chart.addLayer(kBandLayer, chart.layer("main"), QCustomPlot::limBelow);
    }
    QColor fill = colour;
    fill.setAlpha(kBandFillAlpha);
    // The lower edge has no name: it is found through the upper one.
    QCPGraph& lower = addSeries(chart, QString());
    QCPGraph& upper = addSeries(chart, name);
    for (QCPGraph* graph : {&lower, &upper}) {
        graph->setLayer(kBandLayer);
        graph->setPen(QPen(colour, 0));
        graph->setLineStyle(QCPGraph::lsLine);
    }
    upper.setBrush(fill);
    upper.setChannelFillGraph(&lower);
    return upper;
}

bool removeSeries(QCustomPlot& chart, const QString& name) {
    QCPGraph* graph = findSeries(chart, name);
    if (graph == nullptr) {
        return false;
    }
    if (QCPGraph* lower = graph->channelFillGraph()) {
        chart.removeGraph(lower);
    }
    chart.removeGraph(graph);
    return true;
}

// ChartSeries

ChartSeries::ChartSeries(QCustomPlot& chart, const QString& name)
    : chart_(chart), graph_(&seriesNamed(chart, name)) {}

void ChartSeries::doClear() {
    graph_->data()->clear();
    points_.clear();
    stale_ = true;
}

void ChartSeries::doSetPoints(std::vector<PlotPoint> points) {
    setSeriesPoints(*graph_, points);
    points_ = std::move(points);
    redraw(chart_, *graph_);
    stale_ = false;
}

void ChartSeries::setPieces(const CurvePieces& pieces) {
    graph_->data()->set(piecewiseData(*graph_, pieces), true);
    points_.clear();
    for (const std::vector<PlotPoint>& piece : pieces) {
        points_.insert(points_.end(), piece.begin(), piece.end());
    }
    redraw(chart_, *graph_);
    stale_ = false;
}

void ChartSeries::flush() {
    if (stale_) {
        redraw(chart_, *graph_);
        stale_ = false;
    }
}

// ChartBand

ChartBand::ChartBand(QCustomPlot& chart, const QString& name)
    : chart_(chart), upper_(&seriesNamed(chart, name)), lower_(upper_->channelFillGraph()) {
    if (lower_ == nullptr) {
        throw std::invalid_argument("The series " + name.toStdString() + " is not a band");
    }
}

void ChartBand::clear() {
    upper_->data()->clear();
    lower_->data()->clear();
    chart_.replot();
}

void ChartBand::setPoints(std::vector<PlotPoint> lower, std::vector<PlotPoint> upper) {
    setPieces(CurvePieces{std::move(lower)}, CurvePieces{std::move(upper)});
}

void ChartBand::setPieces(const CurvePieces& lower, const CurvePieces& upper) {
    lower_->data()->set(piecewiseData(*lower_, lower), true);
    upper_->data()->set(piecewiseData(*upper_, upper), true);
    redraw(chart_, *upper_);
}

}  // namespace tessaron
