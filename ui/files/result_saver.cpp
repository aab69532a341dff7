// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/files/result_saver.h"

#include <QDir>
#include <QFileInfo>
#include <QObject>
#include <QPlainTextEdit>
#include <array>
#include <vector>

#include "analysis/curves_csv.h"
#include "mathlib/fp_guard.h"
#include "ui/charts/chart_series.h"
#include "ui/files/chart_file_types.h"
#include "ui/files/error_text.h"
#include "ui/settings/kept_settings.h"

namespace tessaron {

namespace {

// Takes results out of the window into files, and designs in. Every public save wraps its whole
// dialog-and-write sequence in asForeignCode. Within that, ask proposes the stem in folder_ with
// the first type's suffix and maps the dialog's answer to a SaveTarget. write then writes the
// bytes atomically and shows an error box if that fails. folder_ starts from the kept setting. It
// is updated and kept again whenever the user picks a file, for saving or opening.
const std::array<SaveFileType, 1> kReportTypes{
    {{QStringLiteral("Text files (*.txt)"), QStringLiteral("txt")}}};
const std::array<SaveFileType, 1> kCsvTypes{
    {{QStringLiteral("CSV files (*.csv)"), QStringLiteral("csv")}}};
const std::array<SaveFileType, 1> kNetlistTypes{
    {{QStringLiteral("SPICE netlists (*.cir)"), QStringLiteral("cir")}}};
const std::array<SaveFileType, 1> kDesignTypes{
    {{QStringLiteral("Tessaron designs (*.tessaron)"), QStringLiteral("tessaron")}}};

// The length is passed explicitly, so every byte of the string is kept, embedded zero bytes
// included.
QByteArray bytesOf(const std::string& text) {
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

// A save is foreign code through and through (Qt's painting and file code, the
// dialog and its event loop; see fp_guard.h), with no arithmetic of ours to
// check. It runs as library arithmetic does: every fault masked, so nothing
// traps under the loaded word, and whatever it leaves in the unit (flags,
// another precision, another rounding) is dropped when it ends.
template <class Save>
void asForeignCode(Save save) {
    // Whatever the wrapper returns is dropped: saves report through dialogs and return values
    // captured by reference.
    fp::libraryArithmetic(save);
}

}  // namespace

// Dialogs open where the last save or open was, even in an earlier run.
ResultSaver::ResultSaver() : folder_(keptFolder()) {}

void ResultSaver::useFolderOf(const QString& path) {
    // Persisted at once, so the next start proposes this folder too.
    folder_ = QFileInfo(path).absolutePath();
    keepFolder(folder_);
}

std::optional<SaveTarget> ResultSaver::ask(UserDialogs& dialogs, const QString& caption,
                                           const QString& stem,
                                           std::span<const SaveFileType> types) {
    SaveFileQuestion question;
    question.caption = caption;
    // types must not be empty. For example, stem "lowpass" with the CSV type proposes
    // "<folder>/lowpass.csv".
    question.proposedPath = QDir(folder_).filePath(stem + '.' + types.front().suffix);
    for (const SaveFileType& type : types) {
        question.filters << type.filter;
    }
    const std::optional<SaveFileAnswer> answer = dialogs.askSaveFileName(question);
    if (!answer) {
        return std::nullopt;
    }
    // saveTarget turns the answer's filter index into one of these types, so the filters were
    // listed in the same order as types.
    const SaveTarget target = saveTarget(*answer, types);
    // Remembered even if the write then fails: the user chose that folder.
    useFolderOf(target.path);
    return target;
}

bool ResultSaver::write(UserDialogs& dialogs, const QString& path, const QByteArray& bytes,
                        LineEndings lineEndings) {
    // writeFileAtomically gives a reason only on failure; no reason means the file is complete.
    if (const std::optional<QString> reason = writeFileAtomically(path, bytes, lineEndings)) {
        dialogs.showError(errorBoxText(QStringLiteral("Cannot save \"%1\": %2")
                                           .arg(QDir::toNativeSeparators(path), *reason)
                                           .toStdString()));
        return false;
    }
    return true;
}

void ResultSaver::saveReport(UserDialogs& dialogs, const QPlainTextEdit& memo,
                             const QString& stem) {
    asForeignCode([&] {
        if (const auto target = ask(dialogs, QObject::tr("Save Report As"), stem, kReportTypes)) {
            // The result is ignored: on failure the error box has already been shown.
            write(dialogs, target->path, memo.toPlainText().toUtf8(), LineEndings::Platform);
        }
    });
}

void ResultSaver::saveChart(UserDialogs& dialogs, QCustomPlot& chart, const QString& stem) {
    // The chart's bytes are made only after a file and type are chosen, inside the foreign-code
    // wrapper.
    savePicture(
        dialogs, QObject::tr("Save Chart As"),
        [&chart](ChartFormat format, int scale) { return chartFileBytes(chart, format, scale); },
        stem);
}

void ResultSaver::exportCurves(UserDialogs& dialogs, const ChartSeries& gain,
                               const ChartSeries& phase, const QString& stem) {
    // The CSV text is built only once a file is chosen, so a cancel costs nothing.
    saveCsv(
        dialogs, QObject::tr("Export Curves As CSV"),
        [&] { return curvesCsv(gain.points(), phase.points()); }, stem);
}

void ResultSaver::savePicture(UserDialogs& dialogs, const QString& caption,
                              const PictureBytes& bytes, const QString& stem) {
    std::vector<SaveFileType> types;
    // Built from chartFileTypes in its own order, so the chosen index below picks the matching
    // format and scale.
    for (const ChartFileType& type : chartFileTypes()) {
        types.push_back(type.file);
    }
    asForeignCode([&] {
        if (const auto target = ask(dialogs, caption, stem, types)) {
            const ChartFileType& type = chartFileTypes()[static_cast<std::size_t>(target->type)];
            write(dialogs, target->path, bytes(type.format, type.scale), LineEndings::Unix);
        }
    });
}

void ResultSaver::saveCsv(UserDialogs& dialogs, const QString& caption,
                          const std::function<std::string()>& text, const QString& stem) {
    asForeignCode([&] {
        if (const auto target = ask(dialogs, caption, stem, kCsvTypes)) {
            write(dialogs, target->path, bytesOf(text()), LineEndings::Platform);
        }
    });
}

void ResultSaver::saveNetlist(UserDialogs& dialogs, const std::string& netlist,
                              const QString& stem) {
    asForeignCode([&] {
        if (const auto target =
                ask(dialogs, QObject::tr("Save SPICE Netlist"), stem, kNetlistTypes)) {
            write(dialogs, target->path, bytesOf(netlist), LineEndings::Platform);
        }
    });
}

std::optional<QString> ResultSaver::saveDesign(UserDialogs& dialogs, const std::string& text,
                                               const QString& stem) {
    // Stays empty on cancel or on a failed write, so a caller can tell a saved design apart.
    std::optional<QString> written;
    asForeignCode([&] {
        if (const auto target = ask(dialogs, QObject::tr("Save Design As"), stem, kDesignTypes)) {
            // Bytes as they are on every platform: the file is data.
            if (write(dialogs, target->path, bytesOf(text), LineEndings::Unix)) {
                written = target->path;
            }
        }
    });
    return written;
}

std::optional<QString> ResultSaver::askDesignToOpen(UserDialogs& dialogs) {
    std::optional<QString> path;
    asForeignCode([&] {
        // The design filter comes first and is the one selected; "All files" lets any file be
        // picked.
        path =
            dialogs.askOpenFileName({QObject::tr("Open Design"),
                                     folder_,
                                     {kDesignTypes.front().filter, QObject::tr("All files (*)")}});
        // The folder changes only when a file was chosen, not on cancel.
        if (path) {
            useFolderOf(*path);
        }
    });
    return path;
}

}  // namespace tessaron
