// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string_view>

#include "document/tab_document.h"
#include "studies/views/bench_study.h"
#include "ui/tab_feed/tab_design.h"

namespace tessaron {

// The circuit the Build window builds for the tab's last design with the
// document's choices: the standard values chosen (of the parts compensated
// for the op-amp, where that is chosen) and the op-amp or connection chosen;
// or why there is none, in words.
BuiltCircuit builtCircuit(const TabDesign* design, const TabDocument& document,
                          std::string_view decimalSeparator);

}  // namespace tessaron
