// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <cstddef>

#include "document/tab_document.h"
#include "engine/coefficient_tables.h"
#include "engine/request_reader.h"
#include "ui/tab_feed/tab_feed.h"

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

// The document's fields and choices on the tab's controls; a field that
// already holds its text is left alone, so that one being typed keeps its
// cursor.
void showDocument(const TabControls& tab, const TabDocument& document);

// Every text typed into the tab's fields and every choice of its radio
// buttons, whoever makes it, an edit of the tab's document through `feed`,
// under `context`'s lifetime. A field's keystrokes are one step of undo
// until it is left.
void editDocumentWith(const TabControls& tab, QObject& context, TabFeed& feed);

// "AC": every field of the tab back to "0", as one edit.
void clearFields(const TabControls& tab, TabFeed& feed);

}  // namespace tessaron
