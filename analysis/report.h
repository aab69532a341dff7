// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <span>
#include <string>
#include <string_view>

#include "analysis/report_sink.h"
#include "mathlib/extended.h"

namespace tessaron {

// One component of a stage as the report shows it: "  R1 := " 10000 " (ohm)".
struct ComponentLine {
    std::string_view label;  // "  R1 := "
    Extended value;
    std::string_view unit;  // " (ohm)"
};

inline constexpr std::string_view kReportSeparator = "------------------------";

// One line of the report: label, value in the report's format, unit.
std::string reportLine(const ComponentLine& line, std::string_view decimalSeparator);

// "---Result of Method <method>---" and the separator.
void appendReportHeader(ReportSink& sink, int method);

// "<Unit i>", the component lines, " *fc := ", "  *Q := " and the separator,
// appended in one go so a block is never left half written.
void appendStageBlock(ReportSink& sink, int stage, std::span<const ComponentLine> components,
                      Extended naturalFrequency, Extended quality,
                      std::string_view decimalSeparator);

// "<Unit i> <kind>", the component lines, the figure lines (" *fc := ",
// "  *Q := ", whatever the kind has) and the separator, appended in one go:
// the block of a stage whose figures depend on its kind.
void appendNamedStageBlock(ReportSink& sink, int stage, std::string_view kind,
                           std::span<const ComponentLine> components,
                           std::span<const ComponentLine> figures,
                           std::string_view decimalSeparator);

}  // namespace tessaron
