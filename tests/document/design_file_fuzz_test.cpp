// SPDX-License-Identifier: GPL-3.0-or-later

// Damaged design files with a fixed seed: truncated at every length, bytes
// flipped, values swapped for others of every type, numbers beyond any
// range, nesting far beyond a design's. Each must either open as a whole
// document that saves back to the same document, or be refused with a
// reason; never crash (the sanitizer build runs this too) or open in part.
// The list of op-amp parts likewise.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <variant>

#include "document/design_file.h"
#include "document/opamp_library.h"

namespace tessaron {
namespace {

DesignDocument sample() {
    DesignDocument d;
    TabDocument& tab = d.of(static_cast<TopologyKind>(2));
    tab.fields.fc = "1k";
    tab.fields.first[0] = "10m";
    tab.fields.second[0] = "22n";
    tab.family = Chebyshev;
    tab.order = 8;
    tab.calculated = true;
    tab.circuit.asBuilt = true;
    tab.requirements = {"2k", "0.5", "8k", "60", "5", ""};
    CircuitDocument& circuit = d.of(static_cast<TopologyKind>(0)).circuit;
    circuit.opAmp.name = "TL072";
    circuit.opAmp.voltageNoise = "15 nV/√Hz";
    circuit.opAmp.negativeRail = "-15";
    return d;
}

// Opens `bytes` with `read` and checks what came back; false where it opened.
template <class Document, class Refusal>
bool refusedBy(std::variant<Document, Refusal> (*read)(std::string_view),
               std::string (*write)(const Document&), const std::string& bytes) {
    auto result = read(bytes);
    if (const auto* refusal = std::get_if<Refusal>(&result)) {
        EXPECT_FALSE(refusal->reason.empty());
        return true;
    }
    const Document& document = std::get<Document>(result);
    auto again = read(write(document));
    EXPECT_TRUE(std::holds_alternative<Document>(again)) << bytes;
    if (const auto* reopened = std::get_if<Document>(&again)) {
        EXPECT_EQ(*reopened, document) << bytes;
    }
    return false;
}

bool refused(const std::string& bytes) {
    return refusedBy(readDesignFile, designFileText, bytes);
}

bool refusedList(const std::string& bytes) {
    return refusedBy(readOpAmpLibrary, opAmpLibraryText, bytes);
}

// `whole` with one to three random edits: a byte changed, a value replaced
// by one of another type or range, or a few bytes cut out.
std::string damaged(const std::string& whole, std::mt19937& rng) {
    static const char* const kValues[] = {
        "1e400",
        "-1e400",
        "18446744073709551616",
        "-9223372036854775809",
        "4.9e-324",
        "null",
        "true",
        "\"\"",
        "[]",
        "{}",
        "\"\\u0000\"",
        "0",
        "2147483648",
        "[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]",
        "\"\\ud800\"",
    };
    auto below = [&](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng);
    };
    std::string bytes = whole;
    for (int edits = 1 + static_cast<int>(below(3)); edits > 0; --edits) {
        const std::size_t at = below(bytes.size());
        switch (below(3)) {
            case 0:
                bytes[at] = static_cast<char>(below(256));
                break;
            case 1: {
                // A value replaced: from a ':' or ',' to the next ',' or newline.
                const std::size_t start = bytes.find_first_of(":[", at);
                if (start == std::string::npos)
                    break;
                const std::size_t end = bytes.find_first_of(",\n", start + 1);
                bytes.replace(start + 1, end == std::string::npos ? 0 : end - start - 1,
                              std::string(" ") + kValues[below(std::size(kValues))]);
                break;
            }
            default:
                bytes.erase(at, below(16));
        }
    }
    return bytes;
}

TEST(DesignFileFuzz, EveryTruncationIsRefused) {
    const std::string whole = designFileText(sample());
    for (std::size_t length = 0; length + 1 < whole.size(); ++length) {
        // Only the final newline may go.
        EXPECT_TRUE(refused(whole.substr(0, length))) << length;
    }
    EXPECT_FALSE(refused(whole.substr(0, whole.size() - 1)));
}

TEST(DesignFileFuzz, DamagedFilesOpenWholeOrNotAtAll) {
    const std::string whole = designFileText(sample());
    std::mt19937 rng(20261213);
    int opened = 0;
    for (int trial = 0; trial < 20000; ++trial) {
        opened += refused(damaged(whole, rng)) ? 0 : 1;
    }
    // Some damage leaves a valid design (a flipped letter inside a field's
    // text): the check above ran on those too.
    EXPECT_GT(opened, 0);
}

TEST(DesignFileFuzz, DeepNestingIsRefusedWithoutBuildingIt) {
    for (const std::size_t depth : {17u, 1000u, 400000u}) {
        const std::string open(depth, '[');
        EXPECT_TRUE(refused(open + std::string(depth, ']')));
        EXPECT_TRUE(refused("{\"format\": \"tessaron-design\", \"version\": 1, \"tabs\": " + open +
                            std::string(depth, ']') + "}"));
    }
}

// The list of op-amp parts goes through the same reader: damaged, it too
// opens whole or not at all.
TEST(OpAmpLibraryFuzz, TruncatedOrDamagedListsOpenWholeOrNotAtAll) {
    const std::string whole = opAmpLibraryText(starterOpAmps());
    for (std::size_t length = 0; length + 1 < whole.size(); length += 7) {
        EXPECT_TRUE(refusedList(whole.substr(0, length))) << length;
    }
    std::mt19937 rng(20261214);
    int opened = 0;
    for (int trial = 0; trial < 5000; ++trial) {
        opened += refusedList(damaged(whole, rng)) ? 0 : 1;
    }
    EXPECT_GT(opened, 0);
}

}  // namespace
}  // namespace tessaron
