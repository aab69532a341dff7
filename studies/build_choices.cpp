// SPDX-License-Identifier: GPL-3.0-or-later

#include "studies/build_choices.h"

#include "studies/engineering_text.h"
#include "studies/opamp_model.h"
#include "studies/termination_fields.h"

namespace tessaron {

// The form's starting values: the ideal op-amp (asBuilt off), the default gain-bandwidth written
// in engineering notation with Hz, the default DC gain as whole decibels (truncated toward zero),
// no source resistance and an open load.
CircuitDocument CircuitDocument::defaults() {
    return {.asBuilt = false,
            .gbw = engineeringText(StandardValue{0, 0, kDefaultGbwHz}, "Hz"),
            .dcGainDb = std::to_string(static_cast<int>(kDefaultDcGainDb)),
            .inputCapacitancePf = "0",
            .compensate = false,
            .sourceResistance = "0 Ω",
            .loadResistance = std::string(kOpenLoadText)};
}

}  // namespace tessaron
