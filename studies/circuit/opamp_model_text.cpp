// SPDX-License-Identifier: GPL-3.0-or-later

#include "studies/circuit/opamp_model_text.h"

#include "studies/text/printed_text.h"
#include "studies/values/engineering_text.h"

namespace tessaron {

std::string openLoopText(const OpAmpModel& opAmp, std::string_view decimalSeparator) {
    return "GBW " + engineeringText(StandardValue{0, 0, opAmp.gbwHz}, "Hz", decimalSeparator) +
           ", A0 " + printed(decimalSeparator, "%g dB", opAmp.dcGainDb);
}

std::string opAmpModelText(const OpAmpModel& opAmp, std::string_view decimalSeparator) {
    if (opAmp.ideal()) {
        return "ideal (infinite gain)";
    }
    // Never a NaN in a file: a model that cannot be used says why instead.
    if (const auto problem = modelProblem(opAmp)) {
        return "no usable model: " + *problem;
    }
    return openLoopText(opAmp, decimalSeparator) + ", input capacitance " +
           printed(decimalSeparator, "%g pF", opAmp.inputCapacitancePf);
}

}  // namespace tessaron
