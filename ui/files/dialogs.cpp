// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/files/dialogs.h"

#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <algorithm>

namespace tessaron {

namespace {

// Puts the window's message boxes and file dialogs behind one interface. The base class's two
// questions return nothing, just as a cancel would, so a class that only records texts needs to
// override only the two boxes. MessageBoxDialogs parents every box and dialog to one widget.
// showBox runs a modal loop and returns once the box is dismissed.
void showBox(QWidget* parent, QMessageBox::Icon icon, const QString& text) {
    QMessageBox box(icon, QGuiApplication::applicationDisplayName(), text, QMessageBox::Ok, parent);
    box.exec();
}

}  // namespace

std::optional<SaveFileAnswer> UserDialogs::askSaveFileName(const SaveFileQuestion&) {
    return std::nullopt;
}

std::optional<QString> UserDialogs::askOpenFileName(const OpenFileQuestion&) {
    return std::nullopt;
}

void MessageBoxDialogs::showMessage(const QString& text) {
    showBox(parent_, QMessageBox::NoIcon, text);
}

void MessageBoxDialogs::showError(const QString& text) {
    showBox(parent_, QMessageBox::Critical, text);
}

std::optional<SaveFileAnswer> MessageBoxDialogs::askSaveFileName(const SaveFileQuestion& question) {
    // The first filter is preselected. With no filters, value(0) gives an empty string.
    QString selectedFilter = question.filters.value(0);
    // The dialog itself asks before replacing an existing file.
    const QString path =
        QFileDialog::getSaveFileName(parent_, question.caption, question.proposedPath,
                                     question.filters.join(";;"), &selectedFilter);
    // An empty path means the user cancelled.
    if (path.isEmpty()) {
        return std::nullopt;
    }
    // indexOf gives −1 for a filter not in the list. Clamping to 0 keeps the index pointing at the
    // first filter.
    return SaveFileAnswer{
        path, static_cast<int>(std::max<qsizetype>(0, question.filters.indexOf(selectedFilter)))};
}

std::optional<QString> MessageBoxDialogs::askOpenFileName(const OpenFileQuestion& question) {
    const QString path = QFileDialog::getOpenFileName(parent_, question.caption, question.folder,
                                                      question.filters.join(";;"));
    if (path.isEmpty()) {
        return std::nullopt;
    }
    return path;
}

}  // namespace tessaron
