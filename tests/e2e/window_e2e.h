// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The window on a real X server, driven through each tab.
#include "tests/e2e/window_e2e_tabs.h"

namespace tessaron::e2e {

// One modal box a calculation is expected to show. expectBoxes matches the boxes in order by text,
// then checks this icon and memo, the report lines the recorded box carries from the moment it was
// shown.
struct ExpectedBox {
    QString text;
    QMessageBox::Icon icon;
    QStringList memo;
};

// Gain and phase points of one chart pair. They are read from the window's series by charted or
// from a window-free engine run by engineSweep, so the two can be compared point by point.
struct Sweep {
    std::vector<PlotPoint> gain;
    std::vector<PlotPoint> phase;
};

// Each instance runs on its own new main window with the parameter's tab current, and a BoxCloser
// that records the boxes the tests then judge.
class WindowE2e : public ::testing::TestWithParam<TabUnderTest> {
  protected:
    // The window must be exposed before the closer is made and the tab is clicked. The closer's
    // callback reads this tab's memo, and the tab is found by the index of its page widget so it
    // is chosen with the mouse as a user would.
    void SetUp() override {
        window_ = std::make_unique<TFormMain>();
        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
        closer_ = std::make_unique<BoxCloser>([this] { return memoLines(); });
        auto& pages = named<QTabWidget>("PageControl1");
        clickTab(pages, pages.indexOf(&named<QWidget>(tab().form.page)));
    }

    // The closer goes before the window its callback reads.
    // ABuildWindowChoiceIsThereInTheNextWindow calls TearDown and SetUp itself to get a second,
    // fresh window in one test.
    void TearDown() override {
        closer_.reset();
        window_.reset();
    }

    const TabUnderTest& tab() const { return GetParam(); }

    // A missing control is recorded as a failure and then thrown, so the test stops instead of
    // dereferencing null. The lookup only searches under the main window.
    template <typename Widget>
    Widget& named(const QString& name) const {
        auto* widget = window_->findChild<Widget*>(name);
        if (widget == nullptr) {
            ADD_FAILURE() << "no control named " << name.toStdString();
            throw std::runtime_error("missing control");
        }
        return *widget;
    }

    // A companion window's field emptied and typed into as a user would.
    static void retype(QLineEdit& edit, const QString& text) {
        QTest::mouseClick(&edit, Qt::LeftButton);
        QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&edit, Qt::Key_Backspace);
        QTest::keyClicks(&edit, text);
        ASSERT_EQ(edit.text(), text);
    }

    // The click lands on the centre of the tab's rectangle, so the switch takes the user's mouse
    // path rather than setting the index.
    static void clickTab(QTabWidget& notebook, int index) {
        QTabBar* bar = notebook.tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(index).center());
        ASSERT_EQ(notebook.currentIndex(), index);
    }

    // Field 0 is "fc", then stage 0's first and second field, stage 1's...
    void type(int field, const QString& text) {
        // Fields 1 and 2 are on stage page 0, 3 and 4 on page 1, and so on: field 5 gives (5 - 1)
        // / 2 = 2. The stage page is made current before the click; field 0, fc, needs no page.
        if (field > 0) {
            clickTab(named<QTabWidget>(tab().form.stageNotebook), (field - 1) / 2);
        }
        // field is an index into the tab's field names; the tests use 0 to 8, fc plus two fields
        // for each of four stages.
        auto& edit = named<QLineEdit>(fieldNames(tab().form)[static_cast<std::size_t>(field)]);
        QTest::mouseClick(&edit, Qt::LeftButton);
        QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&edit, Qt::Key_Backspace);
        QTest::keyClicks(&edit, text);
        ASSERT_EQ(edit.text(), text);
    }

    // The stage 0 field that the tab's design method reads.
    int givenField() const { return tab().method == 1 ? 1 : 2; }

    void choose(const char* radio) {
        auto& button = named<QRadioButton>(radio);
        QTest::mouseClick(&button, Qt::LeftButton);
        ASSERT_TRUE(button.isChecked());
    }

    // Family, 8th order, method and stage 0's value of the tab's design.
    void setUpDesign() {
        // family and method are 1-based in TabUnderTest, so family 3 picks families[2]. orders[2]
        // is the 8th order: the requirements test maps orders 2, 4 and 8 to 0, 1 and 2.
        choose(tab().form.families[static_cast<std::size_t>(tab().family - 1)]);
        choose(tab().form.orders[2]);
        choose(tab().form.methods[static_cast<std::size_t>(tab().method - 1)]);
        type(givenField(), tab().givenValue);
    }

    void calc() {
        // Called before the click, so the boxes expectBoxes reads afterwards are this
        // calculation's; a second calc with no boxes passes after a stopped one.
        closer_->forget();
        QTest::mouseClick(&named<QPushButton>(tab().form.calc), Qt::LeftButton);
        // The control word is read after the click returns, that is, after every modal box was
        // answered.
        EXPECT_TRUE(x87::sameControlWord(x87::readControlWord(), kProgramWord))
            << std::hex << x87::readControlWord();
    }

    // The tab's design at fc 1 kHz, calculated without a box.
    void calcTheDesign() {
        // fc 1000 is the frequency the tab's stored report and engineSweep both assume.
        setUpDesign();
        type(0, "1000");
        calc();
        expectBoxes({});
    }

    // Ctrl+key where the user's focus is, in the main window.
    void pressCtrlOnTheWindow(Qt::Key key) {
        // The key goes to QApplication::focusWidget(), so the main window must be active first or
        // the shortcut could reach another window.
        window_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
        QTest::keyClick(QApplication::focusWidget(), key, Qt::ControlModifier);
    }

    QStringList memoLines() const {
        const QString text = named<QPlainTextEdit>(tab().form.memo).toPlainText();
        // An empty memo gives an empty list, not the one empty string split would give, so it
        // compares equal to {} and to header().
        return text.isEmpty() ? QStringList{} : text.split('\n');
    }

    Sweep charted() const {
        Sweep sweep;
        for (auto [series, points] :
             {std::pair{&window_->gainSeries(tab().form.topology), &sweep.gain},
              std::pair{&window_->phaseSeries(tab().form.topology), &sweep.phase}}) {
            // Each graph's data is copied in container order, the gain series into gain and the
            // phase series into phase.
            const QCPGraphDataContainer& data = *series->graph().data();
            for (auto it = data.constBegin(); it != data.constEnd(); ++it) {
                points->push_back({it->key, it->value});
            }
        }
        return sweep;
    }

    // The tab's design run by the engine alone, into series that only store.
    Sweep engineSweep() const {
        // Builds the same request with no window controls: fc "1000" and the tab's given value in
        // stage 0's field of the method. The window's MathLib1 is shared, and runDesign is asked
        // for order 8.
        CoefficientTables tables;
        tables.Fill();
        DesignRequest request;
        FieldTexts fields;
        fields.fc = "1000";
        (givenField() == 1 ? fields.first[0] : fields.second[0]) = tab().givenValue;
        testing::RecordingMessages messages;
        testing::RecordingReport report;
        testing::StoredSeries gain;
        testing::StoredSeries phase;
        const DesignEngine engine{*window_->MathLib1, tables, request, "."};
        const DesignTab design{tab().form.topology,
                               [&] {
                                   readRequest(stageFieldsOf(tab().form.topology), fields, ".",
                                               request, messages);
                               },
                               report,
                               {gain, phase}};
        runDesign(engine, design, tab().method, tab().family, 8);
        return {gain.points, phase.points};
    }

    void expectBoxes(const std::vector<ExpectedBox>& expected) const {
        const std::vector<ShownBox>& shown = closer_->boxes();
        QStringList shownTexts;
        for (const ShownBox& box : shown) {
            shownTexts << box.text;
        }
        QStringList expectedTexts;
        for (const ExpectedBox& box : expected) {
            expectedTexts << box.text;
        }
        // Texts are compared as whole lists first, so a missing, extra or reordered box fails in
        // one message and the helper returns before the loop indexes expected.
        ASSERT_EQ(shownTexts, expectedTexts);
        for (std::size_t i = 0; i < shown.size(); ++i) {
            SCOPED_TRACE(shownTexts[static_cast<qsizetype>(i)].toStdString());
            EXPECT_EQ(shown[i].icon, expected[i].icon);
            EXPECT_EQ(shown[i].title, "Tessaron");
            EXPECT_EQ(shown[i].buttons, 1);
            EXPECT_EQ(shown[i].memo, expected[i].memo);
            // Every box must have run under the program's control word, not only the code after
            // the calculation.
            EXPECT_TRUE(x87::sameControlWord(shown[i].controlWord, kProgramWord))
                << std::hex << shown[i].controlWord;
        }
    }

    // Demands exact equality with no tolerance on all 10000 gain and phase points; the first
    // mismatch stops the check with its index k.
    void expectChartsOfTheDesign() const {
        const Sweep shown = charted();
        const Sweep expected = engineSweep();
        ASSERT_EQ(shown.gain.size(), 10000u);
        ASSERT_EQ(shown.phase.size(), 10000u);
        ASSERT_EQ(expected.gain.size(), 10000u);
        for (std::size_t k = 0; k < 10000u; ++k) {
            ASSERT_EQ(shown.gain[k].x, expected.gain[k].x) << k;
            ASSERT_EQ(shown.gain[k].y, expected.gain[k].y) << k;
            ASSERT_EQ(shown.phase[k].x, expected.phase[k].x) << k;
            ASSERT_EQ(shown.phase[k].y, expected.phase[k].y) << k;
        }
    }

    std::unique_ptr<TFormMain> window_;
    std::unique_ptr<BoxCloser> closer_;
};

}  // namespace tessaron::e2e
