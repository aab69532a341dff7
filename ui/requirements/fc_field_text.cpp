// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/requirements/fc_field_text.h"

#include "studies/text/printed_text.h"

namespace tessaron {

QString fcFieldText(double fc, std::string_view decimalSeparator) {
    // "%.17g" prints enough significant digits for the text to read back as the same double, with
    // the given separator where the decimal point would be.
    return QString::fromStdString(printed(decimalSeparator, "%.17g", fc));
}

}  // namespace tessaron
