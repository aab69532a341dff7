// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <climits>
#include <cstdint>
#include <string_view>

#include "document/tab_document.h"
#include "studies/as_built/circuit_fields.h"
#include "studies/circuit/opamp_part_fields.h"
#include "studies/text/family_names.h"

namespace tessaron {

template <class T>
struct Named {
    T value;
    std::string_view name;
};

inline constexpr std::array<Named<FilterFamily>, kFamilies.size()> kFamilyNames = [] {
    std::array<Named<FilterFamily>, kFamilies.size()> names{};
    for (std::size_t i = 0; i < kFamilies.size(); ++i) {
        names[i] = {kFamilies[i].family, kFamilies[i].key};
    }
    return names;
}();
inline constexpr std::array<int, 2> kDocumentMethods{1, 2};
inline constexpr std::array<Named<Series>, 7> kSeriesNames{{{Series::Exact, "exact"},
                                                            {Series::E6, "E6"},
                                                            {Series::E12, "E12"},
                                                            {Series::E24, "E24"},
                                                            {Series::E48, "E48"},
                                                            {Series::E96, "E96"},
                                                            {Series::E192, "E192"}}};
inline constexpr std::array<Named<Rounding>, 2> kRoundingNames{
    {{Rounding::Nearest, "nearest"}, {Rounding::BestFit, "best-fit"}}};
inline constexpr std::uint64_t kLargestSeed = INT_MAX;

// The companion windows' part of a tab's document, what its Build,
// Requirements, Noise and Levels and design path windows hold, walked as describeTab below walks
// the rest: a design file holds it with the tab's own fields, and the program keeps it alone
// between starts.
template <class Tab, class Visitor>
void describeCompanions(Tab& tab, TopologyKind topology, Visitor& v) {
    v.object("build", [&] {
        v.named("resistor-series", tab.build.series.resistors, kSeriesNames);
        v.named("capacitor-series", tab.build.series.capacitors, kSeriesNames);
        v.oneOf("resistor-tolerance", tab.build.tolerances.resistors, kToleranceChoices);
        v.oneOf("capacitor-tolerance", tab.build.tolerances.capacitors, kToleranceChoices);
        v.whole("trials", tab.build.trials, 1, kMostTrials);
        v.whole("seed", tab.build.seed, std::uint64_t{0}, kLargestSeed);
        v.named("rounding", tab.build.rounding, kRoundingNames);
        v.optionalRange("resistor-range", tab.build.bounds.resistors);
        v.optionalRange("capacitor-range", tab.build.bounds.capacitors);
        if (!hasOpAmp(topology)) {
            v.optionalRange("inductor-range", tab.build.bounds.inductors);
        }
    });
    v.object("circuit", [&] {
        v.flag("as-built", tab.circuit.asBuilt);
        if (hasOpAmp(topology)) {
            // Every figure may be left out: a part not given one keeps it
            // "" (not given), and files older than a figure open without it.
            for (const TextField<OpAmpPartTexts>& field : opAmpPartTextFields()) {
                v.optionalText(field.key, tab.circuit.opAmp.*field.text);
            }
            v.flag("compensate", tab.circuit.compensate);
        } else {
            for (const TextField<CircuitDocument>& field : terminationFields()) {
                v.text(field.key, tab.circuit.*field.text);
            }
        }
    });
    v.object("requirements", [&] {
        for (const RequirementEntry& declared : requirementFields()) {
            v.text(declared.field.key, tab.requirements.*declared.field.text);
        }
    });
    for (const TextField<BenchTexts>& field : benchFields()) {
        v.optionalText(field.key, tab.bench.*field.text);
    }
    // Since version 2 of the design file.
    v.optionalObject("design-path", [&] {
        for (const DesignPathEntry& declared : designPathFields()) {
            auto& text = tab.designPath.*declared.field.text;
            if (declared.choices.empty() && declared.mayBeMissing) {
                v.optionalText(declared.field.key, text);
            } else if (declared.choices.empty()) {
                v.text(declared.field.key, text);
            } else if (declared.mayBeMissing) {
                v.optionalChoice(declared.field.key, text, declared.choices);
            } else {
                v.choice(declared.field.key, text, declared.choices);
            }
        }
    });
}

// Every field of a tab's document once, with its key in a design file and
// the values it may take. The file's writer and reader both walk it, so a
// field added here is saved and opened with no further code; `Tab` is a
// TabDocument, const for the writer. The visitor has:
//   text(key, string), flag(key, bool), whole(key, integer, least, most),
//   optionalText(key, string): a text a file may lack (one saved before the
//   field was added), which then keeps its default,
//   optionalRange(key, PartRange): the least and the most a part may be, in
//   ohms, farads or henries, which a file may lack as it may an optional text,
//   oneOf(key, value, values), named(key, value, Named table),
//   textPair(key, string, string), object(key, function),
//   choice(key, string, names): a text that must be one of the names,
//   optionalChoice(key, string, names): such a text that a file may lack,
//   optionalObject(key, function): an object a file may lack, whose fields
//   then keep their defaults.
template <class Tab, class Visitor>
void describeTab(Tab& tab, TopologyKind topology, Visitor& v) {
    static constexpr std::array<std::string_view, kMaxStages> stageKeys{"unit0", "unit1", "unit2",
                                                                        "unit3"};
    v.named("family", tab.family, kFamilyNames);
    v.oneOf("order", tab.order, kTabOrders);
    v.oneOf("method", tab.method, kDocumentMethods);
    v.text("fc", tab.fields.fc);
    for (std::size_t page = 0; page < stageKeys.size(); ++page) {
        v.textPair(stageKeys[page], tab.fields.first[page], tab.fields.second[page]);
    }
    v.flag("calculated", tab.calculated);
    describeCompanions(tab, topology, v);
}

}  // namespace tessaron
