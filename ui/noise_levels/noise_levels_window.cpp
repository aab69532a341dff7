// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/noise_levels/noise_levels_window.h"

#include <qcustomplot.h>

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>
#include <variant>

#include "ui/charts/chart_style.h"
#include "ui/charts/context_menu.h"
#include "ui/charts/utf8_text.h"
#include "ui/charts/window_fit.h"
#include "ui/noise_levels/built_circuit.h"
#include "ui/noise_levels/noise_levels_charts.h"
#include "ui/opamp_part/part_group.h"
#include "ui/tab_feed/follow_tab.h"
#include "ui/tab_feed/followed_design.h"
#include "ui/tab_feed/tab_feed.h"
#include "ui/tab_feed/undo_actions.h"

namespace tessaron {
namespace {

// Shows a tab's built circuit studied at a bench: the op-amp part's figures, the bench fields, two
// linked charts and two tables. Typing in the part group or in a bench field only sends a TabEdit
// to the TabFeed. The window updates when the feed's documentChanged names this topology and a
// part it depends on. refresh rebuilds the circuit and reruns studyBench into study_, which
// showStudy spreads over the labels, tables and charts. The save actions read study_ or rebuild
// the circuit themselves.
constexpr int kChartWidth = 520;
constexpr int kChartHeight = 240;
constexpr int kFieldWidth = 110;

// Returns the position of the bench field with this key in benchFields(). That is also its index
// in fields_ and said_, because the constructor fills both in that order.
std::size_t indexOf(std::string_view key) {
    const auto fields = benchFields();
    return static_cast<std::size_t>(fieldWithKey(fields, key) - fields.data());
}

// Makes a read-only table with no row header, its columns named by header. The last column
// stretches to the table's width.
QTableWidget* newTable(QWidget& parent, const QString& name,
                       std::span<const std::string_view> header) {
    auto* table = new QTableWidget(&parent);
    table->setObjectName(name);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->setVisible(false);
    QStringList labels;
    for (std::string_view h : header) {
        labels << QString::fromUtf8(h.data(), static_cast<qsizetype>(h.size()));
    }
    table->setColumnCount(static_cast<int>(labels.size()));
    table->setHorizontalHeaderLabels(labels);
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

// Light green for Met, light red for NotMet, and grey for NotGiven or any verdict past the switch.
QColor verdictColour(CheckVerdict verdict) {
    switch (verdict) {
        case CheckVerdict::Met:
            return {210, 240, 210};
        case CheckVerdict::NotMet:
            return {250, 205, 205};
        case CheckVerdict::NotGiven:
            break;
    }
    return {235, 235, 235};
}

// Sets cells left to right from column 0. Callers size the table with setRowCount before filling a
// row.
void fillRow(QTableWidget& table, int row, std::initializer_list<std::string_view> cells) {
    int column = 0;
    for (std::string_view cell : cells) {
        table.setItem(row, column++,
                      new QTableWidgetItem(
                          QString::fromUtf8(cell.data(), static_cast<qsizetype>(cell.size()))));
    }
}

}  // namespace

NoiseLevelsWindow::NoiseLevelsWindow(TabFeed& feed, TopologyKind topology,
                                     const QString& tabCaption, OpAmpLibraryStore& store,
                                     Saving saving, QWidget* parent)
    : QWidget(parent, Qt::Window), feed_(feed), topology_(topology), saving_(std::move(saving)) {
    setWindowTitle(QStringLiteral("Tessaron — Noise and Levels, ") + tabCaption);
    setObjectName(QStringLiteral("NoiseAndLevels"));

    // The group reads the document's op-amp through this callback when it saves, so "Save Part"
    // stores what the document holds rather than the fields' texts.
    part_ = new PartGroup(*this, store, [this] { return feed_.document(topology_).circuit.opAmp; },
                          {OpAmpPartRole::Noise, OpAmpPartRole::Swing});
    // Hidden for topologies hasOpAmp rejects, but the group still exists, so part() stays valid.
    part_->setVisible(hasOpAmp(topology));
    connect(part_, &PartGroup::edited, this,
            [this](const QString& what, const auto& apply, bool typing) {
                TabEdit edit{what.toStdString()};
                edit.circuit = feed_.document(topology_).circuit;
                apply(edit.circuit->opAmp);
                feed_.edit(topology_, std::move(edit), typing ? Typing::Yes : Typing::No);
            });
    connect(part_, &PartGroup::typingEnded, this, [this] { feed_.endTyping(topology_); });
    // A part picked replaces the open loop too, which the Build window shows.
    connect(part_, &PartGroup::picked, this, [this](const OpAmpPartTexts& picked) {
        TabEdit edit{"Pick " + picked.name};
        edit.circuit = feed_.document(topology_).circuit;
        edit.circuit->opAmp = picked;
        // Any run of typing is ended before the pick goes out as its own, non-typing edit.
        feed_.endTyping(topology_);
        feed_.edit(topology_, std::move(edit));
    });

    auto* benchGroup = new QGroupBox(QStringLiteral("Bench"), this);
    auto* grid = new QGridLayout(benchGroup);
    // Each bench field gets one row: its label with unit, a line edit, and a red label for what
    // the study finds about it. The edit and the red label are pushed to fields_ and said_ at the
    // row's index.
    for (int row = 0; const TextField<BenchTexts>& f : benchFields()) {
        auto* edit = new QLineEdit(benchGroup);
        edit->setObjectName(qText(f.key));
        edit->setPlaceholderText(qText(f.example));
        edit->setFixedWidth(kFieldWidth);
        auto* said = new QLabel(benchGroup);
        said->setObjectName(qText(f.key) + "Said");
        said->setWordWrap(true);
        said->setStyleSheet(QStringLiteral("color: rgb(180, 20, 20);"));
        fields_.push_back(edit);
        said_.push_back(said);
        grid->addWidget(new QLabel(qText(f.label) + " (" + qText(f.unit) + ")", benchGroup), row,
                        0);
        grid->addWidget(edit, row, 1);
        grid->addWidget(said, row, 2);
        ++row;
        // f.text is a member pointer into BenchTexts. The handler copies the document's bench,
        // replaces only that member with the typed text and sends the copy.
        connect(edit, &QLineEdit::textChanged, this, [this, &f](const QString& typed) {
            TabEdit typedIn{std::string(f.label)};
            typedIn.bench = feed_.document(topology_).bench;
            (*typedIn.bench).*f.text = typed.toStdString();
            feed_.edit(topology_, std::move(typedIn), Typing::Yes);
        });
        connect(edit, &QLineEdit::editingFinished, this, [this] { feed_.endTyping(topology_); });
    }
    grid->setColumnStretch(2, 1);

    message_ = new QLabel(this);
    message_->setObjectName(QStringLiteral("BenchMessage"));
    message_->setWordWrap(true);
    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("BenchSummary"));
    summary_->setWordWrap(true);
    summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* save = new QPushButton(QStringLiteral("Save Tables as CSV…"), this);
    save->setObjectName(QStringLiteral("SaveTables"));
    connect(save, &QPushButton::clicked, this, &NoiseLevelsWindow::saveTables);
    auto* saveNetlist = new QPushButton(QStringLiteral("Save Noise Netlist…"), this);
    saveNetlist->setObjectName(QStringLiteral("SaveNoiseNetlist"));
    saveNetlist->setToolTip(
        QStringLiteral("The circuit as built with every noise source, for ngspice's .noise"));
    connect(saveNetlist, &QPushButton::clicked, this, &NoiseLevelsWindow::saveNoiseNetlist);

    // The bench's fields and what follows from them beside the tables, below
    // the part: the part's figures as high as the charts, the tables' rows
    // as high as the rest.
    auto* bench = new QVBoxLayout;
    bench->addWidget(benchGroup);
    bench->addWidget(message_);
    bench->addWidget(summary_);
    bench->addStretch(1);

    noiseChart_ = new QCustomPlot(this);
    noiseChart_->setObjectName(QStringLiteral("NoiseChart"));
    noiseChart_->setMinimumSize(kChartWidth, kChartHeight);
    setUpNoiseChart(*noiseChart_);
    levelChart_ = new QCustomPlot(this);
    levelChart_->setObjectName(QStringLiteral("LevelChart"));
    levelChart_->setMinimumSize(kChartWidth, kChartHeight);
    setUpLevelChart(*levelChart_);
    // Zooming or panning one chart's frequency axis moves the other's, which showStudy must allow
    // for when it sets both ranges.
    linkKeyAxes(*noiseChart_, *levelChart_);
    auto* right = new QVBoxLayout;
    right->addWidget(noiseChart_, 1);
    right->addWidget(levelChart_, 1);

    margins_ = newTable(*this, QStringLiteral("Margins"), kMarginHeader);
    shares_ = newTable(*this, QStringLiteral("NoiseShares"), kShareHeader);
    // Every op-amp's checks of an order-8 design, and the largest noise
    // sources, in view at once.
    for (QTableWidget* table : {margins_, shares_}) {
        showRows(*table);
    }
    auto* tables = new QHBoxLayout;
    tables->addLayout(bench, 1);
    tables->addWidget(margins_, 2);
    tables->addWidget(shares_, 1);

    auto* top = new QHBoxLayout;
    top->addWidget(part_, 1);
    top->addLayout(right, 1);
    auto* layout = new QVBoxLayout(&scrolledContent(*this));
    layout->addLayout(top);
    layout->addLayout(tables, 1);
    auto* saves = new QHBoxLayout;
    saves->addWidget(save);
    saves->addWidget(saveNetlist);
    saves->addStretch(1);
    layout->addLayout(saves);
    addSaveItems();

    followTab(feed, topology, *this, [this] { refresh(); });
    // Whoever changed the part or the fields, or the design path it
    // follows, this window or another, an undo or a design opened: shown
    // and studied at once.
    connect(&feed, &TabFeed::documentChanged, this,
            [this](TopologyKind changed, DocumentParts parts) {
                // Changes to another topology, or to parts this window neither shows nor studies,
                // are ignored. changesFollowedDesign is given followedPath_ as the last refresh
                // left it.
                if (changed == topology_ &&
                    (parts.has(DocumentPart::Circuit) || parts.has(DocumentPart::Bench) ||
                     parts.has(DocumentPart::Build) ||
                     changesFollowedDesign(feed_.document(topology_), parts, followedPath_))) {
                    showDocument();
                    refresh();
                }
            });
    // The fields are read, and the figures written, with the locale's separator.
    connect(&feed, &TabFeed::decimalSeparatorChanged, this, &NoiseLevelsWindow::refresh);
    undoActions_ = addUndoActions(*this, feed.undoStack(topology));
    // The first showing and study, before any signal arrives.
    showDocument();
    refresh();
}

QLineEdit& NoiseLevelsWindow::field(std::string_view key) const {
    return *fields_.at(indexOf(key));
}

QString NoiseLevelsWindow::said(std::string_view key) const {
    return said_.at(indexOf(key))->text();
}

QString NoiseLevelsWindow::summary() const {
    return summary_->text();
}

// setText fires textChanged, whose handler sends an edit back to the feed, and it moves the cursor
// of a field being typed in. Comparing first leaves alone a field that already holds the
// document's text.
void NoiseLevelsWindow::showDocument() {
    const TabDocument& document = feed_.document(topology_);
    for (std::size_t i = 0; const TextField<BenchTexts>& f : benchFields()) {
        const QString text = qText(document.bench.*f.text);
        if (fields_[i]->text() != text) {
            fields_[i]->setText(text);
        }
        ++i;
    }
    part_->showPart(document.circuit.opAmp);
}

// followedPath_ is set from the same document the study is built from, so the documentChanged
// check that follows judges against this study. builtCircuit's problem text, if any, goes into
// studyBench too.
void NoiseLevelsWindow::refresh() {
    const TabDocument& document = feed_.document(topology_);
    followedPath_ = companionsFollowPath(document.designPath);
    study_ = studyBench(builtCircuit(feed_, topology_), document.bench, document.circuit.opAmp,
                        feed_.decimalSeparator());
    showStudy();
}

void NoiseLevelsWindow::showStudy() {
    // said_ is indexed alongside benchFields(), so each field's label shows the finding that
    // findingAbout returns for its key.
    for (std::size_t i = 0; const TextField<BenchTexts>& f : benchFields()) {
        said_[i++]->setText(qText(findingAbout(study_.fieldFindings, f.key)));
    }
    part_->showFindings(study_.partFindings);
    message_->setText(qText(study_.message));
    summary_->setText(qText(study_.summary));

    margins_->setRowCount(static_cast<int>(study_.margins.size()));
    for (int row = 0; const MarginRow& r : study_.margins) {
        fillRow(*margins_, row,
                {r.opAmp, r.check, r.peak, r.limit, r.margin, verdictText(r.verdict)});
        // Column 5 is the verdict cell, the sixth that fillRow just set; only that cell is
        // coloured.
        margins_->item(row, 5)->setBackground(verdictColour(r.verdict));
        ++row;
    }
    shares_->setRowCount(static_cast<int>(study_.shares.size()));
    for (int row = 0; const ShareRow& r : study_.shares) {
        fillRow(*shares_, row++, {r.source, r.rms, r.share});
    }
    margins_->resizeColumnsToContents();
    shares_->resizeColumnsToContents();
    {
        // Both on one frequency range, each drawn once: the link between
        // their axes would queue a second drawing of each.
        const QSignalBlocker noiseKeys(noiseChart_->xAxis);
        const QSignalBlocker levelKeys(levelChart_->xAxis);
        showNoiseCurves(*noiseChart_, study_);
        showLevelCurves(*levelChart_, study_);
        // Takes the level chart's frequency range when there are outputs. Otherwise it takes the
        // noise chart's range, which showNoiseCurves set only when output noise exists.
        const QCustomPlot& ranged = study_.outputs.empty() ? *noiseChart_ : *levelChart_;
        noiseChart_->xAxis->setRange(ranged.xAxis->range());
        levelChart_->xAxis->setRange(ranged.xAxis->range());
    }
    // Replotted only after both ranges are set and the blockers have been released.
    noiseChart_->replot();
    levelChart_->replot();
}

// Joined with a hyphen, so a stem X and part "noise" give "X-noise".
QString NoiseLevelsWindow::fileStem(const char* part) const {
    return companionFileStem(feed_, topology_) + "-" + part;
}

void NoiseLevelsWindow::saveTables() {
    // The CSV is copied at the click, so a refresh that replaces study_ while the dialog is open
    // does not change what is written.
    const std::string csv = study_.csv;
    saving_.handled([this, csv] {
        saving_.saver->saveCsv(
            saving_.dialogs(), tr("Save Noise and Levels Tables"), [csv] { return csv; },
            fileStem("noise-levels"));
    });
}

void NoiseLevelsWindow::saveNoiseNetlist() {
    // Rebuilds the circuit rather than reading study_, so the netlist follows the document as it
    // stands at the click.
    const TabDocument& document = feed_.document(topology_);
    const auto netlist = benchNoiseNetlist(builtCircuit(feed_, topology_), document.bench,
                                           document.circuit.opAmp, feed_.decimalSeparator());
    saving_.handled([&] {
        // benchNoiseNetlist gives either the netlist text or a NetlistRefusal, whose reason is
        // shown as an error.
        if (const auto* text = std::get_if<std::string>(&netlist)) {
            saving_.saver->saveNetlist(saving_.dialogs(), *text, fileStem("noise"));
        } else {
            saving_.dialogs().showError(tr("Cannot write the noise netlist: ") +
                                        qText(std::get<NetlistRefusal>(netlist).reason));
        }
    });
}

void NoiseLevelsWindow::addSaveItems() {
    // Each table's context menu saves both tables as one CSV.
    for (QTableWidget* table : {margins_, shares_}) {
        table->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(table, &QWidget::customContextMenuRequested, this, [this, table](const QPoint& at) {
            QMenu menu;
            menu.addAction(tr("Save Tables as CSV…"), this, &NoiseLevelsWindow::saveTables);
            menu.exec(table->viewport()->mapToGlobal(at));
        });
    }
    // part becomes the file-stem suffix for that chart's saved image.
    for (auto [chart, part] : {std::pair{noiseChart_, "noise"}, std::pair{levelChart_, "levels"}}) {
        addContextMenuItems(*chart, [this, chart, part](QMenu& menu) {
            menu.addSeparator();
            QAction* item = menu.addAction(tr("Save Chart As…"), this, [this, chart, part] {
                saving_.handled(
                    [&] { saving_.saver->saveChart(saving_.dialogs(), *chart, fileStem(part)); });
            });
            // Greyed out while the chart has no graph or its first graph has no points.
            item->setEnabled(chart->graphCount() > 0 && !chart->graph(0)->data()->isEmpty());
        });
    }
}

void NoiseLevelsWindow::showEvent(QShowEvent* event) {
    // The study is rebuilt each time the window is shown, before Qt's own show handling.
    refresh();
    QWidget::showEvent(event);
}

}  // namespace tessaron
