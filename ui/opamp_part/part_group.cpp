// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/opamp_part/part_group.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <stdexcept>

#include "ui/charts/utf8_text.h"
#include "ui/charts/window_fit.h"
#include "ui/files/opamp_library_store.h"

namespace tessaron {
namespace {

// Fixed pixel width of each figure field; the identity fields have no fixed width and share the
// picker's row instead, stretching to fill it.
constexpr int kFieldWidth = 110;

// Beside a field, on one line: a wrapped one is cut to the field's height,
// and a long one is cut short with the whole of it as its tooltip rather
// than widen the window.
QLabel* saidLabel(QWidget& parent, const QString& name) {
    auto* label = new ElidedLabel(&parent);
    label->setObjectName(name);
    label->setStyleSheet(QStringLiteral("color: rgb(180, 20, 20);"));
    return label;
}

// "GBW (Hz)", "Name": the label with the unit a bare number is taken in.
QString labelOf(const TextField<OpAmpPartTexts>& field) {
    return field.unit.empty() ? qText(field.label)
                              : qText(field.label) + " (" + qText(field.unit) + ")";
}

}  // namespace

PartGroup::PartGroup(QWidget& parent, OpAmpLibraryStore& store,
                     std::function<OpAmpPartTexts()> current,
                     std::initializer_list<OpAmpPartRole> roles)
    : QGroupBox(QStringLiteral("Op-amp part"), &parent),
      store_(store),
      current_(std::move(current)) {
    setObjectName(QStringLiteral("PartGroup"));
    auto* layout = new QGridLayout(this);
    picker_ = new QComboBox(this);
    picker_->setObjectName(QStringLiteral("PartPicker"));
    // Sizing to a minimum content length (12 characters) rather than to the longest name keeps a
    // long part name from widening the whole group.
    picker_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    picker_->setMinimumContentsLength(12);
    auto* save = new QPushButton(QStringLiteral("Save Part"), this);
    save->setObjectName(QStringLiteral("SavePart"));
    // The part's name and source on the picker's row; its figures below,
    // each with what reading it found beside it.
    auto* identity = new QHBoxLayout;
    identity->addWidget(picker_);
    // Row 0 holds the picker, the identity fields and the save button, so the figure rows are
    // numbered from 1.
    int row = 1;
    for (const OpAmpPartField& f : opAmpPartFields()) {
        // Identity fields are always built; any other field only when its role is among `roles`,
        // so a group built with no roles holds just the identity fields.
        if (f.role != OpAmpPartRole::Identity && std::ranges::find(roles, f.role) == roles.end()) {
            continue;
        }
        const TextField<OpAmpPartTexts>& declared = f.field;
        auto* edit = new QLineEdit(this);
        edit->setObjectName(qText(declared.key));
        edit->setPlaceholderText(qText(declared.example));
        // The "said" label's object name is the key with "Said" appended, e.g. key "gbw" gives
        // "gbwSaid".
        QLabel* said = saidLabel(*this, qText(declared.key) + "Said");
        // Identity fields have no label column, so the label becomes the tooltip and, when no
        // example is declared, the placeholder; their said label is hidden but still kept in
        // fields_, so showFindings sets its text all the same.
        if (f.role == OpAmpPartRole::Identity) {
            edit->setToolTip(qText(declared.label));
            if (declared.example.empty()) {
                edit->setPlaceholderText(qText(declared.label));
            }
            identity->addWidget(edit, 1);
            said->hide();
        } else {
            edit->setFixedWidth(kFieldWidth);
            layout->addWidget(new QLabel(labelOf(declared), this), row, 0);
            layout->addWidget(edit, row, 1);
            layout->addWidget(said, row, 2);
            ++row;
        }
        // fields_ keeps the address of the TextField from opAmpPartFields(), which fieldOf,
        // showPart and showFindings dereference later.
        fields_.push_back({&declared, edit, said});
        connect(edit, &QLineEdit::textChanged, this,
                [this, what = qText(declared.label), text = declared.text](const QString& typed) {
                    Q_EMIT edited(
                        what, [text, typed](OpAmpPartTexts& p) { p.*text = typed.toStdString(); },
                        true);
                });
        connect(edit, &QLineEdit::editingFinished, this, &PartGroup::typingEnded);
    }
    // Added after the loop so the button sits to the right of every identity field.
    identity->addWidget(save);
    layout->addLayout(identity, 0, 0, 1, 3);
    saveProblem_ = saidLabel(*this, QStringLiteral("SaveProblem"));
    saveProblem_->setWordWrap(true);
    // rowCount() is read after the loop, so the save problem spans all three columns on the row
    // below the last figure row.
    layout->addWidget(saveProblem_, layout->rowCount(), 0, 1, 3);
    // The said column takes the spare width, so labels and fixed-width fields keep their size.
    layout->setColumnStretch(2, 1);
    connect(save, &QPushButton::clicked, this, &PartGroup::savePart);
    connect(picker_, &QComboBox::activated, this, [this](int index) {
        // Index 0 is the "Choose a part…" prompt, so picker index i names offered_[i - 1]; the
        // prompt and any index past the list emit nothing.
        if (index > 0 && static_cast<std::size_t>(index) <= offered_.size()) {
            // A copy: the list may change under the edit it makes.
            const OpAmpPartTexts part = offered_[static_cast<std::size_t>(index - 1)];
            Q_EMIT picked(part);
        }
    });
    // Refilling clears the picker and leaves the prompt selected, so the current part's name is
    // selected again afterwards.
    connect(&store, &OpAmpLibraryStore::changed, this, [this] {
        fillPicker();
        showPickedName(current_().name);
    });
    fillPicker();
    // A problem reading the store is shown where save problems go; the next savePart overwrites
    // it.
    if (!store.readProblem().isEmpty()) {
        saveProblem_->setText(store.readProblem());
    }
}

void PartGroup::fillPicker() {
    // offered_ is kept alongside the picker so that item i + 1 and offered_[i] stay the same part
    // until the next fill.
    offered_ = store_.offered();
    picker_->clear();
    picker_->addItem(QStringLiteral("Choose a part…"));
    for (const OpAmpPartTexts& part : offered_) {
        picker_->addItem(QString::fromStdString(part.name));
    }
}

void PartGroup::showPickedName(const std::string& name) {
    // The first part with the name wins; an empty name or one not offered shows the prompt, and a
    // name matching offered_[1] selects index 2.
    const auto offered = std::ranges::find(offered_, name, &OpAmpPartTexts::name);
    picker_->setCurrentIndex(offered == offered_.end() || name.empty()
                                 ? 0
                                 : 1 + static_cast<int>(offered - offered_.begin()));
}

void PartGroup::showPart(const OpAmpPartTexts& part) {
    for (const Field& f : fields_) {
        const QString shown = QString::fromStdString(part.*f.declared->text);
        // Only differing fields are rewritten, since setText emits textChanged and so an edited
        // signal; fields that already match keep their cursor and send nothing.
        if (f.edit->text() != shown) {
            f.edit->setText(shown);
        }
    }
    showPickedName(part.name);
}

void PartGroup::showFindings(const std::vector<Finding>& findings) {
    for (const Field& f : fields_) {
        // Hidden identity labels get their text too, which said() still returns.
        f.said->setText(QString::fromStdString(findingAbout(findings, f.declared->key)));
    }
}

// Only the line edits; the picker and the save button stay as they are.
void PartGroup::setFieldsEnabled(bool enabled) {
    for (const Field& f : fields_) {
        f.edit->setEnabled(enabled);
    }
}

const PartGroup::Field& PartGroup::fieldOf(std::string_view key) const {
    const auto found =
        std::ranges::find_if(fields_, [&](const Field& f) { return f.declared->key == key; });
    // A key whose role was not asked for has no field here, and asking for it throws.
    if (found == fields_.end()) {
        throw std::out_of_range("No op-amp part field " + std::string(key));
    }
    return *found;
}

QLineEdit& PartGroup::field(std::string_view key) const {
    return *fieldOf(key).edit;
}

QString PartGroup::said(std::string_view key) const {
    return fieldOf(key).said->text();
}

QString PartGroup::saveProblem() const {
    return saveProblem_->text();
}

void PartGroup::savePart() {
    // current_ is read at click time; an empty optional from put clears the label, otherwise its
    // reason is shown.
    const std::optional<QString> problem = store_.put(current_());
    saveProblem_->setText(problem.value_or(QString()));
}

}  // namespace tessaron
