// SPDX-License-Identifier: GPL-3.0-or-later

#include "studies/requirements/candidate_table.h"

#include <algorithm>
#include <stdexcept>
#include <variant>

#include "studies/requirements/balanced_cutoff.h"
#include "studies/responses/delay_and_step.h"
#include "studies/responses/family_cascade.h"
#include "studies/responses/pass_band_delay.h"

namespace tessaron {
namespace {

// The pass and stop bands fail as a pair whenever either margin is negative, and entries follow
// the order of Requirement.
std::vector<Requirement> failures(const Candidate& c, const Requirements& r) {
    std::vector<Requirement> failed;
    if (std::min(c.passMarginDb, c.stopMarginDb) < 0) {
        failed.push_back(Requirement::PassBand);
        failed.push_back(Requirement::StopBand);
    }
    if (r.overshootPercent && !(c.overshootPercent && *c.overshootPercent <= *r.overshootPercent)) {
        failed.push_back(Requirement::Overshoot);
    }
    // Written as a negated test, so a NaN variation fails too.
    if (r.delayVariationPercent && !(c.delayVariationPercent <= *r.delayVariationPercent)) {
        failed.push_back(Requirement::DelayVariation);
    }
    return failed;
}

// Value-initialised, so overshootPercent stays empty unless set; fc is found first and the cascade
// rebuilt at it, so every figure below is measured at the balance.
Candidate candidateOf(const CoefficientTables& tables, FilterFamily family, int order,
                      const Requirements& r) {
    Candidate c{};
    c.family = family;
    c.order = order;
    c.fc = balancedCutoff(tables, family, order, r);
    const std::vector<Biquad> cascade = familyCascade(tables, family, order, c.fc);
    // At the balance the two losses add up to Ap + As, at most 2000 dB, and
    // neither is below the ripple's -1 dB: both lie well within double's range.
    const EdgeLosses losses = edgeLosses(cascade, r.passEdge, r.stopEdge).value();
    c.passLossDb = losses.pass;
    c.stopAttenuationDb = losses.stop;
    c.passMarginDb = r.passLossDb - losses.pass;
    c.stopMarginDb = losses.stop - r.stopAttenuationDb;
    c.delayVariationPercent = passBandDelayVariation(cascade, r.passEdge);
    // Only a DelayAndStep result carries an overshoot; any other outcome leaves it empty, which
    // then fails a requested overshoot limit.
    const DelayAndStepOutcome step = delayAndStep(cascade, c.fc);
    if (const auto* shown = std::get_if<DelayAndStep>(&step)) {
        c.overshootPercent = shown->stepFigures.overshootPercent;
    }
    // Runs last, since it reads the margins and figures filled in above.
    c.failed = failures(c, r);
    return c;
}

}  // namespace

std::string_view requirementName(Requirement requirement) {
    switch (requirement) {
        case Requirement::PassBand:
            return "pass band";
        case Requirement::StopBand:
            return "stop band";
        case Requirement::Overshoot:
            return "overshoot";
        case Requirement::DelayVariation:
            return "delay variation";
    }
    // Reached only for a value outside the four enumerators.
    return "";
}

std::vector<Candidate> candidateTable(const CoefficientTables& tables,
                                      const Requirements& requirements) {
    // Checked before any search, since balancedCutoff needs requirements that pass; only the first
    // problem's message is thrown.
    if (const auto problems = checkRequirements(requirements); !problems.empty()) {
        throw std::invalid_argument(problems.front().message);
    }
    std::vector<Candidate> table;
    // Family outside, order inside, giving the row order; passed resets for each family, so
    // lowestPassing marks only the first order in kCandidateOrders that meets everything, e.g.
    // where the second and third both pass, only the second.
    for (const FilterFamily family : kCandidateFamilies) {
        bool passed = false;
        for (const int order : kCandidateOrders) {
            Candidate c = candidateOf(tables, family, order, requirements);
            c.lowestPassing = !passed && c.meetsAll();
            passed = passed || c.meetsAll();
            table.push_back(std::move(c));
        }
    }
    return table;
}

}  // namespace tessaron
