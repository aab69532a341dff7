// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "document/tab_edit.h"
#include "engine/topologies.h"
#include "studies/responses/tolerance_band.h"
#include "studies/views/build_study.h"
#include "ui/build_window/build_choices.h"
#include "ui/build_window/opamp_group.h"
#include "ui/files/result_saver.h"
#include "ui/tab_feed/undo_actions.h"

class QCustomPlot;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace tessaron {

class BuildOverlay;
class OpAmpLibraryStore;
class PaperExports;
class SchematicView;
class SensitivityTable;
class TabFeed;
struct DesignPathStudy;
struct TabDesign;

// "Build": the tab's last design with every part chosen from a standard
// series, each stage's fn and Q beside the exact ones, and the Monte Carlo
// band of the parts' tolerances, all of the circuit as built with the op-amp
// (or, on the passive tab, the connection) chosen. Follows the tab's "Calc"s
// while it is shown; the band is computed on other threads, and a newer
// design or choice cancels the one running. While it is shown it draws the
// standard-value response and the band on the tab's own charts. What it
// shows is one study (studyBuild) of the tab's design and document.
class BuildWindow : public QWidget {
    Q_OBJECT

  public:
    // Made by the companion windows, which give it the program's `saving`.
    // Parts are picked from and saved to `store`.
    BuildWindow(QWidget& parent, TabFeed& feed, TopologyKind topology, const QString& tabCaption,
                QCustomPlot& gainChart, QCustomPlot& phaseChart, Saving saving,
                OpAmpLibraryStore& store);
    ~BuildWindow() override;

    TopologyKind topology() const { return topology_; }
    OpAmpGroup& opAmp() const { return *opAmp_; }
    BuildChoices choices() const;
    // The table and the summary as "Copy" puts them on the clipboard.
    QString tableText() const;
    // The SPICE netlist of the tab's last design with these choices, or why
    // there is none (see buildNetlist). Written anew on every call.
    std::variant<std::string, QString> netlist() const;
    // Whether netlist() gives one, without writing it.
    bool netlistReady() const;

    // The last band that came back and how long it took, wall time from the
    // start of its computation until it was handed to this window.
    const std::optional<ToleranceBand>& band() const { return band_; }
    qint64 bandMilliseconds() const { return bandMilliseconds_; }
    bool bandRunning() const { return running_; }

  public Q_SLOTS:
    void copyTable() const;

  Q_SIGNALS:
    // A band came back and is shown.
    void bandShown();
    // "Save SPICE Netlist…" was clicked.
    void netlistSaveRequested();

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void refresh();
    void showNothing(const QString& status);
    void showWhomTheOthersFollow();
    void showStudy(const TabDesign& design, const BuildStudy& study);
    void showPathStudy(const DesignPathStudy& path, const BuildStudy& study);
    void fillTable();
    void showCompensation();
    void startBand(const BuildCurves& curves);
    void bandFinished(std::uint64_t generation, ToleranceBand band, const QString& error);
    void cancelBand();
    void showSummary();
    void documentChanged(TopologyKind topology, DocumentParts parts);
    // What the document gives now: the study where the window is shown, else
    // what reading its fields finds.
    void studyAgain();
    void endTyping();

    TabFeed& feed_;
    TopologyKind topology_;
    std::unique_ptr<BuildOverlay> overlay_;

    BuildChoicesPanel* choices_;
    OpAmpGroup* opAmp_;
    QLabel* followed_;  // whom the other companions follow, where not the tab's "Calc"
    QLabel* status_;
    QTabWidget* views_;
    QTableWidget* table_;
    QTableWidget* compensationTable_;
    SensitivityTable* sensitivity_;
    SchematicView* schematic_;
    QLabel* summary_;
    QLabel* bandStatus_;
    QPushButton* copy_;
    QPushButton* export_;
    PaperExports* exports_;
    QPushButton* saveNetlist_;
    UndoActions undoActions_{};

    // What is shown: the last study, none before a design that completed,
    // and the summary as "Copy" takes it.
    std::optional<BuildStudy> study_;
    bool followedPath_ = false;  // at the last refresh
    std::string summaryText_;

    std::optional<ToleranceBand> band_;
    qint64 bandMilliseconds_ = 0;
    bool running_ = false;
    // Results of a band started for an older design or choice are dropped.
    std::uint64_t generation_ = 0;
    QElapsedTimer bandClock_;
    // Last, so that it is stopped and joined before anything it uses goes.
    std::jthread bandThread_;
};

}  // namespace tessaron
