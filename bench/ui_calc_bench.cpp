// SPDX-License-Identifier: GPL-3.0-or-later

// One "Calc" click at order 8, from the click until both charts are replotted,
// with no companion window open and with the tab's Build and Response windows
// open beside it; a GBW typed into the Build window with a real op-amp; one
// keystroke in a Requirements window and in a Design Path window; the Noise
// and Levels window following a
// "Calc"; a design file of three order-8 tabs
// opened; an edit (a GBW typed, a series changed, a part picked, a "Calc",
// the design path's order typed)
// with every companion window open until every window is painted anew; the
// bare x87 sweep of the design run's
// benchmark is measured in the same run as the yardstick.
#include <benchmark/benchmark.h>

#include <qcustomplot.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QString>
#include <QTabWidget>
#include <QTemporaryDir>
#include <cmath>
#include <vector>

#include "bench/plain_x87_sweep.h"
#include "document/design_file.h"
#include "mathlib/fp_guard.h"
#include "tests/ui/support/test_settings.h"
#include "ui/build_window/build_window.h"
#include "ui/charts/chart_style.h"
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

enum class Companions { None, BothOpen };
// What is timed of a click with companions open: until the tab's charts are
// replotted (the companions follow afterwards, untimed), or until the
// companions have followed too (all but the band, which runs on other threads).
enum class Until { TabReplotted, CompanionsFollowed };

// The tab's fields set for an 8th-order design at 1 kHz whose stage-0 first
// field (the value "Fix Rx" or "Fix L" sizes with) is `given`.
void typeOrder8(tessaron::TFormMain& window, const tessaron::FormTab& tab,
                const char* given = "10000") {
    window.findChild<QLineEdit*>(tab.fc)->setText("1000");
    window.findChild<QLineEdit*>(tab.first[0])->setText(given);
    window.findChild<QRadioButton*>(tab.orders[2])->setChecked(true);
}

void calcClick(benchmark::State& state, tessaron::TopologyKind topology, const char* given,
               Companions companions = Companions::None, Until until = Until::TabReplotted) {
    const tessaron::FormTab& tab = tessaron::formTab(topology);
    tessaron::TFormMain window;
    window.show();
    // The tab is in front, as when a user clicks its button.
    auto* pages = window.findChild<QTabWidget*>("PageControl1");
    pages->setCurrentWidget(window.findChild<QWidget*>(tab.page));
    typeOrder8(window, tab, given);
    auto* calc = window.findChild<QPushButton*>(tab.calc);
    auto* memo = window.findChild<QPlainTextEdit*>(tab.memo);
    if (companions == Companions::BothOpen) {
        calc->click();
        window.companions().showBuild(topology);
        window.companions().showResponse(topology);
    }
    for (auto _ : state) {
        calc->click();
        if (until == Until::CompanionsFollowed) {
            QCoreApplication::sendPostedEvents();
        }
        state.PauseTiming();
        // The turn of the event loop after the click, where the companions
        // follow and the Build window starts its band.
        QCoreApplication::sendPostedEvents();
        // A report that grows for ever would measure the memo, not the design.
        memo->clear();
        state.ResumeTiming();
    }
}

// The window's own share of a click: both series of a tab handed their 10,000
// points and both charts replotted.
void chartHandOver(benchmark::State& state) {
    QWidget page;
    QCustomPlot gainChart(&page);
    QCustomPlot phaseChart(&page);
    gainChart.setGeometry(430, 8, 339, 210);
    phaseChart.setGeometry(430, 224, 339, 210);
    tessaron::setUpChart(gainChart, tessaron::ChartQuantity::Gain, "Series1");
    tessaron::setUpChart(phaseChart, tessaron::ChartQuantity::Phase, "Series2");
    page.resize(785, 474);
    page.show();
    tessaron::ChartSeries gainSeries(gainChart, "Series1");
    tessaron::ChartSeries phaseSeries(phaseChart, "Series2");

    // The shape of an 8th-order design at fc = 1000 Hz.
    std::vector<tessaron::PlotPoint> gain;
    std::vector<tessaron::PlotPoint> phase;
    for (int k = 0; k < 10000; ++k) {
        const double f = 10.0 + 9.0 * k;
        const double ratio = f / 1000.0;
        gain.push_back({f, -10.0 * std::log10(1.0 + std::pow(ratio, 16.0))});
        phase.push_back({f, std::remainder(-180.0 * std::atan(ratio) * 8.0 / 3.14159, 360.0)});
    }
    for (auto _ : state) {
        gainSeries.clear();
        phaseSeries.clear();
        gainSeries.setPoints(gain);
        phaseSeries.setPoints(phase);
    }
}

// What the Response window adds to a "Calc" of its tab: reading the design,
// delay and step (of all three families when compared), the figures and both
// charts replotted. Measured on its own so the click's share stays apart.
void responseFollows(benchmark::State& state, bool compare) {
    const auto topology = tessaron::kindOf<tessaron::SallenKey>;
    const tessaron::FormTab& tab = tessaron::formTab(topology);
    tessaron::TFormMain window;
    window.show();
    typeOrder8(window, tab);
    window.findChild<QPushButton*>(tab.calc)->click();
    tessaron::ResponseWindow& response = window.companions().showResponse(topology);
    response.compareBox().setChecked(compare);
    for (auto _ : state) {
        response.refresh();
    }
}

// A keystroke in a tab's Requirements window, from the field's new text until
// the window, its table and its chart are painted anew: fs typed back and
// forth between two values that both fill the table.
void requirementsKeystroke(benchmark::State& state) {
    tessaron::TFormMain window;
    window.show();
    tessaron::RequirementsWindow& requirements =
        window.companions().showRequirements(tessaron::kindOf<tessaron::SallenKey>);
    QLineEdit& stopEdge = requirements.field(tessaron::RequirementField::StopEdge);
    const QString texts[] = {"4.1k", "4k"};
    std::size_t keystrokes = 0;
    for (auto _ : state) {
        stopEdge.setText(texts[keystrokes++ % 2]);
        requirements.repaint();
    }
}

// A keystroke in a tab's Design Path window alone, from the field's new text
// until the window, its table, chart and report are painted anew: the order
// of a Chebyshev design with gain 10, split for headroom, typed back and
// forth between 12 and 11.
void pathKeystroke(benchmark::State& state) {
    const auto topology = tessaron::kindOf<tessaron::SallenKey>;
    const tessaron::FormTab& tab = tessaron::formTab(topology);
    tessaron::TFormMain window;
    window.show();
    window.findChild<QLineEdit*>(tab.fc)->setText("1000");
    window.findChild<QLineEdit*>(tab.first[0])->setText("10000");
    tessaron::DesignPathWindow& path = window.companions().showDesignPath(topology);
    QComboBox& family = *path.box("family");
    family.setCurrentIndex(family.findData(QStringLiteral("chebyshev")));
    Q_EMIT family.activated(family.currentIndex());
    path.line("gain")->setText("10");
    QLineEdit& order = *path.line("order");
    std::size_t keystrokes = 0;
    for (auto _ : state) {
        order.setText(++keystrokes % 2 != 0 ? "11" : "12");
        path.repaint();
    }
}

// A GBW typed into the Build window of an 8th-order design with a real
// op-amp, until its table (with each stage's minimum GBW, exact and standard)
// and the curve as built are shown. One trial, so that the band, which runs
// on other threads, does not share the cores with what is timed.
void gbwTyped(benchmark::State& state, tessaron::TopologyKind topology) {
    const tessaron::FormTab& tab = tessaron::formTab(topology);
    tessaron::TFormMain window;
    window.show();
    typeOrder8(window, tab);
    window.findChild<QRadioButton*>(tab.families[2])->setChecked(true);
    window.findChild<QPushButton*>(tab.calc)->click();
    tessaron::BuildWindow& build = window.companions().showBuild(topology);
    build.findChild<QSpinBox*>("Trials")->setValue(1);
    build.findChild<QRadioButton*>("AsBuilt")->click();
    auto* gbw = build.findChild<QLineEdit*>("gbw");
    bool faster = false;
    for (auto _ : state) {
        faster = !faster;
        gbw->setText(faster ? "20 MHz" : "10 MHz");
    }
}

// A design file of three order-8 tabs opened, from reading the file until
// every tab has calculated its design and replotted its charts.
void designOpened(benchmark::State& state) {
    tessaron::DesignDocument documents;
    for (const tessaron::FormTab& tab : tessaron::kFormTabs) {
        tessaron::TabDocument& document = documents.of(tab.topology);
        document.fields.fc = "1000";
        document.fields.first.fill(tab.topology == tessaron::kindOf<tessaron::Passive> ? "0.01"
                                                                                       : "10000");
        document.family = tessaron::Chebyshev;
        document.order = 8;
        document.calculated = true;
    }
    QTemporaryDir folder;
    const QString path = folder.filePath("three-tabs.tessaron");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        state.SkipWithError("cannot write the design file");
        return;
    }
    file.write(QByteArray::fromStdString(tessaron::designFileText(documents)));
    file.close();
    tessaron::TFormMain window;
    window.show();
    for (auto _ : state) {
        if (!window.openDesignFile(path)) {
            state.SkipWithError("the design did not open");
            return;
        }
        state.PauseTiming();
        for (const tessaron::FormTab& tab : tessaron::kFormTabs) {
            window.findChild<QPlainTextEdit*>(tab.memo)->clear();
        }
        state.ResumeTiming();
    }
}

// An edit with every companion window of an order-8 design's tab open
// (Build, with a real op-amp, Response, Requirements, Noise and Levels, and
// the Design Path with a Chebyshev design of order 12 and gain 10),
// from the edit until every open window has followed it and is painted
// anew. The Build window's band, which runs on other threads afterwards,
// has one trial, so that it does not share the cores with what is timed.
// PathFollowedOrderTyped has the companions follow the design path.
enum class Edit {
    GbwTyped,
    SeriesChanged,
    PartPicked,
    Calc,
    PathOrderTyped,
    PathFollowedOrderTyped
};

void everyWindowFollows(benchmark::State& state, Edit edit) {
    const auto topology = tessaron::kindOf<tessaron::MultipleFeedback>;
    const tessaron::FormTab& tab = tessaron::formTab(topology);
    tessaron::TFormMain window;
    window.show();
    typeOrder8(window, tab);
    window.findChild<QRadioButton*>(tab.families[2])->setChecked(true);
    auto* calc = window.findChild<QPushButton*>(tab.calc);
    auto* memo = window.findChild<QPlainTextEdit*>(tab.memo);
    calc->click();
    tessaron::CompanionWindows& companions = window.companions();
    tessaron::NoiseLevelsWindow& bench = companions.showBench(topology);
    QComboBox& picker = bench.part().picker();
    const int parts[] = {picker.findText("TL072"), picker.findText("LM4562")};
    picker.setCurrentIndex(parts[0]);
    Q_EMIT picker.activated(parts[0]);
    tessaron::BuildWindow& build = companions.showBuild(topology);
    build.findChild<QSpinBox*>("Trials")->setValue(1);
    build.findChild<QRadioButton*>("AsBuilt")->click();
    companions.showResponse(topology);
    companions.showRequirements(topology);
    tessaron::DesignPathWindow& path = companions.showDesignPath(topology);
    QComboBox& family = *path.box("family");
    family.setCurrentIndex(family.findData(QStringLiteral("chebyshev")));
    Q_EMIT family.activated(family.currentIndex());
    QLineEdit& order = *path.line("order");
    order.setText("12");
    path.line("gain")->setText("10");
    if (edit == Edit::PathFollowedOrderTyped) {
        QComboBox& followed = *path.box("companions");
        followed.setCurrentIndex(followed.findData(QStringLiteral("path")));
        Q_EMIT followed.activated(followed.currentIndex());
    }
    auto* gbw = build.findChild<QLineEdit*>("gbw");
    auto* series = build.findChild<QComboBox*>("ResistorSeries");
    const int seriesShown[] = {series->findText("E24"), series->findText("E96")};
    std::vector<QWidget*> shown{&window};
    for (QWidget* companion : companions.made()) {
        shown.push_back(companion);
    }
    QCoreApplication::sendPostedEvents();
    std::size_t edits = 0;
    for (auto _ : state) {
        const std::size_t other = ++edits % 2;
        switch (edit) {
            case Edit::GbwTyped:
                gbw->setText(other != 0 ? "20 MHz" : "10 MHz");
                break;
            case Edit::SeriesChanged:
                series->setCurrentIndex(seriesShown[other]);
                break;
            case Edit::PartPicked:
                picker.setCurrentIndex(parts[other]);
                Q_EMIT picker.activated(parts[other]);
                break;
            case Edit::Calc:
                calc->click();
                break;
            case Edit::PathOrderTyped:
            case Edit::PathFollowedOrderTyped:
                order.setText(other != 0 ? "11" : "12");
                break;
        }
        // The windows that follow on the next turn of the event loop.
        QCoreApplication::sendPostedEvents();
        for (QWidget* open : shown) {
            open->repaint();
        }
        state.PauseTiming();
        memo->clear();
        state.ResumeTiming();
    }
}

}  // namespace

// The Noise and Levels window following a "Calc" of its order-8 tab, with
// every figure of its op-amp given: from the turn of the event loop after
// the click until its tables, summary and charts are shown. With the window
// closed, what that turn takes without it, for its share.
void benchFollows(benchmark::State& state, tessaron::TopologyKind topology, bool open = true) {
    const tessaron::FormTab& tab = tessaron::formTab(topology);
    tessaron::TFormMain window;
    window.show();
    typeOrder8(window, tab);
    auto* calc = window.findChild<QPushButton*>(tab.calc);
    auto* memo = window.findChild<QPlainTextEdit*>(tab.memo);
    tessaron::NoiseLevelsWindow& bench = window.companions().showBench(topology);
    const std::pair<const char*, const char*> figures[] = {{"en", "4.5n"},
                                                           {"en-corner", "3"},
                                                           {"in", "1.7p"},
                                                           {"in-corner", "100"},
                                                           {"slew-rate", "13"},
                                                           {"positive-rail", "15"},
                                                           {"negative-rail", "-15"},
                                                           {"output-headroom-positive", "1.5"},
                                                           {"output-headroom-negative", "1.5"},
                                                           {"input-headroom-positive", "2"},
                                                           {"input-headroom-negative", "2"}};
    for (const auto& [key, text] : figures) {
        bench.part().field(key).setText(text);
    }
    if (!open) {
        bench.close();
    }
    for (auto _ : state) {
        state.PauseTiming();
        calc->click();
        memo->clear();
        state.ResumeTiming();
        QCoreApplication::sendPostedEvents();
    }
    if (open && bench.margins().rowCount() != 16) {
        state.SkipWithError("the window did not follow the design");
    }
}

void BM_PlainX87Sweep(benchmark::State& state) {
    tessaron::plainX87Sweep(state);
}

BENCHMARK(BM_PlainX87Sweep)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(responseFollows, Order8Alone, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(responseFollows, Order8Compared, true)->Unit(benchmark::kMillisecond);
BENCHMARK(chartHandOver)->Unit(benchmark::kMillisecond);
BENCHMARK(requirementsKeystroke)->Unit(benchmark::kMillisecond);
BENCHMARK(pathKeystroke)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(benchFollows, MultiFeedbackOrder8, tessaron::kindOf<tessaron::MultipleFeedback>)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(benchFollows, SallenKeyOrder8, tessaron::kindOf<tessaron::SallenKey>)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(benchFollows, SallenKeyOrder8Closed, tessaron::kindOf<tessaron::SallenKey>, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(designOpened)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(gbwTyped, MultiFeedbackOrder8, tessaron::kindOf<tessaron::MultipleFeedback>)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(gbwTyped, SallenKeyOrder8, tessaron::kindOf<tessaron::SallenKey>)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(calcClick, MultiFeedbackOrder8, tessaron::kindOf<tessaron::MultipleFeedback>,
                  "10000")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(calcClick, SallenKeyOrder8, tessaron::kindOf<tessaron::SallenKey>, "10000")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(calcClick, PassiveOrder8, tessaron::kindOf<tessaron::Passive>, "0.01")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(calcClick, MultiFeedbackOrder8BothOpen,
                  tessaron::kindOf<tessaron::MultipleFeedback>, "10000", Companions::BothOpen)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(calcClick, SallenKeyOrder8BothOpen, tessaron::kindOf<tessaron::SallenKey>,
                  "10000", Companions::BothOpen)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(calcClick, PassiveOrder8BothOpen, tessaron::kindOf<tessaron::Passive>, "0.01",
                  Companions::BothOpen)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(calcClick, SallenKeyOrder8BothFollowed, tessaron::kindOf<tessaron::SallenKey>,
                  "10000", Companions::BothOpen, Until::CompanionsFollowed)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(everyWindowFollows, GbwTyped, Edit::GbwTyped)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(everyWindowFollows, SeriesChanged, Edit::SeriesChanged)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(everyWindowFollows, PartPicked, Edit::PartPicked)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(everyWindowFollows, Calc, Edit::Calc)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(everyWindowFollows, PathOrderTyped, Edit::PathOrderTyped)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(everyWindowFollows, PathFollowedOrderTyped, Edit::PathFollowedOrderTyped)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char** argv) {
    tessaron::fp::installTrapSafetyNet();
    tessaron::test::useTestSettings();
    QApplication application(argc, argv);
    tessaron::setUpApplication();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
