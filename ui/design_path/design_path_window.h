// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QWidget>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/topologies.h"
#include "studies/design_path/design_path_study.h"
#include "ui/tab_feed/undo_actions.h"

class QComboBox;
class QGridLayout;
class QLayout;
class QCustomPlot;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace tessaron {

class TabFeed;

// The "Design Path" companion window of one tab: any family, order 1 to 12,
// ripple, gain and stage order typed or chosen, and the cascade they make on
// the tab's circuits, at the tab's fc and with the part its method fixes,
// reported, listed stage by stage, drawn with its zeros marked and with
// its parts at the nearest values of the series the tab's Build choices
// name, its group delay and step response drawn beside, and its SPICE
// netlist saved on request. Every edit
// is one of the tab's document, recomputed at once; a field that does not
// read says why beside it, and then nothing is computed or drawn. The tab's
// own design and "Calc" are not touched.
class DesignPathWindow : public QWidget {
    Q_OBJECT

  public:
    DesignPathWindow(TabFeed& feed, TopologyKind topology, const QString& tabCaption,
                     QWidget* parent = nullptr);

    // The field of the key in designPathFields(): a line for a typed field,
    // a box for a choice; null for the other kind.
    QLineEdit* line(std::string_view key) const;
    QComboBox* box(std::string_view key) const;
    // What the window says beside the field (or of the tab's "fc", "given"
    // and "method"); empty when it reads.
    QString problem(std::string_view key) const;
    // Why there is no design, or what the plan says of the one there is.
    QString message() const;
    // What the window says of the standard values of the tab's Build choices.
    QString standardSummary() const;
    QTableWidget& stages() const { return *stages_; }
    QCustomPlot& chart() const { return *chart_; }
    QCustomPlot& delayChart() const { return *delayChart_; }
    QCustomPlot& stepChart() const { return *stepChart_; }
    QPlainTextEdit& report() const { return *report_; }
    // "Save SPICE Netlist…": greyed while there is no design to write.
    QPushButton& netlistButton() const { return *netlistButton_; }
    const DesignPathStudy& study() const { return *study_; }

    // Studies the tab's document as it stands and shows what follows.
    void recompute();

  Q_SIGNALS:
    // "Save SPICE Netlist…" was clicked: the study's netlist is to be saved.
    void netlistSaveRequested();

  protected:
    // The locale may have changed while it was hidden.
    void showEvent(QShowEvent* event) override;

  private:
    struct Field {
        std::string_view key;
        QLineEdit* line = nullptr;
        QComboBox* box = nullptr;
        QLabel* label = nullptr;
        QLabel* problem = nullptr;
    };
    // The fields on the left; the charts, the stages and the netlist's button
    // on the right.
    QLayout* requestColumn();
    QLayout* studyColumn();
    void addField(const DesignPathEntry& entry, QGridLayout& grid, int row);
    void edited(std::string_view key, const std::string& text, bool typing);
    void showDocument();
    void showStudy();

    TabFeed& feed_;
    TopologyKind topology_;
    std::vector<Field> fields_;
    QLabel* tabFigures_;
    QLabel* tabProblems_;
    QLabel* message_;
    QTableWidget* stages_;
    QLabel* standardSummary_;
    QCustomPlot* chart_;
    QCustomPlot* delayChart_;
    QCustomPlot* stepChart_;
    QPlainTextEdit* report_;
    QPushButton* netlistButton_;
    std::shared_ptr<const DesignPathStudy> study_ = std::make_shared<DesignPathStudy>();
    UndoActions undoActions_{};
};

}  // namespace tessaron
