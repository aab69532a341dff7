// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/build_window/build_netlist.h"

#include "studies/paper/design_file_name.h"
#include "studies/views/build_study.h"
#include "ui/build_window/build_controls.h"

namespace tessaron {

namespace {

// The design's parts and what the choices make of them, or why there are none.
std::variant<BuiltDesign, QString> built(const TabDesign* design, const BuildChoices& choices,
                                         const CircuitDocument& circuit,
                                         std::string_view decimalSeparator) {
    // Both public functions go through this helper, so they give the same reasons in the same
    // order.
    if (design == nullptr) {
        return QString("There is no design yet.");
    }
    if (!design->parts) {
        return QString("The last design stopped.");
    }
    // The design's parts and method, with the choices, circuit and separator, go to buildDesign,
    // whose result is either the built design or why there is none.
    return buildDesign(*design->parts, design->method, choices, circuit, decimalSeparator);
}

}  // namespace

std::variant<std::string, QString> buildNetlist(const TabDesign* design,
                                                const BuildChoices& choices,
                                                const CircuitDocument& circuit,
                                                std::string_view decimalSeparator) {
    auto made = built(design, choices, circuit, decimalSeparator);
    if (auto* why = std::get_if<QString>(&made)) {
        return *why;
    }
    // Dereferencing parts is sound here because built has already turned a null design or one
    // without parts into a reason.
    auto netlist = builtNetlist(*design->parts, std::get<BuiltDesign>(made));
    if (auto* refusal = std::get_if<NetlistRefusal>(&netlist)) {
        // The netlist's refusal is passed on as the reason, in the same QString form as the
        // earlier ones.
        return qText(refusal->reason);
    }
    return std::move(std::get<std::string>(netlist));
}

std::optional<QString> buildNetlistProblem(const TabDesign* design, const BuildChoices& choices,
                                           const CircuitDocument& circuit,
                                           std::string_view decimalSeparator) {
    auto made = built(design, choices, circuit, decimalSeparator);
    if (auto* why = std::get_if<QString>(&made)) {
        return *why;
    }
    // netlistProblem checks the built design without writing the netlist, and its reason is passed
    // on as it stands.
    if (auto problem = netlistProblem(*design->parts, std::get<BuiltDesign>(made))) {
        return qText(*problem);
    }
    // Neither step gave a reason.
    return std::nullopt;
}

}  // namespace tessaron
