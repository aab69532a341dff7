// SPDX-License-Identifier: GPL-3.0-or-later

// Prints the README's table of the two roundings: over every design of the
// survey (every topology and family at order 8, four fc, both methods, a
// given value in every series and one in none), the median and the worst
// error of each stage's fn and Q, each part rounded to its nearest standard
// value beside the best fit, per series pair and topology.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/rounding_survey.h"

namespace tessaron {
namespace {

struct Errors {
    std::vector<double> frequency;
    std::vector<double> quality;

    void add(const StageRow& row) {
        frequency.push_back(std::fabs(*row.frequencyDeviationPercent));
        quality.push_back(std::fabs(*row.qualityDeviationPercent));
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

}  // namespace
}  // namespace tessaron

int main() {
    using namespace tessaron;
    const std::vector<testing::SurveyDesign> designs = testing::roundingSurvey();
    std::printf(
        "| Series (R, L / C) | Topology | Stages | fn nearest | fn best fit | Q nearest | "
        "Q best fit |\n");
    std::printf("|---|---|---:|---:|---:|---:|---:|\n");
    for (const SeriesChoice& series : testing::kSurveySeries) {
        for (int t = 0; t < static_cast<int>(Topologies::size); ++t) {
            const TopologyKind topology{t};
            Errors nearest;
            Errors fit;
            for (const testing::SurveyDesign& d : designs) {
                if (d.parts.topology != topology) {
                    continue;
                }
                const StandardBuild n = chooseStandardValues(d.parts, series);
                const StandardBuild f =
                    chooseStandardValues(d.parts, series, Rounding::BestFit, {d.fixed, {}});
                for (std::size_t s = 0; s < n.stages.size(); ++s) {
                    nearest.add(n.stages[s]);
                    fit.add(f.stages[s]);
                }
            }
            std::printf(
                "| %s / %s | %s | %zu | %s | %s | %s | %s |\n",
                std::string(seriesName(series.resistors)).c_str(),
                std::string(seriesName(series.capacitors)).c_str(),
                std::string(nameOf(topology)).c_str(), nearest.frequency.size(),
                medianAndWorst(nearest.frequency).c_str(), medianAndWorst(fit.frequency).c_str(),
                medianAndWorst(nearest.quality).c_str(), medianAndWorst(fit.quality).c_str());
        }
    }
    return 0;
}
