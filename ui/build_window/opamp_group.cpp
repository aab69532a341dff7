// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/build_window/opamp_group.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <stdexcept>

#include "studies/as_built/circuit_fields.h"
#include "ui/build_window/build_controls.h"
#include "ui/opamp_part/part_group.h"

namespace tessaron {

// The op-amp topologies get Ideal/Real choices, a Compensate box and a part group. The passive
// ones get the connection choices and one line per termination field. Every change is emitted as
// an edit of the whole circuit document.
OpAmpGroup::OpAmpGroup(QWidget& parent, TopologyKind topology, OpAmpLibraryStore& store,
                       std::function<CircuitDocument()> current)
    : QGroupBox(&parent) {
    setObjectName("OpAmpGroup");
    const bool active = hasOpAmp(topology);
    setTitle(active ? "Op-amp" : "Circuit");
    asDesigned_ = new QRadioButton(active ? "Ideal" : "Unloaded sections", this);
    asDesigned_->setObjectName("AsDesigned");
    asDesigned_->setChecked(true);
    asBuilt_ = new QRadioButton(active ? "Real" : "Connected circuit", this);
    asBuilt_->setObjectName("AsBuilt");
    // In the button group exactly one of the two is checked, so checking one unchecks the other.
    auto* choice = new QButtonGroup(this);
    choice->addButton(asDesigned_);
    choice->addButton(asBuilt_);
    QLabel* words = wrappedLabel(*this, "ModelWords");
    words->setText(active ? "Ideal: infinite gain, as the design assumes (the tab's own curve). "
                            "Real: every stage's op-amp with this gain-bandwidth product, DC "
                            "gain and input capacitance. Compensate: each stage's parts moved "
                            "so that its fn and Q with that op-amp are the design's, before "
                            "the standard values round them."
                          : "Unloaded sections: each section alone, as if buffered (the tab's "
                            "own curve). Connected circuit: each section loading the one before, "
                            "fed through the source resistance and driving the load, as the "
                            "SPICE netlist always has them.");

    auto* layout = new QGridLayout(this);
    layout->addWidget(asDesigned_, 0, 0);
    layout->addWidget(asBuilt_, 0, 1);
    layout->addWidget(words, 1, 0, 1, 3);
    // Column 2 takes the spare width; it holds the Compensate box and the fields' messages.
    layout->setColumnStretch(2, 1);
    if (active) {
        compensate_ = new QCheckBox("Compensate", this);
        compensate_->setObjectName("Compensate");
        compensate_->setToolTip(
            "Move each stage's parts so that its fn and Q with this op-amp are exactly the "
            "design's; the standard values round the compensated parts.");
        layout->addWidget(compensate_, 0, 2);
        // A click of the box is one edit setting only `compensate`; it is never a typing edit.
        connect(compensate_, &QCheckBox::toggled, this, [this](bool compensate) {
            Q_EMIT edited(
                "Compensate", [compensate](CircuitDocument& c) { c.compensate = compensate; },
                false);
        });
        // The part group reads the current op-amp through `current` each time, so it always shows
        // the document's value.
        part_ = new PartGroup(*this, store, [current] { return current().opAmp; },
                              {OpAmpPartRole::OpenLoop});
        // One group: the part's fields are the op-amp's own here.
        part_->setTitle({});
        part_->setFlat(true);
        part_->layout()->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(part_, 2, 0, 1, 3);
        // The part group's edits apply to an op-amp. Here each one is wrapped so that it applies
        // to the circuit document's `opAmp` member.
        connect(part_, &PartGroup::edited, this,
                [this](const QString& what, const auto& apply, bool typing) {
                    Q_EMIT edited(
                        what, [apply](CircuitDocument& c) { apply(c.opAmp); }, typing);
                });
        connect(part_, &PartGroup::typingEnded, this, &OpAmpGroup::typingEnded);
        // A pick first ends any typing. It then replaces the whole op-amp with the picked part's
        // texts, as one edit named after the part.
        connect(part_, &PartGroup::picked, this, [this](const OpAmpPartTexts& picked) {
            Q_EMIT typingEnded();
            Q_EMIT edited(
                QString::fromStdString("Pick " + picked.name),
                [picked](CircuitDocument& c) { c.opAmp = picked; }, false);
        });
    } else {
        for (const TextField<CircuitDocument>& declared : terminationFields()) {
            // Each termination field gets the next free row of the grid, below the choices and the
            // words.
            const int row = layout->rowCount();
            auto* edit = new QLineEdit(this);
            const QString key = qText(declared.key);
            edit->setObjectName(key);
            edit->setPlaceholderText(qText(declared.example));
            QLabel* said = wrappedLabel(*this, (key + "Said").toUtf8().constData());
            layout->addWidget(new QLabel(qText(declared.label), this), row, 0);
            layout->addWidget(edit, row, 1);
            layout->addWidget(said, row, 2);
            fields_.push_back({declared.key, edit, said});
            connect(
                edit, &QLineEdit::textChanged, this,
                [this, what = qText(declared.label), text = declared.text](const QString& typed) {
                    Q_EMIT edited(
                        what, [text, typed](CircuitDocument& c) { c.*text = typed.toStdString(); },
                        true);
                });
            connect(edit, &QLineEdit::editingFinished, this, &OpAmpGroup::typingEnded);
        }
    }
    // The widgets are filled from the document before the radio connection below is made, so
    // checking a radio here emits no edit.
    showCircuit(current());
    connect(asBuilt_, &QRadioButton::toggled, this, [this](bool asBuilt) {
        enableFields();
        Q_EMIT edited((asBuilt ? asBuilt_ : asDesigned_)->text(),
                      [asBuilt](CircuitDocument& c) { c.asBuilt = asBuilt; }, false);
    });
}

void OpAmpGroup::enableFields() {
    // The fields and the Compensate box apply only to the circuit as built; for the ideal or
    // unloaded case they are disabled.
    const bool used = asBuilt_->isChecked();
    for (const Field& field : fields_) {
        field.edit->setEnabled(used);
    }
    if (part_ != nullptr) {
        part_->setFieldsEnabled(used);
    }
    if (compensate_ != nullptr) {
        compensate_->setEnabled(used);
    }
}

void OpAmpGroup::showCircuit(const CircuitDocument& c) {
    if (part_ != nullptr) {
        part_->showPart(c.opAmp);
    }
    for (const TextField<CircuitDocument>& declared : terminationFields()) {
        for (const Field& field : fields_) {
            const QString text = QString::fromStdString(c.*declared.text);
            // The text is set only when it differs. Setting the same text would still emit
            // textChanged, and that would turn into an edit.
            if (field.key == declared.key && field.edit->text() != text) {
                field.edit->setText(text);
            }
        }
    }
    if (compensate_ != nullptr) {
        compensate_->setChecked(c.compensate);
    }
    (c.asBuilt ? asBuilt_ : asDesigned_)->setChecked(true);
    enableFields();
}

// Each termination field's message is whatever findingAbout gives for that field's key.
void OpAmpGroup::showFindings(const std::vector<Finding>& findings) {
    if (part_ != nullptr) {
        part_->showFindings(findings);
    }
    for (const Field& field : fields_) {
        field.said->setText(QString::fromStdString(findingAbout(findings, field.key)));
    }
}

QLineEdit& OpAmpGroup::field(std::string_view key) const {
    // On an op-amp tab every field is the part group's, so an unknown key is left for the part
    // group to handle. On a passive tab an unknown key throws std::out_of_range, naming the key.
    if (part_ != nullptr) {
        return part_->field(key);
    }
    for (const Field& f : fields_) {
        if (f.key == key) {
            return *f.edit;
        }
    }
    throw std::out_of_range("No circuit field " + std::string(key));
}

QString OpAmpGroup::said(std::string_view key) const {
    // The lookup is the same as in field(): the part group's on an op-amp tab, otherwise the
    // termination fields', and an unknown key throws.
    if (part_ != nullptr) {
        return part_->said(key);
    }
    for (const Field& f : fields_) {
        if (f.key == key) {
            return f.said->text();
        }
    }
    throw std::out_of_range("No circuit field " + std::string(key));
}

}  // namespace tessaron
