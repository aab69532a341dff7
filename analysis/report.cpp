// SPDX-License-Identifier: GPL-3.0-or-later

#include "analysis/report.h"

#include <string>
#include <vector>

#include "analysis/number_format.h"

namespace tessaron {

std::string reportLine(const ComponentLine& line, std::string_view decimalSeparator) {
    std::string text{line.label};
    text += formatNumber(line.value, decimalSeparator);
    text += line.unit;
    return text;
}

void appendReportHeader(ReportSink& sink, int method) {
    // std::to_string: the method number is an integer literal of the header,
    // not a report value, and must not pick up a decimal separator.
    const std::string header[] = {"---Result of Method " + std::to_string(method) + "---",
                                  std::string(kReportSeparator)};
    sink.appendLines(header);
}

void appendStageBlock(ReportSink& sink, int stage, std::span<const ComponentLine> components,
                      Extended naturalFrequency, Extended quality,
                      std::string_view decimalSeparator) {
    // Every line is formatted before the first one is appended: if formatting
    // throws, the report keeps only whole blocks.
    std::vector<std::string> lines;
    lines.reserve(components.size() + 4);

    lines.push_back("<Unit " + formatNumber(static_cast<Extended>(stage), decimalSeparator) + ">");
    for (const ComponentLine& component : components) {
        lines.push_back(reportLine(component, decimalSeparator));
    }
    lines.push_back(reportLine({" *fc := ", naturalFrequency, " (Hz)"}, decimalSeparator));
    lines.push_back(reportLine({"  *Q := ", quality, ""}, decimalSeparator));
    lines.emplace_back(kReportSeparator);

    sink.appendLines(lines);
}

void appendNamedStageBlock(ReportSink& sink, int stage, std::string_view kind,
                           std::span<const ComponentLine> components,
                           std::span<const ComponentLine> figures,
                           std::string_view decimalSeparator) {
    // Formatted whole before anything is appended, as appendStageBlock is.
    std::vector<std::string> lines;
    lines.reserve(components.size() + figures.size() + 2);
    lines.push_back("<Unit " + formatNumber(static_cast<Extended>(stage), decimalSeparator) + "> " +
                    std::string(kind));
    for (const ComponentLine& component : components) {
        lines.push_back(reportLine(component, decimalSeparator));
    }
    for (const ComponentLine& figure : figures) {
        lines.push_back(reportLine(figure, decimalSeparator));
    }
    lines.emplace_back(kReportSeparator);
    sink.appendLines(lines);
}

}  // namespace tessaron
