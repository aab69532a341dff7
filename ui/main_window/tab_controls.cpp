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

template <typename Widget>
Widget* child(const QWidget& parent, const char* name) {
    auto* widget = parent.findChild<Widget*>(QLatin1String(name));
    Q_ASSERT_X(widget != nullptr, "TFormMain", name);
    return widget;
}

template <typename Widget, std::size_t N>
void findAll(const QWidget& form, const std::array<const char*, N>& names,
             std::array<Widget*, N>& widgets) {
    for (std::size_t i = 0; i < N; ++i) {
        widgets[i] = child<Widget>(form, names[i]);
    }
}

}  // namespace

TabControls findTabControls(const QWidget& form, const FormTab& names) {
    TabControls t;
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
constexpr std::array kOrders{2, 4, 8};
constexpr std::array kMethods{1, 2};

template <typename T, std::size_t N>
void check(const std::array<QRadioButton*, N>& radios, const std::array<T, N>& values, T value) {
    for (std::size_t i = 0; i < N; ++i) {
        if (values[i] == value)
            radios[i]->setChecked(true);
    }
}

}  // namespace

void showDocument(const TabControls& t, TabDocument document) {
    t.fc->setText(QString::fromStdString(document.fields.fc));
    for (std::size_t stage = 0; stage < kMaxStages; ++stage) {
        t.first[stage]->setText(QString::fromStdString(document.fields.first[stage]));
        t.second[stage]->setText(QString::fromStdString(document.fields.second[stage]));
    }
    check(t.family, kFamilies, document.family);
    check(t.order, kOrders, document.order);
    check(t.method, kMethods, document.method);
}

void editDocumentWith(const TabControls& t, QObject& context,
                      std::function<TabDocument&()> document) {
    const auto text = [&](QLineEdit* edit, auto field) {
        QObject::connect(edit, &QLineEdit::textChanged, &context,
                         [document, field](const QString& typed) {
                             field(document().fields) = typed.toStdString();
                         });
    };
    text(t.fc, [](FieldTexts& f) -> std::string& { return f.fc; });
    for (std::size_t stage = 0; stage < kMaxStages; ++stage) {
        text(t.first[stage], [stage](FieldTexts& f) -> std::string& { return f.first[stage]; });
        text(t.second[stage], [stage](FieldTexts& f) -> std::string& { return f.second[stage]; });
    }
    const auto choice = [&](const auto& radios, const auto& values, auto member) {
        for (std::size_t i = 0; i < radios.size(); ++i) {
            QObject::connect(radios[i], &QRadioButton::toggled, &context,
                             [document, member, value = values[i]](bool checked) {
                                 if (checked)
                                     document().*member = value;
                             });
        }
    };
    choice(t.family, kFamilies, &TabDocument::family);
    choice(t.order, kOrders, &TabDocument::order);
    choice(t.method, kMethods, &TabDocument::method);
}

void clearFields(const TabControls& t) {
    t.fc->setText("0");
    for (std::size_t stage = 0; stage < kMaxStages; ++stage) {
        t.first[stage]->setText("0");
        t.second[stage]->setText("0");
    }
}

}  // namespace tessaron
