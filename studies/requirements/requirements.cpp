// SPDX-License-Identifier: GPL-3.0-or-later

#include "studies/requirements/requirements.h"

#include <cstddef>

#include "studies/text/quantity_text.h"

namespace tessaron {
namespace {

constexpr std::size_t kFieldCount = kRequirementFields.size();

// The per-field arrays are indexed by each enumerator's value, so kFields and kRequirementFields
// must list the fields in the enum's order.
std::size_t indexOf(RequirementField field) {
    return static_cast<std::size_t>(field);
}

using Texts = RequirementTexts;

// One entry per field, in RequirementField order; entryOf reaches them by that index through at(),
// which throws std::out_of_range past the end.
constexpr std::array<RequirementEntry, kFieldCount> kFields{{
    {{"fp", "Pass-band edge fp", "Hz", "1k, 2.2 kHz", "1k", &Texts::passEdge},
     "fp",
     kFrequencyForm,
     true,
     "a frequency such as 10k, 2.2 kHz or 1000"},
    {{"ap-db", "Maximum loss Ap", "dB", "dB", "1", &Texts::passLoss},
     "Ap",
     kDecibelForm,
     true,
     "a loss in decibels such as 1 or 0.5 dB"},
    {{"fs", "Stop-band edge fs", "Hz", "10k, 4.4 kHz", "4k", &Texts::stopEdge},
     "fs",
     kFrequencyForm,
     true,
     "a frequency such as 10k, 2.2 kHz or 1000"},
    {{"as-db", "Minimum attenuation As", "dB", "dB", "40", &Texts::stopAttenuation},
     "As",
     kDecibelForm,
     true,
     "an attenuation in decibels such as 40 or 60 dB"},
    {{"overshoot-percent", "Maximum overshoot", "%", "%, optional", "", &Texts::overshoot},
     "Overshoot",
     kPercentForm,
     false,
     "a percentage such as 5 or 5 %"},
    {{"delay-variation-percent", "Maximum delay variation", "%", "%, optional", "",
      &Texts::delayVariation},
     "Delay variation",
     kPercentForm,
     false,
     "a percentage such as 10 or 10 %"},
}};

// A field's value as it reads; empty where it does not or, for a limit, where
// none is given.
using FieldValues = std::array<std::optional<double>, kFieldCount>;
// At most one reason per field.
using FieldReasons = std::array<std::optional<std::string>, kFieldCount>;

// Joins the field's symbol and `rest`: StopEdge with " must lie above fp." gives "fs must lie
// above fp.".
std::string labelled(RequirementField field, std::string_view rest) {
    return std::string(entryOf(field).symbol) + std::string(rest);
}

// Gives the reason that comes from reading the text alone. An empty optional field gets no reason
// and, with no value either, means no limit. The return after the switch covers a fault outside
// the listed cases.
std::optional<std::string> textReason(RequirementField field, const Quantity& read,
                                      const RequirementEntry& entry) {
    switch (read.fault) {
        case QuantityFault::None:
            return std::nullopt;
        case QuantityFault::Empty:
            return entry.required ? std::optional(labelled(field, " is empty.")) : std::nullopt;
        case QuantityFault::NotANumber:
            return labelled(field, " is not " + std::string(entry.takes) + ".");
        case QuantityFault::TooLarge:
            return labelled(field, " is too large a number.");
    }
    return std::nullopt;
}

// Sets the reason of every field that reads but is out of its range, and
// leaves `values` holding only the fields that pass.
void checkValues(FieldValues& values, FieldReasons& reasons) {
    // Sets a reason only for a field that still has a value and no reason, so the first failing
    // check of a field is the one reported, and that check clears its value.
    const auto check = [&](RequirementField field, bool ok, std::string_view rest) {
        const std::size_t i = indexOf(field);
        if (values[i] && !reasons[i] && !ok) {
            reasons[i] = labelled(field, rest);
            values[i].reset();
        }
    };
    // These are references into `values`, not copies. A value reset by an earlier check reads as
    // absent here, so any later comparison against that field is skipped.
    const auto& fp = values[indexOf(RequirementField::PassEdge)];
    const auto& ap = values[indexOf(RequirementField::PassLoss)];
    const auto& fs = values[indexOf(RequirementField::StopEdge)];
    const auto& as = values[indexOf(RequirementField::StopAttenuation)];
    const auto& overshoot = values[indexOf(RequirementField::Overshoot)];
    const auto& delay = values[indexOf(RequirementField::DelayVariation)];
    const auto inRange = [](double hz) { return hz >= kLowestEdge && hz <= kHighestEdge; };

    // Positivity is tested before the range, so a zero or negative edge gets its own message even
    // though it would also fail the range.
    check(RequirementField::PassEdge, !fp || *fp > 0, " must be above 0 Hz.");
    check(RequirementField::PassEdge, !fp || inRange(*fp), " must lie between 1 µHz and 1 PHz.");
    check(RequirementField::PassLoss, !ap || *ap >= kSmallestPassLoss,
          " must be at least 0.001 dB, the least the table shows.");
    check(RequirementField::StopEdge, !fs || *fs > 0, " must be above 0 Hz.");
    check(RequirementField::StopEdge, !fs || inRange(*fs), " must lie between 1 µHz and 1 PHz.");
    // Comparisons follow each field's own checks. So fp = 0 is reported once, on fp, and the
    // fs-above-fp check passes because fp has no value.
    check(RequirementField::StopEdge, !fs || !fp || *fs > *fp, " must lie above fp.");
    check(RequirementField::StopAttenuation, !as || *as > 0, " must be more than 0 dB.");
    check(RequirementField::StopAttenuation, !as || *as <= kLargestStopAttenuation,
          " must be at most 1000 dB.");
    check(RequirementField::StopAttenuation, !as || !ap || *as > *ap, " must be more than Ap.");
    check(RequirementField::Overshoot, !overshoot || *overshoot >= 0, " must not be negative.");
    check(RequirementField::DelayVariation, !delay || *delay >= 0, " must not be negative.");
}

// Makes one Finding per reason, in field order, each about its field's key.
std::vector<Finding> problemsOf(const FieldReasons& reasons) {
    std::vector<Finding> problems;
    for (const RequirementField field : kRequirementFields) {
        if (const auto& reason = reasons[indexOf(field)]) {
            problems.push_back(errorAbout(std::string(entryOf(field).field.key), *reason));
        }
    }
    return problems;
}

}  // namespace

std::span<const RequirementEntry> requirementFields() {
    return kFields;
}

const RequirementEntry& entryOf(RequirementField field) {
    return kFields.at(indexOf(field));
}

// Checks values that are already numbers, so only range and comparison reasons can arise; the
// optional limits pass through as given.
std::vector<Finding> checkRequirements(const Requirements& r) {
    FieldValues values{r.passEdge,          r.passLossDb,       r.stopEdge,
                       r.stopAttenuationDb, r.overshootPercent, r.delayVariationPercent};
    FieldReasons reasons{};
    checkValues(values, reasons);
    return problemsOf(reasons);
}

ReadRequirements readRequirements(const RequirementTexts& texts,
                                  std::string_view decimalSeparator) {
    FieldValues values{};
    FieldReasons reasons{};
    for (const RequirementField field : kRequirementFields) {
        const RequirementEntry& entry = entryOf(field);
        // A value is kept only where the text reads without fault. A field whose text fails has
        // its reason but no value, so checkValues skips it.
        const Quantity read = readQuantity(texts.*entry.field.text, entry.form, decimalSeparator);
        reasons[indexOf(field)] = textReason(field, read, entry);
        if (read.fault == QuantityFault::None) {
            values[indexOf(field)] = read.value;
        }
    }
    checkValues(values, reasons);
    ReadRequirements result{std::nullopt, problemsOf(reasons)};
    if (result.problems.empty()) {
        const auto value = [&](RequirementField field) { return values[indexOf(field)]; };
        // Every required field has a value here, because empty or unreadable text would have left
        // a reason. The optional limits stay empty where no text was given.
        result.requirements = Requirements{
            *value(RequirementField::PassEdge), *value(RequirementField::PassLoss),
            *value(RequirementField::StopEdge), *value(RequirementField::StopAttenuation),
            value(RequirementField::Overshoot), value(RequirementField::DelayVariation)};
    }
    return result;
}

}  // namespace tessaron
