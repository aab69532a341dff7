// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "document/tab_document.h"

namespace tessaron {

// What the program keeps from one start to the next, in the desktop's
// settings place for the organisation and application names it sets at
// start-up (QSettings): its companion windows' choices and places, the
// folder of its file dialogs and the designs opened last. What does not read
// back is left aside and the defaults stand. Test programs turn on
// QStandardPaths' test mode before anything here runs, so that they never
// read or write the user's own.

// `documents` with every tab's companion choices as they were kept last, or
// as they are when none were kept that read.
DesignDocument withKeptCompanionChoices(const DesignDocument& documents);
void keepCompanionChoices(const DesignDocument& documents);

// A companion window's geometry as QWidget::saveGeometry gives it, kept
// under the window's `name`; empty when none was.
QByteArray keptGeometry(const QString& name);
void keepGeometry(const QString& name, const QByteArray& geometry);

// The folder the save and open dialogs start in: the one used last while it
// still exists, else the home folder.
QString keptFolder();
void keepFolder(const QString& folder);

// The designs saved or opened last, the latest first.
QStringList keptRecentDesigns();
void keepRecentDesigns(const QStringList& paths);

}  // namespace tessaron
