// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QGroupBox>
#include <QString>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/tab_document.h"
#include "engine/topologies.h"
#include "studies/circuit_model.h"
#include "studies/compensation.h"
#include "studies/opamp_model.h"
#include "ui/tab_feed/tab_design.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace tessaron {

class TabFeed;

// The circuit the Build window's curve and band are of, or why there is
// none: the first reason a field gives while the circuit needs it.
struct ChosenModel {
    std::optional<CircuitModel> model;
    QString problem;
    // "Compensate" with the real op-amp: the parts are compensated for it
    // before anything is rounded, drawn or written.
    bool compensate = false;
};

// The design's compensation for the chosen op-amp, or none where it is not
// chosen, the model cannot be used or the design stopped.
std::optional<Compensation> chosenCompensation(const TabDesign& design, const ChosenModel& chosen);

// "Op-amp" on the active tabs: the ideal op-amp the design assumes, or a real
// one of the GBW, A0 and input capacitance typed in. "Circuit" on the passive
// tab: the sections taken one by one as if buffered, as the tab's own curve
// has them, or connected, each loading the one before, between a source and
// a load resistance. With "Real", "Compensate" moves each stage's parts so
// that its fn and Q with that op-amp are the design's. Each field says beside it why its text
// cannot be used; the fields count only with the second choice, so the first is always exactly the
// design's own curve.
class OpAmpGroup : public QGroupBox {
    Q_OBJECT

  public:
    // Shows the choices and texts of the tab's document.
    OpAmpGroup(QWidget& parent, const TabFeed& feed, TopologyKind topology);

    ChosenModel model() const;
    // The choices and texts as they stand, over the tab's document.
    CircuitDocument circuit() const;
    void showCircuit(const CircuitDocument& circuit);

  Q_SIGNALS:
    // What is shown changes.
    void changed();
    // Any choice or text changed, whether or not it is used.
    void edited();

  private:
    using Reader = FieldReading (*)(std::string_view, std::string_view);
    struct Field {
        QLineEdit* edit;
        QLabel* problem;
        Reader read;
        std::string CircuitDocument::*text;
    };

    void addField(const char* name, const QString& label, std::string CircuitDocument::*text,
                  Reader read);
    FieldReading reading(const Field& field) const;
    void showProblems();

    const TabFeed& feed_;
    TopologyKind topology_;
    QRadioButton* asDesigned_;
    QRadioButton* asBuilt_;
    QCheckBox* compensate_ = nullptr;  // on the active tabs
    // GBW, A0 and input capacitance, or source and load.
    std::vector<Field> fields_;
};

}  // namespace tessaron
