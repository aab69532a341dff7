// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/main_window/recent_design_text.h"

#include <QFileInfo>
#include <QStringList>

namespace tessaron {
namespace {

// Enough of a folder to know it by, short enough to keep the menu narrow.
constexpr qsizetype kFolderChars = 40;
const QString kEllipsis = QString::fromUtf8("…");

QString homeShortened(const QString& folder, const QString& home) {
    if (home.isEmpty() || home == "/") {
        return folder;
    }
    if (folder == home) {
        return "~";
    }
    return folder.startsWith(home + '/') ? "~" + folder.mid(home.size()) : folder;
}

// The first folder and as many of the last as fit, the ones between left out.
QString shortened(const QString& folder) {
    if (folder.size() <= kFolderChars) {
        return folder;
    }
    const QStringList parts = folder.split('/');
    const QString first = parts.front() + '/' + kEllipsis;
    QString last = parts.back();
    for (qsizetype i = parts.size() - 2; i > 0; --i) {
        const QString longer = parts[i] + '/' + last;
        if (first.size() + 1 + longer.size() > kFolderChars) {
            break;
        }
        last = longer;
    }
    return first + '/' + last;
}

}  // namespace

QString recentDesignText(const QString& path, const QString& home) {
    const QFileInfo file(path);
    const QString folder = shortened(homeShortened(file.absolutePath(), home));
    QString text = file.fileName() + QString::fromUtf8(" — ") + folder;
    return text.replace('&', "&&");
}

}  // namespace tessaron
