// SPDX-License-Identifier: GPL-3.0-or-later

// The companion windows' choices are the tab's document: what the user picks
// there is written to it, and a document put in its place is shown.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <string>

#include "tests/ui/support/window_test.h"
#include "ui/build_window/build_window.h"
#include "ui/requirements/requirements_window.h"

namespace tessaron::test {
namespace {

// Strings are assigned as std::string: GCC 12 warns, wrongly, of an
// overlapping copy when a literal is assigned to a member of these.
class CompanionDocument : public WindowTest {
  protected:
    static constexpr TopologyKind kTab = kindOf<MultipleFeedback>;

    template <typename Widget>
    static Widget& in(const QWidget& window, const char* name) {
        auto* widget = window.findChild<Widget*>(name);
        if (widget == nullptr)
            throw std::runtime_error(name);
        return *widget;
    }
    static void select(QComboBox& box, const QVariant& value) {
        box.setCurrentIndex(box.findData(value));
    }
};

TEST_F(CompanionDocument, WhatIsPickedInTheCompanionsIsWrittenToTheTabsDocument) {
    BuildWindow& build = window->companions().showBuild(kTab);
    select(in<QComboBox>(build, "CapacitorSeries"), static_cast<int>(Series::E6));
    select(in<QComboBox>(build, "Rounding"), static_cast<int>(Rounding::BestFit));
    select(in<QComboBox>(build, "ResistorTolerance"), 0.001);
    in<QSpinBox>(build, "Trials").setValue(1000);
    in<QRadioButton>(build, "AsBuilt").click();
    in<QLineEdit>(build, "gbw").setText("10 MHz");
    in<QCheckBox>(build, "Compensate").setChecked(true);
    RequirementsWindow& requirements = window->companions().showRequirements(kTab);
    requirements.field(RequirementField::Overshoot).setText("5");

    TabDocument expected;
    expected.build.series.capacitors = Series::E6;
    expected.build.rounding = Rounding::BestFit;
    expected.build.tolerances.resistors = 0.001;
    expected.build.trials = 1000;
    expected.circuit.asBuilt = true;
    expected.circuit.opAmp.gbw = std::string("10 MHz");
    expected.circuit.compensate = true;
    expected.requirements.overshoot = std::string("5");
    EXPECT_EQ(window->feed().document(kTab), expected);
    EXPECT_EQ(window->feed().document(kindOf<SallenKey>), TabDocument{});
}

// The Requirements window open before, the Build window opened after.
TEST_F(CompanionDocument, ADocumentPutInPlaceIsShownByTheCompanions) {
    RequirementsWindow& requirements = window->companions().showRequirements(kTab);
    TabDocument document;
    document.build.series.resistors = Series::E96;
    document.build.seed = 7;
    document.circuit.asBuilt = true;
    document.circuit.opAmp.dcGainDb = std::string("90");
    document.requirements.passEdge = std::string("2.2k");

    DesignDocument documents;
    documents.of(kTab) = document;
    window->showDocuments(documents);

    BuildWindow& build = window->companions().showBuild(kTab);
    EXPECT_EQ(build.choices(), document.build);
    EXPECT_TRUE(in<QRadioButton>(build, "AsBuilt").isChecked());
    EXPECT_EQ(in<QLineEdit>(build, "a0-db").text(), "90");
    EXPECT_EQ(requirements.field(RequirementField::PassEdge).text(), "2.2k");
    EXPECT_EQ(window->feed().document(kTab), document);
}

}  // namespace
}  // namespace tessaron::test
