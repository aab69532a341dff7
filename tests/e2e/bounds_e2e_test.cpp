// SPDX-License-Identifier: GPL-3.0-or-later

// The best fit's bounds typed in the Build window on a real X server: a
// click in the field, its text selected and typed over key by key, Return,
// and the tab's document has the bound; a bound that is no range is said
// beside its field and kept from the document.
#include <QComboBox>
#include <QLabel>

#include "tests/e2e/window_e2e.h"

namespace tessaron::e2e {
namespace {

class BoundsE2e : public WindowE2e {
  protected:
    static void typeOver(QLineEdit& edit, const char* typed) {
        QTest::mouseClick(&edit, Qt::LeftButton);
        QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(&edit, typed);
        QTest::keyClick(&edit, Qt::Key_Return);
    }
};

TEST_P(BoundsE2e, ABoundTypedByKeysIsTheDocumentsAndOneThatIsNoRangeIsSaid) {
    calcTheDesign();
    pressCtrlOnTheWindow(Qt::Key_B);
    BuildWindow* build = window_->companions().build(tab().form.topology);
    ASSERT_NE(build, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(build));
    const PartBounds& bounds = window_->feed().document(tab().form.topology).build.bounds;
    auto& least = *build->findChild<QLineEdit*>("capacitors-least");
    typeOver(least, "2.2n");
    EXPECT_EQ(least.text(), "2.2n");
    EXPECT_EQ(bounds.capacitors, (PartRange{2.2e-9, 1e-6}));
    auto& most = *build->findChild<QLineEdit*>("resistors-most");
    typeOver(most, "100");
    EXPECT_EQ(bounds.resistors, (PartRange{1e3, 100e3}));
    EXPECT_TRUE(build->findChild<QLabel*>("resistors-mostSaid")
                    ->text()
                    .startsWith("The bounds of the resistors are not a range"));
    build->close();
}

INSTANTIATE_TEST_SUITE_P(ActiveTab, BoundsE2e, ::testing::Values(kMultiFeedback),
                         [](const auto& param) { return std::string(param.param.form.page); });

}  // namespace
}  // namespace tessaron::e2e
