// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/build_window/build_controls.h"

#include <QComboBox>
#include <QLabel>

#include "studies/as_built/standard_build.h"

namespace tessaron {

QComboBox* seriesBox(QWidget& parent, const char* name, Series selected) {
    auto* box = new QComboBox(&parent);
    box->setObjectName(name);
    for (const Series series : kAllSeries) {
        // Every entry of kAllSeries is listed, "Exact" by that word and the others by their series
        // name, with the enum's int as the item's data.
        const QString text = series == Series::Exact ? "Exact" : qText(seriesName(series));
        box->addItem(text, static_cast<int>(series));
    }
    // A series with no item gives index -1 and so no current item.
    box->setCurrentIndex(box->findData(static_cast<int>(selected)));
    return box;
}

QComboBox* toleranceBox(QWidget& parent, const char* name, double selected) {
    auto* box = new QComboBox(&parent);
    box->setObjectName(name);
    for (const double tolerance : kToleranceChoices) {
        // The fraction is shown as a percentage, as 0.01 as "1 %"; the fraction itself stays the
        // item's data.
        box->addItem(QString::number(tolerance * 100) + " %", tolerance);
        // Only an exact match is selected; when none matches, the box keeps the first item, which
        // QComboBox selects when it is added to an empty box.
        if (tolerance == selected) {
            box->setCurrentIndex(box->count() - 1);
        }
    }
    return box;
}

QLabel* wrappedLabel(QWidget& parent, const char* name) {
    auto* label = new QLabel(&parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

}  // namespace tessaron
