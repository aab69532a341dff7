// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/charts/chart_text.h"

#include <cmath>

#include "studies/text/si_prefixes.h"

namespace tessaron {

namespace {

// The charts reach from below a hertz to some gigahertz: their numbers take
// no prefix below k, and none beyond G.
constexpr int kHighestChartPower = 9;

QString prefixText(int power) {
    return QString::fromUtf8(siPrefixSymbol(power).value_or(""));
}

}  // namespace

QString engineeringNumber(double value, const QLocale& locale) {
    for (int power = kHighestChartPower; power > 0; power -= 3) {
        const double scale = std::pow(10.0, power);
        // A tick computed as 999.9999999 is still 1k.
        if (std::abs(value) >= scale * (1.0 - 1e-9)) {
            return locale.toString(value / scale, 'g', 6) + prefixText(power);
        }
    }
    return locale.toString(value, 'g', 6);
}

QString frequencyText(double hertz, const QLocale& locale) {
    double scaled = hertz;
    int power = 0;
    // 999.7 Hz reads "1.00 kHz", not "1000 Hz".
    while (power < kHighestChartPower && std::abs(scaled) >= 999.5) {
        scaled /= 1000.0;
        power += 3;
    }
    const double magnitude = std::abs(scaled);
    const int decimals = magnitude >= 99.95 ? 0 : magnitude >= 9.995 ? 1 : 2;
    return locale.toString(scaled, 'f', decimals) + ' ' + prefixText(power) + "Hz";
}

QString readoutText(ChartQuantity quantity, double hertz, double value, const QLocale& locale) {
    double shown = std::round(value * 100.0) / 100.0;
    if (shown == 0.0) {
        // A pass band of -4e-8 dB is 0.00 dB, not "-0.00".
        shown = 0.0;
    }
    const QString unit =
        quantity == ChartQuantity::Gain ? QStringLiteral(" dB") : QString(QChar(0x00B0));
    return frequencyText(hertz, locale) + ", " + locale.toString(shown, 'f', 2) + unit;
}

}  // namespace tessaron
