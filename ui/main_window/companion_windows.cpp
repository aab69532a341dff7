// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/main_window/companion_windows.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QWidget>
#include <initializer_list>
#include <variant>

#include "studies/design_path/design_path_texts.h"
#include "studies/paper/design_file_name.h"
#include "ui/build_window/build_netlist.h"
#include "ui/build_window/build_window.h"
#include "ui/charts/chart_style.h"
#include "ui/design_path/design_path_window.h"
#include "ui/files/opamp_library_store.h"
#include "ui/main_window/companion_frame.h"
#include "ui/main_window/program_commands.h"
#include "ui/noise_levels/noise_levels_window.h"
#include "ui/requirements/requirements_window.h"
#include "ui/response/response_window.h"
#include "ui/tab_feed/follow_tab.h"
#include "ui/tab_feed/followed_design.h"
#include "ui/tab_feed/tab_feed.h"

namespace tessaron {
namespace {

// The name a companion window's place is kept under: "build-mfb".
QString placeName(const char* window, TopologyKind topology) {
    return QString::fromLatin1(window) + '-' + QString::fromStdString(topologyFileStem(topology));
}

}  // namespace

CompanionWindows::CompanionWindows(QWidget& window, TabFeed& feed, const CoefficientTables& tables,
                                   Handled handled, AddCommands addCommands, ResultSaver& saver,
                                   std::function<UserDialogs&()> dialogs, Calculate calculate)
    : window_(window),
      feed_(feed),
      tables_(tables),
      handled_(std::move(handled)),
      calculate_(std::move(calculate)),
      addCommands_(std::move(addCommands)),
      saving_{&saver, std::move(dialogs), handled_} {}

CompanionWindows::~CompanionWindows() {
    // A Build window takes its series off the tab's charts as it goes, so it
    // goes before them; a Response or a Requirements window reads the
    // tables, so it goes before them. Each is hidden first, as when the user
    // closes it, so that where it stood is kept.
    for (Windows& w : windows_) {
        for (QWidget* companion : std::initializer_list<QWidget*>{
                 w.build, w.response, w.requirements, w.bench, w.designPath}) {
            if (companion != nullptr) {
                companion->hide();
            }
        }
        delete w.build;
        w.build = nullptr;
        delete w.response;
        w.response = nullptr;
        delete w.requirements;
        w.requirements = nullptr;
        delete w.bench;
        w.bench = nullptr;
        delete w.designPath;
        w.designPath = nullptr;
    }
}

void CompanionWindows::setTab(TopologyKind topology, const Tab& tab) {
    of(topology).tab = tab;
}

CompanionWindows::Windows& CompanionWindows::of(TopologyKind topology) {
    return windows_.at(static_cast<std::size_t>(topology));
}

const CompanionWindows::Windows& CompanionWindows::of(TopologyKind topology) const {
    return windows_.at(static_cast<std::size_t>(topology));
}

BuildWindow* CompanionWindows::build(TopologyKind topology) const {
    return of(topology).build;
}

ResponseWindow* CompanionWindows::response(TopologyKind topology) const {
    return of(topology).response;
}

RequirementsWindow* CompanionWindows::requirements(TopologyKind topology) const {
    return of(topology).requirements;
}

NoiseLevelsWindow* CompanionWindows::bench(TopologyKind topology) const {
    return of(topology).bench;
}

DesignPathWindow* CompanionWindows::designPath(TopologyKind topology) const {
    return of(topology).designPath;
}

OpAmpLibraryStore& CompanionWindows::parts() {
    if (!parts_) {
        parts_ = std::make_unique<OpAmpLibraryStore>();
    }
    return *parts_;
}

std::vector<QWidget*> CompanionWindows::made() const {
    std::vector<QWidget*> windows;
    for (const Windows& w : windows_) {
        for (QWidget* companion : std::initializer_list<QWidget*>{
                 w.build, w.response, w.requirements, w.bench, w.designPath}) {
            if (companion != nullptr) {
                windows.push_back(companion);
            }
        }
    }
    return windows;
}

void CompanionWindows::framed(QWidget& companion, const char* name, TopologyKind topology) {
    frameCompanion(companion, window_, placeName(name, topology));
    addCommands_(companion, topology);
}

BuildWindow& CompanionWindows::buildWindow(TopologyKind topology) {
    Windows& w = of(topology);
    if (w.build == nullptr) {
        w.build = new BuildWindow(window_, feed_, topology, w.tab.caption, *w.tab.gainChart,
                                  *w.tab.phaseChart, saving_, parts());
        connect(w.build, &BuildWindow::netlistSaveRequested, this,
                [this, topology] { saveNetlist(topology); });
        framed(*w.build, "build", topology);
    }
    return *w.build;
}

BuildWindow& CompanionWindows::showBuild(TopologyKind topology) {
    BuildWindow& build = buildWindow(topology);
    build.show();
    build.raise();
    build.activateWindow();
    return build;
}

void CompanionWindows::addNetlistItem(QMenu& menu, TopologyKind topology) {
    QAction* item = menu.addAction(tr("Save SPICE Netlist…"), this,
                                   [this, topology] { saveNetlist(topology); });
    item->setEnabled(buildWindow(topology).netlistReady());
}

void CompanionWindows::saveNetlist(TopologyKind topology) {
    const auto netlist = buildWindow(topology).netlist();
    if (const auto* text = std::get_if<std::string>(&netlist)) {
        saving_.handled([&] {
            saving_.saver->saveNetlist(saving_.dialogs(), *text,
                                       companionFileStem(feed_, topology));
        });
    }
}

ResponseWindow& CompanionWindows::showResponse(TopologyKind topology) {
    Windows& w = of(topology);
    if (w.response == nullptr) {
        w.response = new ResponseWindow(tables_, feed_, topology, w.tab.caption, &window_);
        // The delay is drawn over the tab's own frequencies: zooming either
        // shows the same band of frequencies in both.
        linkKeyAxes(*w.tab.gainChart, w.response->delayChart());
        // It follows its tab's "Calc"s while it is shown, after the "Calc" has
        // returned (the tab's own report and charts come first), and catches
        // up when it is shown again.
        followTab(feed_, topology, *w.response,
                  [this, response = w.response] { handled_([response] { response->refresh(); }); });
        framed(*w.response, "response", topology);
    }
    handled_([&w] { w.response->refresh(); });
    w.response->show();
    w.response->raise();
    w.response->activateWindow();
    return *w.response;
}

RequirementsWindow& CompanionWindows::showRequirements(TopologyKind topology) {
    Windows& w = of(topology);
    if (w.requirements == nullptr) {
        // "Use": the tab's document with the row's family, order and fc, as
        // if typed and chosen there, calculated under the main window's
        // handler as on a click; nothing else of the tab changes.
        w.requirements = new RequirementsWindow(
            tables_, feed_, topology, w.tab.caption,
            [this, topology](FilterFamily family, int order, const QString& fcText) {
                TabEdit use{"Use"};
                use.family = family;
                use.order = order;
                use.fields = feed_.document(topology).fields;
                use.fields->fc = fcText.toStdString();
                feed_.endTyping(topology);
                feed_.edit(topology, std::move(use));
                calculate_(topology);
            },
            // "Use" of a design path's row: its prototype on the tab's
            // design path and its fc in the tab's field, one step, and the
            // window that shows it.
            [this, topology](const PrototypeRequest& prototype, const QString& fcText) {
                const TabDocument& document = feed_.document(topology);
                TabEdit use{"Use on the Design Path"};
                use.fields = document.fields;
                use.fields->fc = fcText.toStdString();
                use.designPath =
                    pathTextsFor(prototype, document.designPath, feed_.decimalSeparator());
                feed_.endTyping(topology);
                feed_.edit(topology, std::move(use));
                showDesignPath(topology);
            },
            &window_);
        framed(*w.requirements, "requirements", topology);
    }
    w.requirements->show();
    w.requirements->raise();
    w.requirements->activateWindow();
    return *w.requirements;
}

NoiseLevelsWindow& CompanionWindows::showBench(TopologyKind topology) {
    Windows& w = of(topology);
    if (w.bench == nullptr) {
        w.bench = new NoiseLevelsWindow(feed_, topology, w.tab.caption, parts(), saving_, &window_);
        framed(*w.bench, "noise-and-levels", topology);
    }
    w.bench->show();
    w.bench->raise();
    w.bench->activateWindow();
    return *w.bench;
}

DesignPathWindow& CompanionWindows::showDesignPath(TopologyKind topology) {
    Windows& w = of(topology);
    if (w.designPath == nullptr) {
        w.designPath = new DesignPathWindow(feed_, topology, w.tab.caption, &window_);
        connect(w.designPath, &DesignPathWindow::netlistSaveRequested, this,
                [this, path = w.designPath] {
                    if (const auto& netlist = path->study().netlist) {
                        saving_.handled([&] {
                            saving_.saver->saveNetlist(
                                saving_.dialogs(), *netlist,
                                QString::fromStdString(path->study().fileStem));
                        });
                    }
                });
        framed(*w.designPath, "design-path", topology);
    }
    w.designPath->show();
    w.designPath->raise();
    w.designPath->activateWindow();
    return *w.designPath;
}

void CompanionWindows::addMenuItems(QMenu& menu, TopologyKind topology) {
    menu.addSeparator();
    // The menu's own items, for the tab the menu belongs to, show the same
    // shortcuts as the window's.
    const std::pair<Command, std::function<void()>> items[] = {
        {Command::BuildWindow, [this, topology] { showBuild(topology); }},
        {Command::ResponseWindow, [this, topology] { showResponse(topology); }},
        {Command::RequirementsWindow, [this, topology] { showRequirements(topology); }},
        {Command::NoiseLevelsWindow, [this, topology] { showBench(topology); }},
        {Command::DesignPathWindow, [this, topology] { showDesignPath(topology); }},
    };
    for (const auto& [command, show] : items) {
        const CommandLook& look = commandLook(command);
        QAction* item = menu.addAction(tr(look.text));
        item->setShortcut(look.keys);
        item->setShortcutVisibleInContextMenu(true);
        connect(item, &QAction::triggered, this, show);
    }
}

}  // namespace tessaron
