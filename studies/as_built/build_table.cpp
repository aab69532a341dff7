// SPDX-License-Identifier: GPL-3.0-or-later

#include "studies/as_built/build_table.h"

#include <cmath>
#include <optional>

#include "studies/circuit/opamp_model_text.h"
#include "studies/text/printed_text.h"
#include "studies/values/engineering_text.h"

namespace tessaron {
namespace {

// Two decimals with the sign always shown, "%+.2f %%" giving "+1.23 %"; an empty string where
// there is no percentage to compare.
std::string deviationText(std::optional<double> percent, std::string_view decimalSeparator) {
    return percent ? printed(decimalSeparator, "%+.2f %%", *percent) : std::string();
}

// A value that is not from a series, with six significant digits and a prefix.
std::string keptValueText(double value, std::string_view unit, std::string_view decimalSeparator) {
    return engineeringText(StandardValue{0, 0, value}, unit, decimalSeparator);
}

// Up to six significant digits with no prefix, since Q has no unit.
std::string qualityText(double quality, std::string_view decimalSeparator) {
    return printed(decimalSeparator, "%.6g", quality);
}

// A cutoff that is absent reads "not reached" rather than "n/a".
std::string frequencyText(const std::optional<double>& hertz, std::string_view decimalSeparator) {
    return hertz ? keptValueText(*hertz, "Hz", decimalSeparator) : "not reached";
}

// Three significant digits; a missing deviation reads "n/a".
std::string decibelText(const std::optional<double>& db, std::string_view decimalSeparator) {
    return db ? printed(decimalSeparator, "%.3g dB", *db) : "n/a";
}

// To the thousandth of a dB, so that no rounding of a lossless circuit's
// gain shows as a loss of 1e-15 dB, nor as -0.000 dB.
std::string flatLossText(double db, std::string_view decimalSeparator) {
    // The gain is rounded to whole thousandths first. A loss of 2e-15 dB rounds to 0 and prints
    // "0.000 dB", and -0.0004 rounds to a negative zero, which compares equal to 0 and is replaced
    // by 0.0, so it never prints "-0.000 dB". A loss of 0.6213 dB rounds to 621 and prints "0.621
    // dB".
    const double thousandths = std::round(db * 1000);
    return printed(decimalSeparator, "%.3f dB", thousandths == 0 ? 0.0 : thousandths / 1000);
}

std::string exactPartText(double value, PartKind kind, std::string_view decimalSeparator) {
    // A value that checkPartValue finds at fault is printed plainly with %g and the unit, not with
    // a prefix.
    if (checkPartValue(value) != ValueFault::None) {
        return printed(decimalSeparator, "%g %s", value, std::string(unitSymbol(kind)).c_str());
    }
    return keptValueText(value, unitSymbol(kind), decimalSeparator);
}

// The stage's rows with the real op-amp.
void addOpAmpRows(std::vector<BuildTableRow>& rows, const std::string& unit,
                  const OpAmpStageRow& stage, std::string_view decimalSeparator) {
    // Each figure shows "n/a" on whichever side, exact or standard, lacks the op-amp's figures.
    const auto figure = [&](const std::optional<BiquadFigures>& f, auto text) {
        return f ? text(*f) : std::string("n/a");
    };
    const auto fn = [&](const BiquadFigures& f) {
        return keptValueText(f.naturalFrequency, "Hz", decimalSeparator);
    };
    const auto q = [&](const BiquadFigures& f) { return qualityText(f.quality, decimalSeparator); };
    // Three rows go in per stage, in this order; the minimum-GBW row compares two minima and has
    // no deviation cell.
    rows.push_back({unit, "fn, real op-amp", figure(stage.exact, fn), figure(stage.standard, fn),
                    deviationText(stage.frequencyDeviationPercent, decimalSeparator)});
    rows.push_back({unit, "Q, real op-amp", figure(stage.exact, q), figure(stage.standard, q),
                    deviationText(stage.qualityDeviationPercent, decimalSeparator)});
    rows.push_back({unit, "minimum GBW", minimumGbwText(stage.exactMinimum, decimalSeparator),
                    minimumGbwText(stage.standardMinimum, decimalSeparator), ""});
}

}  // namespace

std::vector<BuildTableRow> buildTableRows(const StandardBuild& build,
                                          std::string_view decimalSeparator,
                                          std::span<const OpAmpStageRow> opAmp,
                                          std::span<const Designator> designators) {
    std::vector<BuildTableRow> rows;
    auto part = build.parts.begin();
    // Parts are taken in order while their stage number matches the current stage. The part
    // iterator carries over from one stage to the next, so the parts must be grouped by stage in
    // the same order as build.stages.
    for (const StageRow& stage : build.stages) {
        const std::string unit = "Unit " + std::to_string(stage.stage);
        for (; part != build.parts.end() && part->stage == stage.stage; ++part) {
            const std::string_view symbol = unitSymbol(part->part.kind);
            // The part's position in build.parts picks its designator. A part past the end of the
            // designators keeps just its report name.
            const auto index = static_cast<std::size_t>(part - build.parts.begin());
            std::string name(part->part.name);
            if (index < designators.size()) {
                name = designators[index].text + " (" + name + ")";
            }
            // A part whose rounding failed shows why, "cannot be rounded: " followed by faultText
            // of its fault, in place of a standard value.
            rows.push_back(
                {unit, std::move(name),
                 exactPartText(part->exact, part->part.kind, decimalSeparator),
                 part->chosen.fault == ValueFault::None
                     ? engineeringText(part->chosen.standard, symbol, decimalSeparator)
                     : "cannot be rounded: " + std::string(faultText(part->chosen.fault)),
                 deviationText(part->deviationPercent, decimalSeparator)});
        }
        // Takes a pointer to a BiquadFigures member and a formatter, and gives the exact and the
        // standard text as a pair, each "n/a" where that side has no figures.
        const auto figure = [&](auto member, auto text) {
            return std::pair{stage.exact ? text((*stage.exact).*member) : std::string("n/a"),
                             stage.standard ? text((*stage.standard).*member) : std::string("n/a")};
        };
        const auto [exactFn, standardFn] = figure(&BiquadFigures::naturalFrequency, [&](double f) {
            return keptValueText(f, "Hz", decimalSeparator);
        });
        rows.push_back({unit, "fn", exactFn, standardFn,
                        deviationText(stage.frequencyDeviationPercent, decimalSeparator)});
        const auto [exactQ, standardQ] = figure(
            &BiquadFigures::quality, [&](double q) { return qualityText(q, decimalSeparator); });
        rows.push_back({unit, "Q", exactQ, standardQ,
                        deviationText(stage.qualityDeviationPercent, decimalSeparator)});
        // Every op-amp row whose stage number matches goes in after this stage's Q row; a row for
        // a stage not in build.stages is never shown.
        for (const OpAmpStageRow& row : opAmp) {
            if (row.stage == stage.stage) {
                addOpAmpRows(rows, unit, row, decimalSeparator);
            }
        }
    }
    return rows;
}

std::string minimumGbwText(const std::optional<MinimumGbw>& minimum,
                           std::string_view decimalSeparator) {
    if (!minimum) {
        return "n/a";
    }
    // Without a frequency, only a DcGain shortfall says no GBW is enough; any other shortfall
    // reads as more than kHighestGbwHz.
    if (!minimum->hertz) {
        return minimum->shortfall == GbwShortfall::DcGain
                   ? "none: DC gain too low"
                   : "more than " + keptValueText(kHighestGbwHz, "Hz", decimalSeparator);
    }
    return engineeringText(*minimum->hertz, "Hz", decimalSeparator);
}

std::string opAmpSummaryText(std::span<const OpAmpStageRow> rows, const OpAmpModel& opAmp,
                             std::string_view decimalSeparator) {
    if (rows.empty()) {
        return {};
    }
    const std::string text = "Op-amp: " + openLoopText(opAmp, decimalSeparator) + ".";
    // Only the standard values' minima are compared. mostDemandingStage returns an index into
    // them, and when it finds none the summary is just the op-amp's open loop.
    std::vector<std::optional<MinimumGbw>> minima;
    for (const OpAmpStageRow& row : rows) {
        minima.push_back(row.standardMinimum);
    }
    const std::optional<int> most = mostDemandingStage(minima);
    if (!most) {
        return text;
    }
    // The index returned is used both to pick the minimum and as the unit's number in the text.
    const MinimumGbw& needed = *minima[static_cast<std::size_t>(*most)];
    const std::string unit = " Most GBW needed: Unit " + std::to_string(*most) + ", ";
    if (!needed.hertz && needed.shortfall == GbwShortfall::DcGain) {
        return text + unit + "none is enough: the op-amp's DC gain is too low.";
    }
    // A minimum counts as enough only when it has a frequency no higher than the op-amp's GBW. A
    // "more than" minimum has none, so it reads as more than the op-amp's; 1.72 MHz needed against
    // 1 MHz also reads as more.
    const bool enough = needed.hertz && needed.hertz->value <= opAmp.gbwHz;
    return text + unit + minimumGbwText(needed, decimalSeparator) +
           (enough ? ", within the op-amp's." : ", more than the op-amp's.");
}

std::string bandSummaryText(const BandSummary& summary, bool withTrials,
                            std::string_view decimalSeparator) {
    std::string text = "-3 dB: exact " + frequencyText(summary.exactCutoff, decimalSeparator) +
                       ", standard " + frequencyText(summary.standardCutoff, decimalSeparator);
    if (withTrials) {
        text += ", trials " + frequencyText(summary.lowestTrialCutoff, decimalSeparator) + " to " +
                frequencyText(summary.highestTrialCutoff, decimalSeparator);
    }
    if (summary.flatLossDb) {
        text += ". Flat loss, the divider of source and load at DC: " +
                flatLossText(*summary.flatLossDb, decimalSeparator);
    }
    // With a flat loss present, the deviation is worded as the shape's, because the loss has been
    // stated on its own before it.
    text += summary.flatLossDb ? ". Largest passband deviation of the shape: standard "
                               : ". Largest passband gain deviation: standard ";
    text += decibelText(summary.standardDeviationDb, decimalSeparator);
    if (withTrials) {
        text += ", worst trial " + decibelText(summary.worstDeviationDb, decimalSeparator);
    }
    return text + ".";
}

// The header cells are joined by tabs with none leading. Each row gives five cells in the header's
// order, and the summary is the last line; every line, the summary's too, ends in a newline.
std::string tabSeparatedTable(const std::vector<BuildTableRow>& rows, std::string_view summary,
                              std::span<const std::string_view> header) {
    std::string text;
    for (std::size_t i = 0; i < header.size(); ++i) {
        text += std::string(i == 0 ? "" : "\t") + std::string(header[i]);
    }
    text += '\n';
    for (const BuildTableRow& row : rows) {
        text += row.stage + '\t' + row.item + '\t' + row.exact + '\t' + row.standard + '\t' +
                row.deviation + '\n';
    }
    text += std::string(summary) + '\n';
    return text;
}

}  // namespace tessaron
