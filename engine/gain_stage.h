// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <concepts>
#include <optional>
#include <span>
#include <string_view>
#include <variant>

#include "engine/biquad.h"
#include "engine/biquad_response.h"
#include "engine/finding.h"
#include "engine/prototype.h"
#include "engine/topology.h"

namespace tessaron {

// What the report shows of a stage with gain, recomputed from its parts.
struct GainStageFigures {
    Extended naturalFrequency;  // Hz
    Extended quality;
    Extended dcGain;  // negative where the stage inverts
};

// The figures of H(s) = K / (s^2 + b1 s + b0): f0 = sqrt(b0) / 2 pi,
// Q = sqrt(b0) / b1 and the DC gain K / b0. Opens its own guard.
GainStageFigures figuresOf(const BiquadCoefficients& response);

// Why a stage with gain cannot be sized to a section, before any arithmetic:
// a method other than 1 or 2, a section that is not a pole pair without
// zeros, a section's frequency or Q, an omega or a given value that is not a
// positive finite number. Nothing when all read.
std::optional<Finding> refusedSection(int method, const PrototypeSection& section, Extended omega,
                                      Extended given);

// The refusal for sizing arithmetic that left the range of the numbers.
Finding outOfRange();
// Whether every part is a normal number: underflow is masked, and a part below
// the normal numbers (denormal or zero) would have lost the digits that size
// it exactly.
bool allNormal(std::span<const Extended> parts);

// An active second-order stage whose pass-band gain is chosen, as the design
// path's cascades plan them: what a Topology states of its stage (see
// topology.h), but sized to one section of a prototype, at its natural
// frequency omega * section.frequency and its Q, with a gain, and refused in
// words where no stage of positive parts exists:
//  - size(method, section, omega, given, gain) -> the stage or a Finding;
//  - figures(stage): natural frequency, Q and DC gain from the parts.
template <class T>
concept GainStage = requires(const typename T::Stage& stage, const typename T::Response& response,
                             const PrototypeSection& section, Extended value, TMathLib& math,
                             const Complex& s, Complex& h,
                             std::span<const double, detail::kPartCount<T>> parts) {
    { T::kName } -> std::convertible_to<std::string_view>;
    { T::kFileStem } -> std::convertible_to<std::string_view>;
    { T::kStageFields } -> std::convertible_to<const StageFields&>;
    requires std::default_initializable<typename T::Stage>;
    {
        T::size(1, section, value, value, value)
        } -> std::same_as<std::variant<typename T::Stage, Finding>>;
    { T::figures(stage) } -> std::same_as<GainStageFigures>;
    { T::componentLines(stage) } -> detail::ComponentLineArray;
    requires std::default_initializable<typename T::Response>;
    { T::response(stage) } -> std::same_as<typename T::Response>;
    T::template evaluate<Caller::Any>(math, response, s, h);
    T::template evaluate<Caller::QuietLoop>(math, response, s, h);
    { T::kParts } -> std::convertible_to<std::span<const PartSpec>>;
    { T::kInnerNodes } -> std::convertible_to<std::span<const std::string_view>>;
    { T::kOpAmp } -> std::convertible_to<std::optional<OpAmpPins>>;
    { T::partValues(stage) } -> std::same_as<std::array<Extended, detail::kPartCount<T>>>;
    { T::biquad(parts) } -> std::same_as<Biquad>;
};

}  // namespace tessaron
