// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/build_window/build_choices.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>
#include <limits>

#include "studies/views/build_study.h"
#include "ui/build_window/build_controls.h"

namespace tessaron {

StandardBuild standardBuild(const TabDesign& design, const BuildChoices& choices,
                            const std::optional<Compensation>& compensation) {
    return standardBuild(design.parts.value(), design.method, choices, compensation);
}

BuildChoicesPanel::BuildChoicesPanel(QWidget& parent, const BuildChoices& shown)
    : QWidget(&parent) {
    resistorSeries_ = seriesBox(*this, "ResistorSeries", shown.series.resistors);
    capacitorSeries_ = seriesBox(*this, "CapacitorSeries", shown.series.capacitors);
    rounding_ = new QComboBox(this);
    rounding_->setObjectName("Rounding");
    rounding_->addItem("Nearest", static_cast<int>(Rounding::Nearest));
    rounding_->addItem("Best fit", static_cast<int>(Rounding::BestFit));
    rounding_->setCurrentIndex(rounding_->findData(static_cast<int>(shown.rounding)));
    rounding_->setToolTip(
        "Nearest: each part at the standard value nearest to it.\n"
        "Best fit: per stage, the capacitors first (on the passive tab L or C,\n"
        "whichever series is coarser), the other parts solved for the stage's fn\n"
        "and Q, then the neighbouring standard values with the least error.");
    resistorTolerance_ = toleranceBox(*this, "ResistorTolerance", shown.tolerances.resistors);
    capacitorTolerance_ = toleranceBox(*this, "CapacitorTolerance", shown.tolerances.capacitors);
    trials_ = new QSpinBox(this);
    trials_->setObjectName("Trials");
    trials_->setRange(1, kMostTrials);
    trials_->setValue(shown.trials);
    seed_ = new QSpinBox(this);
    seed_->setObjectName("Seed");
    seed_->setRange(0, std::numeric_limits<int>::max());
    seed_->setValue(static_cast<int>(shown.seed));

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(new QLabel("Series", this), 0, 1);
    grid->addWidget(new QLabel("Tolerance", this), 0, 2);
    grid->addWidget(new QLabel("Resistors and inductors", this), 1, 0);
    grid->addWidget(resistorSeries_, 1, 1);
    grid->addWidget(resistorTolerance_, 1, 2);
    grid->addWidget(new QLabel("Capacitors", this), 2, 0);
    grid->addWidget(capacitorSeries_, 2, 1);
    grid->addWidget(capacitorTolerance_, 2, 2);
    grid->addWidget(new QLabel("Standard values", this), 3, 0);
    grid->addWidget(rounding_, 3, 1);
    grid->addWidget(new QLabel("Monte Carlo trials", this), 4, 0);
    grid->addWidget(trials_, 4, 1);
    grid->addWidget(new QLabel("Seed", this), 5, 0);
    grid->addWidget(seed_, 5, 1);
    grid->setColumnStretch(3, 1);

    const auto box = [this](QComboBox* combo, const char* what, auto set) {
        connect(combo, &QComboBox::currentIndexChanged, this, [this, combo, what, set] {
            const QVariant value = combo->currentData();
            Q_EMIT edited(
                what, [set, value](BuildChoices& c) { set(c, value); }, false);
        });
    };
    box(resistorSeries_, "Resistor Series", [](BuildChoices& c, const QVariant& v) {
        c.series.resistors = static_cast<Series>(v.toInt());
    });
    box(capacitorSeries_, "Capacitor Series", [](BuildChoices& c, const QVariant& v) {
        c.series.capacitors = static_cast<Series>(v.toInt());
    });
    box(rounding_, "Standard Values",
        [](BuildChoices& c, const QVariant& v) { c.rounding = static_cast<Rounding>(v.toInt()); });
    box(resistorTolerance_, "Resistor Tolerance",
        [](BuildChoices& c, const QVariant& v) { c.tolerances.resistors = v.toDouble(); });
    box(capacitorTolerance_, "Capacitor Tolerance",
        [](BuildChoices& c, const QVariant& v) { c.tolerances.capacitors = v.toDouble(); });
    connect(trials_, &QSpinBox::valueChanged, this, [this](int trials) {
        Q_EMIT edited(
            "Trials", [trials](BuildChoices& c) { c.trials = trials; }, true);
    });
    connect(seed_, &QSpinBox::valueChanged, this, [this](int seed) {
        Q_EMIT edited(
            "Seed", [seed](BuildChoices& c) { c.seed = static_cast<std::uint64_t>(seed); }, true);
    });
    for (QSpinBox* spin : {trials_, seed_}) {
        connect(spin, &QSpinBox::editingFinished, this, &BuildChoicesPanel::typingEnded);
    }
}

void BuildChoicesPanel::showChoices(const BuildChoices& c) {
    const auto select = [](QComboBox* box, const QVariant& value) {
        box->setCurrentIndex(box->findData(value));
    };
    select(resistorSeries_, static_cast<int>(c.series.resistors));
    select(capacitorSeries_, static_cast<int>(c.series.capacitors));
    select(rounding_, static_cast<int>(c.rounding));
    select(resistorTolerance_, c.tolerances.resistors);
    select(capacitorTolerance_, c.tolerances.capacitors);
    // A spin box being typed into keeps its cursor when its value stands.
    if (trials_->value() != c.trials) {
        trials_->setValue(c.trials);
    }
    if (seed_->value() != static_cast<int>(c.seed)) {
        seed_->setValue(static_cast<int>(c.seed));
    }
}

BuildChoices BuildChoicesPanel::choices() const {
    BuildChoices c;
    c.series.resistors = static_cast<Series>(resistorSeries_->currentData().toInt());
    c.series.capacitors = static_cast<Series>(capacitorSeries_->currentData().toInt());
    c.rounding = static_cast<Rounding>(rounding_->currentData().toInt());
    c.tolerances.resistors = resistorTolerance_->currentData().toDouble();
    c.tolerances.capacitors = capacitorTolerance_->currentData().toDouble();
    c.trials = trials_->value();
    c.seed = static_cast<std::uint64_t>(seed_->value());
    return c;
}

}  // namespace tessaron
