// SPDX-License-Identifier: GPL-3.0-or-later

#include "studies/circuit/termination_fields.h"

#include <gtest/gtest.h>

#include <limits>

namespace tessaron {
namespace {

TEST(TerminationFields, ReadTheirTextOrSayWhyNot) {
    // An open load reads as infinity: the cases expect " Open ", with its spaces and capital, and
    // the empty text to give it.
    constexpr double kOpen = std::numeric_limits<double>::infinity();
    const auto source = readSourceResistanceField;
    const auto load = readLoadResistanceField;
    const struct {
        // Both readers share this signature, so one table can mix source and load cases.
        FieldReading (*read)(std::string_view, std::string_view);
        const char* text;
        std::optional<double> value;
        const char* problem;
    } cases[] = {
        {source, "4.7k", 4.7e3, ""},
        {source, "600 Ω", 600.0, ""},
        {source, "-50", std::nullopt, "The source resistance cannot be negative."},
        {source, "1e400", std::nullopt, "The source resistance must be finite."},
        {load, " Open ", kOpen, ""},
        {load, "", kOpen, ""},
        {load, "0", std::nullopt, "The load resistance must be above 0 Ω; \"open\" is no load."},
        {load, "shorted", std::nullopt,
         "The load resistance is not a number; \"open\" is no load."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const FieldReading r = c.read(c.text, ".");
        // Comparing optionals means a refused text must also leave the value empty, not just
        // report a problem.
        EXPECT_EQ(r.value, c.value);
        // An accepted text must give an empty problem string.
        EXPECT_EQ(r.problem, c.problem);
    }
}

}  // namespace
}  // namespace tessaron
