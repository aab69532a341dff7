// SPDX-License-Identifier: GPL-3.0-or-later

// The design path's window on a real X server: opened with its shortcut from
// a field of the tab, its boxes chosen and its fields typed key by key, its
// edits undone with Ctrl+Z, and the tab's own fields and method followed;
// opened by "Use" of a design path's row of the Requirements window; and
// followed by the tab's companions.
#include <qcustomplot.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <algorithm>
#include <set>

#include "document/design_file.h"
#include "tests/e2e/window_e2e.h"
#include "tests/support/band_wait.h"
#include "ui/build_window/build_window.h"
#include "ui/design_path/design_path_window.h"
#include "ui/noise_levels/noise_levels_window.h"
#include "ui/requirements/requirements_window.h"
#include "ui/response/response_window.h"
#include "ui/schematic/schematic_view.h"

namespace tessaron::e2e {
namespace {

class DesignPathE2e : public WindowE2e {
  protected:
    // Ctrl+Shift+D from the tab's fc field opens the tab's window, active.
    DesignPathWindow& openFromTheTab() {
        window_->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window_.get()));
        auto& fc = named<QLineEdit>(tab().form.fc);
        QTest::mouseClick(&fc, Qt::LeftButton);
        QTest::keyClick(&fc, Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
        DesignPathWindow* path = window_->companions().designPath(tab().form.topology);
        EXPECT_NE(path, nullptr);
        EXPECT_TRUE(QTest::qWaitForWindowActive(path));
        return *path;
    }

    // The box stepped with the arrow keys until it shows `name`'s words.
    static void pick(QComboBox& box, const QString& name) {
        box.setFocus();
        const int wanted = box.findData(name);
        ASSERT_GE(wanted, 0);
        const Qt::Key step = wanted > box.currentIndex() ? Qt::Key_Down : Qt::Key_Up;
        while (box.currentIndex() != wanted) {
            QTest::keyClick(&box, step);
        }
    }

    static int curvePoints(DesignPathWindow& path) { return path.chart().graph(0)->data()->size(); }

    const DesignPathTexts& texts() const {
        return window_->feed().document(tab().form.topology).designPath;
    }
};

// An order-5 Chebyshev of 0.1 dB with a gain of 10 on the active tabs; an
// order-3 Butterworth on the passive one, whose R-C section cannot fix L
// until the tab's method fixes C.
TEST_P(DesignPathE2e, DesignsAnyOrderAndGainBesideTheTab) {
    setUpDesign();
    type(0, "1000");
    const bool passive = tab().form.topology == kindOf<Passive>;
    if (passive) {
        type(2, "1e-7");
    }
    DesignPathWindow& path = openFromTheTab();
    const QString report = named<QPlainTextEdit>(tab().form.memo).toPlainText();

    if (passive) {
        retype(*path.line("order"), "3");
        EXPECT_FALSE(path.problem("method").isEmpty());
        EXPECT_EQ(curvePoints(path), 0);
        choose(tab().form.methods[1]);
        ASSERT_EQ(window_->feed().document(tab().form.topology).method, 2);
        EXPECT_TRUE(path.problem("method").isEmpty());
        EXPECT_EQ(path.stages().rowCount(), 2);
    } else {
        pick(*path.box("family"), "chebyshev");
        retype(*path.line("order"), "5");
        retype(*path.line("ripple-db"), "0.1");
        retype(*path.line("gain"), "10");
        EXPECT_EQ(texts().family, "chebyshev");
        EXPECT_EQ(texts().gain, "10");
        EXPECT_EQ(path.stages().rowCount(), 3);
        EXPECT_TRUE(path.report().toPlainText().contains("10"));

        // Ctrl+Z in the window takes back the gain as typed, and the design
        // with it.
        const QString withGain = path.report().toPlainText();
        QTest::keyClick(path.line("gain"), Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(path.line("gain")->text(), QString("1"));
        EXPECT_EQ(texts().gain, "1");
        EXPECT_NE(path.report().toPlainText(), withGain);
    }
    EXPECT_EQ(curvePoints(path), 10000);
    EXPECT_TRUE(path.message().isEmpty()) << path.message().toStdString();
    // The tab's own report and charts are left as they were.
    EXPECT_EQ(named<QPlainTextEdit>(tab().form.memo).toPlainText(), report);
    expectBoxes({});
    EXPECT_TRUE(x87::sameControlWord(x87::readControlWord(), kProgramWord));
    path.close();
}

using RequirementsToPathE2e = DesignPathE2e;

// The anti-aliasing filter of fp 20 kHz, Ap 0.5 dB, fs 40 kHz, As 60 dB
// typed into the Requirements window, and its elliptic row's "Use" clicked:
// the design path takes the order-5 design and shows it, zeros and all.
TEST_P(RequirementsToPathE2e, UseOfAnEllipticRowDesignsItOnThePath) {
    setUpDesign();
    type(0, "1000");
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_R,
                    Qt::ControlModifier | Qt::ShiftModifier);
    RequirementsWindow* requirements = window_->companions().requirements(tab().form.topology);
    ASSERT_NE(requirements, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(requirements));
    retype(requirements->field(RequirementField::PassEdge), "20k");
    retype(requirements->field(RequirementField::PassLoss), "0.5");
    retype(requirements->field(RequirementField::StopEdge), "40k");
    retype(requirements->field(RequirementField::StopAttenuation), "60");

    const auto& rows = requirements->study().pathCandidates;
    const auto row = std::ranges::find(rows, ResponseFamily::Elliptic, &PathCandidate::family);
    ASSERT_NE(row, rows.end());
    ASSERT_EQ(row->prototype->order, 5);
    QPushButton* use = requirements->usePathButton(static_cast<int>(row - rows.begin()));
    ASSERT_TRUE(use != nullptr && use->isVisible());
    QTest::mouseClick(use, Qt::LeftButton);

    DesignPathWindow* path = window_->companions().designPath(tab().form.topology);
    ASSERT_NE(path, nullptr);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(path));
    EXPECT_EQ(texts().family, "elliptic");
    EXPECT_EQ(texts().order, "5");
    EXPECT_EQ(path->stages().rowCount(), 3);
    EXPECT_EQ(path->chart().itemCount(), 2);
    EXPECT_EQ(curvePoints(*path), 10000);
    expectBoxes({});
    path->close();
    requirements->close();
}

using LadderPathE2e = DesignPathE2e;

// A 50 ohm ladder on the passive tab: an elliptic one chosen in its box and
// built with its traps' zeros marked; an even-order Chebyshev refused
// between equal terminations until the load the window offers is typed, and
// refused again when Ctrl+Z takes the load back.
TEST_P(LadderPathE2e, BuildsADoublyTerminatedLadder) {
    setUpDesign();
    type(0, "20000");
    DesignPathWindow& path = openFromTheTab();
    pick(*path.box("family"), "elliptic");
    retype(*path.line("ripple-db"), "0.1");
    pick(*path.box("cutoff"), "pass-band-edge");
    pick(*path.box("passive-circuit"), "ladder-pi");
    EXPECT_TRUE(path.line("source-ohms")->isEnabled());
    EXPECT_FALSE(path.line("gain")->isEnabled());

    retype(*path.line("order"), "5");
    EXPECT_EQ(path.stages().rowCount(), 5);
    EXPECT_EQ(path.chart().itemCount(), 2);
    EXPECT_EQ(curvePoints(path), 10000);
    EXPECT_TRUE(path.report().toPlainText().contains("ladder := shunt C first (Pi)"));

    pick(*path.box("family"), "chebyshev");
    retype(*path.line("order"), "6");
    const QString refusal = path.problem("load-ohms");
    const qsizetype said = refusal.indexOf("RL = ");
    ASSERT_GE(said, 0) << refusal.toStdString();
    EXPECT_EQ(curvePoints(path), 0);
    const QString offered = refusal.mid(said + 5).section(' ', 0, 0);
    retype(*path.line("load-ohms"), offered);
    EXPECT_TRUE(path.problem("load-ohms").isEmpty());
    EXPECT_EQ(path.stages().rowCount(), 6);
    EXPECT_EQ(curvePoints(path), 10000);

    QTest::keyClick(path.line("load-ohms"), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(texts().loadOhms, "50");
    EXPECT_FALSE(path.problem("load-ohms").isEmpty());
    expectBoxes({});
    path.close();
}

using FollowedPathE2e = DesignPathE2e;

// The design path followed by the companions, with no "Calc" on the tab: an
// order-5 Chebyshev of 0.1 dB and gain 10 on an active tab, an order-3
// Butterworth on the passive one. Noise and Levels studies the path's
// circuit, Response its delay and step, Build rounds its parts and can save
// its netlist; Ctrl+Z takes the choice back, and a design file reopens with
// it.
TEST_P(FollowedPathE2e, TheCompanionsFollowThePathsDesign) {
    setUpDesign();
    type(0, "1000");
    const TopologyKind topology = tab().form.topology;
    const bool passive = topology == kindOf<Passive>;
    if (passive) {
        type(2, "1e-7");
        choose(tab().form.methods[1]);
    }
    DesignPathWindow& path = openFromTheTab();
    if (passive) {
        retype(*path.line("order"), "3");
    } else {
        pick(*path.box("family"), "chebyshev");
        retype(*path.line("order"), "5");
        retype(*path.line("ripple-db"), "0.1");
        retype(*path.line("gain"), "10");
    }
    pick(*path.box("companions"), "path");
    ASSERT_EQ(texts().companions, "path");
    ASSERT_TRUE(path.study().designed()) << path.message().toStdString();

    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_N,
                    Qt::ControlModifier | Qt::ShiftModifier);
    NoiseLevelsWindow* bench = window_->companions().bench(topology);
    ASSERT_NE(bench, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(bench));
    retype(bench->field("level-input-amplitude"), "100 mV");
    EXPECT_EQ(bench->study().message, "") << bench->study().message;
    // A share per resistor of the path's circuit (the op-amp part gives no
    // noise figures), and the checks of each stage's op-amp.
    int resistors = 0;
    int opAmps = 0;
    for (const StageShape& stage : path.study().circuit->shape.stages) {
        opAmps += stage.opAmp ? 1 : 0;
        resistors +=
            static_cast<int>(std::ranges::count(stage.parts, PartKind::Resistor, &PartSpec::kind));
    }
    EXPECT_EQ(bench->shares().rowCount(), resistors);
    std::set<QString> checked;
    for (int row = 0; row < bench->margins().rowCount(); ++row) {
        checked.insert(bench->margins().item(row, 0)->text());
    }
    EXPECT_EQ(static_cast<int>(checked.size()), opAmps);

    pressCtrlOnTheWindow(Qt::Key_R);
    ResponseWindow* response = window_->companions().response(topology);
    ASSERT_NE(response, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(response));
    EXPECT_EQ(response->message(), QString());
    ASSERT_EQ(response->figures().columnCount(), 1);
    EXPECT_EQ(response->figures().horizontalHeaderItem(0)->text(),
              passive ? QString("Butterworth") : QString("Chebyshev"));
    EXPECT_EQ(response->stepChart().graph(0)->dataCount(), 10000);

    QCustomPlot& tabGain = *window_->gainSeries(topology).graph().parentPlot();
    const int tabGraphs = tabGain.graphCount();
    pressCtrlOnTheWindow(Qt::Key_B);
    BuildWindow* build = window_->companions().build(topology);
    ASSERT_NE(build, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(build));
    EXPECT_TRUE(build->findChild<QLabel*>("Followed")->isVisible());
    // Each part of the path's circuit and each stage's fn and Q, with no
    // "Calc" of the tab; its netlist can be saved.
    const auto& table = *build->findChild<QTableWidget*>("Table");
    EXPECT_EQ(table.rowCount(), static_cast<int>(path.study().circuit->values.size() +
                                                 2 * path.study().circuit->shape.stages.size()));
    EXPECT_TRUE(build->netlistReady());
    EXPECT_EQ(build->findChild<QTableWidget*>("Sensitivity")->rowCount(),
              static_cast<int>(path.study().circuit->values.size()));
    // A click on "Real": each op-amp stage's fn and Q with it and the GBW it
    // needs, in the table and its summary.
    if (!passive) {
        auto& real = *build->findChild<QRadioButton*>("AsBuilt");
        QTest::mouseClick(&real, Qt::LeftButton, {}, QPoint(8, real.height() / 2));
        ASSERT_TRUE(real.isChecked());
        EXPECT_EQ(table.rowCount(),
                  static_cast<int>(path.study().circuit->values.size() +
                                   5 * path.study().circuit->shape.stages.size()));
        EXPECT_TRUE(build->findChild<QLabel*>("Summary")->text().contains("Op-amp: "));
        // "Compensate" shows the path's parts beside their compensated values;
        // Ctrl+Z takes it back and hides them.
        auto& compensate = *build->findChild<QCheckBox*>("Compensate");
        auto& views = *build->findChild<QTabWidget*>("Views");
        auto& compensated = *build->findChild<QTableWidget*>("CompensationTable");
        QTest::mouseClick(&compensate, Qt::LeftButton, {}, QPoint(8, compensate.height() / 2));
        ASSERT_TRUE(compensate.isChecked());
        EXPECT_TRUE(views.isTabVisible(views.indexOf(&compensated)));
        EXPECT_EQ(compensated.rowCount(), static_cast<int>(path.study().circuit->values.size()));
        EXPECT_TRUE(build->findChild<QLabel*>("Summary")->text().contains("Compensated for"));
        QTest::keyClick(&compensate, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_FALSE(compensate.isChecked());
        EXPECT_FALSE(views.isTabVisible(views.indexOf(&compensated)));
        // Ctrl+Z there takes the click back.
        QTest::keyClick(&real, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_FALSE(real.isChecked());
        EXPECT_EQ(table.rowCount(),
                  static_cast<int>(path.study().circuit->values.size() +
                                   2 * path.study().circuit->shape.stages.size()));
    }
    // "Best fit" chosen with the keys: the stages fitted by their circuits'
    // roots move parts off their nearest values, in the netlist and in the
    // circuit Noise and Levels studies; Ctrl+Z takes the choice back.
    auto& rounding = *build->findChild<QComboBox*>("Rounding");
    const QString nearestShares = bench->study().csv.c_str();
    const auto nearestNetlist = build->netlist();
    rounding.setFocus();
    QTest::keyClick(&rounding, Qt::Key_Down);
    ASSERT_EQ(rounding.currentText(), "Best fit");
    EXPECT_NE(build->netlist(), nearestNetlist);
    EXPECT_NE(QString(bench->study().csv.c_str()), nearestShares);
    QTest::keyClick(&rounding, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(rounding.currentText(), "Nearest");
    EXPECT_EQ(build->netlist(), nearestNetlist);
    EXPECT_EQ(QString(bench->study().csv.c_str()), nearestShares);
    // The band of the path's parts runs and is summed up; the tab's charts,
    // which have no design, are left without it.
    if (build->bandRunning()) {
        QSignalSpy shown(build, &BuildWindow::bandShown);
        ASSERT_TRUE(shown.wait(test::kBandWaitMs));
    }
    ASSERT_TRUE(build->band().has_value());
    EXPECT_TRUE(build->findChild<QLabel*>("Summary")->text().contains("worst trial"))
        << build->findChild<QLabel*>("Summary")->text().toStdString();
    EXPECT_EQ(tabGain.graphCount(), tabGraphs);
    // Its drawing is of the path's circuit: every part and op-amp under its
    // designator, clicked to on the Schematic view.
    auto& views = *build->findChild<QTabWidget*>("Views");
    auto& drawing = *build->findChild<SchematicView*>("Schematic");
    clickTab(views, views.indexOf(&drawing));
    ASSERT_TRUE(drawing.isVisible());
    ASSERT_TRUE(drawing.hasDrawing()) << drawing.message().toStdString();
    const auto named = std::ranges::count_if(drawing.fitted().scene.symbols,
                                             [](const auto& s) { return !s.designator.empty(); });
    EXPECT_EQ(named, static_cast<long>(path.study().circuit->values.size()) + opAmps);

    // The design file keeps whom the companions follow.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString kept = folder.filePath("followed.tessaron");
    QFile file(kept);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(designFileText(window_->feed().documents())));
    file.close();
    const QString shares = bench->study().csv.c_str();

    // Ctrl+Z twice in the path's window, the tab's undo stack: the amplitude
    // typed, then the choice; the companions follow the tab again, which has
    // no design yet.
    path.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&path));
    path.box("companions")->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return path.box("companions")->hasFocus(); }));
    QTest::keyClick(path.box("companions"), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(texts().companions, "path");
    QTest::keyClick(path.box("companions"), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(texts().companions, "tab");
    EXPECT_FALSE(bench->study().message.empty());
    EXPECT_EQ(response->figures().columnCount(), 0);
    EXPECT_FALSE(build->findChild<QLabel*>("Followed")->isVisible());
    EXPECT_EQ(table.rowCount(), 0);
    EXPECT_FALSE(drawing.hasDrawing());
    expectBoxes({});

    TFormMain again;
    again.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&again));
    ASSERT_TRUE(again.openDesignFile(kept));
    EXPECT_EQ(again.feed().document(topology).designPath.companions, "path");
    NoiseLevelsWindow& reopened = again.companions().showBench(topology);
    EXPECT_EQ(QString::fromStdString(reopened.study().csv), shares);
    for (QWidget* open : std::initializer_list<QWidget*>{bench, response, build, &path}) {
        open->close();
    }
}

INSTANTIATE_TEST_SUITE_P(EveryTab, FollowedPathE2e,
                         ::testing::Values(kMultiFeedback, kSallenKey, kPassive),
                         [](const auto& param) { return std::string(param.param.form.page); });

INSTANTIATE_TEST_SUITE_P(PassiveTab, LadderPathE2e, ::testing::Values(kPassive),
                         [](const auto& param) { return std::string(param.param.form.page); });

INSTANTIATE_TEST_SUITE_P(SallenKeyTab, RequirementsToPathE2e, ::testing::Values(kSallenKey),
                         [](const auto& param) { return std::string(param.param.form.page); });

INSTANTIATE_TEST_SUITE_P(EveryTab, DesignPathE2e,
                         ::testing::Values(kMultiFeedback, kSallenKey, kPassive),
                         [](const auto& param) { return std::string(param.param.form.page); });

}  // namespace
}  // namespace tessaron::e2e
