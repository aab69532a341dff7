// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/part.h"
#include "engine/topologies.h"
#include "studies/circuit/cascade_circuit.h"

namespace tessaron {

// The values a kind of part may take in the best fit, both ends included:
// ohms, farads or henries.
struct PartRange {
    double least = 0;
    double most = 0;

    bool contains(double value) const { return value >= least && value <= most; }
    // The middle on a logarithmic scale, where the fit settles its last ties.
    double middle() const;
    bool operator==(const PartRange&) const = default;
};

// What the best fit may choose from, per kind of part. The defaults suit
// op-amp circuits: resistors well above an op-amp's output resistance and
// below where its input currents and the board's leakage count, capacitors
// from well above the op-amp's input and stray capacitances to the largest
// film capacitors of small size. Inductors, on the passive tab only, span
// the wound inductors sold in E-series values, from chip inductors of 1 uH
// to chokes of 1 H; below, they are RF parts, above, wound to order.
struct PartBounds {
    PartRange resistors{1e3, 100e3};
    PartRange capacitors{100e-12, 1e-6};
    PartRange inductors{1e-6, 1};

    const PartRange& of(PartKind kind) const;
    PartRange& of(PartKind kind);
    bool operator==(const PartBounds&) const = default;
};

// Whether the topology's stages have parts of the kind.
bool hasPartKind(TopologyKind topology, PartKind kind);

// The bounds a tab starts with. An R-L-C section has no op-amp to spare its
// source and load, so its resistor sits at the tens of ohms to kilo-ohms an
// L-C pair's impedance sqrt(L / C) comes to, and its capacitor goes to the
// largest film capacitors: 1 Ohm to 100 kOhm and 100 pF to 100 uF.
PartBounds defaultBounds(TopologyKind topology);

// Why the bounds cannot be used, in words, or nothing: every range of the
// topology's parts from a positive, finite least to a most no smaller.
std::optional<std::string> boundsProblem(const PartBounds& bounds, TopologyKind topology);
// The same for the kinds of part a cascade of any stages has.
std::optional<std::string> boundsProblem(const PartBounds& bounds, const CascadeShape& shape);

// "resistors 1 kΩ to 100 kΩ, capacitors 100 pF to 1 µF", with the inductors
// on the passive tab.
std::string boundsText(const PartBounds& bounds, TopologyKind topology,
                       std::string_view decimalSeparator);
std::string boundsText(const PartBounds& bounds, const CascadeShape& shape,
                       std::string_view decimalSeparator);

}  // namespace tessaron
