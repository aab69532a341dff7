// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <span>
#include <vector>

#include "studies/circuit/nodal_system.h"

namespace tessaron {

// The squared magnitudes of a nodal system's transfers to its output along
// s = j w: from currents injected between pairs of unknowns (a current in
// an unknown's row: into a node, or a voltage in an op-amp's row), and from
// its source.
//
// The transposed (adjoint) system (G + s C)^T y = e(output) holds every
// transfer to the output at once: y(i) from unknown i, and -y . (g + s c)
// from the source. Each is N(z) / det(G + s C), z = s / scale; the
// numerators and the determinant are interpolated once from the adjoint's
// solutions on the circle |z| = 1, as transferFunction does, so that a
// frequency then costs a few short polynomials in place of a solve.
class AdjointTransfers {
  public:
    struct Injection {
        Eigen::Index plus;  // -1 for none
        Eigen::Index minus;
    };

    // `scale` (rad/s): where the system's poles lie.
    AdjointTransfers(const NodalSystem& system, std::span<const Injection> injections,
                     double scale);

    // |H|^2 from the source at `omega` (rad/s), and each injection's |T|^2
    // into `transfers`, in their order.
    double squares(double omega, std::span<double> transfers) const;

  private:
    double scale_;
    std::vector<std::vector<double>> numerators_;
    std::vector<double> gainNumerator_;
    std::vector<double> denominator_;
};

}  // namespace tessaron
