// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <span>
#include <string>
#include <variant>

#include "engine/topologies.h"
#include "studies/circuit/circuit_model.h"
#include "studies/circuit/opamp_part.h"

namespace tessaron {

// The AC sweep a netlist asks for: logarithmic, from startHz to stopHz.
struct SpiceSweep {
    double startHz = 0;
    double stopHz = 0;
    int pointsPerDecade = 100;
};

// The charts' range: the first to the last of a design's frequencies.
SpiceSweep chartSweep(std::span<const double> frequencies, int pointsPerDecade = 100);

// Why there is no netlist, in words.
struct NetlistRefusal {
    std::string reason;
};

// Why spiceNetlist refuses these, or nothing where it writes them: checked
// without writing one.
std::optional<NetlistRefusal> netlistRefusal(TopologyKind topology, std::span<const double> values,
                                             const CircuitModel& model, const SpiceSweep& sweep);
std::optional<NetlistRefusal> netlistRefusal(const CascadeShape& shape,
                                             std::span<const double> values,
                                             const CircuitModel& model, const SpiceSweep& sweep);

// A SPICE netlist (.cir) of the whole cascade as built: the stages joined
// output to input (the passive sections loading each other), the source
// and load resistances of the model's termination, every part with its
// value written to 17 significant digits so that it reads back as the same
// double, and each op-amp an instance of one subcircuit, OPAMP (pins: +, -,
// output), of the model's op-amp: a VCVS of gain 1e9 for the ideal one, the
// dominant-pole model for the real one. Parts and op-amps take their
// designators (designateCircuit: "R5", and "XU2" for U2, as SPICE names an
// instance with an X); the termination's resistors are RS and RL. A 1 V AC
// source drives node "in", or "src" behind RS, as the header says; the
// output node is "out", and `.ac dec` covers `sweep`. Plain SPICE only (no
// control block): `ngspice -b` runs it as written and prints |V(out)| and
// its phase in radians at every frequency (`.print ac`), then |V| at every
// other node but the source's; LTspice reads it.
// Refused where a part is not positive and finite, the model cannot be used
// or the sweep is not a positive rising range; no file holds "inf" or "nan".
std::variant<std::string, NetlistRefusal> spiceNetlist(TopologyKind topology,
                                                       std::span<const double> values,
                                                       const CircuitModel& model,
                                                       const SpiceSweep& sweep);
// The same for a cascade of any stages, each by its shape (a cascade of the
// design path mixes kinds); `values` are every stage's parts, stage after
// stage in its shape's order.
std::variant<std::string, NetlistRefusal> spiceNetlist(const CascadeShape& shape,
                                                       std::span<const double> values,
                                                       const CircuitModel& model,
                                                       const SpiceSweep& sweep);

// The same circuit for ngspice's noise analysis (`.noise v(out) VIN dec`
// over `sweep`, at `temperatureCelsius`): every resistor with its thermal
// noise, and each op-amp with the figures `opAmpNoise` gives, en in series
// with its non-inverting input and in into each input, each with its 1/f
// rise (a missing figure adds no source); the op-amp's own model is
// noiseless. Its commands (a control block that ends by quitting) run the
// analysis and print, without a warning, the output noise density and its
// input-referred twin at every frequency, then the sums over the sweep in
// columns headed by whole names: onoise_total, and each source's by its
// designator in lower case ("r5", "rs"), an op-amp's
// "u2_en", "u2_in_plus" and "u2_in_minus". `ngspice -b` runs it as written.
// Refused as spiceNetlist is, and where the temperature is not above
// absolute zero or not a number, or a figure would make a number of the
// file that is not finite.
std::variant<std::string, NetlistRefusal> spiceNoiseNetlist(
    TopologyKind topology, std::span<const double> values, const CircuitModel& model,
    const OpAmpNoise& opAmpNoise, double temperatureCelsius, const SpiceSweep& sweep);
std::variant<std::string, NetlistRefusal> spiceNoiseNetlist(
    const CascadeShape& shape, std::span<const double> values, const CircuitModel& model,
    const OpAmpNoise& opAmpNoise, double temperatureCelsius, const SpiceSweep& sweep);

}  // namespace tessaron
