// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/response/response_window.h"

#include <qcustomplot.h>

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>
#include <exception>
#include <variant>

#include "studies/design_path/path_families.h"
#include "ui/charts/chart_series.h"
#include "ui/charts/chart_style.h"
#include "ui/charts/utf8_text.h"
#include "ui/charts/window_fit.h"
#include "ui/response/family_style.h"
#include "ui/response/response_figures.h"
#include "ui/response/response_looks.h"
#include "ui/response/seconds_text.h"
#include "ui/tab_feed/followed_design.h"
#include "ui/tab_feed/tab_feed.h"
#include "ui/tab_feed/undo_actions.h"

namespace tessaron {
namespace {

// These are the minimum size of each chart; the two charts stacked need at least 560 by 560
// pixels.
constexpr int kChartWidth = 560;
constexpr int kChartHeight = 280;

// Each chart gets its house look before any curve is added; its object name lets the chart be
// found by name.
QCustomPlot* newChart(QWidget* parent, const QString& name, const ChartLook& look) {
    auto* chart = new QCustomPlot(parent);
    chart->setObjectName(name);
    chart->setMinimumSize(kChartWidth, kChartHeight);
    setUpHouseChart(*chart, look);
    return chart;
}

void addCurve(QCustomPlot& chart, const QString& name, const QColor& colour,
              const std::vector<PlotPoint>& points) {
    // Each curve joins the legend at once; placeLegend decides afterwards, once every family is
    // in, whether the legend is visible.
    QCPGraph& graph = addLineSeries(chart, name, colour);
    setSeriesPoints(graph, points);
    graph.addToLegend();
}

// The legend goes where the curves are not: low on the right, where the delay
// has fallen off and a step that rises has settled above it; a step that
// settles at -1 leaves the top free instead.
void placeLegend(QCustomPlot& chart, bool shown, Qt::Alignment corner) {
    chart.legend->setVisible(shown);
    if (!shown) {
        return;
    }
    // A 10-pixel font and no row spacing keep a legend of several families small beside the
    // curves.
    QFont font = chart.font();
    font.setPixelSize(10);
    chart.legend->setFont(font);
    chart.legend->setRowSpacing(0);
    chart.axisRect()->insetLayout()->setInsetAlignment(0, corner);
}

}  // namespace

// The constructor draws nothing: the charts stay empty until refresh() runs.
ResponseWindow::ResponseWindow(const CoefficientTables& tables, const TabFeed& feed,
                               TopologyKind topology, const QString& tabCaption, QWidget* parent)
    : QWidget(parent, Qt::Window),
      tables_(tables),
      tabCaption_(tabCaption),
      feed_(feed),
      topology_(topology) {
    setWindowTitle(QStringLiteral("Tessaron — Response, ") + tabCaption);
    setObjectName(QStringLiteral("Response"));

    delayChart_ = newChart(this, QStringLiteral("DelayChart"), groupDelayLook());
    stepChart_ = newChart(this, QStringLiteral("StepChart"), stepResponseLook());
    // This puts second ticks on the step chart's time axis, which its look leaves without a
    // ticker.
    stepChart_->xAxis->setTicker(QSharedPointer<SecondsTicker>::create());

    compare_ = new QCheckBox(QStringLiteral("Compare families"), this);
    figures_ = new QTableWidget(this);
    figures_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Figures cannot be edited, but a contiguous block can still be selected.
    figures_->setSelectionMode(QAbstractItemView::ContiguousSelection);
    figures_->setFocusPolicy(Qt::NoFocus);
    figures_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // There is one fixed row per figure name; only the columns change with the families shown.
    figures_->setRowCount(static_cast<int>(figureNames().size()));
    figures_->setVerticalHeaderLabels(figureNames());
    figures_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    figures_->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    message_ = new QLabel(this);
    message_->setObjectName(QStringLiteral("ResponseMessage"));
    message_->setWordWrap(true);
    message_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* charts = new QVBoxLayout;
    charts->addWidget(delayChart_);
    charts->addWidget(stepChart_);
    auto* side = new QVBoxLayout;
    side->addWidget(compare_);
    side->addWidget(figures_, 1);
    side->addWidget(message_);
    // The layout goes on scrolledContent(*this) rather than on the window itself; the charts take
    // three parts of spare width to the side's two.
    auto* layout = new QHBoxLayout(&scrolledContent(*this));
    layout->addLayout(charts, 3);
    layout->addLayout(side, 2);

    // Toggling the box redraws at once, with one family or with several.
    connect(compare_, &QCheckBox::toggled, this, [this] { refresh(); });
    // The design path's design, where the tab's companions follow it, as
    // it is edited; a hidden window when it is shown again.
    connect(&feed, &TabFeed::documentChanged, this,
            [this](TopologyKind changed, DocumentParts parts) {
                // Only a change to this tab's document that touches the followed design matters;
                // followedPath_ from the last refresh says which design that is.
                if (changed != topology_ ||
                    !changesFollowedDesign(feed_.document(topology_), parts, followedPath_)) {
                    return;
                }
                if (isVisible()) {
                    refresh();
                } else {
                    // The work waits: showEvent redraws the window when it next appears.
                    stale_ = true;
                }
            });
    // Edits of the tab made elsewhere step back from here too, as from every
    // window of the tab.
    undoActions_ = addUndoActions(*this, feed.undoStack(topology));
}

QString ResponseWindow::message() const {
    return message_->text();
}

void ResponseWindow::showEvent(QShowEvent* event) {
    if (stale_) {
        refresh();
    }
    QWidget::showEvent(event);
}

void ResponseWindow::refresh() {
    // This is cleared first, so a refresh from any cause also settles a pending one.
    stale_ = false;
    const auto path = followedPath(feed_, topology_);
    // The documentChanged filter uses this to know whether the path's design or the tab's design
    // is followed.
    followedPath_ = path != nullptr;
    if (path) {
        showPath(*path);
        return;
    }
    const TabDesign* design = feed_.lastDesign(topology_);
    if (design == nullptr) {
        showNothing(
            QStringLiteral("No design yet: \"Calc\" on the %1 tab makes one.").arg(tabCaption_));
        return;
    }
    // A design with no parts comes from a "Calc" that stopped, and its stopReason is shown.
    if (!design->parts) {
        showNothing(QStringLiteral("The last \"Calc\" stopped, so there is no design to show: ") +
                    design->stopReason);
        return;
    }
    // Any exception while sizing or computing the families leaves empty charts and its text as the
    // message.
    try {
        const SizedDesign sized{design->topology, design->method,  design->family,
                                design->order,    design->request, *design->parts};
        std::vector<ShownFamily> shown;
        // The compare box decides whether more than the design's own family is returned; each
        // outcome is moved into the shown list.
        for (FamilyDelayAndStep& family :
             delayAndStepOfFamilies(tables_, sized, compare_->isChecked())) {
            shown.push_back({familyName(family.family), familyColour(family.family),
                             std::move(family.outcome)});
        }
        showFamilies(shown);
    } catch (const std::exception& error) {
        showNothing(QStringLiteral("Cannot show the delay and step response: ") +
                    QString::fromUtf8(error.what()));
    }
}

void ResponseWindow::showPath(const DesignPathStudy& path) {
    // With no prototype, the message is the path's failure; when that is empty and there are
    // problems, it is the first problem's message.
    if (!path.prototype) {
        showNothing(QStringLiteral("The design path has no design to show: ") +
                    qText(path.failure.empty() && !path.problems.empty()
                              ? path.problems.front().message
                              : path.failure));
        return;
    }
    std::vector<ShownFamily> shown;
    for (PathFamilyDelayAndStep& family :
         pathDelayAndStep(*path.prototype, compare_->isChecked())) {
        shown.push_back({qText(captionOf(family.family)), familyColour(family.family),
                         std::move(family.outcome)});
    }
    showFamilies(shown);
}

void ResponseWindow::clearCharts() {
    for (QCustomPlot* chart : {delayChart_, stepChart_}) {
        chart->clearGraphs();
    }
}

void ResponseWindow::showNothing(const QString& why) {
    clearCharts();
    // Each chart is cleared and redrawn with its legend hidden, and the figures lose every column,
    // so only the message remains.
    for (QCustomPlot* chart : {delayChart_, stepChart_}) {
        placeLegend(*chart, false, {});
        redraw(*chart);
    }
    figures_->setColumnCount(0);
    message_->setText(why);
}

// Each family gets a column of figures; a showable family also gets a curve in its colour on both
// charts, while an Unshowable one adds its reason to the message.
void ResponseWindow::showFamilies(const std::vector<ShownFamily>& families) {
    clearCharts();
    const QLocale locale;
    // The columns are set before the loop so that each setItem is in range, and columns left from
    // an earlier refresh are dropped.
    figures_->setColumnCount(static_cast<int>(families.size()));
    QStringList reasons;
    // This starts at 1, so the step legend sits low when no family is drawn; otherwise it is the
    // last drawn family's final value.
    double finalValue = 1;
    int column = 0;
    for (const ShownFamily& family : families) {
        const QString& name = family.name;
        figures_->setHorizontalHeaderItem(column, new QTableWidgetItem(name));
        const QStringList texts = figureTexts(family.outcome, locale);
        for (int row = 0; row < texts.size(); ++row) {
            auto* item = new QTableWidgetItem(texts[row]);
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            figures_->setItem(row, column, item);
        }
        ++column;
        // An Unshowable family keeps its figure column but draws no curve; with several families
        // its reason starts with the name, as in "Bessel: Cannot show …".
        if (const auto* why = std::get_if<Unshowable>(&family.outcome)) {
            reasons << (families.size() > 1 ? name + ": " : QString()) +
                           QStringLiteral("Cannot show the delay and step response: ") +
                           QString::fromStdString(why->reason);
            continue;
        }
        const auto& shown = std::get<DelayAndStep>(family.outcome);
        addCurve(*delayChart_, name, family.colour, shown.delay.points);
        addCurve(*stepChart_, name, family.colour, shown.step);
        finalValue = shown.finalValue;
    }
    // A single family needs no legend, because its name already heads the figure column.
    const bool legend = families.size() > 1;
    placeLegend(*delayChart_, legend, Qt::AlignRight | Qt::AlignBottom);
    // A step settling at 1 puts the legend at the bottom right; one settling at -1 puts it at the
    // top right.
    placeLegend(*stepChart_, legend,
                Qt::AlignRight | (finalValue > 0 ? Qt::AlignBottom : Qt::AlignTop));
    redraw(*delayChart_);
    redraw(*stepChart_);
    message_->setText(reasons.join('\n'));
    // Every column whole beside the charts: the figures are read side by side.
    figures_->resizeColumnsToContents();
    // The width is the vertical header plus every column, two frames and 4 pixels, so all columns
    // fit without the horizontal bar, which is turned off.
    figures_->setMinimumWidth(figures_->verticalHeader()->sizeHint().width() +
                              figures_->horizontalHeader()->length() + 2 * figures_->frameWidth() +
                              4);
}

}  // namespace tessaron
