// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QWidget>
#include <cstdint>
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

// The Build window's boxes of series, rounding, tolerances, trials and seed,
// at their defaults until changed.
class BuildChoicesPanel : public QWidget {
    Q_OBJECT

  public:
    BuildChoicesPanel(QWidget& parent, const BuildChoices& shown);

    BuildChoices choices() const;
    void showChoices(const BuildChoices& choices);

  Q_SIGNALS:
    // Any box changed.
    void changed();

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
