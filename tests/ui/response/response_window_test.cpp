// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/response/response_window.h"

#include <gtest/gtest.h>

#include <qcustomplot.h>

#include <QCheckBox>
#include <QTableWidget>
#include <cmath>
#include <optional>
#include <string>

#include "studies/responses/size_design.h"
#include "tests/support/design_at_1khz.h"
#include "tests/ui/support/recording_dialogs.h"
#include "ui/response/response_figures.h"
#include "ui/response/seconds_text.h"
#include "ui/tab_feed/tab_feed.h"

namespace tessaron {
namespace {

// The window on its own, following a design the test sets.
class ResponseWindowTest : public ::testing::Test {
  protected:
    // The tables are filled before any test runs because design() sizes its parts from them. Every
    // design uses the same 1 kHz request.
    void SetUp() override {
        tables.Fill();
        request = testing::requestAt1kHz();
    }

    // Each call starts a fresh Sallen-Key design on the feed, sized from the fixture's own tables
    // and request. last is pointed at the design the feed returns, so a test can spoil its parts
    // or request before the window reads it.
    void design(FilterFamily family, int order) {
        const auto topology = kindOf<SallenKey>;
        last = &feed.start(TabDesign{topology,
                                     1,
                                     family,
                                     order,
                                     request,
                                     sizeDesign(tables, topology, request, 1, family, order),
                                     {}});
    }

    int seriesCount(const QCustomPlot& chart) const { return chart.graphCount(); }
    // A cell with no item gives an empty string, so a missing figure fails the comparison instead
    // of dereferencing null.
    QString figure(int row, int column) const {
        const QTableWidgetItem* item = window.figures().item(row, column);
        return item != nullptr ? item->text() : QString();
    }

    CoefficientTables tables;
    DesignRequest request;
    TabFeed feed;
    TabDesign* last = nullptr;
    // The window is declared after tables and feed because members are built in declaration order,
    // and it is constructed from both.
    ResponseWindow window{tables, feed, kindOf<SallenKey>, "Sallen-Key"};
};

// Every point of every graph is checked, and the loop stops at the first NaN or infinity in a key
// or a value. A chart with no graphs counts as finite.
bool allFinite(const QCustomPlot& chart) {
    for (int i = 0; i < chart.graphCount(); ++i) {
        const auto& data = *chart.graph(i)->data();
        for (auto it = data.constBegin(); it != data.constEnd(); ++it) {
            if (!std::isfinite(it->key) || !std::isfinite(it->value)) {
                return false;
            }
        }
    }
    return true;
}

TEST_F(ResponseWindowTest, CaptionNamesTheTab) {
    EXPECT_EQ(window.windowTitle(), QString("Tessaron — Response, Sallen-Key"));
}

// refresh runs with nothing started on the feed, so the message names the tab and both charts and
// the figures table stay empty.
TEST_F(ResponseWindowTest, BeforeTheFirstDesignItSaysSo) {
    window.refresh();
    EXPECT_EQ(window.message(),
              QString("No design yet: \"Calc\" on the Sallen-Key tab makes one."));
    EXPECT_EQ(seriesCount(window.delayChart()), 0);
    EXPECT_EQ(seriesCount(window.stepChart()), 0);
    EXPECT_EQ(window.figures().columnCount(), 0);
}

TEST_F(ResponseWindowTest, ADesignGivesOneCurvePerChartAndItsFigures) {
    design(Butterworth, 2);
    window.refresh();
    EXPECT_EQ(window.message(), QString());
    ASSERT_EQ(seriesCount(window.delayChart()), 1);
    ASSERT_EQ(seriesCount(window.stepChart()), 1);
    // Each curve is drawn with 10000 points.
    EXPECT_EQ(window.delayChart().graph(0)->dataCount(), 10000);
    EXPECT_EQ(window.stepChart().graph(0)->dataCount(), 10000);
    EXPECT_EQ(window.delayChart().graph(0)->name(), QString("Butterworth"));
    // A lone series needs no legend, so it stays hidden until the comparison adds more.
    EXPECT_FALSE(window.delayChart().legend->visible());
    // The delay at DC of a second-order stage is 1 / (Q w0) = sqrt(2) / (2 pi 1000 Hz).
    ASSERT_EQ(window.figures().columnCount(), 1);
    // Worked value: sqrt(2) / (2π·1000) = 1.41421 / 6283.19 = 225.079e-6 s, which the figures show
    // as 225.079 µs.
    EXPECT_EQ(figure(0, 0), QString("225.079 µs"));
    // Butterworth order 2 overshoots by 4.3 %.
    EXPECT_EQ(figure(3, 0), QString("4.32 %"));
}

// The comparison adds the other two families to each chart, with a legend,
// and a column of figures each; taking it away leaves the design alone again.
TEST_F(ResponseWindowTest, CompareAddsTwoSeriesPerChartAndAColumnEach) {
    // Only the design is refreshed here. Checking the box alone redraws both charts and the table,
    // and the design's own family comes first.
    design(Bessel, 4);
    window.refresh();
    window.compareBox().setChecked(true);
    for (const QCustomPlot* chart : {&window.delayChart(), &window.stepChart()}) {
        ASSERT_EQ(seriesCount(*chart), 3);
        EXPECT_EQ(chart->graph(0)->name(), QString("Bessel"));
        EXPECT_EQ(chart->graph(1)->name(), QString("Butterworth"));
        EXPECT_EQ(chart->graph(2)->name(), QString("Chebyshev"));
        EXPECT_NE(chart->graph(1)->pen().color(), chart->graph(2)->pen().color());
        EXPECT_TRUE(chart->legend->visible());
        EXPECT_EQ(chart->legend->itemCount(), 3);
        // Chebyshev's higher delay and overshoot stand whole beside Bessel's.
        bool found = false;
        const QCPRange values = chart->graph(2)->getValueRange(found);
        ASSERT_TRUE(found);
        // The axis must rise above Chebyshev's highest value, so the tallest curve is never
        // clipped.
        EXPECT_GT(chart->yAxis->range().upper, values.upper);
    }
    ASSERT_EQ(window.figures().columnCount(), 3);
    EXPECT_EQ(window.figures().horizontalHeaderItem(2)->text(), QString("Chebyshev"));
    // Unchecking drops the two compared families again, leaving one series per chart and one
    // column.
    window.compareBox().setChecked(false);
    EXPECT_EQ(seriesCount(window.delayChart()), 1);
    EXPECT_EQ(seriesCount(window.stepChart()), 1);
    EXPECT_EQ(window.figures().columnCount(), 1);
}

// Whatever the design, no curve carries a NaN or an infinity; what cannot be
// shown is said, and why.
TEST_F(ResponseWindowTest, BadDesignsSayWhyAndDrawNothingOfThem) {
    // Each case spoils the started design in place. says is only the start of the expected
    // message, and series is the number of delay curves expected.
    struct Case {
        const char* name;
        void (*spoil)(TabDesign&);
        const char* says;
        int series;
    };
    const Case cases[] = {
        {"stopped",
         [](TabDesign& d) {
             // Dropping the parts leaves no design to draw, and the message repeats the stop
             // reason set here.
             d.parts.reset();
             d.stopReason = "0 による浮動小数点数除算.";
         },
         "The last \"Calc\" stopped, so there is no design to show: 0 による浮動小数点数除算.", 0},
        {"negative part", [](TabDesign& d) { d.parts->values[2] = -d.parts->values[2]; },
         "Cannot show the delay and step response: Unit 0", 0},
        {"zero part", [](TabDesign& d) { d.parts->values[5] = 0; },
         "Cannot show the delay and step response: Unit 1", 0},
        {"negative fc", [](TabDesign& d) { d.request.Fc = -1000; },
         "Cannot show the delay and step response: fc must be a positive frequency.", 0},
    };
    // Each case starts a new Chebyshev order-4 design, so earlier spoils never carry over.
    // Comparison is turned off so that only the design's own curve could appear.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        design(Chebyshev, 4);
        c.spoil(*last);
        window.compareBox().setChecked(false);
        window.refresh();
        // A prefix match lets the message go on past the unit it names. On failure the whole
        // message is printed.
        EXPECT_TRUE(window.message().startsWith(QString::fromUtf8(c.says)))
            << window.message().toStdString();
        EXPECT_EQ(seriesCount(window.delayChart()), c.series);
        // Both charts are checked even when none of their curves should be drawn.
        EXPECT_TRUE(allFinite(window.delayChart()));
        EXPECT_TRUE(allFinite(window.stepChart()));
    }
}

// An unstable design of its own family does not hide the others.
TEST_F(ResponseWindowTest, ComparedFamiliesStandBesideAnUnshowableDesign) {
    // Negating a value of the order-4 Butterworth design makes it unshowable. Checking compare
    // with no refresh still leaves two curves, Bessel then Chebyshev, and the message names the
    // failing family.
    design(Butterworth, 4);
    last->parts->values[3] = -last->parts->values[3];
    window.compareBox().setChecked(true);
    EXPECT_EQ(seriesCount(window.delayChart()), 2);
    EXPECT_EQ(window.delayChart().graph(0)->name(), QString("Bessel"));
    EXPECT_TRUE(window.message().startsWith("Butterworth: Cannot show"))
        << window.message().toStdString();
    // The design's own column shows a dash, while the next column, Bessel's, holds a real figure.
    EXPECT_EQ(figure(0, 0), QString("—"));
    EXPECT_NE(figure(0, 1), QString("—"));
}

// Worked cases: 0.000123456789 s rounds to 123.457 µs, 1e-21 s shows as 0 s, and a negative time
// keeps its sign. The German locale writes 2,5 ms.
TEST(SecondsText, EngineeringUnits) {
    const QLocale c(QLocale::C);
    struct Case {
        double seconds;
        const char* text;
    };
    const Case cases[] = {{0, "0 s"},
                          {125e-6, "125 µs"},
                          {2.5e-3, "2.5 ms"},
                          {1.5, "1.5 s"},
                          {-3e-9, "-3 ns"},
                          {1e-21, "0 s"},
                          {0.000123456789, "123.457 µs"}};
    for (const Case& k : cases) {
        EXPECT_EQ(secondsText(k.seconds, c), QString::fromUtf8(k.text)) << k.seconds;
    }
    EXPECT_EQ(secondsText(2.5e-3, QLocale(QLocale::German)), QString("2,5 ms"));
}

TEST(ResponseFigures, TimesNotReachedAndPeaksAtDc) {
    // figureTexts gives one text per figure name. The last two entries here are empty, and the
    // last of them is expected to read "not reached".
    DelayAndStep shown{{{}, 1e-3, 1e-3, 0}, {}, 1, {0.0, 2e-3, std::nullopt, std::nullopt}};
    const QStringList texts = figureTexts(shown, QLocale(QLocale::C));
    ASSERT_EQ(texts.size(), figureNames().size());
    EXPECT_EQ(texts[2], QString("DC"));
    EXPECT_EQ(texts[3], QString("0.00 %"));
    EXPECT_EQ(texts[4], QString("2 ms"));
    EXPECT_EQ(texts[5], QString("not reached"));
}

}  // namespace
}  // namespace tessaron
