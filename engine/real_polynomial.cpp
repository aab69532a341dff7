// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/real_polynomial.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "mathlib/fp_guard.h"

namespace tessaron {

int degreeOf(const RealPolynomial& p) {
    int degree = static_cast<int>(p.size()) - 1;
    while (degree >= 0 && p[static_cast<std::size_t>(degree)] == 0) {
        --degree;
    }
    return degree;
}

void trim(RealPolynomial& p) {
    p.resize(static_cast<std::size_t>(degreeOf(p) + 1));
}

RealPolynomial sum(const RealPolynomial& a, const RealPolynomial& b, Extended factor) {
    RealPolynomial c(std::max(a.size(), b.size()), 0);
    for (std::size_t i = 0; i < c.size(); ++i) {
        const Extended x = i < a.size() ? a[i] : 0;
        const Extended y = i < b.size() ? b[i] : 0;
        c[i] = fp::checkedX87(x + factor * y);
    }
    return c;
}

RealPolynomial timesS(const RealPolynomial& p) {
    RealPolynomial shifted(p.size() + 1, 0);
    std::copy(p.begin(), p.end(), shifted.begin() + 1);
    return shifted;
}

std::complex<Extended> valueOnAxis(const RealPolynomial& p, Extended w) {
    // (jw)^k cycles through 1, j, -1, -j: the even powers make the real part,
    // the odd ones the imaginary part, each a polynomial in -w^2.
    const Extended y = -(w * w);
    Extended even = 0;
    Extended odd = 0;
    for (std::size_t i = p.size(); i-- > 0;) {
        if (i % 2 == 0) {
            even = even * y + p[i];
        } else {
            odd = odd * y + p[i];
        }
    }
    return {fp::checkedX87(even), fp::checkedX87(odd * w)};
}

RealPolynomial quotientByQuadratic(const RealPolynomial& p, Extended w2) {
    if (p.size() < 3) {
        return {};
    }
    RealPolynomial q(p.size() - 2, 0);
    for (std::size_t k = q.size(); k-- > 0;) {
        const Extended above = k + 2 < q.size() ? q[k + 2] : 0;
        q[k] = fp::checkedX87(p[k + 2] - w2 * above);
    }
    return q;
}

RealPolynomial product(const RealPolynomial& a, const RealPolynomial& b) {
    if (a.empty() || b.empty()) {
        return {};
    }
    RealPolynomial c(a.size() + b.size() - 1, 0);
    for (std::size_t i = 0; i < a.size(); ++i) {
        for (std::size_t j = 0; j < b.size(); ++j) {
            c[i + j] = fp::checkedX87(c[i + j] + a[i] * b[j]);
        }
    }
    return c;
}

Extended valueAt(const RealPolynomial& p, Extended x) {
    Extended value = 0;
    for (std::size_t i = p.size(); i-- > 0;) {
        value = value * x + p[i];
    }
    return fp::checkedX87(value);
}

RealPolynomial derivative(const RealPolynomial& p) {
    if (p.size() < 2) {
        return {};
    }
    RealPolynomial d(p.size() - 1);
    for (std::size_t i = 1; i < p.size(); ++i) {
        d[i - 1] = fp::checkedX87(p[i] * static_cast<Extended>(i));
    }
    return d;
}

EvenSquare timesItsMirror(const RealPolynomial& p) {
    EvenSquare square;
    if (p.empty()) {
        return square;
    }
    const std::size_t n = p.size() - 1;
    square.coefficients.assign(n + 1, 0);
    square.magnitudes.assign(n + 1, 0);
    // The coefficient of s^(2k) in p(s) p(-s) gathers p[i] p[j] (-1)^j over
    // i + j = 2k; the odd powers cancel.
    for (std::size_t i = 0; i <= n; ++i) {
        for (std::size_t j = i % 2; j <= n; j += 2) {
            const Extended term = p[i] * p[j];
            const std::size_t k = (i + j) / 2;
            square.coefficients[k] =
                fp::checkedX87(square.coefficients[k] + (j % 2 == 0 ? term : -term));
            square.magnitudes[k] = fp::checkedX87(square.magnitudes[k] + std::fabs(term));
        }
    }
    return square;
}

}  // namespace tessaron
