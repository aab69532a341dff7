// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/coefficient_tables.h"
#include "engine/request_reader.h"
#include "engine/topologies.h"
#include "studies/bench_study.h"
#include "studies/e_series.h"
#include "studies/opamp_part_fields.h"
#include "studies/requirements.h"
#include "studies/standard_build.h"
#include "studies/tolerance_band.h"

namespace tessaron {

// What the user picks in the Build window.
struct BuildChoices {
    SeriesChoice series;
    Rounding rounding = Rounding::Nearest;
    ToleranceChoice tolerances;
    int trials = kDefaultTrials;
    std::uint64_t seed = 1;

    bool operator==(const BuildChoices&) const = default;
};

// The circuit as built: on the active tabs the op-amp, ideal or real with the
// figures typed in; on the passive tab the sections unloaded or connected
// between a source and a load. Every figure as the user typed it.
struct CircuitDocument {
    bool asBuilt = false;  // "Real" or "Connected circuit"
    // The op-amp as a part: its name, where its figures come from, and its
    // figures beyond the open loop, "" until typed.
    std::string partName;
    std::string partSource;
    std::string gbw;
    std::string dcGainDb;
    std::string inputCapacitancePf;
    OpAmpFigureTexts partFigures;
    bool compensate = false;
    std::string sourceResistance;
    std::string loadResistance;

    // The texts the Build window's fields start with.
    static CircuitDocument defaults();
    bool operator==(const CircuitDocument&) const = default;
};

// The op-amp part the circuit holds, and a part put in its place: its name,
// source, open loop and figures, all of them.
OpAmpPartTexts opAmpPartOf(const CircuitDocument& circuit);
void useOpAmpPart(CircuitDocument& circuit, const OpAmpPartTexts& part);

// What the Requirements window starts with: a filter one might ask for, so
// that it opens on a table rather than on blanks.
RequirementTexts initialRequirements();

// One tab's design: what the tab's own controls hold (the nine fields as
// typed, "0" until typed into, and the three choices), whether its last
// "Calc" completed, and its companion windows' choices and fields.
struct TabDocument {
    FieldTexts fields;  // fc, then each stage page's first and second field
    FilterFamily family = Butterworth;
    int order = 2;
    int method = 1;
    bool calculated = false;

    BuildChoices build;
    CircuitDocument circuit = CircuitDocument::defaults();
    RequirementTexts requirements = initialRequirements();
    BenchTexts bench;

    bool operator==(const TabDocument&) const = default;
};

// The documents of every tab, in the order of the window's tabs: what a
// design file holds.
struct DesignDocument {
    std::array<TabDocument, Topologies::size> tabs{};

    TabDocument& of(TopologyKind topology) { return tabs.at(static_cast<std::size_t>(topology)); }
    const TabDocument& of(TopologyKind topology) const {
        return tabs.at(static_cast<std::size_t>(topology));
    }
    bool operator==(const DesignDocument&) const = default;
};

}  // namespace tessaron
