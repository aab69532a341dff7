// SPDX-License-Identifier: GPL-3.0-or-later

// The Build window's fields of the best fit's bounds: what a typed range
// reads as, and what each field shows of the bounds.
#include "studies/as_built/bound_fields.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/topologies.h"

namespace tessaron {
namespace {

constexpr TopologyKind kActive = kindOf<MultipleFeedback>;

TEST(BoundFieldsTest, ATypedRangeIsTakenOrSaidWhyNot) {
    const PartBounds bounds = defaultBounds(kActive);  // 1 kΩ to 100 kΩ, 100 pF to 1 µF
    const std::string range =
        "The bounds of the resistors are not a range of positive values from the least to the "
        "most.";
    const std::string notResistance = "Not a resistance: type one as 1k or 100 kΩ.";
    const struct {
        PartKind kind;
        const char* least;
        const char* most;
        bool typedMost;
        const char* separator;
        std::optional<PartRange> taken;
        std::string leastSaid;
        std::string mostSaid;
    } cases[] = {
        {PartKind::Resistor, "10k", "100 kΩ", false, ".", PartRange{1e4, 1e5}, "", ""},
        {PartKind::Capacitor, "100p", "1µ", true, ".", PartRange{100e-12, 1e-6}, "", ""},
        {PartKind::Capacitor, "2,2n", "4,7 µF", true, ",", PartRange{2.2e-9, 4.7e-6}, "", ""},
        {PartKind::Resistor, "1 kohm", "100k", false, ".", std::nullopt, notResistance, ""},
        {PartKind::Resistor, "", "100k", false, ".", std::nullopt, notResistance, ""},
        {PartKind::Resistor, "1k", "1e999", true, ".", std::nullopt, "",
         "Too large: the resistance must be finite."},
        // Refused beside the end typed: here the most below the least.
        {PartKind::Resistor, "1k", "100", true, ".", std::nullopt, "", range},
        {PartKind::Resistor, "0", "100k", false, ".", std::nullopt, range, ""},
        // A least refused before comes with the most that makes it a range.
        {PartKind::Resistor, "200k", "1M", true, ".", PartRange{2e5, 1e6}, "", ""},
        // The other end not read: the bounds' own stands for it.
        {PartKind::Resistor, "x", "1M", true, ".", PartRange{1e3, 1e6}, notResistance, ""},
        {PartKind::Resistor, "1k", "x", false, ".", PartRange{1e3, 1e5}, "", notResistance},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.least) + " to " + c.most);
        const RangeReading read =
            readRangeFields(bounds, kActive, c.kind, c.least, c.most, c.typedMost, c.separator);
        EXPECT_EQ(read.range, c.taken);
        EXPECT_EQ(read.leastSaid, c.leastSaid);
        EXPECT_EQ(read.mostSaid, c.mostSaid);
    }
}

TEST(BoundFieldsTest, EachFieldShowsItsBoundAsItReadsBack) {
    const struct {
        TopologyKind topology;
        const char* separator;
        std::vector<const char*> shown;
    } cases[] = {
        {kActive, ".", {"1 kΩ", "100 kΩ", "100 pF", "1 µF"}},
        {kindOf<Passive>, ",", {"1 Ω", "100 kΩ", "100 pF", "100 µF", "1 µH", "1 H"}},
    };
    for (const auto& c : cases) {
        PartBounds bounds = defaultBounds(c.topology);
        bounds.capacitors.least = 4.7e-9;  // "4.7 nF"
        const std::vector<BoundField> fields = boundFields(c.topology);
        ASSERT_EQ(fields.size(), c.shown.size());
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const BoundField& f = fields[i];
            SCOPED_TRACE(f.key);
            const std::string text = boundFieldText(bounds, f, c.separator);
            if (f.kind == PartKind::Capacitor && !f.most) {
                EXPECT_EQ(text, std::string("4") + c.separator + "7 nF");
            } else {
                EXPECT_EQ(text, c.shown[i]);
            }
            const PartRange& range = bounds.of(f.kind);
            EXPECT_EQ(readBoundField(text, f.kind, c.separator).value,
                      f.most ? range.most : range.least);
        }
    }
}

}  // namespace
}  // namespace tessaron
