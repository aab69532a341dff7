// SPDX-License-Identifier: GPL-3.0-or-later

#include "studies/design_path/design_path_texts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <optional>

#include "engine/all_pole_prototypes.h"
#include "engine/number_text.h"
#include "engine/zeroed_prototypes.h"
#include "studies/text/printed_text.h"
#include "studies/text/quantity_text.h"

namespace tessaron {
namespace {

using Texts = DesignPathTexts;

// Pairs the text a field stores (`name`) with the words the window shows and the engine's value.
template <class T>
struct Choice {
    std::string_view name;
    std::string_view caption;  // as the window offers it
    T value;
};

// Keeps the table's order, so a name's index matches its caption's index from captionsOf. Being
// constexpr, it builds these arrays at compile time.
template <class T, std::size_t N>
constexpr std::array<std::string_view, N> namesOf(const std::array<Choice<T>, N>& choices) {
    std::array<std::string_view, N> names{};
    for (std::size_t i = 0; i < N; ++i) {
        names[i] = choices[i].name;
    }
    return names;
}

template <class T, std::size_t N>
constexpr std::array<std::string_view, N> captionsOf(const std::array<Choice<T>, N>& choices) {
    std::array<std::string_view, N> captions{};
    for (std::size_t i = 0; i < N; ++i) {
        captions[i] = choices[i].caption;
    }
    return captions;
}

// Only chooses how the gain field's text is read.
enum class GainUnit { VoltsPerVolt, Decibels };

// Each table's order is the order of the names and captions handed to kFields for that field.
constexpr std::array<Choice<ResponseFamily>, 7> kResponseFamilies{{
    {"butterworth", "Butterworth", ResponseFamily::Butterworth},
    {"chebyshev", "Chebyshev", ResponseFamily::Chebyshev},
    {"bessel", "Bessel", ResponseFamily::Bessel},
    {"legendre", "Legendre (optimum-L)", ResponseFamily::Legendre},
    {"linkwitz-riley", "Linkwitz-Riley", ResponseFamily::LinkwitzRiley},
    {"elliptic", "Elliptic (Cauer)", ResponseFamily::Elliptic},
    {"inverse-chebyshev", "Inverse Chebyshev", ResponseFamily::InverseChebyshev},
}};
constexpr std::array<Choice<BesselNormalisation>, 3> kBesselNormalisations{{
    {"magnitude", "−3 dB at fc", BesselNormalisation::Magnitude},
    {"delay", "delay 1/(2π fc) at DC", BesselNormalisation::Delay},
    {"phase", "phase −n·45° at fc", BesselNormalisation::Phase},
}};
constexpr std::array<Choice<CutoffPoint>, 3> kCutoffPoints{{
    {"minus-3-db", "−3 dB", CutoffPoint::MinusThreeDb},
    {"pass-band-edge", "the pass band's edge", CutoffPoint::PassBandEdge},
    {"stop-band-edge", "the stop band's edge", CutoffPoint::StopBandEdge},
}};
constexpr std::array<Choice<GainUnit>, 2> kGainUnits{{
    {"V/V", "V/V", GainUnit::VoltsPerVolt},
    {"dB", "dB", GainUnit::Decibels},
}};
constexpr std::array<Choice<GainSplit>, 4> kGainSplits{{
    {"equal", "equally", GainSplit::Equal},
    {"all-in-first", "all in the first stage", GainSplit::AllInFirst},
    {"all-in-last", "all in the last stage", GainSplit::AllInLast},
    {"for-headroom", "for headroom", GainSplit::ForHeadroom},
}};
constexpr std::array<Choice<StageOrder>, 3> kStageOrders{{
    {"rising-q", "rising Q", StageOrder::RisingQ},
    {"falling-q", "falling Q", StageOrder::FallingQ},
    {"as-typed", "as typed", StageOrder::AsTyped},
}};
// Where a cascade places its lone real pole.
constexpr std::array<Choice<FirstOrderPlace>, 2> kRealPolePlaces{{
    {"first", "first", FirstOrderPlace::First},
    {"last", "last", FirstOrderPlace::Last},
}};
// Stored as "no" and "yes"; any other text is refused.
constexpr std::array<Choice<bool>, 2> kYesNo{{{"no", "no", false}, {"yes", "yes", true}}};
// A passive design's circuit: sections, or a ladder of either form.
constexpr std::array<Choice<std::optional<LadderForm>>, 3> kPassiveCircuits{{
    {"sections", "R-L-C sections, buffered", std::nullopt},
    {"ladder-t", "LC ladder, T: L first", LadderForm::SeriesFirst},
    {"ladder-pi", "LC ladder, Π: C first", LadderForm::ShuntFirst},
}};

// Whose design the tab's companion windows take.
constexpr std::array<Choice<bool>, 2> kCompanions{{
    {"tab", "the tab's \"Calc\"", false},
    {"path", "this design", true},
}};

// The arrays handed to kFields, one per choice table, with names and captions in matching order.
constexpr auto kFamilyNames = namesOf(kResponseFamilies);
constexpr auto kBesselNames = namesOf(kBesselNormalisations);
constexpr auto kCutoffNames = namesOf(kCutoffPoints);
constexpr auto kGainUnitNames = namesOf(kGainUnits);
constexpr auto kGainSplitNames = namesOf(kGainSplits);
constexpr auto kStageOrderNames = namesOf(kStageOrders);
constexpr auto kRealPoleNames = namesOf(kRealPolePlaces);
constexpr auto kYesNoNames = namesOf(kYesNo);
constexpr auto kPassiveCircuitNames = namesOf(kPassiveCircuits);
constexpr auto kCompanionNames = namesOf(kCompanions);
constexpr auto kFamilyCaptions = captionsOf(kResponseFamilies);
constexpr auto kBesselCaptions = captionsOf(kBesselNormalisations);
constexpr auto kCutoffCaptions = captionsOf(kCutoffPoints);
constexpr auto kGainUnitCaptions = captionsOf(kGainUnits);
constexpr auto kGainSplitCaptions = captionsOf(kGainSplits);
constexpr auto kStageOrderCaptions = captionsOf(kStageOrders);
constexpr auto kRealPoleCaptions = captionsOf(kRealPolePlaces);
constexpr auto kYesNoCaptions = captionsOf(kYesNo);
constexpr auto kPassiveCircuitCaptions = captionsOf(kPassiveCircuits);
constexpr auto kCompanionCaptions = captionsOf(kCompanions);

// One entry per field: its key, label, unit, a short text, the initial text and the member it
// reads. Choice fields also carry their names and captions; typed fields carry empty arrays. Keys
// must be unique, since lookups by key take the first match.
constexpr std::array<DesignPathEntry, 17> kFields{{
    {{"family", "Response", "", "", "butterworth", &Texts::family}, kFamilyNames, kFamilyCaptions},
    {{"order", "Order", "", "1 to 12", "4", &Texts::order}, {}, {}},
    {{"ripple-db", "Pass-band ripple Ap", "dB", "0.001 to 3 dB", "0.5", &Texts::rippleDb}, {}, {}},
    {{"stop-attenuation-db", "Stop-band attenuation As", "dB", "dB", "60",
      &Texts::stopAttenuationDb},
     {},
     {}},
    {{"bessel-normalisation", "Bessel normalised for", "", "", "magnitude",
      &Texts::besselNormalisation},
     kBesselNames,
     kBesselCaptions},
    {{"cutoff", "fc lies at", "", "", "minus-3-db", &Texts::cutoff}, kCutoffNames, kCutoffCaptions},
    {{"gain", "Pass-band gain G", "", "1, 10, 20 dB", "1", &Texts::gain}, {}, {}},
    {{"gain-unit", "Gain in", "", "", "V/V", &Texts::gainUnit}, kGainUnitNames, kGainUnitCaptions},
    {{"gain-split", "Gain split", "", "", "for-headroom", &Texts::gainSplit},
     kGainSplitNames,
     kGainSplitCaptions},
    {{"stage-order", "Stage order", "", "", "rising-q", &Texts::stageOrder},
     kStageOrderNames,
     kStageOrderCaptions},
    {{"typed-order", "Typed stage order", "", "3 1 2", "", &Texts::typedOrder}, {}, {}},
    {{"real-pole", "Real pole", "", "", "first", &Texts::realPole},
     kRealPoleNames,
     kRealPoleCaptions},
    {{"fewest-op-amps", "Fewest op-amps", "", "", "no", &Texts::fewestOpAmps},
     kYesNoNames,
     kYesNoCaptions},
    {{"passive-circuit", "Passive circuit", "", "", "sections", &Texts::passiveCircuit},
     kPassiveCircuitNames,
     kPassiveCircuitCaptions,
     true},
    {{"source-ohms", "Source RS", "Ω", "50, 600, 4.7k", "50", &Texts::sourceOhms}, {}, {}, true},
    {{"load-ohms", "Load RL", "Ω", "50, 600, 4.7k", "50", &Texts::loadOhms}, {}, {}, true},
    {{"companions", "Companions follow", "", "", "tab", &Texts::companions},
     kCompanionNames,
     kCompanionCaptions,
     true},
}};

// The key must appear in kFields, because the search result is dereferenced without a check.
const DesignPathEntry& entryWithKey(std::string_view key) {
    return *std::ranges::find(kFields, key, [](const DesignPathEntry& e) { return e.field.key; });
}

// The reading so far: the request as far as its fields read, and every
// field's problem.
class Reading {
  public:
    // Holds a reference to the texts and a view of the separator, so both must outlive the
    // reading.
    explicit Reading(const Texts& texts, std::string_view separator)
        : texts_(texts), separator_(separator) {}

    // The text must equal a name exactly, case included. On a miss the refusal lists every name in
    // quotes, for example: Real pole must be one of "first", "last".
    template <class T, std::size_t N>
    std::optional<T> choice(std::string_view key, const std::array<Choice<T>, N>& choices) {
        const DesignPathEntry& entry = entryWithKey(key);
        const std::string& text = texts_.*entry.field.text;
        const auto found = std::ranges::find(choices, text, &Choice<T>::name);
        if (found != choices.end()) {
            return found->value;
        }
        std::string names;
        for (const Choice<T>& c : choices) {
            names += (names.empty() ? "\"" : ", \"") + std::string(c.name) + "\"";
        }
        refuse(key, std::string(entry.field.label) + " must be one of " + names + ".");
        return std::nullopt;
    }

    // A figure in `form`; `takes` says what it reads as, in words.
    std::optional<double> figure(std::string_view key, QuantityForm form, std::string_view takes) {
        const DesignPathEntry& entry = entryWithKey(key);
        const Quantity read = readQuantity(texts_.*entry.field.text, form, separator_);
        const std::string label(entry.field.label);
        switch (read.fault) {
            case QuantityFault::None:
                return read.value;
            case QuantityFault::Empty:
                refuse(key, label + " is empty.");
                break;
            case QuantityFault::NotANumber:
                refuse(key, label + " is not " + std::string(takes) + ".");
                break;
            case QuantityFault::TooLarge:
                refuse(key, label + " is too large a number.");
                break;
        }
        return std::nullopt;
    }

    // Whole numbers parted by blanks or commas, none for a blank text;
    // `takes` as for figure.
    std::optional<std::vector<int>> wholeNumbers(std::string_view key, std::string_view takes) {
        const DesignPathEntry& entry = entryWithKey(key);
        const std::string& text = texts_.*entry.field.text;
        std::vector<int> numbers;
        std::size_t at = 0;
        while (true) {
            at = text.find_first_not_of(" \t,", at);
            if (at == std::string::npos) {
                break;
            }
            // For the last token find_first_of gives npos; taking the minimum with the size turns
            // that into the text's end.
            const std::size_t end = std::min(text.find_first_of(" \t,", at), text.size());
            const std::optional<int> n = wholeNumber(std::string_view(text).substr(at, end - at));
            if (!n) {
                refuse(key, std::string(entry.field.label) + " is not " + std::string(takes) + ".");
                return std::nullopt;
            }
            numbers.push_back(*n);
            at = end;
        }
        return numbers;
    }

    // What the engine refuses, beside the field it names; a refusal of no
    // field (a figure not found to full precision) is not the texts' fault,
    // and is left to the plan that meets it.
    void refuseAs(const std::optional<Finding>& refusal) {
        if (refusal && !refusal->field.empty()) {
            problems_.push_back(*refusal);
        }
    }

    std::vector<Finding>& problems() { return problems_; }

  private:
    // A whole number as typed, or nothing. One beyond the orders and pairs a
    // filter has stands in for any larger, so that the engine's words say
    // why it is refused.
    std::optional<int> wholeNumber(std::string_view text) const {
        const std::optional<Extended> n = parseNumber(text, separator_);
        if (!n || std::floor(*n) != *n) {
            return std::nullopt;
        }
        constexpr Extended kBeyond = kHighestOrder + 1;
        return static_cast<int>(std::clamp(*n, -kBeyond, kBeyond));
    }

    // The finding is tied to the field's key, so the window can show it beside that field.
    void refuse(std::string_view key, std::string message) {
        problems_.push_back(errorAbout(std::string(key), std::move(message)));
    }

    const Texts& texts_;
    std::string_view separator_;
    std::vector<Finding> problems_;
};

constexpr QuantityForm kNumberForm{"", false};
// The words put after "is not" when a field fails to read.
constexpr std::string_view kOhmsTaken = "a resistance such as 50, 4.7k or 600 Ω";
constexpr QuantityForm kVoltsPerVoltForm{"V/V", false};
constexpr std::string_view kDecibelsTaken = "a number of decibels such as 0.5 or 0.5 dB";

// Whether the prototype reads its pass-band ripple: as zeroedPrototype and
// allPolePrototype do.
bool readsRipple(ResponseFamily family, CutoffPoint cutoff) {
    return family == ResponseFamily::Chebyshev || family == ResponseFamily::Elliptic ||
           (family == ResponseFamily::InverseChebyshev && cutoff == CutoffPoint::PassBandEdge);
}

}  // namespace

// The whole table, in its declared order.
std::span<const DesignPathEntry> designPathFields() {
    return kFields;
}

// True only on the passive tab, and only when the passive-circuit text names a ladder form. Text
// that matches no name counts as no ladder; on the passive tab readDesignPath refuses that text
// separately.
bool asksForLadder(const DesignPathTexts& texts, TopologyKind topology) {
    const auto circuit = std::ranges::find(kPassiveCircuits, texts.passiveCircuit,
                                           &Choice<std::optional<LadderForm>>::name);
    return topology == kindOf<Passive> && circuit != kPassiveCircuits.end() &&
           circuit->value.has_value();
}

// Only the exact text "path" counts; any other text, readable or not, means the companions follow
// the tab.
bool companionsFollowPath(const DesignPathTexts& texts) {
    return texts.companions == "path";
}

// The ladder-dependent keys are settled first, before the family or cut-off is looked at. If the
// family or cut-off text does not read, every remaining field counts. For example, Bessel at −3 dB
// counts bessel-normalisation but not ripple-db.
bool fieldCounts(const DesignPathTexts& texts, TopologyKind topology, std::string_view key) {
    const bool ladder = asksForLadder(texts, topology);
    if (key == "passive-circuit") {
        return topology == kindOf<Passive>;
    }
    if (key == "fewest-op-amps") {
        return hasOpAmp(topology);
    }
    if (key == "source-ohms" || key == "load-ohms") {
        return ladder;
    }
    if (key == "gain" || key == "gain-unit" || key == "gain-split" || key == "stage-order" ||
        key == "real-pole") {
        return !ladder;
    }
    if (key == "typed-order") {
        return !ladder && texts.stageOrder == "as-typed";
    }
    const auto family =
        std::ranges::find(kResponseFamilies, texts.family, &Choice<ResponseFamily>::name);
    const auto cutoff = std::ranges::find(kCutoffPoints, texts.cutoff, &Choice<CutoffPoint>::name);
    if (family == kResponseFamilies.end() || cutoff == kCutoffPoints.end()) {
        return true;
    }
    if (key == "ripple-db") {
        return readsRipple(family->value, cutoff->value);
    }
    if (key == "stop-attenuation-db") {
        return hasZeros(family->value);
    }
    if (key == "bessel-normalisation") {
        return family->value == ResponseFamily::Bessel;
    }
    return true;
}

// The value must be in the table, because the search result is dereferenced.
template <class T, std::size_t N>
std::string nameOf(const std::array<Choice<T>, N>& choices, T value) {
    return std::string(std::ranges::find(choices, value, &Choice<T>::value)->name);
}

// The shortest text that reads back as the figure, with the separator.
std::string figureText(Extended figure, std::string_view separator) {
    std::string text = writtenNumber(static_cast<double>(figure), std::chars_format::general);
    if (const auto point = text.find('.'); point != std::string::npos) {
        text.replace(point, 1, separator);
    }
    return text;
}

// Overwrites the prototype's fields in a copy of `base` and keeps the rest of it. The ripple and
// stop-band texts are written only where the family reads them, so otherwise `base`'s texts
// remain.
DesignPathTexts pathTextsFor(const PrototypeRequest& prototype, DesignPathTexts base,
                             std::string_view decimalSeparator) {
    base.family = nameOf(kResponseFamilies, prototype.family);
    base.order = std::to_string(prototype.order);
    base.besselNormalisation = nameOf(kBesselNormalisations, prototype.bessel);
    base.cutoff = nameOf(kCutoffPoints, prototype.cutoff);
    if (readsRipple(prototype.family, prototype.cutoff)) {
        base.rippleDb = figureText(prototype.passRippleDb, decimalSeparator);
    }
    if (hasZeros(prototype.family)) {
        base.stopAttenuationDb = figureText(prototype.stopAttenuationDb, decimalSeparator);
    }
    return base;
}

// The family must be in the table; the same holds for the cut-off overload below.
std::string_view captionOf(ResponseFamily family) {
    return std::ranges::find(kResponseFamilies, family, &Choice<ResponseFamily>::value)->caption;
}

std::string_view captionOf(CutoffPoint cutoff) {
    return std::ranges::find(kCutoffPoints, cutoff, &Choice<CutoffPoint>::value)->caption;
}

// Copies each field's initial text through its member pointer.
DesignPathTexts initialDesignPath() {
    DesignPathTexts texts;
    for (const DesignPathEntry& entry : kFields) {
        texts.*entry.field.text = std::string(entry.field.initial);
    }
    return texts;
}

// Sallen-Key stages take a gain of at least one, other op-amp tabs take any gain, and tabs without
// an op-amp take at most one.
GainRange stageGainsOf(TopologyKind topology) {
    if (topology == kindOf<SallenKey>) {
        return GainRange::AtLeastOne;
    }
    return hasOpAmp(topology) ? GainRange::AnyGain : GainRange::AtMostOne;
}

// Without a ladder it returns an empty optional and raises no problem. With one, both resistances
// are read before checking, so both faults can be reported together.
std::variant<std::optional<LadderPath>, std::vector<Finding>> readLadderPath(
    const DesignPathTexts& texts, TopologyKind topology, std::string_view decimalSeparator) {
    if (!asksForLadder(texts, topology)) {
        return std::optional<LadderPath>();
    }
    Reading reading(texts, decimalSeparator);
    const auto form = reading.choice("passive-circuit", kPassiveCircuits);
    // The test !(x > 0) rejects 0, negative values and NaN alike; "0" gives "Source RS must be
    // above 0 Ω."
    const auto positive = [&](std::string_view key) {
        const std::optional<double> ohms = reading.figure(key, kResistanceForm, kOhmsTaken);
        if (ohms && !(*ohms > 0)) {
            reading.refuseAs(
                errorAbout(std::string(key),
                           std::string(entryWithKey(key).field.label) + " must be above 0 Ω."));
            return std::optional<double>();
        }
        return ohms;
    };
    const std::optional<double> source = positive("source-ohms");
    const std::optional<double> load = positive("load-ohms");
    if (!reading.problems().empty()) {
        return std::move(reading.problems());
    }
    // Both dereferences hold here: asksForLadder already matched the text to a choice whose value
    // holds a ladder form.
    return std::optional(LadderPath{**form, *source, *load});
}

// Every choice is read first so that all unreadable texts are reported at once. On the passive tab
// the circuit choice is read only to check its text; its value is discarded.
std::variant<CascadeRequest, std::vector<Finding>> readDesignPath(
    const DesignPathTexts& texts, TopologyKind topology, std::string_view decimalSeparator) {
    Reading reading(texts, decimalSeparator);
    CascadeRequest request;
    request.stageGains = stageGainsOf(topology);

    const auto family = reading.choice("family", kResponseFamilies);
    const auto bessel = reading.choice("bessel-normalisation", kBesselNormalisations);
    const auto cutoff = reading.choice("cutoff", kCutoffPoints);
    const auto unit = reading.choice("gain-unit", kGainUnits);
    const auto split = reading.choice("gain-split", kGainSplits);
    const auto stageOrder = reading.choice("stage-order", kStageOrders);
    const auto realPole = reading.choice("real-pole", kRealPolePlaces);
    const auto fewest = reading.choice("fewest-op-amps", kYesNo);
    if (topology == kindOf<Passive>) {
        reading.choice("passive-circuit", kPassiveCircuits);
    }

    constexpr std::string_view kOrderTaken = "a whole number such as 4";
    const auto orderNumbers = reading.wholeNumbers("order", kOrderTaken);
    // The order must be exactly one number: "4 5" and a blank text both read as lists but are
    // refused here.
    const bool orderReads = orderNumbers && orderNumbers->size() == 1;
    if (orderNumbers && !orderReads) {
        reading.refuseAs(errorAbout("order", "Order is not " + std::string(kOrderTaken) + "."));
    }
    std::optional<double> ripple;
    std::optional<double> stop;
    // The ripple and stop-band texts are read only when the family uses them, so an unused field's
    // text is never checked.
    bool prototypeReads = family && bessel && cutoff && orderReads;
    if (family && cutoff && readsRipple(*family, *cutoff)) {
        ripple = reading.figure("ripple-db", kDecibelForm, kDecibelsTaken);
        prototypeReads = prototypeReads && ripple;
    }
    if (family && hasZeros(*family)) {
        stop = reading.figure("stop-attenuation-db", kDecibelForm, kDecibelsTaken);
        prototypeReads = prototypeReads && stop;
    }
    // A ladder's terminations set its gain, and it has no stages to arrange.
    const bool ladder = asksForLadder(texts, topology);
    std::optional<double> gain;
    if (unit && !ladder) {
        // If the unit does not read, the gain is not read at all; the unit's own refusal covers
        // it.
        gain = *unit == GainUnit::Decibels
                   ? reading.figure("gain", kDecibelForm, kDecibelsTaken)
                   : reading.figure("gain", kVoltsPerVoltForm, "a number such as 1, 10 or 10 V/V");
    }
    std::optional<std::vector<int>> typed;
    // An unreadable stage order compares unequal to AsTyped, so the typed order is then skipped.
    if (stageOrder == StageOrder::AsTyped && !ladder) {
        typed = reading.wholeNumbers("typed-order", "the pairs' numbers in signal order, as 3 1 2");
    }

    if (prototypeReads) {
        request.prototype.family = *family;
        request.prototype.order = orderNumbers->front();
        request.prototype.bessel = *bessel;
        request.prototype.cutoff = *cutoff;
        if (ripple) {
            request.prototype.passRippleDb = *ripple;
        }
        if (stop) {
            request.prototype.stopAttenuationDb = *stop;
        }
        // The prototype is built only to check it. A refusal that names a field is reported now;
        // one that names none is left to the plan.
        const auto built = anyPrototype(request.prototype);
        const Finding* refused = std::get_if<Finding>(&built);
        reading.refuseAs(refused ? std::optional(*refused) : std::nullopt);
        // Checked only once the prototype builds. An order of 5 has 2 pairs, so "3 1 2" is
        // refused, and the refusal is moved onto the typed-order field.
        if (typed && !refused) {
            request.typedOrder = *typed;
            request.stageOrder = StageOrder::AsTyped;
            // Two real poles make a pair: an order of n has n / 2 pairs.
            std::optional<Finding> wrong =
                stageOrderRefusal(request, static_cast<std::size_t>(request.prototype.order / 2));
            if (wrong) {
                wrong->field = "typed-order";
            }
            reading.refuseAs(wrong);
        }
    }
    // A dB figure is converted with gainFromDb, then checked against the tab's stage-gain range
    // set above.
    if (gain) {
        request.gain = *unit == GainUnit::Decibels ? gainFromDb(*gain) : Extended(*gain);
        reading.refuseAs(gainRefusal(request));
    }
    // Every optional dereferenced below holds a value here: each one's failure would have added a
    // problem.
    if (!reading.problems().empty()) {
        return std::move(reading.problems());
    }
    request.split = *split;
    request.stageOrder = *stageOrder;
    request.firstOrderPlace = *realPole;
    request.fewestOpAmps = *fewest;
    return request;
}

}  // namespace tessaron
