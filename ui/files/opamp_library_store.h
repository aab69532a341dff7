// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QString>
#include <optional>
#include <string_view>
#include <vector>

#include "document/opamp_library.h"

namespace tessaron {

// The user's op-amp parts where the program keeps its data (AppDataLocation,
// which QStandardPaths' test mode moves aside), and the parts to pick from:
// the user's own and the starters they have not replaced.
class OpAmpLibraryStore : public QObject {
    Q_OBJECT

  public:
    // Reads the list at `path`. None yet is an empty list; a list that does
    // not read is left as it is until the first save, which moves it to the
    // same name ending in ".unreadable".
    explicit OpAmpLibraryStore(QString path = defaultPath());

    static QString defaultPath();
    const QString& path() const { return path_; }

    const OpAmpLibrary& own() const { return own_; }
    std::vector<OpAmpPartTexts> offered() const;
    // Why the list at `path` could not be read, for the window to say;
    // empty when it was read or there was none.
    const QString& readProblem() const { return readProblem_; }

    // Put in or take out by name, then saved all or nothing: the reason,
    // when nothing changed (a part of no name, a starter part, a save that
    // failed). Taking out a part of the user's under a starter's name
    // offers the starter again.
    std::optional<QString> put(const OpAmpPartTexts& part);
    std::optional<QString> remove(std::string_view name);

  Q_SIGNALS:
    // A part was put in or taken out: the lists offered change.
    void changed();

  private:
    std::optional<QString> save(const OpAmpLibrary& library);

    QString path_;
    OpAmpLibrary own_;
    QString readProblem_;
};

}  // namespace tessaron
