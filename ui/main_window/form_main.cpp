// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/main_window/form_main.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLocale>
#include <QScreen>
#include <QUndoGroup>
#include <stdexcept>

#include "engine/design_run.h"
#include "engine/request_reader.h"
#include "ui/charts/chart_style.h"
#include "ui/charts/utf8_text.h"
#include "ui/main_window/companion_windows.h"
#include "ui/main_window/form_tabs.h"
#include "ui/main_window/top_level_handler.h"
#include "ui/resources/resources.h"
#include "ui/settings/kept_settings.h"
#include "ui_form_main.h"

namespace tessaron {

TFormMain::TFormMain(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::TFormMain>()) {
    initResources();
    ui_->setupUi(this);

    // The companions are made before the tabs because each setUpTab hands its caption and charts
    // to them. Their handler runs through this window's dialogs, and a requirements "Use"
    // calculates exactly as a Calc click does.
    companions_ = std::make_unique<CompanionWindows>(
        *this, feed_, tables_, [this](const std::function<void()>& handler) { handled(handler); },
        [this] { return currentTopology(); }, saver_,
        [this]() -> UserDialogs& { return *dialogs_; },
        [this](TopologyKind topology) { calculate(topology); });
    // One tab per entry of kFormTabs, each stored at the slot of its own topology.
    for (const FormTab& names : kFormTabs) {
        setUpTab(tab(names.topology), names);
    }
    setUpSaving();
    // The companion windows' choices as they were left; the tabs' own fields
    // start afresh.
    feed_.startWith(withKeptCompanionChoices(feed_.documents()));
    setUpUndo();

    // The numeric component comes last, as the form's non-visual component:
    // it loads its control word once every control exists.
    MathLib1 = new TMathLib(&components_);
    components_.FinishLoadingOwned();

    // The system locale is the default source; setDecimalSeparatorSource can replace it, and the
    // feed holds the separator read now.
    decimalSeparatorSource_ = [] { return QLocale::system().decimalPoint(); };
    readDecimalSeparator();

    FormCreate();

    // Centred on the primary screen's available area; with no screen, the window stays where Qt
    // put it.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
}

TFormMain::~TFormMain() {
    // Pairs with startWith in the constructor: the companion choices of the documents as they
    // stand now are what the next start reads back.
    keepCompanionChoices(feed_.documents());
}

void TFormMain::setUpTab(Tab& t, const FormTab& names) {
    t.controls = findTabControls(*this, names);
    const TabControls& c = t.controls;
    setUpReportContextMenu(*c.memo);
    t.report = std::make_unique<MemoReport>(*c.memo);
    setUpChart(*c.gainChart, ChartQuantity::Gain, names.gain.series);
    setUpChart(*c.phaseChart, ChartQuantity::Phase, names.phase.series);
    linkKeyAxes(*c.gainChart, *c.phaseChart);
    t.gain = std::make_unique<ChartSeries>(*c.gainChart, names.gain.series);
    t.phase = std::make_unique<ChartSeries>(*c.phaseChart, names.phase.series);
    editDocumentWith(c, *this, feed_);
    // Only this tab's own changes to its fields or choices are shown again; other parts, or
    // another tab's edits, leave its controls alone. `c` refers into tabs_, which outlives this
    // connection.
    connect(&feed_, &TabFeed::documentChanged, this,
            [this, &c](TopologyKind changed, DocumentParts parts) {
                if (changed == c.names->topology &&
                    (parts.has(DocumentPart::Fields) || parts.has(DocumentPart::Choices))) {
                    showDocument(c, feed_.document(changed));
                }
            });
    // The companions' caption is the page's tab text, so their titles name the same tab.
    const QString caption = ui_->PageControl1->tabText(ui_->PageControl1->indexOf(c.page));
    companions_->setTab(names.topology, {caption, c.gainChart, c.phaseChart});
}

// Ctrl+Z and Ctrl+Shift+Z step through the edits of the tab in front.
void TFormMain::setUpUndo() {
    undoGroup_ = new QUndoGroup(this);
    for (const Tab& t : tabs_) {
        undoGroup_->addStack(&feed_.undoStack(t.controls.names->topology));
    }
    const auto followTabInFront = [this] {
        // The active stack follows the tab in front, so Ctrl+Z never undoes an edit on a hidden
        // tab.
        undoGroup_->setActiveStack(&feed_.undoStack(currentTopology()));
    };
    connect(ui_->PageControl1, &QTabWidget::currentChanged, this, followTabInFront);
    // Called once here because currentChanged does not fire for the page already in front.
    followTabInFront();
    undoActions_ = addUndoActions(*this, *undoGroup_);
}

void TFormMain::FormCreate() {
    request_.Zero();
    tables_.Fill();
}

TFormMain::Tab& TFormMain::tab(TopologyKind topology) {
    return tabs_.at(static_cast<std::size_t>(topology));
}

const TFormMain::Tab& TFormMain::tab(TopologyKind topology) const {
    return tabs_.at(static_cast<std::size_t>(topology));
}

const ChartSeries& TFormMain::gainSeries(TopologyKind topology) const {
    return *tab(topology).gain;
}

const ChartSeries& TFormMain::phaseSeries(TopologyKind topology) const {
    return *tab(topology).phase;
}

TopologyKind TFormMain::currentTopology() const {
    for (const Tab& t : tabs_) {
        if (t.controls.page == ui_->PageControl1->currentWidget()) {
            return t.controls.names->topology;
        }
    }
    // Reached only when the page in front is none of the topology tabs.
    throw std::logic_error("No topology tab in front");
}

void TFormMain::setDecimalSeparatorSource(std::function<QString()> source) {
    decimalSeparatorSource_ = std::move(source);
    readDecimalSeparator();
}

void TFormMain::readDecimalSeparator() {
    feed_.setDecimalSeparator(decimalSeparatorSource_().toStdString());
}

void TFormMain::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LocaleChange) {
        // Under the handler, so that a failure while reading the new separator reaches the user's
        // dialogs rather than the event loop. The base class sees every event either way.
        handled([this] { readDecimalSeparator(); });
    }
    QWidget::changeEvent(event);
}

std::optional<QString> TFormMain::handled(const std::function<void()>& handler) {
    // The returned text, if any, is what calcClicked passes on to the feed's finish for the tab.
    return runHandled(*dialogs_, handler);
}

void TFormMain::ConversionMessages::doShowMessage(std::string_view text) {
    window_.dialogs_->showMessage(qText(text));
}

// Input readers

void TFormMain::getValues(TopologyKind topology) {
    // A copy: a conversion message runs an event loop, where a locale change
    // would replace the separator under the reader's feet half-way through.
    const std::string separator = decimalSeparator();
    // Also a copy, for the same reason: the reader keeps these texts while messages are shown.
    const FieldTexts fields = feed_.document(topology).fields;
    readRequest(stageFieldsOf(topology), fields, separator, request_, conversionMessages_);
}

void TFormMain::GetValuesMF() {
    getValues(kindOf<MultipleFeedback>);
}
void TFormMain::GetValuesSK() {
    getValues(kindOf<SallenKey>);
}
void TFormMain::GetValuesPS() {
    getValues(kindOf<Passive>);
}

// Design routines

void TFormMain::runMethod(TopologyKind topology, int method, FilterFamily family, int order) {
    Tab& t = tab(topology);
    // The feed holds the design; `design` refers to it for the whole run, and the parts callback
    // fills it in as the run produces them.
    TabDesign& design = feed_.start(TabDesign{topology, method, family, order, {}, {}, {}});
    const DesignEngine engine{*MathLib1, tables_, request_, decimalSeparator()};
    // The run reads the fields through the tab's own reader, GetValuesMF and
    // its like.
    const DesignTab designTab{topology,
                              [this, reader = t.controls.names->reader] { (this->*reader)(); },
                              *t.report,
                              {*t.gain, *t.phase},
                              [&design](const DesignParts& parts) { design.parts = parts; }};
    // A run that stops after clearing its series must not leave their old
    // pictures on the charts; whatever the reader made of the fields belongs
    // to the run, stopped or not; and a completed run names the tab's files.
    struct Finish {
        TFormMain& window;
        Tab& t;
        TabDesign& design;
        const DesignRequest& request;
        // Runs as finish leaves scope, whether runDesign returns or throws, and before designTab
        // and engine go. A run that stopped before producing parts is marked as not calculated,
        // and it keeps the tab's previous lastCompleted.
        ~Finish() {
            t.report->flush();
            t.gain->flush();
            t.phase->flush();
            design.request = request;
            if (design.parts) {
                t.lastCompleted = designSummary(design);
            }
            // The feed records whether this run produced parts; save actions are then updated to
            // match.
            window.feed_.setCalculated(design.topology, design.parts.has_value());
            window.updateSaveActions();
        }
    } finish{*this, t, design, request_};
    runDesign(engine, designTab, method, family, order);
}

void TFormMain::MethodMF1(FilterFamily family, int order) {
    runMethod(kindOf<MultipleFeedback>, 1, family, order);
}
void TFormMain::MethodMF2(FilterFamily family, int order) {
    runMethod(kindOf<MultipleFeedback>, 2, family, order);
}
void TFormMain::MethodSK1(FilterFamily family, int order) {
    runMethod(kindOf<SallenKey>, 1, family, order);
}
void TFormMain::MethodSK2(FilterFamily family, int order) {
    runMethod(kindOf<SallenKey>, 2, family, order);
}
void TFormMain::MethodPS1(FilterFamily family, int order) {
    runMethod(kindOf<Passive>, 1, family, order);
}
void TFormMain::MethodPS2(FilterFamily family, int order) {
    runMethod(kindOf<Passive>, 2, family, order);
}

// Button actions

void TFormMain::calc(TopologyKind topology) {
    const TabDocument& document = feed_.document(topology);
    // The document's method counts from 1, so method 2 on the Sallen-Key tab picks routines[1] of
    // that tab's names.
    const auto routine =
        tab(topology).controls.names->routines[static_cast<std::size_t>(document.method - 1)];
    (this->*routine)(document.family, document.order);
}

void TFormMain::calcClicked(TopologyKind topology) {
    const std::optional<QString> stop = handled([&] { calc(topology); });
    // The feed is told about every click, whether calc completed or stopped.
    feed_.finish(topology, stop);
}

void TFormMain::calculate(TopologyKind topology) {
    // The entry point companions use; it behaves just as a Calc click on that tab.
    calcClicked(topology);
}

void TFormMain::showDocuments(const DesignDocument& documents) {
    // Each tab that was calculated when its document was saved is calculated again, so its report
    // and charts match the fields that were opened.
    feed_.open(documents);
    for (const Tab& t : tabs_) {
        if (documents.of(t.controls.names->topology).calculated) {
            calcClicked(t.controls.names->topology);
        }
    }
}

void TFormMain::BitBtn1Click() {
    // The odd-numbered buttons clear a tab's fields under the handler; the even-numbered ones
    // calculate that tab.
    handled([this] { clearFields(tab(kindOf<MultipleFeedback>).controls, feed_); });
}
void TFormMain::BitBtn2Click() {
    calcClicked(kindOf<MultipleFeedback>);
}
void TFormMain::BitBtn3Click() {
    handled([this] { clearFields(tab(kindOf<SallenKey>).controls, feed_); });
}
void TFormMain::BitBtn4Click() {
    calcClicked(kindOf<SallenKey>);
}
void TFormMain::BitBtn5Click() {
    handled([this] { clearFields(tab(kindOf<Passive>).controls, feed_); });
}
void TFormMain::BitBtn6Click() {
    calcClicked(kindOf<Passive>);
}

}  // namespace tessaron
