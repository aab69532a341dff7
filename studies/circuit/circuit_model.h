// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <complex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/topologies.h"
#include "studies/circuit/cascade_circuit.h"
#include "studies/circuit/opamp_model.h"
#include "studies/responses/biquad_figures.h"
#include "studies/responses/cascade_response.h"

namespace tessaron {

// How a design's circuit is modelled. The default is the design's own
// assumption, the curves the program has always shown: ideal op-amps, and
// passive sections taken one by one as if each were buffered.
struct CircuitModel {
    OpAmpModel opAmp;
    // Sections whose output no op-amp drives (the passive ones) connected
    // directly, each loading the one before.
    bool loadedSections = false;
    Termination termination;  // applies to the cascade as connected

    bool asDesigned() const {
        return opAmp.ideal() && !loadedSections && !termination.hasSource() &&
               !termination.hasLoad();
    }
};

// Why a design's part values (every stage's, in the order of partSpecs)
// cannot be used, in words, or nothing: "There is no completed design to
// <purpose>." for no whole stage, else the first value that is not positive
// and finite ("R2 of Unit 1 is zero.").
std::optional<std::string> partValuesProblem(TopologyKind topology, std::span<const double> values,
                                             std::string_view purpose);
// The same for a cascade of the shape, whose values are exactly its parts'.
std::optional<std::string> partValuesProblem(const CascadeShape& shape,
                                             std::span<const double> values,
                                             std::string_view purpose);

// Why the model cannot be used, in words, or nothing: the op-amp's fields
// (modelProblem), and a source resistance finite and not negative, a load
// resistance above 0 (infinite for none).
std::optional<std::string> circuitModelProblem(const CircuitModel& model);

// A piece of the cascade solved alone: stages `first` to `first + count - 1`
// with their share of the model's termination (the source resistance at the
// first stage's input, the load at the last stage's output).
struct CascadePiece {
    int first;
    int count;
    Termination termination;
};

// How the model splits a cascade of `stages` stages: where a stage's output
// is an op-amp's, or between passive sections taken as buffered; passive
// sections connected directly (loadedSections) are one piece.
std::vector<CascadePiece> cascadePieces(TopologyKind topology, int stages,
                                        const CircuitModel& model);
// The same for a cascade of any stages: it splits after every stage whose
// output its op-amp drives, and between passive sections taken as buffered.
std::vector<CascadePiece> cascadePieces(const CascadeShape& shape, const CircuitModel& model);

// Where the poles of the stages `first` to `first + count - 1` lie, to scale
// their circuit's polynomials by (transferFunction): the geometric mean of
// the stages' ideal natural frequencies (rad/s), or 0 if one has none.
double piecesScale(TopologyKind topology, std::span<const double> values, int first, int count);
// The same for stages of any shape: a stage without a natural frequency in
// closed form has the geometric mean of its ideal circuit's poles' moduli.
double piecesScale(const CascadeShape& shape, std::span<const double> values, int first, int count);

// The cascade of a design's part values (every stage's, stage after stage in
// its shape's order) under the model, as factors of its poles. It splits
// where a stage's output is an op-amp's, or between passive sections taken
// as buffered; a piece that is one stage with a biquad (StageShape::biquad)
// and an ideal op-amp (or none) and no termination is that biquad, so the
// default model gives a tab's design exactly factorBiquads(cascadeBiquads(...)).
// Any other piece, and every stage of another kind (first- and third-order
// stages, notch stages), is solved as a circuit (transferFunction,
// polynomialRoots), its zeros among the cascade's. NoStages where the values
// are not the shape's; NotLowPass where a part is not positive and finite, a
// piece has a zero at DC or a pole that is not in the left half-plane;
// BadModel where circuitModelProblem says so.
FactoredCascade modelledCascade(const CascadeShape& shape, std::span<const double> values,
                                const CircuitModel& model);
// The same for a design of the topology (designShape).
FactoredCascade modelledCascade(TopologyKind topology, std::span<const double> values,
                                const CircuitModel& model);

// Its gain and phase, as cascadeResponse gives them.
CascadeResponse modelledResponse(const CascadeShape& shape, std::span<const double> values,
                                 const CircuitModel& model, std::span<const double> frequencies);
CascadeResponse modelledResponse(TopologyKind topology, std::span<const double> values,
                                 const CircuitModel& model, std::span<const double> frequencies);

// The poles of one stage alone with the op-amp (rad/s): two for an ideal
// op-amp, three or more for a real one. Empty where the stage cannot be solved.
std::vector<std::complex<double>> stagePoles(TopologyKind topology,
                                             std::span<const double> stageValues,
                                             const OpAmpModel& opAmp);

// The stage's fn and Q with the op-amp: those of the two poles (a complex
// pair, or two real poles) nearest to the poles of the ideal stage, fn =
// sqrt(p q) / 2pi and Q = sqrt(p q) / -(p + q), which for a pair is
// |p| / 2pi and |p| / (2 |Re p|). The ideal op-amp gives figuresOf(T::biquad).
// Empty where the stage or the model cannot be used, or the pair is not in
// the left half-plane.
std::optional<BiquadFigures> stageFigures(TopologyKind topology,
                                          std::span<const double> stageValues,
                                          const OpAmpModel& opAmp);

// fn and Q of a stage of any kind with an ideal op-amp, where it has one
// pole pair: a kind with a biquad gives figuresOf(biquad); any other is
// solved as its circuit, and has them where its poles hold exactly one
// complex pair (a notch stage's, or a third-order stage's beside its real
// pole). None for a real pole alone, a passive stage without a biquad (a
// ladder's arm, an R-C section), or values that cannot be used.
std::optional<BiquadFigures> pairFigures(const StageShape& stage,
                                         std::span<const double> stageValues);

// A stage's poles and zeros (rad/s, each pair's twice) and its gain at DC,
// solved as its circuit alone with the op-amp (by default the ideal one).
struct StageRoots {
    std::vector<std::complex<double>> poles;
    std::vector<std::complex<double>> zeros;
    double dcGain = 0;
};

// None where a value or the circuit cannot be used, or it is no stable
// low-pass.
std::optional<StageRoots> stageRoots(const StageShape& stage, std::span<const double> stageValues,
                                     const OpAmpModel& opAmp = {});

// The same pair with `opAmp` on the stage: of the poles its circuit has with
// that op-amp, the pair nearest the ideal one, as stageFigures finds it for a
// tab's stage. None where the ideal stage has no pair, or it has no op-amp
// while `opAmp` is a real one.
std::optional<BiquadFigures> pairFigures(const StageShape& stage,
                                         std::span<const double> stageValues,
                                         const OpAmpModel& opAmp);

}  // namespace tessaron
