// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/main_window/tab_controls.h"

#include <qcustomplot.h>

#include <QLatin1String>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "ui/main_window/form_tabs.h"

namespace tessaron {
namespace {

// findChild searches all descendants of `parent`, not only its direct children, by object name; a
// debug build stops at the assertion and names the object that was not found.
template <typename Widget>
Widget* child(const QWidget& parent, const char* name) {
    auto* widget = parent.findChild<Widget*>(QLatin1String(name));
    Q_ASSERT_X(widget != nullptr, "TFormMain", name);
    return widget;
}

template <typename Widget, std::size_t N>
void findAll(const QWidget& form, const std::array<const char*, N>& names,
             std::array<Widget*, N>& widgets) {
    // names[i] fills widgets[i], so the form's name array and the control array share the length
    // N, fixed at compile time.
    for (std::size_t i = 0; i < N; ++i) {
        widgets[i] = child<Widget>(form, names[i]);
    }
}

}  // namespace

TabControls findTabControls(const QWidget& form, const FormTab& names) {
    TabControls t;
    // Only a pointer is kept, so `names` must outlive the returned controls.
    t.names = &names;
    t.page = child<QWidget>(form, names.page);
    t.fc = child<QLineEdit>(form, names.fc);
    findAll(form, names.first, t.first);
    findAll(form, names.second, t.second);
    findAll(form, names.families, t.family);
    findAll(form, names.orders, t.order);
    findAll(form, names.methods, t.method);
    t.calc = child<QPushButton>(form, names.calc);
    t.memo = child<QPlainTextEdit>(form, names.memo);
    t.gainChart = child<QCustomPlot>(form, names.gain.chart);
    t.phaseChart = child<QCustomPlot>(form, names.phase.chart);
    return t;
}

namespace {

// The radio buttons stand in these orders on every tab.
constexpr std::array kFamilies{Butterworth, Bessel, Chebyshev};
// Position i of each array is the value of radio button i; for example, a document of order 4
// checks t.order[1].
constexpr std::array kOrders{2, 4, 8};
constexpr std::array kMethods{1, 2};

template <typename T, std::size_t N>
void check(const std::array<QRadioButton*, N>& radios, const std::array<T, N>& values, T value) {
    // A value found nowhere in `values` checks nothing, leaving the radio checked before as it
    // was.
    for (std::size_t i = 0; i < N; ++i) {
        if (values[i] == value)
            radios[i]->setChecked(true);
    }
}

// Each of the nine fields: its control, its text in FieldTexts and its name
// in "Undo <name>".
template <class Visit>
void forEachField(const TabControls& t, Visit&& visit) {
    // Each call passes the control, a lambda returning the matching member of any FieldTexts, and
    // the undo name, such as "Unit1 second field" for stage 1.
    visit(
        t.fc, [](auto& f) -> auto& { return f.fc; }, std::string("fc"));
    for (std::size_t stage = 0; stage < kMaxStages; ++stage) {
        const std::string page = "Unit" + std::to_string(stage);
        visit(
            t.first[stage], [stage](auto& f) -> auto& { return f.first[stage]; },
            page + " first field");
        visit(
            t.second[stage], [stage](auto& f) -> auto& { return f.second[stage]; },
            page + " second field");
    }
}

void showText(QLineEdit& edit, const std::string& text) {
    const QString shown = QString::fromStdString(text);
    if (edit.text() != shown) {
        edit.setText(shown);
    }
}

}  // namespace

// When editDocumentWith has connected these controls, each text or radio that actually changes
// here emits its signal and so also reaches feed.edit.
void showDocument(const TabControls& t, const TabDocument& document) {
    forEachField(t, [&](QLineEdit* edit, auto field, const std::string&) {
        showText(*edit, field(document.fields));
    });
    check(t.family, kFamilies, document.family);
    check(t.order, kOrders, document.order);
    check(t.method, kMethods, document.method);
}

// The lambdas hold `feed` by reference, so the feed must outlive `context`.
void editDocumentWith(const TabControls& t, QObject& context, TabFeed& feed) {
    const TopologyKind topology = t.names->topology;
    forEachField(t, [&](QLineEdit* edit, auto field, const std::string& name) {
        QObject::connect(edit, &QLineEdit::textChanged, &context,
                         [&feed, topology, field, name](const QString& typed) {
                             // Each keystroke copies the tab's current FieldTexts, replaces the
                             // one field the lambda selects, and sends the whole set as one edit
                             // marked as typing.
                             TabEdit change{name};
                             change.fields = feed.document(topology).fields;
                             field(*change.fields) = typed.toStdString();
                             feed.edit(topology, std::move(change), Typing::Yes);
                         });
        QObject::connect(edit, &QLineEdit::editingFinished, &context,
                         [&feed, topology] { feed.endTyping(topology); });
    });
    // `slot` is a pointer to the member of TabEdit that the choice sets, and each radio's lambda
    // captures its own value.
    const auto choice = [&](const auto& radios, const auto& values, auto slot, const char* name) {
        for (std::size_t i = 0; i < radios.size(); ++i) {
            QObject::connect(radios[i], &QRadioButton::toggled, &context,
                             [&feed, topology, slot, name, value = values[i]](bool checked) {
                                 // toggled fires both for the radio that is turned off and for the
                                 // one turned on; acting only on the checked one makes one click a
                                 // single edit.
                                 if (checked) {
                                     TabEdit change{name};
                                     change.*slot = value;
                                     feed.edit(topology, std::move(change));
                                 }
                             });
        }
    };
    choice(t.family, kFamilies, &TabEdit::family, "Family");
    choice(t.order, kOrders, &TabEdit::order, "Order");
    choice(t.method, kMethods, &TabEdit::method, "Method");
}

void clearFields(const TabControls& t, TabFeed& feed) {
    // Only the fields are set on this change, so the tab's family, order and method choices are
    // not part of it.
    TabEdit change{"AC"};
    change.fields = FieldTexts{};  // every text "0"
    feed.edit(t.names->topology, std::move(change));
}

}  // namespace tessaron
