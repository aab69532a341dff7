// SPDX-License-Identifier: GPL-3.0-or-later

#include <cmath>
#include <cstdint>
#include <numeric>

#include "engine/all_pole_families.h"
#include "engine/polished_roots.h"
#include "mathlib/fp_guard.h"
#include "mathlib/x87_instructions.h"

// The optimum-L filter (Papoulis, Proc. IRE 46, 1958; the even orders after
// Fukada and Papoulis, 1959): |H(jw)|^2 = 1 / (1 + L_N(w^2)), with L_N the
// steepest at w = 1 of the polynomials that rise monotonically from
// L_N(0) = 0 to L_N(1) = 1. With x = 2 w^2 - 1 and Legendre polynomials P_i:
//   odd N = 2k + 1:  L_N = integral from -1 to x of (sum_{i=0..k} a_i P_i)^2,
//                    a_i = (2i + 1) / (sqrt(2) (k + 1));
//   even N = 2k + 2: L_N = integral from -1 to x of (x + 1) (sum a_i P_i)^2
//                    over the i <= k of k's parity, a_i = (2i + 1) / sqrt((k + 1)(k + 2)).
// In u = w^2, where P_i(2u - 1) has integer coefficients and dx = 2 du, with
// Q(u) = sum (2i + 1) P_i(2u - 1) over the same i:
//   odd:  L_N(u) = 1 / (k + 1)^2 * integral_0^u Q^2,
//   even: L_N(u) = 4 / ((k + 1)(k + 2)) * integral_0^u t Q(t)^2 dt.
// The poles are the roots of 1 + L_N(-s^2) in the left half-plane: the
// roots u of 1 + L_N(u), then s = -sqrt(-u).
namespace tessaron::all_pole {
namespace {

using Integers = std::vector<std::int64_t>;

Integers product(const Integers& a, const Integers& b) {
    Integers c(a.size() + b.size() - 1, 0);
    for (std::size_t i = 0; i < a.size(); ++i) {
        for (std::size_t j = 0; j < b.size(); ++j) {
            c[i + j] += a[i] * b[j];
        }
    }
    return c;
}

std::int64_t binomial(int n, int m) {
    std::int64_t c = 1;
    for (int i = 1; i <= m; ++i) {
        c = c * (n - m + i) / i;
    }
    return c;
}

// P_n(2u - 1) = sum_m (-1)^(n + m) C(n, m) C(n + m, m) u^m.
Integers shiftedLegendre(int n) {
    Integers p;
    for (int m = 0; m <= n; ++m) {
        const std::int64_t sign = (n + m) % 2 == 0 ? 1 : -1;
        p.push_back(sign * binomial(n, m) * binomial(n + m, m));
    }
    return p;
}

// The integer polynomial D (1 + L_N(u)), lowest power first, D the least
// common multiple of the denominators. Its coefficients stay below 2 10^13 at
// order 12, exact in Extended, so the only roundings are the roots'.
std::vector<Extended> scaledOnePlusL(int order) {
    const bool odd = order % 2 == 1;
    const int k = odd ? (order - 1) / 2 : (order - 2) / 2;
    Integers q(static_cast<std::size_t>(k) + 1, 0);
    for (int i = odd ? 0 : k % 2; i <= k; i += odd ? 1 : 2) {
        const Integers p = shiftedLegendre(i);
        for (std::size_t m = 0; m < p.size(); ++m) {
            q[m] += (2 * i + 1) * p[m];
        }
    }
    Integers integrand = product(q, q);
    std::int64_t numerator = 1;
    std::int64_t denominator = (k + 1) * (k + 1);
    if (!odd) {
        integrand.insert(integrand.begin(), 0);  // times t
        numerator = 4;
        denominator = (k + 1) * (k + 2);
    }
    // L_N(u) = numerator / denominator * sum integrand[m] u^(m + 1) / (m + 1).
    std::int64_t powers = 1;  // lcm(1, ..., degree + 1)
    for (std::size_t m = 1; m <= integrand.size(); ++m) {
        powers = std::lcm(powers, static_cast<std::int64_t>(m));
    }
    std::vector<Extended> c{static_cast<Extended>(denominator * powers)};
    for (std::size_t m = 0; m < integrand.size(); ++m) {
        const auto divisor = static_cast<std::int64_t>(m + 1);
        c.push_back(static_cast<Extended>(numerator * integrand[m] * (powers / divisor)));
    }
    return c;
}

}  // namespace

std::optional<std::vector<Pole>> legendrePoles(int order) {
    const std::optional<std::vector<Pole>> roots = polishedRoots(scaledOnePlusL(order));
    if (!roots) {
        return std::nullopt;
    }
    std::vector<Pole> poles;
    for (const Pole& u : *roots) {
        if (u.imag() > 0) {
            const Pole s = -std::sqrt(-u);
            poles.emplace_back(fp::checked(s.real()), fp::checked(s.imag()));
        } else if (u.imag() == 0) {
            if (!(u.real() < 0)) {
                return std::nullopt;  // 1 + L_N(u) >= 1 for u >= 0
            }
            poles.emplace_back(fp::checked(-x87::sqrt(-u.real())), 0);
        }
    }
    return poles;
}

}  // namespace tessaron::all_pole
