// SPDX-License-Identifier: GPL-3.0-or-later

#include "studies/paper/scene_svg.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "studies/circuit/designators.h"
#include "studies/paper/schematic_layout.h"

namespace tessaron {
namespace {

// Well-formed XML of the kind the writer produces: a declaration, then
// elements with double-quoted attributes and text, every '&' an entity, the
// tags nested, one root. Returns what is wrong, or nothing.
std::string xmlFault(const std::string& xml) {
    // Only the five named entities and decimal character references are accepted.
    const std::regex entity("&(amp|lt|gt|quot|apos|#[0-9]+);");
    // Strips the accepted entities; any '<' or '&' left in the text is a fault. An empty string
    // means the text is fine.
    const auto textFault = [&](const std::string& text) {
        const std::string rest = std::regex_replace(text, entity, "");
        return rest.find_first_of("<&") == std::string::npos ? "" : "bad text: " + text;
    };
    // Groups: 1 is the closing slash, 2 the name, 3 the attributes, 4 the self-closing slash. An
    // attribute value must be double-quoted and hold no '"' or '<'.
    const std::regex tag(R"(<(/?)([A-Za-z][\w:-]*)((?:\s+[\w:-]+="[^"<]*")*)\s*(/?)>)");
    std::size_t at = xml.find("?>");
    // The declaration must open the text at offset 0; checking then resumes just past its "?>".
    if (xml.rfind("<?xml ", 0) != 0 || at == std::string::npos) {
        return "no declaration";
    }
    at += 2;
    std::vector<std::string> open;
    int roots = 0;
    std::smatch m;
    while (at < xml.size()) {
        const std::size_t next = xml.find('<', at);
        // The text between tags is checked first. When no '<' is left, the substring runs to the
        // end, so trailing text is checked too.
        if (const std::string f = textFault(xml.substr(at, next - at)); !f.empty()) {
            return f;
        }
        if (next == std::string::npos) {
            break;
        }
        const std::string rest = xml.substr(next);
        // match_continuous anchors the tag at this '<'. Comments, CDATA and unquoted attributes
        // therefore fail here.
        if (!std::regex_search(rest, m, tag, std::regex_constants::match_continuous)) {
            return "bad tag at " + std::to_string(next);
        }
        // Attribute values are held to the text rule, so a raw '&' in the font name passed at 573
        // must come out escaped.
        if (const std::string f = textFault(m[3].str()); !f.empty()) {
            return f;
        }
        if (m[1].length() > 0) {
            if (open.empty() || open.back() != m[2].str()) {
                return "unbalanced </" + m[2].str() + ">";
            }
            open.pop_back();
        } else {
            // Counts each start tag at depth zero, including self-closing ones, so "<svg/><svg/>"
            // counts 2 roots.
            roots += open.empty() ? 1 : 0;
            if (m[4].length() == 0) {
                open.push_back(m[2].str());
            }
        }
        // Skips the whole matched tag; the next pass checks the text that follows it.
        at = next + static_cast<std::size_t>(m.length(0));
    }
    return !open.empty() ? "unclosed <" + open.back() + ">" : roots != 1 ? "not one root" : "";
}

TEST(SceneSvg, WellFormedAndHoldsEveryDesignator) {
    for (TopologyKind topology : {kindOf<MultipleFeedback>, kindOf<SallenKey>, kindOf<Passive>}) {
        DesignParts design;
        design.topology = topology;
        // Four values per part spec, all the same, matching the four stages whose designators are
        // asked for below.
        design.values.assign(partSpecs(topology).size() * 4, 4.7e-9);
        const std::string svg =
            sceneSvg(schematicScene(topology, exactParts(design)), {"Noto Sans & \"Symbols\"", 12});
        EXPECT_EQ(xmlFault(svg), "") << nameOf(topology);
        std::set<std::string> texts;
        // Collects the plain content of each text element. Each designator must appear whole in
        // one of them.
        const std::regex text("<text [^>]*>([^<]*)</text>");
        for (auto it = std::sregex_iterator(svg.begin(), svg.end(), text);
             it != std::sregex_iterator(); ++it) {
            texts.insert((*it)[1].str());
        }
        const CircuitDesignators designators = designateCircuit(topology, 4);
        for (const auto* list : {&designators.parts, &designators.opAmps}) {
            for (const Designator& d : *list) {
                EXPECT_TRUE(texts.count(d.text)) << d.text << " missing";
            }
        }
    }
}

// The checker itself refuses what a careless writer would produce.
TEST(SceneSvg, CheckerRefusesBrokenXml) {
    const std::string head = "<?xml version=\"1.0\"?>\n";
    EXPECT_EQ(xmlFault(head + "<svg><text>a</text></svg>"), "");
    // Misnested tags, a raw '&' in text, an unclosed <g>, two roots and an unquoted attribute each
    // have to fail.
    EXPECT_NE(xmlFault(head + "<svg><text>a</svg></text>"), "");
    EXPECT_NE(xmlFault(head + "<svg><text>R & C</text></svg>"), "");
    EXPECT_NE(xmlFault(head + "<svg a=\"1\"><g></svg>"), "");
    EXPECT_NE(xmlFault(head + "<svg/><svg/>"), "");
    EXPECT_NE(xmlFault(head + "<svg a=1/>"), "");
}

}  // namespace
}  // namespace tessaron
