// SPDX-License-Identifier: GPL-3.0-or-later

#include "studies/design_path/design_path_texts.h"
#include "tests/support/path_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace tessaron {
namespace {

using Texts = DesignPathTexts;
using Change = testing::PathChange;

// The three tabs the cases are read under. Gain limits differ between them: the multiple-feedback
// tab takes any gain above 0, Sallen-Key refuses a gain below 1, and the passive tab refuses a
// gain above 1.
constexpr TopologyKind kMfb = kindOf<MultipleFeedback>;
constexpr TopologyKind kSallenKey = kindOf<SallenKey>;
constexpr TopologyKind kPassive = kindOf<Passive>;

// An empty change list gives the first texts, which read as a Butterworth of order 4 with gain 1
// (see "first texts" below). Each case names only the fields it alters from that base.
constexpr auto* changed = &testing::changedPath;

// One expected refusal. It holds the key of the field the finding stands beside and a fragment
// that must appear somewhere in its message, so the exact wording can change without breaking the
// cases.
struct Said {
    const char* field;
    const char* words;  // within its message
};

TEST(DesignPathTexts, RefusesEveryBadFieldBesideItsKeyInWords) {
    // Each case gives a label, the changes to the first texts, the tab, and the refusals expected
    // in the order readDesignPath reports them. "several at once" shows that one read reports
    // every bad field (real-pole, then order, then gain) rather than stopping at the first.
    const struct {
        const char* what;
        std::vector<Change> changes;
        TopologyKind tab;
        std::vector<Said> said;
    } cases[] = {
        {"order 0", {{&Texts::order, "0"}}, kMfb, {{"order", "from 1 to 12"}}},
        {"order 13", {{&Texts::order, "13"}}, kMfb, {{"order", "from 1 to 12"}}},
        {"order huge", {{&Texts::order, "1e30"}}, kMfb, {{"order", "from 1 to 12"}}},
        {"order 2.5", {{&Texts::order, "2.5"}}, kMfb, {{"order", "whole number"}}},
        {"order empty", {{&Texts::order, ""}}, kMfb, {{"order", "whole number"}}},
        {"order two numbers", {{&Texts::order, "2 4"}}, kMfb, {{"order", "whole number"}}},
        {"elliptic order 1",
         {{&Texts::family, "elliptic"}, {&Texts::order, "1"}},
         kMfb,
         {{"order", "2 to 12"}}},
        {"odd Linkwitz-Riley",
         {{&Texts::family, "linkwitz-riley"}, {&Texts::order, "5"}},
         kMfb,
         {{"order", "even"}}},
        {"ripple below",
         {{&Texts::family, "chebyshev"}, {&Texts::rippleDb, "0.0009"}},
         kMfb,
         {{"ripple-db", "0.001 dB to 3 dB"}}},
        {"ripple above",
         {{&Texts::family, "chebyshev"}, {&Texts::rippleDb, "3.1 dB"}},
         kMfb,
         {{"ripple-db", "0.001 dB to 3 dB"}}},
        {"ripple words",
         {{&Texts::family, "chebyshev"}, {&Texts::rippleDb, "half"}},
         kMfb,
         {{"ripple-db", "not a number of decibels"}}},
        {"As not above Ap",
         {{&Texts::family, "elliptic"}, {&Texts::rippleDb, "1"}, {&Texts::stopAttenuationDb, "1"}},
         kMfb,
         {{"stop-attenuation-db", "exceed the pass-band ripple"}}},
        {"As empty",
         {{&Texts::family, "inverse-chebyshev"}, {&Texts::stopAttenuationDb, ""}},
         kMfb,
         {{"stop-attenuation-db", "is empty"}}},
        {"gain 0", {{&Texts::gain, "0"}}, kMfb, {{"gain", "above 0"}}},
        {"gain negative", {{&Texts::gain, "-2"}}, kMfb, {{"gain", "above 0"}}},
        {"gain words", {{&Texts::gain, "ten"}}, kMfb, {{"gain", "not a number such as"}}},
        {"gain in dB words",
         {{&Texts::gain, "6 V/V"}, {&Texts::gainUnit, "dB"}},
         kMfb,
         {{"gain", "not a number of decibels"}}},
        {"gain beyond extended in dB",
         {{&Texts::gain, "100000"}, {&Texts::gainUnit, "dB"}},
         kMfb,
         {{"gain", "finite"}}},
        {"Sallen-Key attenuating", {{&Texts::gain, "0.5"}}, kSallenKey, {{"gain", "below 1"}}},
        {"Sallen-Key attenuating in dB",
         {{&Texts::gain, "-1"}, {&Texts::gainUnit, "dB"}},
         kSallenKey,
         {{"gain", "below 1"}}},
        {"passive amplifying", {{&Texts::gain, "2"}}, kPassive, {{"gain", "above 1"}}},
        {"typed order repeats",
         {{&Texts::stageOrder, "as-typed"}, {&Texts::typedOrder, "1 1"}},
         kMfb,
         {{"typed-order", "each of the filter's 2 pole pairs once"}}},
        {"typed order short",
         {{&Texts::order, "6"}, {&Texts::stageOrder, "as-typed"}, {&Texts::typedOrder, "3 1"}},
         kMfb,
         {{"typed-order", "3 pole pairs"}}},
        {"typed order of no pairs",
         {{&Texts::order, "1"}, {&Texts::stageOrder, "as-typed"}, {&Texts::typedOrder, "1"}},
         kMfb,
         {{"typed-order", "no pole pairs"}}},
        {"typed order words",
         {{&Texts::stageOrder, "as-typed"}, {&Texts::typedOrder, "2 then 1"}},
         kMfb,
         {{"typed-order", "the pairs' numbers"}}},
        {"typed order empty",
         {{&Texts::stageOrder, "as-typed"}, {&Texts::typedOrder, ""}},
         kMfb,
         {{"typed-order", "each of the filter's 2 pole pairs once"}}},
        {"unknown family",
         {{&Texts::family, "cauer"}},
         kMfb,
         {{"family", "must be one of \"butterworth\""}}},
        {"unknown split", {{&Texts::gainSplit, "half"}}, kMfb, {{"gain-split", "one of"}}},
        {"unknown unit", {{&Texts::gainUnit, "V"}}, kMfb, {{"gain-unit", "\"V/V\", \"dB\""}}},
        {"unknown flag", {{&Texts::fewestOpAmps, "true"}}, kMfb, {{"fewest-op-amps", "one of"}}},
        {"several at once",
         {{&Texts::realPole, "middle"}, {&Texts::order, "x"}, {&Texts::gain, "-1"}},
         kMfb,
         {{"real-pole", "one of \"first\", \"last\""},
          {"order", "whole number"},
          {"gain", "above 0"}}},
    };
    // Every case is read with "." as the decimal separator. Comma forms are covered where good
    // texts are read.
    for (const auto& c : cases) {
        const auto read = readDesignPath(changed(c.changes), c.tab, ".");
        // A refusal comes back as the vector-of-findings alternative. A CascadeRequest here means
        // a bad text was accepted.
        ASSERT_TRUE(std::holds_alternative<std::vector<Finding>>(read)) << c.what;
        const auto& findings = std::get<std::vector<Finding>>(read);
        // The counts must match exactly, so a case also fails if a field it did not spoil is
        // refused too. The first message is printed to show what was said.
        ASSERT_EQ(findings.size(), c.said.size()) << c.what << ": " << findings.front().message;
        // Findings are matched to expectations by position, so the order of the report is part of
        // what is tested.
        for (std::size_t i = 0; i < findings.size(); ++i) {
            EXPECT_EQ(findings[i].severity, Severity::Error) << c.what;
            EXPECT_EQ(findings[i].field, c.said[i].field) << c.what;
            // Only a fragment is sought. For example, "from 1 to 12" must appear in the order
            // message for "0", "13" and "1e30" alike, while "2.5", "" and "2 4" get the "whole
            // number" message instead.
            EXPECT_NE(findings[i].message.find(c.said[i].words), std::string::npos)
                << c.what << ": " << findings[i].message;
        }
    }
}

// What a field's family does not use is not read: nothing it holds refuses.
TEST(DesignPathTexts, LeavesUnreadFiguresAlone) {
    // Each list spoils only fields the family leaves unread. The first texts are Butterworth with
    // rising-Q stages, so ripple, stop attenuation and typed order go unread. Inverse Chebyshev at
    // the default cutoff ignores ripple, and Chebyshev ignores stop attenuation, even when it is
    // empty.
    const std::vector<Change> cases[] = {
        {{&Texts::rippleDb, "x"}, {&Texts::stopAttenuationDb, "x"}, {&Texts::typedOrder, "x"}},
        {{&Texts::family, "inverse-chebyshev"}, {&Texts::rippleDb, "x"}},
        {{&Texts::family, "chebyshev"}, {&Texts::stopAttenuationDb, ""}},
    };
    for (const auto& c : cases) {
        // A refusal here means a field was read that should not have been. Its first message is
        // printed to name it.
        const auto read = readDesignPath(changed(c), kMfb, ".");
        EXPECT_TRUE(std::holds_alternative<CascadeRequest>(read))
            << std::get<std::vector<Finding>>(read).front().message;
    }
}

// The expected result, flattened. It holds the prototype's figures (family through cutoff) and
// then the cascade's own gain, split, stage arrangement, real-pole place, op-amp choice and
// stage-gain range, each checked against its own CascadeRequest member.
struct Asked {
    ResponseFamily family;
    int order;
    // Checked after a round trip through double (see the comparison in the loop).
    Extended rippleDb;
    Extended stopDb;
    BesselNormalisation bessel;
    CutoffPoint cutoff;
    Extended gain;
    GainSplit split;
    StageOrder stageOrder;
    std::vector<int> typedOrder;
    FirstOrderPlace realPole;
    // Set by the "fewest-op-amps" text. "yes" gives true.
    bool fewest;
    // Never typed: it follows from the tab. The cases expect any gain for multiple feedback, at
    // least one for Sallen-Key and at most one for passive.
    GainRange stageGains;
};

TEST(DesignPathTexts, GoodTextsGiveTheCascadeAskedFor) {
    // A default prototype supplies the ripple and stop attenuation expected wherever the texts
    // leave those fields at their first values. This keeps the cases free of those figures.
    const PrototypeRequest defaults;
    const struct {
        const char* what;
        std::vector<Change> changes;
        TopologyKind tab;
        // The separator the texts are read with. In the elliptic case it is ",", so "0,1" reads as
        // 0.1 and "72,5 dB" as 72.5. The comma in the typed order "3, 1 2" still separates pair
        // numbers, giving {3, 1, 2}.
        const char* separator;
        Asked asked;
    } cases[] = {
        {"first texts",
         {},
         kMfb,
         ".",
         {ResponseFamily::Butterworth,
          4,
          defaults.passRippleDb,
          defaults.stopAttenuationDb,
          BesselNormalisation::Magnitude,
          CutoffPoint::MinusThreeDb,
          1,
          GainSplit::ForHeadroom,
          StageOrder::RisingQ,
          {},
          FirstOrderPlace::First,
          false,
          GainRange::AnyGain}},
        {"Chebyshev at its edge, gain in dB, on a Sallen-Key tab",
         {{&Texts::family, "chebyshev"},
          {&Texts::order, " 7 "},
          {&Texts::rippleDb, "0.25 dB"},
          {&Texts::cutoff, "pass-band-edge"},
          {&Texts::gain, "20"},
          {&Texts::gainUnit, "dB"},
          {&Texts::gainSplit, "all-in-last"},
          {&Texts::stageOrder, "falling-q"},
          {&Texts::realPole, "last"},
          {&Texts::fewestOpAmps, "yes"}},
         kSallenKey,
         ".",
         {ResponseFamily::Chebyshev,
          7,
          0.25L,
          defaults.stopAttenuationDb,
          BesselNormalisation::Magnitude,
          CutoffPoint::PassBandEdge,
          gainFromDb(20),
          GainSplit::AllInLast,
          StageOrder::FallingQ,
          {},
          FirstOrderPlace::Last,
          true,
          GainRange::AtLeastOne}},
        {"elliptic with a comma, typed order, passive",
         {{&Texts::family, "elliptic"},
          {&Texts::order, "6"},
          {&Texts::rippleDb, "0,1"},
          {&Texts::stopAttenuationDb, "72,5 dB"},
          {&Texts::gain, "-6,5 dB"},
          {&Texts::gainUnit, "dB"},
          {&Texts::gainSplit, "equal"},
          {&Texts::stageOrder, "as-typed"},
          {&Texts::typedOrder, "3, 1 2"}},
         kPassive,
         ",",
         {ResponseFamily::Elliptic, 6, 0.1L, 72.5L, BesselNormalisation::Magnitude,
          CutoffPoint::MinusThreeDb, gainFromDb(-6.5L), GainSplit::Equal, StageOrder::AsTyped,
          std::vector<int>{3, 1, 2}, FirstOrderPlace::First, false, GainRange::AtMostOne}},
        {"Bessel by delay, gain in V/V",
         {{&Texts::family, "bessel"},
          {&Texts::order, "12"},
          {&Texts::besselNormalisation, "delay"},
          {&Texts::gain, "2.5 V/V"},
          {&Texts::gainSplit, "all-in-first"}},
         kMfb,
         ".",
         {ResponseFamily::Bessel,
          12,
          defaults.passRippleDb,
          defaults.stopAttenuationDb,
          BesselNormalisation::Delay,
          CutoffPoint::MinusThreeDb,
          2.5L,
          GainSplit::AllInFirst,
          StageOrder::RisingQ,
          {},
          FirstOrderPlace::First,
          false,
          GainRange::AnyGain}},
        {"Linkwitz-Riley of order 2",
         {{&Texts::family, "linkwitz-riley"}, {&Texts::order, "2"}},
         kMfb,
         ".",
         {ResponseFamily::LinkwitzRiley,
          2,
          defaults.passRippleDb,
          defaults.stopAttenuationDb,
          BesselNormalisation::Magnitude,
          CutoffPoint::MinusThreeDb,
          1,
          GainSplit::ForHeadroom,
          StageOrder::RisingQ,
          {},
          FirstOrderPlace::First,
          false,
          GainRange::AnyGain}},
    };
    for (const auto& c : cases) {
        const auto read = readDesignPath(changed(c.changes), c.tab, c.separator);
        // A refusal here prints the first finding's message beside the case label.
        ASSERT_TRUE(std::holds_alternative<CascadeRequest>(read))
            << c.what << ": " << std::get<std::vector<Finding>>(read).front().message;
        const CascadeRequest& r = std::get<CascadeRequest>(read);
        const Asked& a = c.asked;
        EXPECT_EQ(r.prototype.family, a.family) << c.what;
        EXPECT_EQ(r.prototype.order, a.order) << c.what;
        // The read ripple must equal the double nearest the figure, widened back to Extended. It
        // is not required to equal the long double itself, so 0.25L and 0.1L here need only agree
        // to double precision.
        EXPECT_EQ(r.prototype.passRippleDb, static_cast<Extended>(static_cast<double>(a.rippleDb)))
            << c.what;
        // Compared exactly. 72.5 is exact in double, and the other cases expect the default
        // unchanged.
        EXPECT_EQ(r.prototype.stopAttenuationDb, a.stopDb) << c.what;
        EXPECT_EQ(r.prototype.bessel, a.bessel) << c.what;
        EXPECT_EQ(r.prototype.cutoff, a.cutoff) << c.what;
        // Compared exactly, so a gain typed in dB must go through the same conversion. "20" in dB
        // is expected as gainFromDb(20), and "-6,5 dB" as gainFromDb(-6.5L).
        EXPECT_EQ(r.gain, a.gain) << c.what;
        EXPECT_EQ(r.split, a.split) << c.what;
        EXPECT_EQ(r.stageOrder, a.stageOrder) << c.what;
        // The typed order is empty unless the stage order is as-typed. In the as-typed case it
        // holds the pair numbers in the order written.
        EXPECT_EQ(r.typedOrder, a.typedOrder) << c.what;
        EXPECT_EQ(r.firstOrderPlace, a.realPole) << c.what;
        EXPECT_EQ(r.fewestOpAmps, a.fewest) << c.what;
        EXPECT_EQ(r.stageGains, a.stageGains) << c.what;
    }
}

// Each choice's first text is among its names, each name has words of its
// own to be offered in, and every key is its own.
TEST(DesignPathTexts, FirstTextsAreAmongTheChoicesAndKeysAreUnique) {
    // Keys already seen, used to catch a key that appears twice in the table.
    std::vector<std::string_view> keys;
    for (const DesignPathEntry& entry : designPathFields()) {
        // Only fields offered as a list have choices. For those, the first text must be one of
        // them or the form would open on a value it cannot show. Free-text fields skip this check.
        if (!entry.choices.empty()) {
            EXPECT_NE(std::ranges::find(entry.choices, entry.field.initial), entry.choices.end())
                << entry.field.key;
        }
        // Captions pair one-for-one with choices, so a free-text field has none. The loop below
        // then checks that each caption is non-empty and occurs once.
        ASSERT_EQ(entry.captions.size(), entry.choices.size()) << entry.field.key;
        for (const std::string_view caption : entry.captions) {
            EXPECT_FALSE(caption.empty()) << entry.field.key;
            EXPECT_EQ(std::ranges::count(entry.captions, caption), 1) << caption;
        }
        // Each key is checked against those before it and only then added, so a duplicate fails at
        // its second entry.
        EXPECT_EQ(std::ranges::count(keys, entry.field.key), 0) << entry.field.key;
        keys.push_back(entry.field.key);
    }
    // The table holds 17 fields. Adding or removing one must update this count.
    EXPECT_EQ(keys.size(), 17u);
}

// A field counts only where the tab, the family and the choices read it, as
// readDesignPath and readLadderPath do: a figure that does not count is
// never refused.
TEST(DesignPathTexts, FieldsCountWhereTheyAreRead) {
    // The eight keys whose counting depends on tab, family or choices. Each case's counts vector
    // lines up with this list by position.
    const std::vector<std::string> keys{
        "ripple-db", "stop-attenuation-db", "bessel-normalisation", "typed-order",
        "gain",      "fewest-op-amps",      "passive-circuit",      "source-ohms"};
    const auto passive = kindOf<Passive>;
    // Worked readings, all on Sallen-Key unless noted. Chebyshev counts ripple-db. Elliptic counts
    // ripple-db and stop-attenuation-db. Inverse Chebyshev counts ripple-db only at the
    // pass-band-edge cutoff. An unknown family counts every family figure. On the passive tab,
    // fewest-op-amps never counts, and a ladder drops gain while adding source-ohms.
    const struct {
        TopologyKind tab;
        std::vector<Change> changes;
        std::vector<bool> counts;  // as keys
    } cases[] = {
        {kSallenKey, {}, {false, false, false, false, true, true, false, false}},
        {kSallenKey,
         {{&Texts::family, "chebyshev"}},
         {true, false, false, false, true, true, false, false}},
        {kSallenKey,
         {{&Texts::family, "bessel"},
          {&Texts::stageOrder, "as-typed"},
          {&Texts::typedOrder, "2 1"}},
         {false, false, true, true, true, true, false, false}},
        {kSallenKey,
         {{&Texts::family, "elliptic"}},
         {true, true, false, false, true, true, false, false}},
        {kSallenKey,
         {{&Texts::family, "inverse-chebyshev"}},
         {false, true, false, false, true, true, false, false}},
        {kSallenKey,
         {{&Texts::family, "inverse-chebyshev"}, {&Texts::cutoff, "pass-band-edge"}},
         {true, true, false, false, true, true, false, false}},
        {kSallenKey,
         {{&Texts::family, "no such"}},
         {true, true, true, false, true, true, false, false}},
        // Only the passive tab builds a ladder, which has no gain to split
        // and no stages to arrange.
        {kSallenKey,
         {{&Texts::passiveCircuit, "ladder-t"}},
         {false, false, false, false, true, true, false, false}},
        {passive, {}, {false, false, false, false, true, false, true, false}},
        {passive,
         {{&Texts::passiveCircuit, "ladder-pi"},
          {&Texts::stageOrder, "as-typed"},
          {&Texts::family, "elliptic"}},
         {true, true, false, false, false, false, true, true}},
    };
    for (const auto& c : cases) {
        const Texts texts = changed(c.changes);
        for (std::size_t k = 0; k < keys.size(); ++k) {
            // On failure, the family, passive circuit and key are printed, since those three
            // decide whether a field counts.
            EXPECT_EQ(fieldCounts(texts, c.tab, keys[k]), c.counts[k])
                << texts.family << " " << texts.passiveCircuit << " " << keys[k];
            // Finds the key's table entry by projecting each entry onto its key. The entry
            // supplies the text member to spoil below.
            const auto& entry = *std::ranges::find(designPathFields(), keys[k],
                                                   [](const auto& e) { return e.field.key; });
            // A choice comes from its box or a file, and is always read.
            const bool reads =
                std::holds_alternative<CascadeRequest>(readDesignPath(texts, c.tab, "."));
            // Only free-text fields that do not count are spoilt. Choices are read whatever the
            // case, so "nonsense" in one would rightly be refused.
            if (reads && !c.counts[k] && entry.choices.empty()) {
                Texts unreadable = texts;
                // Writes through the entry's pointer-to-member. This ties the table's text member
                // to the key that fieldCounts judged.
                unreadable.*entry.field.text = "nonsense";
                // Both readers must accept the spoilt texts: readDesignPath gives a CascadeRequest
                // and readLadderPath gives a possibly empty ladder. This shows that neither reads
                // a figure that fieldCounts calls uncounted.
                const auto read = readDesignPath(unreadable, c.tab, ".");
                EXPECT_TRUE(std::holds_alternative<CascadeRequest>(read)) << keys[k];
                const auto ladder = readLadderPath(unreadable, c.tab, ".");
                EXPECT_TRUE(std::holds_alternative<std::optional<LadderPath>>(ladder)) << keys[k];
            }
        }
    }
}

// A ladder's terminations: resistances as an engineer types them, each
// above 0 Ω, refused beside its own field.
TEST(DesignPathTexts, ALaddersTerminationsAreResistances) {
    const auto passive = kindOf<Passive>;
    // Each case gives changes, the ladder expected when nothing is refused, and the refused keys
    // in report order. nullopt means no ladder. With no changes, the passive circuit builds none,
    // and ladder-t alone defaults to 50 Ω at both ends.
    const struct {
        std::vector<Change> changes;
        std::optional<LadderPath> read;
        std::vector<std::string> refused;  // keys, in order
    } cases[] = {
        {{}, std::nullopt, {}},
        {{{&Texts::passiveCircuit, "ladder-t"}}, LadderPath{LadderForm::SeriesFirst, 50, 50}, {}},
        {{{&Texts::passiveCircuit, "ladder-pi"},
          {&Texts::sourceOhms, "600 Ω"},
          {&Texts::loadOhms, "4.7k"}},
         LadderPath{LadderForm::ShuntFirst, 600, 4700},
         {}},
        {{{&Texts::passiveCircuit, "ladder-t"},
          {&Texts::sourceOhms, "0"},
          {&Texts::loadOhms, "-50"}},
         std::nullopt,
         {"source-ohms", "load-ohms"}},
        {{{&Texts::passiveCircuit, "ladder-t"}, {&Texts::loadOhms, "fifty"}},
         std::nullopt,
         {"load-ohms"}},
    };
    for (const auto& c : cases) {
        // Every case is read on the passive tab, the only tab that builds a ladder.
        const auto read = readLadderPath(changed(c.changes), passive, ".");
        std::vector<std::string> refused;
        // Collects the refused fields in report order. A list of findings must never carry an
        // empty message.
        if (const auto* problems = std::get_if<std::vector<Finding>>(&read)) {
            for (const Finding& problem : *problems) {
                refused.push_back(problem.field);
                EXPECT_FALSE(problem.message.empty());
            }
        }
        // Compared as lists, so "0" and "-50" must be refused as source-ohms then load-ohms, in
        // that order.
        EXPECT_EQ(refused, c.refused);
        // Only when nothing was refused must the result hold the optional ladder. Its presence
        // must then match the case. "600 Ω" and "4.7k" read as 600 and 4700, with ladder-pi giving
        // ShuntFirst.
        if (c.refused.empty()) {
            const auto& ladder = std::get<std::optional<LadderPath>>(read);
            ASSERT_EQ(ladder.has_value(), c.read.has_value());
            if (ladder) {
                EXPECT_EQ(ladder->form, c.read->form);
                EXPECT_EQ(ladder->sourceOhms, c.read->sourceOhms);
                EXPECT_EQ(ladder->loadOhms, c.read->loadOhms);
            }
        }
    }
}

// The texts written for a prototype read back as that prototype, with either
// separator, and leave every other field as it was.
TEST(DesignPathTexts, TextsWrittenForAPrototypeReadBackAsIt) {
    using F = ResponseFamily;
    // Figures left out take PrototypeRequest's defaults. The Chebyshev ripple 0.123456789012345
    // checks that the written text keeps enough digits to read back the same double.
    const PrototypeRequest prototypes[] = {
        {F::Butterworth, 1},
        {F::Chebyshev, 7, 0.123456789012345L, 60, BesselNormalisation::Magnitude,
         CutoffPoint::PassBandEdge},
        {F::Bessel, 5, 0.5L, 60, BesselNormalisation::Delay},
        {F::Legendre, 12},
        {F::LinkwitzRiley, 6},
        {F::Elliptic, 5, 0.1L, 61.25L, BesselNormalisation::Magnitude, CutoffPoint::PassBandEdge},
        {F::InverseChebyshev, 9, 0.5L, 48.5L, BesselNormalisation::Magnitude,
         CutoffPoint::StopBandEdge},
    };
    // Gain "3" and ripple "2" are set in the base so that leftovers are visible. Gain must survive
    // every write, and ripple must survive for families that do not use it.
    Texts base = changed({{&Texts::gain, "3"}, {&Texts::rippleDb, "2"}});
    for (const char* separator : {".", ","}) {
        for (const PrototypeRequest& p : prototypes) {
            // Writes the prototype into a copy of the base texts using the given separator. The
            // same separator is then used to read them back.
            const Texts texts = pathTextsFor(p, base, separator);
            const auto read = readDesignPath(texts, kSallenKey, separator);
            ASSERT_TRUE(std::holds_alternative<CascadeRequest>(read)) << texts.family;
            const PrototypeRequest& back = std::get<CascadeRequest>(read).prototype;
            EXPECT_EQ(back.family, p.family);
            EXPECT_EQ(back.order, p.order);
            EXPECT_EQ(back.cutoff, p.cutoff);
            EXPECT_EQ(back.bessel, p.bessel);
            // Ripple is compared only for Chebyshev and elliptic, at double precision. For every
            // other family, including inverse Chebyshev at its stop-band edge, the written ripple
            // text must be the base's untouched "2".
            if (p.family == F::Chebyshev || p.family == F::Elliptic) {
                EXPECT_EQ(static_cast<double>(back.passRippleDb),
                          static_cast<double>(p.passRippleDb));
            } else {
                EXPECT_EQ(texts.rippleDb, base.rippleDb);
            }
            // Stop attenuation is compared only for the two families that read it, elliptic and
            // inverse Chebyshev.
            if (p.family == F::Elliptic || p.family == F::InverseChebyshev) {
                EXPECT_EQ(static_cast<double>(back.stopAttenuationDb),
                          static_cast<double>(p.stopAttenuationDb));
            }
            EXPECT_EQ(texts.gain, "3");
        }
    }
}

}  // namespace
}  // namespace tessaron
