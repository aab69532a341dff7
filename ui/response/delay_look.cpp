// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/response/delay_look.h"

#include "ui/charts/chart_text.h"
#include "ui/response/seconds_text.h"

namespace tessaron {

// The look pairs the frequency key with seconds ticks, and it ranges over all the series drawn.
ChartLook groupDelayLook() {
    return {QStringLiteral("<Group delay>"), KeyAxis::Frequency,
            QSharedPointer<SecondsTicker>::create(),
            [](double hertz, double seconds, const QLocale& locale) {
                // The readout joins the frequency text and the delay in seconds, both in the given
                // locale.
                return frequencyText(hertz, locale) + ", " + secondsText(seconds, locale);
            },
            RangeOver::AllSeries};
}

}  // namespace tessaron
