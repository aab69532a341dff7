// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cmath>
#include <concepts>
#include <optional>
#include <span>
#include <string_view>
#include <tuple>

#include "engine/biquad.h"

namespace tessaron {

enum class PartKind { Resistor, Capacitor, Inductor };

// The nodes of a stage's circuit: ground, the stage's input and its output,
// which it shares with its neighbours in the cascade, and from kFirstInnerNode
// on its own inner nodes, named by the topology's kInnerNodes.
inline constexpr int kGround = 0;
inline constexpr int kStageInput = 1;
inline constexpr int kStageOutput = 2;
inline constexpr int kFirstInnerNode = 3;

// A part of a stage as the report names it ("R1", "C2", "L") and the two
// nodes it joins.
struct PartSpec {
    std::string_view name;
    PartKind kind;
    int from;
    int to;
};

// Where an active stage's op-amp is connected.
struct OpAmpPins {
    int nonInverting;
    int inverting;
    int output;
};

// The circuit of one kind of stage: its parts with the nodes they join, the
// names of its inner nodes and, on an active stage, its op-amp's pins. A
// cascade's circuit, its designators and its netlists are built from one per
// stage, so that stages of different kinds can follow one another.
struct StageShape {
    std::string_view name;  // the kind's name, "Sallen-Key"
    std::span<const PartSpec> parts;
    std::span<const std::string_view> innerNodes;
    std::optional<OpAmpPins> opAmp;
    // Where the stage's poles lie (rad/s, their geometric mean) for its
    // parts' values, in closed form; none where the studies are to find it
    // from the circuit. It only scales the circuit's polynomials, but a
    // tab's stages keep the scale their studies have always had.
    double (*naturalFrequency)(std::span<const double> values) = nullptr;
    // The stage's response in double where it is a biquad without zeros,
    // which the studies take as it is rather than solve its circuit; none
    // for the other kinds.
    Biquad (*biquad)(std::span<const double> values) = nullptr;
    // A shunt arm of a ladder: its parts hang from its input to ground, and
    // the next stage goes on from that same node, which is the stage's
    // output; it has no kStageOutput node of its own.
    bool shunt = false;
};

namespace detail {

// sqrt(b0) of a second-order stage's response in double.
template <class T>
double biquadFrequency(std::span<const double> values) {
    return std::sqrt(T::biquad(values.template first<std::tuple_size_v<decltype(T::kParts)>>()).b0);
}

template <class T>
Biquad stageBiquad(std::span<const double> values) {
    return T::biquad(values.template first<std::tuple_size_v<decltype(T::kParts)>>());
}

}  // namespace detail

// The shape of a stage kind T that states it as kName, kParts, kInnerNodes
// and kOpAmp, as every topology does; a second-order stage with biquad()
// gives its natural frequency from it.
template <class T>
constexpr StageShape shapeOf() {
    StageShape shape{T::kName, T::kParts, T::kInnerNodes, T::kOpAmp};
    if constexpr (requires { T::biquad; }) {
        shape.naturalFrequency = &detail::biquadFrequency<T>;
    }
    if constexpr (requires(std::span<const double, std::tuple_size_v<decltype(T::kParts)>> v) {
                      { T::biquad(v) } -> std::same_as<Biquad>;
                  }) {
        shape.biquad = &detail::stageBiquad<T>;
    }
    return shape;
}

// "Ω", "F", "H".
constexpr std::string_view unitSymbol(PartKind kind) {
    switch (kind) {
        case PartKind::Resistor:
            return "Ω";
        case PartKind::Capacitor:
            return "F";
        case PartKind::Inductor:
            return "H";
    }
    return "";
}

}  // namespace tessaron
