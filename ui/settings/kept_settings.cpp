// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/settings/kept_settings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <optional>
#include <string>

#include "document/design_file.h"
#include "mathlib/fp_guard.h"

namespace tessaron {
namespace {

// Reads and writes what the program keeps between starts. Each call opens its own default
// QSettings, so the organisation and application names must be set before any of these run. Each
// value lives under a fixed key, except window geometry, whose key is built from the window's
// name. The readers fall back to a default when nothing usable was kept.
const QString kCompanionChoicesKey = QStringLiteral("companions/choices");
const QString kFolderKey = QStringLiteral("files/folder");
const QString kRecentDesignsKey = QStringLiteral("files/recent-designs");

// A window named "schematic" keeps its geometry under "companions/schematic/geometry", so each
// name gets a key of its own.
QString geometryKey(const QString& name) {
    return QStringLiteral("companions/%1/geometry").arg(name);
}

}  // namespace

DesignDocument withKeptCompanionChoices(const DesignDocument& documents) {
    const std::string text = QSettings().value(kCompanionChoicesKey).toString().toStdString();
    // The reader's number conversion is the C library's, foreign code.
    const std::optional<DesignDocument> kept =
        fp::libraryArithmetic([&] { return withCompanionChoices(documents, text); });
    // When no document comes back from the kept text, the documents passed in stand unchanged.
    return kept.value_or(documents);
}

void keepCompanionChoices(const DesignDocument& documents) {
    QSettings().setValue(kCompanionChoicesKey,
                         QString::fromStdString(companionChoicesText(documents)));
}

QByteArray keptGeometry(const QString& name) {
    return QSettings().value(geometryKey(name)).toByteArray();
}

void keepGeometry(const QString& name, const QByteArray& geometry) {
    QSettings().setValue(geometryKey(name), geometry);
}

QString keptFolder() {
    const QString folder = QSettings().value(kFolderKey).toString();
    // An empty or missing value falls back to the home folder, and so does a kept path that was
    // since removed or is no longer a folder.
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QDir::homePath();
}

void keepFolder(const QString& folder) {
    QSettings().setValue(kFolderKey, folder);
}

QStringList keptRecentDesigns() {
    return QSettings().value(kRecentDesignsKey).toStringList();
}

void keepRecentDesigns(const QStringList& paths) {
    QSettings().setValue(kRecentDesignsKey, paths);
}

}  // namespace tessaron
