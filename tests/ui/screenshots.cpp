// SPDX-License-Identifier: GPL-3.0-or-later

// Saves a picture of each tab after a design, for looking at the window without
// a desktop: screenshots OUTPUT_DIR (run under Xvfb or the offscreen platform).
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <cstdio>

#include <qcustomplot.h>

#include "mathlib/fp_guard.h"
#include "tests/support/band_wait.h"
#include "tests/ui/support/test_settings.h"
#include "ui/build_window/build_window.h"
#include "ui/design_path/design_path_window.h"
#include "ui/main_window/companion_windows.h"
#include "ui/main_window/form_main.h"
#include "ui/main_window/form_tabs.h"
#include "ui/noise_levels/noise_levels_window.h"
#include "ui/opamp_part/part_group.h"
#include "ui/requirements/requirements_window.h"
#include "ui/resources/resources.h"
#include "ui/response/response_window.h"

namespace {

// A design on a tab: "fc" 1000, stage 0's two fields and an order button.
struct TabDesign {
    tessaron::TopologyKind topology;
    std::size_t orderButton;  // 0, 1, 2: "2nd", "4th", "8th LPF"
    const char* firstValue;
    const char* secondValue;
    const char* file;
};

// Hovers a chart at a frequency, as the mouse would, so that its readout shows.
void hover(QCustomPlot& chart, double hertz) {
    const QPointF position(chart.xAxis->coordToPixel(hertz), chart.axisRect()->rect().center().y());
    QMouseEvent move(QEvent::MouseMove, position, chart.mapToGlobal(position), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&chart, &move);
}

void zoomIn(QCustomPlot& chart, double hertz, int steps) {
    const QPointF position(chart.xAxis->coordToPixel(hertz), chart.axisRect()->rect().center().y());
    QWheelEvent wheel(position, chart.mapToGlobal(position), QPoint(), QPoint(0, 120 * steps),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&chart, &wheel);
}

bool save(QWidget& window, const QDir& output, const char* name) {
    QTest::qWait(200);
    const QString file = output.filePath(QString::fromLatin1(name) + ".png");
    if (!window.grab().save(file)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
        return false;
    }
    return true;
}

// The whole screen, for what lies outside the window: its menus.
bool saveScreen(const QDir& output, const char* name) {
    QTest::qWait(200);
    const QString file = output.filePath(QString::fromLatin1(name) + ".png");
    if (!QGuiApplication::primaryScreen()->grabWindow(0).save(file)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
        return false;
    }
    return true;
}

// Opens a control's context menu where the user would right-click, pictures
// the screen and closes the menu again.
bool saveContextMenu(QWidget& widget, const QPoint& position, const QDir& output,
                     const char* name) {
    emit widget.customContextMenuRequested(position);
    const bool saved = saveScreen(output, name);
    for (QMenu* menu : widget.findChildren<QMenu*>()) {
        menu->close();
    }
    return saved;
}

// A tab beside one of its companion windows, in one picture.
bool saveSideBySide(QWidget& window, QWidget& companion, const QDir& output, const char* name) {
    QTest::qWait(200);
    const QPixmap tab = window.grab();
    const QPixmap beside = companion.grab();
    QPixmap both(tab.width() + beside.width(), std::max(tab.height(), beside.height()));
    both.fill(Qt::white);
    {
        QPainter painter(&both);
        painter.drawPixmap(0, 0, tab);
        painter.drawPixmap(tab.width(), 0, beside);
    }
    const QString file = output.filePath(QString::fromLatin1(name) + ".png");
    if (!both.save(file)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
        return false;
    }
    return true;
}

void waitForBand(tessaron::BuildWindow& build) {
    if (build.bandRunning()) {
        QSignalSpy shown(&build, &tessaron::BuildWindow::bandShown);
        shown.wait(tessaron::test::kBandWaitMs);
    }
}

}  // namespace

int main(int argc, char** argv) {
    tessaron::fp::installTrapSafetyNet();
    tessaron::test::useTestSettings();
    QApplication application(argc, argv);
    tessaron::setUpApplication();
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    const QDir output(QString::fromLocal8Bit(argv[1]));

    // The starter op-amp parts only, whatever the user keeps.
    QStandardPaths::setTestModeEnabled(true);
    tessaron::TFormMain window;
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::fprintf(stderr, "window not exposed\n");
    }

    // The Sallen-Key tab's Noise and Levels window before any "Calc".
    tessaron::NoiseLevelsWindow& bench =
        window.companions().showBench(tessaron::kindOf<tessaron::SallenKey>);
    if (!QTest::qWaitForWindowExposed(&bench) || !save(bench, output, "bench_no_design")) {
        return 1;
    }
    bench.hide();

    using tessaron::kindOf;
    const TabDesign designs[] = {
        {kindOf<tessaron::MultipleFeedback>, 1, "10000", "0", "multi_feedback"},
        {kindOf<tessaron::SallenKey>, 2, "10000", "0", "sallen_key"},
        {kindOf<tessaron::Passive>, 0, "0.01", "1e-6", "passive"},
    };
    auto* pages = window.findChild<QTabWidget*>("PageControl1");
    for (const TabDesign& design : designs) {
        const tessaron::FormTab& tab = tessaron::formTab(design.topology);
        pages->setCurrentWidget(window.findChild<QWidget*>(tab.page));
        window.findChild<QLineEdit*>(tab.fc)->setText("1000");
        window.findChild<QLineEdit*>(tab.first[0])->setText(design.firstValue);
        window.findChild<QLineEdit*>(tab.second[0])->setText(design.secondValue);
        window.findChild<QRadioButton*>(tab.orders[design.orderButton])->setChecked(true);
        window.findChild<QPushButton*>(tab.calc)->click();
        if (!save(window, output, design.file)) {
            return 1;
        }
    }

    // The Sallen-Key design's Response window with the three families compared.
    const auto compared = kindOf<tessaron::SallenKey>;
    tessaron::ResponseWindow& response = window.companions().showResponse(compared);
    response.compareBox().setChecked(true);
    if (!QTest::qWaitForWindowExposed(&response) || !save(response, output, "response")) {
        return 1;
    }
    response.hide();

    // The same tab's Requirements window with the limits it opens with and
    // an overshoot of at most 12 %.
    tessaron::RequirementsWindow& requirements = window.companions().showRequirements(compared);
    requirements.field(tessaron::RequirementField::Overshoot).setText("12");
    if (!QTest::qWaitForWindowExposed(&requirements) ||
        !save(requirements, output, "requirements")) {
        return 1;
    }
    // And with fs below fp, said beside the field, the table and chart empty.
    requirements.field(tessaron::RequirementField::StopEdge).setText("500");
    if (!save(requirements, output, "requirements_problem")) {
        return 1;
    }
    requirements.hide();

    // The same tab's design path: an elliptic anti-aliasing filter of order
    // 5, 0.1 dB and 60 dB, its zeros marked; then an order that does not read.
    tessaron::DesignPathWindow& path = window.companions().showDesignPath(compared);
    const auto choose = [](tessaron::DesignPathWindow& on, std::string_view key, const char* name) {
        QComboBox& box = *on.box(key);
        const int index = box.findData(QString::fromLatin1(name));
        box.setCurrentIndex(index);
        Q_EMIT box.activated(index);
    };
    choose(path, "family", "elliptic");
    choose(path, "cutoff", "pass-band-edge");
    path.line("order")->setText("5");
    path.line("ripple-db")->setText("0.1");
    path.line("gain")->setText("2");
    if (!QTest::qWaitForWindowExposed(&path) || !save(path, output, "design_path")) {
        return 1;
    }
    path.line("order")->setText("13");
    if (!save(path, output, "design_path_problem")) {
        return 1;
    }
    path.line("order")->setText("5");

    // Its Response window following that design, every family asked the
    // same way compared, and its Build window rounding its parts; then the
    // companions follow the tab again.
    choose(path, "companions", "path");
    response.show();
    if (!QTest::qWaitForWindowExposed(&response) || !save(response, output, "response_path")) {
        return 1;
    }
    response.hide();
    tessaron::BuildWindow& pathBuild = window.companions().showBuild(compared);
    if (!QTest::qWaitForWindowExposed(&pathBuild) || !save(pathBuild, output, "build_path")) {
        return 1;
    }
    // Its parts by their sensitivities: the notch stages' fn and Q too.
    auto* pathViews = pathBuild.findChild<QTabWidget*>("Views");
    pathViews->setCurrentIndex(1);
    if (!save(pathBuild, output, "build_path_sensitivity")) {
        return 1;
    }
    // Its drawing: the notch stages and the amplified real pole.
    pathViews->setCurrentIndex(2);
    if (!save(pathBuild, output, "build_path_schematic")) {
        return 1;
    }
    pathViews->setCurrentIndex(0);
    // With a real op-amp: each stage's fn and Q with it and the GBW it needs.
    pathBuild.findChild<QRadioButton*>("AsBuilt")->click();
    if (!save(pathBuild, output, "build_path_real")) {
        return 1;
    }
    pathBuild.findChild<QRadioButton*>("AsDesigned")->click();
    pathBuild.hide();
    choose(path, "companions", "tab");
    path.hide();

    // The passive tab's design path as the same elliptic filter, built as a
    // ladder between 50 ohm terminations, shunt C first with traps.
    tessaron::DesignPathWindow& ladder =
        window.companions().showDesignPath(tessaron::kindOf<tessaron::Passive>);
    choose(ladder, "family", "elliptic");
    choose(ladder, "cutoff", "pass-band-edge");
    choose(ladder, "passive-circuit", "ladder-pi");
    ladder.line("order")->setText("5");
    ladder.line("ripple-db")->setText("0.1");
    if (!QTest::qWaitForWindowExposed(&ladder) || !save(ladder, output, "design_path_ladder")) {
        return 1;
    }
    // Its Build window following it, on the drawing of the ladder between
    // its terminations.
    choose(ladder, "companions", "path");
    tessaron::BuildWindow& ladderBuild =
        window.companions().showBuild(tessaron::kindOf<tessaron::Passive>);
    ladderBuild.findChild<QTabWidget*>("Views")->setCurrentIndex(2);
    if (!QTest::qWaitForWindowExposed(&ladderBuild) ||
        !save(ladderBuild, output, "build_ladder_schematic")) {
        return 1;
    }
    ladderBuild.findChild<QTabWidget*>("Views")->setCurrentIndex(0);
    ladderBuild.hide();
    choose(ladder, "companions", "tab");
    ladder.hide();

    // Its Noise and Levels window after the order-8 design, with a starter
    // part on ±15 V picked, its outputs 1.5 V from the rails and 12 V peak
    // at the input, which the last stage's peak clips; then a slew rate that
    // does not read.
    bench.show();
    QComboBox& picker = bench.part().picker();
    const int tl072 = picker.findText("TL072");
    picker.setCurrentIndex(tl072);
    Q_EMIT picker.activated(tl072);
    bench.part().field("output-headroom-positive").setText("1.5 V");
    bench.part().field("output-headroom-negative").setText("1.5 V");
    bench.field("level-input-amplitude").setText("12");
    if (!QTest::qWaitForWindowExposed(&bench) || !save(bench, output, "bench")) {
        return 1;
    }
    bench.part().field("slew-rate").setText("fast");
    if (!save(bench, output, "bench_problem")) {
        return 1;
    }
    bench.hide();

    // The first tab's gain chart read at 1 kHz, then both its charts zoomed in
    // around 1 kHz and the phase read there too.
    const tessaron::FormTab& first = tessaron::formTab(designs[0].topology);
    pages->setCurrentWidget(window.findChild<QWidget*>(first.page));
    auto* gain = window.findChild<QCustomPlot*>(first.gain.chart);
    auto* phase = window.findChild<QCustomPlot*>(first.phase.chart);
    hover(*gain, 1000);
    if (!save(window, output, "readout")) {
        return 1;
    }
    zoomIn(*gain, 1000, 6);
    hover(*phase, 1000);
    if (!save(window, output, "zoomed")) {
        return 1;
    }

    // The context menus of the first tab's report and gain chart, with their
    // saving items, and the save dialog that Ctrl+S opens.
    auto* memo = window.findChild<QPlainTextEdit*>(first.memo);
    if (!saveContextMenu(*memo, QPoint(40, 200), output, "report_menu") ||
        !saveContextMenu(*gain, QPoint(150, 100), output, "chart_menu")) {
        return 1;
    }
    bool dialogSaved = false;
    QTimer::singleShot(500, [&] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            dialogSaved = saveScreen(output, "save_dialog");
            dialog->reject();
        }
    });
    window.findChild<QAction*>("SaveReportAction")->trigger();
    if (!dialogSaved) {
        std::fprintf(stderr, "no save dialog to grab\n");
        return 1;
    }

    // The first tab's Build window with the band on the tab's charts, the two
    // side by side in one picture.
    window.findChild<QLineEdit*>(first.fc)->setText("1000");
    window.findChild<QPushButton*>(first.calc)->click();
    tessaron::BuildWindow& build = window.companions().showBuild(first.topology);
    waitForBand(build);
    if (!saveSideBySide(window, build, output, "build_window")) {
        return 1;
    }

    // A high-Q design, Chebyshev of order 8, built with a real op-amp of
    // 1 MHz: the table's rows with it, the stage that needs more, and the
    // curve and band as built.
    window.findChild<QRadioButton*>(first.families[2])->setChecked(true);
    window.findChild<QRadioButton*>(first.orders[2])->setChecked(true);
    window.findChild<QPushButton*>(first.calc)->click();
    QCoreApplication::sendPostedEvents();
    build.findChild<QRadioButton*>("AsBuilt")->click();
    build.findChild<QLineEdit*>("gbw")->setText("1 MHz");
    // The last stage, the one of the highest Q, with its minimum GBW.
    build.findChild<QTableWidget*>("Table")->scrollToBottom();
    waitForBand(build);
    if (!saveSideBySide(window, build, output, "opamp_real")) {
        return 1;
    }
    // The same compensated for the op-amp: the exact parts beside the
    // compensated ones, and the deviation the summary states.
    build.findChild<QCheckBox*>("Compensate")->setChecked(true);
    auto* buildViews = build.findChild<QTabWidget*>("Views");
    auto* compensation = build.findChild<QTableWidget*>("CompensationTable");
    buildViews->setCurrentWidget(compensation);
    // The last stage, whose high Q moves most.
    compensation->scrollToBottom();
    waitForBand(build);
    if (!save(build, output, "opamp_compensated")) {
        return 1;
    }
    buildViews->setCurrentIndex(0);
    build.findChild<QCheckBox*>("Compensate")->setChecked(false);
    // The same design with the ideal op-amp and its values fitted stage by
    // stage: each stage's fn and Q errors in the table, the last stage's too.
    build.findChild<QRadioButton*>("AsDesigned")->click();
    build.findChild<QComboBox*>("Rounding")->setCurrentText("Best fit");
    build.findChild<QTableWidget*>("Table")->scrollToBottom();
    waitForBand(build);
    if (!saveSideBySide(window, build, output, "best_fit")) {
        return 1;
    }
    // A bound that makes no range, said beside its field; the fit keeps the
    // bounds it had.
    auto* most = build.findChild<QLineEdit*>("resistors-most");
    most->selectAll();
    QTest::keyClicks(most, "100");
    if (!save(build, output, "bounds_refused")) {
        return 1;
    }
    most->selectAll();
    QTest::keyClicks(most, "100k");
    build.findChild<QComboBox*>("Rounding")->setCurrentText("Nearest");
    build.close();

    // Each tab's Build window at order 8 on its Schematic view, made large
    // enough to show the whole cascade of four stages with its values.
    const char* schematicFiles[] = {"schematic_mfb", "schematic_sallen_key", "schematic_passive"};
    for (const TabDesign& design : designs) {
        const tessaron::FormTab& form = tessaron::formTab(design.topology);
        pages->setCurrentWidget(window.findChild<QWidget*>(form.page));
        window.findChild<QLineEdit*>(form.fc)->setText("1000");
        window.findChild<QRadioButton*>(form.orders[2])->setChecked(true);
        window.findChild<QPushButton*>(form.calc)->click();
        tessaron::BuildWindow& paper = window.companions().showBuild(design.topology);
        paper.resize(1180, 900);
        auto* views = paper.findChild<QTabWidget*>("Views");
        views->setCurrentIndex(2);
        const auto file = schematicFiles[static_cast<std::size_t>(design.topology)];
        if (!QTest::qWaitForWindowExposed(&paper) || !save(paper, output, file)) {
            return 1;
        }
        // The first one's parts by their sensitivities too.
        views->setCurrentIndex(1);
        if (&design == designs && !save(paper, output, "sensitivity")) {
            return 1;
        }
        views->setCurrentIndex(0);
        paper.close();
    }

    // An unreadable fc: its message box, then the error box of the division by
    // zero that follows, grabbed while it is up, then the window behind it.
    bool saved = false;
    const QString errorFile = output.filePath("error_box.png");
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            return;
        }
        if (box->icon() == QMessageBox::Critical) {
            saved = box->grab().save(errorFile);
        }
        box->accept();
    });
    answer.start(200);
    window.findChild<QLineEdit*>(first.fc)->setText("abc");
    window.findChild<QPushButton*>(first.calc)->click();
    answer.stop();
    if (!saved) {
        std::fprintf(stderr, "no error box to grab\n");
        return 1;
    }
    return save(window, output, "after_error") ? 0 : 1;
}
