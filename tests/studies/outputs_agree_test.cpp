// SPDX-License-Identifier: GPL-3.0-or-later

// The netlist, the parts list and the schematic's SVG of one design, read
// back as a user would read the files: each names the same parts and
// op-amps, and gives each part the same value.
#include <gtest/gtest.h>

#include <charconv>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "engine/coefficient_tables.h"
#include "studies/as_built/standard_build.h"
#include "studies/circuit/spice_netlist.h"
#include "studies/paper/parts_list.h"
#include "studies/paper/scene_svg.h"
#include "studies/paper/schematic_layout.h"
#include "studies/responses/size_design.h"
#include "tests/support/design_at_1khz.h"

namespace tessaron {
namespace {

// Designator to value, as one output writes it; "" for an op-amp.
using Named = std::map<std::string, std::string>;

// The shortest text of the double a number reads back as.
std::string shortest(const std::string& number) {
    double value = 0;
    std::from_chars(number.data(), number.data() + number.size(), value);
    char buffer[32];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

// The cascade's elements and op-amp instances ("XU2" is U2); the
// termination's resistors and the op-amp subcircuit's inside are no parts.
Named fromNetlist(const std::string& netlist) {
    Named named;
    std::istringstream lines(netlist);
    for (std::string line; std::getline(lines, line) && !line.starts_with(".subckt");) {
        std::istringstream fields(line);
        std::string name;
        std::vector<std::string> rest;
        fields >> name;
        for (std::string field; fields >> field;) {
            rest.push_back(field);
        }
        if (name.starts_with('X')) {
            named[name.substr(1)] = "";
        } else if (std::regex_match(name, std::regex("[RCL][0-9]+"))) {
            named[name] = shortest(rest.back());
        }
    }
    return named;
}

// A part's designator and then its value, an op-amp's designator alone.
Named fromSvg(const std::string& svg) {
    const std::regex text("<text[^>]*>([^<]*)</text>");
    std::vector<std::string> texts;
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), text); it != std::sregex_iterator();
         ++it) {
        texts.push_back((*it)[1]);
    }
    Named named;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (std::regex_match(texts[i], std::regex("U[0-9]+"))) {
            named[texts[i]] = "";
        } else if (std::regex_match(texts[i], std::regex("[RCL][0-9]+")) && i + 1 < texts.size()) {
            named[texts[i]] = texts[i + 1];
        }
    }
    return named;
}

std::vector<std::string> csvFields(const std::string& line) {
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (char c : line) {
        if (c == '"') {
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

constexpr std::size_t kValueText = 2;
constexpr std::size_t kValueSi = 3;

// Each row's designators with its "Value" or its "Value (SI)" column.
Named fromPartsList(const std::string& csv, std::size_t column) {
    Named named;
    std::istringstream lines(csv);
    std::string line;
    std::getline(lines, line);  // the header
    while (std::getline(lines, line)) {
        const std::vector<std::string> fields = csvFields(line);
        std::istringstream designators(fields[0]);
        for (std::string designator; std::getline(designators >> std::ws, designator, ',');) {
            named[designator] = fields.back() == "op-amp" ? ""
                                : column == kValueSi      ? shortest(fields[column])
                                                          : fields[column];
        }
    }
    return named;
}

TEST(OutputsAgree, NetlistPartsListAndSchematicNameTheSamePartsWithTheSameValues) {
    CoefficientTables tables;
    tables.Fill();
    const SeriesChoice series{Series::E24, Series::E12};
    for (int t = 0; t < static_cast<int>(Topologies::size); ++t) {
        const DesignParts design =
            sizeDesign(tables, TopologyKind{t}, testing::requestAt1kHz(), 1, Chebyshev, 4);
        SCOPED_TRACE(nameOf(design.topology));
        const StandardBuild build = chooseStandardValues(design, series);
        const std::vector<ShownPart> shown = chosenParts(build, series);
        const auto netlist =
            spiceNetlist(design.topology, build.chosenValues, {}, chartSweep(design.frequencies));
        ASSERT_TRUE(std::holds_alternative<std::string>(netlist));
        const std::string csv = partsListCsv(
            partsList(shown, designateCircuit(design.topology, design.stageCount()), {}, {}));
        const std::string svg = sceneSvg(schematicScene(design.topology, shown));

        const Named inNetlist = fromNetlist(std::get<std::string>(netlist));
        EXPECT_EQ(inNetlist.size(), shown.size() + (design.topology == kindOf<Passive> ? 0 : 2));
        EXPECT_EQ(inNetlist, fromPartsList(csv, kValueSi));
        EXPECT_EQ(fromSvg(svg), fromPartsList(csv, kValueText));
    }
}

}  // namespace
}  // namespace tessaron
