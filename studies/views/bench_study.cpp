// SPDX-License-Identifier: GPL-3.0-or-later

#include "studies/views/bench_study.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "studies/signals/noise_study.h"
#include "studies/text/csv_field.h"
#include "studies/text/printed_text.h"
#include "studies/text/quantity_text.h"
#include "studies/values/engineering_text.h"

namespace tessaron {
namespace {

// ngspice sums the noise over its own sweep's points: at 100 a decade it
// comes out some 0.6 % low across a Chebyshev's peaks, at 400 within 0.04 %.
constexpr int kNoiseNetlistPointsPerDecade = 400;

constexpr QuantityForm kCelsiusForm{"°C", false};
constexpr QuantityForm kVoltForm{"V", true};

// A fraction of 0.375 prints as "37.5 %", using the given decimal separator; the doubled percent
// sign is printf's literal percent.
std::string percentText(double fraction, std::string_view separator) {
    return printed(separator, "%.1f %%", 100 * fraction);
}

// A field's value, its default where it is blank, or why not.
FieldReading readField(std::string_view text, QuantityForm form, std::optional<double> blank,
                       std::string_view what, std::string_view example, bool aboveZero,
                       std::string_view separator) {
    // The default is used only for a blank field. A blank field with no default (std::nullopt)
    // falls through to readQuantity, whose Empty fault then gives the "not a number" message.
    if (trimmedBlanks(text).empty() && blank) {
        return {blank, {}};
    }
    const Quantity q = readQuantity(text, form, separator);
    const std::string name(what);
    // Each fault becomes the field's problem and leaves no value. TooLarge asks for a finite
    // number, while Empty and NotANumber both quote the example.
    switch (q.fault) {
        case QuantityFault::None:
            break;
        case QuantityFault::TooLarge:
            return {std::nullopt, "The " + name + " must be finite."};
        case QuantityFault::Empty:
        case QuantityFault::NotANumber:
            return {std::nullopt,
                    "The " + name + " is not a number such as " + std::string(example) + "."};
    }
    // Written as !(value > 0) so that a NaN is refused along with zero and negatives; value <= 0
    // would let a NaN through.
    if (aboveZero && !(q.value > 0)) {
        return {std::nullopt, "The " + name + " must be above 0."};
    }
    return {q.value, {}};
}

// A blank temperature reads as room temperature. Any value that reads is then range-checked by
// temperatureProblem.
FieldReading readTemperature(std::string_view text, std::string_view separator) {
    FieldReading r = readField(text, kCelsiusForm, kRoomTemperatureCelsius, "temperature", "25 °C",
                               false, separator);
    if (r.value) {
        // A range problem replaces the value, so the caller never gets a temperature with a
        // problem attached.
        if (auto problem = temperatureProblem(*r.value)) {
            return {std::nullopt, *problem};
        }
    }
    return r;
}

// Blank is the noise study's own end of the band: no value and no problem.
FieldReading readBandLow(std::string_view text, std::string_view separator) {
    // The blank test comes before readField, so a blank end gives an empty reading (no value, no
    // problem), and readFields then fills that end itself. A typed end must be above 0, since it
    // lies on a log axis.
    return trimmedBlanks(text).empty() ? FieldReading{}
                                       : readField(text, kFrequencyForm, std::nullopt,
                                                   "band's low end", "20 Hz", true, separator);
}

FieldReading readBandHigh(std::string_view text, std::string_view separator) {
    return trimmedBlanks(text).empty() ? FieldReading{}
                                       : readField(text, kFrequencyForm, std::nullopt,
                                                   "band's high end", "20 kHz", true, separator);
}

// A blank amplitude reads as 1 V peak; zero or a negative amplitude is refused.
FieldReading readInputAmplitude(std::string_view text, std::string_view separator) {
    return readField(text, kVoltForm, 1.0, "input amplitude", "1 V", true, separator);
}

using Field = TextField<BenchTexts>;
// Each entry ties a key to a BenchTexts member and to its reader. read() finds entries by these
// same key strings, so renaming a key here means renaming it in readFields and benchNoiseNetlist
// too.
constexpr std::array<Field, 4> kBenchFields{{
    {"noise-temperature-c", "Temperature", "°C", "25", "25", &BenchTexts::temperature,
     readTemperature},
    {"noise-band-low", "Noise band from", "Hz", "chart's start", "", &BenchTexts::bandLow,
     readBandLow},
    {"noise-band-high", "Noise band to", "Hz", "10 fc", "", &BenchTexts::bandHigh, readBandHigh},
    {"level-input-amplitude", "Input amplitude", "V peak", "1 V peak", "1",
     &BenchTexts::inputAmplitude, readInputAmplitude},
}};

FieldReading read(std::string_view key, const BenchTexts& texts, std::string_view separator,
                  std::vector<Finding>& findings) {
    // Dereferenced without a check, so the key must be one of kBenchFields' keys. field.text is a
    // pointer to member, and texts.*field.text picks that member's string.
    const Field& field = *fieldWithKey(std::span<const Field>(kBenchFields), key);
    FieldReading r = field.read(texts.*field.text, separator);
    // A problem becomes an error finding under the field's key, which is how the window knows
    // which field to mark.
    if (!r.problem.empty()) {
        findings.push_back(errorAbout(std::string(key), r.problem));
    }
    return r;
}

// The bench fields as read. bandReads is false when either end fails to read or the two ends are
// out of order. bandReads true with no band means both ends were blank.
struct Fields {
    FieldReading temperature;
    std::optional<NoiseBand> band;  // none: the noise study's own
    bool bandReads = true;
    FieldReading amplitude;
};

Fields readFields(const BenchTexts& texts, const BuiltCircuit& circuit, std::string_view separator,
                  std::vector<Finding>& findings) {
    Fields f;
    f.temperature = read("noise-temperature-c", texts, separator, findings);
    const FieldReading low = read("noise-band-low", texts, separator, findings);
    const FieldReading high = read("noise-band-high", texts, separator, findings);
    // The band is checked only when both ends read and at least one was typed; otherwise it is
    // left to the noise study.
    f.bandReads = low.problem.empty() && high.problem.empty();
    if (f.bandReads && (low.value || high.value)) {
        // A blank low end becomes the lowest chart frequency, or 0 when the chart has no
        // frequencies. A blank high end becomes 10 × fc. Example: fc 1 kHz, low typed 20 Hz, high
        // blank gives a band of 20 Hz to 10 kHz.
        const auto lowest = std::ranges::min_element(circuit.frequencies);
        const NoiseBand band{low.value.value_or(lowest == circuit.frequencies.end() ? 0 : *lowest),
                             high.value.value_or(10 * circuit.cutoffHz)};
        // Equal ends are refused, and so is a NaN. The error goes to the end the user typed: if a
        // high end was typed it is blamed, otherwise the typed low end is blamed against the 10 fc
        // default. Example: low 20 kHz, high blank, fc 1 kHz fails here.
        if (!(band.highHz > band.lowHz)) {
            findings.push_back(high.value
                                   ? errorAbout("noise-band-high",
                                                "The band's high end must be above its low end, " +
                                                    figureText(band.lowHz, "Hz", separator) + ".")
                                   : errorAbout("noise-band-low",
                                                "The band's low end must be below its high end, " +
                                                    figureText(band.highHz, "Hz", separator) +
                                                    " (10 fc)."));
            f.bandReads = false;
        } else {
            f.band = band;
        }
    }
    // Fields are read in the window's order, so findings come out in that order.
    f.amplitude = read("level-input-amplitude", texts, separator, findings);
    return f;
}

// The points a log chart can draw.
BenchCurve drawable(std::string name, std::span<const double> frequencies,
                    std::span<const double> values) {
    // Only the first min(size) pairs are walked. A pair is dropped when either coordinate is
    // non-finite or not above 0, which keeps both vectors aligned. Example: frequencies {10, 20,
    // 30} with values {1e-9, 0, NaN} keep only (10, 1e-9).
    BenchCurve curve{std::move(name), {}, {}};
    for (std::size_t i = 0; i < std::min(frequencies.size(), values.size()); ++i) {
        if (std::isfinite(frequencies[i]) && frequencies[i] > 0 && std::isfinite(values[i]) &&
            values[i] > 0) {
            curve.frequencies.push_back(frequencies[i]);
            curve.values.push_back(values[i]);
        }
    }
    return curve;
}

// The peak value is multiplied by scale before it is printed, then followed by the frequency where
// it occurs.
std::string atText(const LevelPeak& peak, std::string_view unit, double scale,
                   std::string_view separator) {
    return figureText(peak.value * scale, unit, separator) + " at " +
           figureText(peak.frequencyHz, "Hz", separator);
}

// A missing limit prints "not given"; the prefix ("±" for the ranges) is put only before a value
// that is present.
std::string optionalText(const std::optional<double>& value, std::string_view unit,
                         std::string_view separator, std::string_view prefix = "") {
    return value ? std::string(prefix) + figureText(*value, unit, separator) : "not given";
}

// Four rows per op-amp, always in this order: output swing, input common mode, slew rate and
// full-power bandwidth.
std::vector<MarginRow> marginRows(const SignalLevelStudy& levels, const OpAmpSwing& swing,
                                  std::string_view separator) {
    // Slew rates as datasheets give them.
    constexpr double kPerMicrosecond = 1e-6;
    std::vector<MarginRow> rows;
    for (const OpAmpLevel& op : levels.opAmps) {
        // A missing margin leaves the cell empty rather than printing "not given".
        const auto margin = [&](const std::optional<double>& m, std::string_view unit) {
            return m ? figureText(*m, unit, separator) : std::string();
        };
        std::optional<double> slewMargin;
        // A slew margin exists only when the part gives a slew rate. Slew rates are held in V/s
        // and shown in V/µs: a part at 13e6 V/s needing 0.5e6 V/s has a margin of 12.5 V/µs.
        if (swing.slewRate) {
            slewMargin = (*swing.slewRate - op.slewNeeded.value) * kPerMicrosecond;
        }
        rows.push_back({op.designator, "Output swing", atText(op.output, "V", 1, separator),
                        optionalText(levels.outputRange, "V", separator, "±"),
                        margin(op.outputMargin, "V"), op.outputSwing});
        rows.push_back({op.designator, "Input common mode", atText(op.input, "V", 1, separator),
                        optionalText(levels.inputRange, "V", separator, "±"),
                        margin(op.inputMargin, "V"), op.inputCommonMode});
        rows.push_back(
            {op.designator, "Slew rate",
             printed(separator, "%.3g", op.slewNeeded.value * kPerMicrosecond) + " V/µs at " +
                 figureText(op.slewNeeded.frequencyHz, "Hz", separator),
             swing.slewRate
                 ? printed(separator, "%.3g", *swing.slewRate * kPerMicrosecond) + " V/µs"
                 : "not given",
             slewMargin ? printed(separator, "%.3g", *slewMargin) + " V/µs" : "", op.slew});
        // This row has no margin cell and takes its verdict from the slew check.
        rows.push_back({op.designator, "Full-power bandwidth",
                        "for " + figureText(op.output.value, "V", separator) + " peak",
                        optionalText(op.fullPowerBandwidthHz, "Hz", separator), "", op.slew});
    }
    return rows;
}

// One row per noise source, in the study's order. The RMS is the square root of the source's
// squared volts: 1e-12 V² gives 1e-6 V.
std::vector<ShareRow> shareRows(const NoiseStudy& noise, std::string_view separator) {
    std::vector<ShareRow> rows;
    for (const NoiseShare& share : noise.shares) {
        rows.push_back({share.name, figureText(std::sqrt(share.squaredVolts), "V", separator),
                        percentText(share.fraction, separator)});
    }
    return rows;
}

// A line of CSV.
std::string csvLine(std::initializer_list<std::string_view> cells) {
    std::string text;
    for (std::string_view cell : cells) {
        if (!text.empty()) {
            text += ',';
        }
        text += csvField(std::string(cell));
    }
    text += '\n';
    return text;
}

// The margins table, then a blank line, then the shares table. Both headers are written even when
// there are no rows, which is the CSV a circuit problem leaves.
std::string tablesCsv(std::span<const MarginRow> margins, std::span<const ShareRow> shares) {
    std::string csv = csvLine({kMarginHeader[0], kMarginHeader[1], kMarginHeader[2],
                               kMarginHeader[3], kMarginHeader[4], kMarginHeader[5]});
    for (const MarginRow& r : margins) {
        // verdictText turns the verdict into words, since the row holds it as a CheckVerdict.
        csv += csvLine({r.opAmp, r.check, r.peak, r.limit, r.margin, verdictText(r.verdict)});
    }
    csv += '\n';
    csv += csvLine({kShareHeader[0], kShareHeader[1], kShareHeader[2]});
    for (const ShareRow& r : shares) {
        csv += csvLine({r.source, r.rms, r.share});
    }
    return csv;
}

std::string noiseSummary(const NoiseStudy& noise, std::string_view separator) {
    std::string text = "Output noise from " + figureText(noise.band.lowHz, "Hz", separator) +
                       " to " + figureText(noise.band.highHz, "Hz", separator) + ": " +
                       figureText(noise.rmsVolts, "V", separator) + " RMS";
    // The first share is named with the largest source's figure, which relies on the shares being
    // ordered largest first.
    if (!noise.shares.empty()) {
        text += "; the largest source is " + noise.largest + " (" +
                percentText(noise.shares.front().fraction, separator) + ")";
    }
    text += ".";
    // The figures the part lacks are joined with " and ", e.g. "en and in", into one sentence.
    if (!noise.notGiven.empty()) {
        std::string figures;
        for (const std::string& figure : noise.notGiven) {
            if (!figures.empty()) {
                figures += " and ";
            }
            figures += figure;
        }
        text += " The part gives no " + figures + ", so that noise is left out.";
    }
    return text;
}

// Without a dynamic range, the first sentence says what it needs instead.
std::string levelSummary(const SignalLevelStudy& levels, std::string_view separator) {
    std::string text =
        levels.dynamicRangeDb
            ? "Dynamic range: " + printed(separator, "%.1f", *levels.dynamicRangeDb) + " dB."
            : "The dynamic range needs the noise and how far the outputs may swing: the rails "
              "and the output headrooms.";
    // The clipping sentence needs the largest input amplitude. Without it, the sentence about what
    // is missing is added only when there are op-amps to clip.
    if (levels.largestInputAmplitude) {
        text += " The input may reach " +
                figureText(*levels.largestInputAmplitude, "V", separator) + " peak before " +
                levels.firstToClip + "'s output clips.";
    } else if (!levels.opAmps.empty()) {
        text +=
            " How large the input may be before an output clips needs the rails and the "
            "output headrooms.";
    }
    for (const std::string& problem : levels.figureProblems) {
        text += " " + problem;
    }
    return text;
}

// The charts' frequencies the window's curves are drawn at: one in
// kCurveStride, the last kept, so that its two charts, some 500 pixels wide,
// still get several points a pixel, for a quarter of the work. The levels'
// peaks are found between the points all the same, and the noise is summed
// on a grid of its own.
constexpr std::size_t kCurveStride = 4;
// Keeps indexes 0, 4, 8, … and adds the last point when the stride misses it. Ten points (0–9)
// give 0, 4, 8 and then 9, because 9 % 4 ≠ 0. Nine points give 0, 4, 8, and 8 is already the last.
// An empty chart gives none, and the reserve covers both cases.
std::vector<double> curveFrequencies(std::span<const double> chart) {
    std::vector<double> f;
    f.reserve(chart.size() / kCurveStride + 2);
    for (std::size_t i = 0; i < chart.size(); i += kCurveStride) {
        f.push_back(chart[i]);
    }
    if (!chart.empty() && (chart.size() - 1) % kCurveStride != 0) {
        f.push_back(chart.back());
    }
    return f;
}

// Finds the first node of that stage whose role is a stage output or the circuit's output. It
// returns null when there is none, and that op-amp then gets no curve.
const NodeLevel* outputNode(const SignalLevelStudy& levels, int stage) {
    const auto found = std::ranges::find_if(levels.nodes, [stage](const NodeLevel& n) {
        return n.stage == stage && (n.role == NodeRole::StageOutput || n.role == NodeRole::Output);
    });
    return found == levels.nodes.end() ? nullptr : &*found;
}

}  // namespace

std::span<const TextField<BenchTexts>> benchFields() {
    return kBenchFields;
}

BenchStudy studyBench(const BuiltCircuit& circuit, const BenchTexts& texts,
                      const OpAmpPartTexts& part, std::string_view separator) {
    // The fields and the part are read before the circuit is checked, so their findings show even
    // when the circuit has a problem.
    BenchStudy s;
    const Fields fields = readFields(texts, circuit, separator, s.fieldFindings);
    OpAmpPartReading reading = readOpAmpPart(part, separator);
    s.partFindings = reading.findings;
    // With no circuit there is only the message: no curves or summary, and a CSV of headers alone.
    if (circuit.problem) {
        s.message = *circuit.problem;
        s.csv = tablesCsv({}, {});
        return s;
    }

    // The thinned frequencies feed both studies, so each curve's x values line up with the
    // densities and amplitudes computed on them.
    const std::vector<double> frequencies = curveFrequencies(circuit.frequencies);
    std::vector<std::string> said;
    std::optional<NoiseStudy> noise;
    // The noise needs a temperature and a band that reads; fields.band left empty lets the study
    // choose its own band. A noise problem is said and the noise is dropped, so the levels get no
    // RMS for a dynamic range.
    if (fields.temperature.value && fields.bandReads) {
        noise = studyNoise({circuit.shape, circuit.values, circuit.model, reading.part.noise,
                            *fields.temperature.value, frequencies, circuit.cutoffHz, fields.band});
        if (noise->problem) {
            said.push_back(*noise->problem);
            noise.reset();
        } else {
            said.push_back(noiseSummary(*noise, separator));
            s.outputNoise = drawable("Output", frequencies, noise->outputDensity);
            s.inputNoise = drawable("Input-referred", frequencies, noise->inputDensity);
            s.shares = shareRows(*noise, separator);
        }
    } else {
        said.push_back("The noise waits for the fields marked in red.");
    }

    std::vector<MarginRow> fileMargins;
    // The levels need an amplitude that reads. They take the noise RMS only when the noise study
    // succeeded.
    if (fields.amplitude.value) {
        const SignalLevelStudy levels =
            studySignalLevels({circuit.shape, circuit.values, circuit.model, reading.part.swing,
                               *fields.amplitude.value, frequencies,
                               noise ? std::optional(noise->rmsVolts) : std::nullopt});
        if (levels.problem) {
            said.push_back(*levels.problem);
        } else {
            said.push_back(levelSummary(levels, separator));
            // The margins are built twice: with the window's separator for the table, and with a
            // full stop for the CSV.
            s.margins = marginRows(levels, reading.part.swing, separator);
            fileMargins = marginRows(levels, reading.part.swing, ".");
            s.clipLevel = levels.outputRange;
            for (const OpAmpLevel& op : levels.opAmps) {
                // An op-amp whose stage has no output node is left off the chart.
                if (const NodeLevel* node = outputNode(levels, op.stage)) {
                    s.outputs.push_back(drawable(op.designator, frequencies, node->amplitude));
                }
            }
        }
    } else {
        said.push_back("The levels wait for the input amplitude.");
    }
    // Each study's sentence goes on its own line.
    for (const std::string& sentence : said) {
        if (!s.summary.empty()) {
            s.summary += '\n';
        }
        s.summary += sentence;
    }
    // The CSV always uses a full stop. Its shares come only from a noise study that succeeded;
    // otherwise that table is its header alone.
    s.csv = tablesCsv(fileMargins, noise ? shareRows(*noise, ".") : std::vector<ShareRow>{});
    return s;
}

std::variant<std::string, NetlistRefusal> benchNoiseNetlist(const BuiltCircuit& circuit,
                                                            const BenchTexts& texts,
                                                            const OpAmpPartTexts& part,
                                                            std::string_view separator) {
    // The circuit is checked first. After that, of the bench fields only the temperature can
    // refuse the netlist; band or amplitude problems stay in the findings, which are discarded.
    if (circuit.problem) {
        return NetlistRefusal{*circuit.problem};
    }
    std::vector<Finding> findings;
    const Fields fields = readFields(texts, circuit, separator, findings);
    if (!fields.temperature.value) {
        // The refusal carries the temperature field's own finding, as the window would show it.
        return NetlistRefusal{findingAbout(findings, "noise-temperature-c")};
    }
    const OpAmpPartReading reading = readOpAmpPart(part, separator);
    // The sweep is built from the full chart frequencies at 400 points a decade, not from the
    // thinned curve frequencies.
    return spiceNoiseNetlist(circuit.shape, circuit.values, circuit.model, reading.part.noise,
                             *fields.temperature.value,
                             chartSweep(circuit.frequencies, kNoiseNetlistPointsPerDecade));
}

}  // namespace tessaron
