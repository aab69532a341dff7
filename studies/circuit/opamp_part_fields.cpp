// SPDX-License-Identifier: GPL-3.0-or-later

#include "studies/circuit/opamp_part_fields.h"

#include <algorithm>
#include <array>

#include "engine/number_text.h"
#include "studies/text/printed_text.h"
#include "studies/text/quantity_text.h"

namespace tessaron {
namespace {

// The lowest value a figure may take: Any has no bound, Zero forbids negatives, and AboveZero
// demands strictly positive.
enum class Least { Any, Zero, AboveZero };

// How a figure is named in its problems, and what it may be.
struct Figure {
    std::string_view what;     // "slew rate"
    std::string_view example;  // "13 V/µs"
    Least least;
};

// Turns a Quantity's fault into words naming the figure, then applies the figure's lower bound.
// Empty and NotANumber share one message that quotes the example.
FieldReading judged(const Quantity& q, const Figure& figure) {
    const std::string what(figure.what);
    switch (q.fault) {
        case QuantityFault::None:
            break;
        case QuantityFault::TooLarge:
            return {std::nullopt, "The " + what + " must be finite."};
        case QuantityFault::Empty:
        case QuantityFault::NotANumber:
            return {std::nullopt, "The " + what + " is not a number such as " +
                                      std::string(figure.example) + "."};
    }
    if (figure.least == Least::Zero && q.value < 0) {
        return {std::nullopt, "The " + what + " cannot be negative."};
    }
    // The test is negated, so a NaN value is refused as well as 0 and negatives.
    if (figure.least == Least::AboveZero && !(q.value > 0)) {
        return {std::nullopt, "The " + what + " must be above 0."};
    }
    return {q.value, {}};
}

// The folding is ASCII only: adding 32 maps 'A'..'Z' to lower case, and other bytes compare
// unchanged. So "RTHZ" matches "rtHz", but two different micro signs never match each other. Texts
// of different lengths are unequal.
bool sameIgnoringCase(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    return std::ranges::equal(a, b, {}, lower, lower);
}

// Splits "4.5 nV/√Hz" into "4.5 nV" and "√Hz"; a text with no '/' has no
// denominator.
struct Split {
    std::string_view numerator;
    std::optional<std::string_view> denominator;
};
// Splits at the last '/'. "4.5 nV/√Hz" gives "4.5 nV" and "√Hz". A trailing slash leaves an empty
// denominator, which matches no spelling.
Split splitAtSlash(std::string_view text) {
    const std::string_view trimmed = trimmedBlanks(text);
    const std::size_t slash = trimmed.rfind('/');
    if (slash == std::string_view::npos) {
        return {trimmed, std::nullopt};
    }
    return {trimmedBlanks(trimmed.substr(0, slash)), trimmedBlanks(trimmed.substr(slash + 1))};
}

bool oneOf(std::string_view text, std::span<const std::string_view> spellings) {
    return std::ranges::any_of(spellings,
                               [&](std::string_view s) { return sameIgnoringCase(text, s); });
}

// The accepted spellings of "per root hertz", compared without ASCII case.
constexpr std::array<std::string_view, 5> kRootHertz{"√Hz", "√(Hz)", "rtHz", "sqrt(Hz)", "sqrtHz"};
constexpr std::array<std::string_view, 3> kMicrosecond{"µs", "μs", "us"};
constexpr QuantityForm kVoltForm{"V", true};

// A noise density: the unit with its prefix, then optionally per root hertz.
Quantity readDensity(std::string_view text, std::string_view unit, int barePower,
                     std::string_view decimalSeparator) {
    // A denominator, when present, must spell root hertz, or the whole text is NotANumber. A
    // numerator that parses as a bare number goes to readScaledNumber with barePower: -9 for en
    // and -12 for in. Anything else must carry the unit with a prefix, as in "4.5 nV".
    const Split split = splitAtSlash(text);
    if (split.denominator && !oneOf(*split.denominator, kRootHertz)) {
        return {0, QuantityFault::NotANumber};
    }
    if (parseNumber(split.numerator, decimalSeparator)) {
        return readScaledNumber(split.numerator, barePower, decimalSeparator);
    }
    return readQuantity(split.numerator, {unit, true}, decimalSeparator);
}

// With a slash, the denominator must be a microsecond spelling, and the numerator must end in 'V'
// or 'v', which is cut off. So "13 V/µs" reads as "13" scaled with power 6. Without a slash, the
// whole text is scaled the same way.
Quantity readVoltsPerMicrosecond(std::string_view text, std::string_view decimalSeparator) {
    const Split split = splitAtSlash(text);
    std::string_view number = split.numerator;
    if (split.denominator) {
        if (!oneOf(*split.denominator, kMicrosecond) || number.empty() ||
            (number.back() != 'V' && number.back() != 'v')) {
            return {0, QuantityFault::NotANumber};
        }
        number = trimmedBlanks(number.substr(0, number.size() - 1));
    }
    return readScaledNumber(number, 6, decimalSeparator);
}

// A blank or all-whitespace text is a figure not given: a default FieldReading with no value and
// no problem. Only non-blank texts are read and judged.
template <class Read>
FieldReading readGiven(std::string_view text, const Figure& figure, Read read) {
    if (trimmedBlanks(text).empty()) {
        return {};
    }
    return judged(read(text), figure);
}

using Role = OpAmpPartRole;

// "100 dB", "0 pF": a default as the note says it.
std::string figureWithUnit(double value, std::string_view unit) {
    return writtenNumber(value, std::chars_format::general) + " " + std::string(unit);
}

// The open loop's readers refuse a blank; a part may leave any figure out.
template <FieldReading (*Read)(std::string_view, std::string_view)>
FieldReading readGivenOpenLoop(std::string_view text, std::string_view decimalSeparator) {
    if (trimmedBlanks(text).empty()) {
        return {};
    }
    return Read(text, decimalSeparator);
}

using Texts = OpAmpPartTexts;

// One entry per text in OpAmpPartTexts. Identity entries have no reader. Every other entry sets
// exactly one of the model, noise or swing member pointers. readOpAmpPart walks this table in
// order, so findings follow this order. The "positive-rail" key is also the key swingProblem's
// error is filed under.
const std::array<OpAmpPartField, 16> kPartFields{{
    {{"part-name", "Name", "", "", "", &Texts::name}, Role::Identity},
    {{"part-source", "Source", "", "datasheet, revision", "", &Texts::source}, Role::Identity},
    {{"gbw", "GBW", "Hz", "10 MHz", "1 MHz", &Texts::gbw, readGivenOpenLoop<readGbwField>},
     Role::OpenLoop,
     &OpAmpModel::gbwHz},
    {{"a0-db", "A0", "dB", "100", "100", &Texts::dcGainDb, readGivenOpenLoop<readDcGainField>},
     Role::OpenLoop,
     &OpAmpModel::dcGainDb},
    {{"input-capacitance-pf", "Input capacitance", "pF", "0", "0", &Texts::inputCapacitancePf,
      readGivenOpenLoop<readInputCapacitanceField>},
     Role::OpenLoop,
     &OpAmpModel::inputCapacitancePf},
    {{"en", "en", "nV/√Hz", "not given", "", &Texts::voltageNoise, readVoltageNoiseField},
     Role::Noise,
     nullptr,
     &OpAmpNoise::voltageDensity},
    {{"en-corner", "en 1/f corner", "Hz", "not given", "", &Texts::voltageNoiseCorner,
      readNoiseCornerField},
     Role::Noise,
     nullptr,
     &OpAmpNoise::voltageCornerHz},
    {{"in", "in", "pA/√Hz", "not given", "", &Texts::currentNoise, readCurrentNoiseField},
     Role::Noise,
     nullptr,
     &OpAmpNoise::currentDensity},
    {{"in-corner", "in 1/f corner", "Hz", "not given", "", &Texts::currentNoiseCorner,
      readNoiseCornerField},
     Role::Noise,
     nullptr,
     &OpAmpNoise::currentCornerHz},
    {{"slew-rate", "Slew rate", "V/µs", "not given", "", &Texts::slewRate, readSlewRateField},
     Role::Swing,
     nullptr,
     nullptr,
     &OpAmpSwing::slewRate},
    {{"positive-rail", "V+", "V", "not given", "", &Texts::positiveRail, readRailField},
     Role::Swing,
     nullptr,
     nullptr,
     &OpAmpSwing::positiveRail},
    {{"negative-rail", "V−", "V", "not given", "", &Texts::negativeRail, readRailField},
     Role::Swing,
     nullptr,
     nullptr,
     &OpAmpSwing::negativeRail},
    {{"output-headroom-positive", "Output headroom to V+", "V", "not given", "",
      &Texts::outputHeadroomPositive, readOutputHeadroomField},
     Role::Swing,
     nullptr,
     nullptr,
     &OpAmpSwing::outputHeadroomPositive},
    {{"output-headroom-negative", "Output headroom to V−", "V", "not given", "",
      &Texts::outputHeadroomNegative, readOutputHeadroomField},
     Role::Swing,
     nullptr,
     nullptr,
     &OpAmpSwing::outputHeadroomNegative},
    {{"input-headroom-positive", "Input headroom to V+", "V", "not given", "",
      &Texts::inputHeadroomPositive, readInputHeadroomField},
     Role::Swing,
     nullptr,
     nullptr,
     &OpAmpSwing::inputHeadroomPositive},
    {{"input-headroom-negative", "Input headroom to V−", "V", "not given", "",
      &Texts::inputHeadroomNegative, readInputHeadroomField},
     Role::Swing,
     nullptr,
     nullptr,
     &OpAmpSwing::inputHeadroomNegative},
}};

// The bare TextField of each entry, in the table's order, built once when the program starts.
const std::array<TextField<OpAmpPartTexts>, kPartFields.size()> kPartTextFields = [] {
    std::array<TextField<OpAmpPartTexts>, kPartFields.size()> fields{};
    std::ranges::transform(kPartFields, fields.begin(), &OpAmpPartField::field);
    return fields;
}();

}  // namespace

// A voltage noise density of 0 is allowed; a bare number is in nV/√Hz.
FieldReading readVoltageNoiseField(std::string_view text, std::string_view decimalSeparator) {
    return readGiven(text, {"voltage noise density", "4.5 nV/√Hz", Least::Zero},
                     [&](std::string_view t) { return readDensity(t, "V", -9, decimalSeparator); });
}

FieldReading readCurrentNoiseField(std::string_view text, std::string_view decimalSeparator) {
    return readGiven(
        text, {"current noise density", "1.7 pA/√Hz", Least::Zero},
        [&](std::string_view t) { return readDensity(t, "A", -12, decimalSeparator); });
}

// Shared by both 1/f corners. A 0 corner passes, and the header reads it as a flat density.
FieldReading readNoiseCornerField(std::string_view text, std::string_view decimalSeparator) {
    return readGiven(text, {"1/f corner", "3.5 Hz", Least::Zero}, [&](std::string_view t) {
        return readQuantity(t, kFrequencyForm, decimalSeparator);
    });
}

// Only the slew rate demands a value above 0.
FieldReading readSlewRateField(std::string_view text, std::string_view decimalSeparator) {
    return readGiven(text, {"slew rate", "13 V/µs", Least::AboveZero}, [&](std::string_view t) {
        return readVoltsPerMicrosecond(t, decimalSeparator);
    });
}

// A rail may have either sign or be 0, so "-15" and "0" both read.
FieldReading readRailField(std::string_view text, std::string_view decimalSeparator) {
    return readGiven(text, {"rail", "15 V", Least::Any}, [&](std::string_view t) {
        return readQuantity(t, kVoltForm, decimalSeparator);
    });
}

// An output headroom is bounded at 0.
FieldReading readOutputHeadroomField(std::string_view text, std::string_view decimalSeparator) {
    return readGiven(text, {"output headroom", "1.5 V", Least::Zero}, [&](std::string_view t) {
        return readQuantity(t, kVoltForm, decimalSeparator);
    });
}

// An input headroom may be negative, for a common mode that reaches beyond the rail.
FieldReading readInputHeadroomField(std::string_view text, std::string_view decimalSeparator) {
    return readGiven(text, {"input headroom", "1.5 V", Least::Any}, [&](std::string_view t) {
        return readQuantity(t, kVoltForm, decimalSeparator);
    });
}

std::span<const OpAmpPartField> opAmpPartFields() {
    return kPartFields;
}

std::span<const TextField<OpAmpPartTexts>> opAmpPartTextFields() {
    return kPartTextFields;
}

// Nothing is checked unless both rails are given. All three comparisons are negated, so NaN fails
// them. Example: rails 5 and 0 with output headrooms 3 and 2.5 give 5-3 = 2, which is not above
// 0+2.5, so the output has no room.
std::optional<std::string> swingProblem(const OpAmpSwing& swing) {
    if (!swing.positiveRail || !swing.negativeRail) {
        return std::nullopt;
    }
    const double top = *swing.positiveRail;
    const double bottom = *swing.negativeRail;
    if (!(top > bottom)) {
        return "V+ must be above V−.";
    }
    if (!(top - swing.outputHeadroomPositive.value_or(0) >
          bottom + swing.outputHeadroomNegative.value_or(0))) {
        return "The rails leave the output no room: its headrooms meet or cross.";
    }
    if (!(top - swing.inputHeadroomPositive.value_or(0) >
          bottom + swing.inputHeadroomNegative.value_or(0))) {
        return "The rails leave the inputs no common-mode range: their headrooms meet or cross.";
    }
    return std::nullopt;
}

// Copies name and source as typed, then reads each other field in table order. A problem becomes
// an error and leaves the part's default untouched. An open-loop value is written into the model.
// A blank A0 or capacitance earns a note with the default. Noise and swing members take the
// reading's optional, which stays empty when blank. A blank GBW is skipped silently.
OpAmpPartReading readOpAmpPart(const OpAmpPartTexts& texts, std::string_view decimalSeparator) {
    OpAmpPartReading reading;
    OpAmpPart& part = reading.part;
    part.name = texts.name;
    part.source = texts.source;
    for (const OpAmpPartField& f : kPartFields) {
        if (f.field.read == nullptr) {
            continue;
        }
        const FieldReading r = f.field.read(texts.*f.field.text, decimalSeparator);
        if (!r.problem.empty()) {
            reading.findings.push_back(errorAbout(std::string(f.field.key), r.problem));
        } else if (f.model != nullptr && r.value) {
            part.model.*f.model = *r.value;
        } else if (f.model != nullptr && f.model != &OpAmpModel::gbwHz) {
            // A0 or the input capacitance not given: the model's own stands in.
            reading.findings.push_back(
                {Severity::Note, std::string(f.field.key),
                 "Not given: " + figureWithUnit(part.model.*f.model, f.field.unit) + " is taken."});
        } else if (f.noise != nullptr) {
            part.noise.*f.noise = r.value;
        } else if (f.swing != nullptr) {
            part.swing.*f.swing = r.value;
        }
    }
    // Any error, even in a noise or swing field, keeps the model Ideal, as does a blank GBW.
    if (!trimmedBlanks(texts.gbw).empty() && !hasErrors(reading.findings)) {
        part.model.kind = OpAmpKind::Real;
    }
    // Swing reading happens before this check, which compares the rails and headrooms that were
    // just read.
    if (auto problem = swingProblem(part.swing)) {
        reading.findings.push_back(errorAbout("positive-rail", std::move(*problem)));
        // The slew rate plays no part in swingProblem, so it survives when the rails and headrooms
        // are cleared.
        const std::optional<double> slewRate = part.swing.slewRate;
        part.swing = {};
        part.swing.slewRate = slewRate;
    }
    return reading;
}

}  // namespace tessaron
