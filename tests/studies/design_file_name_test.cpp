// SPDX-License-Identifier: GPL-3.0-or-later

#include "studies/paper/design_file_name.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/coefficient_tables.h"
#include "mathlib/x87.h"

namespace tessaron {
namespace {

// The name becomes the gtest parameter name through the lambda at the end of
// INSTANTIATE_TEST_SUITE_P. It must therefore hold only letters, digits and underscores, which is
// why the names use no spaces or hyphens.
struct StemCase {
    const char* name;
    DesignSummary design;
    const char* expected;
};

// The fixture is empty and exists only to carry StemCase through TestWithParam.
class DesignFileStem : public ::testing::TestWithParam<StemCase> {};

TEST_P(DesignFileStem, NamesTopologyFamilyOrderAndCutoff) {
    // The word is read before the call so that the unit can be compared with its own state
    // afterwards, not with a fixed value.
    const std::uint16_t word = x87::readControlWord();
    EXPECT_EQ(designFileStem(GetParam().design), GetParam().expected);
    // Not even a NaN cutoff may leave the loaded word changed.
    EXPECT_TRUE(x87::sameControlWord(x87::readControlWord(), word));
}

constexpr auto kMfb = kindOf<MultipleFeedback>;

// The cutoff is shown to six significant digits with an SI prefix, and the prefix is chosen after
// rounding. So 999999.9 rounds to 1000000 and becomes 1MHz. 999.9994 rounds to 999.999 and stays
// in Hz. 1234567 becomes 1.23457MHz, 0.5 becomes 500mHz, and 2.5e-6 becomes 2.5uHz. A negative
// cutoff keeps its sign after the hyphen, giving "--1000Hz". An Extended beyond double's range
// shows as inf, and a NaN as nan.
INSTANTIATE_TEST_SUITE_P(
    Designs, DesignFileStem,
    ::testing::Values(
        StemCase{"MultiFeedback", {kMfb, Butterworth, 4, 1000}, "mfb-butterworth-4th-1kHz"},
        StemCase{
            "SallenKey", {kindOf<SallenKey>, Bessel, 2, 12345}, "sallen-key-bessel-2nd-12.345kHz"},
        StemCase{"Passive", {kindOf<Passive>, Chebyshev, 8, 50}, "passive-chebyshev-8th-50Hz"},
        StemCase{"SixthOrderOfTheTables", {kMfb, Butterworth, 6, 100}, "mfb-butterworth-6th-100Hz"},
        StemCase{
            "RoundsUpIntoThePrefix", {kMfb, Butterworth, 2, 999999.9L}, "mfb-butterworth-2nd-1MHz"},
        StemCase{"JustBelowThePrefix",
                 {kMfb, Butterworth, 2, 999.9994L},
                 "mfb-butterworth-2nd-999.999Hz"},
        StemCase{"SixDigits", {kMfb, Butterworth, 2, 1234567}, "mfb-butterworth-2nd-1.23457MHz"},
        StemCase{"Giga", {kMfb, Butterworth, 2, 2.2e9L}, "mfb-butterworth-2nd-2.2GHz"},
        StemCase{"BelowOneHertz", {kMfb, Butterworth, 2, 0.5L}, "mfb-butterworth-2nd-500mHz"},
        StemCase{"Micro", {kMfb, Butterworth, 2, 2.5e-6L}, "mfb-butterworth-2nd-2.5uHz"},
        StemCase{"Negative", {kMfb, Bessel, 2, -1000}, "mfb-bessel-2nd--1000Hz"},
        StemCase{"BeyondTheDoubleRange", {kMfb, Bessel, 2, 1e4000L}, "mfb-bessel-2nd-infHz"},
        StemCase{"NotANumber",
                 {kMfb, Bessel, 2, std::numeric_limits<Extended>::quiet_NaN()},
                 "mfb-bessel-2nd-nanHz"}),
    [](const auto& param) { return std::string(param.param.name); });

// A design-path design's stem, its order any from 1 to 12 as an ordinal.
TEST(PathFileStem, NamesTopologyPathFamilyOrdinalAndCutoff) {
    // Stems on this path put "path" after the topology, and the family text is used exactly as
    // given, for example "linkwitz-riley". The ordinals follow English: 1st, 2nd, 3rd, then 5th
    // and 12th, and 11th rather than 11st.
    const struct {
        TopologyKind topology;
        const char* family;
        int order;
        Extended fc;
        const char* expected;
    } cases[] = {
        {kindOf<SallenKey>, "elliptic", 5, 1000, "sallen-key-path-elliptic-5th-1kHz"},
        {kMfb, "chebyshev", 1, 20e3L, "mfb-path-chebyshev-1st-20kHz"},
        {kMfb, "legendre", 3, 100, "mfb-path-legendre-3rd-100Hz"},
        {kindOf<Passive>, "linkwitz-riley", 12, 2.5e6L, "passive-path-linkwitz-riley-12th-2.5MHz"},
        {kMfb, "bessel", 11, 0.5L, "mfb-path-bessel-11th-500mHz"},
        {kMfb, "butterworth", 2, 10, "mfb-path-butterworth-2nd-10Hz"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pathFileStem(c.topology, c.family, c.order, c.fc), c.expected);
    }
}

}  // namespace
}  // namespace tessaron
