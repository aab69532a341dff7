// SPDX-License-Identifier: GPL-3.0-or-later

#include "document/opamp_library.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "document/design_file.h"

namespace tessaron {
namespace {

// A part with every text set, each different.
OpAmpPartTexts everyFigure(const std::string& name) {
    // Starts from a default part and gives every text a value unlike the others, so a save that
    // dropped a field or put one field's text into another would not read back equal.
    OpAmpPartTexts part;
    part.name = name;
    part.source = "https://example.com/" + name + ".pdf, at ±15 V";
    part.gbw = "10 MHz";
    part.dcGainDb = "120";
    part.inputCapacitancePf = "4";
    int n = 1;
    for (const OpAmpPartField& f : opAmpPartFields()) {
        if (f.role == OpAmpPartRole::Noise || f.role == OpAmpPartRole::Swing) {
            // Each field is set through its pointer to member. The counter gives each Noise or
            // Swing field its own text: the first one met gets "1 µ", the next "2 µ", and so on in
            // the order opAmpPartFields() lists them.
            part.*f.field.text = std::to_string(n++) + " µ";
        }
    }
    return part;
}

// Reads text that is expected to parse. On a refusal it records a non-fatal failure showing the
// reason and the text, then returns an empty library so the calling test's comparisons still run
// and fail visibly.
OpAmpLibrary read(const std::string& text) {
    auto result = readOpAmpLibrary(text);
    if (const auto* refusal = std::get_if<OpAmpLibraryRefusal>(&result)) {
        ADD_FAILURE() << refusal->reason << "\n" << text;
        return {};
    }
    return std::get<OpAmpLibrary>(result);
}

TEST(OpAmpLibrary, EveryTextOfEveryPartSurvivesSaveAndRead) {
    OpAmpLibrary library;
    ASSERT_EQ(library.put(everyFigure("OPA1612")), std::nullopt);
    ASSERT_EQ(library.put(everyFigure("LT1028")), std::nullopt);
    // Writes the library out and reads that text back; every field of both parts must survive.
    const OpAmpLibrary again = read(opAmpLibraryText(library));
    EXPECT_EQ(again, library);
    // Parts keep the order they were put in. OPA1612 stays first even though LT1028 would sort
    // before it by name.
    EXPECT_EQ(again.parts().front().name, "OPA1612");
    // A library with no parts also writes and reads back as empty.
    EXPECT_EQ(read(opAmpLibraryText({})), OpAmpLibrary{});
}

TEST(OpAmpLibrary, PartsArePutReplacedAndRemovedByName) {
    OpAmpLibrary library;
    OpAmpPartTexts a = everyFigure("A");
    EXPECT_EQ(library.put(a), std::nullopt);
    EXPECT_EQ(library.put(everyFigure("B")), std::nullopt);
    a.gbw = "3 MHz";
    // A second put under a name already held replaces that part and adds nothing. The library
    // still holds two parts, and A keeps its place ahead of B.
    EXPECT_EQ(library.put(a), std::nullopt);
    ASSERT_EQ(library.parts().size(), 2u);
    EXPECT_EQ(library.parts().front(), a);  // replaced where it stood
    EXPECT_EQ(library.find("B")->name, "B");
    // Names are matched exactly, case included, so "b" does not find "B".
    EXPECT_EQ(library.find("b"), nullptr);

    // A name of only blanks counts as no name, and put returns the reason instead of nullopt.
    EXPECT_EQ(library.put(everyFigure(" \t")), "The part has no name.");
    // A 1001-byte name is one byte past the 1000-byte limit the message gives.
    EXPECT_EQ(library.put(everyFigure(std::string(1001, 'x'))),
              "The part has a name longer than 1000 bytes.");
    // Refused puts leave the library as it was.
    EXPECT_EQ(library.parts().size(), 2u);

    // remove returns true only when it took a part out, so removing the same name again returns
    // false.
    EXPECT_TRUE(library.remove("A"));
    EXPECT_FALSE(library.remove("A"));
    EXPECT_EQ(library.find("A"), nullptr);
    EXPECT_EQ(library.parts().size(), 1u);
}

// Every field a file leaves out reads as the default text, so the result equals a default part
// with only its name set.
TEST(OpAmpLibrary, AHandWrittenPartNeedsOnlyItsName) {
    const OpAmpLibrary library =
        read(R"({"format": "tessaron-opamps", "version": 1, "parts": [{"name": "TL071"}]})");
    OpAmpPartTexts expected;
    expected.name = "TL071";
    ASSERT_EQ(library.parts().size(), 1u);
    EXPECT_EQ(library.parts().front(), expected);
}

// Wraps a JSON value as the parts field of a version 1 op-amp list, so each case below differs
// from a valid file only in that field.
std::string listOf(const std::string& parts) {
    return R"({"format": "tessaron-opamps", "version": 1, "parts": )" + parts + "}";
}

TEST(OpAmpLibrary, RefusesWhatIsNotAWholeListSayingWhy) {
    // Builds one entry more than kMostOpAmpParts, each with a distinct name "p0", "p1", …, so that
    // only the count can be the fault.
    std::string tooMany = "[";
    for (std::size_t i = 0; i <= kMostOpAmpParts; ++i) {
        tooMany.append(R"({"name": "p)").append(std::to_string(i)).append("\"},");
    }
    // Each entry was appended with a trailing comma; turning the last comma into ']' closes the
    // JSON list.
    tooMany.back() = ']';
    const struct {
        const char* what;
        std::string text;
        const char* reason;
    } cases[] = {
        {"empty", "", "It is not a Tessaron list of op-amps: it is not JSON in UTF-8 (at byte 1)."},
        {"a design", designFileText({}), "It is not a Tessaron list of op-amps."},
        {"newer", R"({"format": "tessaron-opamps", "version": 2, "parts": []})",
         "It was saved by a newer Tessaron (format version 2; this one opens version 1)."},
        {"no parts", R"({"format": "tessaron-opamps", "version": 1})",
         "Its field parts is missing."},
        {"parts not a list", listOf("{}"), "Its field parts must be a list."},
        {"part not an object", listOf(R"([{"name": "A"}, "B"])"),
         "Its field parts[1] must be an object."},
        {"no name", listOf(R"([{"source": "x"}])"), "Its field parts[0].name is missing."},
        {"blank name", listOf(R"([{"name": " "}])"), "Its field parts[0] has no name."},
        {"name twice", listOf(R"([{"name": "A"}, {"name": "B"}, {"name": "A"}])"),
         "Its field parts[2] has the name of an earlier part, \"A\"."},
        {"figure as number", listOf(R"([{"name": "A", "en": 4.5}])"),
         "Its field parts[0].en must be text."},
        {"source as null", listOf(R"([{"name": "A", "source": null}])"),
         "Its field parts[0].source must be text."},
        {"too many", listOf(tooMany), "Its field parts holds more than 5000 entries."},
        {"huge", std::string(kLargestOpAmpLibraryFile + 1, ' '), "It is larger than 4 MiB"},
        {"deep", std::string(100, '[') + std::string(100, ']'), "nests deeper than 16 levels"},
    };
    // A case passes when the reason contains the expected text anywhere. That is why "huge" and
    // "deep" give only part of their messages.
    for (const auto& c : cases) {
        auto result = readOpAmpLibrary(c.text);
        const auto* refusal = std::get_if<OpAmpLibraryRefusal>(&result);
        // ASSERT stops the whole test at the first case that is read as a library rather than
        // refused.
        ASSERT_NE(refusal, nullptr) << c.what;
        EXPECT_NE(refusal->reason.find(c.reason), std::string::npos)
            << c.what << ": " << refusal->reason;
    }
}

TEST(OpAmpLibrary, TheStarterPartsReadWithEveryFigureAndTheirSource) {
    auto result = readOpAmpLibrary(starterOpAmpsText());
    ASSERT_TRUE(std::holds_alternative<OpAmpLibrary>(result))
        << std::get<OpAmpLibraryRefusal>(result).reason;
    const OpAmpLibrary& starters = std::get<OpAmpLibrary>(result);
    EXPECT_EQ(starters, starterOpAmps());
    EXPECT_EQ(starters.parts().size(), 10u);
    for (const OpAmpPartTexts& part : starters.parts()) {
        SCOPED_TRACE(part.name);
        // Findings may come back for a starter, but each must be only a note.
        const OpAmpPartReading reading = readOpAmpPart(part, ".");
        for (const Finding& finding : reading.findings) {
            EXPECT_EQ(finding.severity, Severity::Note) << finding.message;
        }
        // Every starter states at least its open loop, and where it is from.
        EXPECT_EQ(reading.part.model.kind, OpAmpKind::Real);
        EXPECT_NE(part.source.find("https://"), std::string::npos);
    }
    // One figure of each kind, checked against the maker's list.
    const OpAmpPartReading lt1028 = readOpAmpPart(*starters.find("LT1028"), ".");
    // These compare doubles exactly, so the text must parse to the very value of each literal.
    EXPECT_EQ(lt1028.part.model.gbwHz, 75e6);
    EXPECT_EQ(lt1028.part.model.dcGainDb, 149.5);
    EXPECT_EQ(lt1028.part.noise.voltageDensity, 0.85e-9);
    EXPECT_EQ(lt1028.part.noise.voltageCornerHz, 3.5);
    EXPECT_EQ(lt1028.part.swing.negativeRail, -15);
    EXPECT_EQ(lt1028.part.swing.slewRate, std::nullopt);  // given only as a minimum
    EXPECT_EQ(readOpAmpPart(*starters.find("OPA1656"), ".").part.noise.currentDensity, 6e-15);
}

// The user's parts are offered together with the starters, and a user part replaces a starter of
// the same name. The names come out as AD8620, LM358, TL072, which is not the order in which
// either library was filled.
TEST(OpAmpLibrary, OffersTheUsersPartsAndTheStartersTheyHaveNotReplaced) {
    OpAmpLibrary starters;
    starters.put(everyFigure("TL072"));
    starters.put(everyFigure("LM358"));
    OpAmpLibrary own;
    OpAmpPartTexts mine = everyFigure("TL072");
    mine.gbw = "3 MHz";
    own.put(mine);
    own.put(everyFigure("AD8620"));
    std::vector<std::string> names;
    for (const OpAmpPartTexts& part : offeredOpAmps(own, starters)) {
        names.push_back(part.name);
        if (part.name == "TL072") {
            // The offered TL072 is the user's copy, with "3 MHz", not the starter's "10 MHz".
            EXPECT_EQ(part.gbw, "3 MHz");
        }
    }
    EXPECT_EQ(names, (std::vector<std::string>{"AD8620", "LM358", "TL072"}));
}

}  // namespace
}  // namespace tessaron
