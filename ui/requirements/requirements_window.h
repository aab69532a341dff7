// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QWidget>
#include <array>
#include <functional>

#include "engine/coefficient_tables.h"
#include "engine/topologies.h"
#include "studies/requirements/requirements.h"
#include "studies/requirements/requirements_study.h"
#include "ui/tab_feed/undo_actions.h"

class QCustomPlot;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tessaron {

class TabFeed;

// What "Use" does with a row: the tab's family, order and fc field set as the
// user would set them, fc in the text the field takes, and its "Calc" pressed.
using UseCandidate = std::function<void(FilterFamily family, int order, const QString& fcText)>;
// What "Use" does with a design path's row: the prototype asked for on the
// tab's design path and fc written into the tab's field, in the text the
// field takes.
using UsePathCandidate =
    std::function<void(const PrototypeRequest& prototype, const QString& fcText)>;

// The "Requirements" companion window of one tab: the pass band's and the
// stop band's limits typed in, every family and order weighed against them in
// a table, their gain drawn over the limits, and on a click the row's design
// made on the tab; below, each family of the design path at the lowest order
// from 1 to 12 that meets both bands, and on a click that design there. Every edit recomputes at
// once; a field that does not read says why beside it, and then nothing is computed or drawn.
class RequirementsWindow : public QWidget {
    Q_OBJECT

  public:
    // Reads and writes numbers with the feed's decimal separator; its fields
    // are those of the tab's document.
    RequirementsWindow(const CoefficientTables& tables, TabFeed& feed, TopologyKind topology,
                       const QString& tabCaption, UseCandidate use, UsePathCandidate usePath,
                       QWidget* parent = nullptr);

    QLineEdit& field(RequirementField field) const;
    // What the window says beside the field; empty when it reads.
    QString problem(RequirementField field) const;
    QTableWidget& table() const { return *table_; }
    QCustomPlot& chart() const { return *chart_; }
    QPushButton* useButton(int row) const;
    QTableWidget& pathTable() const { return *pathTable_; }
    QPushButton* usePathButton(int row) const;
    // What the table and the chart show now.
    const RequirementsStudy& study() const { return study_; }
    // What the window says below the fields: why nothing is shown, or empty.
    QString message() const;

    // Studies the tab's requirements as they stand and shows what follows.
    void recompute();

  protected:
    // The locale may have changed while it was hidden.
    void showEvent(QShowEvent* event) override;

  private:
    void use(std::size_t row) const;
    void usePath(std::size_t row) const;
    void showDocument();
    void showStudy();

    const CoefficientTables& tables_;
    TabFeed& feed_;
    TopologyKind topology_;
    UseCandidate use_;
    UsePathCandidate usePath_;
    std::array<QLineEdit*, kRequirementFields.size()> fields_{};
    std::array<QLabel*, kRequirementFields.size()> problems_{};
    QLabel* message_;
    QTableWidget* table_;
    QTableWidget* pathTable_;
    QCustomPlot* chart_;
    RequirementsStudy study_;
    UndoActions undoActions_{};
};

}  // namespace tessaron
