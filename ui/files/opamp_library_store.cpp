// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/files/opamp_library_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <string>

#include "mathlib/fp_guard.h"
#include "ui/files/atomic_file.h"
#include "ui/files/error_text.h"

namespace tessaron {
namespace {

// Keeps the user's own op-amp list in one file and merges it with the built-in starters. The
// constructor reads the file once. A missing file leaves the list empty, and a file that fails to
// read is recorded in readProblem_. put and remove change a copy and hand it to save. save commits
// the copy to own_ and emits changed only once the atomic write has succeeded. A save that fails
// therefore leaves both the file and own_ as they were.
QString unreadableCopyOf(const QString& path) {
    return path + QStringLiteral(".unreadable");
}

// Read from their built-in text on first use, by the C library's number
// conversion, foreign code.
const OpAmpLibrary& starters() {
    // The lambda returns a pointer so that the wrapper hands back the starters' reference itself,
    // not a copy of the library.
    return *fp::libraryArithmetic([] { return &starterOpAmps(); });
}

QString failure(const QString& what, const QString& path, const QString& why) {
    return errorBoxText(QStringLiteral("%1 \"%2\": %3")
                            .arg(what, QDir::toNativeSeparators(path), why)
                            .toStdString());
}

}  // namespace

OpAmpLibraryStore::OpAmpLibraryStore(QString path) : path_(std::move(path)) {
    QFile file(path_);
    // No file is no problem: own_ stays default and readProblem_ stays empty.
    if (!file.exists()) {
        return;
    }
    const auto cannot = [&](const QString& why) {
        readProblem_ = failure(QStringLiteral("Cannot read your op-amps in"), path_, why);
    };
    if (!file.open(QIODevice::ReadOnly)) {
        cannot(file.errorString());
        return;
    }
    // One byte more than any list, so that a larger file is seen as one.
    const QByteArray bytes = file.read(static_cast<qint64>(kLargestOpAmpLibraryFile) + 1);
    if (file.error() != QFileDevice::NoError) {
        cannot(file.errorString());
        return;
    }
    // The reader's number conversion is the C library's, foreign code.
    auto read = fp::libraryArithmetic([&] {
        return readOpAmpLibrary(
            std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    });
    if (auto* refusal = std::get_if<OpAmpLibraryRefusal>(&read)) {
        cannot(QString::fromStdString(refusal->reason));
        return;
    }
    // own_ is set only when the whole text parsed. Any refusal above leaves it as it was.
    own_ = std::get<OpAmpLibrary>(std::move(read));
}

QString OpAmpLibraryStore::defaultPath() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("opamps.json"));
}

std::vector<OpAmpPartTexts> OpAmpLibraryStore::offered() const {
    return offeredOpAmps(own_, starters());
}

std::optional<QString> OpAmpLibraryStore::put(const OpAmpPartTexts& part) {
    OpAmpLibrary changed = own_;
    // The change is tried on a copy, so a refused part leaves own_ untouched and nothing is
    // written.
    if (auto problem = changed.put(part)) {
        return QString::fromStdString(*problem);
    }
    return save(changed);
}

std::optional<QString> OpAmpLibraryStore::remove(std::string_view name) {
    OpAmpLibrary changed = own_;
    // remove fails for names that are not among the user's own parts. The message then tells a
    // starter's name apart from an unknown one.
    if (!changed.remove(name)) {
        const QString quoted = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
        return starters().find(name) != nullptr
                   ? QStringLiteral(
                         "\"%1\" is a starter part: it cannot be removed, only "
                         "replaced by a part of yours of its name.")
                         .arg(quoted)
                   : QStringLiteral("There is no part \"%1\" of yours.").arg(quoted);
    }
    return save(changed);
}

std::optional<QString> OpAmpLibraryStore::save(const OpAmpLibrary& library) {
    const QString folder = QFileInfo(path_).absolutePath();
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder)) {
        return failure(QStringLiteral("Cannot make the folder"), folder,
                       QStringLiteral("it is not a folder one may write in"));
    }
    // The list that did not read stays for the user to look into, beside.
    if (!readProblem_.isEmpty() && QFile::exists(path_)) {
        // An older ".unreadable" copy is deleted first, because QFile::rename does not replace an
        // existing file.
        QFile::remove(unreadableCopyOf(path_));
        QFile file(path_);
        if (!file.rename(unreadableCopyOf(path_))) {
            return failure(QStringLiteral("Cannot keep your unreadable op-amps aside in"),
                           unreadableCopyOf(path_), file.errorString());
        }
    }
    const std::string text = opAmpLibraryText(library);
    if (auto why =
            writeFileAtomically(path_, QByteArray(text.data(), static_cast<qsizetype>(text.size())),
                                LineEndings::Unix)) {
        return failure(QStringLiteral("Cannot save your op-amps in"), path_, *why);
    }
    // Adopted only now that the file holds it.
    own_ = library;
    // The file now reads, so later saves do not move it aside again.
    readProblem_.clear();
    Q_EMIT changed();
    return std::nullopt;
}

}  // namespace tessaron
