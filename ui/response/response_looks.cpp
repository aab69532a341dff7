// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/response/response_looks.h"

#include "ui/charts/chart_text.h"
#include "ui/response/seconds_text.h"

namespace tessaron {

// Ticks come from SecondsTicker, so delays read in engineering units of seconds.
ChartLook groupDelayLook() {
    return {QStringLiteral("<Group delay>"), KeyAxis::Frequency,
            QSharedPointer<SecondsTicker>::create(),
            [](double hertz, double seconds, const QLocale& locale) {
                return frequencyText(hertz, locale) + ", " + secondsText(seconds, locale);
            },
            RangeOver::AllSeries};
}

ChartLook stepResponseLook() {
    // No ticker is given here; ResponseWindow sets a SecondsTicker on the step chart's time axis
    // itself.
    return {QStringLiteral("<Step response>"), KeyAxis::Time, nullptr,
            [](double seconds, double value, const QLocale& locale) {
                // The output is shown to four decimals in the locale, for example 0.9876, after
                // the time text.
                return secondsText(seconds, locale) + ", " + locale.toString(value, 'f', 4);
            },
            RangeOver::AllSeries};
}

}  // namespace tessaron
