// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/ladder_report.h"

#include <cmath>
#include <string>
#include <vector>

#include "analysis/number_format.h"
#include "analysis/report.h"
#include "engine/cascade_run.h"
#include "mathlib/fp_guard.h"

namespace tessaron {

// Each ladder element becomes one block, in the order the elements are stored, after a header that
// fixes the design's figures; everything is written through `sink`.
void appendLadderReport(ReportSink& sink, const PrototypeRequest& prototype, const Ladder& ladder,
                        std::string_view decimalSeparator) {
    // Formatting is arithmetic: it runs under the guard, as the tabs' report does.
    fp::Guard guard;
    // The cutoff is held in rad/s; dividing by 2 pi gives the Hz the header shows.
    const Extended fc = fp::checked(ladder.cutoff / kTwoPi);
    // The divider RS, RL at DC, where the ladder's inductors are shorts and its capacitors open.
    // For example, RS = RL gives 0.5 V/V, which is -6.02 dB. Positive terminations keep it in (0,
    // 1), so the log10 below is finite.
    const Extended dc =
        fp::checked(ladder.loadResistance / (ladder.sourceResistance + ladder.loadResistance));
    const std::vector<std::string> header = {
        "---Design: " + familyWords(prototype, decimalSeparator) + "---",
        reportLine({"  order := ", static_cast<Extended>(prototype.order), ""}, decimalSeparator),
        reportLine({"  fc := ", fc, " (Hz)"}, decimalSeparator),
        reportLine({"  RS := ", ladder.sourceResistance, " (ohm)"}, decimalSeparator),
        reportLine({"  RL := ", ladder.loadResistance, " (ohm)"}, decimalSeparator),
        reportLine({"  DC := ", dc, " (V/V)"}, decimalSeparator) + " = " +
            formatNumber(fp::checked(20 * std::log10(dc)), decimalSeparator) + " (dB)",
        ladder.form == LadderForm::SeriesFirst ? "  ladder := series L first (T)"
                                               : "  ladder := shunt C first (Pi)",
        std::string(kReportSeparator)};
    sink.appendLines(header);

    // The blocks are numbered from 0 at the source and counted per element, not per part.
    int arm = 0;
    for (const LadderElement& element : ladder.elements) {
        std::vector<ComponentLine> parts;
        // Only positive values are listed, so a plain arm shows a single part.
        if (element.inductance > 0) {
            parts.push_back({"  L := ", element.inductance, " (H)"});
        }
        if (element.capacitance > 0) {
            parts.push_back({"  C := ", element.capacitance, " (F)"});
        }
        std::vector<ComponentLine> figures;
        // Only an arm with both L and C makes a transmission zero, at its resonance 1 / (2 pi
        // sqrt(LC)). For example, L = 1 H and C = 1 F give about 0.159 Hz.
        if (element.inductance > 0 && element.capacitance > 0) {
            const Extended zero =
                fp::checked(1 / (kTwoPi * std::sqrt(element.inductance * element.capacitance)));
            figures.push_back({" *fz := ", zero, " (Hz)"});
        }
        appendNamedStageBlock(sink, arm++, armName(element.arm), parts, figures, decimalSeparator);
    }
}

}  // namespace tessaron
