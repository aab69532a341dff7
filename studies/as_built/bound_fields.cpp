// SPDX-License-Identifier: GPL-3.0-or-later

#include "studies/as_built/bound_fields.h"

#include <array>

#include "studies/text/quantity_text.h"
#include "studies/values/engineering_text.h"

namespace tessaron {
namespace {

// One row per kind of part: the descriptors of its two Build-window fields, and the words
// readBoundField puts into its messages about that kind.
struct KindFields {
    PartKind kind;
    BoundField least;
    BoundField most;
    std::string_view quantity;  // "resistance"
    std::string_view examples;  // "1k or 100 kΩ"
};

// The table's order (resistors, capacitors, inductors) is the order in which boundFields lists the
// fields, each kind's least before its most.
constexpr std::array<KindFields, 3> kKinds{{
    {PartKind::Resistor,
     {"resistors-least", "Least resistance", PartKind::Resistor, false},
     {"resistors-most", "Most resistance", PartKind::Resistor, true},
     "resistance",
     "1k or 100 kΩ"},
    {PartKind::Capacitor,
     {"capacitors-least", "Least capacitance", PartKind::Capacitor, false},
     {"capacitors-most", "Most capacitance", PartKind::Capacitor, true},
     "capacitance",
     "100p or 1 µF"},
    {PartKind::Inductor,
     {"inductors-least", "Least inductance", PartKind::Inductor, false},
     {"inductors-most", "Most inductance", PartKind::Inductor, true},
     "inductance",
     "1µ or 10 mH"},
}};

// A linear search of kKinds; a kind missing from the table falls back to the resistor row, so its
// messages would then speak of resistance.
const KindFields& fieldsOf(PartKind kind) {
    for (const KindFields& k : kKinds) {
        if (k.kind == kind) {
            return k;
        }
    }
    return kKinds[0];
}

}  // namespace

FieldReading readBoundField(std::string_view text, PartKind kind,
                            std::string_view decimalSeparator) {
    // The text is read against the kind's unit symbol, so "100 kΩ" and "100k" both read; the
    // decimal separator is the caller's.
    const Quantity q = readQuantity(text, {unitSymbol(kind), true}, decimalSeparator);
    const KindFields& k = fieldsOf(kind);
    // A reading without a fault returns its value with an empty problem; only TooLarge gets a
    // message of its own.
    switch (q.fault) {
        case QuantityFault::None:
            return {q.value, {}};
        case QuantityFault::TooLarge:
            return {std::nullopt, "Too large: the " + std::string(k.quantity) + " must be finite."};
        case QuantityFault::Empty:
        case QuantityFault::NotANumber:
            break;
    }
    // Empty text and text that is not a number share this message. For a capacitor it reads "Not a
    // capacitance: type one as 100p or 1 µF."
    return {std::nullopt,
            "Not a " + std::string(k.quantity) + ": type one as " + std::string(k.examples) + "."};
}

// A kind is included only where hasPartKind says the topology has it, so a tab without inductors
// gets four fields, not six.
std::vector<BoundField> boundFields(TopologyKind topology) {
    std::vector<BoundField> fields;
    for (const KindFields& k : kKinds) {
        if (hasPartKind(topology, k.kind)) {
            fields.push_back(k.least);
            fields.push_back(k.most);
        }
    }
    return fields;
}

std::string boundFieldText(const PartBounds& bounds, const BoundField& field,
                           std::string_view decimalSeparator) {
    const PartRange& range = bounds.of(field.kind);
    // The bound is written through engineeringText as a StandardValue with zeros in its first two
    // fields, so it takes the same form as a part value and reads back as the same number.
    return engineeringText({0, 0, field.most ? range.most : range.least}, unitSymbol(field.kind),
                           decimalSeparator);
}

RangeReading readRangeFields(const PartBounds& bounds, TopologyKind topology, PartKind kind,
                             std::string_view leastText, std::string_view mostText, bool typedMost,
                             std::string_view decimalSeparator) {
    // Both fields are read so that each can show its own problem, even though only the typed end
    // decides whether a range comes back.
    const FieldReading least = readBoundField(leastText, kind, decimalSeparator);
    const FieldReading most = readBoundField(mostText, kind, decimalSeparator);
    RangeReading reading{std::nullopt, least.problem, most.problem};
    // If the end the user just typed does not read, no range is given and the bounds stay as they
    // were. A bad other end does not stop the range: its old value is used below, and its message
    // still shows.
    if (!(typedMost ? most : least).value) {
        return reading;
    }
    // The check runs on a copy with the new range in place, because boundsProblem judges the whole
    // bounds against the topology; the caller's bounds are never changed here. For example, typing
    // most "10k" while least reads "abc" keeps the old least, takes 10k as most, and says why
    // "abc" does not read.
    PartBounds taken = bounds;
    PartRange& range = taken.of(kind);
    range.least = least.value.value_or(range.least);
    range.most = most.value.value_or(range.most);
    if (std::optional<std::string> problem = boundsProblem(taken, topology)) {
        (typedMost ? reading.mostSaid : reading.leastSaid) = std::move(*problem);
        return reading;
    }
    reading.range = range;
    return reading;
}

}  // namespace tessaron
