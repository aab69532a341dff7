// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/coefficient_tables.h"
#include "engine/topologies.h"
#include "studies/as_built/best_fit.h"
#include "studies/as_built/part_bounds.h"
#include "studies/as_built/standard_build.h"
#include "studies/responses/size_design.h"

namespace tessaron::testing {

// A design the two roundings are compared on, with the parts its method fixed.
struct SurveyDesign {
    std::string name;  // "Sallen-Key Bessel 8, fc 4700 Hz, Fix 1 = 12500"
    DesignParts parts;
    std::vector<bool> fixed;
};

// The series the comparison is made for, resistors and inductors / capacitors.
inline constexpr std::array<SeriesChoice, 3> kSurveySeries{
    {{Series::E24, Series::E12}, {Series::E96, Series::E12}, {Series::E12, Series::E6}}};

// The bounds the best fit is given over the survey: wide enough for every
// design of it, whose exact values run from 0.55 Ohm to 1.6 MOhm, 18 pF to
// 2.9 mF and 53 uH to 288 H.
inline constexpr PartBounds kSurveyBounds{{0.1, 10e6}, {10e-12, 10e-3}, {10e-6, 1e3}};

// Every topology and family at order 8, at fc 100 Hz, 1 kHz, 4.7 kHz and
// 20 kHz, by both methods, each with a given value that is in every series
// (10 kOhm, 10 nF, 10 mH, 100 nF) and one that is in none (12.5 kOhm, 2.5 nF,
// 25 mH, 250 nF).
inline std::vector<SurveyDesign> roundingSurvey() {
    CoefficientTables tables;
    tables.Fill();
    std::vector<SurveyDesign> designs;
    for (int t = 0; t < static_cast<int>(Topologies::size); ++t) {
        const TopologyKind topology{t};
        const bool passive = !hasOpAmp(topology);
        for (const auto& [family, familyName] : {std::pair{Butterworth, "Butterworth"},
                                                 {Bessel, "Bessel"},
                                                 {Chebyshev, "Chebyshev"}}) {
            for (const long double fc : {100.0L, 1000.0L, 4700.0L, 20000.0L}) {
                for (int method = 1; method <= 2; ++method) {
                    const std::array<long double, 2> given =
                        method == 1
                            ? (passive ? std::array{10e-3L, 25e-3L} : std::array{10e3L, 12.5e3L})
                            : (passive ? std::array{100e-9L, 250e-9L}
                                       : std::array{10e-9L, 2.5e-9L});
                    for (const long double value : given) {
                        DesignRequest request;
                        request.Fc = fc;
                        request.Omega = fc * 6.283185307179586477L;
                        request.GivenResistance.fill(value);
                        request.GivenCapacitance.fill(value);
                        request.GivenInductance.fill(value);
                        DesignParts parts =
                            sizeDesign(tables, topology, request, method, family, 8);
                        std::vector<bool> fixed =
                            partsFixedBy(topology, method, parts.stageCount());
                        designs.push_back({std::string(nameOf(topology)) + " " + familyName +
                                               " 8, fc " + std::to_string(static_cast<double>(fc)) +
                                               " Hz, Fix " + std::to_string(method) + " = " +
                                               std::to_string(static_cast<double>(value)),
                                           std::move(parts), std::move(fixed)});
                    }
                }
            }
        }
    }
    return designs;
}

}  // namespace tessaron::testing
