// SPDX-License-Identifier: GPL-3.0-or-later

#include "studies/requirements/requirements_study.h"

namespace tessaron {

// Reads the texts and, only when they pass, computes the table, its chart and the design path's
// families; when there are problems, those results stay empty.
RequirementsStudy studyRequirements(const CoefficientTables& tables, const RequirementTexts& texts,
                                    std::string_view decimalSeparator) {
    ReadRequirements read = readRequirements(texts, decimalSeparator);
    RequirementsStudy study;
    if (!read.requirements) {
        study.problems = std::move(read.problems);
        return study;
    }
    study.candidates = candidateTable(tables, *read.requirements);
    // The chart draws the table's candidates, so it must be computed after candidateTable.
    study.chart = requirementChart(tables, *read.requirements, study.candidates);
    study.pathCandidates = pathCandidates(*read.requirements, decimalSeparator);
    return study;
}

}  // namespace tessaron
