// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/build_window/opamp_group.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "ui/build_window/build_controls.h"
#include "ui/tab_feed/tab_feed.h"

namespace tessaron {
OpAmpGroup::OpAmpGroup(QWidget& parent, const TabFeed& feed, TopologyKind topology)
    : QGroupBox(&parent), feed_(feed), topology_(topology) {
    setObjectName("OpAmpGroup");
    const bool active = hasOpAmp(topology);
    setTitle(active ? "Op-amp" : "Circuit");
    asDesigned_ = new QRadioButton(active ? "Ideal" : "Unloaded sections", this);
    asDesigned_->setObjectName("AsDesigned");
    asDesigned_->setChecked(true);
    asBuilt_ = new QRadioButton(active ? "Real" : "Connected circuit", this);
    asBuilt_->setObjectName("AsBuilt");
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
    layout->setColumnStretch(2, 1);
    if (active) {
        compensate_ = new QCheckBox("Compensate", this);
        compensate_->setObjectName("Compensate");
        compensate_->setToolTip(
            "Move each stage's parts so that its fn and Q with this op-amp are exactly the "
            "design's; the standard values round the compensated parts.");
        layout->addWidget(compensate_, 0, 2);
        connect(compensate_, &QCheckBox::toggled, this, [this](bool compensate) {
            Q_EMIT edited(
                "Compensate", [compensate](CircuitDocument& c) { c.compensate = compensate; },
                false);
        });
    }
    for (const CircuitField& field : circuitFields(topology)) {
        addField(field);
    }
    showCircuit(feed.document(topology).circuit);

    const auto enableFields = [this] {
        for (const Field& field : fields_) {
            field.edit->setEnabled(asBuilt_->isChecked());
        }
        if (compensate_ != nullptr) {
            compensate_->setEnabled(asBuilt_->isChecked());
        }
    };
    enableFields();
    connect(asBuilt_, &QRadioButton::toggled, this, [this, enableFields](bool asBuilt) {
        enableFields();
        Q_EMIT edited((asBuilt ? asBuilt_ : asDesigned_)->text(),
                      [asBuilt](CircuitDocument& c) { c.asBuilt = asBuilt; }, false);
    });
}

CircuitDocument OpAmpGroup::circuit() const {
    CircuitDocument c = feed_.document(topology_).circuit;
    c.asBuilt = asBuilt_->isChecked();
    c.compensate = compensate_ != nullptr && compensate_->isChecked();
    for (const Field& field : fields_) {
        c.*field.text = field.edit->text().toStdString();
    }
    return c;
}

void OpAmpGroup::showCircuit(const CircuitDocument& c) {
    for (const Field& field : fields_) {
        const QString text = QString::fromStdString(c.*field.text);
        if (field.edit->text() != text) {
            field.edit->setText(text);
        }
    }
    if (compensate_ != nullptr) {
        compensate_->setChecked(c.compensate);
    }
    (c.asBuilt ? asBuilt_ : asDesigned_)->setChecked(true);
}

void OpAmpGroup::addField(const CircuitField& field) {
    auto* layout = static_cast<QGridLayout*>(this->layout());
    const int row = layout->rowCount();
    auto* edit = new QLineEdit(this);
    edit->setObjectName(field.name);
    QLabel* problem = wrappedLabel(*this, (QByteArray(field.name) + "Problem").constData());
    layout->addWidget(new QLabel(qText(field.label), this), row, 0);
    layout->addWidget(edit, row, 1);
    layout->addWidget(problem, row, 2);
    fields_.push_back({edit, problem, field.text});
    connect(edit, &QLineEdit::textChanged, this,
            [this, what = qText(field.label), text = field.text](const QString& typed) {
                Q_EMIT edited(
                    what, [text, typed](CircuitDocument& c) { c.*text = typed.toStdString(); },
                    true);
            });
    connect(edit, &QLineEdit::editingFinished, this, &OpAmpGroup::typingEnded);
}

void OpAmpGroup::showProblems(const std::vector<std::string>& problems) {
    for (std::size_t i = 0; i < fields_.size() && i < problems.size(); ++i) {
        fields_[i].problem->setText(qText(problems[i]));
    }
}

}  // namespace tessaron
