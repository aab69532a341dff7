// SPDX-License-Identifier: GPL-3.0-or-later

#include "studies/as_built/shown_values.h"

#include "studies/values/engineering_text.h"

namespace tessaron {

// Each design value goes through Series::Exact, so a part shows the design's value or the fault
// that stopped it. The kind is taken from spec i mod the spec count, since the values repeat one
// stage's specs.
std::vector<ShownPart> exactParts(const DesignParts& design) {
    const std::span<const PartSpec> specs = partSpecs(design.topology);
    std::vector<ShownPart> parts;
    parts.reserve(design.values.size());
    for (std::size_t i = 0; i < design.values.size(); ++i) {
        parts.push_back({nearestStandardValue(design.values[i], Series::Exact), Series::Exact,
                         specs[i % specs.size()].kind});
    }
    return parts;
}

std::vector<ShownPart> chosenParts(const StandardBuild& build, SeriesChoice series) {
    std::vector<ShownPart> parts;
    parts.reserve(build.parts.size());
    for (const PartRow& row : build.parts) {
        // The series is looked up from `series` by the part's kind; the row itself does not store
        // it.
        parts.push_back({row.chosen, series.of(row.part.kind), row.part.kind});
    }
    return parts;
}

std::string valueText(const ShownPart& part, std::string_view decimalSeparator) {
    // A faulted value shows the fault's text instead of a number with a unit.
    if (part.value.fault != ValueFault::None) {
        return "cannot be rounded: " + std::string(faultText(part.value.fault));
    }
    return engineeringText(part.value.standard, unitSymbol(part.kind), decimalSeparator);
}

std::vector<double> valuesOf(std::span<const ShownPart> parts) {
    std::vector<double> values;
    values.reserve(parts.size());
    for (const ShownPart& part : parts) {
        // One number per part, in the order of parts.
        values.push_back(part.value.standard.value);
    }
    return values;
}

}  // namespace tessaron
