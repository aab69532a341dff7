// SPDX-License-Identifier: GPL-3.0-or-later

// The Build window's fields of the best fit's bounds: a typed bound is an
// edit of the tab's document, one undo step, and one that cannot be used is
// said beside its field and kept from the document.
#include <QLineEdit>
#include <QUndoStack>

#include "tests/ui/build_window/build_window_fixture.h"

namespace tessaron::test {
namespace {

class BoundsFieldsTest : public BuildWindowTest {
  protected:
    BuildWindow& opened(const BuildTab& t) {
        calc(t, "1000", t.first0);
        return window->companions().showBuild(t.topology);
    }
    static QLineEdit& field(const BuildWindow& build, const char* key) {
        return *build.findChild<QLineEdit*>(key);
    }
    static QString said(const BuildWindow& build, const char* key) {
        return text(build, (std::string(key) + "Said").c_str());
    }
    // Typed by keys over what the field held, then confirmed.
    static void type(QLineEdit& edit, const char* typed) {
        edit.selectAll();
        QTest::keyClick(&edit, Qt::Key_Backspace);
        QTest::keyClicks(&edit, typed);
        QTest::keyClick(&edit, Qt::Key_Return);
    }
    const PartBounds& bounds(const BuildTab& t) const {
        return window->feed().document(t.topology).build.bounds;
    }
};

TEST_F(BoundsFieldsTest, ATypedBoundIsOneStepThatUndoReturnsToItsField) {
    const BuildTab& mf = kTabs[0];
    BuildWindow& build = opened(mf);
    QUndoStack& stack = window->feed().undoStack(mf.topology);
    const int steps = stack.count();
    QLineEdit& least = field(build, "resistors-least");
    ASSERT_EQ(least.text(), "1 kΩ");
    type(least, "10k");
    EXPECT_EQ(bounds(mf).resistors, (PartRange{10e3, 100e3}));
    EXPECT_EQ(build.choices().bounds, bounds(mf));
    EXPECT_EQ(stack.count(), steps + 1);
    EXPECT_EQ(least.text(), "10k");  // as typed while it reads as the bound
    EXPECT_EQ(said(build, "resistors-least"), "");
    stack.undo();
    EXPECT_EQ(bounds(mf).resistors, (PartRange{1e3, 100e3}));
    EXPECT_EQ(least.text(), "1 kΩ");
    stack.redo();
    EXPECT_EQ(least.text(), "10 kΩ");
    type(field(build, "capacitors-most"), "4.7u");
    EXPECT_EQ(bounds(mf).capacitors, (PartRange{100e-12, 4.7e-6}));
    EXPECT_EQ(stack.count(), steps + 2);
}

TEST_F(BoundsFieldsTest, ATextThatCannotBeUsedIsSaidAndTheDocumentKeepsItsBounds) {
    const std::string range =
        "The bounds of the resistors are not a range of positive values from the least to the "
        "most.";
    const struct {
        const char* key;
        const char* typed;
        std::string said;
    } cases[] = {
        {"capacitors-most", "lots", "Not a capacitance: type one as 100p or 1 µF."},
        {"resistors-least", "", "Not a resistance: type one as 1k or 100 kΩ."},
        {"resistors-most", "100", range},
        {"resistors-least", "-5k", range},
    };
    const BuildTab& mf = kTabs[0];
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        BuildWindow& build = opened(mf);
        const BuildChoices before = window->feed().document(mf.topology).build;
        const int steps = window->feed().undoStack(mf.topology).index();
        const QString summary = text(build, "Summary");
        type(field(build, c.key), c.typed);
        EXPECT_EQ(said(build, c.key).toStdString(), c.said);
        EXPECT_EQ(field(build, c.key).text(), c.typed);
        EXPECT_EQ(window->feed().document(mf.topology).build, before);
        EXPECT_EQ(window->feed().undoStack(mf.topology).index(), steps);
        EXPECT_EQ(text(build, "Summary"), summary);
        // Another kind's bound typed leaves the field as it stands, said and all.
        const bool capacitor = std::string(c.key).starts_with("capacitors");
        type(field(build, capacitor ? "resistors-least" : "capacitors-least"),
             capacitor ? "2k" : "220p");
        EXPECT_EQ(window->feed().undoStack(mf.topology).index(), steps + 1);
        EXPECT_EQ(said(build, c.key).toStdString(), c.said);
        EXPECT_EQ(field(build, c.key).text(), c.typed);
        // The document changed by undo: every field shows its bound again.
        window->feed().undoStack(mf.topology).undo();
        for (const BoundField& f : boundFields(mf.topology)) {
            SCOPED_TRACE(f.key);
            EXPECT_EQ(field(build, f.key.data()).text().toStdString(),
                      boundFieldText(before.bounds, f, "."));
            EXPECT_EQ(said(build, f.key.data()), "");
        }
    }
}

TEST_F(BoundsFieldsTest, OnlyThePassiveTabBoundsItsInductors) {
    for (const BuildTab& t : kTabs) {
        SCOPED_TRACE(t.caption);
        BuildWindow& build = opened(t);
        const bool passive = t.topology == kindOf<Passive>;
        EXPECT_EQ(build.findChild<QLineEdit*>("inductors-most") != nullptr, passive);
        EXPECT_EQ(field(build, "resistors-least").text(), passive ? "1 Ω" : "1 kΩ");
        EXPECT_EQ(field(build, "capacitors-most").text(), passive ? "100 µF" : "1 µF");
        if (passive) {
            type(field(build, "inductors-most"), "10m");
            EXPECT_EQ(bounds(t).inductors, (PartRange{1e-6, 10e-3}));
        }
    }
}

TEST_F(BoundsFieldsTest, TheSummarySaysWhatTheBestFitCouldNotFitWithinTheBounds) {
    const BuildTab& mf = kTabs[0];
    BuildWindow& build = opened(mf);
    build.findChild<QComboBox*>("Rounding")->setCurrentIndex(1);  // "Best fit"
    const QString refused = "each part's nearest standard value: within the bounds (";
    EXPECT_FALSE(text(build, "Summary").contains(refused));
    // Capacitors this large want resistors of ohms, below the resistors' bounds.
    type(field(build, "capacitors-least"), "1u");
    EXPECT_TRUE(text(build, "Summary")
                    .contains(refused + "resistors 1 kΩ to 100 kΩ, capacitors 1 µF to 1 µF) "
                                        "no standard values come as close."))
        << text(build, "Summary").toStdString();
}

// A locale with another decimal separator: a bound typed with the old one
// is written anew with the new one, as it would no longer read; a field
// saying why it is not used keeps its text and what it says.
TEST_F(BoundsFieldsTest, ANewDecimalSeparatorWritesTheBoundsAnew) {
    const BuildTab& mf = kTabs[0];
    BuildWindow& build = opened(mf);
    type(field(build, "resistors-most"), "2.2k");
    type(field(build, "capacitors-least"), "lots");
    const QString lots = said(build, "capacitors-least");
    ASSERT_FALSE(lots.isEmpty());
    const PartBounds before = bounds(mf);

    window->setDecimalSeparatorSource([] { return QString(","); });
    QEvent change(QEvent::LocaleChange);
    QCoreApplication::sendEvent(window.get(), &change);

    EXPECT_EQ(field(build, "resistors-most").text(), "2,2 kΩ");
    EXPECT_EQ(said(build, "resistors-most"), "");
    EXPECT_EQ(field(build, "resistors-least").text(), "1 kΩ");
    EXPECT_EQ(field(build, "capacitors-least").text(), "lots");
    EXPECT_EQ(said(build, "capacitors-least"), lots);
    EXPECT_EQ(bounds(mf), before);
}

}  // namespace
}  // namespace tessaron::test
