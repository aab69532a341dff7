// SPDX-License-Identifier: GPL-3.0-or-later

#include "studies/circuit/spice_netlist.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "engine/design_parts.h"
#include "mathlib/fp_guard.h"
#include "studies/circuit/cascade_circuit.h"
#include "studies/circuit/designators.h"
#include "studies/circuit/thermal_noise.h"
#include "studies/text/printed_text.h"
#include "studies/values/standard_value.h"

namespace tessaron {
namespace {

// The ideal op-amp's stand-in: high enough that no design's curve moves by
// a thousandth of a dB, low enough that the simulator's matrix keeps its
// precision.
constexpr double kIdealGain = 1e9;

// The real op-amp's inner node: A0 from gm R, the pole from R C.
constexpr double kPoleResistance = 1e6;

// 17 significant digits: every double reads back as itself; with a full stop,
// as the simulator reads it whatever LC_NUMERIC the window runs with.
std::string number(double value) {
    return writtenNumber(value, std::chars_format::general, 17);
}

// SPICE takes an element's kind from its first letter: a subcircuit's
// instance is "X" and the op-amp's designator ("XU2").
std::string opAmpInstanceName(const CircuitOpAmp& a, const CircuitDesignators& designators) {
    return "X" + designators.opAmps[static_cast<std::size_t>(a.stage)].text;
}

// CA of the real op-amp's subcircuit: RA CA = A0 / (2 pi GBW).
double poleCapacitance(const OpAmpModel& opAmp) {
    return opAmp.dcGain() / (2 * std::numbers::pi * opAmp.gbwHz * kPoleResistance);
}

// The op-amp's noise as ngspice's noise analysis sees it, inside the
// subcircuit. A resistor of kNoiseOhms alone from a node to ground gives the
// node its thermal noise sqrt(4kT R) and, with a model of KF = 4kT corner / R
// and AF = 0 (so that no current is needed), the 1/f rise
// 4kT R (1 + corner / f); a noiseless controlled source copies that voltage,
// scaled, as en in series with the non-inverting input or as in into each
// input.
constexpr double kNoiseOhms = 1e3;

struct NoiseWriting {
    const OpAmpNoise& noise;
    double kelvin;

    double fourKT() const { return 4 * kBoltzmann * kelvin; }
    // The gain that makes the resistor's sqrt(4kT R) the figure.
    double scale(double density) const { return density / std::sqrt(fourKT() * kNoiseOhms); }
    // The resistor and, for a corner, its model card.
    std::string resistor(const std::string& name, const std::string& node,
                         const std::optional<double>& corner) const {
        if (!corner) {
            return name + " " + node + " 0 " + number(kNoiseOhms) + "\n";
        }
        const std::string model = "F" + name;
        return name + " " + node + " 0 " + number(kNoiseOhms) + " " + model + "\n.model " + model +
               " R (KF=" + number(fourKT() * *corner / kNoiseOhms) + " AF=0 WF=0 LF=0 EF=1)\n";
    }
};

// The noise sources of the subcircuit; returns the node the amplifier takes
// as its non-inverting input.
std::string opAmpNoiseSources(const NoiseWriting& w, std::string& text) {
    std::string plus = "inp";
    if (w.noise.voltageDensity || w.noise.currentDensity) {
        text += "* The op-amp's noise: a resistor of " + number(kNoiseOhms) +
                " Ohm alone from a node to ground gives it\n"
                "* sqrt(4kT R) V/sqrt(Hz); its model's KF = 4kT corner / R, with AF = 0 (no\n"
                "* current needed), adds the 1/f rise below the corner. Noiseless controlled\n"
                "* sources scale that voltage and copy it into the inputs.\n";
    }
    if (w.noise.voltageDensity) {
        text +=
            "* en = " + number(*w.noise.voltageDensity) + " V/sqrt(Hz)" +
            (w.noise.voltageCornerHz ? ", 1/f corner " + number(*w.noise.voltageCornerHz) + " Hz"
                                     : std::string()) +
            ": RNEN's noise, copied by EEN in series with the + input.\n";
        text += w.resistor("RNEN", "nen", w.noise.voltageCornerHz);
        text += "EEN inpe inp nen 0 " + number(w.scale(*w.noise.voltageDensity)) + "\n";
        plus = "inpe";
    }
    if (w.noise.currentDensity) {
        const double gm = w.scale(*w.noise.currentDensity);
        text +=
            "* in = " + number(*w.noise.currentDensity) + " A/sqrt(Hz)" +
            (w.noise.currentCornerHz ? ", 1/f corner " + number(*w.noise.currentCornerHz) + " Hz"
                                     : std::string()) +
            " at each input: RNINP's and RNINN's noise, copied by GNINP and GNINN.\n";
        text += w.resistor("RNINP", "ninp", w.noise.currentCornerHz);
        text += "GNINP inp 0 ninp 0 " + number(gm) + "\n";
        text += w.resistor("RNINN", "ninn", w.noise.currentCornerHz);
        text += "GNINN inn 0 ninn 0 " + number(gm) + "\n";
    }
    return plus;
}

// With `noise`, the op-amp's noise sources and a noiseless RA.
std::string opAmpSubcircuit(const OpAmpModel& opAmp, const NoiseWriting* noise = nullptr) {
    std::string text = ".subckt OPAMP inp inn out\n";
    const std::string plus = noise ? opAmpNoiseSources(*noise, text) : "inp";
    if (opAmp.ideal()) {
        text += "* Ideal op-amp: a voltage-controlled voltage source of gain " +
                number(kIdealGain) + ",\n* standing in for infinite gain.\n";
        text += "EOUT out 0 " + plus + " inn " + number(kIdealGain) + "\n";
    } else {
        const double a0 = opAmp.dcGain();
        text += "* Dominant-pole op-amp: A(s) = A0 / (1 + s A0 / (2 pi GBW)), A0 = " + number(a0) +
                " (" + number(opAmp.dcGainDb) + " dB),\n* GBW = " + number(opAmp.gbwHz) +
                " Hz: the input difference drives GA into RA || CA, EOUT buffers it.\n";
        text += "GA 0 pole " + plus + " inn " + number(a0 / kPoleResistance) + "\n";
        text += "RA pole 0 " + number(kPoleResistance) + (noise ? " noisy=0" : "") + "\n";
        text += "CA pole 0 " + number(poleCapacitance(opAmp)) + "\n";
        text += "EOUT out 0 pole 0 1\n";
        if (opAmp.inputCapacitancePf > 0) {
            text += "* Common-mode input capacitances.\n";
            text += "CINP inp 0 " + number(opAmp.inputCapacitance()) + "\n";
            text += "CINN inn 0 " + number(opAmp.inputCapacitance()) + "\n";
        }
    }
    return text + ".ends OPAMP\n";
}

// What the netlist is, where its source drives it, and what a run prints.
std::string header(std::string_view name, int stages, const CascadeCircuit& circuit,
                   const CircuitModel& model, const CircuitDesignators& designators) {
    const std::string source = netlistNodeName(circuit, circuit.source);
    const std::string input = netlistNodeName(circuit, circuit.input);
    const std::string output = netlistNodeName(circuit, circuit.output);
    std::string text = "* Tessaron: " + std::string(name) + " low-pass, " + std::to_string(stages) +
                       (stages == 1 ? " stage" : " stages") +
                       ", as built: the stages connected in a row.\n";
    text += "* Source: VIN, 1 V AC, drives node " + source;
    text += source == input ? ", the first stage's input.\n"
                            : "; RS of " + number(model.termination.sourceOhms) +
                                  " Ohm joins it to the first stage's input, node " + input + ".\n";
    text += "* Output: node " + output +
            (model.termination.hasLoad()
                 ? ", loaded by RL of " + number(model.termination.loadOhms) + " Ohm.\n"
                 : ".\n");
    if (!designators.opAmps.empty()) {
        text += "* Op-amps: " + designators.opAmps.front().text +
                (designators.opAmps.size() > 1 ? " to " + designators.opAmps.back().text : "") +
                ", instances of subcircuit OPAMP, " +
                (model.opAmp.ideal() ? "ideal" : "dominant-pole model") + ".\n";
    }
    return text;
}

// A GBW that is a number may still make CA infinite or denormal.
std::optional<std::string> subcircuitProblem(const OpAmpModel& opAmp) {
    if (opAmp.ideal() || std::isnormal(poleCapacitance(opAmp))) {
        return std::nullopt;
    }
    return "The gain-bandwidth product is too far from the DC gain to be written.";
}

std::optional<std::string> sweepProblem(const SpiceSweep& sweep) {
    const bool usable = sweep.startHz > 0 && std::isfinite(sweep.stopHz) &&
                        sweep.stopHz > sweep.startHz && sweep.pointsPerDecade > 0;
    return usable ? std::nullopt
                  : std::optional<std::string>(
                        "The frequency range is not a rising range above 0 Hz.");
}

std::optional<std::string> netlistProblem(const CascadeShape& shape, std::span<const double> values,
                                          const CircuitModel& model, const SpiceSweep& sweep) {
    for (const auto& problem :
         {partValuesProblem(shape, values, "write"), circuitModelProblem(model),
          subcircuitProblem(model.opAmp), sweepProblem(sweep)}) {
        if (problem) {
            return problem;
        }
    }
    return std::nullopt;
}

struct Circuit {
    int stages;
    CascadeCircuit circuit;
    CircuitDesignators designators;
};

Circuit circuitOf(const CascadeShape& shape, std::span<const double> values,
                  const CircuitModel& model) {
    const auto stages = static_cast<int>(shape.stages.size());
    return {stages, cascadeCircuit(shape, values, 0, stages, model.termination),
            designateCircuit(shape)};
}

// The topology's design as a cascade of its stage, or an empty shape where
// the values are not whole stages, which the checks then refuse.
CascadeShape shapeOfDesign(TopologyKind topology, std::span<const double> values) {
    const std::size_t n = partSpecs(topology).size();
    CascadeShape shape = cascadeShape(topology, static_cast<int>(values.size() / n));
    if (values.size() % n != 0) {
        shape.stages.clear();
    }
    return shape;
}

// The source, every part and every op-amp's instance.
std::string circuitLines(const Circuit& c) {
    std::string text = "VIN " + netlistNodeName(c.circuit, c.circuit.source) + " 0 DC 0 AC 1\n";
    for (const CircuitElement& e : c.circuit.elements) {
        text += designatorOf(e, c.designators) + " " + netlistNodeName(c.circuit, e.from) + " " +
                netlistNodeName(c.circuit, e.to) + " " + number(e.value) + "\n";
    }
    for (const CircuitOpAmp& a : c.circuit.opAmps) {
        text += opAmpInstanceName(a, c.designators) + " " +
                netlistNodeName(c.circuit, a.nonInverting) + " " +
                netlistNodeName(c.circuit, a.inverting) + " " +
                netlistNodeName(c.circuit, a.output) + " OPAMP\n";
    }
    return text;
}

// ngspice names its vectors in lower case.
std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    return text;
}

// The whole text, or the refusal of a file that would hold a number that
// is not finite (a figure too large beside another): no simulator reads
// "inf" as meant.
template <typename Write>
std::variant<std::string, NetlistRefusal> written(Write write) {
    try {
        return write();
    } catch (const UnwritableNumber& unwritable) {
        return NetlistRefusal{std::string(unwritable.what()) +
                              " The netlist is not written: a figure is too large or too small "
                              "beside the others."};
    }
}

// A noise source's sum over the sweep as the netlist prints it: ngspice's
// own vector, onoise_total_ and the device's name (r.xu2.rnen inside
// subcircuit XU2), is longer than the 15 characters of a printed column's
// head, which would cut U2's sources all to "onoise_total_r.", so each is
// printed under a name of its own.
struct NoiseSum {
    std::string name;    // "r5", "u2_en", "u2_in_plus", "u2_in_minus"
    std::string device;  // "r5", "r.xu2.rnen"
};

void addOpAmpSums(const std::string& unit, const OpAmpNoise& noise, std::vector<NoiseSum>& sums) {
    const std::string device = "r.x" + unit + ".";
    if (noise.voltageDensity) {
        sums.push_back({unit + "_en", device + "rnen"});
    }
    if (noise.currentDensity) {
        sums.push_back({unit + "_in_plus", device + "rninp"});
        sums.push_back({unit + "_in_minus", device + "rninn"});
    }
}

// What `ngspice -b` prints. Its .print lines cannot name a noise vector:
// each name also goes to the list of vectors to keep, which ngspice looks
// for in both plots of the analysis, the densities' and the sums', and
// warns about where it is not; and a column's head would cut the names. So
// the commands run the analysis, print the densities in their plot, give
// each sum its name with let in the sums' plot and print them, then quit,
// which also ends a run started without -b.
std::string noiseControl(const std::vector<NoiseSum>& sums) {
    std::string text =
        ".control\nrun\nsetplot previous\nprint col onoise_spectrum inoise_spectrum\n"
        "setplot next\n";
    std::string printed = "print col onoise_total";
    for (const NoiseSum& sum : sums) {
        text += "let " + sum.name + " = onoise_total_" + sum.device + "\n";
        printed += " " + sum.name;
    }
    return text + printed + "\nquit\n.endc\n";
}

}  // namespace

SpiceSweep chartSweep(std::span<const double> frequencies, int pointsPerDecade) {
    if (frequencies.empty()) {
        return {0, 0, pointsPerDecade};
    }
    return {frequencies.front(), frequencies.back(), pointsPerDecade};
}

std::optional<NetlistRefusal> netlistRefusal(const CascadeShape& shape,
                                             std::span<const double> values,
                                             const CircuitModel& model, const SpiceSweep& sweep) {
    fp::Guard guard;
    if (auto problem = netlistProblem(shape, values, model, sweep)) {
        return NetlistRefusal{*problem};
    }
    return std::nullopt;
}

std::optional<NetlistRefusal> netlistRefusal(TopologyKind topology, std::span<const double> values,
                                             const CircuitModel& model, const SpiceSweep& sweep) {
    return netlistRefusal(shapeOfDesign(topology, values), values, model, sweep);
}

std::variant<std::string, NetlistRefusal> spiceNetlist(const CascadeShape& shape,
                                                       std::span<const double> values,
                                                       const CircuitModel& model,
                                                       const SpiceSweep& sweep) {
    if (std::optional<NetlistRefusal> refusal = netlistRefusal(shape, values, model, sweep)) {
        return *std::move(refusal);
    }
    fp::Guard guard;
    return written([&] {
        const Circuit c = circuitOf(shape, values, model);
        std::string text = header(shape.name, c.stages, c.circuit, model, c.designators);
        text += "* ngspice -b prints the gain as |V(" +
                netlistNodeName(c.circuit, c.circuit.output) +
                ")| (a ratio: VIN is 1 V) and its phase in radians,\n* then |V| at every other "
                "node.\n";
        text += circuitLines(c);
        if (!c.circuit.opAmps.empty()) {
            text += opAmpSubcircuit(model.opAmp);
        }
        text += ".ac dec " + std::to_string(sweep.pointsPerDecade) + " " + number(sweep.startHz) +
                " " + number(sweep.stopHz) + "\n";
        // The magnitude rather than dB: printed to a number of digits, which in
        // dB would lose the stop band's last ones.
        // Then every node's, to see how far each swings inside the cascade.
        text += ".print ac vm(out) vp(out)";
        for (int node = 1; node < static_cast<int>(c.circuit.nodes.size()); ++node) {
            if (node != c.circuit.source && node != c.circuit.output) {
                text += " vm(" + netlistNodeName(c.circuit, node) + ")";
            }
        }
        text += "\n";
        // ngspice prints six digits unless told otherwise, a few millionths of
        // a dB; twelve bring its figures as near to the program's as its solve
        // is.
        text += ".control\nset numdgt=12\n.endc\n";
        return text + ".end\n";
    });
}

std::variant<std::string, NetlistRefusal> spiceNetlist(TopologyKind topology,
                                                       std::span<const double> values,
                                                       const CircuitModel& model,
                                                       const SpiceSweep& sweep) {
    return spiceNetlist(shapeOfDesign(topology, values), values, model, sweep);
}

std::variant<std::string, NetlistRefusal> spiceNoiseNetlist(
    const CascadeShape& shape, std::span<const double> values, const CircuitModel& model,
    const OpAmpNoise& opAmpNoise, double temperatureCelsius, const SpiceSweep& sweep) {
    if (std::optional<NetlistRefusal> refusal = netlistRefusal(shape, values, model, sweep)) {
        return *std::move(refusal);
    }
    fp::Guard guard;
    for (const auto& problem :
         {temperatureProblem(temperatureCelsius), opAmpNoiseProblem(opAmpNoise)}) {
        if (problem) {
            return NetlistRefusal{*problem};
        }
    }
    return written([&] {
        const Circuit c = circuitOf(shape, values, model);
        std::string text = header(shape.name, c.stages, c.circuit, model, c.designators);
        text +=
            "* ngspice -b prints the output noise density in V/sqrt(Hz) (onoise_spectrum)\n"
            "* and the same referred to the input (inoise_spectrum) at every frequency,\n"
            "* then the noise over the sweep in V, the whole (onoise_total) and each\n"
            "* source's part, named after it: r5 is R5's, u2_en U2's en, u2_in_plus and\n"
            "* u2_in_minus its in at its + and - inputs.\n";
        text += circuitLines(c);
        std::vector<NoiseSum> sums;
        for (const CircuitElement& e : c.circuit.elements) {
            if (e.kind == PartKind::Resistor) {
                const std::string name = lowerCase(designatorOf(e, c.designators));
                sums.push_back({name, name});
            }
        }
        if (!c.circuit.opAmps.empty()) {
            const NoiseWriting writing{opAmpNoise, temperatureCelsius + kZeroCelsius};
            text += opAmpSubcircuit(model.opAmp, &writing);
            for (const CircuitOpAmp& a : c.circuit.opAmps) {
                addOpAmpSums(
                    lowerCase(c.designators.opAmps[static_cast<std::size_t>(a.stage)].text),
                    opAmpNoise, sums);
            }
        }
        text += ".temp " + number(temperatureCelsius) + "\n";
        // A summary at every point keeps each source's part for the sums.
        text += ".noise v(" + netlistNodeName(c.circuit, c.circuit.output) + ") VIN dec " +
                std::to_string(sweep.pointsPerDecade) + " " + number(sweep.startHz) + " " +
                number(sweep.stopHz) + " 1\n";
        return text + noiseControl(sums) + ".end\n";
    });
}

std::variant<std::string, NetlistRefusal> spiceNoiseNetlist(
    TopologyKind topology, std::span<const double> values, const CircuitModel& model,
    const OpAmpNoise& opAmpNoise, double temperatureCelsius, const SpiceSweep& sweep) {
    return spiceNoiseNetlist(shapeOfDesign(topology, values), values, model, opAmpNoise,
                             temperatureCelsius, sweep);
}

}  // namespace tessaron
