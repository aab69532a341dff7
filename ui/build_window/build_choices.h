// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>

#include "document/tab_document.h"
#include "studies/as_built/standard_build.h"
#include "studies/circuit/compensation.h"
#include "studies/responses/tolerance_band.h"
#include "ui/tab_feed/tab_design.h"

class QComboBox;
class QSpinBox;

namespace tessaron {

// The tab's design's parts as the choices pick them (the study's
// standardBuild). `design` has parts.
StandardBuild standardBuild(const TabDesign& design, const BuildChoices& choices,
                            const std::optional<Compensation>& compensation = std::nullopt);

// The Build window's boxes of series, rounding, tolerances, trials and seed.
// It shows the choices it is given and says what a box changed to; the
// window makes that an edit of the document.
class BuildChoicesPanel : public QWidget {
    Q_OBJECT

  public:
    BuildChoicesPanel(QWidget& parent, const BuildChoices& shown);

    BuildChoices choices() const;
    // Sets each box that does not show its choice already.
    void showChoices(const BuildChoices& choices);

  Q_SIGNALS:
    // The box named `what` changed: `apply` sets its choice in a BuildChoices.
    // `typing` while a spin box's number is being typed.
    void edited(const QString& what, const std::function<void(tessaron::BuildChoices&)>& apply,
                bool typing);
    // A spin box was left or confirmed.
    void typingEnded();

  private:
    QComboBox* resistorSeries_;
    QComboBox* capacitorSeries_;
    QComboBox* rounding_;
    QComboBox* resistorTolerance_;
    QComboBox* capacitorTolerance_;
    QSpinBox* trials_;
    QSpinBox* seed_;
};

}  // namespace tessaron
