// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/noise_levels/built_circuit.h"

#include "studies/views/build_study.h"
#include "studies/views/path_circuit.h"
#include "ui/tab_feed/followed_design.h"
#include "ui/tab_feed/tab_feed.h"

namespace tessaron {

// Turns a tab's feed into the circuit to study, or into a reason in words why there is none. When
// followedPath yields a path, that path's circuit is built with the document's build and circuit
// choices. Otherwise the tab's last design is built, and each failed step returns at once with
// only problem set.
BuiltCircuit builtCircuit(const TabFeed& feed, TopologyKind topology) {
    const TabDocument& document = feed.document(topology);
    if (const auto path = followedPath(feed, topology)) {
        return pathBuiltCircuit(*path, document.build,
                                readCircuit(topology, document.circuit, feed.decimalSeparator()));
    }
    BuiltCircuit built;
    const TabDesign* design = feed.lastDesign(topology);
    if (design == nullptr) {
        built.problem = "No design yet: the window fills after the first \"Calc\" of this tab.";
        return built;
    }
    if (!design->parts) {
        built.problem = "The last design stopped, so there is nothing to study: " +
                        design->stopReason.toStdString();
        return built;
    }
    const DesignParts& parts = *design->parts;
    const BuiltDesign b = buildDesign(parts, design->method, document.build, document.circuit,
                                      feed.decimalSeparator());
    if (!b.circuit.model) {
        built.problem = unusableCircuitText(b.circuit);
        return built;
    }
    // An incomplete build reports only its first fault. Shape, values, model, frequencies and
    // cutoff are filled only once both the circuit model and the build succeed.
    if (!b.build.complete()) {
        built.problem = faultMessage(b.build.faults.front());
        return built;
    }
    built.shape = designShape(parts.topology, b.build.chosenValues);
    built.values = b.build.chosenValues;
    built.model = *b.circuit.model;
    built.frequencies = parts.frequencies;
    built.cutoffHz = parts.fc;
    return built;
}

}  // namespace tessaron
