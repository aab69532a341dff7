// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/tab_feed/tab_feed.h"

#include <gtest/gtest.h>

#include <QUndoStack>
#include <string>
#include <utility>
#include <vector>

namespace tessaron {
namespace {

constexpr TopologyKind kTab = kindOf<SallenKey>;

// Every change the feed announces, in order.
struct Announced {
    explicit Announced(TabFeed& feed) {
        QObject::connect(&feed, &TabFeed::documentChanged,
                         [this](TopologyKind topology, DocumentParts parts) {
                             if (topology == kTab) {
                                 changes.push_back(parts);
                             }
                         });
        QObject::connect(&feed, &TabFeed::editRefused,
                         [this](TopologyKind, const QString& why) { refusals.push_back(why); });
    }
    std::vector<DocumentParts> changes;
    std::vector<QString> refusals;
};

void typeGbw(TabFeed& feed, const std::string& text) {
    TabEdit edit{"GBW"};
    edit.circuit = feed.document(kTab).circuit;
    edit.circuit->opAmp.gbw = text;
    feed.edit(kTab, std::move(edit), Typing::Yes);
}

// A field typed letter by letter is one step, until it is left; undo and
// redo are changes like any other, announced at once.
TEST(TabFeed, KeystrokesOfOneFieldAreOneStepUntilItIsLeft) {
    TabFeed feed;
    Announced announced(feed);
    const std::string before = feed.document(kTab).circuit.opAmp.gbw;
    typeGbw(feed, "1");
    typeGbw(feed, "10");
    typeGbw(feed, "10M");
    feed.endTyping(kTab);
    typeGbw(feed, "10MHz");

    QUndoStack& stack = feed.undoStack(kTab);
    EXPECT_EQ(stack.count(), 2);
    EXPECT_EQ(stack.undoText(), "GBW");
    EXPECT_EQ(announced.changes.size(), 4U);
    stack.undo();
    EXPECT_EQ(feed.document(kTab).circuit.opAmp.gbw, "10M");
    stack.undo();
    EXPECT_EQ(feed.document(kTab).circuit.opAmp.gbw, before);
    EXPECT_EQ(announced.changes.back(), DocumentPart::Circuit);
    stack.redo();
    EXPECT_EQ(feed.document(kTab).circuit.opAmp.gbw, "10M");
}

// Typing after an undo does not fold into the step undone; a field typed
// back to what it held leaves no step at all.
TEST(TabFeed, TypingAfterAnUndoOrBackToTheStartIsNoOldStep) {
    TabFeed feed;
    const std::string before = feed.document(kTab).circuit.opAmp.gbw;
    typeGbw(feed, "2M");
    feed.undoStack(kTab).undo();
    typeGbw(feed, "3M");
    EXPECT_EQ(feed.undoStack(kTab).count(), 1);
    feed.undoStack(kTab).undo();
    EXPECT_EQ(feed.document(kTab).circuit.opAmp.gbw, before);

    TabFeed again;
    typeGbw(again, "4");
    typeGbw(again, before);
    EXPECT_EQ(again.undoStack(kTab).count(), 0);
}

// An edit that changes nothing is no step; one the document cannot take is
// refused in words, and the windows are told to show the document again.
TEST(TabFeed, NothingChangedIsNoStepAndARefusalIsSaid) {
    TabFeed feed;
    Announced announced(feed);
    typeGbw(feed, feed.document(kTab).circuit.opAmp.gbw);
    EXPECT_EQ(feed.undoStack(kTab).count(), 0);
    EXPECT_TRUE(announced.changes.empty());

    TabEdit order{"Order"};
    order.order = 3;
    feed.edit(kTab, order);
    EXPECT_EQ(feed.document(kTab).order, 2);
    EXPECT_EQ(feed.undoStack(kTab).count(), 0);
    ASSERT_EQ(announced.refusals.size(), 1U);
    EXPECT_TRUE(announced.refusals.front().contains("order"));
    ASSERT_EQ(announced.changes.size(), 1U);
    EXPECT_EQ(announced.changes.front(), kEditableParts);
}

// A design opened is one step of each tab; whether a tab calculated is the
// "Calc"'s to say, and no undo takes it back.
TEST(TabFeed, OpeningIsOneStepATabAndCalculatedIsNoStep) {
    TabFeed feed;
    DesignDocument opened;
    for (TabDocument& tab : opened.tabs) {
        tab.fields.fc = "1k";
        tab.order = 8;
    }
    feed.open(opened);
    feed.setCalculated(kTab, true);
    for (std::size_t i = 0; i < opened.tabs.size(); ++i) {
        EXPECT_EQ(feed.undoStack(static_cast<TopologyKind>(i)).count(), 1);
    }
    EXPECT_EQ(feed.undoStack(kTab).undoText(), "Open Design");
    feed.undoStack(kTab).undo();
    EXPECT_EQ(feed.document(kTab).fields.fc, "0");
    EXPECT_TRUE(feed.document(kTab).calculated);
}

// A locale with another separator is told to the windows, which read and
// write their figures with it; the same one again is no change. Neither is
// a change of any document or a step.
TEST(TabFeed, ANewDecimalSeparatorIsToldAndTheSameOneIsNot) {
    TabFeed feed;
    Announced announced(feed);
    int told = 0;
    QObject::connect(&feed, &TabFeed::decimalSeparatorChanged, [&told] { ++told; });
    for (const auto& [separator, expected] :
         std::vector<std::pair<std::string, int>>{{".", 0}, {",", 1}, {",", 1}, {".", 2}}) {
        feed.setDecimalSeparator(separator);
        EXPECT_EQ(feed.decimalSeparator(), separator);
        EXPECT_EQ(told, expected) << separator;
    }
    EXPECT_TRUE(announced.changes.empty());
    EXPECT_EQ(feed.undoStack(kTab).count(), 0);
}

}  // namespace
}  // namespace tessaron
