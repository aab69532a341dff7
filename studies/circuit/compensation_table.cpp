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

bool usableStage(const DesignParts& exact, int stage) {
    const std::span<const double> values = exact.stageValues(stage);
    return std::all_of(values.begin(), values.end(),
                       [](double v) { return checkPartValue(v) == ValueFault::None; });
}

// A value the design could not size is not written as a number.
std::string exactText(double value, std::string_view unit, std::string_view decimalSeparator) {
    const ValueFault fault = checkPartValue(value);
    return fault == ValueFault::None ? keptValueText(value, unit, decimalSeparator)
                                     : "value " + std::string(faultText(fault));
}

}  // namespace

std::vector<CompensationRow> compensationRows(const DesignParts& exact, const Compensation& c,
                                              std::span<const Designator> designators,
                                              std::string_view decimalSeparator) {
    const std::span<const PartSpec> specs = partSpecs(exact.topology);
    std::vector<CompensationRow> rows;
    for (std::size_t i = 0; i < exact.values.size() && i < c.design.values.size(); ++i) {
        const PartSpec& partSpec = specs[i % specs.size()];
        const auto stage = static_cast<int>(i / specs.size());
        const std::string_view unit = unitSymbol(partSpec.kind);
        std::string part(partSpec.name);
        if (i < designators.size()) {
            part = designators[i].text + " (" + part + ")";
        }
        CompensationRow row{unitName(stage),
                            std::move(part),
                            exactText(exact.values[i], unit, decimalSeparator),
                            {},
                            {}};
        const bool unsolved = std::find(c.unsolvedStages.begin(), c.unsolvedStages.end(), stage) !=
                              c.unsolvedStages.end();
        if (unsolved) {
            row.compensated = usableStage(exact, stage) ? "none: the op-amp is too slow"
                                                        : "none: a part cannot be used";
        } else {
            row.compensated = keptValueText(c.design.values[i], unit, decimalSeparator);
            if (c.design.values[i] != exact.values[i]) {
                row.change = printed(decimalSeparator, "%+.3g %%",
                                     (c.design.values[i] / exact.values[i] - 1) * 100);
            }
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string compensationText(const DesignParts& exact, const Compensation& c,
                             std::string_view decimalSeparator) {
    std::string text = c.complete() ? "Compensated for the op-amp: every stage's fn and Q with "
                                      "it are the design's"
                                    : "Compensated for the op-amp";
    if (c.gainDeviationDb && !exact.frequencies.empty()) {
        text += c.complete() ? "; its" : ": its";
        text += " further poles leave the gain within ";
        text += printed(decimalSeparator, "%.3g dB", *c.gainDeviationDb);
        text += " of the ideal design's from ";
        text += keptValueText(exact.frequencies.front(), "Hz", decimalSeparator);
        text += " to ";
        text += keptValueText(exact.frequencies.back(), "Hz", decimalSeparator);
    }
    text += '.';
    for (const int stage : c.unsolvedStages) {
        text += ' ';
        text += unitName(stage);
        text += usableStage(exact, stage)
                    ? ": no part values give its fn and Q with this op-amp, which is too slow "
                      "for it; it keeps its exact values."
                    : ": a part of it cannot be used, so it is not compensated.";
    }
    return text;
}

}  // namespace tessaron
