// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/coefficient_tables.h"
#include "engine/request_reader.h"
#include "engine/topologies.h"
#include "studies/as_built/build_choices.h"
#include "studies/as_built/standard_build.h"
#include "studies/design_path/design_path_texts.h"
#include "studies/requirements/requirements.h"
#include "studies/responses/tolerance_band.h"
#include "studies/values/e_series.h"
#include "studies/views/bench_study.h"

namespace tessaron {

// What the Requirements window starts with: a filter one might ask for, so
// that it opens on a table rather than on blanks.
RequirementTexts initialRequirements();

// One tab's design: what the tab's own controls hold (the nine fields as
// typed, "0" until typed into, and the three choices), whether its last
// "Calc" completed, and its companion windows' choices and fields (the
// design path's among them).
struct TabDocument {
    FieldTexts fields;  // fc, then each stage page's first and second field
    FilterFamily family = Butterworth;
    int order = 2;
    int method = 1;
    bool calculated = false;

    BuildChoices build;
    CircuitDocument circuit = CircuitDocument::defaults();
    RequirementTexts requirements = initialRequirements();
    BenchTexts bench = initialTexts(benchFields());
    DesignPathTexts designPath = initialDesignPath();

    bool operator==(const TabDocument&) const = default;
};

// Every tab's document as the program starts: as TabDocument{} but for the
// Build window's bounds, each tab's own (defaultBounds).
std::array<TabDocument, Topologies::size> initialTabs();

// The documents of every tab, in the order of the window's tabs: what a
// design file holds.
struct DesignDocument {
    std::array<TabDocument, Topologies::size> tabs = initialTabs();

    TabDocument& of(TopologyKind topology) { return tabs.at(static_cast<std::size_t>(topology)); }
    const TabDocument& of(TopologyKind topology) const {
        return tabs.at(static_cast<std::size_t>(topology));
    }
    bool operator==(const DesignDocument&) const = default;
};

}  // namespace tessaron
