// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "studies/as_built/part_bounds.h"
#include "studies/text/text_field.h"

namespace tessaron {

// One end of a kind of part's range in the Build window: "resistors-least".
struct BoundField {
    std::string_view key;
    std::string_view label;  // the edit's name on the undo stack: "Least resistance"
    PartKind kind;
    bool most;  // the range's most, else its least
};

// The fields of the topology's kinds of part, each range's least then its
// most: resistors and capacitors, and inductors on the passive tab.
std::vector<BoundField> boundFields(TopologyKind topology);

// What a field shows for its end of `bounds`, as the program writes a part
// value ("100 kΩ", "1 µF"), which reads back as the same value.
std::string boundFieldText(const PartBounds& bounds, const BoundField& field,
                           std::string_view decimalSeparator);

// A bound as an engineer writes a part value ("1k", "100 kΩ", "100p", "1µ",
// readQuantity): its value, or why the text is not one, in words.
FieldReading readBoundField(std::string_view text, PartKind kind,
                            std::string_view decimalSeparator);

// A range of a kind of part, its two fields as typed, read as an engineer
// writes a part value ("1k", "100 kΩ", "100p", "1µ", readQuantity).
struct RangeReading {
    // The range to take, where the typed end reads and makes a usable range
    // with the other end: the other end as its field reads, or where it does
    // not, as the bounds have it.
    std::optional<PartRange> range;
    // What to say beside each field: why it does not read, or beside the
    // typed end why the range cannot be used (boundsProblem); else empty.
    std::string leastSaid;
    std::string mostSaid;
};
RangeReading readRangeFields(const PartBounds& bounds, TopologyKind topology, PartKind kind,
                             std::string_view leastText, std::string_view mostText, bool typedMost,
                             std::string_view decimalSeparator);

}  // namespace tessaron
