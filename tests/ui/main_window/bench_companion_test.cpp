// SPDX-License-Identifier: GPL-3.0-or-later

// The Noise and Levels window as the main window opens it: its fields are
// the tab's document, it follows the tab's "Calc", and it saves its tables.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QMenu>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <memory>
#include <set>

#include "document/design_file.h"
#include "tests/ui/support/window_test.h"
#include "ui/build_window/build_window.h"
#include "ui/build_window/opamp_group.h"
#include "ui/charts/context_menu.h"
#include "ui/noise_levels/noise_levels_window.h"
#include "ui/opamp_part/part_group.h"
#include "ui/tab_feed/tab_feed.h"

namespace tessaron::test {
namespace {

// The shortcut every tab's "Noise and Levels…" item must carry; the first test also requires that
// exactly one of the main window's actions has it.
const QKeySequence kShortcut(Qt::CTRL | Qt::SHIFT | Qt::Key_N);

class BenchCompanion : public WindowTest {
  protected:
    // The user's list of parts stays out of the user's own data.
    void SetUp() override {
        // Test mode is switched on before the base SetUp builds the window, so that anything it
        // reads or writes through QStandardPaths while being built already goes to Qt's test
        // locations.
        QStandardPaths::setTestModeEnabled(true);
        WindowTest::SetUp();
    }
    void TearDown() override { QStandardPaths::setTestModeEnabled(false); }

    // Fills the tab's fields with three texts, in the order fill takes them, and presses its Calc.
    // The posted events are then delivered, so that any update the calculation queued reaches the
    // open companions before a test looks at them.
    void calc(const FormTab& t) const {
        fill(t, {"1000", "10000", "10e-9"});
        click(t.calc);
        QCoreApplication::sendPostedEvents();
    }
    // Fetched again on each call from the window's feed by the tab's topology, so each check reads
    // the document as it is at that moment.
    const TabDocument& document(const FormTab& t) const {
        return window->feed().document(t.topology);
    }
};

TEST_F(BenchCompanion, OpensFromEachTabsMenuWithItsOwnShortcut) {
    // A multiset keeps duplicates, so the count below is 1 only when no other action shares the
    // shortcut.
    std::multiset<QString> shortcuts;
    for (const QAction* action : window->actions()) {
        shortcuts.insert(action->shortcut().toString());
    }
    EXPECT_EQ(shortcuts.count(kShortcut.toString()), 1u);
    const auto& pages = named<QTabWidget>("PageControl1");
    for (const FormTab& t : kFormTabs) {
        // The menu is owned here and deleted at the end of each pass; the point (5, 5) lies inside
        // the tab's memo.
        std::unique_ptr<QMenu> menu(createContextMenu(named<QWidget>(t.memo), QPoint(5, 5)));
        QAction* item = actionNamed(*menu, "Noise and Levels…");
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->shortcut(), kShortcut);
        item->trigger();
        // After the item is triggered, the companion windows must hold a bench window for this
        // tab.
        const NoiseLevelsWindow* shown = window->companions().bench(t.topology);
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->isVisible());
        // The title ends with the tab's own text, so windows opened from different tabs can be
        // told apart.
        EXPECT_EQ(shown->windowTitle(), "Tessaron — Noise and Levels, " +
                                            pages.tabText(pages.indexOf(&named<QWidget>(t.page))));
    }
}

TEST_F(BenchCompanion, SaysThereIsNoDesignThenFollowsTheCalc) {
    const FormTab& t = formTab(kindOf<SallenKey>);
    // Shown before any Calc, it must say in its message that there is no design, and its margins
    // table must have no rows.
    NoiseLevelsWindow& bench = window->companions().showBench(t.topology);
    EXPECT_FALSE(bench.study().message.empty());
    EXPECT_EQ(bench.margins().rowCount(), 0);
    // Calc is pressed after the window is already open, so the window must follow the tab without
    // being opened again.
    calc(t);
    EXPECT_TRUE(bench.study().message.empty()) << bench.study().message;
    // One op-amp in the 2nd-order design, four checks of it.
    EXPECT_EQ(bench.margins().rowCount(), 4);
    EXPECT_GT(bench.shares().rowCount(), 0);
    EXPECT_FALSE(bench.summary().isEmpty());
    EXPECT_GT(bench.noiseChart().graph(0)->dataCount(), 0);
}

TEST_F(BenchCompanion, ItsFieldsAreTheTabsDocument) {
    const FormTab& t = formTab(kindOf<MultipleFeedback>);
    calc(t);
    NoiseLevelsWindow& bench = window->companions().showBench(t.topology);
    // A text the window cannot use is still written to the document exactly as typed. Only the
    // field's said() text complains, and the shares table is emptied.
    bench.field("noise-temperature-c").setText("-300");
    EXPECT_EQ(document(t).bench.temperature, "-300");
    EXPECT_FALSE(bench.said("noise-temperature-c").isEmpty());
    EXPECT_EQ(bench.shares().rowCount(), 0);

    // The part group's fields behave in the same way: "fast" is kept in the document as typed, and
    // a complaint appears beside the field.
    bench.part().field("slew-rate").setText("fast");
    EXPECT_EQ(document(t).circuit.opAmp.slewRate, "fast");
    EXPECT_FALSE(bench.part().said("slew-rate").isEmpty());

    // A design opened shows its texts.
    DesignDocument opened = window->feed().documents();
    opened.of(t.topology).bench.inputAmplitude = "250 mV";
    opened.of(t.topology).circuit.opAmp.slewRate = "13";
    QTemporaryDir folder;
    QFile file(folder.filePath("opened.tessaron"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(designFileText(opened)));
    file.close();
    ASSERT_TRUE(window->openDesignFile(file.fileName()));
    EXPECT_EQ(bench.field("level-input-amplitude").text(), "250 mV");
    EXPECT_EQ(bench.part().field("slew-rate").text(), "13");
    EXPECT_TRUE(bench.part().said("slew-rate").isEmpty());
}

TEST_F(BenchCompanion, APartPickedBecomesTheTabsPart) {
    const FormTab& t = formTab(kindOf<SallenKey>);
    calc(t);
    NoiseLevelsWindow& bench = window->companions().showBench(t.topology);
    QComboBox& picker = bench.part().picker();
    ASSERT_GT(picker.count(), 1);
    const QString name = picker.itemText(1);
    // setCurrentIndex alone does not emit activated, because Qt emits it only for a user's choice,
    // so the test emits it to act as the user picking.
    picker.setCurrentIndex(1);
    Q_EMIT picker.activated(1);
    EXPECT_EQ(QString::fromStdString(document(t).circuit.opAmp.name), name);
    // Picking a part fills the document with the part's figures, not only its name.
    EXPECT_FALSE(document(t).circuit.opAmp.gbw.empty());
    EXPECT_FALSE(bench.part().field("slew-rate").text().isEmpty());
    // The list names the part picked, and so does the Build window's.
    EXPECT_EQ(picker.currentText(), name);
    BuildWindow& build = window->companions().showBuild(t.topology);
    // The Build window, opened after the pick, must name the same part in its own picker.
    EXPECT_EQ(build.opAmp().part()->picker().currentText(), name);
}

// A starter that states neither A0 nor the input capacitance leaves the
// Build window's circuit standing: both are taken at their defaults and
// said so, and the netlist can be saved.
TEST_F(BenchCompanion, AStarterPartNotGivingEveryFigureKeepsTheCircuit) {
    const FormTab& t = formTab(kindOf<MultipleFeedback>);
    calc(t);
    BuildWindow& build = window->companions().showBuild(t.topology);
    // Build is switched to AsBuilt first, so the part picked afterwards has to keep that circuit's
    // netlist ready.
    build.findChild<QRadioButton*>("AsBuilt")->click();
    NoiseLevelsWindow& bench = window->companions().showBench(t.topology);
    QComboBox& picker = bench.part().picker();
    // The assertion "greater than 0" catches the -1 that findText returns for an unlisted name and
    // also rules out the first entry.
    const int ad797 = picker.findText("AD797");
    ASSERT_GT(ad797, 0);
    picker.setCurrentIndex(ad797);
    Q_EMIT picker.activated(ad797);

    // An empty A0 in the document stands for a figure the part does not give. The Build window
    // then reports it as "Not given" and still takes it at its default.
    EXPECT_EQ(document(t).circuit.opAmp.dcGainDb, "");
    EXPECT_TRUE(build.netlistReady());
    EXPECT_TRUE(build.opAmp().said("a0-db").startsWith("Not given"));
    EXPECT_TRUE(build.opAmp().said("input-capacitance-pf").startsWith("Not given"));
    EXPECT_EQ(build.opAmp().field("gbw").text(), "110 MHz");
}

TEST_F(BenchCompanion, SavesItsTablesAsCsv) {
    const FormTab& t = formTab(kindOf<SallenKey>);
    calc(t);
    NoiseLevelsWindow& bench = window->companions().showBench(t.topology);
    QTemporaryDir folder;
    const QString path = folder.filePath("tables.csv");
    // Queues the path that the next save dialog will return. The saved bytes must match
    // study().csv exactly.
    dialogs.answer(path);
    click("SaveTables");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().toStdString(), bench.study().csv);
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

TEST_F(BenchCompanion, SavesTheNoiseNetlistOrSaysWhyThereIsNone) {
    const FormTab& t = formTab(kindOf<MultipleFeedback>);
    // Opened before any Calc, there is nothing to write, so the click must produce exactly one
    // error with the reason after the prefix.
    window->companions().showBench(t.topology);
    click("SaveNoiseNetlist");
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(dialogs.errors.front().startsWith("Cannot write the noise netlist: No design yet"))
        << dialogs.errors.front().toStdString();

    calc(t);
    QTemporaryDir folder;
    const QString path = folder.filePath("noise.cir");
    dialogs.answer(path);
    click("SaveNoiseNetlist");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The netlist must contain a SPICE .noise analysis of v(out) against the source VIN at 400
    // points per decade.
    EXPECT_TRUE(file.readAll().contains("\n.noise v(out) VIN dec 400 "));
    // The count is still 1, which means the successful save added no error.
    EXPECT_EQ(dialogs.errors.size(), 1);
}

}  // namespace
}  // namespace tessaron::test
