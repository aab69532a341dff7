// SPDX-License-Identifier: GPL-3.0-or-later

#include "studies/paper/schematic_tables.h"

#include <array>
#include <string_view>

#include "engine/first_order_stages.h"
#include "engine/ladder.h"
#include "engine/low_pass_notch.h"
#include "engine/multiple_feedback_gain.h"
#include "engine/sallen_key_gain.h"
#include "engine/third_order_sallen_key.h"
#include "engine/topologies.h"

namespace tessaron {
namespace {

using O = Orientation;
using L = LabelSide;

template <class T>
struct LayoutOf;

// R1 and R2 along the row into the inverting input, C1 down from node A to
// ground, C2 and R3 feeding back over the op-amp, R3 on the outer loop so the
// two loops do not cross.
template <>
struct LayoutOf<MultipleFeedback> {
    static constexpr std::array<PartPlace, 5> kParts = {{
        {{3, 0}, O::Right, L::Above},    // R1
        {{10, 0}, O::Right, L::Below},   // R2
        {{12, -9}, O::Right, L::Above},  // R3
        {{6, 3}, O::Down, L::Left},      // C1
        {{17, -5}, O::Right, L::Above},  // C2
    }};
    static constexpr std::optional<OpAmpPlace> kOpAmp = OpAmpPlace{{20, 0}, O::Down};
    static constexpr double kWidth = 26;
};

// The follower's non-inverting input on the row, C1 up from the junction to
// the feedback line over the op-amp, C2 down to ground.
template <>
struct LayoutOf<SallenKey> {
    static constexpr std::array<PartPlace, 4> kParts = {{
        {{3, 0}, O::Right, L::Above},   // R1
        {{10, 0}, O::Right, L::Above},  // R2
        {{6, -4}, O::Up, L::Left},      // C1
        {{13, 3}, O::Down, L::Left},    // C2
    }};
    static constexpr std::optional<OpAmpPlace> kOpAmp = OpAmpPlace{{19, -1}, O::Down};
    static constexpr double kWidth = 26;
};

// R and L in series along the row, C down to ground at the output.
template <>
struct LayoutOf<Passive> {
    static constexpr std::array<PartPlace, 3> kParts = {{
        {{3, 0}, O::Right, L::Above},  // R
        {{8, 0}, O::Right, L::Above},  // L
        {{12, 3}, O::Down, L::Left},   // C
    }};
    static constexpr std::optional<OpAmpPlace> kOpAmp = std::nullopt;
    static constexpr double kWidth = 15;
};

// The multiple-feedback stage's own, its gain being only R3 against R1.
template <>
struct LayoutOf<MultipleFeedbackGain> : LayoutOf<MultipleFeedback> {};

// R along the row, C down to ground at the output.
template <>
struct LayoutOf<RcSection> {
    static constexpr std::array<PartPlace, 2> kParts = {{
        {{3, 0}, O::Right, L::Above},  // R
        {{7, 3}, O::Down, L::Left},    // C
    }};
    static constexpr std::optional<OpAmpPlace> kOpAmp = std::nullopt;
    static constexpr double kWidth = 9;
};

// The R-C section into a follower, drawn as the Sallen-Key stage's.
template <>
struct LayoutOf<BufferedRc> {
    static constexpr std::array<PartPlace, 2> kParts = {{
        {{3, 0}, O::Right, L::Above},  // R
        {{7, 3}, O::Down, L::Left},    // C
    }};
    static constexpr std::optional<OpAmpPlace> kOpAmp = OpAmpPlace{{12, -1}, O::Down};
    static constexpr double kWidth = 18;
};

// The inverting input below, so that Rb feeds back under the op-amp to it
// and Ra hangs from there to ground.
template <>
struct LayoutOf<AmplifiedRc> {
    static constexpr std::array<PartPlace, 4> kParts = {{
        {{3, 0}, O::Right, L::Above},  // R
        {{7, 3}, O::Down, L::Left},    // C
        {{9, 8}, O::Down, L::Left},    // Ra
        {{12, 5}, O::Left, L::Below},  // Rb
    }};
    static constexpr std::optional<OpAmpPlace> kOpAmp = OpAmpPlace{{12, 1}, O::Up};
    static constexpr double kWidth = 18;
};

// R1 into the inverting input, R2 and C side by side over the op-amp.
template <>
struct LayoutOf<InvertingFirstOrder> {
    static constexpr std::array<PartPlace, 3> kParts = {{
        {{3, 0}, O::Right, L::Above},    // R1
        {{11, -4}, O::Right, L::Above},  // R2
        {{11, -9}, O::Right, L::Above},  // C
    }};
    static constexpr std::optional<OpAmpPlace> kOpAmp = OpAmpPlace{{11, 0}, O::Down};
    static constexpr double kWidth = 17;
};

// The Sallen-Key stage with its op-amp turned over: Rb feeds back under it
// to the inverting input, Ra hangs from there to ground.
template <>
struct LayoutOf<SallenKeyGain> {
    static constexpr std::array<PartPlace, 6> kParts = {{
        {{3, 0}, O::Right, L::Above},   // R1
        {{10, 0}, O::Right, L::Above},  // R2
        {{6, -4}, O::Up, L::Left},      // C1
        {{13, 3}, O::Down, L::Left},    // C2
        {{16, 8}, O::Down, L::Left},    // Ra
        {{19, 5}, O::Left, L::Below},   // Rb
    }};
    static constexpr std::optional<OpAmpPlace> kOpAmp = OpAmpPlace{{19, 1}, O::Up};
    static constexpr double kWidth = 26;
};

// Three R-C steps along the row; C2 feeds back over them from the output.
template <>
struct LayoutOf<ThirdOrderSallenKey> {
    static constexpr std::array<PartPlace, 6> kParts = {{
        {{3, 0}, O::Right, L::Above},   // R1
        {{9, 0}, O::Right, L::Above},   // R2
        {{15, 0}, O::Right, L::Above},  // R3
        {{6, 3}, O::Down, L::Left},     // C1
        {{12, -4}, O::Up, L::Left},     // C2
        {{18, 3}, O::Down, L::Left},    // C3
    }};
    static constexpr std::optional<OpAmpPlace> kOpAmp = OpAmpPlace{{23, -1}, O::Down};
    static constexpr double kWidth = 29;
};

// The Sallen-Key stage's row and feedback, C3 under R1 and R2 from the
// input into C2's top, R3 along the bottom from the input to the inverting
// input, and R4 feeding back under the op-amp to it.
template <>
struct LayoutOf<LowPassNotch> {
    static constexpr std::array<PartPlace, 7> kParts = {{
        {{3, 0}, O::Right, L::Above},   // R1
        {{10, 0}, O::Right, L::Above},  // R2
        {{6, -4}, O::Up, L::Left},      // C1
        {{15, 4}, O::Down, L::Right},   // C2
        {{11, 2}, O::Right, L::Below},  // C3
        {{13, 9}, O::Right, L::Below},  // R3
        {{24, 5}, O::Right, L::Below},  // R4
    }};
    static constexpr std::optional<OpAmpPlace> kOpAmp = OpAmpPlace{{24, 1}, O::Up};
    static constexpr double kWidth = 30;
};

template <class T>
constexpr StageLayout kStageLayout = [] {
    static_assert(LayoutOf<T>::kParts.size() == T::kParts.size(), "one place per part");
    static_assert(LayoutOf<T>::kOpAmp.has_value() == T::kOpAmp.has_value(),
                  "a place for the op-amp exactly where there is one");
    return StageLayout{LayoutOf<T>::kParts, LayoutOf<T>::kOpAmp, LayoutOf<T>::kWidth};
}();

// A ladder's arms, whose kinds the circuit studies keep to themselves: each
// is known by its arm's name, and its parts are those the arm has. A shunt
// arm's texts stand right of it, in a stage wide enough to keep them clear
// of the next arm; it hangs from the node its input is.
constexpr std::array<PartPlace, 1> kSeriesArm = {{{{3, 0}, O::Right, L::Above}}};
constexpr std::array<PartPlace, 1> kShuntArm = {{{{0, 3}, O::Down, L::Right}}};
// L on the row, C across it above.
constexpr std::array<PartPlace, 2> kTrapArm = {{
    {{3, 0}, O::Right, L::Below},
    {{3, -3}, O::Right, L::Above},
}};
// L down from the row, C under it to ground.
constexpr std::array<PartPlace, 2> kResonatorArm = {{
    {{0, 3}, O::Down, L::Right},
    {{0, 7}, O::Down, L::Right},
}};

struct NamedLayout {
    std::string_view name;
    StageLayout layout;
};

template <class T>
constexpr NamedLayout named() {
    return {T::kName, kStageLayout<T>};
}

constexpr std::string_view kSourceName = "source resistance";
constexpr std::string_view kLoadName = "load resistance";

constexpr std::array<NamedLayout, 17> kLayouts = {{
    named<MultipleFeedback>(),
    named<SallenKey>(),
    named<Passive>(),
    named<MultipleFeedbackGain>(),
    named<RcSection>(),
    named<BufferedRc>(),
    named<AmplifiedRc>(),
    named<InvertingFirstOrder>(),
    named<SallenKeyGain>(),
    named<ThirdOrderSallenKey>(),
    named<LowPassNotch>(),
    {armName(LadderArm::SeriesInductor), {kSeriesArm, std::nullopt, 6}},
    {armName(LadderArm::ShuntCapacitor), {kShuntArm, std::nullopt, 6}},
    {armName(LadderArm::SeriesTrap), {kTrapArm, std::nullopt, 6}},
    {armName(LadderArm::ShuntResonator), {kResonatorArm, std::nullopt, 6}},
    {kSourceName, {kSeriesArm, std::nullopt, 6}},
    {kLoadName, {kShuntArm, std::nullopt, 6}},
}};

constexpr std::array<PartSpec, 1> kSourceParts = {{
    {"RS", PartKind::Resistor, kStageInput, kStageOutput},
}};
constexpr std::array<PartSpec, 1> kLoadParts = {{
    {"RL", PartKind::Resistor, kStageInput, kGround},
}};

}  // namespace

const StageLayout* stageLayout(const StageShape& stage) {
    for (const NamedLayout& entry : kLayouts) {
        if (entry.name == stage.name) {
            return &entry.layout;
        }
    }
    return nullptr;
}

StageShape sourceResistorShape() {
    return {kSourceName, kSourceParts, {}, std::nullopt};
}

StageShape loadResistorShape() {
    StageShape shape{kLoadName, kLoadParts, {}, std::nullopt};
    shape.shunt = true;
    return shape;
}

}  // namespace tessaron
