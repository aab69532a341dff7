// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <gtest/gtest.h>

#include <QSettings>

#include "tests/ui/support/test_settings.h"

namespace tessaron::test {

// The settings emptied before every test: a window made in a test starts as
// on the first start, whatever an earlier test left.
class FreshSettingsForEachTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { QSettings().clear(); }
};

// Test settings (see useTestSettings), fresh for each test.
inline void useFreshTestSettings() {
    useTestSettings();
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshSettingsForEachTest);
}

}  // namespace tessaron::test
