// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <vector>

#include "engine/coefficient_tables.h"
#include "engine/topologies.h"
#include "studies/design_path/design_path_study.h"
#include "studies/responses/family_comparison.h"
#include "ui/tab_feed/tab_design.h"
#include "ui/tab_feed/undo_actions.h"

class QCheckBox;
class QCustomPlot;
class QLabel;
class QTableWidget;

namespace tessaron {
class TabFeed;
}

namespace tessaron {

// The "Response" companion window of one tab: the group delay and the step
// response of the tab's last completed design, their figures beside them, and
// on request the same design in the other two families; or, where the tab's
// companions follow the design path, of the path's design and on request of
// every other family asked the same way. It shows what it
// cannot show, and why, instead of a curve.
class ResponseWindow : public QWidget {
    Q_OBJECT

  public:
    // Shows the last design of the feed's tab `topology`.
    ResponseWindow(const CoefficientTables& tables, const TabFeed& feed, TopologyKind topology,
                   const QString& tabCaption, QWidget* parent = nullptr);

    // Shows the tab's last design again, as it is now.
    void refresh();

    QCustomPlot& delayChart() const { return *delayChart_; }
    QCustomPlot& stepChart() const { return *stepChart_; }
    QCheckBox& compareBox() const { return *compare_; }
    const QTableWidget& figures() const { return *figures_; }
    // What the window says instead of, or beside, the curves; empty when all is shown.
    QString message() const;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    // A column of the figures and a curve on each chart.
    struct ShownFamily {
        QString name;
        QColor colour;
        DelayAndStepOutcome outcome;
    };
    void showFamilies(const std::vector<ShownFamily>& families);
    void showPath(const DesignPathStudy& path);
    void showNothing(const QString& why);
    void clearCharts();

    const CoefficientTables& tables_;
    QString tabCaption_;
    const TabFeed& feed_;
    TopologyKind topology_;
    QCustomPlot* delayChart_;
    QCustomPlot* stepChart_;
    QCheckBox* compare_;
    QTableWidget* figures_;
    QLabel* message_;
    UndoActions undoActions_{};
    bool followedPath_ = false;  // at the last refresh
    bool stale_ = false;         // the followed design changed while hidden
};

}  // namespace tessaron
