// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/cascade_plan.h"
#include "engine/finding.h"
#include "engine/ladder.h"
#include "engine/topologies.h"
#include "studies/text/text_field.h"

namespace tessaron {

// The design path's request as its window holds it: the figures as typed
// and each choice by its name in designPathFields(). The cutoff frequency is
// the tab's own field.
struct DesignPathTexts {
    std::string family;               // "butterworth"
    std::string order;                // "4"
    std::string rippleDb;             // Chebyshev's ripple, elliptic's Ap
    std::string stopAttenuationDb;    // As of the families with zeros
    std::string besselNormalisation;  // "magnitude"
    std::string cutoff;               // "minus-3-db"
    std::string gain;                 // "1", in gainUnit
    std::string gainUnit;             // "V/V" or "dB"
    std::string gainSplit;            // "for-headroom"
    std::string stageOrder;           // "rising-q"
    std::string typedOrder;           // "3 1 2": the pole pairs in signal order
    std::string realPole;             // "first" or "last"
    std::string fewestOpAmps;         // "no" or "yes"
    std::string passiveCircuit;       // "sections", "ladder-t" or "ladder-pi"
    std::string sourceOhms;           // a ladder's RS, "50"
    std::string loadOhms;             // a ladder's RL, "50"
    std::string companions;           // "tab" or "path": whose design the companions take

    bool operator==(const DesignPathTexts&) const = default;
};

// Each field of the design path once, in the order its window shows them:
// its key (in files, and the field its problems name), label, unit, example
// and first text, and for a choice the names it takes, the first text among
// them, with the words the window offers each in. Its reading is readDesignPath's: the fields'
// bounds depend on each other.
struct DesignPathEntry {
    TextField<DesignPathTexts> field;
    std::span<const std::string_view> choices;   // empty for a typed field
    std::span<const std::string_view> captions;  // each choice's, as the window offers it
    // A field the design path gained after its first files were saved: a
    // file without it opens with its first text.
    bool mayBeMissing = false;
};
std::span<const DesignPathEntry> designPathFields();

// Whether the field counts in the design the texts ask for on a tab of
// `topology` (as readDesignPath and readLadderPath read them): the ripple
// where the family reads it, As for the families with zeros, the
// normalisation for Bessel, the typed order where the stages go as typed;
// the passive circuit on the passive tab alone, op-amps on the active tabs
// alone, the terminations for a ladder, and the gain and the stages'
// arrangement where the design is not a ladder. Every other field, and every
// field of the prototype while the family or the cutoff does not read,
// always.
bool fieldCounts(const DesignPathTexts& texts, TopologyKind topology, std::string_view key);

// `base` with the family, order, ripple, As, Bessel normalisation and cutoff
// point of `prototype`: the texts that ask for it, as "Use" of a design found
// for requirements writes them. Figures are written to every digit they
// have, with `decimalSeparator`; a ripple or As the family does not read is
// left as it was.
DesignPathTexts pathTextsFor(const PrototypeRequest& prototype, DesignPathTexts base,
                             std::string_view decimalSeparator);

// The words the window offers a family and a cutoff point in.
std::string_view captionOf(ResponseFamily family);
std::string_view captionOf(CutoffPoint cutoff);

// What the design path starts with: a fourth-order Butterworth of unit gain,
// split for headroom, in rising Q, an odd order's real pole first.
DesignPathTexts initialDesignPath();

// The gains the stages of a tab of `topology` can give: the Sallen-Key
// stage cannot attenuate, the multiple-feedback one can do both, a passive
// one cannot amplify.
GainRange stageGainsOf(TopologyKind topology);

// Whether the texts ask for a doubly terminated LC ladder rather than a
// cascade of stages: only the passive tab builds one.
bool asksForLadder(const DesignPathTexts& texts, TopologyKind topology);

// Whether the tab's companion windows (Build, Noise and Levels, Response)
// take the design path's design rather than the tab's last "Calc".
bool companionsFollowPath(const DesignPathTexts& texts);

// The ladder the texts ask for: its form and its terminations (ohms).
struct LadderPath {
    LadderForm form = LadderForm::SeriesFirst;
    double sourceOhms = 50;
    double loadOhms = 50;
};

// The ladder the texts ask for on a tab of `topology`, none where they ask
// for no ladder; or the terminations' problems, each about its key: a
// resistance that is not a number, or not above 0 Ω.
std::variant<std::optional<LadderPath>, std::vector<Finding>> readLadderPath(
    const DesignPathTexts& texts, TopologyKind topology, std::string_view decimalSeparator);

// The cascade the texts ask for on a tab of `topology`, or every field's
// problem, each a Finding about its key: a choice not among its names, a
// figure that is not a number (an order that is not a whole one, a typed
// stage order that is not whole numbers), and then, of the fields that read,
// what the engine refuses of them in its words (an order outside 1 to 12 or
// an odd Linkwitz-Riley one, a ripple outside 0.001 to 3 dB, As not above
// Ap, a gain the stages cannot give, a typed order that does not name each
// pair once). A gain in dB is converted by gainFromDb. Figures a family does
// not use are not read, nor, for a ladder, the gain (its terminations set it)
// and the stages' arrangement.
std::variant<CascadeRequest, std::vector<Finding>> readDesignPath(
    const DesignPathTexts& texts, TopologyKind topology, std::string_view decimalSeparator);

}  // namespace tessaron
