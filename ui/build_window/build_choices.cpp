// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/build_window/build_choices.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

#include "studies/views/build_study.h"
#include "ui/build_window/build_controls.h"

namespace tessaron {
namespace {

constexpr int kBoundWidth = 90;

QString kindLabel(PartKind kind) {
    switch (kind) {
        case PartKind::Resistor:
            return QStringLiteral("Resistors");
        case PartKind::Capacitor:
            return QStringLiteral("Capacitors");
        case PartKind::Inductor:
            return QStringLiteral("Inductors");
    }
    return {};
}

// Whether the field holds its bound: a text that reads as the bound is left
// as typed ("1k" stays, rather than become "1 kΩ" under the cursor).
bool holds(const QLineEdit& edit, const PartBounds& bounds, const BoundField& field,
           const std::string& separator) {
    // The text is read with the field's kind and the window's separator, then compared with the
    // end of the kind's range that the field stands for, the most or the least.
    const FieldReading read = readBoundField(edit.text().toStdString(), field.kind, separator);
    const PartRange& range = bounds.of(field.kind);
    return read.value == (field.most ? range.most : range.least);
}

// Shown only while it says something, so that the rows close up.
void say(QLabel& said, const std::string& text) {
    said.setText(qText(text));
    // Hidden when empty, so an empty label takes no height in its row.
    said.setVisible(!text.empty());
}

}  // namespace

// Hands the design's parts, method and compensation to the study's standardBuild; `.value()`
// relies on the header's rule that `design` has parts.
StandardBuild standardBuild(const TabDesign& design, const BuildChoices& choices,
                            const std::optional<Compensation>& compensation) {
    return standardBuild(design.parts.value(), design.method, choices, compensation);
}

BuildChoicesPanel::BuildChoicesPanel(QWidget& parent, const BuildChoices& shown,
                                     TopologyKind topology,
                                     std::function<std::string()> decimalSeparator)
    : QWidget(&parent),
      topology_(topology),
      decimalSeparator_(std::move(decimalSeparator)),
      shownBounds_(shown.bounds) {
    resistorSeries_ = seriesBox(*this, "ResistorSeries", shown.series.resistors);
    capacitorSeries_ = seriesBox(*this, "CapacitorSeries", shown.series.capacitors);
    rounding_ = new QComboBox(this);
    rounding_->setObjectName("Rounding");
    rounding_->addItem("Nearest", static_cast<int>(Rounding::Nearest));
    rounding_->addItem("Best fit", static_cast<int>(Rounding::BestFit));
    // findData gives -1 for a rounding without an item, which leaves the box with no current item.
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
    // QSpinBox holds an int, so the seed field runs from 0 to the largest int.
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
    // The bounds grid spans four columns of row 4; it reads shownBounds_, which the member
    // initialisers have already set before this body runs.
    grid->addLayout(boundsGrid(), 4, 0, 1, 4);
    grid->addWidget(new QLabel("Monte Carlo trials", this), 5, 0);
    grid->addWidget(trials_, 5, 1);
    grid->addWidget(new QLabel("Seed", this), 6, 0);
    grid->addWidget(seed_, 6, 1);
    // Only the empty fourth column stretches, so the boxes keep their natural width at the left.
    grid->setColumnStretch(3, 1);

    // Each combo box, on a new index, sends edited with its name and a setter that captures the
    // new item's data. `typing` is false because a choice from a list is complete. These
    // connections are made only after every box has its initial item, so building the panel sends
    // no edit.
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
    // Each value of a spin box is sent with `typing` true, as the number may still be typed;
    // editingFinished then sends typingEnded.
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

QGridLayout* BuildChoicesPanel::boundsGrid() {
    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(new QLabel("Best fit within", this), 0, 0, 1, 4);
    // The separator is asked for once, and every field's first text is written with it.
    const std::string separator = decimalSeparator_();
    for (const BoundField& field : boundFields(topology_)) {
        auto* edit = new QLineEdit(qText(boundFieldText(shownBounds_, field, separator)), this);
        edit->setObjectName(qText(field.key));
        edit->setFixedWidth(kBoundWidth);
        edit->setToolTip(qText(field.label) +
                         " the best fit may choose, as \"1k\", \"100 kΩ\", "
                         "\"100p\" or \"1µ\"");
        auto* said = new QLabel(this);
        said->setObjectName(qText(field.key) + "Said");
        said->setStyleSheet(QStringLiteral("color: rgb(180, 20, 20);"));
        // Wrapped in the width the fields leave, rather than widen the panel.
        said->setWordWrap(true);
        // An ignored horizontal policy lets the label take the width the grid gives it, and
        // height-for-width makes its row grow for the wrapped lines.
        QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        said->setSizePolicy(policy);
        said->hide();
        bounds_.push_back({field, edit, said});
    }
    // Each kind's row: its least "to" its most, and under them, where there
    // is any, what reading them found.
    for (std::size_t i = 0; i + 1 < bounds_.size(); i += 2) {
        const int row = 1 + static_cast<int>(i);
        grid->addWidget(new QLabel(kindLabel(bounds_[i].field.kind), this), row, 0);
        grid->addWidget(bounds_[i].edit, row, 1);
        grid->addWidget(new QLabel("to", this), row, 2);
        grid->addWidget(bounds_[i + 1].edit, row, 3);
        auto* said = new QVBoxLayout;
        said->setSpacing(0);
        said->addWidget(bounds_[i].said);
        said->addWidget(bounds_[i + 1].said);
        // Spans five columns, the stretching one included, so a long reason has room to wrap.
        grid->addLayout(said, row + 1, 0, 1, 5);
    }
    grid->setColumnStretch(4, 1);
    for (const BoundEdit& b : bounds_) {
        // textEdited comes only from the user's typing, not from setText, so the panel's own
        // rewrites in showChoices and rewriteBounds do not come back here. The entry is looked up
        // by kind and end at each edit.
        connect(b.edit, &QLineEdit::textEdited, this,
                [this, field = b.field] { boundTyped(endOf(field.kind, field.most)); });
        connect(b.edit, &QLineEdit::editingFinished, this, &BuildChoicesPanel::typingEnded);
    }
    return grid;
}

// The kind and end must be among bounds_, since the found position is dereferenced without a
// check.
BuildChoicesPanel::BoundEdit& BuildChoicesPanel::endOf(PartKind kind, bool most) {
    return *std::ranges::find_if(
        bounds_, [&](const BoundEdit& b) { return b.field.kind == kind && b.field.most == most; });
}

void BuildChoicesPanel::boundTyped(const BoundEdit& typed) {
    const BoundEdit& least = endOf(typed.field.kind, false);
    const BoundEdit& most = endOf(typed.field.kind, true);
    // A range needs both ends, so both texts are read together; typed.field.most tells the reader
    // which of them was just typed.
    const RangeReading read =
        readRangeFields(shownBounds_, topology_, typed.field.kind, least.edit->text().toStdString(),
                        most.edit->text().toStdString(), typed.field.most, decimalSeparator_());
    say(*least.said, read.leastSaid);
    say(*most.said, read.mostSaid);
    // When no range comes out, the reasons are shown and nothing is sent, so shownBounds_ and the
    // document keep the last good range.
    if (!read.range) {
        return;
    }
    // While the window applies this edit, it may call showChoices before the emit returns;
    // sending_ keeps a field that still says why it cannot be used from being overwritten by the
    // bound that came back.
    sending_ = true;
    Q_EMIT edited(
        qText(typed.field.label),
        [kind = typed.field.kind, range = *read.range](BuildChoices& c) {
            c.bounds.of(kind) = range;
        },
        true);
    sending_ = false;
}

void BuildChoicesPanel::showChoices(const BuildChoices& c) {
    const auto select = [](QComboBox* box, const QVariant& value) {
        box->setCurrentIndex(box->findData(value));
    };
    select(resistorSeries_, static_cast<int>(c.series.resistors));
    select(capacitorSeries_, static_cast<int>(c.series.capacitors));
    select(rounding_, static_cast<int>(c.rounding));
    // The tolerance is found by its double in the item data, so only a value equal to one of the
    // choices is selected.
    select(resistorTolerance_, c.tolerances.resistors);
    select(capacitorTolerance_, c.tolerances.capacitors);
    // A spin box being typed into keeps its cursor when its value stands.
    if (trials_->value() != c.trials) {
        trials_->setValue(c.trials);
    }
    if (seed_->value() != static_cast<int>(c.seed)) {
        seed_->setValue(static_cast<int>(c.seed));
    }
    // Fields whose bounds stand keep what they hold, said and all.
    if (c.bounds == shownBounds_) {
        return;
    }
    shownBounds_ = c.bounds;
    const std::string separator = decimalSeparator_();
    for (const BoundEdit& b : bounds_) {
        // A field already reading as its new bound is left as typed, as "1k" for a bound of 1000.
        // During the panel's own edit, a field that says something is left too. Any other field
        // gets the bound's own text, and its reason is cleared.
        if (holds(*b.edit, c.bounds, b.field, separator) ||
            (sending_ && !b.said->text().isEmpty())) {
            continue;
        }
        b.edit->setText(qText(boundFieldText(c.bounds, b.field, separator)));
        say(*b.said, {});
    }
}

void BuildChoicesPanel::rewriteBounds() {
    const std::string separator = decimalSeparator_();
    for (const BoundEdit& b : bounds_) {
        // A field that says why it cannot be used is left as typed, and one still reading as its
        // bound under the new separator keeps its text.
        if (b.said->text().isEmpty() && !holds(*b.edit, shownBounds_, b.field, separator)) {
            b.edit->setText(qText(boundFieldText(shownBounds_, b.field, separator)));
        }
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
    // The bounds come from shownBounds_, not from the fields. It changes only when showChoices is
    // given new bounds, so a range sent by boundTyped counts here once the window shows it back.
    c.bounds = shownBounds_;
    return c;
}

}  // namespace tessaron
