// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <cstddef>
#include <functional>

#include "document/tab_document.h"
#include "engine/coefficient_tables.h"
#include "engine/request_reader.h"

class QCustomPlot;
class QLineEdit;
class QObject;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace tessaron {

struct FormTab;

// The controls of one topology tab, found once by the form's names.
struct TabControls {
    const FormTab* names = nullptr;
    QWidget* page = nullptr;  // the tab's page of the notebook
    QLineEdit* fc = nullptr;
    std::array<QLineEdit*, kMaxStages> first{};
    std::array<QLineEdit*, kMaxStages> second{};
    std::array<QRadioButton*, 3> family{};
    std::array<QRadioButton*, 3> order{};
    std::array<QRadioButton*, 2> method{};
    QPushButton* calc = nullptr;
    QPlainTextEdit* memo = nullptr;
    QCustomPlot* gainChart = nullptr;
    QCustomPlot* phaseChart = nullptr;
};

TabControls findTabControls(const QWidget& form, const FormTab& names);

// The document's fields and choices on the tab's controls.
void showDocument(const TabControls& tab, TabDocument document);

// Every edit of the tab's fields and every choice of its radio buttons,
// whoever makes it, written to the document `document` returns, under
// `context`'s lifetime.
void editDocumentWith(const TabControls& tab, QObject& context,
                      std::function<TabDocument&()> document);

// "AC": every field of the tab back to "0".
void clearFields(const TabControls& tab);

}  // namespace tessaron
