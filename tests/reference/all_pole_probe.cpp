// SPDX-License-Identifier: GPL-3.0-or-later

// Reads requests for all-pole prototypes and lowest orders as JSON on stdin and
// prints what the program computes for each as JSON on stdout, for the
// reference scripts to hold against scipy and mpmath:
//   {"prototypes": [{"family": "chebyshev", "order": 5, "ripple_db": 0.5,
//                    "cutoff": "edge" | "-3db", "bessel": "mag" | "delay" | "phase"}],
//    "orders": [{"family": ..., "fp": 20e3, "ap": 0.5, "fs": 40e3, "as": 60, ...}]}
// A prototype comes back as its poles, each pair's upper member, real and
// imaginary parts as text with every digit of Extended, or as its finding; a
// lowest order as the order (null for none), the ripple and both cutoffs.
#include <nlohmann/json.hpp>

#include <cstdio>
#include <iostream>
#include <map>
#include <string>

#include "engine/all_pole_prototypes.h"
#include "mathlib/fp_guard.h"
#include "mathlib/math_lib.h"
#include "studies/requirements/lowest_order.h"

namespace tessaron {
namespace {

using nlohmann::json;

PrototypeRequest requestOf(const json& j) {
    static const std::map<std::string, ResponseFamily> families{
        {"butterworth", ResponseFamily::Butterworth},
        {"chebyshev", ResponseFamily::Chebyshev},
        {"bessel", ResponseFamily::Bessel},
        {"legendre", ResponseFamily::Legendre},
        {"linkwitz-riley", ResponseFamily::LinkwitzRiley}};
    static const std::map<std::string, BesselNormalisation> normalisations{
        {"mag", BesselNormalisation::Magnitude},
        {"delay", BesselNormalisation::Delay},
        {"phase", BesselNormalisation::Phase}};
    PrototypeRequest r;
    r.family = families.at(j.at("family").get<std::string>());
    r.order = j.value("order", 0);
    // The double the reference takes, widened: both see the same ripple.
    r.passRippleDb = j.value("ripple_db", 0.5);
    r.cutoff =
        j.value("cutoff", "-3db") == "edge" ? CutoffPoint::PassBandEdge : CutoffPoint::MinusThreeDb;
    r.bessel = normalisations.at(j.value("bessel", "mag"));
    return r;
}

std::string digits(Extended x) {
    char text[64];
    std::snprintf(text, sizeof text, "%.21Lg", x);
    return text;
}

json prototypeResult(const json& request) {
    const auto result = allPolePrototype(requestOf(request));
    if (const Finding* finding = std::get_if<Finding>(&result)) {
        return {{"finding", {{"field", finding->field}, {"message", finding->message}}}};
    }
    json poles = json::array();
    for (const auto& p : std::get<Prototype>(result).poles) {
        poles.push_back({digits(p.real()), digits(p.imag())});
    }
    return {{"poles", poles}};
}

json orderResult(const json& request) {
    const Requirements requirements{request.at("fp").get<double>(),
                                    request.at("ap").get<double>(),
                                    request.at("fs").get<double>(),
                                    request.at("as").get<double>(),
                                    {},
                                    {}};
    const auto lowest = lowestOrder(requirements, requestOf(request));
    if (!lowest) {
        return {{"order", nullptr}};
    }
    return {{"order", lowest->prototype.order},
            {"ripple_db", static_cast<double>(lowest->prototype.passRippleDb)},
            {"cutoff_hz", lowest->cutoffHz},
            {"highest_cutoff_hz", lowest->highestCutoffHz}};
}

}  // namespace
}  // namespace tessaron

int main() {
    tessaron::fp::installTrapSafetyNet();
    // As at the program's start-up: the component loads its control word.
    tessaron::TMathLib mathLib(nullptr);
    mathLib.FinishLoading();
    const auto requests = nlohmann::json::parse(std::cin);
    nlohmann::json answer{{"prototypes", nlohmann::json::array()},
                          {"orders", nlohmann::json::array()}};
    for (const auto& request : requests.value("prototypes", nlohmann::json::array())) {
        answer["prototypes"].push_back(tessaron::prototypeResult(request));
    }
    for (const auto& request : requests.value("orders", nlohmann::json::array())) {
        answer["orders"].push_back(tessaron::orderResult(request));
    }
    std::cout << answer.dump() << '\n';
}
