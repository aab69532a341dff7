// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/build/build_window.h"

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

#include "studies/compensation_table.h"
#include "studies/design_biquads.h"
#include "studies/designators.h"
#include "studies/parts_list.h"
#include "studies/sensitivity_table.h"
#include "ui/build/build_controls.h"
#include "ui/build/build_netlist.h"
#include "ui/build/build_overlay.h"
#include "ui/build/paper_exports.h"
#include "ui/build/sensitivity_table.h"
#include "ui/schematic/schematic_view.h"
#include "ui/tab_feed/follow_tab.h"
#include "ui/tab_feed/tab_feed.h"

namespace tessaron {
namespace {

// N is deduced from the array, so each table gets exactly as many columns as its header has
// titles.
template <std::size_t N>
QStringList headerLabels(const std::array<std::string_view, N>& titles) {
    QStringList labels;
    for (const std::string_view title : titles) {
        labels << qText(title);
    }
    return labels;
}

// The column count comes from the header, and rows are added later by fillCells. The table cannot
// be edited and is parented to the window, which deletes it.
QTableWidget* newTable(QWidget& parent, const char* name, const QStringList& header) {
    auto* table = new QTableWidget(0, static_cast<int>(header.size()), &parent);
    table->setObjectName(name);
    table->setHorizontalHeaderLabels(header);
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Every column as wide as its contents, the figures beside their names.
    table->horizontalHeader()->setStretchLastSection(false);
    return table;
}

// One row of texts per line, the figures (from the third column on) to the right.
template <std::size_t N>
void fillCells(QTableWidget& table, const std::vector<std::array<const std::string*, N>>& rows) {
    // Resizing to the new count drops any rows beyond it. Every cell is then set with a new item,
    // which the table takes over and which replaces the old one.
    table.setRowCount(static_cast<int>(rows.size()));
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t column = 0; column < N; ++column) {
            auto* item = new QTableWidgetItem(qText(*rows[r][column]));
            if (column >= 2) {
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
            table.setItem(static_cast<int>(r), static_cast<int>(column), item);
        }
    }
    // Sized after every cell is set, since newTable keeps the last column from stretching.
    table.resizeColumnsToContents();
}

}  // namespace

// Builds the panels from the tab's document, then wires them. Each change of choices or op-amp
// fields is written back into the feed's document, and a replaced document is shown again.
// Redrawing happens on show and, while the window is visible, on any change.
BuildWindow::BuildWindow(QWidget& parent, TabFeed& feed, TopologyKind topology,
                         const QString& tabCaption, QCustomPlot& gainChart, QCustomPlot& phaseChart,
                         Saving saving)
    : QWidget(&parent, Qt::Window),
      feed_(feed),
      topology_(topology),
      overlay_(std::make_unique<BuildOverlay>(gainChart, phaseChart)) {
    setWindowTitle(QString("Tessaron — Build, %1").arg(tabCaption));
    // The panels start from the document's saved choices, so a window opened later shows what was
    // chosen before.
    choices_ = new BuildChoicesPanel(*this, feed.document(topology).build);
    opAmp_ = new OpAmpGroup(*this, feed, topology);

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
    // Hidden until showCompensation finds a compensation to show.
    views_->setTabVisible(views_->indexOf(compensationTable_), false);
    summary_ = wrappedLabel(*this, "Summary");
    bandStatus_ = wrappedLabel(*this, "BandStatus");
    copy_ = new QPushButton("Copy", this);
    copy_->setObjectName("Copy");
    saveNetlist_ = new QPushButton("Save SPICE Netlist…", this);
    saveNetlist_->setObjectName("SaveNetlist");
    // The schematic view is passed by reference, so it has to be made before the exports.
    exports_ = new PaperExports(*this, std::move(saving), *schematic_);
    export_ = new QPushButton("Export", this);
    export_->setObjectName("Export");
    export_->setMenu(&exports_->menu());

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(bandStatus_, 1);
    buttons->addWidget(copy_);
    buttons->addWidget(export_);
    buttons->addWidget(saveNetlist_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(choices_);
    layout->addWidget(opAmp_);
    layout->addWidget(status_);
    layout->addWidget(views_, 1);
    layout->addWidget(summary_);
    layout->addLayout(buttons);
    resize(720, 760);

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
    // While the window is hidden, changes only reach the document; showEvent redraws when it
    // opens, so no band is computed for a window that is not shown.
    const auto refreshShown = [this] {
        if (isVisible()) {
            refresh();
        }
    };
    connect(choices_, &BuildChoicesPanel::changed, this, refreshShown);
    connect(opAmp_, &OpAmpGroup::changed, this, refreshShown);

    // The choices are the tab's document's: every change is written there,
    // and a document opened is shown.
    connect(choices_, &BuildChoicesPanel::changed, this,
            [this] { feed_.editDocument(topology_).build = choices_->choices(); });
    // The op-amp group's `edited` writes its whole circuit into the document; its `changed` above
    // only redraws.
    connect(opAmp_, &OpAmpGroup::edited, this,
            [this] { feed_.editDocument(topology_).circuit = opAmp_->circuit(); });
    connect(&feed, &TabFeed::documentReplaced, this, [this](TopologyKind replaced) {
        if (replaced == topology_) {
            // Only this window's tab is shown again, and both panels take the new document's
            // values.
            const TabDocument document = feed_.document(topology_);
            choices_->showChoices(document.build);
            opAmp_->showCircuit(document.circuit);
        }
    });
}

// The band's thread holds `this`, so it is stopped and joined here before the members it would
// post to are destroyed.
BuildWindow::~BuildWindow() {
    cancelBand();
}

BuildChoices BuildWindow::choices() const {
    return choices_->choices();
}

ChosenModel BuildWindow::model() const {
    return opAmp_->model();
}

std::variant<std::string, QString> BuildWindow::netlist() const {
    return buildNetlist(feed_.lastDesign(topology_), choices(), model());
}

// Copies what was last shown rather than computing again: `rows_` and `summaryText_` are set by
// refresh or showNothing, and the header follows whether compensation was on.
QString BuildWindow::tableText() const {
    return qText(tabSeparatedTable(
        rows_, summaryText_,
        compensation_ ? std::span(kCompensatedBuildTableHeader) : std::span(kBuildTableHeader)));
}

void BuildWindow::copyTable() const {
    QGuiApplication::clipboard()->setText(tableText());
}

// Recomputes on every show, since edits made while hidden did not redraw.
void BuildWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    refresh();
}

// Hiding stops the band and removes the window's curves from the shared charts; the base hideEvent
// runs last.
void BuildWindow::hideEvent(QHideEvent* event) {
    cancelBand();
    overlay_->clear();
    QWidget::hideEvent(event);
}

// The old band is cancelled and dropped first, so a late result from it cannot land on the new
// table. The table, the compensation view, the paper views and the netlist button are filled even
// when a field cannot be read. Only the curve, the summary and the band need a usable model and a
// complete build.
void BuildWindow::refresh() {
    cancelBand();
    band_.reset();
    overlay_->clearBand();
    const TabDesign* design = feed_.lastDesign(topology_);
    if (design == nullptr) {
        showNothing("No design yet: the table fills after the first \"Calc\" of this tab.");
        return;
    }
    if (!design->parts) {
        showNothing("The last design stopped, so there is nothing to round: " + design->stopReason);
        return;
    }
    const DesignParts& parts = *design->parts;
    const BuildChoices c = choices();
    const ChosenModel chosen = model();
    // Compensation comes first: the standard values round the compensated
    // parts, and everything after is of them.
    compensation_ = chosenCompensation(*design, chosen);
    const DesignParts& built = compensation_ ? compensation_->design : parts;
    const StandardBuild build = standardBuild(*design, c, compensation_);
    // When the model cannot be used, model_ is the default and there are no op-amp rows, so the
    // table shows only the parts.
    model_ = chosen.model.value_or(CircuitModel{});
    opAmpRows_ =
        chosen.model ? opAmpStageRows(built, build, model_.opAmp) : std::vector<OpAmpStageRow>{};
    // Designators come from the design's own topology and stage count, so the compensated and
    // exact tables name the same parts.
    const CircuitDesignators designators = designateCircuit(parts.topology, parts.stageCount());
    rows_ = buildTableRows(build, feed_.decimalSeparator(), opAmpRows_, designators.parts);
    fillTable();
    showCompensation(parts, designators);
    showPaper(*design, build, c, designators);
    // Enabled only when a netlist can be built, judged by which alternative netlist() holds.
    saveNetlist_->setEnabled(std::holds_alternative<std::string>(netlist()));
    // Kept, with the frequencies and cutoff, for showSummary, which is called again when the band
    // arrives.
    exactCascade_ = factorBiquads(designBiquads(parts));
    frequencies_ = parts.frequencies;
    fc_ = parts.fc;

    // A field that cannot be read is not computed with: the table stays the
    // ideal op-amp's, and nothing is drawn until it can be.
    if (!chosen.model || !build.complete()) {
        QStringList faults;
        for (const PartFault& fault : build.faults) {
            faults << qText(faultMessage(fault));
        }
        // The model's problem is told in place of any part faults; each fault goes on a line of
        // its own.
        status_->setText(
            !chosen.model
                ? chosen.problem + "\nThe response and the band wait for a value that can be used."
                : faults.join('\n') +
                      "\nThe response and the band need a standard value for every part.");
        // With the summary text empty, Copy gives only the table.
        summaryText_.clear();
        summary_->clear();
        bandStatus_->clear();
        overlay_->clear();
        return;
    }
    // As built: with the model's op-amp and connection, which by default is
    // the topology's own stage formulas, the curve the window always drew.
    standardCascade_ = modelledCascade(parts.topology, build.chosenValues, model_);
    // A response that cannot be computed only leaves the standard curve off; the summary and the
    // band still go ahead.
    const CascadeResponse standard = cascadeResponse(standardCascade_, frequencies_);
    if (standard.fault == ResponseFault::None) {
        status_->clear();
        overlay_->showStandard(standard.curves, frequencies_);
    } else {
        status_->setText("The standard-value response cannot be drawn: " +
                         qText(faultText(standard.fault)) + ".");
        overlay_->clear();
    }
    // Shown first without trials, and again with them in bandFinished once the band arrives.
    showSummary(false);
    startBand(bandCircuit(parts.topology, build, c.tolerances, model_), frequencies_);
}

// Empties every view; the status becomes the summary text too, so Copy gives the reason along with
// an empty table.
void BuildWindow::showNothing(const QString& status) {
    overlay_->clear();
    rows_.clear();
    fillTable();
    compensation_.reset();
    // compensation_ was reset just before, so this only hides the compensation view and empties
    // its table; the empty parts are never read.
    showCompensation({}, {});
    saveNetlist_->setEnabled(false);
    sensitivity_->showRows({});
    qualityMover_.clear();
    schematic_->showMessage(status);
    exports_->clear();
    status_->setText(status);
    summaryText_ = status.toStdString();
    summary_->clear();
    bandStatus_->clear();
}

void BuildWindow::fillTable() {
    // The cells point into rows_, which stays unchanged while fillCells runs.
    std::vector<std::array<const std::string*, 5>> cells;
    for (const BuildTableRow& row : rows_) {
        cells.push_back({&row.stage, &row.item, &row.exact, &row.standard, &row.deviation});
    }
    fillCells(*table_, cells);
    // The header is set again after the cells, as it follows whether compensation_ is on.
    table_->setHorizontalHeaderLabels(compensation_ ? headerLabels(kCompensatedBuildTableHeader)
                                                    : headerLabels(kBuildTableHeader));
}

// The exact parts beside the compensated ones, in a view of their own that
// is there only while compensating, and what the summary says of them.
void BuildWindow::showCompensation(const DesignParts& exact,
                                   const CircuitDesignators& designators) {
    views_->setTabVisible(views_->indexOf(compensationTable_), compensation_.has_value());
    std::vector<CompensationRow> rows;
    compensationText_.clear();
    if (compensation_) {
        // Rows and summary text are made only while compensating; otherwise the table is emptied
        // and the text left blank.
        rows = compensationRows(exact, *compensation_, designators.parts, feed_.decimalSeparator());
        compensationText_ = compensationText(exact, *compensation_, feed_.decimalSeparator());
    }
    std::vector<std::array<const std::string*, 5>> cells;
    for (const CompensationRow& row : rows) {
        cells.push_back({&row.stage, &row.part, &row.exact, &row.compensated, &row.change});
    }
    fillCells(*compensationTable_, cells);
}

// The parts as the series boxes have them (Exact keeps the design's own):
// their sensitivities, the drawing and the parts list.
void BuildWindow::showPaper(const TabDesign& design, const StandardBuild& build,
                            const BuildChoices& c, const CircuitDesignators& designators) {
    const DesignParts& parts = *design.parts;
    const std::string& separator = feed_.decimalSeparator();
    // `shown` is moved into the schematic last, after the sensitivities and the parts list have
    // read it.
    std::vector<ShownPart> shown = chosenParts(build, c.series);
    const Sensitivities s =
        partSensitivities(parts.topology, valuesOf(shown),
                          partTolerances(parts.topology, shown.size(), c.tolerances), parts.fc);
    sensitivity_->showRows(sensitivityTableRows(s, shown, designators.parts, separator));
    qualityMover_ = qualityMoverText(s, designators.parts, separator);
    exports_->setDesign(qText(designFileStem(designSummary(design))),
                        partsListCsv(partsList(shown, designators, c.tolerances, model_.opAmp)));
    schematic_->showDrawing(parts.topology, std::move(shown));
}

void BuildWindow::showSummary(bool withTrials) {
    // Before the band arrives, an empty band stands in, so the summary can be shown at once.
    const ToleranceBand noBand;
    const BandSummary summary =
        summarizeBand(exactCascade_, standardCascade_, band_ ? *band_ : noBand, frequencies_, fc_,
                      model_.loadedSections ? FlatLoss::Separated : FlatLoss::InDeviations);
    summaryText_ = bandSummaryText(summary, withTrials, feed_.decimalSeparator());
    const std::string opAmp = opAmpSummaryText(opAmpRows_, model_.opAmp, feed_.decimalSeparator());
    // Each extra part is added only when it is not empty, after one space, in the order op-amp,
    // compensation, quality mover.
    if (!opAmp.empty()) {
        summaryText_ += ' ' + opAmp;
    }
    if (!compensationText_.empty()) {
        summaryText_ += ' ' + compensationText_;
    }
    if (!qualityMover_.empty()) {
        summaryText_ += ' ' + qualityMover_;
    }
    summary_->setText(qText(summaryText_));
}

// refresh has cancelled any earlier band before this. The thread gets its own copies of the
// circuit, frequencies and options, and posts its result tagged with this start's generation.
void BuildWindow::startBand(const BandCircuit& circuit, const std::vector<double>& frequencies) {
    const BuildChoices c = choices();
    BandOptions options;
    options.trials = c.trials;
    options.seed = c.seed;
    // For example, with generation_ at 4 this band is 5; a later cancelBand makes it 6, so band
    // 5's result is dropped.
    const std::uint64_t generation = ++generation_;
    running_ = true;
    bandStatus_->setText(QString("Tolerance band: %1 trials running…").arg(c.trials));
    bandClock_.start();
    bandThread_ = std::jthread(
        [this, circuit, frequencies, options, generation](const std::stop_token& stop) {
            ToleranceBand band;
            QString error;
            try {
                band = toleranceBand(circuit, frequencies, options, stop);
            } catch (const std::exception& e) {
                error = QString::fromUtf8(e.what());
            }
            // A band that was stopped posts nothing; a result already posted before the stop is
            // dropped by its generation.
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

// Stops and joins any running band, waiting for its thread to return. It then raises the
// generation, so a result already queued from that band is ignored.
void BuildWindow::cancelBand() {
    if (bandThread_.joinable()) {
        bandThread_.request_stop();
        bandThread_.join();
    }
    ++generation_;
    running_ = false;
}

// Runs on the window's thread. A result from a cancelled or later-replaced band carries an old
// generation and is dropped. The current one joins its thread, which has already posted and so
// only has to return.
void BuildWindow::bandFinished(std::uint64_t generation, ToleranceBand band, const QString& error) {
    if (generation != generation_) {
        return;
    }
    if (bandThread_.joinable()) {
        bandThread_.join();
    }
    running_ = false;
    bandMilliseconds_ = bandClock_.elapsed();
    // A thrown exception's text comes first; otherwise a response fault is told by the response's
    // own text and any other by the band's.
    if (!error.isEmpty() || band.fault != BandFault::None) {
        const QString why = !error.isEmpty()
                                ? error
                                : qText(band.fault == BandFault::Response ? faultText(band.response)
                                                                          : faultText(band.fault));
        bandStatus_->setText("Tolerance band: cannot be computed: " + why + ".");
        // bandShown is emitted on failure too, so anything waiting for the band hears of either
        // outcome.
        Q_EMIT bandShown();
        return;
    }
    // Kept so that the summary shown next includes the trials.
    band_ = std::move(band);
    overlay_->showBand(*band_, frequencies_);
    showSummary(true);
    const BuildChoices c = choices();
    bandStatus_->setText(QString("Tolerance band: %1 trials, seed %2, %3 ms")
                             .arg(band_->trials)
                             .arg(c.seed)
                             .arg(bandMilliseconds_));
    Q_EMIT bandShown();
}

}  // namespace tessaron
