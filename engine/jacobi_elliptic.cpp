// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/jacobi_elliptic.h"

#include <array>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "mathlib/fp_guard.h"
#include "mathlib/x87_instructions.h"

namespace tessaron {
namespace {

// sn(x, k) departs from sin x by about k^2 / 4 times a factor below 1, so
// below 2^-34 a modulus no longer moves the last digit of Extended.
constexpr Extended kNegligibleModulus = 0x1p-34L;
// Each step takes the complement's exponent to half or less, so even the
// smallest k' an Extended holds reaches the negligible modulus in fewer.
constexpr int kMostLandenSteps = 40;
constexpr Extended kEpsilon = std::numeric_limits<Extended>::epsilon();

// The moduli k1, k2, ... of Landen's descending transformation, down to a
// negligible one: k(n+1) = (1 - k'(n)) / (1 + k'(n)), k'(n+1) = 2 sqrt(k'(n))
// / (1 + k'(n)), and K(k(n)) = (1 + k(n+1)) K(k(n+1)). Each step reads the
// smaller of k and k', the one that holds the modulus' digits: near k = 1,
// K(k) follows k' and a k rounded to its last digit moves it by far more, so
// k(n+1) comes from k'; near k = 0 from k, as k^2 / (1 + k')^2.
struct LandenSequence {
    std::array<EllipticModulus, kMostLandenSteps> moduli;
    int count = 0;
};

LandenSequence descendingLanden(const EllipticModulus& modulus) {
    LandenSequence sequence;
    EllipticModulus level = modulus;
    while (level.k > kNegligibleModulus) {
        if (sequence.count == kMostLandenSteps) {
            throw std::invalid_argument("an elliptic modulus of 1 has no finite quarter period");
        }
        const Extended onePlus = fp::checked(1 + level.complement);
        const Extended next = level.complement <= level.k ? (1 - level.complement) / onePlus
                                                          : level.k * level.k / (onePlus * onePlus);
        level = {fp::checked(next), fp::checked(2 * x87::sqrt(level.complement) / onePlus)};
        sequence.moduli[static_cast<std::size_t>(sequence.count++)] = level;
    }
    return sequence;
}

// sin(u pi / 2), to full precision for 0 <= u <= 1.
Extended sinQuarterTurns(Extended u) {
    return fp::checked(std::sin(u * (x87::pi() / 2)));
}

// dn from cn with k and k' apart: 1 - k^2 sn^2 = k'^2 + k^2 cn^2, no cancellation.
Extended dnOf(Extended cn, const EllipticModulus& modulus) {
    return fp::checked(
        x87::sqrt(modulus.complement * modulus.complement + modulus.k * modulus.k * cn * cn));
}

// Jacobi's theta functions at the nome q <= exp(-pi), where their series
// leave Extended's last digit after four terms or fewer: the modulus is
// k = theta2^2 / theta3^2, its complement k' = theta4^2 / theta3^2.
EllipticModulus modulusOfNome(Extended q) {
    Extended theta2 = 1;  // theta2 / (2 q^(1/4)) = sum over m >= 0 of q^(m (m + 1))
    Extended theta3 = 1;
    Extended theta4 = 1;
    for (int m = 1;; ++m) {
        const Extended square = fp::checked(std::pow(q, static_cast<Extended>(m * m)));
        if (square < kEpsilon / 4) {
            break;
        }
        theta2 += fp::checked(std::pow(q, static_cast<Extended>(m * (m + 1))));
        theta3 += 2 * square;
        theta4 += (m % 2 == 0 ? 2 : -2) * square;
    }
    const Extended ratio2 = fp::checked(theta2 / theta3);
    const Extended ratio4 = fp::checked(theta4 / theta3);
    return {fp::checked(4 * x87::sqrt(q) * ratio2 * ratio2), fp::checked(ratio4 * ratio4)};
}

}  // namespace

Extended quarterPeriod(const EllipticModulus& modulus) {
    fp::Guard guard;
    const LandenSequence sequence = descendingLanden(modulus);
    Extended period = x87::pi() / 2;
    for (int n = 0; n < sequence.count; ++n) {
        period = fp::checked(period * (1 + sequence.moduli[static_cast<std::size_t>(n)].k));
    }
    return period;
}

JacobiValues jacobiAt(Extended u, const EllipticModulus& modulus) {
    fp::Guard guard;
    const LandenSequence sequence = descendingLanden(modulus);
    // At the last, negligible modulus sn and cn are the sine and cosine; each
    // step down to the modulus before gives
    //   sn' = (1 + k) sn / (1 + k sn^2), cn' = cn dn / (1 + k sn^2),
    // the second from 1 - sn'^2 = cn^2 dn^2 / (1 + k sn^2)^2, which keeps cn's
    // own digits where it is small instead of taking it from 1 - sn'^2.
    Extended sn = sinQuarterTurns(u);
    Extended cn = sinQuarterTurns(fp::checked(1 - u));
    for (int n = sequence.count; n-- > 0;) {
        const EllipticModulus& level = sequence.moduli[static_cast<std::size_t>(n)];
        const Extended dn = dnOf(cn, level);
        const Extended denominator = fp::checked(1 + level.k * sn * sn);
        sn = fp::checked((1 + level.k) * sn / denominator);
        cn = fp::checked(cn * dn / denominator);
    }
    return {sn, cn, dnOf(cn, modulus)};
}

Extended quarterPeriodsAt(Extended sn, Extended cn, const EllipticModulus& modulus) {
    fp::Guard guard;
    // The steps of jacobiAt undone, up the sequence to the negligible modulus,
    // where u is the angle's share of a quarter turn. With dn' the modulus
    // before, 1 + k sn^2 = 2 / (1 + dn') and 1 - k^2 sn^2 = ((1 - k) + (1 + k)
    // dn') / (1 + dn'), so
    //   sn = 2 sn' / ((1 + k) (1 + dn')), cn = 2 cn' / ((1 + dn') dn),
    // sums of positive terms only, which keep cn's digits where it is small
    // (an angle would keep only its distance from pi / 2).
    const Extended radius = fp::checked(std::hypot(sn, cn));
    sn = fp::checked(sn / radius);
    cn = fp::checked(cn / radius);
    const LandenSequence sequence = descendingLanden(modulus);
    EllipticModulus before = modulus;
    for (int n = 0; n < sequence.count; ++n) {
        const EllipticModulus& level = sequence.moduli[static_cast<std::size_t>(n)];
        const Extended dnBefore = dnOf(cn, before);
        const Extended onePlusDn = fp::checked(1 + dnBefore);
        // 1 - k from the complement before, 2 k' / (1 + k'), without cancellation.
        const Extended oneLessK = fp::checked(2 * before.complement / (1 + before.complement));
        const Extended dn =
            fp::checked(x87::sqrt((oneLessK + (1 + level.k) * dnBefore) / onePlusDn));
        sn = fp::checked(2 * sn / ((1 + level.k) * onePlusDn));
        cn = fp::checked(2 * cn / (onePlusDn * dn));
        before = level;
    }
    return fp::checked(x87::atan2(sn, cn) * 2 / x87::pi());
}

EllipticModulus selectivityOf(int order, const EllipticModulus& discrimination) {
    fp::Guard guard;
    // K'(k) / K(k) from the equation; the nome of k, or of k' where that is
    // the smaller, keeps the theta series short.
    const Extended periods = fp::checked(quarterPeriod(discrimination.complementary()) /
                                         (order * quarterPeriod(discrimination)));
    if (periods >= 1) {
        return modulusOfNome(fp::checked(std::exp(-x87::pi() * periods)));
    }
    return modulusOfNome(fp::checked(std::exp(-x87::pi() / periods))).complementary();
}

}  // namespace tessaron
