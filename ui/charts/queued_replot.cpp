// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/charts/queued_replot.h"

#include <qcustomplot.h>

#include <QMetaObject>

namespace tessaron {
namespace {

// Set while a replot is due; any replot clears it.
constexpr const char* kReplotDue = "tessaronReplotDue";
// Marks a chart whose afterReplot already clears the due flag, so that repeated calls make that
// connection only once.
constexpr const char* kReplotWatched = "tessaronReplotWatched";

}  // namespace

void replotSoon(QCustomPlot& chart) {
    if (!chart.property(kReplotWatched).toBool()) {
        chart.setProperty(kReplotWatched, true);
        QObject::connect(&chart, &QCustomPlot::afterReplot, &chart,
                         [&chart] { chart.setProperty(kReplotDue, false); });
    }
    // A call is already queued: it serves every request made before it runs, so nothing more is
    // queued.
    if (chart.property(kReplotDue).toBool()) {
        return;
    }
    chart.setProperty(kReplotDue, true);
    QMetaObject::invokeMethod(
        &chart,
        [&chart] {
            // False where any replot, queued or not, ran after the request, so there is nothing
            // new to draw.
            if (chart.property(kReplotDue).toBool()) {
                chart.replot();
            }
        },
        Qt::QueuedConnection);
}

}  // namespace tessaron
