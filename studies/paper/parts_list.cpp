// SPDX-License-Identifier: GPL-3.0-or-later

#include "studies/paper/parts_list.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <tuple>

#include "studies/circuit/opamp_model_text.h"
#include "studies/text/csv_field.h"
#include "studies/text/printed_text.h"

namespace tessaron {
namespace {

// Where a part goes in the list: what must be equal for two parts to share a
// row, in the order the rows are sorted by.
auto sortKey(const PartsListRow& row) {
    // Two parts share a row only when every element here is equal. The kind comes first.
    // `!has_value()` is false for valued parts, so they sort before the unvalued ones of the same
    // kind. `value_or(0)` keeps the tuple comparable when the value is empty. Every op-amp gets
    // the same model text and empty fields, so they all fall into one row.
    return std::tuple(row.kind, !row.value.has_value(), row.value.value_or(0), row.valueText,
                      row.series, row.tolerance);
}

// Gives "R1, R2, R3" for three items and an empty string for none.
std::string joined(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items) {
        text += (text.empty() ? "" : ", ") + item;
    }
    return text;
}

// Merges by linear search on the key. A new part carries exactly one designator, and only that one
// is appended to the matching row. Rows therefore list designators in the order parts were added.
void addToRows(std::vector<PartsListRow>& rows, PartsListRow part) {
    const auto same = std::find_if(rows.begin(), rows.end(), [&](const PartsListRow& row) {
        return sortKey(row) == sortKey(part);
    });
    if (same == rows.end()) {
        rows.push_back(std::move(part));
    } else {
        same->designators.push_back(part.designators.front());
    }
}

}  // namespace

// Pairs `parts[i]` with `designators.parts[i]`, so both spans must be in the same cascade order.
std::vector<PartsListRow> partsList(std::span<const ShownPart> parts,
                                    const CircuitDesignators& designators,
                                    ToleranceChoice tolerances, const OpAmpModel& opAmp) {
    if (parts.size() != designators.parts.size()) {
        throw std::invalid_argument("A parts list needs one designator per part");
    }
    std::vector<PartsListRow> rows;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const ShownPart& part = parts[i];
        // A part whose value has a fault gets no numeric value and sorts after its kind's valued
        // parts.
        const bool valued = part.value.fault == ValueFault::None;
        addToRows(rows, {{designators.parts[i].text},
                         designatorKind(part.kind),
                         valueText(part),
                         valued ? std::optional(part.value.standard.value) : std::nullopt,
                         part.series,
                         tolerances.of(part.kind)});
    }
    for (const Designator& designator : designators.opAmps) {
        addToRows(rows,
                  {{designator.text}, DesignatorKind::OpAmp, opAmpModelText(opAmp), {}, {}, {}});
    }
    // Sorting comes after all merging, so moving whole rows leaves each row's designator order as
    // added.
    std::stable_sort(rows.begin(), rows.end(), [](const PartsListRow& a, const PartsListRow& b) {
        return sortKey(a) < sortKey(b);
    });
    return rows;
}

std::string partsListCsv(std::span<const PartsListRow> rows) {
    std::string csv = std::string(kPartsListHeader) + "\n";
    for (const PartsListRow& row : rows) {
        // Fields follow the order of `kPartsListHeader`. The tolerance is scaled to percent, so
        // 0.01 is written "1". An empty optional leaves its field empty between the commas.
        csv += csvField(joined(row.designators)) + "," + std::to_string(row.quantity()) + "," +
               csvField(row.valueText) + "," +
               (row.value ? writtenNumber(*row.value, std::chars_format::general) : "") + "," +
               (row.series ? std::string(seriesName(*row.series)) : "") + "," +
               (row.tolerance ? writtenNumber(*row.tolerance * 100, std::chars_format::general, 6)
                              : "") +
               "," + std::string(kindName(row.kind)) + "\n";
    }
    return csv;
}

}  // namespace tessaron
