// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/files/design_reading.h"

#include <QDir>
#include <QFile>
#include <string_view>

#include "document/design_file.h"
#include "mathlib/fp_guard.h"
#include "ui/files/error_text.h"

namespace tessaron {

std::variant<DesignDocument, QString> readDesignAt(const QString& path) {
    const auto cannot = [&](const QString& why) -> std::variant<DesignDocument, QString> {
        return errorBoxText(QStringLiteral("Cannot open \"%1\": %2")
                                .arg(QDir::toNativeSeparators(path), why)
                                .toStdString());
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return cannot(file.errorString());
    }
    // One byte more than any design, so that a larger file is seen as one.
    const QByteArray bytes = file.read(static_cast<qint64>(kLargestDesignFile) + 1);
    if (file.error() != QFileDevice::NoError) {
        return cannot(file.errorString());
    }
    // The reader's number conversion is the C library's, foreign code.
    auto read = fp::libraryArithmetic([&] {
        return readDesignFile(
            std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    });
    if (auto* refusal = std::get_if<DesignFileRefusal>(&read)) {
        return cannot(QString::fromStdString(refusal->reason));
    }
    return std::get<DesignDocument>(std::move(read));
}

}  // namespace tessaron
