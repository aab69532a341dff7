// SPDX-License-Identifier: GPL-3.0-or-later

#include "document/design_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <regex>
#include <span>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "document/tab_fields.h"

namespace tessaron {
namespace {

// Sixty-three fields on each active tab, forty-nine on the passive one.
constexpr int kFieldsOfAllTabs = 175;

// Changes one field, the `target`-th that describeTab lists, to a value it
// may take other than the one it has: the round trip below then covers every
// field the file holds, including the ones added later.
class ChangeOneField {
  public:
    // Passed to describeTab or describeCompanions as the visitor. Each field callback asks hit(),
    // so only the target-th field in walk order is changed.
    explicit ChangeOneField(int target) : target_(target) {}

    bool changed() const { return changed_; }
    std::string changedKey() const { return key_; }

    // The appended text differs from any starting value and adds non-ASCII characters to the round
    // trip.
    void text(std::string_view key, std::string& value) {
        if (hit(key))
            value += " 2.2 kΩ";
    }
    void optionalText(std::string_view key, std::string& value) { text(key, value); }
    void flag(std::string_view key, bool& value) {
        if (hit(key))
            value = !value;
    }
    void optionalRange(std::string_view key, PartRange& range) {
        // Only the upper bound changes: ten times larger.
        if (hit(key))
            range.most *= 10;
    }
    template <class T>
    void whole(std::string_view key, T& value, T least, T most) {
        // Goes to `most` unless it is already there, then to `least`, so the value always changes
        // when the two differ.
        if (hit(key))
            value = value == most ? least : most;
    }
    template <class T, std::size_t N>
    void oneOf(std::string_view key, T& value, const std::array<T, N>& values) {
        // The same rule over the list of allowed values: its last, or its first when already last.
        if (hit(key))
            value = value == values.back() ? values.front() : values.back();
    }
    template <class T, std::size_t N>
    void named(std::string_view key, T& value, const std::array<Named<T>, N>& names) {
        if (hit(key))
            value = value == names.back().value ? names.front().value : names.back().value;
    }
    // Only the second text of the pair changes.
    void textPair(std::string_view key, std::string&, std::string& second) {
        if (hit(key))
            second = "4.7n";
    }
    void choice(std::string_view key, std::string& value, std::span<const std::string_view> names) {
        if (hit(key))
            value = value == names.back() ? names.front() : names.back();
    }
    void optionalChoice(std::string_view key, std::string& value,
                        std::span<const std::string_view> names) {
        choice(key, value, names);
    }
    // Objects do not call hit(), so they are not counted. Only the fields inside them, walked by
    // `describe`, are.
    template <class F>
    void object(std::string_view, F&& describe) {
        describe();
    }
    template <class F>
    void optionalObject(std::string_view, F&& describe) {
        describe();
    }

  private:
    // count_ advances on every field, so the fields after the target are also passed by unchanged.
    // With target 0, the first field is the one changed.
    bool hit(std::string_view key) {
        if (count_++ != target_)
            return false;
        changed_ = true;
        key_ = key;
        return true;
    }

    int target_;
    int count_ = 0;
    bool changed_ = false;
    std::string key_;
};

// On a refusal the failure is recorded and a default document is returned, so the comparison that
// follows fails too.
DesignDocument opened(const std::string& text) {
    auto read = readDesignFile(text);
    if (const auto* refusal = std::get_if<DesignFileRefusal>(&read)) {
        ADD_FAILURE() << refusal->reason << "\n" << text;
        return {};
    }
    return std::get<DesignDocument>(read);
}

TEST(DesignFile, EveryFieldOfEveryTabSurvivesSaveAndOpen) {
    int fields = 0;
    for (std::size_t tab = 0; tab < Topologies::size; ++tab) {
        const auto topology = static_cast<TopologyKind>(tab);
        // The walk ends at the first target past the last field, when nothing was changed.
        for (int target = 0;; ++target) {
            DesignDocument document;
            ChangeOneField change(target);
            describeTab(document.tabs[tab], topology, change);
            if (!change.changed())
                break;
            ++fields;
            // Guards against a change that leaves the default, which would make the round trip
            // prove nothing.
            ASSERT_NE(document, DesignDocument{}) << change.changedKey();
            EXPECT_EQ(opened(designFileText(document)), document)
                << nameOf(topology) << " " << change.changedKey();
        }
    }
    // The walk above reached them all.
    EXPECT_EQ(fields, kFieldsOfAllTabs);
}

TEST(DesignFile, NamesItsFormatAndVersionAndTabs) {
    const std::string text = designFileText({});
    // rfind(…, 0) == 0 asks whether the text starts with this prefix, version 2 included.
    EXPECT_EQ(text.rfind("{\n  \"format\": \"tessaron-design\",\n  \"version\": 2,", 0), 0u)
        << text;
    for (const char* tab : {"\"mfb\"", "\"sallen-key\"", "\"passive\""}) {
        EXPECT_NE(text.find(tab), std::string::npos) << tab;
    }
}

// A saved default document with one edit applied to its text.
std::string edited(const std::string& from, const std::string& to) {
    std::string text = designFileText({});
    // Only the first occurrence is replaced. When `from` is missing, the failure is recorded and
    // the text is returned unedited.
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

TEST(DesignFile, RefusesWhatIsNotAWholeDesignSayingWhy) {
    const std::string whole = designFileText({});
    const struct {
        const char* what;
        std::string text;
        const char* reason;
    } cases[] = {
        {"empty", "", "It is not a Tessaron design: it is not JSON in UTF-8 (at byte 1)."},
        {"truncated", whole.substr(0, whole.size() / 2), "it is not JSON in UTF-8"},
        {"other JSON", "{\"format\": \"other\", \"version\": 1}", "It is not a Tessaron design."},
        {"a list", "[1, 2]", "It is not a Tessaron design."},
        {"invalid UTF-8", edited("\"0\"", "\"\xff\""), "it is not JSON in UTF-8"},
        {"newer", edited("\"version\": 2", "\"version\": 3"),
         "It was saved by a newer Tessaron (format version 3; this one opens version 2)."},
        {"version text", edited("\"version\": 2", "\"version\": \"2\""), "no known format version"},
        {"version 0", edited("\"version\": 2", "\"version\": 0"), "no known format version"},
        {"tab missing", edited("\"passive\"", "\"passives\""),
         "Its field tabs.passive is missing."},
        {"order", edited("\"order\": 2", "\"order\": 6"),
         "Its field tabs.mfb.order must be one of 2, 4, 8."},
        {"order as text", edited("\"order\": 2", "\"order\": \"2\""), "must be one of 2, 4, 8."},
        {"family", edited("\"butterworth\"", "\"elliptic\""),
         "Its field tabs.mfb.family must be one of \"butterworth\", \"bessel\", \"chebyshev\"."},
        {"fc as number", edited("\"fc\": \"0\"", "\"fc\": 0"),
         "Its field tabs.mfb.fc must be text."},
        {"stage fields", edited("[\n        \"0\",\n        \"0\"\n      ]", "[\"0\"]"),
         "Its field tabs.mfb.unit0 must be a list of two texts."},
        {"trials", edited("\"trials\": 500", "\"trials\": 1e300"),
         "Its field tabs.mfb.build.trials must be a whole number from 1 to 100000."},
        {"seed", edited("\"seed\": 1", "\"seed\": -1"),
         "tabs.mfb.build.seed must be a whole number from 0 to 2147483647."},
        {"tolerance", edited("\"resistor-tolerance\": 0.01", "\"resistor-tolerance\": 0.03"),
         "must be one of 0.001, 0.005, 0.01, 0.02, 0.05, 0.1, 0.2."},
        {"flag", edited("\"calculated\": false", "\"calculated\": 0"),
         "Its field tabs.mfb.calculated must be true or false."},
        {"part name as number", edited("\"part-name\": \"\"", "\"part-name\": 7"),
         "Its field tabs.mfb.circuit.part-name must be text."},
        {"part figure as list", edited("\"slew-rate\": \"\"", "\"slew-rate\": [\"13\"]"),
         "Its field tabs.mfb.circuit.slew-rate must be text."},
        {"bounds reversed",
         edited("\"resistor-range\": [\n          1000.0,\n          100000.0\n        ]",
                "\"resistor-range\": [100000.0, 1000.0]"),
         "Its field tabs.mfb.build.resistor-range must be a list of two numbers above 0, the least "
         "first."},
        {"bounds at zero", edited("1e-10", "0"), "tabs.mfb.build.capacitor-range must be a list"},
        {"bounds as text", edited("100000.0", "\"100k\""), "resistor-range must be a list"},
        {"bounds of one", edited("1000.0,", ""), "resistor-range must be a list"},
        {"design path choice",
         edited("\"gain-split\": \"for-headroom\"", "\"gain-split\": \"half\""),
         "Its field tabs.mfb.design-path.gain-split must be one of \"equal\", \"all-in-first\", "
         "\"all-in-last\", \"for-headroom\"."},
        {"design path field missing", edited("\"typed-order\": \"\",", ""),
         "Its field tabs.mfb.design-path.typed-order is missing."},
        {"design path figure as number", edited("\"gain\": \"1\"", "\"gain\": 1"),
         "Its field tabs.mfb.design-path.gain must be text."},
        {"design path not an object",
         std::regex_replace(whole, std::regex("\"design-path\": \\{[^}]*\\}"),
                            "\"design-path\": []"),
         "Its field tabs.mfb.design-path must be an object."},
        {"beyond any number", edited("\"trials\": 500", "\"trials\": -1e400"),
         "It is not a Tessaron design: it holds a number beyond any range."},
        {"huge", std::string(kLargestDesignFile + 1, ' '), "It is larger than 1 MiB"},
        {"deep", std::string(100, '[') + std::string(100, ']'), "nests deeper than 16 levels"},
    };
    for (const auto& c : cases) {
        auto read = readDesignFile(c.text);
        const auto* refusal = std::get_if<DesignFileRefusal>(&read);
        ASSERT_NE(refusal, nullptr) << c.what;
        // Reasons are matched as parts of the full message, so a case can give only its
        // distinctive words.
        EXPECT_NE(refusal->reason.find(c.reason), std::string::npos)
            << c.what << ": " << refusal->reason;
    }
}

// Whether a line of a saved file sets `key`.
bool sets(std::string_view line, std::string_view key) {
    const std::size_t at = line.find(key);
    // The key must be enclosed in quotes and followed directly by `":`. A key that only ends or
    // begins another key, or appears inside a value, does not count.
    return at != std::string_view::npos && at > 0 && line[at - 1] == '"' &&
           line.substr(at + key.size()).starts_with("\":");
}

TEST(DesignFile, FilesSavedBeforeLaterFieldsOpenWithTheirDefaults) {
    DesignDocument document;
    document.of(static_cast<TopologyKind>(0)).circuit.opAmp.gbw = "10 MHz";
    // The text as it was written before the part's fields.
    std::istringstream text(designFileText(document));
    std::string older;
    int dropped = 0;
    for (std::string line; std::getline(text, line);) {
        // A line is dropped when it sets one of the later fields named here.
        bool partLine = sets(line, "part-name") || sets(line, "part-source") ||
                        sets(line, "noise-temperature-c") || sets(line, "noise-band-low") ||
                        sets(line, "noise-band-high") || sets(line, "level-input-amplitude") ||
                        sets(line, "passive-circuit") || sets(line, "source-ohms") ||
                        sets(line, "load-ohms") || sets(line, "companions");
        for (const OpAmpPartField& f : opAmpPartFields()) {
            // Every op-amp part field counts too, except those of the Identity and OpenLoop roles.
            partLine = partLine || (f.role != OpAmpPartRole::Identity &&
                                    f.role != OpAmpPartRole::OpenLoop && sets(line, f.field.key));
        }
        dropped += partLine ? 1 : 0;
        if (!partLine) {
            older.append(line).push_back('\n');
        }
    }
    // The part's 13 fields on the two active tabs, the bench's 4 and the
    // design path's 4 later ones on every tab.
    EXPECT_EQ(dropped, 2 * 13 + 3 * 4 + 3 * 4);
    // The bench's last: the comma before them goes with them.
    older = std::regex_replace(older, std::regex(",(\n\\s*\\})"), "$1");
    // The dropped fields held their defaults in `document`, so opening them as missing must
    // rebuild the same document.
    EXPECT_EQ(opened(older), document);
}

// A file of version 1 from before the best fit's bounds: each tab opens with
// its own, the passive tab's not the active tabs'.
TEST(DesignFile, FilesSavedBeforeTheBoundsOpenWithEachTabsDefaults) {
    const std::string text = designFileText({});
    // Matches each `-range` key with its list and the comma before it, so the JSON left behind
    // still parses.
    const std::regex range(",\n\\s*\"[a-z]+-range\": \\[[^\\]]*\\]");
    const std::string older = std::regex_replace(text, range, "");
    ASSERT_EQ(older.find("-range"), std::string::npos) << older;
    // Guards that something was removed, so the test does not pass on an unchanged file.
    ASSERT_LT(older.size(), text.size());
    const DesignDocument document = opened(older);
    for (std::size_t tab = 0; tab < Topologies::size; ++tab) {
        const auto topology = static_cast<TopologyKind>(tab);
        EXPECT_EQ(document.tabs[tab].build.bounds, defaultBounds(topology)) << nameOf(topology);
    }
    // Without this difference, a reader that gave every tab the active tabs' bounds would also
    // pass.
    EXPECT_NE(defaultBounds(kindOf<Passive>), defaultBounds(kindOf<MultipleFeedback>));
}

TEST(DesignFile, OpensWhatALaterWriterOfItsVersionAddsAround) {
    // Keys it does not know are left aside, so a file a user annotated opens.
    const std::string text = edited("\"version\": 2,", "\"version\": 2,\n  \"note\": [1, {}],");
    EXPECT_EQ(opened(text), DesignDocument{});
}

// A design path unlike its first texts on every tab, each tab's its own.
DesignDocument withDesignPaths() {
    DesignDocument document;
    for (std::size_t tab = 0; tab < Topologies::size; ++tab) {
        DesignPathTexts& path = document.tabs[tab].designPath;
        path.family = "elliptic";
        // The order differs from tab to tab ("5", "6", "7"), so a design path read into the wrong
        // tab shows.
        path.order = std::to_string(5 + tab);
        path.rippleDb = "0,1";
        path.stopAttenuationDb = "72 dB";
        path.besselNormalisation = "phase";
        path.cutoff = "pass-band-edge";
        path.gain = "-6";
        path.gainUnit = "dB";
        path.gainSplit = "all-in-last";
        path.stageOrder = "as-typed";
        path.typedOrder = "2 1";
        path.realPole = "last";
        path.fewestOpAmps = "yes";
    }
    return document;
}

TEST(DesignFile, KeepsEachTabsDesignPathWhole) {
    const DesignDocument document = withDesignPaths();
    for (const TabDocument& tab : document.tabs) {
        // Each tab must differ from the first texts, or the round trip could not show a path lost.
        ASSERT_NE(tab.designPath, initialDesignPath());
    }
    EXPECT_EQ(opened(designFileText(document)), document);
}

// A file of version 1, as the program wrote it before the design path: the
// text of a document with one of the tab's fields and of each companion
// typed into, without the design path's objects.
TEST(DesignFile, AVersionOneFileOpensWithTheDesignPathAtItsFirstTexts) {
    DesignDocument document = withDesignPaths();
    document.of(kindOf<SallenKey>).fields.fc = "2.2k";
    document.of(kindOf<SallenKey>).requirements.stopAttenuation = "60";
    document.of(kindOf<Passive>).circuit.loadResistance = "600";
    const std::string text = designFileText(document);
    // [^}]* stops at the first closing brace, which ends the design-path object because it holds
    // only texts.
    std::string older =
        std::regex_replace(text, std::regex(",\n\\s*\"design-path\": \\{[^}]*\\}"), "");
    older = std::regex_replace(older, std::regex("\"version\": 2,"), "\"version\": 1,");
    ASSERT_EQ(older.find("design-path"), std::string::npos) << older;
    ASSERT_NE(older.find("\"version\": 1,"), std::string::npos) << older;
    // Everything typed is expected back. Only the design paths return to their first texts.
    DesignDocument expected = document;
    for (TabDocument& tab : expected.tabs) {
        tab.designPath = initialDesignPath();
    }
    EXPECT_EQ(opened(older), expected);
}

TEST(CompanionChoices, EveryCompanionFieldIsKeptAndNoneOfTheTabsOwn) {
    // The tab's own fields as a user left them: what is kept must not bring
    // them back, whatever was typed when it was written.
    DesignDocument typed;
    // These tab-owned fields are set in the document that is kept. The expected result holds them
    // at their defaults, so any that leak into the kept text are caught.
    for (TabDocument& tab : typed.tabs) {
        tab.fields.fc = "1000";
        tab.order = 8;
        tab.calculated = true;
    }
    int fields = 0;
    for (std::size_t tab = 0; tab < Topologies::size; ++tab) {
        const auto topology = static_cast<TopologyKind>(tab);
        for (int target = 0;; ++target) {
            DesignDocument kept = typed;
            ChangeOneField change(target);
            describeCompanions(kept.tabs[tab], topology, change);
            if (!change.changed())
                break;
            ++fields;
            DesignDocument expected;
            // Only the walked tab carries the companion change. Its own fields go back to the
            // defaults: empty fields, order 2, not calculated.
            expected.tabs[tab] = kept.tabs[tab];
            expected.tabs[tab].fields = {};
            expected.tabs[tab].order = 2;
            expected.tabs[tab].calculated = false;
            EXPECT_EQ(withCompanionChoices({}, companionChoicesText(kept)), expected)
                << nameOf(topology) << " " << change.changedKey();
        }
    }
    // All but the nine keys each tab holds of its own (family, order, method,
    // fc, four stage pages, calculated).
    EXPECT_EQ(fields, kFieldsOfAllTabs - 3 * 9);
}

TEST(CompanionChoices, WhatDoesNotReadWhollyGivesNothing) {
    const std::string kept = companionChoicesText({});
    // The same single replacement as edited(), applied to the kept companion text.
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = kept;
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"truncated", kept.substr(0, kept.size() - 5)},
        {"a design file", designFileText({})},
        {"newer", replaced("\"version\": 1", "\"version\": 2")},
        {"a tab missing", replaced("\"passive\"", "\"passives\"")},
        {"a field out of its values", replaced("\"trials\": 500", "\"trials\": 0")},
    };
    DesignDocument typed;
    // trials is set to 7, so a case returning anything but nullopt would show.
    typed.tabs[0].build.trials = 7;
    for (const auto& c : cases) {
        EXPECT_EQ(withCompanionChoices(typed, c.text), std::nullopt) << c.what;
    }
    // The default companion text overwrites trials 7 with 500, bringing `typed` back to the
    // default document.
    EXPECT_EQ(withCompanionChoices(typed, kept), DesignDocument{});
}

}  // namespace
}  // namespace tessaron
