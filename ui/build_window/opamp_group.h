// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QGroupBox>
#include <functional>
#include <string>
#include <vector>

#include "document/tab_document.h"
#include "engine/finding.h"
#include "engine/topologies.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace tessaron {

class OpAmpLibraryStore;
class PartGroup;

// "Op-amp" on the active tabs: the ideal op-amp the design assumes, or a real
// one, the op-amp part picked or typed with its GBW, A0 and input
// capacitance. "Circuit" on the passive tab: the sections taken one by one
// as if buffered, as the tab's own curve has them, or connected, each
// loading the one before, between a source and a load resistance. With
// "Real", "Compensate" moves each stage's parts so that its fn and Q with
// that op-amp are the design's. Beside each field, what reading it found;
// the fields count only with the second choice, so the first is always
// exactly the design's own curve. It shows the circuit it is given and says
// what a choice or field changed to; the window makes that an edit.
class OpAmpGroup : public QGroupBox {
    Q_OBJECT

  public:
    OpAmpGroup(QWidget& parent, TopologyKind topology, OpAmpLibraryStore& store,
               std::function<CircuitDocument()> current);

    // Sets each choice and field that does not show the circuit's already.
    void showCircuit(const CircuitDocument& circuit);
    // Beside each field, what `findings` say of its key.
    void showFindings(const std::vector<Finding>& findings);
    // The field of `key` ("gbw", "load") and what is said beside it.
    QLineEdit& field(std::string_view key) const;
    QString said(std::string_view key) const;
    // On the active tabs; null on the passive one.
    PartGroup* part() const { return part_; }

  Q_SIGNALS:
    // The choice or field named `what` changed: `apply` sets it in a
    // CircuitDocument; `typing` while a field is being typed.
    void edited(const QString& what, const std::function<void(tessaron::CircuitDocument&)>& apply,
                bool typing);
    // A field was left or confirmed.
    void typingEnded();

  private:
    struct Field {
        std::string_view key;
        QLineEdit* edit;
        QLabel* said;
    };

    void enableFields();

    QRadioButton* asDesigned_;
    QRadioButton* asBuilt_;
    QCheckBox* compensate_ = nullptr;  // on the active tabs
    PartGroup* part_ = nullptr;        // on the active tabs
    std::vector<Field> fields_;        // source and load on the passive tab
};

}  // namespace tessaron
