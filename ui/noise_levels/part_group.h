// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QGroupBox>
#include <functional>
#include <vector>

#include "studies/circuit/opamp_part_fields.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace tessaron {

class OpAmpLibraryStore;

// "Op-amp part": a part picked from the user's list (the starters among
// them) or typed, its name and source, and every figure beyond the open loop
// with why it does not read beside it; "Save Part" keeps the figures under
// the name in the user's list.
class PartGroup : public QGroupBox {
    Q_OBJECT

  public:
    // "Save Part" keeps `current`, the tab's whole part as it stands.
    PartGroup(QWidget& parent, OpAmpLibraryStore& store, std::function<OpAmpPartTexts()> current);

    // Shows the part's texts where a field does not hold them already, and
    // its name in the list where the list offers it.
    void showPart(const OpAmpPartTexts& part);
    // The texts as they stand beside `beyond`: name, source and figures
    // from the fields, the open loop as it was.
    OpAmpPartTexts part(const OpAmpPartTexts& beyond) const;
    void showProblems(const OpAmpPartTexts& problems, const std::string& swingProblem);

    QLineEdit& figureField(std::size_t index) const { return *figures_.at(index).edit; }
    QString figureProblem(std::size_t index) const;
    QComboBox& picker() const { return *picker_; }
    // What the last "Save Part" said: why not, or empty.
    QString saveProblem() const;

  public Q_SLOTS:
    void savePart();

  Q_SIGNALS:
    // The field named `what` was typed into: `apply` sets it in the part.
    void edited(const QString& what, const std::function<void(tessaron::OpAmpPartTexts&)>& apply,
                bool typing);
    // A field was left or confirmed.
    void typingEnded();
    // A part picked from the list: it replaces the tab's part, open loop and all.
    void picked(const tessaron::OpAmpPartTexts& part);

  private:
    struct Field {
        QLineEdit* edit;
        QLabel* problem;
    };
    void fillPicker();

    OpAmpLibraryStore& store_;
    std::function<OpAmpPartTexts()> current_;
    QComboBox* picker_;
    QLineEdit* name_;
    QLineEdit* source_;
    std::vector<Field> figures_;  // in the order of opAmpFigureFields()
    QLabel* swingProblem_;
    QLabel* saveProblem_;
    std::vector<OpAmpPartTexts> offered_;
};

}  // namespace tessaron
