// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/first_order_stages.h"

#include "engine/stage_math.h"

namespace tessaron {
namespace {

// The resistance and capacitance whose time constant puts the pole at
// `pole` rad/s, one of them given: R by method 1, C by method 2.
struct TimeConstant {
    Extended R;
    Extended C;
};

// The time constant RC equals 1/pole. Any method other than 1 takes the method-2 branch. For
// example, pole = 1000 rad/s with R = 10 kΩ gives C = 1/(1000·10⁴) = 100 nF.
TimeConstant timeConstantFor(int method, Extended pole, Extended given) {
    if (method == 1) {
        return {given, formula(1 / (pole * given))};
    }
    return {formula(1 / (pole * given)), given};
}

// The pole in rad/s is the prototype's frequency factor times omega.
Extended poleRadPerSecond(const PrototypeSection& pole, Extended omega) {
    return formula(pole.frequency * omega);
}

// f = 1/(2π R C): R = 10 kΩ and C = 100 nF give about 159.15 Hz.
Extended hertzOf(Extended R, Extended C) {
    return formula(1 / ((R * C) * kTwoPi));
}

}  // namespace

RcSection::Stage RcSection::size(int method, const PrototypeSection& pole, Extended omega,
                                 Extended given) {
    const TimeConstant t = timeConstantFor(method, poleRadPerSecond(pole, omega), given);
    return {t.R, t.C};
}

FirstOrderFigures RcSection::figures(const Stage& s) {
    // The unloaded R-C section has a DC gain of exactly 1.
    return {hertzOf(s.R, s.C), 1};
}

std::array<ComponentLine, 2> RcSection::componentLines(const Stage& s) {
    return {{{"  R := ", s.R, " (ohm)"}, {"  C := ", s.C, " (F)"}}};
}

RcSection::Response RcSection::response(const Stage& s) {
    // Both coefficients are 1/(RC), the pair that gives H(s) = 1/(1 + sRC) with unit DC gain.
    const Extended a0 = formula(1 / (s.R * s.C));
    return {a0, a0};
}

FirstOrderSection RcSection::section(std::span<const double, 2> v) {
    // This repeats response in double; `v` holds the values in kParts order, R then C.
    const double a0 = 1 / (v[0] * v[1]);
    return {a0, a0};
}

// The follower changes nothing but the load the section may drive.
BufferedRc::Stage BufferedRc::size(int method, const PrototypeSection& pole, Extended omega,
                                   Extended given) {
    return RcSection::size(method, pole, omega, given);
}

FirstOrderFigures BufferedRc::figures(const Stage& s) {
    return RcSection::figures(s);
}

std::array<ComponentLine, 2> BufferedRc::componentLines(const Stage& s) {
    return RcSection::componentLines(s);
}

BufferedRc::Response BufferedRc::response(const Stage& s) {
    return RcSection::response(s);
}

FirstOrderSection BufferedRc::section(std::span<const double, 2> v) {
    return RcSection::section(v);
}

AmplifiedRc::Stage AmplifiedRc::size(int method, const PrototypeSection& pole, Extended omega,
                                     Extended given, Extended gain) {
    const TimeConstant t = timeConstantFor(method, poleRadPerSecond(pole, omega), given);
    // Ra = R and Rb = (gain − 1)·R. A gain of 3 with R = 10 kΩ gives Rb = 20 kΩ, and 1 + Rb/Ra =
    // 3.
    return {t.R, t.C, t.R, formula((gain - 1) * t.R)};
}

FirstOrderFigures AmplifiedRc::figures(const Stage& s) {
    return {hertzOf(s.R, s.C), formula(1 + s.Rb / s.Ra)};
}

std::array<ComponentLine, 4> AmplifiedRc::componentLines(const Stage& s) {
    return {{{"  R := ", s.R, " (ohm)"},
             {"  C := ", s.C, " (F)"},
             {"  Ra := ", s.Ra, " (ohm)"},
             {"  Rb := ", s.Rb, " (ohm)"}}};
}

AmplifiedRc::Response AmplifiedRc::response(const Stage& s) {
    const Extended a0 = formula(1 / (s.R * s.C));
    // The numerator is scaled by 1 + Rb/Ra, which lifts the DC gain while the pole stays at
    // 1/(RC).
    return {formula(a0 * (1 + s.Rb / s.Ra)), a0};
}

FirstOrderSection AmplifiedRc::section(std::span<const double, 4> v) {
    const double a0 = 1 / (v[0] * v[1]);
    // `v` holds the values in kParts order: R, C, Ra, Rb.
    return {a0 * (1 + v[3] / v[2]), a0};
}

InvertingFirstOrder::Stage InvertingFirstOrder::size(int method, const PrototypeSection& pole,
                                                     Extended omega, Extended given,
                                                     Extended gain) {
    const Extended p = poleRadPerSecond(pole, omega);
    // R1 is given and R2 = gain·R1 sets the DC gain magnitude. C comes from R2, because the pole
    // lies at 1/(R2 C). A gain of 2 with R1 = 10 kΩ gives R2 = 20 kΩ.
    if (method == 1) {
        const Extended R2 = formula(gain * given);
        return {given, R2, formula(1 / (p * R2))};
    }
    // With C given, the time constant yields R2; R1 = R2/gain then keeps R2/R1 = gain.
    const TimeConstant t = timeConstantFor(method, p, given);
    return {formula(t.R / gain), t.R, t.C};
}

FirstOrderFigures InvertingFirstOrder::figures(const Stage& s) {
    // The DC gain is −R2/R1, negative because the stage inverts.
    return {hertzOf(s.R2, s.C), formula(-(s.R2 / s.R1))};
}

std::array<ComponentLine, 3> InvertingFirstOrder::componentLines(const Stage& s) {
    return {{{"  R1 := ", s.R1, " (ohm)"}, {"  R2 := ", s.R2, " (ohm)"}, {"  C := ", s.C, " (F)"}}};
}

InvertingFirstOrder::Response InvertingFirstOrder::response(const Stage& s) {
    // The numerator is −1/(R1 C) and the pole 1/(R2 C). Their ratio gives the DC gain −R2/R1.
    return {formula(-1 / (s.R1 * s.C)), formula(1 / (s.R2 * s.C))};
}

FirstOrderSection InvertingFirstOrder::section(std::span<const double, 3> v) {
    // `v` holds the values in kParts order: R1, R2, C.
    const double R1 = v[0], R2 = v[1], C = v[2];
    return {-1 / (R1 * C), 1 / (R2 * C)};
}

}  // namespace tessaron
