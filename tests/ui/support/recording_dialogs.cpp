// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/ui/support/recording_dialogs.h"

namespace tessaron::test {

// Every question is recorded first, so a test can check what was asked even when the queue is
// empty and the answer is a cancel. `whileAsking` runs after the question is recorded and before
// an answer is taken, so it can still add to `answers`.
std::optional<SaveFileAnswer> RecordingDialogs::askSaveFileName(const SaveFileQuestion& question) {
    questions.push_back(question);
    if (whileAsking) {
        whileAsking();
    }
    if (answers.empty()) {
        return std::nullopt;
    }
    SaveFileAnswer next = answers.front();
    answers.pop_front();
    return next;
}

std::optional<QString> RecordingDialogs::askOpenFileName(const OpenFileQuestion& question) {
    openQuestions.push_back(question);
    if (openAnswers.empty()) {
        return std::nullopt;
    }
    QString next = openAnswers.front();
    openAnswers.pop_front();
    return next;
}

// The first item whose text matches exactly is returned. With none, the failure is recorded and
// the throw stops the caller from going on without an action.
QAction* actionNamed(const QMenu& menu, const QString& text) {
    for (QAction* action : menu.actions()) {
        if (action->text() == text) {
            return action;
        }
    }
    ADD_FAILURE() << "no action " << text.toStdString();
    throw std::runtime_error("missing action");
}

}  // namespace tessaron::test
