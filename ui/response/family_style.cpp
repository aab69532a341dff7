// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/response/family_style.h"

#include "studies/text/family_names.h"
#include "ui/charts/utf8_text.h"

namespace tessaron {

QString familyName(FilterFamily family) {
    return qText(familyLabel(family));
}

// Each of the three enumerators returns a fixed colour, so a family is drawn the same wherever it
// appears.
QColor familyColour(FilterFamily family) {
    switch (family) {
        case Butterworth:
            return QColor(31, 94, 196);
        case Bessel:
            return QColor(20, 140, 60);
        case Chebyshev:
            return QColor(200, 60, 30);
    }
    // Only a value that none of the three cases names reaches this line and is drawn black.
    return Qt::black;
}

// The three families shared with the tabs take their FilterFamily colours, so a Butterworth curve
// is the same blue on both paths; the other four families have colours of their own.
QColor familyColour(ResponseFamily family) {
    switch (family) {
        case ResponseFamily::Butterworth:
            return familyColour(Butterworth);
        case ResponseFamily::Chebyshev:
            return familyColour(Chebyshev);
        case ResponseFamily::Bessel:
            return familyColour(Bessel);
        case ResponseFamily::Legendre:
            return QColor(140, 60, 170);
        case ResponseFamily::LinkwitzRiley:
            return QColor(210, 140, 0);
        case ResponseFamily::Elliptic:
            return QColor(0, 150, 160);
        case ResponseFamily::InverseChebyshev:
            return QColor(190, 40, 120);
    }
    // Only a value that none of the seven cases names reaches this line.
    return Qt::black;
}

}  // namespace tessaron
