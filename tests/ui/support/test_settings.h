// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace tessaron::test {

// What the program keeps between starts, kept by a test program where the
// user's own settings are never read or written: QStandardPaths' test mode,
// and within it a folder of this run's own, so that test programs run side
// by side do not share it. Called before anything reads a setting.
inline void useTestSettings() {
    QStandardPaths::setTestModeEnabled(true);
    static const QTemporaryDir folder;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
}

}  // namespace tessaron::test
