// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/main_window/companion_windows.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QWidget>
#include <initializer_list>
#include <variant>

#include "studies/paper/design_file_name.h"
#include "ui/build_window/build_netlist.h"
#include "ui/build_window/build_window.h"
#include "ui/charts/chart_style.h"
#include "ui/files/opamp_library_store.h"
#include "ui/main_window/companion_frame.h"
#include "ui/noise_levels/noise_levels_window.h"
#include "ui/requirements/requirements_window.h"
#include "ui/response/response_window.h"
#include "ui/tab_feed/follow_tab.h"
#include "ui/tab_feed/tab_feed.h"

namespace tessaron {
namespace {

// The name a companion window's place is kept under: "build-mfb".
QString placeName(const char* window, TopologyKind topology) {
    return QString::fromLatin1(window) + '-' + QString::fromStdString(topologyFileStem(topology));
}

QAction* windowAction(QWidget& window, const QString& text, const QKeySequence& shortcut,
                      std::function<void()> act) {
    auto* action = new QAction(text, &window);
    action->setShortcut(shortcut);
    action->setShortcutVisibleInContextMenu(true);
    QObject::connect(action, &QAction::triggered, &window, std::move(act));
    // A shortcut of the whole window, whichever control has the focus.
    window.addAction(action);
    return action;
}

}  // namespace

CompanionWindows::CompanionWindows(QWidget& window, TabFeed& feed, const CoefficientTables& tables,
                                   Handled handled, std::function<TopologyKind()> tabInFront,
                                   ResultSaver& saver, std::function<UserDialogs&()> dialogs,
                                   Calculate calculate)
    : window_(window),
      feed_(feed),
      tables_(tables),
      handled_(std::move(handled)),
      calculate_(std::move(calculate)),
      saving_{&saver, std::move(dialogs), handled_} {
    buildAction_ = windowAction(window, tr("Standard Values and Tolerances…"),
                                QKeySequence(Qt::CTRL | Qt::Key_B),
                                [this, tabInFront] { showBuild(tabInFront()); });
    buildAction_->setObjectName("BuildWindowAction");
    responseAction_ =
        windowAction(window, tr("Delay and Step Response…"), QKeySequence(Qt::CTRL | Qt::Key_R),
                     [this, tabInFront] { showResponse(tabInFront()); });
    responseAction_->setObjectName("ResponseWindowAction");
    // Not Ctrl+E: on X11 the fields take it to the end of their line.
    requirementsAction_ = windowAction(window, tr("Family and Order from Requirements…"),
                                       QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R),
                                       [this, tabInFront] { showRequirements(tabInFront()); });
    requirementsAction_->setObjectName("RequirementsWindowAction");
    benchAction_ = windowAction(window, tr("Noise and Levels…"),
                                QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N),
                                [this, tabInFront] { showBench(tabInFront()); });
    benchAction_->setObjectName("BenchWindowAction");
}

CompanionWindows::~CompanionWindows() {
    // A Build window takes its series off the tab's charts as it goes, so it
    // goes before them; a Response or a Requirements window reads the
    // tables, so it goes before them. Each is hidden first, as when the user
    // closes it, so that where it stood is kept.
    for (Windows& w : windows_) {
        for (QWidget* companion :
             std::initializer_list<QWidget*>{w.build, w.response, w.requirements, w.bench}) {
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

BuildWindow& CompanionWindows::buildWindow(TopologyKind topology) {
    Windows& w = of(topology);
    if (w.build == nullptr) {
        w.build = new BuildWindow(window_, feed_, topology, w.tab.caption, *w.tab.gainChart,
                                  *w.tab.phaseChart, saving_);
        connect(w.build, &BuildWindow::netlistSaveRequested, this,
                [this, topology] { saveNetlist(topology); });
        frameCompanion(*w.build, window_, placeName("build", topology));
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
    const TabDesign* design = feed_.lastDesign(topology);
    if (const auto* text = std::get_if<std::string>(&netlist); text && design) {
        saving_.handled([&] {
            saving_.saver->saveNetlist(saving_.dialogs(), *text, netlistFileStem(*design));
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
        frameCompanion(*w.response, window_, placeName("response", topology));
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
            &window_);
        frameCompanion(*w.requirements, window_, placeName("requirements", topology));
    }
    w.requirements->show();
    w.requirements->raise();
    w.requirements->activateWindow();
    return *w.requirements;
}

NoiseLevelsWindow& CompanionWindows::showBench(TopologyKind topology) {
    Windows& w = of(topology);
    if (w.bench == nullptr) {
        if (!parts_) {
            parts_ = std::make_unique<OpAmpLibraryStore>();
        }
        w.bench = new NoiseLevelsWindow(feed_, topology, w.tab.caption, *parts_, saving_, &window_);
        frameCompanion(*w.bench, window_, placeName("noise-and-levels", topology));
    }
    w.bench->show();
    w.bench->raise();
    w.bench->activateWindow();
    return *w.bench;
}

void CompanionWindows::addMenuItems(QMenu& menu, TopologyKind topology) {
    menu.addSeparator();
    // The menu's own items, for the tab the menu belongs to, show the same
    // shortcuts as the window's.
    const std::pair<const QAction*, std::function<void()>> items[] = {
        {buildAction_, [this, topology] { showBuild(topology); }},
        {responseAction_, [this, topology] { showResponse(topology); }},
        {requirementsAction_, [this, topology] { showRequirements(topology); }},
        {benchAction_, [this, topology] { showBench(topology); }},
    };
    for (const auto& [windowAction, show] : items) {
        QAction* item = menu.addAction(windowAction->text());
        item->setShortcut(windowAction->shortcut());
        item->setShortcutVisibleInContextMenu(true);
        connect(item, &QAction::triggered, this, show);
    }
}

}  // namespace tessaron
