// SPDX-License-Identifier: GPL-3.0-or-later

#include "document/tab_edit.h"

#include <gtest/gtest.h>

namespace tessaron {
namespace {

constexpr auto kMfb = static_cast<TopologyKind>(0);

// Copies the whole build group from the document and changes only its rounding. Groups the edit
// leaves unset are not touched.
TabEdit rounding(Rounding value, const TabDocument& from) {
    TabEdit edit{"Standard values"};
    edit.build = from.build;
    edit.build->rounding = value;
    return edit;
}

// changedBy reports which parts an edit would change without applying it. swapEdit applies the
// edit and leaves the replaced values in it, so a second swap puts them back.
TEST(TabEdit, AppliedTwiceGivesTheDocumentBackAndSaysWhatChanged) {
    const TabDocument before;
    TabDocument document = before;
    TabEdit edit = rounding(Rounding::BestFit, document);
    edit.order = 8;

    EXPECT_EQ(changedBy(document, edit), DocumentPart::Build | DocumentPart::Choices);
    EXPECT_EQ(swapEdit(document, edit), DocumentPart::Build | DocumentPart::Choices);
    EXPECT_EQ(document.build.rounding, Rounding::BestFit);
    EXPECT_EQ(document.order, 8);
    EXPECT_EQ(swapEdit(document, edit), DocumentPart::Build | DocumentPart::Choices);
    EXPECT_EQ(document, before);
}

// An edit that holds the values already there changes no part, whether it is asked about or
// applied.
TEST(TabEdit, AnEditOfWhatIsAlreadyThereChangesNothing) {
    TabDocument document;
    TabEdit edit = rounding(document.build.rounding, document);
    EXPECT_FALSE(changedBy(document, edit).any());
    EXPECT_FALSE(swapEdit(document, edit).any());
}

// The design path is one part: its edit says so, and undoing it gives the
// document back exactly, whatever else the document held.
TEST(TabEdit, ADesignPathEditUndoesExactly) {
    // Groups outside the design path hold non-default text, so the undo below must also leave them
    // as they were.
    TabDocument before;
    before.fields.fc = "1k";
    before.requirements.passEdge = "2k";
    before.designPath.gain = "10";
    TabDocument document = before;
    TabEdit edit{"Design path"};
    edit.designPath = document.designPath;
    edit.designPath->family = "inverse-chebyshev";
    edit.designPath->typedOrder = "2 1";
    edit.designPath->gainUnit = "dB";

    // Three fields change, yet the edit reports one part, DesignPath.
    EXPECT_EQ(changedBy(document, edit), DocumentParts(DocumentPart::DesignPath));
    EXPECT_FALSE(editProblem(document, kMfb, edit).has_value());
    EXPECT_EQ(swapEdit(document, edit), DocumentParts(DocumentPart::DesignPath));
    EXPECT_EQ(document.designPath.family, "inverse-chebyshev");
    // Gain was copied into the edit from the document, so applying the edit keeps it at "10".
    EXPECT_EQ(document.designPath.gain, "10");
    EXPECT_NE(document, before);
    EXPECT_EQ(swapEdit(document, edit), DocumentParts(DocumentPart::DesignPath));
    EXPECT_EQ(document, before);
    EXPECT_TRUE(kEditableParts.has(DocumentPart::DesignPath));
}

// Typing "1k" letter by letter is one step: the folded edit undoes both.
TEST(TabEdit, FoldedEditsUndoAsOne) {
    const TabDocument before;
    TabDocument document = before;
    // Each typed edit copies the current fields, sets fc and is applied. It then holds the fields
    // from before that keystroke: first holds the empty fc, second holds "1".
    const auto typed = [&](std::string text) {
        TabEdit edit{"fc"};
        edit.fields = document.fields;
        edit.fields->fc = std::move(text);
        swapEdit(document, edit);
        return edit;
    };
    TabEdit first = typed("1");
    TabEdit second = typed("1k");
    TabEdit third = rounding(Rounding::BestFit, document);
    swapEdit(document, third);
    // After folding, first must still hold the oldest value of each group (the empty fc and the
    // old rounding), so one swap undoes all three edits.
    foldEdit(first, std::move(second));
    foldEdit(first, std::move(third));
    swapEdit(document, first);
    EXPECT_EQ(document, before);
}

// What a design file cannot hold, a tab cannot take; the problem names the
// field as the file does.
TEST(TabEdit, RefusesWhatADesignFileCouldNotHold) {
    const TabDocument document;
    struct Case {
        const char* what;
        TabEdit edit;
        const char* field;
    };
    TabEdit order{"order"};
    // With kMfb, an order of 3 is refused with a problem on the field "order".
    order.order = 3;
    TabEdit trials{"trials"};
    trials.build = document.build;
    trials.build->trials = 0;
    TabEdit series{"series"};
    series.build = document.build;
    // 99 names no member of Series.
    series.build->series.resistors = static_cast<Series>(99);
    TabEdit longText{"fp"};
    longText.requirements = document.requirements;
    // 1001 characters is more than the field can take.
    longText.requirements->passEdge = std::string(1001, '1');
    TabEdit family{"family"};
    family.family = 7;
    TabEdit pathChoice{"Gain split"};
    pathChoice.designPath = document.designPath;
    pathChoice.designPath->gainSplit = "half";
    TabEdit pathText{"Gain"};
    pathText.designPath = document.designPath;
    pathText.designPath->gain = "\xff";
    // Each problem must be an error and name the field the way the design file does, such as
    // "build.resistor-series" or "design-path.gain-split".
    const Case cases[] = {{"order", order, "order"},
                          {"trials", trials, "build.trials"},
                          {"series", series, "build.resistor-series"},
                          {"long text", longText, "requirements.fp"},
                          {"family", family, "family"},
                          {"design path choice", pathChoice, "design-path.gain-split"},
                          {"design path text", pathText, "design-path.gain"}};
    for (const Case& c : cases) {
        const std::optional<Finding> problem = editProblem(document, kMfb, c.edit);
        ASSERT_TRUE(problem.has_value()) << c.what;
        EXPECT_EQ(problem->field, c.field) << c.what;
        EXPECT_EQ(problem->severity, Severity::Error) << c.what;
        EXPECT_FALSE(problem->message.empty()) << c.what;
    }
    // A valid edit gives no problem, which shows that the refusals above come from each case and
    // not from editProblem refusing every edit.
    EXPECT_FALSE(editProblem(document, kMfb, rounding(Rounding::BestFit, document)).has_value());
}

}  // namespace
}  // namespace tessaron
