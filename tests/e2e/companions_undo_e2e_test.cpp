// SPDX-License-Identifier: GPL-3.0-or-later

// A newcomer's first steps with Build and Noise and Levels open side by side
// on a real X server, after an 8th-order "Calc": "Real" clicked and a GBW
// typed in Build moves the noise figures, a starter part picked from the
// list in Noise and Levels leaves Build's netlist ready, and Ctrl+Z pressed
// where the focus is takes both windows back to what they first showed.
#include <QComboBox>
#include <QLabel>
#include <QListView>
#include <QRadioButton>
#include <QTableWidget>

#include "tests/e2e/window_e2e.h"
#include "tests/support/band_wait.h"
#include "ui/noise_levels/noise_levels_window.h"
#include "ui/opamp_part/part_group.h"

namespace tessaron::e2e {
namespace {

QStringList cells(const QTableWidget& table) {
    QStringList texts;
    for (int row = 0; row < table.rowCount(); ++row) {
        for (int column = 0; column < table.columnCount(); ++column) {
            const QTableWidgetItem* item = table.item(row, column);
            texts << (item == nullptr ? QString() : item->text());
        }
    }
    return texts;
}

// What the two windows show that the steps may change.
struct Shown {
    QString buildTable;
    QString buildStatus;
    bool real = false;
    bool netlist = false;
    QStringList buildFields;
    QString benchSummary;
    QString benchMessage;
    QStringList margins;
    QStringList shares;
    QString part;
    QStringList benchFields;

    bool operator==(const Shown&) const = default;
};

void PrintTo(const Shown& shown, std::ostream* out) {
    *out << "Build table:\n"
         << shown.buildTable.toStdString()
         << "\nNoise and Levels: " << shown.benchSummary.toStdString() << " part "
         << shown.part.toStdString();
}

constexpr std::array<const char*, 3> kOpenLoop{"gbw", "a0-db", "input-capacitance-pf"};
constexpr std::array<const char*, 4> kBenchPart{"slew-rate", "en", "positive-rail",
                                                "negative-rail"};

class CompanionsUndoE2e : public WindowE2e {
  protected:
    // Once Build's tolerance band is back, which its summary counts.
    Shown shown() const {
        EXPECT_TRUE(QTest::qWaitFor([this] { return !build_->bandRunning(); }, test::kBandWaitMs));
        Shown s;
        s.buildTable = build_->tableText();
        s.buildStatus = build_->findChild<QLabel*>("Status")->text();
        s.real = build_->findChild<QRadioButton*>("AsBuilt")->isChecked();
        s.netlist = build_->findChild<QPushButton*>("SaveNetlist")->isEnabled();
        for (const char* key : kOpenLoop) {
            s.buildFields << build_->opAmp().field(key).text() << build_->opAmp().said(key);
        }
        s.benchSummary = bench_->summary();
        s.benchMessage = bench_->findChild<QLabel*>("BenchMessage")->text();
        s.margins = cells(bench_->margins());
        s.shares = cells(bench_->shares());
        s.part = bench_->part().picker().currentText();
        for (const char* key : kBenchPart) {
            s.benchFields << bench_->part().field(key).text() << bench_->part().said(key);
        }
        return s;
    }

    // Every text said beside a field of either window reads as no refusal.
    void expectNoFieldRefused() const {
        QStringList said;
        for (const char* key : kOpenLoop) {
            said << build_->opAmp().said(key);
        }
        for (const char* key : kBenchPart) {
            said << bench_->part().said(key);
        }
        for (const TextField<BenchTexts>& field : benchFields()) {
            said << bench_->said(field.key);
        }
        for (const QString& text : said) {
            EXPECT_FALSE(text.contains("not a number", Qt::CaseInsensitive)) << text.toStdString();
            EXPECT_FALSE(text.contains("cannot", Qt::CaseInsensitive)) << text.toStdString();
        }
    }

    void activate(QWidget& window) const {
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    BuildWindow* build_ = nullptr;
    NoiseLevelsWindow* bench_ = nullptr;
};

TEST_P(CompanionsUndoE2e, RealGbwAndAStarterPartThenCtrlZBackToTheStart) {
    calcTheDesign();
    pressCtrlOnTheWindow(Qt::Key_B);
    build_ = window_->companions().build(tab().form.topology);
    ASSERT_NE(build_, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(build_));
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_N,
                    Qt::ControlModifier | Qt::ShiftModifier);
    bench_ = window_->companions().bench(tab().form.topology);
    ASSERT_NE(bench_, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(bench_));
    ASSERT_TRUE(build_->isVisible());
    const TabDocument first = window_->feed().document(tab().form.topology);
    const Shown before = shown();
    ASSERT_FALSE(before.benchSummary.isEmpty());

    // "Real" (its GBW 1 MHz at first), and a faster op-amp's typed key by
    // key and confirmed.
    activate(*build_);
    auto& real = *build_->findChild<QRadioButton*>("AsBuilt");
    QTest::mouseClick(&real, Qt::LeftButton, {}, QPoint(8, real.height() / 2));
    ASSERT_TRUE(real.isChecked());
    const Shown real1MHz = shown();
    QLineEdit& gbw = build_->opAmp().field("gbw");
    retype(gbw, "10 MHz");
    QTest::keyClick(&gbw, Qt::Key_Return);
    QApplication::processEvents();
    const Shown fast = shown();
    EXPECT_NE(fast.margins, real1MHz.margins);
    EXPECT_NE(fast.buildTable, real1MHz.buildTable);

    // A starter part clicked in Noise and Levels' list.
    activate(*bench_);
    QComboBox& picker = bench_->part().picker();
    const int index =
        picker.findText(tab().form.topology == kindOf<MultipleFeedback> ? "AD797" : "TLV2462");
    ASSERT_GT(index, 0);
    QTest::mouseClick(&picker, Qt::LeftButton);
    QAbstractItemView& list = *picker.view();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.isVisible(); }));
    // The list takes no click until a double click's time after it opened.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    const QModelIndex item = list.model()->index(index, 0);
    list.scrollTo(item);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(item).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !list.isVisible(); }));
    EXPECT_EQ(picker.currentText(), picker.itemText(index));
    EXPECT_EQ(
        QString::fromStdString(window_->feed().document(tab().form.topology).circuit.opAmp.name),
        picker.itemText(index));
    EXPECT_TRUE(build_->findChild<QPushButton*>("SaveNetlist")->isEnabled());
    EXPECT_TRUE(build_->netlistReady());
    EXPECT_TRUE(bench_->study().message.empty()) << bench_->study().message;
    expectNoFieldRefused();
    EXPECT_NE(shown(), fast);

    // Ctrl+Z where the focus is, in a field of the window that picked the
    // part, until the document is back: one press for each of the three steps.
    activate(*bench_);
    QLineEdit& slewRate = bench_->part().field("slew-rate");
    QTest::mouseClick(&slewRate, Qt::LeftButton);
    // The X server hands the focus over in its own time.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == &slewRate; }));
    int presses = 0;
    while (window_->feed().document(tab().form.topology) != first && presses < 10) {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        ASSERT_EQ(focused->window(), bench_);
        QTest::keyClick(focused, Qt::Key_Z, Qt::ControlModifier);
        ++presses;
    }
    QApplication::processEvents();
    EXPECT_EQ(presses, 3);
    EXPECT_TRUE(window_->feed().document(tab().form.topology) == first);
    EXPECT_EQ(shown(), before);
    expectBoxes({});
}

INSTANTIATE_TEST_SUITE_P(ActiveTabs, CompanionsUndoE2e,
                         ::testing::Values(kMultiFeedback, kSallenKey),
                         [](const auto& param) { return std::string(param.param.form.page); });

}  // namespace
}  // namespace tessaron::e2e
