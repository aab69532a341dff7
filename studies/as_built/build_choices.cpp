// SPDX-License-Identifier: GPL-3.0-or-later

#include "studies/as_built/build_choices.h"

#include "studies/circuit/opamp_model.h"
#include "studies/circuit/termination_fields.h"

namespace tessaron {

// The defaults are an ideal op-amp with its fields' initial texts, no compensation, a source of
// zero ohms and an open load.
CircuitDocument CircuitDocument::defaults() {
    return {.asBuilt = false,
            .opAmp = initialTexts(opAmpPartTextFields()),
            .compensate = false,
            .sourceResistance = "0 Ω",
            .loadResistance = std::string(kOpenLoadText)};
}

}  // namespace tessaron
