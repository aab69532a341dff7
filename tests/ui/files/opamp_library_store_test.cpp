// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/files/opamp_library_store.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "tests/ui/support/write_failures.h"

namespace tessaron::test {
namespace {

// Names are kept in list order, so comparing two of these results checks the order as well.
std::vector<std::string> namesOf(const std::vector<OpAmpPartTexts>& parts) {
    std::vector<std::string> names;
    for (const OpAmpPartTexts& part : parts) {
        names.push_back(part.name);
    }
    return names;
}

// A part with the given name and GBW, a fixed slew rate, and every other field left at its
// default.
OpAmpPartTexts mine(const char* name, const char* gbw) {
    OpAmpPartTexts part;
    part.name = name;
    part.gbw = gbw;
    part.slewRate = "13 V/µs";
    return part;
}

// An ASSERT failure here leaves only this helper, not the test that called it.
void write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A missing file yields "(unreadable)", so the comparison fails instead of reading an empty file.
QByteArray contentsOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

class OpAmpLibraryStoreTest : public ::testing::Test {
  protected:
    // Test mode points QStandardPaths at a test location; the file is removed there so each test
    // starts with no saved list.
    void SetUp() override {
        QStandardPaths::setTestModeEnabled(true);
        QFile::remove(OpAmpLibraryStore::defaultPath());
    }
    void TearDown() override {
        // The file is removed before test mode is switched off, so the same test path is the one
        // cleared.
        QFile::remove(OpAmpLibraryStore::defaultPath());
        QStandardPaths::setTestModeEnabled(false);
    }
};

TEST_F(OpAmpLibraryStoreTest, KeepsTheUsersPartsInTheProgramsDataBesideTheStarters) {
    const QString path = OpAmpLibraryStore::defaultPath();
    EXPECT_TRUE(
        path.startsWith(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/"));
    // A "qttest" in the path shows the store follows the test-mode location.
    EXPECT_TRUE(path.contains("qttest")) << path.toStdString();

    OpAmpLibraryStore store;
    EXPECT_TRUE(store.readProblem().isEmpty());
    EXPECT_EQ(store.own(), OpAmpLibrary{});
    EXPECT_EQ(namesOf(store.offered()), namesOf(offeredOpAmps({}, starterOpAmps())));

    // put() and remove() return nullopt on success; TL072 is also a starter name, so this part
    // replaces the starter in the offered list.
    EXPECT_EQ(store.put(mine("TL072", "3 MHz")), std::nullopt);
    EXPECT_EQ(store.put(mine("Mine", "1 MHz")), std::nullopt);
    EXPECT_EQ(store.remove("Mine"), std::nullopt);

    // A second store reads the same file, so put() and remove() must already have written it.
    const OpAmpLibraryStore again;
    EXPECT_EQ(again.own(), store.own());
    ASSERT_EQ(again.own().parts().size(), 1u);
    EXPECT_EQ(again.own().parts().front(), mine("TL072", "3 MHz"));
    const std::vector<OpAmpPartTexts> offered = again.offered();
    // The offered list keeps the starters' size because TL072 replaced a starter instead of being
    // added.
    EXPECT_EQ(offered.size(), starterOpAmps().parts().size());
    const auto tl072 = std::ranges::find(offered, std::string("TL072"), &OpAmpPartTexts::name);
    ASSERT_NE(tl072, offered.end());
    EXPECT_EQ(tl072->gbw, "3 MHz");
}

TEST_F(OpAmpLibraryStoreTest, SaysWhyAChangeWasNotMadeAndKeepsTheListAsItWas) {
    OpAmpLibraryStore store;
    ASSERT_EQ(store.put(mine("A", "1 MHz")), std::nullopt);
    const QByteArray saved = contentsOf(store.path());
    EXPECT_EQ(store.put(mine("", "1 MHz")), QString("The part has no name."));
    EXPECT_EQ(store.remove("LM358"),
              QString("\"LM358\" is a starter part: it cannot be removed, only replaced by a part "
                      "of yours of its name."));
    EXPECT_EQ(store.remove("B"), QString("There is no part \"B\" of yours."));
    // None of the three refusals touched the file's bytes.
    EXPECT_EQ(contentsOf(store.path()), saved);

    FailingTarget failing(WriteFailure::ParentIsAFile);
    OpAmpLibraryStore unwritable(failing.target());
    // The failure is armed only around put(), so building the store still reads normally.
    failing.arm();
    const std::optional<QString> reason = unwritable.put(mine("A", "1 MHz"));
    failing.disarm();
    ASSERT_TRUE(reason.has_value());
    EXPECT_TRUE(reason->startsWith("Cannot make the folder")) << reason->toStdString();
    // A failed write also leaves the in-memory list empty.
    EXPECT_EQ(unwritable.own(), OpAmpLibrary{});
}

TEST_F(OpAmpLibraryStoreTest, AListThatDoesNotReadIsKeptAsideOnTheFirstSave) {
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath("opamps.json");
    write(path, "{\"format\": \"tessaron-opamps\", \"version\": 7}");
    OpAmpLibraryStore store(path);
    // The message names the path with native separators, along with both format versions.
    EXPECT_EQ(store.readProblem().toStdString(),
              "Cannot read your op-amps in \"" + QDir::toNativeSeparators(path).toStdString() +
                  "\": It was saved by a newer Tessaron (format version 7; this one opens "
                  "version 1).");
    EXPECT_EQ(store.own(), OpAmpLibrary{});
    EXPECT_EQ(store.offered().size(), starterOpAmps().parts().size());

    ASSERT_EQ(store.put(mine("A", "1 MHz")), std::nullopt);
    // The first successful put() clears the read problem and moves the unread file aside with
    // ".unreadable" added to its name.
    EXPECT_TRUE(store.readProblem().isEmpty());
    EXPECT_EQ(contentsOf(path + ".unreadable"),
              "{\"format\": \"tessaron-opamps\", \"version\": 7}");
    EXPECT_EQ(OpAmpLibraryStore(path).own(), store.own());
}

}  // namespace
}  // namespace tessaron::test
