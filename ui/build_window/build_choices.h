// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "document/tab_document.h"
#include "studies/as_built/bound_fields.h"
#include "studies/as_built/standard_build.h"
#include "studies/circuit/compensation.h"
#include "studies/responses/tolerance_band.h"
#include "ui/tab_feed/tab_design.h"

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace tessaron {

// The tab's design's parts as the choices pick them (the study's
// standardBuild). `design` has parts.
StandardBuild standardBuild(const TabDesign& design, const BuildChoices& choices,
                            const std::optional<Compensation>& compensation = std::nullopt);

// The Build window's boxes of series, rounding, tolerances, trials and seed,
// and the fields of the best fit's bounds, each kind of part's least and most
// ("resistors-least"), with what reading it found beside it ("...Said"). It
// shows the choices it is given and says what a box changed to; the window
// makes that an edit of the document. A bound that does not read, or makes a
// range the fit cannot use, is said and not sent.
class BuildChoicesPanel : public QWidget {
    Q_OBJECT

  public:
    // The bounds' fields of the topology's kinds of part, read and written
    // with the window's decimal separator as `decimalSeparator` gives it.
    BuildChoicesPanel(QWidget& parent, const BuildChoices& shown, TopologyKind topology,
                      std::function<std::string()> decimalSeparator);

    // The boxes' choices, with the bounds last shown.
    BuildChoices choices() const;
    // Sets each box that does not show its choice already, and each bound's
    // field whose text does not read as its bound, but for a field still
    // saying why while the panel's own edit comes back.
    void showChoices(const BuildChoices& choices);
    // The window's decimal separator changed: each bound's field that says
    // nothing and no longer reads as its bound is written anew with it.
    void rewriteBounds();

  Q_SIGNALS:
    // The box named `what` changed: `apply` sets its choice in a BuildChoices.
    // `typing` while a spin box's number is being typed.
    void edited(const QString& what, const std::function<void(tessaron::BuildChoices&)>& apply,
                bool typing);
    // A spin box was left or confirmed.
    void typingEnded();

  private:
    struct BoundEdit {
        BoundField field;
        QLineEdit* edit;
        QLabel* said;
    };
    QGridLayout* boundsGrid();
    // The field of `typed` was typed into: its range read with its other end.
    void boundTyped(const BoundEdit& typed);
    BoundEdit& endOf(PartKind kind, bool most);

    QComboBox* resistorSeries_;
    QComboBox* capacitorSeries_;
    QComboBox* rounding_;
    QComboBox* resistorTolerance_;
    QComboBox* capacitorTolerance_;
    QSpinBox* trials_;
    QSpinBox* seed_;
    TopologyKind topology_;
    std::function<std::string()> decimalSeparator_;
    std::vector<BoundEdit> bounds_;  // in the order of boundFields()
    PartBounds shownBounds_;
    bool sending_ = false;  // while an edit of the panel's is being applied
};

}  // namespace tessaron
