// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/design_path/design_path_window.h"

#include <gtest/gtest.h>

#include <qcustomplot.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QUndoStack>

#include "ui/tab_feed/tab_feed.h"

namespace tessaron {
namespace {

// The window on its own, following a feed whose tab has an fc and an Rx.
class DesignPathWindowTest : public ::testing::Test {
  protected:
    DesignPathWindowTest() { typeTabFields("1000", "10000"); }

    void typeTabFields(const std::string& fc, const std::string& rx) {
        TabEdit typed{"fields"};
        typed.fields = feed.document(kSallenKey).fields;
        typed.fields->fc = fc;
        typed.fields->first[0] = rx;
        feed.edit(kSallenKey, std::move(typed));
    }
    void choose(std::string_view key, const QString& name) const {
        QComboBox& box = *window.box(key);
        const int index = box.findData(name);
        ASSERT_GE(index, 0) << name.toStdString();
        box.setCurrentIndex(index);
        Q_EMIT box.activated(index);
    }
    int points() const { return window.chart().graph(0)->data()->size(); }
    int stageRows() const { return window.stages().rowCount(); }

    static constexpr TopologyKind kSallenKey = kindOf<SallenKey>;
    TabFeed feed;
    DesignPathWindow window{feed, kSallenKey, "Sallen-Key"};
};

// The tab's fields are the design's fc and fixed part: an edit of them on
// the tab is followed at once, a bad one said beside the tab's figures.
TEST_F(DesignPathWindowTest, FollowsTheTabsFieldsAndShowsTheDesign) {
    EXPECT_EQ(window.windowTitle(), QString("Tessaron — Design Path, Sallen-Key"));
    EXPECT_EQ(points(), 10000);
    EXPECT_EQ(window.delayChart().graph(0)->data()->size(), 10000);
    EXPECT_EQ(window.stepChart().graph(0)->data()->size(),
              static_cast<int>(window.study().stepValues.size()));
    EXPECT_GT(window.study().stepValues.size(), 1000U);
    EXPECT_EQ(stageRows(), 2);
    EXPECT_FALSE(window.report().toPlainText().isEmpty());
    EXPECT_TRUE(window.message().isEmpty());

    typeTabFields("0", "10000");
    EXPECT_FALSE(window.problem("fc").isEmpty());
    EXPECT_FALSE(window.message().isEmpty());
    EXPECT_EQ(points(), 0);
    EXPECT_EQ(window.delayChart().graph(0)->data()->size(), 0);
    EXPECT_EQ(window.stepChart().graph(0)->data()->size(), 0);
    EXPECT_EQ(stageRows(), 0);
    EXPECT_TRUE(window.report().toPlainText().isEmpty());

    typeTabFields("1000", "ten");
    EXPECT_TRUE(window.problem("fc").isEmpty());
    EXPECT_EQ(window.problem("given"), QString("Cannot convert RX."));
}

// What is typed is an edit of the tab's document, one step of its undo
// stack; undone, the field and the design go back.
TEST_F(DesignPathWindowTest, TypingEditsTheDocumentAndUndoTakesItBack) {
    QLineEdit& order = *window.line("order");
    order.setText("7");
    EXPECT_EQ(feed.document(kSallenKey).designPath.order, "7");
    EXPECT_EQ(stageRows(), 4);
    feed.endTyping(kSallenKey);
    feed.undoStack(kSallenKey).undo();
    EXPECT_EQ(order.text(), QString("4"));
    EXPECT_EQ(stageRows(), 2);

    order.setText("13");
    EXPECT_FALSE(window.problem("order").isEmpty());
    EXPECT_TRUE(window.problem("family").isEmpty());
    EXPECT_EQ(points(), 0);
}

// A choice is offered in words and kept by its name; the fields the family
// does not read are greyed, and the zeros of a family with them are marked.
TEST_F(DesignPathWindowTest, ChoicesEditTheDocumentAndGreyWhatTheyDoNotRead) {
    EXPECT_EQ(window.box("family")->currentText(), QString("Butterworth"));
    EXPECT_FALSE(window.line("ripple-db")->isEnabled());
    EXPECT_FALSE(window.line("stop-attenuation-db")->isEnabled());

    choose("family", "elliptic");
    EXPECT_EQ(feed.document(kSallenKey).designPath.family, "elliptic");
    EXPECT_TRUE(window.line("ripple-db")->isEnabled());
    EXPECT_TRUE(window.line("stop-attenuation-db")->isEnabled());
    EXPECT_EQ(window.chart().itemCount(), 2);

    feed.undoStack(kSallenKey).undo();
    EXPECT_EQ(window.box("family")->currentText(), QString("Butterworth"));
    EXPECT_EQ(window.chart().itemCount(), 0);
}

// The series of the tab's Build choices are followed: the standard values'
// curve and what is said of it come and go with them.
TEST_F(DesignPathWindowTest, FollowsTheSeriesOfTheTabsBuildChoices) {
    const auto standardPoints = [this] { return window.chart().graph(1)->data()->size(); };
    EXPECT_EQ(standardPoints(), 10000);
    EXPECT_TRUE(window.standardSummary().contains("E24"));

    TabEdit exact{"series"};
    exact.build = feed.document(kSallenKey).build;
    exact.build->series = {Series::Exact, Series::Exact};
    feed.edit(kSallenKey, std::move(exact));
    EXPECT_EQ(standardPoints(), 0);
    EXPECT_TRUE(window.standardSummary().isEmpty());
    EXPECT_EQ(points(), 10000);
}

}  // namespace
}  // namespace tessaron
