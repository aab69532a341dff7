// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/design_path/design_path_window.h"

#include <qcustomplot.h>

#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

#include "ui/charts/chart_style.h"
#include "ui/charts/utf8_text.h"
#include "ui/charts/window_fit.h"
#include "ui/design_path/path_chart.h"
#include "ui/design_path/path_stage_table.h"
#include "ui/tab_feed/tab_feed.h"

namespace tessaron {
namespace {

// Sizes in pixels; the two small charts each take half the main chart's width.
constexpr int kChartWidth = 560;
constexpr int kChartHeight = 320;
constexpr int kSmallChartHeight = 180;
constexpr int kFieldWidth = 170;

// The tab's own fields and choice the design takes.
constexpr std::array<std::string_view, 3> kTabKeys{"fc", "given", "method"};

// A red, wrapping label for what the study says about a field; it is at least 220 px wide so that
// the message does not wrap into a narrow column.
QLabel* saidLabel(QWidget& parent, const QString& name) {
    auto* label = new QLabel(&parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setMinimumWidth(220);
    label->setStyleSheet(QStringLiteral("color: rgb(180, 20, 20);"));
    return label;
}

// The key must be one of designPathFields(); the result of find is dereferenced without a check.
const DesignPathEntry& entryOf(std::string_view key) {
    const auto fields = designPathFields();
    return *std::ranges::find(fields, key, [](const DesignPathEntry& e) { return e.field.key; });
}

// Joins the messages of every finding on that field with single spaces, in the findings' order;
// the result is empty when none names the field.
std::string findingsAbout(const std::vector<Finding>& findings, std::string_view key) {
    std::string said;
    for (const Finding& f : findings) {
        if (f.field == key) {
            said += (said.empty() ? "" : " ") + f.message;
        }
    }
    return said;
}

}  // namespace

DesignPathWindow::DesignPathWindow(TabFeed& feed, TopologyKind topology, const QString& tabCaption,
                                   QWidget* parent)
    : QWidget(parent, Qt::Window), feed_(feed), topology_(topology) {
    // The caption tells apart the windows of different tabs.
    setWindowTitle(QStringLiteral("Tessaron — Design Path, ") + tabCaption);
    setObjectName(QStringLiteral("DesignPath"));

    // Made in the order the focus goes through them: the fields first.
    auto* top = new QHBoxLayout;
    top->addLayout(requestColumn(), 0);
    top->addLayout(studyColumn(), 1);
    report_ = new QPlainTextEdit(this);
    report_->setObjectName(QStringLiteral("DesignPathReport"));
    report_->setReadOnly(true);
    report_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    report_->setMinimumHeight(160);
    // The controls go into the scrolled content, so a small screen scrolls rather than clipping
    // them.
    auto* layout = new QVBoxLayout(&scrolledContent(*this));
    layout->addLayout(top, 2);
    layout->addWidget(report_, 1);

    // Whoever changed the path, the tab's fields or its method, or the
    // series of its Build choices: shown and studied at once.
    connect(&feed, &TabFeed::documentChanged, this,
            [this](TopologyKind changed, DocumentParts parts) {
                // Only edits to this tab's document, and only to the parts the study reads, redo
                // the window.
                if (changed == topology_ &&
                    (parts.has(DocumentPart::DesignPath) || parts.has(DocumentPart::Fields) ||
                     parts.has(DocumentPart::Choices) || parts.has(DocumentPart::Build))) {
                    showDocument();
                    recompute();
                }
            });
    // The document's texts are unchanged, so only the study is redone and shown again.
    connect(&feed, &TabFeed::decimalSeparatorChanged, this, &DesignPathWindow::recompute);
    // The returned actions are kept for the window's lifetime, tied to this tab's undo stack.
    undoActions_ = addUndoActions(*this, feed.undoStack(topology));
    // The fields are filled from the document before the first study, so that their texts and its
    // findings match.
    showDocument();
    recompute();
}

QLayout* DesignPathWindow::requestColumn() {
    auto* intro = new QLabel(
        QStringLiteral("Any order from 1 to 12, any ripple and a pass-band gain, sized on this "
                       "tab's circuits at its fc with the part its method fixes, recomputed as "
                       "you type. The tab's own design and \"Calc\" are left as they are."),
        this);
    intro->setWordWrap(true);
    auto* grid = new QGridLayout;
    int row = 0;
    for (const DesignPathEntry& entry : designPathFields()) {
        // One grid row per entry, in the order designPathFields() gives them.
        addField(entry, *grid, row++);
    }
    tabFigures_ = new QLabel(this);
    tabFigures_->setObjectName(QStringLiteral("DesignPathTabFigures"));
    tabFigures_->setWordWrap(true);
    // This label holds the problems with the tab's fc, given and method, which have no field of
    // their own here.
    tabProblems_ = saidLabel(*this, QStringLiteral("DesignPathTabSaid"));
    message_ = new QLabel(this);
    message_->setObjectName(QStringLiteral("DesignPathMessage"));
    message_->setWordWrap(true);
    auto* column = new QVBoxLayout;
    column->addWidget(intro);
    column->addLayout(grid);
    column->addWidget(tabFigures_);
    column->addWidget(tabProblems_);
    column->addWidget(message_);
    // The stretch keeps the labels packed under the grid when the column is taller than they need.
    column->addStretch(1);
    return column;
}

QLayout* DesignPathWindow::studyColumn() {
    chart_ = new QCustomPlot(this);
    chart_->setObjectName(QStringLiteral("DesignPathChart"));
    chart_->setMinimumSize(kChartWidth, kChartHeight);
    setUpPathChart(*chart_);
    // The delay and the step side by side under the gain, the delay's
    // frequencies the gain's.
    delayChart_ = new QCustomPlot(this);
    delayChart_->setObjectName(QStringLiteral("DesignPathDelayChart"));
    delayChart_->setMinimumSize(kChartWidth / 2, kSmallChartHeight);
    setUpPathDelayChart(*delayChart_);
    // Zooming or panning either chart moves the other's frequency axis too; the step chart is not
    // linked.
    linkKeyAxes(*chart_, *delayChart_);
    stepChart_ = new QCustomPlot(this);
    stepChart_->setObjectName(QStringLiteral("DesignPathStepChart"));
    stepChart_->setMinimumSize(kChartWidth / 2, kSmallChartHeight);
    setUpPathStepChart(*stepChart_);
    auto* delayAndStep = new QHBoxLayout;
    delayAndStep->addWidget(delayChart_, 1);
    delayAndStep->addWidget(stepChart_, 1);

    stages_ = new QTableWidget(this);
    stages_->setObjectName(QStringLiteral("DesignPathStages"));
    setUpPathStageTable(*stages_);
    standardSummary_ = new QLabel(this);
    standardSummary_->setObjectName(QStringLiteral("DesignPathStandardValues"));
    standardSummary_->setWordWrap(true);
    netlistButton_ = new QPushButton(QStringLiteral("Save SPICE Netlist…"), this);
    netlistButton_->setObjectName(QStringLiteral("SaveNetlist"));
    netlistButton_->setAutoDefault(false);
    // The window only announces the click; saving the netlist is left to whoever listens.
    connect(netlistButton_, &QPushButton::clicked, this, &DesignPathWindow::netlistSaveRequested);

    auto* column = new QVBoxLayout;
    // The main chart takes half the column's spare height, while the small charts and the stage
    // table share the rest equally.
    column->addWidget(chart_, 2);
    column->addLayout(delayAndStep, 1);
    column->addWidget(stages_, 1);
    column->addWidget(standardSummary_);
    column->addWidget(netlistButton_, 0, Qt::AlignLeft);
    return column;
}

void DesignPathWindow::addField(const DesignPathEntry& entry, QGridLayout& grid, int row) {
    Field field{entry.field.key};
    const QString name = qText(entry.field.key);
    // A field with a unit gets its label with the unit in parentheses: a label X with unit Y reads
    // "X (Y)".
    QString caption = qText(entry.field.label);
    if (!entry.field.unit.empty()) {
        caption += QStringLiteral(" (") + qText(entry.field.unit) + ')';
    }
    field.label = new QLabel(caption, this);
    QWidget* control = nullptr;
    if (entry.choices.empty()) {
        field.line = new QLineEdit(this);
        field.line->setPlaceholderText(qText(entry.field.example));
        // Each keystroke becomes an edit marked as typing, so the document follows the field as it
        // is typed.
        connect(field.line, &QLineEdit::textChanged, this,
                [this, key = entry.field.key](const QString& typed) {
                    edited(key, typed.toStdString(), true);
                });
        // Leaving the field or pressing Enter tells the feed that this run of typing is over.
        connect(field.line, &QLineEdit::editingFinished, this,
                [this] { feed_.endTyping(topology_); });
        control = field.line;
    } else {
        field.box = new QComboBox(this);
        for (std::size_t i = 0; i < entry.choices.size(); ++i) {
            // The caption is shown, while the item data holds the text stored in the document,
            // which showDocument() finds with findData().
            field.box->addItem(qText(entry.captions[i]), qText(entry.choices[i]));
        }
        // activated is emitted only for the user's choice, not for setCurrentIndex in
        // showDocument(), so showing the document makes no edit.
        connect(field.box, &QComboBox::activated, this,
                [this, key = entry.field.key, box = field.box](int index) {
                    edited(key, box->itemData(index).toString().toStdString(), false);
                });
        control = field.box;
    }
    control->setObjectName(name);
    control->setFixedWidth(kFieldWidth);
    field.problem = saidLabel(*this, name + QStringLiteral("Said"));
    grid.addWidget(field.label, row, 0);
    grid.addWidget(control, row, 1);
    grid.addWidget(field.problem, row, 2);
    // Field holds raw pointers to widgets the window owns, so the copy in fields_ points at the
    // same widgets.
    fields_.push_back(field);
}

void DesignPathWindow::edited(std::string_view key, const std::string& text, bool typing) {
    const DesignPathEntry& entry = entryOf(key);
    // The edit is named by the field's label, and it carries a full copy of the design-path texts
    // with just this field replaced through its member pointer.
    TabEdit edit{std::string(entry.field.label)};
    edit.designPath = feed_.document(topology_).designPath;
    (*edit.designPath).*entry.field.text = text;
    // A choice first closes any run of typing, then goes in as an edit of its own.
    if (!typing) {
        feed_.endTyping(topology_);
    }
    feed_.edit(topology_, std::move(edit), typing ? Typing::Yes : Typing::No);
}

QLineEdit* DesignPathWindow::line(std::string_view key) const {
    const auto found = std::ranges::find(fields_, key, &Field::key);
    return found == fields_.end() ? nullptr : found->line;
}

QComboBox* DesignPathWindow::box(std::string_view key) const {
    const auto found = std::ranges::find(fields_, key, &Field::key);
    return found == fields_.end() ? nullptr : found->box;
}

QString DesignPathWindow::problem(std::string_view key) const {
    // fc, given and method are read from the study, as they have no label in fields_, and their
    // findings are joined as findingsAbout() joins them.
    if (std::ranges::find(kTabKeys, key) != kTabKeys.end()) {
        return qText(findingsAbout(study_->problems, key));
    }
    const auto found = std::ranges::find(fields_, key, &Field::key);
    // For any other unknown key, the result is empty.
    return found == fields_.end() ? QString() : found->problem->text();
}

QString DesignPathWindow::standardSummary() const {
    return standardSummary_->text();
}

QString DesignPathWindow::message() const {
    return message_->text();
}

void DesignPathWindow::showDocument() {
    const DesignPathTexts& texts = feed_.document(topology_).designPath;
    for (const Field& field : fields_) {
        const std::string& text = texts.*entryOf(field.key).field.text;
        // setText emits textChanged, which reaches edited(); setting it only when the text differs
        // avoids that echo for unchanged fields and leaves the cursor alone.
        if (field.line != nullptr && field.line->text().toStdString() != text) {
            field.line->setText(QString::fromStdString(text));
        }
        if (field.box != nullptr) {
            // findData gives -1 when no choice has that text, which leaves the box with no current
            // item.
            field.box->setCurrentIndex(field.box->findData(QString::fromStdString(text)));
        }
        // A field the family does not read stays as typed, greyed.
        const bool counts = fieldCounts(texts, topology_, field.key);
        // The label and the control are greyed together, but their text is kept, so it counts
        // again if the family comes to read it.
        field.label->setEnabled(counts);
        (field.line != nullptr ? static_cast<QWidget*>(field.line) : field.box)->setEnabled(counts);
    }
}

void DesignPathWindow::recompute() {
    // The shared pointer keeps the study that study() returns alive until the next recompute.
    study_ = feed_.pathStudy(topology_);
    QString failure = qText(study_->failure);
    showStudy();
    // While any field does not read, this sentence replaces the study's own failure text.
    if (!study_->problems.empty()) {
        failure = QStringLiteral("No design is made until every field marked in red reads.");
    }
    QString said = failure;
    // Notes follow the failure, one per line; with no failure and two notes, the message is just
    // the two notes on two lines.
    for (const Finding& note : study_->notes) {
        said += (said.isEmpty() ? QString() : QStringLiteral("\n")) + qText(note.message);
    }
    message_->setText(said);
}

void DesignPathWindow::showStudy() {
    for (const Field& field : fields_) {
        field.problem->setText(qText(findingsAbout(study_->problems, field.key)));
    }
    std::string tabSaid;
    // The problems with fc, given and method are joined into one label in kTabKeys order,
    // separated by spaces.
    for (const std::string_view key : kTabKeys) {
        if (const std::string said = findingsAbout(study_->problems, key); !said.empty()) {
            tabSaid += (tabSaid.empty() ? "" : " ") + said;
        }
    }
    tabFigures_->setText(qText(study_->tabFigures));
    tabProblems_->setText(qText(tabSaid));
    showPathStages(*stages_, study_->stages);
    showPathChart(*chart_, *study_);
    showPathDelay(*delayChart_, *study_);
    showPathStep(*stepChart_, *study_);
    standardSummary_->setText(qText(study_->standardSummary));
    QString report;
    for (const std::string& line : study_->report) {
        // Each report line ends with a newline, the last one included.
        report += qText(line) + '\n';
    }
    report_->setPlainText(report);
    // The button is greyed exactly while the study has no netlist; its tooltip gives the study's
    // reason, and no tooltip shows when that text is empty.
    netlistButton_->setEnabled(study_->netlist.has_value());
    netlistButton_->setToolTip(qText(study_->netlistProblem));
}

void DesignPathWindow::showEvent(QShowEvent* event) {
    // The study is redone before the base class shows the window, so its first paint is current.
    recompute();
    QWidget::showEvent(event);
}

}  // namespace tessaron
