// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/requirements/requirements_window.h"

#include <qcustomplot.h>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

#include "ui/charts/utf8_text.h"
#include "ui/charts/window_fit.h"
#include "ui/requirements/candidate_chart.h"
#include "ui/requirements/candidate_rows.h"
#include "ui/requirements/fc_field_text.h"
#include "ui/requirements/path_rows.h"
#include "ui/requirements/use_table.h"
#include "ui/tab_feed/tab_feed.h"
#include "ui/tab_feed/undo_actions.h"

namespace tessaron {
namespace {

constexpr int kChartWidth = 520;
constexpr int kChartHeight = 300;
constexpr int kFieldWidth = 110;
// A row for each of the design path's families.
constexpr std::size_t kPathFamilies = 7;

// The enumerator's value indexes fields_ and problems_ and picks the grid row, so every value must
// lie below kRequirementFields.size().
std::size_t indexOf(RequirementField field) {
    return static_cast<std::size_t>(field);
}

// Unlike the part group's labels, these wrap, and the minimum width keeps a long reason from
// squeezing the column.
QLabel* problemLabel(QWidget& parent, const TextField<RequirementTexts>& field) {
    auto* label = new QLabel(&parent);
    label->setObjectName(qText(field.key) + "Said");
    label->setWordWrap(true);
    label->setMinimumWidth(240);
    label->setStyleSheet(QStringLiteral("color: rgb(180, 20, 20);"));
    return label;
}

}  // namespace

RequirementsWindow::RequirementsWindow(const CoefficientTables& tables, TabFeed& feed,
                                       TopologyKind topology, const QString& tabCaption,
                                       UseCandidate use, UsePathCandidate usePath, QWidget* parent)
    : QWidget(parent, Qt::Window),
      tables_(tables),
      feed_(feed),
      topology_(topology),
      use_(std::move(use)),
      usePath_(std::move(usePath)) {
    setWindowTitle(QStringLiteral("Tessaron — Requirements, ") + tabCaption);
    setObjectName(QStringLiteral("Requirements"));

    auto* fields = new QGridLayout;
    for (const RequirementField f : kRequirementFields) {
        const TextField<RequirementTexts>& declared = entryOf(f).field;
        // Each field starts with the document's text for it, not a default.
        auto* edit = new QLineEdit(
            QString::fromStdString(feed.document(topology).requirements.*declared.text), this);
        edit->setObjectName(qText(declared.key));
        edit->setPlaceholderText(qText(declared.example));
        edit->setFixedWidth(kFieldWidth);
        fields_[indexOf(f)] = edit;
        problems_[indexOf(f)] = problemLabel(*this, declared);
        const int row = static_cast<int>(indexOf(f));
        fields->addWidget(new QLabel(qText(declared.label), this), row, 0);
        fields->addWidget(edit, row, 1);
        fields->addWidget(problems_[indexOf(f)], row, 2);
        // Each keystroke copies the document's whole requirements, replaces this one field and
        // sends that as a typing edit named after the field's label; documentChanged then shows
        // and recomputes it.
        connect(edit, &QLineEdit::textChanged, this, [this, f](const QString& typed) {
            const TextField<RequirementTexts>& typedField = entryOf(f).field;
            TabEdit typedIn{std::string(typedField.label)};
            typedIn.requirements = feed_.document(topology_).requirements;
            (*typedIn.requirements).*typedField.text = typed.toStdString();
            feed_.edit(topology_, std::move(typedIn), Typing::Yes);
        });
        // Leaving or confirming a field ends the typing, so the next keystroke starts a separate
        // edit.
        connect(edit, &QLineEdit::editingFinished, this, [this] { feed_.endTyping(topology_); });
    }
    message_ = new QLabel(this);
    message_->setObjectName(QStringLiteral("RequirementsMessage"));
    message_->setWordWrap(true);
    auto* intro = new QLabel(
        QStringLiteral("Each family and order at the fc that best meets both bands, recomputed "
                       "as you type. \"Use\" sets the row's family, order and fc on the tab "
                       "and presses its \"Calc\"."),
        this);
    intro->setWordWrap(true);
    auto* left = new QVBoxLayout;
    left->addWidget(intro);
    left->addLayout(fields);
    left->addWidget(message_);
    left->addStretch(1);

    chart_ = new QCustomPlot(this);
    chart_->setObjectName(QStringLiteral("RequirementsChart"));
    chart_->setMinimumSize(kChartWidth, kChartHeight);
    setUpCandidateChart(*chart_);
    auto* key = new QLabel(
        QStringLiteral("Dotted 2nd, dashed 4th, solid 8th order; grey where the gain may not go."),
        this);
    auto* right = new QVBoxLayout;
    right->addWidget(chart_, 1);
    right->addWidget(key);

    table_ = new QTableWidget(this);
    table_->setObjectName(QStringLiteral("Candidates"));
    setUpCandidateTable(*table_);
    // All nine rows in view: the table is read from top to bottom, a family
    // at a time.
    table_->setMinimumHeight(table_->horizontalHeader()->sizeHint().height() +
                             static_cast<int>(kCandidateFamilies.size() * kCandidateOrders.size()) *
                                 table_->verticalHeader()->defaultSectionSize() +
                             2 * table_->frameWidth());

    pathTable_ = new QTableWidget(this);
    pathTable_->setObjectName(QStringLiteral("PathCandidates"));
    setUpPathCandidateTable(*pathTable_);
    showRows(*pathTable_, static_cast<int>(kPathFamilies));
    auto* pathIntro = new QLabel(
        QStringLiteral("Beyond the tab's orders, on its design path: each response at the "
                       "lowest order from 1 to 12 that meets both bands. \"Use\" sets the "
                       "design path's response, order and ripple and the tab's fc, and opens "
                       "the Design Path window."),
        this);
    pathIntro->setWordWrap(true);

    auto* top = new QHBoxLayout;
    top->addLayout(left, 1);
    top->addLayout(right, 1);
    // The layout goes into the window's scrolled content rather than onto the window itself, so a
    // small screen can scroll it.
    auto* layout = new QVBoxLayout(&scrolledContent(*this));
    layout->addLayout(top);
    layout->addWidget(table_, 1);
    layout->addWidget(pathIntro);
    layout->addWidget(pathTable_);

    // Whoever changed the requirements, shown and weighed at once.
    connect(&feed, &TabFeed::documentChanged, this,
            [this](TopologyKind changed, DocumentParts parts) {
                // Only this tab's changes that touch the requirements refresh the window; other
                // tabs and other parts of the document are ignored.
                if (changed == topology_ && parts.has(DocumentPart::Requirements)) {
                    showDocument();
                    recompute();
                }
            });
    // The fields are read, and the figures written, with the locale's separator.
    connect(&feed, &TabFeed::decimalSeparatorChanged, this, &RequirementsWindow::recompute);
    // Kept so the window carries its own undo and redo actions on the tab's undo stack.
    undoActions_ = addUndoActions(*this, feed.undoStack(topology));
    // Filled at once, so the table and chart are shown before the first edit.
    recompute();
}

QLineEdit& RequirementsWindow::field(RequirementField f) const {
    return *fields_[indexOf(f)];
}

QString RequirementsWindow::problem(RequirementField f) const {
    return problems_[indexOf(f)]->text();
}

QString RequirementsWindow::message() const {
    return message_->text();
}

QPushButton* RequirementsWindow::useButton(int row) const {
    return tessaron::useButton(*table_, row);
}

QPushButton* RequirementsWindow::usePathButton(int row) const {
    return tessaron::useButton(*pathTable_, row);
}

void RequirementsWindow::showDocument() {
    const RequirementTexts& texts = feed_.document(topology_).requirements;
    for (const RequirementField f : kRequirementFields) {
        const QString text = QString::fromStdString(texts.*entryOf(f).field.text);
        // Only differing fields are rewritten, because setText emits textChanged, which would send
        // the same text back to the feed as another typing edit.
        if (field(f).text() != text) {
            field(f).setText(text);
        }
    }
}

void RequirementsWindow::recompute() {
    const RequirementTexts& texts = feed_.document(topology_).requirements;
    QString failure;
    // A failing study leaves an empty study, so showStudy below clears the problems, the table,
    // the chart and the path table rather than keeping stale rows.
    try {
        study_ = studyRequirements(tables_, texts, feed_.decimalSeparator());
    } catch (const std::exception& error) {
        // Said in the window: a box on every keystroke would stop the typing.
        study_ = RequirementsStudy{};
        failure = QStringLiteral("Cannot weigh the families: ") + QString::fromUtf8(error.what());
    }
    showStudy();
    // A failure from the study always leaves no problems, so the two messages never compete;
    // problems alone give the second one.
    if (!study_.problems.empty()) {
        failure = QStringLiteral("No design is weighed until every field marked in red reads.");
    }
    message_->setText(failure);
}

void RequirementsWindow::showStudy() {
    for (const RequirementField f : kRequirementFields) {
        problems_[indexOf(f)]->setText(
            QString::fromStdString(findingAbout(study_.problems, entryOf(f).field.key)));
    }
    showCandidates(*table_, study_.candidates, feed_.decimalSeparator(),
                   [this](std::size_t row) { use(row); });
    // Every column whole, the buttons included; widened only, so that the
    // window does not jump at every keystroke.
    const int width = table_->horizontalHeader()->length() + 2 * table_->frameWidth() +
                      table_->verticalScrollBar()->sizeHint().width();
    table_->setMinimumWidth(std::max(table_->minimumWidth(), width));
    showCandidateChart(*chart_, study_.chart);
    showPathCandidates(*pathTable_, study_.pathCandidates,
                       [this](std::size_t row) { usePath(row); });
}

void RequirementsWindow::use(std::size_t row) const {
    // A copy: the tab's "Calc" may run an event loop (its boxes) underneath.
    const Candidate c = study_.candidates.at(row);
    use_(c.family, c.order, fcFieldText(c.fc, feed_.decimalSeparator()));
}

void RequirementsWindow::usePath(std::size_t row) const {
    const PathCandidate c = study_.pathCandidates.at(row);
    // The prototype is dereferenced unchecked; only rows that have one are given a "Use" button by
    // showPathCandidates.
    usePath_(*c.prototype, fcFieldText(c.fc, feed_.decimalSeparator()));
}

void RequirementsWindow::showEvent(QShowEvent* event) {
    // Recomputed before showing, so the window never appears with figures in a stale separator.
    recompute();
    QWidget::showEvent(event);
}

}  // namespace tessaron
