// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QGroupBox>
#include <functional>
#include <string>
#include <vector>

#include "document/tab_document.h"
#include "engine/topologies.h"
#include "studies/as_built/circuit_fields.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace tessaron {

class TabFeed;

// "Op-amp" on the active tabs: the ideal op-amp the design assumes, or a real
// one of the GBW, A0 and input capacitance typed in. "Circuit" on the passive
// tab: the sections taken one by one as if buffered, as the tab's own curve
// has them, or connected, each loading the one before, between a source and
// a load resistance. With "Real", "Compensate" moves each stage's parts so
// that its fn and Q with that op-amp are the design's. Each field says beside it why its text
// cannot be used; the fields count only with the second choice, so the first is always exactly the
// design's own curve. The window gives it the problems to show.
class OpAmpGroup : public QGroupBox {
    Q_OBJECT

  public:
    // Shows the choices and texts of the tab's document.
    OpAmpGroup(QWidget& parent, const TabFeed& feed, TopologyKind topology);

    // The choices and texts as they stand, over the tab's document.
    CircuitDocument circuit() const;
    // Sets each choice and field that does not show the circuit's already.
    void showCircuit(const CircuitDocument& circuit);
    // One per field (CircuitReading::fieldProblems), beside it.
    void showProblems(const std::vector<std::string>& problems);

  Q_SIGNALS:
    // The choice or field named `what` changed: `apply` sets it in a
    // CircuitDocument; `typing` while a field is being typed.
    void edited(const QString& what, const std::function<void(tessaron::CircuitDocument&)>& apply,
                bool typing);
    // A field was left or confirmed.
    void typingEnded();

  private:
    struct Field {
        QLineEdit* edit;
        QLabel* problem;
        std::string CircuitDocument::*text;
    };

    void addField(const CircuitField& field);

    const TabFeed& feed_;
    TopologyKind topology_;
    QRadioButton* asDesigned_;
    QRadioButton* asBuilt_;
    QCheckBox* compensate_ = nullptr;  // on the active tabs
    // GBW, A0 and input capacitance, or source and load.
    std::vector<Field> fields_;
};

}  // namespace tessaron
