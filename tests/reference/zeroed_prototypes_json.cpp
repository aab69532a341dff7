// SPDX-License-Identifier: GPL-3.0-or-later

// Reads a list of prototype requests and of requirements as JSON on stdin and
// prints what the engine and the requirements study make of them, for
// zeroed_prototypes_reference.py to hold against scipy and mpmath. Extended
// values go out as decimal strings of 21 digits, all an x87 value has.
#include <cstdio>
#include <iostream>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/zeroed_prototypes.h"
#include "mathlib/fp_guard.h"
#include "mathlib/math_lib.h"
#include "studies/requirements/zeroed_orders.h"

namespace tessaron {
namespace {

using nlohmann::json;

std::string digits(Extended value) {
    char text[48];
    fp::libraryArithmetic([&] { return std::snprintf(text, sizeof text, "%.20Le", value); });
    return text;
}

json prototypeJson(const json& request) {
    static const std::map<std::string, ResponseFamily> families{
        {"elliptic", ResponseFamily::Elliptic},
        {"inverse-chebyshev", ResponseFamily::InverseChebyshev}};
    static const std::map<std::string, CutoffPoint> cutoffs{
        {"pass-band-edge", CutoffPoint::PassBandEdge},
        {"stop-band-edge", CutoffPoint::StopBandEdge},
        {"minus-three-db", CutoffPoint::MinusThreeDb}};
    const auto made =
        zeroedPrototype({families.at(request["family"]), request["order"],
                         request["ap"].get<double>(), request["as"].get<double>(),
                         BesselNormalisation::Magnitude, cutoffs.at(request["cutoff"])});
    if (const Finding* refusal = std::get_if<Finding>(&made)) {
        return {{"refused", refusal->field}};
    }
    const Prototype& prototype = std::get<Prototype>(made);
    json out{{"poles", json::array()}, {"zeros", json::array()}, {"sections", json::array()}};
    for (const auto& pole : prototype.poles) {
        out["poles"].push_back({digits(pole.real()), digits(pole.imag())});
    }
    for (const Extended zero : prototype.zeroFrequencies) {
        out["zeros"].push_back(digits(zero));
    }
    for (const PrototypeSection& s : prototype.sections) {
        out["sections"].push_back(
            {s.order, digits(s.frequency), digits(s.quality), digits(s.zeroFrequency)});
    }
    return out;
}

json designJson(const std::optional<ZeroedDesign>& design) {
    if (!design) {
        return nullptr;
    }
    return {{"order", design->prototype.order}, {"cutoff_hz", design->cutoffHz}};
}

}  // namespace
}  // namespace tessaron

int main() {
    using namespace tessaron;
    // As in the program: the numeric component's control word loaded.
    TMathLib mathLib(nullptr);
    mathLib.FinishLoading();
    const nlohmann::json input = nlohmann::json::parse(std::cin);
    nlohmann::json output{{"prototypes", nlohmann::json::array()},
                          {"orders", nlohmann::json::array()}};
    for (const auto& request : input["prototypes"]) {
        output["prototypes"].push_back(prototypeJson(request));
    }
    for (const auto& r : input["orders"]) {
        const Requirements requirements{r["fp"], r["ap"], r["fs"], r["as"], {}, {}};
        output["orders"].push_back(
            {{"elliptic", designJson(lowestElliptic(requirements))},
             {"inverse_chebyshev", designJson(lowestInverseChebyshev(requirements))}});
    }
    std::cout << output.dump() << '\n';
}
