// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QGroupBox>
#include <functional>
#include <initializer_list>
#include <vector>

#include "engine/finding.h"
#include "studies/circuit/opamp_part_fields.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace tessaron {

class OpAmpLibraryStore;

// "Op-amp part": a part picked from the user's list (the starters among
// them) or typed, its name and source, and the part's fields of the roles
// asked for (the open loop in the Build window, the figures beyond it in
// Noise and Levels), each with what reading it found beside it; "Save Part"
// keeps the whole part under its name in the user's list. It shows the part
// it is given and says what a field changed to; the window makes that an
// edit of the document.
class PartGroup : public QGroupBox {
    Q_OBJECT

  public:
    // "Save Part" keeps `current`, the tab's whole part as it stands.
    PartGroup(QWidget& parent, OpAmpLibraryStore& store, std::function<OpAmpPartTexts()> current,
              std::initializer_list<OpAmpPartRole> roles);

    // Shows the part's texts where a field does not hold them already, and
    // its name in the list where the list offers it.
    void showPart(const OpAmpPartTexts& part);
    // Beside each field, what `findings` say of its key.
    void showFindings(const std::vector<Finding>& findings);
    void setFieldsEnabled(bool enabled);

    // The field of `key` ("gbw", "slew-rate"), and what is said beside it.
    QLineEdit& field(std::string_view key) const;
    QString said(std::string_view key) const;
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
        const TextField<OpAmpPartTexts>* declared;
        QLineEdit* edit;
        QLabel* said;
    };
    void fillPicker();
    void showPickedName(const std::string& name);
    const Field& fieldOf(std::string_view key) const;

    OpAmpLibraryStore& store_;
    std::function<OpAmpPartTexts()> current_;
    QComboBox* picker_;
    std::vector<Field> fields_;  // in the order of opAmpPartFields()
    QLabel* saveProblem_;
    std::vector<OpAmpPartTexts> offered_;
};

}  // namespace tessaron
