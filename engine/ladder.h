// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string_view>
#include <variant>
#include <vector>

#include "engine/finding.h"
#include "mathlib/extended.h"

namespace tessaron {

// Which arm of a doubly terminated LC ladder meets the source.
//
// SeriesFirst, the T form: a series inductor at the source, then shunt
// capacitors and series inductors in turn. Where the prototype has zeros in
// the stop band, its shunt arms that make them are L and C in series to ground
// (ShuntResonator), each after a series inductor.
//
// ShuntFirst, the Pi form: a shunt capacitor at the source, then series
// inductors and shunt capacitors in turn. Where the prototype has zeros, its
// series arms that make them are traps, L in parallel with C (SeriesTrap),
// each after a shunt capacitor.
//
// The two are duals: each one's element values are the other's with L and C
// exchanged, between a source of 1 and a load of 1 / RL.
enum class LadderForm { SeriesFirst, ShuntFirst };

enum class LadderArm {
    SeriesInductor,  // inductance alone, node to next node
    ShuntCapacitor,  // capacitance alone, node to ground
    SeriesTrap,      // inductance parallel to capacitance, node to next node
    ShuntResonator,  // inductance in series with capacitance, node to ground
};

// The arm's kind as the report and the stages' table name it.
constexpr std::string_view armName(LadderArm arm) {
    switch (arm) {
        case LadderArm::SeriesInductor:
            return "series L";
        case LadderArm::ShuntCapacitor:
            return "shunt C";
        case LadderArm::SeriesTrap:
            return "trap";
        case LadderArm::ShuntResonator:
            return "shunt resonator";
    }
    return "";
}

// One arm of the ladder, with the nodes it joins. Node 0 is ground, node 1 the
// ladder's input (the source resistance joins the source to it); a series arm
// joins a node to the next one, a shunt arm a node to ground (toNode 0).
struct LadderElement {
    LadderArm arm = LadderArm::SeriesInductor;
    Extended inductance = 0;   // H; 0 for a capacitor alone
    Extended capacitance = 0;  // F; 0 for an inductor alone
    int fromNode = 1;
    int toNode = 0;
};

// A doubly terminated LC ladder from source to load. Synthesised it is
// normalised: a source resistance of 1 ohm and the prototype's w = 1 at
// 1 rad/s; denormalised() scales it to a cutoff and a source resistance.
struct Ladder {
    LadderForm form = LadderForm::SeriesFirst;
    Extended sourceResistance = 1;  // ohm
    Extended loadResistance = 1;    // ohm, from outputNode to ground
    Extended cutoff = 1;            // rad/s: where the prototype's w = 1 lies
    std::vector<LadderElement> elements;
    int outputNode = 1;

    static constexpr int kGround = 0;
    static constexpr int kInputNode = 1;
};

// The ladder scaled so that its w = 1 lies at `cutoffHz` and its source
// resistance is `sourceOhms`: from the normalised one, inductances by RS / wc,
// capacitances by 1 / (RS wc), the load by RS (wc = 2 pi fc). Refuses a cutoff or a source
// resistance that is not a positive finite number ("fc", "source"), and values beyond the range of
// the numbers.
std::variant<Ladder, Finding> denormalised(const Ladder& normalised, Extended cutoffHz,
                                           Extended sourceOhms);

}  // namespace tessaron
