// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QWidget>
#include <string_view>
#include <vector>

#include "engine/topologies.h"
#include "studies/views/bench_study.h"
#include "ui/files/result_saver.h"
#include "ui/tab_feed/undo_actions.h"

class QCustomPlot;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace tessaron {

class OpAmpLibraryStore;
class PartGroup;
class TabFeed;

// "Noise and Levels": the noise of the tab's circuit as built and how far its
// signal swings at each op-amp, with the op-amp part's figures picked or
// typed. Shows studyBench for the tab's last design, recomputed on every
// edit, on the tab's "Calc"s while it is shown, and on a design opened.
class NoiseLevelsWindow : public QWidget {
    Q_OBJECT

  public:
    NoiseLevelsWindow(TabFeed& feed, TopologyKind topology, const QString& tabCaption,
                      OpAmpLibraryStore& store, Saving saving, QWidget* parent = nullptr);

    // The bench's field of `key` ("noise-temperature-c", see benchFields),
    // and what is said beside it.
    QLineEdit& field(std::string_view key) const;
    QString said(std::string_view key) const;
    PartGroup& part() const { return *part_; }
    QTableWidget& margins() const { return *margins_; }
    QTableWidget& shares() const { return *shares_; }
    QCustomPlot& noiseChart() const { return *noiseChart_; }
    QCustomPlot& levelChart() const { return *levelChart_; }
    QString summary() const;
    const BenchStudy& study() const { return study_; }

    // Reads the document as it stands and shows what follows from it.
    void refresh();

  public Q_SLOTS:
    void saveTables();
    // The noise netlist of the circuit as built, or a box saying why there is none.
    void saveNoiseNetlist();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void showDocument();
    void showStudy();
    void addSaveItems();
    QString fileStem(const char* part) const;

    TabFeed& feed_;
    TopologyKind topology_;
    Saving saving_;
    PartGroup* part_;
    std::vector<QLineEdit*> fields_;  // in the order of benchFields()
    std::vector<QLabel*> said_;
    QLabel* message_;
    QLabel* summary_;
    QCustomPlot* noiseChart_;
    QCustomPlot* levelChart_;
    QTableWidget* margins_;
    QTableWidget* shares_;
    BenchStudy study_;
    UndoActions undoActions_{};
    bool followedPath_ = false;  // at the last refresh
};

}  // namespace tessaron
