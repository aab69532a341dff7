// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <complex>
#include <optional>
#include <span>
#include <vector>

#include "engine/topologies.h"
#include "studies/circuit/cascade_circuit.h"
#include "studies/circuit/circuit_model.h"

namespace tessaron {

// Every node's voltage of a cascade as built, for 1 V at its source, at any
// frequency. The cascade is split as cascadePieces splits it (at each
// op-amp's output, or between passive sections taken as buffered), and each
// piece, with its share of the termination, is solved once by nodal
// analysis as every node's rational transfer from the piece's input
// (nodeTransfers). A node's voltage is its piece's transfer times the output
// transfers of the pieces before it; evaluated on the imaginary axis in 1/z
// above the piece's scale, so that no power overflows.
class NodeResponses {
  public:
    // Nothing where a piece cannot be solved in double or has a pole that is
    // not in the left half-plane, where no sine settles to a level. The
    // values and the model are those partValuesProblem and
    // circuitModelProblem accept for the shape, whose stages may be of
    // different kinds.
    static std::optional<NodeResponses> solve(const CascadeShape& shape,
                                              std::span<const double> values,
                                              const CircuitModel& model);
    // The same for a design of the topology (designShape).
    static std::optional<NodeResponses> solve(TopologyKind topology, std::span<const double> values,
                                              const CircuitModel& model);

    NodeResponses(NodeResponses&&) noexcept;
    NodeResponses& operator=(NodeResponses&&) noexcept;
    ~NodeResponses();

    // The whole cascade, as the netlist writes it.
    const CascadeCircuit& circuit() const { return circuit_; }

    // The nodes there are responses for, as nodes of circuit(): every one
    // but ground and the source, in order.
    const std::vector<int>& nodes() const { return nodes_; }

    // The voltage at nodes()[i] at hz.
    std::complex<double> at(std::size_t i, double hz) const;

    // |V| times `scale` at every node and frequency, magnitudes[i][k]: each
    // piece once per frequency for all its nodes.
    std::vector<std::vector<double>> magnitudes(std::span<const double> hz, double scale) const;

    // Each pole's natural and damped frequency and a bandwidth either side
    // (Hz, rising) within [low, high], where a node's peak may lie.
    std::vector<double> poleFrequencies(double low, double high) const;

    // One piece's transfers, known only where they are solved.
    struct Piece;

  private:
    struct Place {
        int piece;
        int local;
    };

    NodeResponses();

    std::vector<Piece> pieces_;
    CascadeCircuit circuit_;
    std::vector<int> nodes_;
    std::vector<Place> places_;  // of each of nodes_ among the pieces'
};

}  // namespace tessaron
