// SPDX-License-Identifier: GPL-3.0-or-later

// Random edits of every group of a tab's document, with values in and out
// of what the groups take: each is refused with a problem or applied, never
// crashing (the sanitizer build runs this too); what is applied saves and
// opens back as the same document; and undoing every edit in turn, newest
// first, gives the first document back.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <variant>

#include "document/design_file.h"
#include "document/tab_edit.h"
#include "tests/support/fuzz_cases.h"

namespace tessaron {
namespace {

class RandomEdits {
  public:
    explicit RandomEdits(unsigned seed) : rng_(seed) {}

    static constexpr int kKinds = 9;

    // The kind of the last edit next() made: 0 to kKinds - 1.
    int lastKind() const { return kind_; }

    TabEdit next(const TabDocument& document) {
        TabEdit edit{"random"};
        kind_ = pick(kKinds);
        switch (kind_) {
            case 0:
                edit.fields = document.fields;
                edit.fields->first[pick(4)] = text();
                break;
            case 1:
                edit.family = pick(5) - 1;
                break;
            case 2:
                edit.order = pick(10);
                edit.method = pick(4);
                break;
            case 3:
                edit.build = document.build;
                edit.build->trials = pick(3) == 0 ? -pick(5) : pick(200000);
                edit.build->series.capacitors = static_cast<Series>(pick(9));
                edit.build->rounding = static_cast<Rounding>(pick(3));
                edit.build->tolerances.resistors = pick(2) == 0 ? 0.01 : 0.03;
                break;
            case 4:
                edit.circuit = document.circuit;
                edit.circuit->asBuilt = pick(2) == 0;
                edit.circuit->opAmp.gbw = text();
                edit.circuit->opAmp.slewRate = text();
                break;
            case 5:
                edit.requirements = document.requirements;
                edit.requirements->stopEdge = text();
                break;
            case 6:
                edit.bench = document.bench;
                edit.bench->temperature = text();
                break;
            case 7:
                edit.designPath = document.designPath;
                (*edit.designPath).*pathField() = pick(3) == 0 ? choiceName() : text();
                break;
            default:
                edit = replacingWith(TabDocument{}, "replaced");
                break;
        }
        return edit;
    }

  private:
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    std::string DesignPathTexts::*pathField() {
        const auto fields = designPathFields();
        return fields[static_cast<std::size_t>(pick(static_cast<int>(fields.size())))].field.text;
    }
    // A name one of the design path's choices takes, often not the field's.
    std::string choiceName() {
        const auto fields = designPathFields();
        const auto& choices =
            fields[static_cast<std::size_t>(pick(static_cast<int>(fields.size())))].choices;
        return choices.empty()
                   ? "yes"
                   : std::string(
                         choices[static_cast<std::size_t>(pick(static_cast<int>(choices.size())))]);
    }
    std::string text() {
        static const char* const kTexts[] = {"",        "0",   "1k",    "-3",
                                             "2,2 MHz", "abc", "1e400", "\xff\xfe"};
        return pick(20) == 0 ? std::string(1001, 'x') : kTexts[pick(8)];
    }

    std::mt19937 rng_;
    int kind_ = 0;
};

TEST(TabEditFuzz, EveryEditIsRefusedOrUndoneExactly) {
    const int cases = testing::caseCount("TESSARON_FUZZ_EDIT_CASES", 300);
    std::array<int, RandomEdits::kKinds> appliedOfKind{};
    for (int run = 0; run < cases; ++run) {
        const auto topology = static_cast<TopologyKind>(run % 3);
        RandomEdits random(static_cast<unsigned>(run));
        const TabDocument first;
        TabDocument document = first;
        std::vector<TabEdit> applied;
        for (int step = 0; step < 40; ++step) {
            TabEdit edit = random.next(document);
            if (const auto problem = editProblem(document, topology, edit)) {
                EXPECT_FALSE(problem->message.empty());
                continue;
            }
            ++appliedOfKind[static_cast<std::size_t>(random.lastKind())];
            swapEdit(document, edit);
            applied.push_back(std::move(edit));
            DesignDocument saved;
            saved.of(topology) = document;
            const auto reopened = readDesignFile(designFileText(saved));
            ASSERT_TRUE(std::holds_alternative<DesignDocument>(reopened)) << run << ' ' << step;
            // As saved: a passive tab's file has no op-amp, an active one's no source.
            EXPECT_EQ(designFileText(std::get<DesignDocument>(reopened)), designFileText(saved));
        }
        for (auto edit = applied.rbegin(); edit != applied.rend(); ++edit) {
            swapEdit(document, *edit);
        }
        EXPECT_EQ(document, first) << run;
    }
    // Not every edit refused: each kind was applied, and so saved and opened.
    // The runs' seeds are fixed, and by the third run every kind has been.
    for (std::size_t kind = 0; cases >= 3 && kind < appliedOfKind.size(); ++kind) {
        EXPECT_GT(appliedOfKind[kind], 0) << "kind " << kind;
    }
}

}  // namespace
}  // namespace tessaron
