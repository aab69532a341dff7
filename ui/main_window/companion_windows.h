// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "document/tab_document.h"
#include "engine/coefficient_tables.h"
#include "engine/topologies.h"
#include "ui/files/result_saver.h"

class QAction;
class QCustomPlot;
class QMenu;
class QWidget;

namespace tessaron {

class DesignPathWindow;
class NoiseLevelsWindow;
class BuildWindow;
class OpAmpLibraryStore;
class RequirementsWindow;
class ResponseWindow;
class TabFeed;

// The companion windows of the tabs, each made on first use and kept until
// the main window closes: "Build" (standard values and tolerances),
// "Response" (delay and step), "Requirements" (the family and order that
// meet them), "Noise and Levels" and "Design Path" (any order and gain). Their items in a tab's
// menus act on that tab; each window made is given the program's commands for its tab. The netlist
// a tab's chart menus save is its Build window's.
class CompanionWindows : public QObject {
    Q_OBJECT

  public:
    // What a companion window needs of its tab.
    struct Tab {
        QString caption;
        QCustomPlot* gainChart = nullptr;
        QCustomPlot* phaseChart = nullptr;
    };
    // Runs a handler under the main window's top-level handler.
    using Handled = std::function<void(const std::function<void()>&)>;
    // The tab calculates its document, as after a "Calc" click.
    using Calculate = std::function<void(TopologyKind)>;
    // Gives a companion window of the tab the program's commands.
    using AddCommands = std::function<void(QWidget& companion, TopologyKind topology)>;

    // A Build window saves through `saver` with the boxes `dialogs` gives at
    // the time, under `handled`. "Use" in a Requirements window edits the
    // tab's document with the row's design and has the tab `calculate` it.
    CompanionWindows(QWidget& window, TabFeed& feed, const CoefficientTables& tables,
                     Handled handled, AddCommands addCommands, ResultSaver& saver,
                     std::function<UserDialogs&()> dialogs, Calculate calculate);
    ~CompanionWindows() override;

    void setTab(TopologyKind topology, const Tab& tab);

    // The tab's window, made on first use, shown and raised.
    BuildWindow& showBuild(TopologyKind topology);
    ResponseWindow& showResponse(TopologyKind topology);
    RequirementsWindow& showRequirements(TopologyKind topology);
    NoiseLevelsWindow& showBench(TopologyKind topology);
    DesignPathWindow& showDesignPath(TopologyKind topology);
    // Null until first shown.
    BuildWindow* build(TopologyKind topology) const;
    ResponseWindow* response(TopologyKind topology) const;
    RequirementsWindow* requirements(TopologyKind topology) const;
    NoiseLevelsWindow* bench(TopologyKind topology) const;
    DesignPathWindow* designPath(TopologyKind topology) const;
    // Whichever of them are made, of every tab.
    std::vector<QWidget*> made() const;

    // The companions' items of the tab's windows, with their shortcuts, at the
    // end of one of the tab's menus.
    void addMenuItems(QMenu& menu, TopologyKind topology);

    // "Save SPICE Netlist…" of the tab's Build window and its choices, greyed
    // when it has nothing to write; the window is made (not shown) if need be.
    void addNetlistItem(QMenu& menu, TopologyKind topology);
    void saveNetlist(TopologyKind topology);

  private:
    struct Windows {
        Tab tab;
        BuildWindow* build = nullptr;                // a child of the main window
        ResponseWindow* response = nullptr;          // a child of the main window
        RequirementsWindow* requirements = nullptr;  // a child of the main window
        NoiseLevelsWindow* bench = nullptr;          // a child of the main window
        DesignPathWindow* designPath = nullptr;      // a child of the main window
    };
    Windows& of(TopologyKind topology);
    BuildWindow& buildWindow(TopologyKind topology);
    // The user's op-amp parts, read when a window first needs them.
    OpAmpLibraryStore& parts();
    const Windows& of(TopologyKind topology) const;
    // Framed as every companion is, with the commands of its tab.
    void framed(QWidget& companion, const char* name, TopologyKind topology);

    QWidget& window_;
    TabFeed& feed_;
    const CoefficientTables& tables_;
    Handled handled_;
    Calculate calculate_;
    AddCommands addCommands_;
    Saving saving_;
    std::array<Windows, Topologies::size> windows_;
    std::unique_ptr<OpAmpLibraryStore> parts_;
};

}  // namespace tessaron
