// SPDX-License-Identifier: GPL-3.0-or-later

// Prints the README's table of the roundings: over every design of the
// survey (every topology and family at order 8, four fc, both methods, a
// given value in every series and one in none), the median and the worst
// error of each stage's fn and Q, each part rounded to its nearest standard
// value, the local fit round the exact values (localFitStage) and the best
// fit within the survey's bounds, per series pair and topology; and the
// bounds.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "studies/as_built/local_fit.h"
#include "studies/responses/design_biquads.h"
#include "tests/support/rounding_survey.h"

namespace tessaron {
namespace {

struct Errors {
    std::vector<double> frequency;
    std::vector<double> quality;

    void add(const BiquadFigures& figures, const BiquadFigures& exact) {
        frequency.push_back(std::fabs(figures.naturalFrequency / exact.naturalFrequency - 1) * 100);
        quality.push_back(std::fabs(figures.quality / exact.quality - 1) * 100);
    }
};

// "0.42 / 2.48": the median and the worst, in percent.
std::string medianAndWorst(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const double median =
        v.size() % 2 == 1 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    char text[40];
    std::snprintf(text, sizeof text, "%.2f / %.2f", median, v.back());
    return text;
}

BiquadFigures figuresOfStage(TopologyKind topology, std::span<const double> values) {
    return figuresOf(stageBiquad(topology, values));
}

// Each stage of `d` by the local fit, added to `errors`.
void addLocalFit(const testing::SurveyDesign& d, SeriesChoice series, Errors& errors) {
    const std::span<const PartSpec> specs = partSpecs(d.parts.topology);
    std::vector<Series> stageSeries;
    for (const PartSpec& part : specs) {
        stageSeries.push_back(series.of(part.kind));
    }
    for (int s = 0; s < d.parts.stageCount(); ++s) {
        const auto from = d.fixed.begin() + static_cast<std::ptrdiff_t>(s * specs.size());
        const std::vector<bool> fixed(from, from + static_cast<std::ptrdiff_t>(specs.size()));
        const std::span<const double> exact = d.parts.stageValues(s);
        const auto fit = localFitStage(d.parts.topology, exact, stageSeries, fixed,
                                       idealStage(d.parts.topology));
        std::vector<double> values;
        for (const StandardValue& v : fit.value()) {
            values.push_back(v.value);
        }
        errors.add(figuresOfStage(d.parts.topology, values),
                   figuresOfStage(d.parts.topology, exact));
    }
}

}  // namespace
}  // namespace tessaron

int main() {
    using namespace tessaron;
    const std::vector<testing::SurveyDesign> designs = testing::roundingSurvey();
    std::printf("Best fit within %s.\n\n",
                boundsText(testing::kSurveyBounds, kindOf<Passive>, ".").c_str());
    std::printf(
        "| Series (R, L / C) | Topology | Stages | fn nearest | fn local fit | fn best fit | "
        "Q nearest | Q local fit | Q best fit |\n");
    std::printf("|---|---|---:|---:|---:|---:|---:|---:|---:|\n");
    for (const SeriesChoice& series : testing::kSurveySeries) {
        for (int t = 0; t < static_cast<int>(Topologies::size); ++t) {
            const TopologyKind topology{t};
            Errors nearest;
            Errors local;
            Errors fit;
            for (const testing::SurveyDesign& d : designs) {
                if (d.parts.topology != topology) {
                    continue;
                }
                const StandardBuild n = chooseStandardValues(d.parts, series);
                const StandardBuild f = chooseStandardValues(
                    d.parts, series, Rounding::BestFit, {d.fixed, {}, testing::kSurveyBounds, {}});
                for (std::size_t s = 0; s < n.stages.size(); ++s) {
                    nearest.add(*n.stages[s].standard, *n.stages[s].exact);
                    fit.add(*f.stages[s].standard, *f.stages[s].exact);
                }
                addLocalFit(d, series, local);
            }
            std::printf(
                "| %s / %s | %s | %zu | %s | %s | %s | %s | %s | %s |\n",
                std::string(seriesName(series.resistors)).c_str(),
                std::string(seriesName(series.capacitors)).c_str(),
                std::string(nameOf(topology)).c_str(), nearest.frequency.size(),
                medianAndWorst(nearest.frequency).c_str(), medianAndWorst(local.frequency).c_str(),
                medianAndWorst(fit.frequency).c_str(), medianAndWorst(nearest.quality).c_str(),
                medianAndWorst(local.quality).c_str(), medianAndWorst(fit.quality).c_str());
        }
    }
    return 0;
}
