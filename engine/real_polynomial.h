// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/wide.h"
#include "mathlib/extended.h"
#include "mathlib/fp_guard.h"

namespace tessaron {

// A polynomial with real coefficients, the lowest power first: c[0] + c[1] s
// + ...; in extended precision, or in Wide (wide.h) where its coefficients
// hold its roots too loosely for that. The arithmetic the ladder's synthesis
// needs; each function checks its results for faults (inside an fp::Guard).
template <class Real>
using Polynomial = std::vector<Real>;
using RealPolynomial = Polynomial<Extended>;

// The highest power with a coefficient that is not zero; -1 for none.
template <class Real>
int degreeOf(const Polynomial<Real>& p) {
    int degree = static_cast<int>(p.size()) - 1;
    while (degree >= 0 && p[static_cast<std::size_t>(degree)] == Real(0)) {
        --degree;
    }
    return degree;
}

// Drops the coefficients above the degree.
template <class Real>
void trim(Polynomial<Real>& p) {
    p.resize(static_cast<std::size_t>(degreeOf(p) + 1));
}

// a + factor b.
template <class Real>
Polynomial<Real> sum(const Polynomial<Real>& a, const Polynomial<Real>& b, Real factor = Real(1)) {
    Polynomial<Real> c(std::max(a.size(), b.size()), Real(0));
    for (std::size_t i = 0; i < c.size(); ++i) {
        const Real x = i < a.size() ? a[i] : Real(0);
        const Real y = i < b.size() ? b[i] : Real(0);
        c[i] = fp::checkedX87(x + factor * y);
    }
    return c;
}

// s p(s).
template <class Real>
Polynomial<Real> timesS(const Polynomial<Real>& p) {
    Polynomial<Real> shifted(p.size() + 1, Real(0));
    std::copy(p.begin(), p.end(), shifted.begin() + 1);
    return shifted;
}

template <class Real>
Polynomial<Real> product(const Polynomial<Real>& a, const Polynomial<Real>& b) {
    if (a.empty() || b.empty()) {
        return {};
    }
    Polynomial<Real> c(a.size() + b.size() - 1, Real(0));
    for (std::size_t i = 0; i < a.size(); ++i) {
        for (std::size_t j = 0; j < b.size(); ++j) {
            c[i + j] = fp::checkedX87(c[i + j] + a[i] * b[j]);
        }
    }
    return c;
}

// p(jw) as its real and imaginary parts: (jw)^k cycles through 1, j, -1, -j,
// so the even powers make the real part and the odd ones the imaginary part,
// each a polynomial in -w^2.
template <class Real>
struct AxisValue {
    Real real;
    Real imag;
};
template <class Real>
AxisValue<Real> valueOnAxis(const Polynomial<Real>& p, Real w) {
    const Real y = -(w * w);
    Real even(0);
    Real odd(0);
    for (std::size_t i = p.size(); i-- > 0;) {
        if (i % 2 == 0) {
            even = even * y + p[i];
        } else {
            odd = odd * y + p[i];
        }
    }
    return {fp::checkedX87(even), fp::checkedX87(odd * w)};
}

// The quotient of p by s^2 + w2, its remainder dropped (the caller knows it
// divides, to rounding).
template <class Real>
Polynomial<Real> quotientByQuadratic(const Polynomial<Real>& p, Real w2) {
    if (p.size() < 3) {
        return {};
    }
    Polynomial<Real> q(p.size() - 2, Real(0));
    for (std::size_t k = q.size(); k-- > 0;) {
        const Real above = k + 2 < q.size() ? q[k + 2] : Real(0);
        q[k] = fp::checkedX87(p[k + 2] - w2 * above);
    }
    return q;
}

// A polynomial by its roots: its leading coefficient, and of each pair of
// complex roots the one above the real axis, beside each real root; the
// roots in Wide, so that it multiplies out exactly in the precision its use
// needs.
struct RootedPolynomial {
    Extended leading = 1;
    std::vector<WideComplex> roots;
};

inline Extended toPrecisionOf(Wide value, Extended) {
    return rounded(value);
}

inline Wide toPrecisionOf(Wide value, Wide) {
    return value;
}

template <class Real>
Polynomial<Real> multipliedOut(const RootedPolynomial& p) {
    Polynomial<Real> result{Real(p.leading)};
    for (const WideComplex& root : p.roots) {
        // s - a, or (s - a)(s - conj a) = s^2 - 2 Re(a) s + |a|^2.
        const Polynomial<Real> factor =
            root.im == Wide(0)
                ? Polynomial<Real>{toPrecisionOf(-root.re, Real()), Real(1)}
                : Polynomial<Real>{toPrecisionOf(root.re * root.re + root.im * root.im, Real()),
                                   toPrecisionOf(-(Wide(2) * root.re), Real()), Real(1)};
        result = product(result, factor);
    }
    return result;
}

Extended valueAt(const RealPolynomial& p, Extended x);

RealPolynomial derivative(const RealPolynomial& p);

// p(s) p(-s), an even polynomial, as a polynomial in y = s^2; and beside it
// each coefficient's sum of the magnitudes of its terms, which bounds its
// rounding error.
struct EvenSquare {
    RealPolynomial coefficients;
    RealPolynomial magnitudes;
};
EvenSquare timesItsMirror(const RealPolynomial& p);

}  // namespace tessaron
