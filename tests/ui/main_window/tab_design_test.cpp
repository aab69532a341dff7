// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <vector>

#include "tests/ui/support/window_test.h"

namespace tessaron::test {
namespace {

// What a tab's "Calc" is given, and what it then publishes.
struct CalcCase {
    // One case per topology. Its texts go into every stage's fields, and its indexes pick among
    // the tab's radio buttons.
    const char* name;
    TopologyKind topology;
    // `first0` is typed into every stage's first field and `second0` into every stage's second
    // field. The design method that is chosen reads one of the two.
    const char* first0;
    const char* second0;
    std::size_t familyIndex;  // 0 Butterworth, 1 Bessel, 2 Chebyshev
    std::size_t orderIndex;   // 0 2nd, 1 4th, 2 8th
    // The index into the tab's method radios. The published design's method number is methodIndex
    // + 1, so index 1 is method 2.
    std::size_t methodIndex;
};

// Each topology gets a different family, order and method. Orders follow 2 << orderIndex: index 1
// gives 4, index 2 gives 8, index 0 gives 2.
const std::vector<CalcCase> kCases{
    {"MF Bessel 4th Fix Rx", kindOf<MultipleFeedback>, "10000", "0", 1, 1, 0},
    {"SK Chebyshev 8th Fix C2", kindOf<SallenKey>, "0", "1e-8", 2, 2, 1},
    {"PS Butterworth 2nd Fix L", kindOf<Passive>, "0.1", "0", 0, 0, 0},
};

class TabDesignTest : public WindowTest {
  protected:
    // Every stage's fields are filled, not only the ones the order uses, so the document check can
    // read stage 3. The radios are set before "Calc" is clicked because the calculation reads them
    // at that moment.
    void calc(const CalcCase& c, const char* fc) {
        const FormTab& t = formTab(c.topology);
        edit(t.fc).setText(fc);
        for (std::size_t stage = 0; stage < kMaxStages; ++stage) {
            edit(t.first[stage]).setText(c.first0);
            edit(t.second[stage]).setText(c.second0);
        }
        radio(t.families[c.familyIndex]).setChecked(true);
        radio(t.orders[c.orderIndex]).setChecked(true);
        radio(t.methods[c.methodIndex]).setChecked(true);
        click(t.calc);
    }
};

TEST_F(TabDesignTest, ACompletedCalcPublishesItsDesignToItsTabOnly) {
    for (const CalcCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // SetUp is run again for each case so that every case starts on a window where no tab has
        // designed. That is what makes the null checks before and after the calc meaningful.
        SetUp();
        // The spy counts designFinished emissions. Exactly one is expected per calc, carrying the
        // topology of the tab that designed.
        QSignalSpy finished(&window->feed(), &TabFeed::designFinished);
        for (const CalcCase& other : kCases) {
            EXPECT_EQ(window->feed().lastDesign(other.topology), nullptr);
        }

        calc(c, "1000");

        ASSERT_EQ(finished.count(), 1);
        EXPECT_EQ(finished.at(0).at(0).value<TopologyKind>(), c.topology);
        const TabDesign* design = window->feed().lastDesign(c.topology);
        ASSERT_NE(design, nullptr);
        EXPECT_EQ(design->topology, c.topology);
        // Method and family numbers start at 1, one above their radio indexes. For "SK Chebyshev
        // 8th", familyIndex 2 gives family 3, and order 2 << 2 = 8.
        EXPECT_EQ(static_cast<std::size_t>(design->method), c.methodIndex + 1);
        EXPECT_EQ(static_cast<std::size_t>(design->family), c.familyIndex + 1);
        EXPECT_EQ(design->order, 2 << c.orderIndex);
        EXPECT_EQ(design->request.Fc, 1000);
        EXPECT_TRUE(design->stopReason.isEmpty());
        ASSERT_TRUE(design->parts.has_value());
        EXPECT_EQ(design->parts->topology, c.topology);
        // Each stage is second order. An 8th-order design therefore has 8 / 2 = 4 stages, and a
        // 2nd-order design has 1.
        EXPECT_EQ(design->parts->stageCount(), design->order / 2);
        EXPECT_EQ(design->parts->frequencies.size(), 10000u);
        // The tab's document holds what its controls were given.
        const TabDocument& document = window->feed().document(c.topology);
        EXPECT_EQ(document.fields.fc, "1000");
        // Stage 3 was filled by calc() like every other stage. It must reach the document even
        // when the order uses fewer stages.
        EXPECT_EQ(document.fields.first[3], c.first0);
        EXPECT_EQ(document.fields.second[3], c.second0);
        EXPECT_EQ(document.family, design->family);
        EXPECT_EQ(document.order, design->order);
        EXPECT_EQ(document.method, design->method);
        EXPECT_TRUE(document.calculated);
        for (const CalcCase& other : kCases) {
            if (other.topology != c.topology) {
                EXPECT_EQ(window->feed().lastDesign(other.topology), nullptr);
            }
        }
    }
}

TEST_F(TabDesignTest, AStoppedCalcPublishesItsReasonAfterTheErrorBox) {
    for (const CalcCase& c : kCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        dialogs.errors.clear();
        // A successful calc comes first, so the stopped calc has to replace an existing design
        // rather than fill an empty slot.
        calc(c, "1000");
        // -1 means the signal was never seen. The handler records how many error boxes existed at
        // the moment designFinished fired, so 1 shows the box came before the signal.
        qsizetype boxesAtSignal = -1;
        QObject::connect(&window->feed(), &TabFeed::designFinished,
                         [&] { boxesAtSignal = dialogs.errors.size(); });

        // An fc of 0 stops the calculation. The design stored for the tab is then one without
        // parts, whose stop reason is the error box's text.
        calc(c, "0");

        ASSERT_EQ(dialogs.errors.size(), 1);
        EXPECT_EQ(boxesAtSignal, 1);
        const TabDesign* design = window->feed().lastDesign(c.topology);
        ASSERT_NE(design, nullptr);
        EXPECT_FALSE(design->parts.has_value());
        EXPECT_EQ(design->stopReason, dialogs.errors.front());
        EXPECT_EQ(design->request.Fc, 0);
        // A stopped calc clears the document's calculated flag, even though the calc before it had
        // succeeded.
        EXPECT_FALSE(window->feed().document(c.topology).calculated);
    }
}

// A document opened is shown on its tab, and calculate() calculates it as
// a "Calc" click would.
TEST_F(TabDesignTest, ADocumentGivenToATabIsShownAndCalculated) {
    // Before any case runs, the feed's documents equal a default DesignDocument.
    EXPECT_EQ(window->feed().documents(), DesignDocument{});
    for (const CalcCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // The document is built to mirror what calc() would set: family index + 1, order 2 <<
        // index, and method index + 1.
        TabDocument document;
        document.fields.fc = "2000";
        document.fields.first.fill(c.first0);
        document.fields.second.fill(c.second0);
        document.family = static_cast<FilterFamily>(c.familyIndex + 1);
        document.order = 2 << c.orderIndex;
        document.method = static_cast<int>(c.methodIndex) + 1;

        // Only this case's tab is replaced in a copy of all the documents. Tabs set by earlier
        // cases stay as they were when shown again.
        DesignDocument documents = window->feed().documents();
        documents.of(c.topology) = document;
        window->showDocuments(documents);
        window->calculate(c.topology);

        const FormTab& t = formTab(c.topology);
        EXPECT_EQ(edit(t.fc).text(), "2000");
        EXPECT_EQ(edit(t.second[2]).text(), c.second0);
        EXPECT_TRUE(radio(t.families[c.familyIndex]).isChecked());
        EXPECT_TRUE(radio(t.orders[c.orderIndex]).isChecked());
        EXPECT_TRUE(radio(t.methods[c.methodIndex]).isChecked());
        const TabDesign* design = window->feed().lastDesign(c.topology);
        ASSERT_NE(design, nullptr);
        EXPECT_EQ(design->request.Fc, 2000);
        // After calculate() the feed's document must equal the one given, except that it is now
        // marked calculated.
        document.calculated = true;
        EXPECT_EQ(window->feed().document(c.topology), document);
    }
}

// Documents put in every tab's place: only the tab whose document was
// calculated calculates it again, and its report grows as after a click.
TEST_F(TabDesignTest, DocumentsShownAreCalculatedWhereTheyWere) {
    DesignDocument documents;
    TabDocument& sallenKey = documents.of(kindOf<SallenKey>);
    sallenKey.fields.fc = "1000";
    sallenKey.fields.second.fill("1e-8");
    sallenKey.method = 2;
    // Only the Sallen-Key document is marked calculated. showDocuments alone must calculate it,
    // since no calculate() call follows.
    sallenKey.calculated = true;
    documents.of(kindOf<Passive>).fields.fc = "500";

    window->showDocuments(documents);

    const TabDesign* design = window->feed().lastDesign(kindOf<SallenKey>);
    ASSERT_NE(design, nullptr);
    EXPECT_TRUE(design->parts.has_value());
    EXPECT_FALSE(memoLines(formTab(kindOf<SallenKey>).memo).isEmpty());
    // The Passive document has an fc but is not marked calculated, so showing it fills the field
    // and designs nothing.
    EXPECT_EQ(window->feed().lastDesign(kindOf<Passive>), nullptr);
    EXPECT_EQ(edit(formTab(kindOf<Passive>).fc).text(), "500");
    // The documents read back equal those given, including the Sallen-Key's calculated flag after
    // its recalculation.
    EXPECT_EQ(window->feed().documents(), documents);
}

}  // namespace
}  // namespace tessaron::test
