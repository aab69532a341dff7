// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "document/tab_document.h"
#include "ui/tab_feed/tab_design.h"

namespace tessaron {

// What "Save SPICE Netlist…" writes for a tab's last design with the Build
// window's choices (builtNetlist): every part at the value the window's
// "Standard" column shows, the circuit chosen (the parts compensated for the
// op-amp first where that is chosen), and an AC sweep over the tab's charts'
// frequencies. Or why there is none: no design yet, a design that stopped, a
// part without a value, a field that cannot be read, or the netlist's own
// refusal.
std::variant<std::string, QString> buildNetlist(const TabDesign* design,
                                                const BuildChoices& choices,
                                                const CircuitDocument& circuit,
                                                std::string_view decimalSeparator);

// The same without writing one: why there is none, or nothing.
std::optional<QString> buildNetlistProblem(const TabDesign* design, const BuildChoices& choices,
                                           const CircuitDocument& circuit,
                                           std::string_view decimalSeparator);

}  // namespace tessaron
