// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/build/build_netlist.h"

#include "studies/build_study.h"
#include "studies/design_file_name.h"
#include "ui/build/build_controls.h"

namespace tessaron {

// Returns the netlist text, or as a QString why there is none. A caller tells success from refusal
// by which alternative is held, not by whether the text is empty.
std::variant<std::string, QString> buildNetlist(const TabDesign* design,
                                                const BuildChoices& choices,
                                                const CircuitDocument& circuit,
                                                std::string_view decimalSeparator) {
    if (design == nullptr) {
        return QString("There is no design yet.");
    }
    if (!design->parts) {
        return QString("The last design stopped.");
    }
    const DesignParts& parts = *design->parts;
    auto netlist =
        builtNetlist(parts, buildDesign(parts, design->method, choices, circuit, decimalSeparator));
    if (auto* refusal = std::get_if<NetlistRefusal>(&netlist)) {
        return qText(refusal->reason);
    }
    return std::move(std::get<std::string>(netlist));
}

// Makes the same checks and the same build as buildNetlist, with the same texts for no design and
// a stopped design. It returns only the reason, or nullopt when a netlist could be made, without
// keeping the netlist.
std::optional<QString> buildNetlistProblem(const TabDesign* design, const BuildChoices& choices,
                                           const CircuitDocument& circuit,
                                           std::string_view decimalSeparator) {
    if (design == nullptr) {
        return QString("There is no design yet.");
    }
    if (!design->parts) {
        return QString("The last design stopped.");
    }
    const DesignParts& parts = *design->parts;
    if (auto problem = netlistProblem(
            parts, buildDesign(parts, design->method, choices, circuit, decimalSeparator))) {
        return qText(*problem);
    }
    return std::nullopt;
}

// The same stem that BuildWindow::showPaper gives the paper exports, both taken from the design's
// summary.
QString netlistFileStem(const TabDesign& design) {
    return QString::fromStdString(designFileStem(designSummary(design)));
}

}  // namespace tessaron
