// SPDX-License-Identifier: GPL-3.0-or-later

// Saving the report, the charts, the curves and the netlist of a tab, and
// the design of every tab: their menu items and shortcuts. Nothing here
// changes what the window shows, but for a design opened.
#include <qcustomplot.h>

#include <QAction>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeySequence>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QUrl>
#include <algorithm>
#include <variant>
#include <vector>

#include "document/design_file.h"
#include "ui/charts/context_menu.h"
#include "ui/files/design_reading.h"
#include "ui/main_window/companion_windows.h"
#include "ui/main_window/form_main.h"
#include "ui/main_window/form_tabs.h"
#include "ui/main_window/recent_design_text.h"
#include "ui/settings/kept_settings.h"
#include "ui_form_main.h"

namespace tessaron {
namespace {

// As many designs as a menu shows at a glance.
constexpr qsizetype kRecentDesigns = 8;

}  // namespace

void TFormMain::setUpSaving() {
    // The commands of the main window act on the tab in front.
    const std::vector<QAction*> actions = addCommandActions(
        *this, [this](Command command) { runCommand(command, currentTopology()); });
    const auto actionOf = [&actions](Command command) {
        return *std::find_if(actions.begin(), actions.end(), [command](const QAction* action) {
            return action->objectName() == QLatin1String(commandLook(command).name);
        });
    };
    saveReportAction_ = actionOf(Command::SaveReport);
    exportCurvesAction_ = actionOf(Command::ExportCurves);
    saveDesignAction_ = actionOf(Command::SaveDesign);
    openDesignAction_ = actionOf(Command::OpenDesign);
    setAcceptDrops(true);

    for (Tab& t : tabs_) {
        addMenuItems(t);
        connect(t.controls.memo, &QPlainTextEdit::textChanged, this, &TFormMain::updateSaveActions);
    }
    connect(ui_->PageControl1, &QTabWidget::currentChanged, this, &TFormMain::updateSaveActions);
    updateSaveActions();
    recentDesigns_ = keptRecentDesigns().mid(0, kRecentDesigns);
}

// The tab's own items of its report's and charts' menus, then the companion
// windows' items.
void TFormMain::addMenuItems(Tab& t) {
    const TabControls& c = t.controls;
    const TopologyKind topology = c.names->topology;
    addContextMenuItems(*c.memo, [this, topology](QMenu& menu) {
        updateSaveActions();
        menu.addAction(saveReportAction_);
        addDesignItems(menu);
        companions_->addMenuItems(menu, topology);
        addUndoItems(menu, undoActions_);
    });
    for (QCustomPlot* chart : {c.gainChart, c.phaseChart}) {
        const char* part = chart == c.gainChart ? "gain" : "phase";
        const ChartSeries* design = chart == c.gainChart ? t.gain.get() : t.phase.get();
        addContextMenuItems(*chart, [this, &t, chart, part, design](QMenu& menu) {
            menu.addSeparator();
            QAction* saveChart =
                menu.addAction(tr("Save Chart As…"), this, [this, &t, chart, part] {
                    handled([&] { saver_.saveChart(*dialogs_, *chart, fileStem(t, part)); });
                });
            saveChart->setEnabled(design->graph().dataCount() > 0);
            updateSaveActions();
            menu.addAction(exportCurvesAction_);
            companions_->addNetlistItem(menu, t.controls.names->topology);
            addDesignItems(menu);
            companions_->addMenuItems(menu, t.controls.names->topology);
            addUndoItems(menu, undoActions_);
        });
    }
}

// A report with nothing in it or a tab without points has nothing to save:
// the item is greyed and its shortcut does nothing.
void TFormMain::updateSaveActions() {
    saveReportAction_->setEnabled(hasReport(currentTopology()));
    exportCurvesAction_->setEnabled(hasCurves(currentTopology()));
}

bool TFormMain::hasReport(TopologyKind topology) const {
    return !tab(topology).controls.memo->document()->isEmpty();
}

bool TFormMain::hasCurves(TopologyKind topology) const {
    return tab(topology).gain->producedCount() > 0;
}

void TFormMain::runCommand(Command command, TopologyKind topology) {
    switch (command) {
        case Command::SaveReport:
            saveReport(topology);
            return;
        case Command::ExportCurves:
            exportCurves(topology);
            return;
        case Command::SaveDesign:
            saveDesign(topology);
            return;
        case Command::OpenDesign:
            openDesign();
            return;
        case Command::BuildWindow:
            companions_->showBuild(topology);
            return;
        case Command::ResponseWindow:
            companions_->showResponse(topology);
            return;
        case Command::RequirementsWindow:
            companions_->showRequirements(topology);
            return;
        case Command::NoiseLevelsWindow:
            companions_->showBench(topology);
            return;
        case Command::DesignPathWindow:
            companions_->showDesignPath(topology);
            return;
        case Command::Quit:
            // As the window's close button: the program ends when it closes,
            // keeping what it keeps between starts.
            close();
            return;
        case Command::CloseCompanion:
            return;
    }
}

// Named after the tab's last completed design ("mfb-butterworth-4th-1kHz"),
// before any design after the tab ("mfb"), with `part` appended ("-gain").
QString TFormMain::fileStem(const Tab& t, const char* part) const {
    QString stem =
        QString::fromStdString(t.lastCompleted ? designFileStem(*t.lastCompleted)
                                               : topologyFileStem(t.controls.names->topology));
    if (part != nullptr) {
        stem += '-' + QLatin1String(part);
    }
    return stem;
}

void TFormMain::saveReport(TopologyKind topology) {
    if (!hasReport(topology)) {
        return;
    }
    handled([this, topology] {
        Tab& t = tab(topology);
        // A report typed in before any design still needs a name of its own.
        saver_.saveReport(*dialogs_, *t.controls.memo,
                          fileStem(t, t.lastCompleted ? nullptr : "report"));
    });
}

void TFormMain::exportCurves(TopologyKind topology) {
    if (!hasCurves(topology)) {
        return;
    }
    handled([this, topology] {
        Tab& t = tab(topology);
        saver_.exportCurves(*dialogs_, *t.gain, *t.phase, fileStem(t));
    });
}

// The design's items beside the other saves: save, open, and the designs
// saved or opened last, of this session or an earlier one.
void TFormMain::addDesignItems(QMenu& menu) {
    dropMissingDesigns();
    menu.addSeparator();
    menu.addAction(saveDesignAction_);
    menu.addAction(openDesignAction_);
    QMenu* recent = menu.addMenu(tr("Open Recent Design"));
    recent->setObjectName("RecentDesigns");
    recent->setEnabled(!recentDesigns_.isEmpty());
    // The whole path where the item is pointed at.
    recent->setToolTipsVisible(true);
    for (const QString& path : recentDesigns_) {
        QAction* item = recent->addAction(recentDesignText(path, QDir::homePath()), this,
                                          [this, path] { openDesignFile(path); });
        item->setToolTip(QDir::toNativeSeparators(path));
        item->setStatusTip(QDir::toNativeSeparators(path));
    }
}

void TFormMain::rememberDesign(const QString& path) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    recentDesigns_.removeAll(absolute);
    recentDesigns_.prepend(absolute);
    while (recentDesigns_.size() > kRecentDesigns) {
        recentDesigns_.removeLast();
    }
    keepRecentDesigns(recentDesigns_);
}

void TFormMain::dropMissingDesigns() {
    if (recentDesigns_.removeIf([](const QString& path) { return !QFileInfo::exists(path); }) > 0) {
        keepRecentDesigns(recentDesigns_);
    }
}

void TFormMain::saveDesign(TopologyKind topology) {
    handled([this, topology] {
        if (const std::optional<QString> path = saver_.saveDesign(
                *dialogs_, designFileText(feed_.documents()), fileStem(tab(topology)))) {
            rememberDesign(*path);
        }
    });
}

void TFormMain::openDesign() {
    handled([this] {
        if (const std::optional<QString> path = saver_.askDesignToOpen(*dialogs_)) {
            openDesignFile(*path);
        }
    });
}

bool TFormMain::openDesignFile(const QString& path) {
    bool opened = false;
    handled([&] {
        auto read = readDesignAt(path);
        if (const QString* error = std::get_if<QString>(&read)) {
            dropMissingDesigns();
            dialogs_->showError(*error);
            return;
        }
        rememberDesign(path);
        opened = true;
        showDocuments(std::get<DesignDocument>(read));
    });
    return opened;
}

namespace {

// The one local file a drag carries, or an empty path.
QString droppedFile(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls() || data->urls().size() != 1) {
        return {};
    }
    const QUrl url = data->urls().front();
    return url.isLocalFile() ? url.toLocalFile() : QString();
}

}  // namespace

void TFormMain::dragEnterEvent(QDragEnterEvent* event) {
    if (!droppedFile(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    }
}

void TFormMain::dropEvent(QDropEvent* event) {
    const QString path = droppedFile(event->mimeData());
    if (!path.isEmpty()) {
        event->acceptProposedAction();
        openDesignFile(path);
    }
}

}  // namespace tessaron
