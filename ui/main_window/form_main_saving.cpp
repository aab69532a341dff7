// SPDX-License-Identifier: GPL-3.0-or-later

// Saving the report, the charts, the curves and the netlist of a tab, and
// the design of every tab: their menu items and shortcuts. Nothing here
// changes what the window shows, but for a design opened.
#include <qcustomplot.h>

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeySequence>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QUrl>
#include <variant>

#include "document/design_file.h"
#include "ui/charts/context_menu.h"
#include "ui/files/design_reading.h"
#include "ui/main_window/companion_windows.h"
#include "ui/main_window/form_main.h"
#include "ui/main_window/form_tabs.h"
#include "ui/settings/kept_settings.h"
#include "ui_form_main.h"

namespace tessaron {
namespace {

// As many designs as a menu shows at a glance.
constexpr qsizetype kRecentDesigns = 8;

}  // namespace

void TFormMain::setUpSaving() {
    saveReportAction_ = new QAction(tr("Save Report As…"), this);
    saveReportAction_->setObjectName("SaveReportAction");
    saveReportAction_->setShortcut(QKeySequence::Save);
    connect(saveReportAction_, &QAction::triggered, this, &TFormMain::saveReport);

    exportCurvesAction_ = new QAction(tr("Export Curves As CSV…"), this);
    exportCurvesAction_->setObjectName("ExportCurvesAction");
    exportCurvesAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
    connect(exportCurvesAction_, &QAction::triggered, this, &TFormMain::exportCurves);

    saveDesignAction_ = new QAction(tr("Save Design As…"), this);
    saveDesignAction_->setObjectName("SaveDesignAction");
    saveDesignAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    connect(saveDesignAction_, &QAction::triggered, this, &TFormMain::saveDesign);

    openDesignAction_ = new QAction(tr("Open Design…"), this);
    openDesignAction_->setObjectName("OpenDesignAction");
    openDesignAction_->setShortcut(QKeySequence::Open);
    connect(openDesignAction_, &QAction::triggered, this, &TFormMain::openDesign);

    // Shortcuts of the window, whichever control has the focus.
    for (QAction* action :
         {saveReportAction_, exportCurvesAction_, saveDesignAction_, openDesignAction_}) {
        action->setShortcutVisibleInContextMenu(true);
        addAction(action);
    }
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
    const Tab& t = tabInFront();
    saveReportAction_->setEnabled(!t.controls.memo->document()->isEmpty());
    exportCurvesAction_->setEnabled(t.gain->producedCount() > 0);
}

TFormMain::Tab& TFormMain::tabInFront() {
    return tab(currentTopology());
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

void TFormMain::saveReport() {
    handled([this] {
        Tab& t = tabInFront();
        // A report typed in before any design still needs a name of its own.
        saver_.saveReport(*dialogs_, *t.controls.memo,
                          fileStem(t, t.lastCompleted ? nullptr : "report"));
    });
}

void TFormMain::exportCurves() {
    handled([this] {
        Tab& t = tabInFront();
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
    for (const QString& path : recentDesigns_) {
        recent->addAction(QFileInfo(path).fileName(), this, [this, path] { openDesignFile(path); })
            ->setToolTip(path);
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

void TFormMain::saveDesign() {
    handled([this] {
        if (const std::optional<QString> path = saver_.saveDesign(
                *dialogs_, designFileText(feed_.documents()), fileStem(tabInFront()))) {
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
