// SPDX-License-Identifier: GPL-3.0-or-later

// A recent design's item: its name with its folder beside it.
#include "ui/main_window/recent_design_text.h"

#include <gtest/gtest.h>

#include "tests/ui/support/recording_dialogs.h"

namespace tessaron::test {
namespace {

TEST(RecentDesignText, NamesTheFolderShortenedSensibly) {
    const QString home = "/home/ann";
    const struct {
        const char* path;
        const char* text;
    } cases[] = {
        {"/home/ann/designs/a.tessaron", "a.tessaron — ~/designs"},
        {"/home/ann/a.tessaron", "a.tessaron — ~"},
        {"/srv/shared/a.tessaron", "a.tessaron — /srv/shared"},
        {"/a.tessaron", "a.tessaron — /"},
        // Not within the home folder, though its name starts alike.
        {"/home/annette/a.tessaron", "a.tessaron — /home/annette"},
        // Long: the first folder and the last ones that fit.
        {"/home/ann/projects/2024/customer-acme/audio/crossover/filters/a.tessaron",
         "a.tessaron — ~/…/audio/crossover/filters"},
        {"/mnt/archive/projects/2019/customer-with-a-very-long-name/filters/a.tessaron",
         "a.tessaron — /…/filters"},
        {"/home/ann/a-folder-whose-name-alone-is-longer-than-forty/a.tessaron",
         "a.tessaron — ~/…/a-folder-whose-name-alone-is-longer-than-forty"},
        // Shown as typed, not as a mnemonic.
        {"/home/ann/R&D/a&b.tessaron", "a&&b.tessaron — ~/R&&D"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(recentDesignText(QString::fromUtf8(c.path), home), QString::fromUtf8(c.text))
            << c.path;
    }
}

TEST(RecentDesignText, WithoutAHomeTheFolderIsWhole) {
    EXPECT_EQ(recentDesignText("/home/ann/x/a.tessaron", ""),
              QString::fromUtf8("a.tessaron — /home/ann/x"));
    EXPECT_EQ(recentDesignText("/home/ann/x/a.tessaron", "/"),
              QString::fromUtf8("a.tessaron — /home/ann/x"));
}

}  // namespace
}  // namespace tessaron::test
