// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/noise_levels/part_group.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "ui/files/opamp_library_store.h"

namespace tessaron {
namespace {

// Beside a field, on one line: a wrapped one is cut to the field's height.
QLabel* problemLabel(QWidget& parent, const QString& name) {
    auto* label = new QLabel(&parent);
    label->setObjectName(name);
    label->setStyleSheet(QStringLiteral("color: rgb(180, 20, 20);"));
    return label;
}

}  // namespace

// The grid holds fixed rows for the picker, name and source. After them comes one row per op-amp
// figure, appended at rowCount(), then the two wrapping problem labels spanning all three columns.
// Column 2 takes the spare width.
PartGroup::PartGroup(QWidget& parent, OpAmpLibraryStore& store,
                     std::function<OpAmpPartTexts()> current)
    : QGroupBox(QStringLiteral("Op-amp part"), &parent),
      store_(store),
      current_(std::move(current)) {
    setObjectName(QStringLiteral("PartGroup"));
    auto* layout = new QGridLayout(this);
    picker_ = new QComboBox(this);
    picker_->setObjectName(QStringLiteral("PartPicker"));
    layout->addWidget(new QLabel(QStringLiteral("Pick"), this), 0, 0);
    layout->addWidget(picker_, 0, 1, 1, 2);
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("PartName"));
    source_ = new QLineEdit(this);
    source_->setObjectName(QStringLiteral("PartSource"));
    source_->setPlaceholderText(QStringLiteral("datasheet, revision"));
    auto* save = new QPushButton(QStringLiteral("Save Part"), this);
    save->setObjectName(QStringLiteral("SavePart"));
    layout->addWidget(new QLabel(QStringLiteral("Name"), this), 1, 0);
    layout->addWidget(name_, 1, 1);
    layout->addWidget(save, 1, 2);
    layout->addWidget(new QLabel(QStringLiteral("Source"), this), 2, 0);
    layout->addWidget(source_, 2, 1, 1, 2);
    for (const OpAmpFigureField& f : opAmpFigureFields()) {
        const int row = layout->rowCount();
        auto* edit = new QLineEdit(this);
        // Keys are read as Latin-1 and labels as UTF-8. The key names the edit and, with "Problem"
        // appended, its problem label.
        const QString key = QString::fromLatin1(f.key.data(), static_cast<qsizetype>(f.key.size()));
        edit->setObjectName(key);
        edit->setPlaceholderText(QStringLiteral("not given"));
        edit->setFixedWidth(110);
        QLabel* problem = problemLabel(*this, key + "Problem");
        layout->addWidget(
            new QLabel(QString::fromUtf8(f.label.data(), static_cast<qsizetype>(f.label.size())),
                       this),
            row, 0);
        layout->addWidget(edit, row, 1);
        layout->addWidget(problem, row, 2);
        figures_.push_back({edit, problem});
        // what and text are captured by value for each field. Each edit's handler therefore sends
        // its own label and a setter that writes the typed text into that one figure member, with
        // typing set to true.
        connect(
            edit, &QLineEdit::textChanged, this,
            [this, what = QString::fromUtf8(f.label.data(), static_cast<qsizetype>(f.label.size())),
             text = f.text](const QString& typed) {
                Q_EMIT edited(
                    what,
                    [text, typed](OpAmpPartTexts& p) { p.figures.*text = typed.toStdString(); },
                    true);
            });
        connect(edit, &QLineEdit::editingFinished, this, &PartGroup::typingEnded);
    }
    swingProblem_ = problemLabel(*this, QStringLiteral("SwingProblem"));
    saveProblem_ = problemLabel(*this, QStringLiteral("SaveProblem"));
    swingProblem_->setWordWrap(true);
    saveProblem_->setWordWrap(true);
    layout->addWidget(swingProblem_, layout->rowCount(), 0, 1, 3);
    layout->addWidget(saveProblem_, layout->rowCount(), 0, 1, 3);
    layout->setColumnStretch(2, 1);
    // Name and source edits go out the same way as the figures, with fixed descriptions.
    connect(name_, &QLineEdit::textChanged, this, [this](const QString& typed) {
        Q_EMIT edited(
            "Part Name", [typed](OpAmpPartTexts& p) { p.name = typed.toStdString(); }, true);
    });
    connect(source_, &QLineEdit::textChanged, this, [this](const QString& typed) {
        Q_EMIT edited(
            "Part Source", [typed](OpAmpPartTexts& p) { p.source = typed.toStdString(); }, true);
    });
    for (QLineEdit* edit : {name_, source_}) {
        connect(edit, &QLineEdit::editingFinished, this, &PartGroup::typingEnded);
    }
    connect(save, &QPushButton::clicked, this, &PartGroup::savePart);
    connect(picker_, &QComboBox::activated, this, [this](int index) {
        // Index 0 is the "Choose a part…" entry, so combo index i maps to offered_[i - 1].
        // Activating the placeholder, or an index past the list, emits nothing.
        if (index > 0 && static_cast<std::size_t>(index) <= offered_.size()) {
            // A copy: the handler shows the part, which refills nothing here,
            // but the list may change under it.
            const OpAmpPartTexts part = offered_[static_cast<std::size_t>(index - 1)];
            Q_EMIT picked(part);
        }
    });
    // A problem the store met while reading its list shows in the save line from the start, until
    // the next save replaces it.
    fillPicker();
    if (!store.readProblem().isEmpty()) {
        saveProblem_->setText(store.readProblem());
    }
}

void PartGroup::fillPicker() {
    // offered_ is refreshed together with the combo box, so its entries stay one place behind the
    // combo's indices.
    offered_ = store_.offered();
    picker_->clear();
    picker_->addItem(QStringLiteral("Choose a part…"));
    for (const OpAmpPartTexts& part : offered_) {
        picker_->addItem(QString::fromStdString(part.name));
    }
}

void PartGroup::showPart(const OpAmpPartTexts& part) {
    // Setting only changed text keeps the cursor and undo history of a field that already shows
    // that text.
    const auto show = [](QLineEdit& edit, const std::string& text) {
        const QString shown = QString::fromStdString(text);
        if (edit.text() != shown) {
            edit.setText(shown);
        }
    };
    show(*name_, part.name);
    show(*source_, part.source);
    // figures_ was built in opAmpFigureFields() order, so index i in both names the same figure.
    const auto fields = opAmpFigureFields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        show(*figures_[i].edit, part.figures.*fields[i].text);
    }
    // The list names the part where it offers one of that name.
    const auto offered = std::find_if(offered_.begin(), offered_.end(),
                                      [&](const OpAmpPartTexts& o) { return o.name == part.name; });
    // Example: with offered_ naming A and B, a part named B selects index 2. An empty name, or one
    // not offered, selects the placeholder, even if an offered part has an empty name.
    picker_->setCurrentIndex(offered == offered_.end() || part.name.empty()
                                 ? 0
                                 : 1 + static_cast<int>(offered - offered_.begin()));
}

// Starts from beyond, so anything the fields do not hold, such as the open loop, passes through
// unchanged.
OpAmpPartTexts PartGroup::part(const OpAmpPartTexts& beyond) const {
    OpAmpPartTexts part = beyond;
    part.name = name_->text().toStdString();
    part.source = source_->text().toStdString();
    const auto fields = opAmpFigureFields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        part.figures.*fields[i].text = figures_[i].edit->text().toStdString();
    }
    return part;
}

// problems reuses OpAmpPartTexts, with each figure's text holding that figure's problem; an empty
// text clears the label.
void PartGroup::showProblems(const OpAmpPartTexts& problems, const std::string& swingProblem) {
    const auto fields = opAmpFigureFields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        figures_[i].problem->setText(QString::fromStdString(problems.figures.*fields[i].text));
    }
    swingProblem_->setText(QString::fromStdString(swingProblem));
}

QString PartGroup::figureProblem(std::size_t index) const {
    return figures_.at(index).problem->text();
}

QString PartGroup::saveProblem() const {
    return saveProblem_->text();
}

// Saves what current_ returns, the document's part, then refills the list so a newly saved part
// can be picked at once. Clearing and refilling leaves the combo on its placeholder.
void PartGroup::savePart() {
    const std::optional<QString> problem = store_.put(current_());
    // A put that succeeds returns no problem, which clears the previous message.
    saveProblem_->setText(problem.value_or(QString()));
    fillPicker();
}

}  // namespace tessaron
