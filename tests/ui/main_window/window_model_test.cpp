// SPDX-License-Identifier: GPL-3.0-or-later

// A user's random steps through the companion windows of random tabs: after
// every step each window that is open shows what a fresh study of its tab's
// document gives, and undoing every edit gives back the documents the
// program started with. A window that misses a change its feed tells of, or
// shows an older study, fails here whichever step led to it.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>
#include <array>
#include <chrono>
#include <exception>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "document/design_file.h"
#include "studies/as_built/bound_fields.h"
#include "studies/as_built/circuit_fields.h"
#include "studies/circuit/opamp_part_fields.h"
#include "studies/design_path/path_families.h"
#include "studies/requirements/candidate_texts.h"
#include "studies/requirements/requirements_study.h"
#include "studies/responses/family_comparison.h"
#include "studies/text/text_field.h"
#include "studies/views/bench_study.h"
#include "studies/views/build_study.h"
#include "studies/views/path_circuit.h"
#include "tests/support/band_wait.h"
#include "tests/ui/support/window_test.h"
#include "ui/build_window/build_window.h"
#include "ui/design_path/design_path_window.h"
#include "ui/noise_levels/built_circuit.h"
#include "ui/noise_levels/noise_levels_window.h"
#include "ui/opamp_part/part_group.h"
#include "ui/requirements/requirements_window.h"
#include "ui/response/response_figures.h"
#include "ui/response/response_window.h"
#include "ui/tab_feed/followed_design.h"
#include "ui/tab_feed/tab_feed.h"

namespace tessaron::test {
namespace {

// Fixed seeds make every walk repeatable. A failure's trace names the seed and step, so the same
// walk can be replayed.
constexpr std::array<std::uint32_t, 3> kSeeds{20261213u, 7u, 424242u};

// The seeds walked: kSeeds, then as many more (1, 2, ...) as
// TESSARON_WINDOW_MODEL_SEEDS asks for, for a longer search by hand.
std::vector<std::uint32_t> seeds() {
    std::vector<std::uint32_t> walked(kSeeds.begin(), kSeeds.end());
    // qEnvironmentVariableIntValue gives 0 when the variable is unset or not a number. In that
    // case only kSeeds are walked.
    const int more = qEnvironmentVariableIntValue("TESSARON_WINDOW_MODEL_SEEDS");
    for (int seed = 1; seed <= more; ++seed) {
        walked.push_back(static_cast<std::uint32_t>(seed));
    }
    return walked;
}
// The number of random steps walked for each seed before everything is undone and redone.
constexpr int kSteps = 60;

// What a user types into a companion's field: figures that read, in the
// units the fields take, and texts that do not.
const std::array<const char*, 18> kTexts{"",       "1",    "5",      "10",      "40",     "0",
                                         "-5",     "1k",   "4k",     "2.2 kHz", "250 mV", "13 V/us",
                                         "4.5 nV", "15 V", "10 MHz", "100 dB",  "abc",    "1e3"};

// A value each tab's design method reads in stage 0's field: method 1's in
// the first field, method 2's in the second.
struct GivenValues {
    // Read by calc(): `first` goes into stage 0's first field for method 1, and `second` into
    // stage 0's second field for method 2.
    const char* first;
    const char* second;
};
// Indexed by static_cast<std::size_t>(TopologyKind), so the rows must follow the order of the
// topology values.
const std::array<GivenValues, Topologies::size> kGiven{{
    {"10000", "1e-8"},  // Rx, C2
    {"10000", "1e-8"},
    {"0.1", "1e-6"},  // L, C
}};

QString qText(const std::string& text) {
    return QString::fromStdString(text);
}

QString cell(const QTableWidget& table, int row, int column) {
    const QTableWidgetItem* item = table.item(row, column);
    // A missing item reads as an empty text. A blank cell therefore matches an empty expected text
    // instead of crashing the check.
    return item == nullptr ? QString() : item->text();
}

template <typename Widget>
Widget& in(const QWidget& window, const char* name) {
    // A control the test expects but cannot find is recorded as a failure. The throw then stops
    // the caller, which could not go on without a reference.
    auto* widget = window.findChild<Widget*>(name);
    if (widget == nullptr) {
        ADD_FAILURE() << "no control named " << name;
        throw std::runtime_error(name);
    }
    return *widget;
}

// The op-amp part's fields of `roles`, as a PartGroup shows them.
std::vector<const TextField<OpAmpPartTexts>*> partFields(
    std::initializer_list<OpAmpPartRole> roles) {
    std::vector<const TextField<OpAmpPartTexts>*> fields;
    // Fields are kept in the order opAmpPartFields lists them, and only those whose role is among
    // `roles` are kept.
    for (const OpAmpPartField& f : opAmpPartFields()) {
        if (std::ranges::find(roles, f.role) != roles.end()) {
            fields.push_back(&f.field);
        }
    }
    return fields;
}

// The documents as equal, and where they differ, in the words of a design file.
void expectSameDocuments(const DesignDocument& shown, const DesignDocument& expected) {
    // Comparing the file texts makes gtest print where the documents differ in readable words. The
    // == comparison is the check on the documents themselves.
    EXPECT_EQ(designFileText(shown), designFileText(expected));
    EXPECT_TRUE(shown == expected);
}

class WindowModel : public WindowTest {
  protected:
    // The window reads its decimal separator through this lambda on each call.
    // switchDecimalSeparator can then change it by flipping separator_ and sending a locale event.
    void SetUp() override {
        QStandardPaths::setTestModeEnabled(true);
        WindowTest::SetUp();
        separator_ = ".";
        window->setDecimalSeparatorSource([this] { return separator_; });
        // The coefficient tables are filled once per SetUp. The Requirements and Response checks
        // pass them to the studies they recompute.
        tables_.Fill();
    }
    void TearDown() override { QStandardPaths::setTestModeEnabled(false); }

    const TabFeed& feed() const { return window->feed(); }
    CompanionWindows& companions() const { return window->companions(); }
    // This is the feed's separator, not separator_. Fresh studies are computed with the separator
    // the window actually took.
    const std::string& separator() const { return feed().decimalSeparator(); }

    template <typename Choice>
    Choice pick(const std::vector<Choice>& choices) {
        // The index is uniform over the whole vector, so a choice listed twice is drawn twice as
        // often. `choices` must not be empty.
        return choices[std::uniform_int_distribution<std::size_t>(0, choices.size() - 1)(random_)];
    }
    // Uniform over 0 to n - 1, so n must be at least 1.
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    QString someText() {
        return kTexts[static_cast<std::size_t>(below(static_cast<int>(kTexts.size())))];
    }

    // A field typed as a whole and then left, as after Tab.
    static void type(QLineEdit& field, const QString& text) {
        // setText does not emit editingFinished. The signal is emitted by hand, as leaving the
        // field would emit it.
        field.setText(text);
        Q_EMIT field.editingFinished();
    }
    // A field emptied and typed key by key, then left: for the fields that
    // take only what the user types (textEdited).
    static void typeKeys(QLineEdit& field, const QString& text) {
        // The field is cleared with a real Backspace so the clearing itself arrives as user
        // editing, which emits textEdited as setText would not.
        field.selectAll();
        QTest::keyClick(&field, Qt::Key_Backspace);
        // Each character as a key's text: QTest names only ASCII keys, and
        // "Ω" and "µ" are typed too.
        for (const QChar c : text) {
            // Key_unknown carries the character only as text. This is how "Ω" and "µ" reach the
            // field as typed input.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(&field, &press);
        }
        Q_EMIT field.editingFinished();
    }
    // What is queued done, and every open Build window's band back but a
    // followed design path's: that one solves its notch stages or its ladder
    // once a trial, which a sanitizer build takes a minute over, and its
    // summary is checked as it stands, with the band or before it.
    void settle() const {
        // Posted events are delivered, then pending ones processed, so the queued updates of
        // companion windows have run before anything is checked.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        for (const FormTab& tab : kFormTabs) {
            if (const BuildWindow* build = companions().build(tab.topology);
                build && build->isVisible() && !followedPath(feed(), tab.topology)) {
                EXPECT_TRUE(
                    QTest::qWaitFor([build] { return !build->bandRunning(); }, kBandWaitMs));
            }
        }
    }

    // One random step of the user's on the tab; what it did.
    std::string step(TopologyKind t);
    std::string openCompanion(TopologyKind t);
    std::string typeInCompanion(TopologyKind t);
    std::string chooseInBuild(TopologyKind t);
    std::string chooseInPath(TopologyKind t);
    std::string pickPart(TopologyKind t);
    std::string calc(TopologyKind t);
    std::string saveDesign(TopologyKind t);
    std::string openSavedDesign();
    std::string undoOrRedo(TopologyKind t, bool undo);
    // The system announces a locale with the other decimal separator.
    std::string switchDecimalSeparator();
    std::string closeCompanion(TopologyKind t);
    // "Use" on a row of Requirements, or Response's comparison of families.
    std::string useOrCompare(TopologyKind t);
    std::string typeInTab(TopologyKind t);

    // Every open window of every tab shows what its document gives now.
    void expectEveryWindowShowsItsDocument() const;
    void expectTabShowsItsDocument(TopologyKind t) const;
    void expectBuildShowsItsStudy(const BuildWindow& build, TopologyKind t) const;
    void expectBenchShowsItsStudy(const NoiseLevelsWindow& bench, TopologyKind t) const;
    void expectRequirementsShowTheirStudy(const RequirementsWindow& requirements,
                                          TopologyKind t) const;
    void expectResponseShowsItsStudy(const ResponseWindow& response, TopologyKind t) const;
    void expectSharedPathStudyIsFresh(TopologyKind t) const;

    CoefficientTables tables_;
    QString separator_;
    std::mt19937 random_;
    QTemporaryDir folder_;
    std::vector<QString> saved_;
};

std::string WindowModel::step(TopologyKind t) {
    // Sixteen outcomes are weighted by how many cases each step has. Typing in a companion gets
    // 3/16, Calc 2/16, undo or redo 2/16 (13 and 14 fall to default), and each other step 1/16.
    switch (below(16)) {
        case 0:
            return openCompanion(t);
        case 15:
            return chooseInPath(t);
        case 10:
            return closeCompanion(t);
        case 11:
            return useOrCompare(t);
        case 12:
            return typeInTab(t);
        case 1:
        case 2:
        case 3:
            return typeInCompanion(t);
        case 4:
            return chooseInBuild(t);
        case 5:
            return pickPart(t);
        case 6:
        case 7:
            return calc(t);
        case 8:
            // The first save has nothing to open, so it always saves. Once a file exists, saving
            // and opening are equally likely.
            return saved_.empty() || below(2) == 0 ? saveDesign(t) : openSavedDesign();
        case 9:
            return switchDecimalSeparator();
        default: {
            const QUndoStack& stack = feed().undoStack(t);
            // Undo is chosen when it is possible and either redo is not or the coin says so. With
            // only redo possible, undo is false and the step redoes; with neither, it reports
            // nothing to redo.
            return undoOrRedo(t, stack.canUndo() && (!stack.canRedo() || below(2) == 0));
        }
    }
}

std::string WindowModel::openCompanion(TopologyKind t) {
    // Design Path is not among the windows opened here. chooseInPath opens it.
    switch (below(4)) {
        case 0:
            companions().showBuild(t);
            return "open Build";
        case 1:
            companions().showBench(t);
            return "open Noise and Levels";
        case 2:
            companions().showRequirements(t);
            return "open Requirements";
        default:
            companions().showResponse(t);
            return "open Response";
    }
}

std::string WindowModel::typeInCompanion(TopologyKind t) {
    const QString text = someText();
    const std::string typed = " \"" + text.toStdString() + "\"";
    switch (below(3)) {
        case 0: {
            BuildWindow& build = companions().showBuild(t);
            // A third of the Build steps type a bound key by key. The texts include comma decimals
            // and "Ω" and "µ", which only typeKeys delivers.
            if (below(3) == 0) {
                const std::string key(pick(boundFields(t)).key);
                const QString bound = pick(std::vector<QString>{
                    "1k", "100k", "2.2k", "4,7k", "1 kΩ", "100p", "1µ", "10n", "0", "abc", ""});
                typeKeys(in<QLineEdit>(build, key.c_str()), bound);
                return "Build " + key + " \"" + bound.toStdString() + "\"";
            }
            // Topologies with an op-amp get an open-loop field of the part. The others get one of
            // the termination fields, shown in the same group.
            if (hasOpAmp(t)) {
                const auto* field = pick(partFields({OpAmpPartRole::OpenLoop}));
                type(build.opAmp().field(field->key), text);
                return "Build " + std::string(field->key) + typed;
            }
            const std::string key(
                pick(std::vector(terminationFields().begin(), terminationFields().end())).key);
            type(build.opAmp().field(key), text);
            return "Build " + key + typed;
        }
        case 1: {
            NoiseLevelsWindow& bench = companions().showBench(t);
            // Half of the Noise and Levels steps on an op-amp topology type into the part's noise
            // or swing fields. The rest type into the bench fields.
            if (hasOpAmp(t) && below(2) == 0) {
                const auto* field = pick(partFields({OpAmpPartRole::Noise, OpAmpPartRole::Swing}));
                type(bench.part().field(field->key), text);
                return "Noise and Levels " + std::string(field->key) + typed;
            }
            const std::string key(
                pick(std::vector(benchFields().begin(), benchFields().end())).key);
            type(bench.field(key), text);
            return "Noise and Levels " + key + typed;
        }
        default: {
            RequirementsWindow& requirements = companions().showRequirements(t);
            const RequirementField f = kRequirementFields[static_cast<std::size_t>(
                below(static_cast<int>(kRequirementFields.size())))];
            type(requirements.field(f), text);
            return "Requirements " + std::string(entryOf(f).field.key) + typed;
        }
    }
}

std::string WindowModel::closeCompanion(TopologyKind t) {
    std::vector<QWidget*> shown;
    for (QWidget* companion :
         std::initializer_list<QWidget*>{companions().build(t), companions().bench(t),
                                         companions().requirements(t), companions().response(t)}) {
        if (companion != nullptr && companion->isVisible()) {
            shown.push_back(companion);
        }
    }
    // With no companion open there is nothing to close, so one is opened instead and the step
    // still changes something. The Design Path window is not offered here.
    if (shown.empty()) {
        return openCompanion(t);
    }
    QWidget* closed = pick(shown);
    closed->close();
    return "close " + closed->windowTitle().toStdString();
}

std::string WindowModel::useOrCompare(TopologyKind t) {
    // Half the time the Response comparison is toggled. Otherwise a random Requirements row is
    // used.
    if (below(2) == 0) {
        QCheckBox& compare = companions().showResponse(t).compareBox();
        compare.click();
        return std::string("Response compare ") + (compare.isChecked() ? "on" : "off");
    }
    RequirementsWindow& requirements = companions().showRequirements(t);
    const int rows = requirements.table().rowCount();
    // A table with no rows leaves nothing to use, and the step changes nothing.
    if (rows == 0) {
        return "no row to use";
    }
    const int row = below(rows);
    QPushButton* use = requirements.useButton(row);
    if (use == nullptr) {
        ADD_FAILURE() << "no Use button in row " << row;
        return "no Use button";
    }
    use->click();
    return "Use row " + std::to_string(row);
}

std::string WindowModel::typeInTab(TopologyKind t) {
    // The tab's own fields get texts that read, a comma decimal ("1,5"), an empty text and one
    // that does not read ("x").
    const auto fields = fieldNames(formTab(t));
    const char* name = fields[static_cast<std::size_t>(below(static_cast<int>(fields.size())))];
    const QString text =
        pick(std::vector<QString>{"1000", "2000", "10000", "1e-8", "0.1", "1,5", "0", "", "x"});
    type(edit(name), text);
    return std::string("tab field ") + name + " \"" + text.toStdString() + "\"";
}

std::string WindowModel::chooseInBuild(TopologyKind t) {
    BuildWindow& build = companions().showBuild(t);
    // The Compensate branch, the default case, is reachable only when the topology has an op-amp.
    // Without one, below(3) never returns 3.
    switch (below(hasOpAmp(t) ? 4 : 3)) {
        case 0:
        case 1: {
            const char* name =
                pick(std::vector<const char*>{"ResistorSeries", "CapacitorSeries", "Rounding",
                                              "ResistorTolerance", "CapacitorTolerance"});
            auto& box = in<QComboBox>(build, name);
            const int index = below(box.count());
            box.setCurrentIndex(index);
            return std::string("Build ") + name + " " + box.itemText(index).toStdString();
        }
        case 2: {
            if (below(3) == 0) {
                // setValue alone does not emit editingFinished. The signal is emitted by hand so
                // the window takes the value as after the user left the box.
                const char* name = below(2) == 0 ? "Trials" : "Seed";
                auto& box = in<QSpinBox>(build, name);
                box.setValue(pick(std::vector<int>{1, 100, 500, 2000}));
                Q_EMIT box.editingFinished();
                return std::string("Build ") + name + " " + std::to_string(box.value());
            }
            const char* name = below(2) == 0 ? "AsBuilt" : "AsDesigned";
            in<QRadioButton>(build, name).click();
            return std::string("Build ") + name;
        }
        default:
            in<QCheckBox>(build, "Compensate").click();
            return "Build Compensate";
    }
}

// A choice of the design path's, whom the companions follow among them.
std::string WindowModel::chooseInPath(TopologyKind t) {
    DesignPathWindow& path = companions().showDesignPath(t);
    // "companions" is listed twice, so it is drawn twice as often as each other box.
    const char* key = pick(std::vector<const char*>{"companions", "companions", "family",
                                                    "passive-circuit", "gain-split"});
    QComboBox& box = *path.box(key);
    const int index = below(box.count());
    box.setCurrentIndex(index);
    // setCurrentIndex emits currentIndexChanged but not activated, which Qt emits only for the
    // user's choices. The window's reaction to activated is reached by emitting it by hand.
    Q_EMIT box.activated(index);
    return std::string("Design Path ") + key + " " + box.itemText(index).toStdString();
}

std::string WindowModel::pickPart(TopologyKind t) {
    if (!hasOpAmp(t)) {
        return openCompanion(t);
    }
    // The part is picked in either the Build window's or the Noise and Levels window's group. Both
    // edit the same document's op-amp.
    PartGroup& part = below(2) == 0 ? *companions().showBuild(t).opAmp().part()
                                    : companions().showBench(t).part();
    QComboBox& picker = part.picker();
    if (picker.count() < 2) {
        ADD_FAILURE() << "no starter parts to pick";
        return "no parts";
    }
    // Indexes start at 1, so the picker's first item is never chosen. With 4 items, below(3) + 1
    // gives 1, 2 or 3.
    const int index = 1 + below(picker.count() - 1);
    picker.setCurrentIndex(index);
    Q_EMIT picker.activated(index);
    return "pick " + picker.itemText(index).toStdString();
}

std::string WindowModel::calc(TopologyKind t) {
    const FormTab& tab = formTab(t);
    const auto family = static_cast<std::size_t>(below(3));
    const auto order = static_cast<std::size_t>(below(3));
    const auto method = static_cast<std::size_t>(below(2));
    radio(tab.families[family]).click();
    radio(tab.orders[order]).click();
    radio(tab.methods[method]).click();
    const QString fc = pick(std::vector<QString>{"1000", "2000", "500"});
    edit(tab.fc).setText(fc);
    const GivenValues& given = kGiven[static_cast<std::size_t>(t)];
    // Only stage 0's field for the chosen method is written. Method 0 gets the topology's first
    // value and method 1 its second. Other stages keep whatever earlier steps typed.
    edit(method == 0 ? tab.first[0] : tab.second[0])
        .setText(method == 0 ? given.first : given.second);
    click(tab.calc);
    return "Calc family " + std::to_string(family) + " order " + std::to_string(order) +
           " method " + std::to_string(method) + " fc " + fc.toStdString();
}

std::string WindowModel::saveDesign(TopologyKind t) {
    // Saved files are numbered by how many exist: design-0, design-1 and so on. The window is
    // expected to add ".tessaron" to the answered path.
    const QString path = folder_.filePath(QString("design-%1").arg(saved_.size()));
    dialogs.answer(path);
    window->saveDesign(t);
    const QString file = path + ".tessaron";
    EXPECT_TRUE(QFileInfo::exists(file)) << file.toStdString();
    saved_.push_back(file);
    return "save " + file.toStdString();
}

std::string WindowModel::openSavedDesign() {
    const QString file = pick(saved_);
    // The answer is queued before openDesign, which takes it from the recording dialogs instead of
    // asking the user.
    dialogs.openAnswers.push_back(file);
    window->openDesign();
    return "open " + file.toStdString();
}

std::string WindowModel::switchDecimalSeparator() {
    // The separator flips between "." and ",". The LocaleChange event makes the window read it
    // again through the source set in SetUp.
    separator_ = separator_ == "." ? "," : ".";
    QEvent change(QEvent::LocaleChange);
    QCoreApplication::sendEvent(window.get(), &change);
    return "the locale's decimal separator now \"" + separator_.toStdString() + "\"";
}

std::string WindowModel::undoOrRedo(TopologyKind t, bool undo) {
    QUndoStack& stack = feed().undoStack(t);
    if (undo && stack.canUndo()) {
        const std::string what = stack.undoText().toStdString();
        stack.undo();
        return "undo " + what;
    }
    if (!undo && stack.canRedo()) {
        const std::string what = stack.redoText().toStdString();
        stack.redo();
        return "redo " + what;
    }
    return undo ? "nothing to undo" : "nothing to redo";
}

void WindowModel::expectEveryWindowShowsItsDocument() const {
    for (const FormTab& tab : kFormTabs) {
        const TopologyKind t = tab.topology;
        SCOPED_TRACE(tab.page);
        // The tab's own controls are always checked, and each companion only while it is visible.
        // The shared design path study is checked for every tab, whether or not its window is
        // open.
        expectTabShowsItsDocument(t);
        if (const BuildWindow* build = companions().build(t); build && build->isVisible()) {
            expectBuildShowsItsStudy(*build, t);
        }
        if (const NoiseLevelsWindow* bench = companions().bench(t); bench && bench->isVisible()) {
            expectBenchShowsItsStudy(*bench, t);
        }
        if (const RequirementsWindow* requirements = companions().requirements(t);
            requirements && requirements->isVisible()) {
            expectRequirementsShowTheirStudy(*requirements, t);
        }
        if (const ResponseWindow* response = companions().response(t);
            response && response->isVisible()) {
            expectResponseShowsItsStudy(*response, t);
        }
        expectSharedPathStudyIsFresh(t);
    }
}

// The windows share one design path study per change: it must be the one the
// document gives now.
void WindowModel::expectSharedPathStudyIsFresh(TopologyKind t) const {
    const TabDocument& document = feed().document(t);
    // The fresh study is computed from the same parts of the document the feed's study uses. The
    // problems are compared by count only.
    const DesignPathStudy fresh =
        studyDesignPath(document.designPath, t, document.method, document.fields, separator(),
                        document.build.series);
    const DesignPathStudy& shared = *feed().pathStudy(t);
    EXPECT_EQ(shared.report, fresh.report);
    EXPECT_EQ(shared.failure, fresh.failure);
    EXPECT_EQ(shared.problems.size(), fresh.problems.size());
    EXPECT_EQ(shared.standardValues, fresh.standardValues);
    EXPECT_EQ(shared.gainDb, fresh.gainDb);
}

void WindowModel::expectTabShowsItsDocument(TopologyKind t) const {
    const FormTab& tab = formTab(t);
    const TabDocument& document = feed().document(t);
    EXPECT_EQ(edit(tab.fc).text(), qText(document.fields.fc));
    for (std::size_t stage = 0; stage < kMaxStages; ++stage) {
        EXPECT_EQ(edit(tab.first[stage]).text(), qText(document.fields.first[stage]));
        EXPECT_EQ(edit(tab.second[stage]).text(), qText(document.fields.second[stage]));
    }
    // Families and methods are numbered from 1 and the radios from 0. Orders 2 and 4 map to radios
    // 0 and 1, and any other order to radio 2.
    EXPECT_TRUE(radio(tab.families[static_cast<std::size_t>(document.family - 1)]).isChecked());
    const std::size_t order = document.order == 2 ? 0 : document.order == 4 ? 1 : 2;
    EXPECT_TRUE(radio(tab.orders[order]).isChecked());
    EXPECT_TRUE(radio(tab.methods[static_cast<std::size_t>(document.method - 1)]).isChecked());
}

void WindowModel::expectBuildShowsItsStudy(const BuildWindow& build, TopologyKind t) const {
    SCOPED_TRACE("Build");
    const TabDocument& document = feed().document(t);
    EXPECT_EQ(build.choices(), document.build);
    // isVisibleTo(&build) asks whether the label would show inside the window, whatever the
    // window's own state.
    EXPECT_EQ(in<QLabel>(build, "Followed").isVisibleTo(&build),
              companionsFollowPath(document.designPath));
    // Each bound's field reads as the document's bound, or says why it is not
    // one, or is blank (not given: the document's bound stands).
    for (const BoundField& field : boundFields(t)) {
        SCOPED_TRACE(std::string(field.key));
        const std::string key(field.key);
        const QString text = in<QLineEdit>(build, key.c_str()).text();
        const PartRange& range = document.build.bounds.of(field.kind);
        const std::optional<double> read =
            readBoundField(text.toStdString(), field.kind, separator()).value;
        // For an upper bound (`most`) the field is compared with range.most, otherwise with
        // range.least. A text that does not read gives an empty optional, which never equals a
        // bound.
        const bool holds = read == (field.most ? range.most : range.least);
        EXPECT_TRUE(holds || text.trimmed().isEmpty() ||
                    !in<QLabel>(build, (key + "Said").c_str()).text().isEmpty())
            << text.toStdString() << " reads " << read.value_or(-1) << ", the bounds "
            << range.least << " to " << range.most;
    }
    EXPECT_EQ(in<QRadioButton>(build, "AsBuilt").isChecked(), document.circuit.asBuilt);

    const auto& table = in<QTableWidget>(build, "Table");
    const TabDesign* design = feed().lastDesign(t);
    const auto path = followedPath(feed(), t);
    std::vector<Finding> findings;
    // With no followed path and no sized design there is nothing to build. The table must be
    // empty, the netlist save greyed, and the findings come from reading the circuit alone.
    if (!path && (design == nullptr || !design->parts)) {
        EXPECT_EQ(table.rowCount(), 0);
        EXPECT_FALSE(in<QPushButton>(build, "SaveNetlist").isEnabled());
        findings = readCircuit(t, document.circuit, separator()).findings;
    } else {
        const BuildStudy fresh =
            path ? studyPathBuild(*path, document.build,
                                  readCircuit(t, document.circuit, separator()), separator())
                 : studyBuild(*design->parts, design->method, document.build, document.circuit,
                              separator());
        EXPECT_EQ(in<QLabel>(build, "Status").text(), qText(fresh.status));
        EXPECT_EQ(in<QPushButton>(build, "SaveNetlist").isEnabled(), !fresh.netlistProblem);
        EXPECT_EQ(build.netlistReady(), !fresh.netlistProblem);
        EXPECT_EQ(table.rowCount(), static_cast<int>(fresh.rows.size()));
        for (int row = 0; row < std::min(table.rowCount(), static_cast<int>(fresh.rows.size()));
             ++row) {
            const BuildTableRow& r = fresh.rows[static_cast<std::size_t>(row)];
            const std::array<const std::string*, 5> cells{&r.stage, &r.item, &r.exact, &r.standard,
                                                          &r.deviation};
            for (int column = 0; column < 5; ++column) {
                EXPECT_EQ(cell(table, row, column), qText(*cells[static_cast<std::size_t>(column)]))
                    << "row " << row << " column " << column;
            }
        }
        // The summary counts the band's trials once they are back.
        const std::optional<ToleranceBand>& band = build.band();
        // With no curves the summary is empty. Once the band is back it counts the band's trials;
        // before that it is the study's own summary.
        EXPECT_EQ(in<QLabel>(build, "Summary").text(),
                  !fresh.curves ? QString()
                  : band        ? qText(buildSummary(fresh, &*band, separator()))
                                : qText(fresh.summary));
        findings = fresh.built.circuit.findings;
    }
    if (hasOpAmp(t)) {
        EXPECT_EQ(in<QCheckBox>(build, "Compensate").isChecked(), document.circuit.compensate);
        for (const auto* field : partFields({OpAmpPartRole::Identity, OpAmpPartRole::OpenLoop})) {
            SCOPED_TRACE(std::string(field->key));
            EXPECT_EQ(build.opAmp().field(field->key).text(),
                      qText(document.circuit.opAmp.*field->text));
            // Only fields that have a reader can produce a finding, so only those have a "said"
            // text to compare.
            if (field->read != nullptr) {
                EXPECT_EQ(build.opAmp().said(field->key),
                          qText(findingAbout(findings, field->key)));
            }
        }
    } else {
        for (const TextField<CircuitDocument>& field : terminationFields()) {
            SCOPED_TRACE(std::string(field.key));
            EXPECT_EQ(build.opAmp().field(field.key).text(), qText(document.circuit.*field.text));
            EXPECT_EQ(build.opAmp().said(field.key), qText(findingAbout(findings, field.key)));
        }
    }
}

void WindowModel::expectBenchShowsItsStudy(const NoiseLevelsWindow& bench, TopologyKind t) const {
    SCOPED_TRACE("Noise and Levels");
    const TabDocument& document = feed().document(t);
    // The bench study is computed from the circuit built for the tab, the bench texts and the
    // document's op-amp part.
    const BenchStudy fresh =
        studyBench(builtCircuit(feed(), t), document.bench, document.circuit.opAmp, separator());
    for (const TextField<BenchTexts>& field : benchFields()) {
        SCOPED_TRACE(std::string(field.key));
        EXPECT_EQ(bench.field(field.key).text(), qText(document.bench.*field.text));
        EXPECT_EQ(bench.said(field.key), qText(findingAbout(fresh.fieldFindings, field.key)));
    }
    EXPECT_EQ(in<QLabel>(bench, "BenchMessage").text(), qText(fresh.message));
    EXPECT_EQ(bench.summary(), qText(fresh.summary));
    EXPECT_EQ(bench.margins().rowCount(), static_cast<int>(fresh.margins.size()));
    for (int row = 0;
         row < std::min(bench.margins().rowCount(), static_cast<int>(fresh.margins.size()));
         ++row) {
        const MarginRow& r = fresh.margins[static_cast<std::size_t>(row)];
        const std::array<const std::string*, 5> cells{&r.opAmp, &r.check, &r.peak, &r.limit,
                                                      &r.margin};
        for (int column = 0; column < 5; ++column) {
            EXPECT_EQ(cell(bench.margins(), row, column),
                      qText(*cells[static_cast<std::size_t>(column)]));
        }
    }
    EXPECT_EQ(bench.shares().rowCount(), static_cast<int>(fresh.shares.size()));
    for (int row = 0;
         row < std::min(bench.shares().rowCount(), static_cast<int>(fresh.shares.size())); ++row) {
        const ShareRow& r = fresh.shares[static_cast<std::size_t>(row)];
        EXPECT_EQ(cell(bench.shares(), row, 0), qText(r.source));
        EXPECT_EQ(cell(bench.shares(), row, 1), qText(r.rms));
        EXPECT_EQ(cell(bench.shares(), row, 2), qText(r.share));
    }
    if (hasOpAmp(t)) {
        for (const auto* field :
             partFields({OpAmpPartRole::Identity, OpAmpPartRole::Noise, OpAmpPartRole::Swing})) {
            SCOPED_TRACE(std::string(field->key));
            EXPECT_EQ(bench.part().field(field->key).text(),
                      qText(document.circuit.opAmp.*field->text));
            if (field->read != nullptr) {
                EXPECT_EQ(bench.part().said(field->key),
                          qText(findingAbout(fresh.partFindings, field->key)));
            }
        }
    }
}

void WindowModel::expectRequirementsShowTheirStudy(const RequirementsWindow& requirements,
                                                   TopologyKind t) const {
    SCOPED_TRACE("Requirements");
    const RequirementTexts& texts = feed().document(t).requirements;
    RequirementsStudy fresh;
    // studyRequirements can throw. The window must then say it cannot weigh the families, and
    // `fresh` stays default-constructed, so the table must be empty.
    try {
        fresh = studyRequirements(tables_, texts, separator());
    } catch (const std::exception& error) {
        EXPECT_TRUE(requirements.message().startsWith("Cannot weigh the families: "))
            << error.what();
    }
    for (const RequirementField f : kRequirementFields) {
        const TextField<RequirementTexts>& field = entryOf(f).field;
        EXPECT_EQ(requirements.field(f).text(), qText(texts.*field.text));
        EXPECT_EQ(requirements.problem(f), qText(findingAbout(fresh.problems, field.key)));
    }
    const QTableWidget& table = requirements.table();
    EXPECT_EQ(table.rowCount(), static_cast<int>(fresh.candidates.size()));
    for (int row = 0; row < std::min(table.rowCount(), static_cast<int>(fresh.candidates.size()));
         ++row) {
        const CandidateTexts c =
            candidateTexts(fresh.candidates[static_cast<std::size_t>(row)], separator());
        // The cells are listed in the column order of kCandidateHeader, so column i of the table
        // is compared with cells[i].
        const std::array<const std::string*, kCandidateHeader.size()> cells{
            &c.family,     &c.order,      &c.fc,        &c.passLoss,       &c.stopAttenuation,
            &c.passMargin, &c.stopMargin, &c.overshoot, &c.delayVariation, &c.verdict};
        for (std::size_t column = 0; column < cells.size(); ++column) {
            EXPECT_EQ(cell(table, row, static_cast<int>(column)), qText(*cells[column]))
                << "row " << row << " column " << column;
        }
    }
}

void WindowModel::expectResponseShowsItsStudy(const ResponseWindow& response,
                                              TopologyKind t) const {
    SCOPED_TRACE("Response");
    const QTableWidget& figures = response.figures();
    const bool compare = response.compareBox().isChecked();
    std::vector<DelayAndStepOutcome> fresh;
    // A followed path gives one outcome per family of its prototype, and none without a prototype.
    // Otherwise a sized design gives the families' outcomes. With neither, no figure column may
    // remain.
    if (const auto path = followedPath(feed(), t)) {
        if (path->prototype) {
            for (PathFamilyDelayAndStep& family : pathDelayAndStep(*path->prototype, compare)) {
                fresh.push_back(std::move(family.outcome));
            }
        }
    } else if (const TabDesign* design = feed().lastDesign(t); design && design->parts) {
        const SizedDesign sized{design->topology, design->method,  design->family,
                                design->order,    design->request, *design->parts};
        for (FamilyDelayAndStep& family : delayAndStepOfFamilies(tables_, sized, compare)) {
            fresh.push_back(std::move(family.outcome));
        }
    }
    EXPECT_EQ(figures.columnCount(), static_cast<int>(fresh.size()));
    for (int column = 0; column < std::min(figures.columnCount(), static_cast<int>(fresh.size()));
         ++column) {
        // The figures are formatted with the default QLocale, not the feed's separator, as the
        // Response window shows them.
        const QStringList texts = figureTexts(fresh[static_cast<std::size_t>(column)], QLocale());
        for (int row = 0; row < texts.size(); ++row) {
            EXPECT_EQ(cell(figures, row, column), texts[row]) << "row " << row;
        }
    }
}

TEST_F(WindowModel, EveryOpenWindowShowsItsDocumentAfterEachStepAndUndoGivesItBack) {
    ASSERT_TRUE(folder_.isValid());
    for (const std::uint32_t seed : seeds()) {
        // SetUp runs again per seed so each walk starts on a fresh window and feed. saved_ is
        // cleared so that only this walk's files can be opened.
        SetUp();
        const auto started = std::chrono::steady_clock::now();
        random_.seed(seed);
        saved_.clear();
        const DesignDocument first = feed().documents();
        std::string last = "start";
        for (int n = 0; n < kSteps; ++n) {
            // Each step picks one of the three tabs at random. The trace then names that tab's
            // page.
            const TopologyKind t = kFormTabs[static_cast<std::size_t>(below(3))].topology;
            const std::string did = step(t);
            settle();
            // The step before is named too, because a window that missed a change may only show it
            // one step later.
            SCOPED_TRACE("seed " + std::to_string(seed) + ", step " + std::to_string(n) + " on " +
                         formTab(t).page + ": " + did + " (the step before: " + last + ")");
            expectEveryWindowShowsItsDocument();
            last = did;
            // The walk stops at its first failure, since later steps would only repeat failures
            // with one cause.
            if (HasFailure()) {
                return;
            }
        }
        SCOPED_TRACE("seed " + std::to_string(seed) + ", every step undone and redone");
        const DesignDocument end = feed().documents();
        std::array<int, Topologies::size> ends{};
        for (const FormTab& tab : kFormTabs) {
            QUndoStack& stack = feed().undoStack(tab.topology);
            // Each stack's index is recorded before undoing. Redo must return to that point, not
            // to the top of the stack.
            ends[static_cast<std::size_t>(tab.topology)] = stack.index();
            while (stack.canUndo()) {
                stack.undo();
            }
        }
        settle();
        expectEveryWindowShowsItsDocument();
        // Whether a tab was calculated is its last "Calc"'s, which is not undone.
        DesignDocument undone = feed().documents();
        for (const FormTab& tab : kFormTabs) {
            // Calc is not an undoable edit, so each tab's calculated flag is taken from the start
            // before the undone documents are compared.
            undone.of(tab.topology).calculated = first.of(tab.topology).calculated;
        }
        expectSameDocuments(undone, first);
        // Redone up to where the steps left each stack (their last may have been undos).
        for (const FormTab& tab : kFormTabs) {
            QUndoStack& stack = feed().undoStack(tab.topology);
            // Redoing only up to the recorded index leaves undone any entries that the walk's own
            // final undos had left above it. The documents then equal `end`.
            while (stack.index() < ends[static_cast<std::size_t>(tab.topology)]) {
                stack.redo();
            }
        }
        settle();
        expectEveryWindowShowsItsDocument();
        expectSameDocuments(feed().documents(), end);
        // The time each seed's walk took is printed.
        std::cout << "seed " << seed << ": " << kSteps << " steps in "
                  << std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::steady_clock::now() - started)
                         .count()
                  << " ms\n";
        if (HasFailure()) {
            return;
        }
    }
}

}  // namespace
}  // namespace tessaron::test
