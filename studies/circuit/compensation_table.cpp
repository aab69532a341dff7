// SPDX-License-Identifier: GPL-3.0-or-later

#include "studies/circuit/compensation_table.h"

#include <algorithm>

#include "studies/text/printed_text.h"
#include "studies/values/engineering_text.h"

namespace tessaron {
namespace {

std::string keptValueText(double value, std::string_view unit, std::string_view decimalSeparator) {
    return engineeringText(StandardValue{0, 0, value}, unit, decimalSeparator);
}

std::string unitName(int stage) {
    return "Unit " + std::to_string(stage);
}

// Takes the stage's slice of the exact values, from firstPart for as many values as the stage has
// parts. It is true only when checkPartValue finds no fault in any of them, so it separates a
// stage with an unusable part from one the op-amp cannot serve.
bool usableStage(const CascadeShape& shape, std::span<const double> exact, int stage) {
    const std::span<const double> values = exact.subspan(
        shape.firstPart(stage), shape.stages[static_cast<std::size_t>(stage)].parts.size());
    return std::all_of(values.begin(), values.end(),
                       [](double v) { return checkPartValue(v) == ValueFault::None; });
}

// A value the design could not size is not written as a number.
std::string exactText(double value, std::string_view unit, std::string_view decimalSeparator) {
    // A value with a fault is shown as "value " followed by the fault's text, not as a number.
    const ValueFault fault = checkPartValue(value);
    return fault == ValueFault::None ? keptValueText(value, unit, decimalSeparator)
                                     : "value " + std::string(faultText(fault));
}

}  // namespace

std::vector<CompensationRow> compensationRows(const CascadeShape& shape,
                                              std::span<const double> exact, const Compensation& c,
                                              std::span<const Designator> designators,
                                              std::string_view decimalSeparator) {
    std::vector<CompensationRow> rows;
    // exact must hold one value per part of shape, and c.values one per exact value; otherwise no
    // rows are returned, because the index i below would run past one of them.
    if (exact.size() != shape.partCount() || c.values.size() != exact.size()) {
        return rows;
    }
    // s walks the stages while i walks the flat list of values; i moves once per part, so it
    // indexes exact, c.values and designators alike.
    for (std::size_t i = 0, s = 0; s < shape.stages.size(); ++s) {
        const auto stage = static_cast<int>(s);
        const bool unsolved = std::find(c.unsolvedStages.begin(), c.unsolvedStages.end(), stage) !=
                              c.unsolvedStages.end();
        for (const PartSpec& partSpec : shape.stages[s].parts) {
            const std::string_view unit = unitSymbol(partSpec.kind);
            std::string part(partSpec.name);
            // designators may be shorter than the values; a part past its end keeps only its
            // report name.
            if (i < designators.size()) {
                part = designators[i].text + " (" + part + ")";
            }
            CompensationRow row{unitName(stage),
                                std::move(part),
                                exactText(exact[i], unit, decimalSeparator),
                                {},
                                {}};
            // An unsolved stage gets the reason in place of a value, and its change stays empty.
            if (unsolved) {
                row.compensated = usableStage(shape, exact, stage) ? "none: not with this op-amp"
                                                                   : "none: a part cannot be used";
            } else {
                row.compensated = keptValueText(c.values[i], unit, decimalSeparator);
                // A change is written only where the value moved: for example, 10 nF to 10.5 nF
                // gives (1.05 - 1) * 100 = 5, printed by "%+.3g" as "+5 %".
                if (c.values[i] != exact[i]) {
                    row.change =
                        printed(decimalSeparator, "%+.3g %%", (c.values[i] / exact[i] - 1) * 100);
                }
            }
            rows.push_back(std::move(row));
            ++i;
        }
    }
    return rows;
}

std::string compensationText(const CascadeShape& shape, std::span<const double> exact,
                             const Compensation& c, std::span<const double> frequencies,
                             std::string_view decimalSeparator) {
    // The claim that every stage meets the design's fn and Q is made only when no stage is left
    // unsolved.
    std::string text = c.complete() ? "Compensated for the op-amp: every stage's fn and Q with "
                                      "it are the design's"
                                    : "Compensated for the op-amp";
    // The gain sentence needs both a deviation and frequencies, since the range is read from the
    // first and last frequency. It joins with "; its" after the complete clause and ": its" after
    // the short one.
    if (c.gainDeviationDb && !frequencies.empty()) {
        text += c.complete() ? "; its" : ": its";
        text += " further poles leave the gain within ";
        text += printed(decimalSeparator, "%.3g dB", *c.gainDeviationDb);
        text += " of the ideal design's from ";
        text += keptValueText(frequencies.front(), "Hz", decimalSeparator);
        text += " to ";
        text += keptValueText(frequencies.back(), "Hz", decimalSeparator);
    }
    text += '.';
    // Each unsolved stage adds its own sentence, using the same usableStage test as the rows.
    for (const int stage : c.unsolvedStages) {
        text += ' ';
        text += unitName(stage);
        text += usableStage(shape, exact, stage)
                    ? ": no part values give its fn and Q with this op-amp, which is too slow "
                      "for it or loads it too heavily; it keeps its exact values."
                    : ": a part of it cannot be used, so it is not compensated.";
    }
    return text;
}

}  // namespace tessaron
