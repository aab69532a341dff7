// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QCustomPlot;

namespace tessaron {

// Replots `chart` on the next turn of the event loop, unless something
// replots it sooner: QCustomPlot's own queued replot draws every point again
// even where the chart was drawn since it was asked for, and a chart of
// 10,000 points costs a millisecond each time.
void replotSoon(QCustomPlot& chart);

}  // namespace tessaron
