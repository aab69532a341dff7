// SPDX-License-Identifier: GPL-3.0-or-later

#include "studies/as_built/part_bounds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <utility>

#include "engine/design_parts.h"
#include "studies/values/engineering_text.h"

namespace tessaron {
namespace {

// Pairs each kind with the plural that the messages and the text use for it.
struct KindWords {
    PartKind kind;
    std::string_view plural;
};

// This order sets the order of the parts in boundsText and decides which problem boundsProblem
// reports first.
constexpr std::array<KindWords, 3> kKinds{{{PartKind::Resistor, "resistors"},
                                           {PartKind::Capacitor, "capacitors"},
                                           {PartKind::Inductor, "inductors"}}};

bool anyOfKind(std::span<const PartSpec> specs, PartKind kind) {
    return std::any_of(specs.begin(), specs.end(),
                       [kind](const PartSpec& p) { return p.kind == kind; });
}

bool shapeHas(const CascadeShape& shape, PartKind kind) {
    return std::any_of(shape.stages.begin(), shape.stages.end(),
                       [kind](const StageShape& stage) { return anyOfKind(stage.parts, kind); });
}

// Only the kinds for which `has` is true are checked. The tests are written as negations so that a
// NaN end fails too. A least of 0, an infinite most, or a least of 1e3 with a most of 1e2 each
// give the message.
template <class Has>
std::optional<std::string> problemOf(const PartBounds& bounds, Has has) {
    for (const KindWords& k : kKinds) {
        const PartRange& range = bounds.of(k.kind);
        if (!has(k.kind)) {
            continue;
        }
        if (!(range.least > 0) || !std::isfinite(range.most) || !(range.most >= range.least)) {
            return "The bounds of the " + std::string(k.plural) +
                   " are not a range of positive values from the least to the most.";
        }
    }
    return std::nullopt;
}

template <class Has>
std::string textOf(const PartBounds& bounds, Has has, std::string_view decimalSeparator) {
    // The kinds are joined by ", ", with none before the first, and each range is written with its
    // unit and the given decimal separator.
    std::string text;
    for (const KindWords& k : kKinds) {
        if (!has(k.kind)) {
            continue;
        }
        const PartRange& range = bounds.of(k.kind);
        const std::string_view unit = unitSymbol(k.kind);
        text += (text.empty() ? "" : ", ") + std::string(k.plural) + " " +
                engineeringText({0, 0, range.least}, unit, decimalSeparator) + " to " +
                engineeringText({0, 0, range.most}, unit, decimalSeparator);
    }
    return text;
}

}  // namespace

bool hasPartKind(TopologyKind topology, PartKind kind) {
    return anyOfKind(partSpecs(topology), kind);
}

// This is the geometric mean, taken as a product of square roots so that least × most cannot
// overflow when both ends are large. For 1e3 and 100e3 it gives 1e4.
double PartRange::middle() const {
    return std::sqrt(least) * std::sqrt(most);
}

const PartRange& PartBounds::of(PartKind kind) const {
    // The switch returns for each of the three kinds; the return after it is reached only for a
    // value outside them.
    switch (kind) {
        case PartKind::Resistor:
            return resistors;
        case PartKind::Capacitor:
            return capacitors;
        case PartKind::Inductor:
            return inductors;
    }
    return resistors;
}

PartRange& PartBounds::of(PartKind kind) {
    // The mutable overload reuses the const lookup. Casting the constness away is sound here
    // because *this is itself non-const.
    return const_cast<PartRange&>(std::as_const(*this).of(kind));
}

PartBounds defaultBounds(TopologyKind topology) {
    PartBounds bounds;
    // Only topologies without an op-amp take the wider ranges. Inductors keep the struct's
    // defaults either way.
    if (!hasOpAmp(topology)) {
        bounds.resistors = {1, 100e3};
        bounds.capacitors = {100e-12, 100e-6};
    }
    return bounds;
}

std::optional<std::string> boundsProblem(const PartBounds& bounds, TopologyKind topology) {
    // The two overloads differ only in how they decide which kinds of part are present: from the
    // topology's part specs, or from any stage of the cascade.
    return problemOf(bounds, [topology](PartKind kind) { return hasPartKind(topology, kind); });
}

std::optional<std::string> boundsProblem(const PartBounds& bounds, const CascadeShape& shape) {
    return problemOf(bounds, [&shape](PartKind kind) { return shapeHas(shape, kind); });
}

std::string boundsText(const PartBounds& bounds, TopologyKind topology,
                       std::string_view decimalSeparator) {
    return textOf(
        bounds, [topology](PartKind kind) { return hasPartKind(topology, kind); },
        decimalSeparator);
}

std::string boundsText(const PartBounds& bounds, const CascadeShape& shape,
                       std::string_view decimalSeparator) {
    return textOf(
        bounds, [&shape](PartKind kind) { return shapeHas(shape, kind); }, decimalSeparator);
}

}  // namespace tessaron
