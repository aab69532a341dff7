// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/build_window/build_window.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <array>
#include <exception>
#include <initializer_list>

#ifdef __linux__
#include <sys/resource.h>
#include <unistd.h>
#endif

#include "studies/as_built/circuit_fields.h"
#include "studies/design_path/design_path_texts.h"
#include "studies/paper/design_file_name.h"
#include "studies/views/path_circuit.h"
#include "ui/build_window/build_controls.h"
#include "ui/build_window/build_netlist.h"
#include "ui/build_window/build_overlay.h"
#include "ui/build_window/paper_exports.h"
#include "ui/build_window/sensitivity_table.h"
#include "ui/charts/window_fit.h"
#include "ui/schematic/schematic_view.h"
#include "ui/tab_feed/follow_tab.h"
#include "ui/tab_feed/followed_design.h"
#include "ui/tab_feed/tab_feed.h"
#include "ui/tab_feed/undo_actions.h"

namespace tessaron {
namespace {

// Builds the header in the array's order, each title through qText; used both for the first header
// and when fillTable swaps to the compensated one.
template <std::size_t N>
QStringList headerLabels(const std::array<std::string_view, N>& titles) {
    QStringList labels;
    for (const std::string_view title : titles) {
        labels << qText(title);
    }
    return labels;
}

// A read-only table with as many columns as the header has titles and no rows yet; the parent owns
// it, and fillCells sets the rows later.
QTableWidget* newTable(QWidget& parent, const char* name, const QStringList& header) {
    auto* table = new QTableWidget(0, static_cast<int>(header.size()), &parent);
    table->setObjectName(name);
    table->setHorizontalHeaderLabels(header);
    table->verticalHeader()->hide();
    // The cells only show a study's results: nothing typed into them would reach the document.
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Every column as wide as its contents, the figures beside their names.
    table->horizontalHeader()->setStretchLastSection(false);
    return table;
}

// One row of texts per line, the figures (from the third column on) to the right.
template <std::size_t N>
void fillCells(QTableWidget& table, const std::vector<std::array<const std::string*, N>>& rows) {
    // Setting the row count first drops any rows beyond the new count, and setItem replaces what
    // was in each cell, so an empty `rows` leaves only the header.
    table.setRowCount(static_cast<int>(rows.size()));
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t column = 0; column < N; ++column) {
            // Each pointer points into the study's own rows; the text is copied into the item
            // here, so the table does not depend on those strings afterwards.
            auto* item = new QTableWidgetItem(qText(*rows[r][column]));
            // Columns 0 and 1 hold names and columns 2 onward hold figures. In a row of stage,
            // item, exact, standard and deviation, the last three are right-aligned.
            if (column >= 2) {
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
            table.setItem(static_cast<int>(r), static_cast<int>(column), item);
        }
    }
    // This runs after every item is set, so the widths fit the new texts as well as the header.
    table.resizeColumnsToContents();
}

// The band's threads share the cores with the window's own: at a lower
// priority they take what the windows leave, so that a click or keystroke
// is not kept waiting while a band runs. Threads started from this one
// inherit it.
void yieldToTheWindows() {
#ifdef __linux__
    constexpr int kNicer = 10;
    // On Linux a thread id given to PRIO_PROCESS sets the nice value of that one thread, here the
    // calling one. This raises the nice value by 10, which lowers the thread's priority.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kNicer);
#endif
}

}  // namespace

// The window is top-level (Qt::Window) but owned by `parent`; the overlay draws on the tab's two
// charts for the window's whole life.
BuildWindow::BuildWindow(QWidget& parent, TabFeed& feed, TopologyKind topology,
                         const QString& tabCaption, QCustomPlot& gainChart, QCustomPlot& phaseChart,
                         Saving saving, OpAmpLibraryStore& store)
    : QWidget(&parent, Qt::Window),
      feed_(feed),
      topology_(topology),
      overlay_(std::make_unique<BuildOverlay>(gainChart, phaseChart)) {
    setWindowTitle(QString("Tessaron — Build, %1").arg(tabCaption));
    // The separator is asked of the feed at each use, so a change of locale separator reaches the
    // panel without rebuilding it.
    choices_ = new BuildChoicesPanel(*this, feed.document(topology).build, topology,
                                     [this] { return feed_.decimalSeparator(); });
    // The group reads the circuit from the document whenever it needs it; its own constructor
    // already reads it once to fill its fields.
    opAmp_ = new OpAmpGroup(*this, topology, store,
                            [this] { return feed_.document(topology_).circuit; });

    followed_ = wrappedLabel(*this, "Followed");
    status_ = wrappedLabel(*this, "Status");
    table_ = newTable(*this, "Table", headerLabels(kBuildTableHeader));
    compensationTable_ = newTable(*this, "CompensationTable", headerLabels(kCompensationHeader));
    sensitivity_ = new SensitivityTable(this);
    schematic_ = new SchematicView(this);
    views_ = new QTabWidget(this);
    views_->setObjectName("Views");
    views_->addTab(table_, "Table");
    views_->addTab(sensitivity_, "Sensitivity");
    views_->addTab(schematic_, "Schematic");
    views_->addTab(compensationTable_, "Compensation");
    // Added hidden: showCompensation makes it visible only while the study is compensated.
    views_->setTabVisible(views_->indexOf(compensationTable_), false);
    summary_ = wrappedLabel(*this, "Summary");
    bandStatus_ = wrappedLabel(*this, "BandStatus");
    copy_ = new QPushButton("Copy", this);
    copy_->setObjectName("Copy");
    saveNetlist_ = new QPushButton("Save SPICE Netlist…", this);
    saveNetlist_->setObjectName("SaveNetlist");
    exports_ = new PaperExports(*this, std::move(saving), *schematic_);
    export_ = new QPushButton("Export", this);
    export_->setObjectName("Export");
    export_->setMenu(&exports_->menu());

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(bandStatus_, 1);
    buttons->addWidget(copy_);
    buttons->addWidget(export_);
    buttons->addWidget(saveNetlist_);
    // The choices beside the op-amp, so that the table below has the height.
    auto* choosing = new QHBoxLayout;
    choosing->addWidget(choices_);
    choosing->addWidget(opAmp_, 1);
    for (QTableView* table :
         std::initializer_list<QTableView*>{table_, compensationTable_, sensitivity_}) {
        showRows(*table);
    }
    auto* layout = new QVBoxLayout(&scrolledContent(*this));
    layout->addLayout(choosing);
    layout->addWidget(followed_);
    layout->addWidget(status_);
    layout->addWidget(views_, 1);
    layout->addWidget(summary_);
    layout->addLayout(buttons);

    connect(copy_, &QPushButton::clicked, this, &BuildWindow::copyTable);
    connect(saveNetlist_, &QPushButton::clicked, this, &BuildWindow::netlistSaveRequested);
    // A new "Calc" of the tab makes the last design's band and curve stale:
    // the band stops, and the curve is not drawn over the new points.
    connect(&feed, &TabFeed::designStarting, this, [this](TopologyKind starting) {
        if (starting == topology_) {
            cancelBand();
            overlay_->withdraw();
        }
    });
    followTab(feed, topology, *this, [this] { refresh(); });
    // The choices are the tab's document's: each box or field changed is an
    // edit of it, and what is shown is studied from the document whoever
    // changed it.
    connect(choices_, &BuildChoicesPanel::edited, this,
            [this](const QString& what, const auto& apply, bool typing) {
                // The edit carries the whole build part: the document's current one with only the
                // panel's change applied, so every other choice keeps its value.
                TabEdit edit{what.toStdString()};
                edit.build = feed_.document(topology_).build;
                apply(*edit.build);
                // A keystroke goes as Typing::Yes, anything else as Typing::No; endTyping tells
                // the feed that the typing is over.
                feed_.edit(topology_, std::move(edit), typing ? Typing::Yes : Typing::No);
            });
    connect(opAmp_, &OpAmpGroup::edited, this,
            [this](const QString& what, const auto& apply, bool typing) {
                TabEdit edit{what.toStdString()};
                // Same as for the choices, but over the circuit part, which holds the op-amp or
                // the termination fields.
                edit.circuit = feed_.document(topology_).circuit;
                apply(*edit.circuit);
                feed_.edit(topology_, std::move(edit), typing ? Typing::Yes : Typing::No);
            });
    connect(choices_, &BuildChoicesPanel::typingEnded, this, &BuildWindow::endTyping);
    connect(opAmp_, &OpAmpGroup::typingEnded, this, &BuildWindow::endTyping);
    // The findings are shown once before any study, so the fields' messages are right even while
    // the window has never been shown.
    opAmp_->showFindings(
        readCircuit(topology_, feed_.document(topology_).circuit, feed_.decimalSeparator())
            .findings);
    connect(&feed, &TabFeed::documentChanged, this, &BuildWindow::documentChanged);
    showWhomTheOthersFollow();
    // The fields are read, and the figures written, with the locale's separator.
    connect(&feed, &TabFeed::decimalSeparatorChanged, this, [this] {
        // The bounds are written again with the new separator before the study reads them.
        choices_->rewriteBounds();
        studyAgain();
    });
    undoActions_ = addUndoActions(*this, feed.undoStack(topology));
}

void BuildWindow::endTyping() {
    feed_.endTyping(topology_);
}

// There are two separate checks. A change of this tab's design path updates the "followed" text.
// Only a change of the build, the circuit or the followed design re-shows and re-studies. For
// example, a change that touches only the design path, where changesFollowedDesign finds nothing,
// updates the label and returns.
void BuildWindow::documentChanged(TopologyKind topology, DocumentParts parts) {
    if (topology == topology_ && parts.has(DocumentPart::DesignPath)) {
        showWhomTheOthersFollow();
    }
    if (topology != topology_ ||
        !(parts.has(DocumentPart::Build) || parts.has(DocumentPart::Circuit) ||
          changesFollowedDesign(feed_.document(topology_), parts, followedPath_))) {
        return;
    }
    const TabDocument& document = feed_.document(topology_);
    // The widgets are written from the document, so they match it even when the change was not
    // typed here.
    choices_->showChoices(document.build);
    opAmp_->showCircuit(document.circuit);
    studyAgain();
}

// What a design path's design is not given here: what takes a tab's own
// stages. Its gain as built is drawn in the Design Path window.
void BuildWindow::showWhomTheOthersFollow() {
    // The label is visible only while the companions follow the path; otherwise it is emptied and
    // hidden.
    const bool path = companionsFollowPath(feed_.document(topology_).designPath);
    followed_->setText(
        path ? QStringLiteral("This window and the other companions follow this tab's design "
                              "path: each part at the standard value chosen here, nearest or "
                              "best fit, in the circuit chosen here and compensated for its "
                              "op-amp where that is chosen; its gain as built is drawn in "
                              "the Design Path window, and its tolerance band is summed up "
                              "below.")
             : QString());
    followed_->setVisible(path);
}

void BuildWindow::studyAgain() {
    // Shown, the window studies everything and restarts the band. Hidden, it only reads the
    // circuit's fields, so no study runs and no band thread starts for a window nobody sees.
    if (isVisible()) {
        refresh();
    } else {
        opAmp_->showFindings(
            readCircuit(topology_, feed_.document(topology_).circuit, feed_.decimalSeparator())
                .findings);
    }
}

BuildWindow::~BuildWindow() {
    // Stops and joins any band thread, and moves the generation on, before the widgets and study
    // it reports to are destroyed.
    cancelBand();
}

BuildChoices BuildWindow::choices() const {
    return choices_->choices();
}

// There are two cases: a followed design path is written from the path's parts, otherwise from the
// tab's last design. The std::string alternative is the netlist, and the QString is the reason
// there is none.
std::variant<std::string, QString> BuildWindow::netlist() const {
    const TabDocument& document = feed_.document(topology_);
    if (const auto path = followedPath(feed_, topology_)) {
        auto written =
            pathBuildNetlist(*path, document.build,
                             readCircuit(topology_, document.circuit, feed_.decimalSeparator()));
        // A refusal from the path's netlist becomes its reason as text, which is the QString
        // alternative.
        if (auto* refusal = std::get_if<NetlistRefusal>(&written)) {
            return qText(refusal->reason);
        }
        return std::get<std::string>(std::move(written));
    }
    return buildNetlist(feed_.lastDesign(topology_), document.build, document.circuit,
                        feed_.decimalSeparator());
}

bool BuildWindow::netlistReady() const {
    const TabDocument& document = feed_.document(topology_);
    if (const auto path = followedPath(feed_, topology_)) {
        // For a path, the whole build study is run only to read whether it has a netlist problem.
        return !studyPathBuild(*path, document.build,
                               readCircuit(topology_, document.circuit, feed_.decimalSeparator()),
                               feed_.decimalSeparator())
                    .netlistProblem;
    }
    return !buildNetlistProblem(feed_.lastDesign(topology_), document.build, document.circuit,
                                feed_.decimalSeparator());
}

QString BuildWindow::tableText() const {
    // Static, so the rows referred to still exist after the call returns when there is no study.
    static const std::vector<BuildTableRow> noRows;
    const bool compensated = study_ && study_->built.compensation;
    // With no study this gives the header and summaryText_ alone, which after showNothing holds
    // the status message. The header is chosen the same way as in fillTable.
    return qText(tabSeparatedTable(
        study_ ? study_->rows : noRows, summaryText_,
        compensated ? std::span(kCompensatedBuildTableHeader) : std::span(kBuildTableHeader)));
}

void BuildWindow::copyTable() const {
    QGuiApplication::clipboard()->setText(tableText());
}

void BuildWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Each showing studies afresh, because while the window is hidden studyAgain only keeps the
    // findings up to date.
    refresh();
}

void BuildWindow::hideEvent(QHideEvent* event) {
    // The band is stopped and the overlay removed, so a hidden window leaves the tab's charts with
    // only the design's points.
    cancelBand();
    overlay_->clear();
    QWidget::hideEvent(event);
}

void BuildWindow::refresh() {
    // Any running band is stopped and the last one dropped before the new study. Without this, a
    // band of the old parts could be shown beside the new table.
    cancelBand();
    band_.reset();
    const auto path = followedPath(feed_, topology_);
    // Kept for bandFinished, which draws the band on the tab's charts only when no path was
    // followed.
    followedPath_ = path != nullptr;
    if (path) {
        const TabDocument& document = feed_.document(topology_);
        study_ = studyPathBuild(*path, document.build,
                                readCircuit(topology_, document.circuit, feed_.decimalSeparator()),
                                feed_.decimalSeparator());
        showPathStudy(*path, *study_);
        return;
    }
    const TabDesign* design = feed_.lastDesign(topology_);
    if (design == nullptr) {
        showNothing("No design yet: the table fills after the first \"Calc\" of this tab.");
        return;
    }
    // A design that stopped has no parts; its stop reason is shown instead of a table.
    if (!design->parts) {
        showNothing("The last design stopped, so there is nothing to round: " + design->stopReason);
        return;
    }
    const TabDocument& document = feed_.document(topology_);
    // The study uses the parts and method of the tab's last completed design together with the
    // document's choices and circuit.
    study_ = studyBuild(*design->parts, design->method, document.build, document.circuit,
                        feed_.decimalSeparator());
    showStudy(*design, *study_);
}

void BuildWindow::showStudy(const TabDesign& design, const BuildStudy& study) {
    opAmp_->showFindings(study.built.circuit.findings);
    fillTable();
    showCompensation();
    sensitivity_->showRows(study.sensitivityRows);
    exports_->setDesign(qText(designFileStem(designSummary(design))), study.partsListCsv);
    schematic_->showDrawing(designShape(design.parts->topology, design.parts->values),
                            study.shownParts);
    saveNetlist_->setEnabled(!study.netlistProblem);
    status_->setText(qText(study.status));
    if (!study.curves) {
        // A field that cannot be read is not computed with: the table stays
        // the ideal op-amp's, and nothing is drawn until it can be.
        summaryText_.clear();
        summary_->clear();
        bandStatus_->clear();
        overlay_->clear();
        return;
    }
    const CascadeResponse& standard = study.curves->standardResponse;
    // The standard-value line is drawn only when its response has no fault; otherwise the previous
    // line is removed rather than left from an older study.
    if (standard.fault == ResponseFault::None) {
        overlay_->showStandard(standard.curves, study.frequencies);
    } else {
        overlay_->clear();
    }
    // The summary holds the study's own figures until a band comes back, when showSummary rewrites
    // it with the band's.
    summaryText_ = study.summary;
    summary_->setText(qText(summaryText_));
    startBand(*study.curves);
}

// The tab's own charts keep the tab's design: nothing is drawn over them,
// and the band of the path's parts is given in the summary's figures.
void BuildWindow::showPathStudy(const DesignPathStudy& path, const BuildStudy& study) {
    opAmp_->showFindings(study.built.circuit.findings);
    overlay_->clear();
    fillTable();
    showCompensation();
    sensitivity_->showRows(study.sensitivityRows);
    // A path that is not yet designed has nothing to draw or export, so the schematic shows the
    // study's status and the exports are emptied.
    if (path.designed()) {
        schematic_->showDrawing(path.circuit->shape, study.shownParts,
                                path.circuit->model.termination);
        exports_->setDesign(qText(path.fileStem), study.partsListCsv);
    } else {
        schematic_->showMessage(qText(study.status));
        exports_->clear();
    }
    saveNetlist_->setEnabled(!study.netlistProblem);
    status_->setText(qText(study.status));
    // Unlike showStudy, there is no overlay to clear here: it was already cleared at the top.
    if (!study.curves) {
        summaryText_.clear();
        summary_->clear();
        bandStatus_->clear();
        return;
    }
    summaryText_ = study.summary;
    summary_->setText(qText(summaryText_));
    startBand(*study.curves);
}

void BuildWindow::showNothing(const QString& status) {
    overlay_->clear();
    // The study is reset before the tables are filled, so both come out empty and the compensation
    // tab is hidden.
    study_.reset();
    fillTable();
    showCompensation();
    saveNetlist_->setEnabled(false);
    sensitivity_->showRows({});
    schematic_->showMessage(status);
    exports_->clear();
    status_->setText(status);
    // Kept as the summary text so that "Copy" still gives the reason, even though the summary
    // label is cleared.
    summaryText_ = status.toStdString();
    summary_->clear();
    bandStatus_->clear();
    const TabDocument& document = feed_.document(topology_);
    opAmp_->showFindings(
        readCircuit(topology_, document.circuit, feed_.decimalSeparator()).findings);
}

void BuildWindow::fillTable() {
    std::vector<std::array<const std::string*, 5>> cells;
    if (study_) {
        for (const BuildTableRow& row : study_->rows) {
            // The cells point into study_'s rows, which stay alive while fillCells copies them.
            cells.push_back({&row.stage, &row.item, &row.exact, &row.standard, &row.deviation});
        }
    }
    // The header first: the columns are made as wide as it too.
    table_->setHorizontalHeaderLabels(study_ && study_->built.compensation
                                          ? headerLabels(kCompensatedBuildTableHeader)
                                          : headerLabels(kBuildTableHeader));
    // With no study the cells are empty, and the table keeps only its header.
    fillCells(*table_, cells);
}

// The exact parts beside the compensated ones, in a view of their own that
// is there only while compensating.
void BuildWindow::showCompensation() {
    // The tab is shown only while there is a study and that study is compensated; the table is
    // filled either way, empty without a study.
    const bool compensated = study_ && study_->built.compensation;
    views_->setTabVisible(views_->indexOf(compensationTable_), compensated);
    std::vector<std::array<const std::string*, 5>> cells;
    if (study_) {
        for (const CompensationRow& row : study_->compensationRows) {
            cells.push_back({&row.stage, &row.part, &row.exact, &row.compensated, &row.change});
        }
    }
    fillCells(*compensationTable_, cells);
}

void BuildWindow::showSummary() {
    // This needs study_ to be set. It is called only from bandFinished, after a band was stored
    // for the current study.
    summaryText_ = buildSummary(*study_, band_ ? &*band_ : nullptr, feed_.decimalSeparator());
    summary_->setText(qText(summaryText_));
}

void BuildWindow::startBand(const BuildCurves& curves) {
    // Each band gets a new generation. A result that comes back carrying an older one is dropped
    // in bandFinished.
    const std::uint64_t generation = ++generation_;
    running_ = true;
    bandStatus_->setText(
        QString("Tolerance band: %1 trials running…").arg(curves.bandOptions.trials));
    bandClock_.start();
    // Assigning a new std::jthread first requests a stop on any thread still held and joins it.
    // The lambda holds its own copies of the circuit, frequencies and options, so the study can
    // change while the band runs.
    bandThread_ =
        std::jthread([this, circuit = curves.band, frequencies = study_->frequencies,
                      options = curves.bandOptions, generation](const std::stop_token& stop) {
            yieldToTheWindows();
            ToleranceBand band;
            QString error;
            // An exception is turned into text here. If it left the thread's function, it would
            // end the program.
            try {
                band = toleranceBand(circuit, frequencies, options, stop);
            } catch (const std::exception& e) {
                error = QString::fromUtf8(e.what());
            }
            // A stopped run posts nothing; cancelBand has also moved the generation on.
            if (stop.stop_requested()) {
                return;
            }
            // Back to the window's thread; dropped there if the window has gone.
            QMetaObject::invokeMethod(
                this,
                [this, generation, band = std::move(band), error]() mutable {
                    bandFinished(generation, std::move(band), error);
                },
                Qt::QueuedConnection);
        });
}

void BuildWindow::cancelBand() {
    // request_stop asks toleranceBand to give up, and join waits until it has, so no result is
    // still being computed after this.
    if (bandThread_.joinable()) {
        bandThread_.request_stop();
        bandThread_.join();
    }
    // This also covers a result already queued. For example, a band of generation 3 has posted its
    // result; cancelBand makes 4 and the next startBand makes 5, so the queued 3 is ignored.
    ++generation_;
    running_ = false;
}

void BuildWindow::bandFinished(std::uint64_t generation, ToleranceBand band, const QString& error) {
    if (generation != generation_) {
        return;
    }
    // The thread has posted its result and is returning; joining here leaves bandThread_ not
    // joinable for the next start.
    if (bandThread_.joinable()) {
        bandThread_.join();
    }
    running_ = false;
    bandMilliseconds_ = bandClock_.elapsed();
    if (!error.isEmpty() || band.fault != BandFault::None) {
        // An exception's text takes precedence over a fault. A fault in a trial's response is
        // described by that response's own fault, and any other fault by the band's.
        const QString why = !error.isEmpty()
                                ? error
                                : qText(band.fault == BandFault::Response ? faultText(band.response)
                                                                          : faultText(band.fault));
        bandStatus_->setText("Tolerance band: cannot be computed: " + why + ".");
        // Emitted on failure too, so whoever waits for the band learns that it has ended; band_
        // stays empty, as refresh left it.
        Q_EMIT bandShown();
        return;
    }
    band_ = std::move(band);
    // When a path is followed, the tab's charts keep the tab's own design, and the band appears
    // only in the summary.
    if (!followedPath_) {
        overlay_->showBand(*band_, study_->frequencies);
    }
    showSummary();
    // For example, "Tolerance band: 1000 trials, seed 42, 350 ms".
    bandStatus_->setText(QString("Tolerance band: %1 trials, seed %2, %3 ms")
                             .arg(band_->trials)
                             .arg(study_->curves->bandOptions.seed)
                             .arg(bandMilliseconds_));
    Q_EMIT bandShown();
}

}  // namespace tessaron
