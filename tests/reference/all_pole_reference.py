# SPDX-License-Identifier: GPL-3.0-or-later
"""The all-pole prototypes and lowest orders held against scipy.signal and mpmath.

Run as: python3 all_pole_reference.py PATH/TO/all_pole_probe
Every family at every order 1..12: the poles to 1e-12 of scipy's (buttap,
cheb1ap, besselap) or of a root-finder at 50 digits (Legendre, and Bessel again,
there to 1e-17: the digits of Extended); the lowest orders against buttord and
cheb1ord, and for the other families against their scipy or mpmath prototypes'
own loss. Exits 77 (a skip, a failure under CI=true) when a module is missing.
"""
import json
import os
import subprocess
import sys
from fractions import Fraction

try:
    import mpmath as mp
    import numpy as np
    from scipy import optimize, signal
except ImportError as missing:
    print(f"the references are not installed: {missing}")
    sys.exit(1 if os.environ.get("CI") == "true" else 77)

mp.mp.dps = 50
ORDERS = range(1, 13)
RIPPLES = (0.001, 0.01, 0.1, 0.5, 1, 3)
NORMS = ("mag", "delay", "phase")
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)


def full(poles):
    """Each pair's upper member as both members, in mpmath complex numbers."""
    out = []
    for re, im in poles:
        p = mp.mpc(mp.mpf(re), mp.mpf(im))
        out += [p, mp.conj(p)] if p.imag != 0 else [p]
    return out


def worst_error(ours, reference):
    """The largest relative distance of each of ours from its nearest unused reference pole."""
    reference = [mp.mpc(r) for r in reference]
    if len(ours) != len(reference):
        return mp.inf
    worst = mp.mpf(0)
    for p in ours:
        nearest = min(range(len(reference)), key=lambda i: abs(reference[i] - p))
        worst = max(worst, abs(reference.pop(nearest) - p) / abs(p))
    return worst


def legendre_poles(n):
    """1 + L_N(-s^2) built from Legendre polynomials in exact fractions, its left roots."""
    def mul(a, b):
        c = [Fraction(0)] * (len(a) + len(b) - 1)
        for i, x in enumerate(a):
            for j, y in enumerate(b):
                c[i + j] += x * y
        return c

    def at(poly, x):  # poly(x) for a polynomial x, lowest power first
        value = [Fraction(0)]
        for c in reversed(poly):
            value = mul(value, x)
            value[0] += c
        while len(value) > 1 and value[-1] == 0:
            value.pop()
        return value

    legendre = [[Fraction(1)], [Fraction(0), Fraction(1)]]
    for i in range(1, n):
        nxt = [Fraction(0)] + [Fraction(2 * i + 1, i + 1) * c for c in legendre[i]]
        for j, c in enumerate(legendre[i - 1]):
            nxt[j] -= Fraction(i, i + 1) * c
        legendre.append(nxt)
    k = (n - 1) // 2 if n % 2 else (n - 2) // 2
    used = range(k + 1) if n % 2 else range(k % 2, k + 1, 2)
    square = Fraction(1, 2 * (k + 1) ** 2) if n % 2 else Fraction(1, (k + 1) * (k + 2))
    total = [Fraction(0)] * (k + 1)
    for i in used:
        for j, c in enumerate(legendre[i]):
            total[j] += (2 * i + 1) * c
    integrand = [square * c for c in mul(total, total)]
    if n % 2 == 0:
        integrand = mul(integrand, [Fraction(1), Fraction(1)])
    antiderivative = [Fraction(0)] + [c / (j + 1) for j, c in enumerate(integrand)]
    lower = sum(c * (-1) ** j for j, c in enumerate(antiderivative))
    in_u = at(antiderivative, [Fraction(-1), Fraction(2)])  # x = 2u - 1
    in_u[0] -= lower
    check(sum(in_u) == 1 and in_u[0] == 0, f"Legendre {n}: L(0) = 0, L(1) = 1")
    in_s = at(in_u, [Fraction(0), Fraction(0), Fraction(-1)])  # u = -s^2
    in_s[0] += 1
    roots = mp.polyroots([mp.mpf(c.numerator) / c.denominator for c in reversed(in_s)],
                         maxsteps=400, extraprec=400)
    return [r for r in roots if r.real < 0], in_u


def bessel_reference(n):
    """Roots of the reverse Bessel polynomial at 50 digits, in each normalisation."""
    a = [mp.factorial(2 * n - k) / (2 ** (n - k) * mp.factorial(k) * mp.factorial(n - k))
         for k in range(n + 1)]
    delay = mp.polyroots(list(reversed(a)), maxsteps=400, extraprec=400)
    half = mp.findroot(lambda w: mp.fprod(abs(1j * w - p) ** 2 / abs(p) ** 2 for p in delay) - 2,
                       1.5)
    return {"delay": delay, "mag": [p / half for p in delay],
            "phase": [p / a[0] ** (mp.mpf(1) / n) for p in delay]}


def chebyshev_reference(n, rp):
    """The ripple edge's poles at 50 digits, -sinh(mu + j theta), as Chebyshev placed them."""
    mu = mp.asinh(1 / mp.sqrt(mp.mpf(10) ** (mp.mpf(rp) / 10) - 1)) / n
    return [-mp.sinh(mu + 1j * mp.pi * m / (2 * n)) for m in range(-n + 1, n, 2)]


def run(probe, requests):
    done = subprocess.run([probe], input=json.dumps(requests), capture_output=True, text=True,
                          check=True)
    return json.loads(done.stdout)


def prototype_cases(legendre, bessel):
    """(request, reference poles, tolerance, name) for every family and order."""
    for n in ORDERS:
        yield {"family": "butterworth", "order": n}, signal.buttap(n)[1], 1e-12, "buttap"
        for rp in RIPPLES:
            yield ({"family": "chebyshev", "order": n, "ripple_db": rp, "cutoff": "edge"},
                   signal.cheb1ap(n, rp)[1], 1e-12, f"cheb1ap {rp} dB")
            yield ({"family": "chebyshev", "order": n, "ripple_db": rp, "cutoff": "edge"},
                   chebyshev_reference(n, rp), 1e-17, "Chebyshev at 50 digits")
        for norm in NORMS:
            yield ({"family": "bessel", "order": n, "bessel": norm},
                   signal.besselap(n, norm=norm)[1], 1e-12, f"besselap {norm}")
            yield ({"family": "bessel", "order": n, "bessel": norm}, bessel[n][norm], 1e-17,
                   f"Bessel {norm} at 50 digits")
        yield {"family": "legendre", "order": n}, legendre[n], 1e-17, "Legendre at 50 digits"
        if n % 2 == 0:
            half = signal.buttap(n // 2)[1]
            yield ({"family": "linkwitz-riley", "order": n}, np.concatenate([half, half]), 1e-12,
                   "buttap(N/2) squared")


def check_prototypes(probe, legendre, bessel):
    cases = list(prototype_cases(legendre, bessel))
    minus3 = [{"family": "chebyshev", "order": n, "ripple_db": rp} for n in ORDERS
              for rp in RIPPLES]
    answers = run(probe, {"prototypes": [c[0] for c in cases] + minus3})["prototypes"]
    worst = {}
    for (request, reference, tolerance, name), answer in zip(cases, answers):
        error = worst_error(full(answer.get("poles", [])), reference)
        worst[name] = max(worst.get(name, 0), error)
        check(error <= tolerance, f"{request}: {mp.nstr(error, 3)} from {name}")
    # -3 dB below the ripple's peaks: the peak-normalised gain is half the
    # power at w = 1, and the poles are the edge's scaled by one factor.
    for request, answer in zip(minus3, answers[len(cases):]):
        n, rp = request["order"], request["ripple_db"]
        poles = full(answer["poles"])
        eps2 = mp.mpf(10) ** (mp.mpf(rp) / 10) - 1
        peak = mp.fprod(abs(p) for p in poles) / (mp.sqrt(1 + eps2) if n % 2 == 0 else 1)
        power = peak ** 2 / mp.fprod(abs(1j - p) ** 2 for p in poles)
        edge = chebyshev_reference(n, rp)
        scale = max(abs(p) for p in edge) / max(abs(p) for p in poles)
        # A pole's last digits move the power at w = 1 by up to Q times as much.
        for name, error, tolerance in (
                ("-3 dB point", abs(power - 0.5) * 2, 1e-15),
                ("-3 dB scaling", worst_error([p * scale for p in poles], edge), 1e-17)):
            worst[f"Chebyshev {name}"] = max(worst.get(f"Chebyshev {name}", 0), error)
            check(error <= tolerance, f"{request}: {name} off by {mp.nstr(error, 3)}")
    for name, error in worst.items():
        print(f"poles, {name}: worst relative error {mp.nstr(error, 3)}")


def requirements_grid():
    edges = (1.0, 2e4, 3.3e6)
    i = 0
    for ratio in (1.01, 1.1, 1.5, 2, 3, 5, 10, 100):
        for ap in (0.001, 0.01, 0.1, 0.5, 1, 3):
            for stop in (10, 20, 40, 60, 80, 100, 150):
                fp = edges[i % len(edges)]
                i += 1
                yield {"fp": fp, "ap": ap, "fs": fp * ratio, "as": stop}


def reference_order(poles_by_order, r):
    """The lowest order whose loss reaches As within fs / fp of where it reaches Ap, and the
    cutoffs that put Ap at fp and As at fs."""
    for n, p in poles_by_order.items():
        loss = lambda w, target: 10 * np.sum(np.log10(abs(1j * w - p) ** 2 / abs(p) ** 2)) - target
        pass_w = optimize.brentq(loss, 1e-6, 1e8, args=(r["ap"],), xtol=1e-300, rtol=1e-15)
        stop_w = optimize.brentq(loss, 1e-6, 1e8, args=(r["as"],), xtol=1e-300, rtol=1e-15)
        if stop_w <= pass_w * r["fs"] / r["fp"]:
            return n, r["fp"] / pass_w, r["fs"] / stop_w
    return None, None, None


def check_orders(probe, legendre):
    grid = list(requirements_grid())
    issue = {"fp": 20e3, "ap": 0.5, "fs": 40e3, "as": 60}
    cases = [dict(r, family=f, cutoff="edge") for r in grid + [issue]
             for f in ("butterworth", "chebyshev")]
    # The other families from their scipy or mpmath prototypes' loss, on a
    # coarser grid.
    poles = {"bessel": {n: signal.besselap(n, norm="mag")[1] for n in ORDERS},
             "legendre": {n: np.array([complex(p) for p in legendre[n]]) for n in ORDERS},
             "linkwitz-riley": {n: np.tile(signal.buttap(n // 2)[1], 2) for n in ORDERS[1::2]}}
    generic = [dict(r, family=f) for r in grid for f in poles
               if r["as"] in (20, 60, 150) and r["ap"] in (0.01, 0.5, 3)]
    answers = run(probe, {"orders": cases + generic})["orders"]
    for r, answer in zip(cases, answers):
        ordfunc = signal.buttord if r["family"] == "butterworth" else signal.cheb1ord
        n, wn = ordfunc(r["fp"], r["fs"], r["ap"], r["as"], analog=True)
        check(answer["order"] == (n if n <= 12 else None), f"{r}: {answer}, scipy {n}")
        if n <= 12:
            check(abs(answer.get("cutoff_hz", 0) / wn - 1) < 1e-12, f"{r}: {answer} not {wn}")
    by_issue = {r["family"]: a["order"] for r, a in zip(cases, answers)
                if all(r[k] == v for k, v in issue.items())}
    check(by_issue == {"butterworth": 12, "chebyshev": 7}, f"fp 20 kHz ... gives {by_issue}")
    for r, answer in zip(generic, answers[len(cases):]):
        n, cutoff, highest = reference_order(poles[r["family"]], r)
        check(answer["order"] == n, f"{r}: {answer}, reference {n}")
        if n is not None:
            check(abs(answer.get("cutoff_hz", 0) / cutoff - 1) < 1e-9 and
                  abs(answer.get("highest_cutoff_hz", 0) / highest - 1) < 1e-9,
                  f"{r}: {answer}, reference {cutoff}, {highest}")
    print(f"lowest orders: {len(cases)} requirements against buttord and cheb1ord, "
          f"{len(generic)} against the prototypes' own loss")


def main():
    probe = sys.argv[1]
    legendre, polynomials = {}, {}
    for n in ORDERS:
        legendre[n], polynomials[n] = legendre_poles(n)
    # The construction as the literature prints it (Papoulis; L(w^2), lowest power first).
    published = {3: [0, 1, -3, 3], 4: [0, 0, 3, -8, 6], 5: [0, 1, -8, 28, -40, 20],
                 6: [0, 0, 6, -40, 105, -120, 50]}
    for n, coefficients in published.items():
        check(polynomials[n] == coefficients, f"Legendre {n}: {polynomials[n]}")
    bessel = {n: bessel_reference(n) for n in ORDERS}
    check_prototypes(probe, legendre, bessel)
    check_orders(probe, legendre)
    for failure in failures:
        print("FAILED:", failure)
    print(f"{len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
