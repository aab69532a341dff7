# SPDX-License-Identifier: GPL-3.0-or-later
"""Holds the engine's elliptic and inverse Chebyshev prototypes and the
requirements study's lowest orders against scipy.signal and mpmath.

Usage: zeroed_prototypes_reference.py PATH_OF_zeroed_prototypes_json
Exit 0 when all agree, 1 on a difference (or a missing module under CI=true),
77 (skipped) when scipy or mpmath is missing elsewhere.
"""
import functools
import itertools
import json
import os
import subprocess
import sys

try:
    import mpmath as mp
    import numpy as np
    from scipy import signal
except ImportError as missing:
    print(f"{missing}: run scripts/install-deps", file=sys.stderr)
    sys.exit(1 if os.environ.get("CI") == "true" else 77)

mp.mp.dps = 40
ORDERS = range(2, 13)
RIPPLES = [0.01, 0.1, 0.5, 1, 3]
ATTENUATIONS = [20, 40, 60, 80, 100]
CUTOFFS = ["pass-band-edge", "stop-band-edge", "minus-three-db"]
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)


def power_less_one(db):
    return mp.power(10, mp.mpf(db) / 10) - 1


def scipy_zpk(r):
    if r["family"] == "elliptic":
        return signal.ellipap(r["order"], r["ap"], r["as"])
    return signal.cheb2ap(r["order"], r["as"])


def section_gain(sections, s):
    """The cascade of unit-DC sections at s, as prototype.h defines them."""
    h = 1
    for order, w0, q, wz in sections:
        if order == 1:
            h *= w0 / (s + w0)
        else:
            h *= w0**2 / (s**2 + w0 / q * s + w0**2)
            if wz > 0:
                h *= (s**2 + wz**2) / wz**2
    return h


SCIPY_CUTOFF = {"elliptic": "pass-band-edge", "inverse-chebyshev": "stop-band-edge"}


def exact_power(r, w):
    """|H(jw)|^2 below the pass band's peak at 40 digits, in scipy's
    normalisation: elliptic from mpmath's poles and zeros, inverse Chebyshev
    from T_N(1 / w)^2 / (T_N(1 / w)^2 + eps_s^2)."""
    if r["family"] == "inverse-chebyshev":
        t = mp.chebyt(r["order"], 1 / w) ** 2
        return t / (t + power_less_one(r["as"]))
    poles, zeros = mpmath_elliptic(r["order"], r["ap"], r["as"])
    h = mp.mpf(1)
    for z in zeros:
        h *= (z**2 - w**2) / z**2
    for p in poles:
        h *= abs(p) ** 2 / ((1j * w - p) * (1j * w - mp.conj(p))) if p.imag else -p / (1j * w - p)
    return abs(h) ** 2 / (1 + power_less_one(r["ap"]) if r["order"] % 2 == 0 else 1)


def check_prototype(r, ours, base):
    """Against scipy to 1e-10, its w = 1 also against mpmath's 40 digits;
    `base` is our own prototype in scipy's normalisation."""
    name = "{family} N={order} Ap={ap} As={as} {cutoff}".format(**r)
    z, p, k = scipy_zpk(r)
    key = lambda x: (x.imag, x.real)  # noqa: E731
    poles = sorted((complex(float(a), float(b)) for a, b in ours["poles"]), key=key)
    zeros = sorted(float(x) for x in ours["zeros"])
    ref_poles, ref_zeros = sorted(p[p.imag >= 0], key=key), sorted(z.imag[z.imag > 0])
    check(len(poles) == len(ref_poles) and len(zeros) == len(ref_zeros), name + ": count")
    # Where w = 1 lies elsewhere than scipy's, scipy's prototype scaled by
    # one factor, which mpmath then proves.
    scale = mp.mpf(ours["poles"][0][1]) / mp.mpf(base["poles"][0][1]) \
        if r["cutoff"] != SCIPY_CUTOFF[r["family"]] else 1
    for value, ref in zip(poles + zeros, list(ref_poles) + list(ref_zeros)):
        check(abs(value - float(scale) * ref) <= 1e-10 * abs(float(scale) * ref),
              f"{name}: {value} against scipy's {float(scale) * ref}")
    # The sections, each of unit gain at DC: scipy's transfer, times 10^(Ap/20)
    # for an even-order elliptic, whose DC scipy puts at -Ap.
    sections = [(s[0], float(s[1]), float(s[2]), float(s[3])) for s in ours["sections"]]
    dc = 10 ** (r["ap"] / 20) if r["family"] == "elliptic" and r["order"] % 2 == 0 else 1
    w = np.array([0, 0.5, 0.9, 1.5, 3.0])
    ref_h = signal.freqs_zpk(z, p, k, worN=w / float(scale))[1] * dc
    check(np.allclose(section_gain(sections, 1j * w), ref_h, rtol=1e-10, atol=0),
          name + ": the sections' response is not scipy's times " + str(dc))
    if scale != 1:
        # Our w = 1 is scipy's 1 / scale: there the power must be the
        # cutoff's, which mpmath's root of the exact power finds at 40 digits.
        target = {"pass-band-edge": 1 / (1 + power_less_one(r["ap"])),
                  "stop-band-edge": 1 / (1 + power_less_one(r["as"])),
                  "minus-three-db": mp.mpf(1) / 2}[r["cutoff"]]
        near = (1 / scale * (1 - mp.mpf(1e-12)), 1 / scale * (1 + mp.mpf(1e-12)))
        edge = mp.findroot(lambda x: exact_power(r, x) / target - 1, near)
        check(abs(edge * scale - 1) < 1e-17, f"{name}: w = 1 at scipy's {1 / scale}, not {edge}")


@functools.lru_cache(maxsize=None)
def mpmath_elliptic(n, ap, attenuation):
    """Orfanidis' poles j sn((j/N) K + j v0, k) and zeros 1 / (k sn(j K / N))
    at 40 digits, the degree equation through mpmath's nomes."""
    ripple, stop = power_less_one(ap), power_less_one(attenuation)
    m1 = ripple / stop
    m = mp.mfrom(q=mp.qfrom(m=m1) ** (mp.mpf(1) / n))
    K, K1 = mp.ellipk(m), mp.ellipk(m1)
    v0 = K * mp.ellipf(mp.atan(1 / mp.sqrt(ripple)), 1 - m1) / (n * K1)
    poles = [1j * mp.ellipfun("sn", K * j / n + 1j * v0, m) for j in range(n - 1, 0, -2)]
    poles += [-mp.ellipfun("sc", v0, 1 - m)] if n % 2 else []  # j = 0: the real pole
    zeros = [1 / (mp.sqrt(m) * mp.ellipfun("sn", K * j / n, m)) for j in range(n - 1, 0, -2)]
    return poles, zeros


def check_orders(q, ours):
    name = "fp={fp} Ap={ap} fs={fs} As={as}".format(**q)
    ellip = signal.ellipord(q["fp"], q["fs"], min(q["ap"], 3), q["as"], analog=True)
    cheb = signal.cheb2ord(q["fp"], q["fs"], q["ap"], q["as"], analog=True)
    for family, (order, wn) in (("elliptic", ellip), ("inverse_chebyshev", cheb)):
        got = ours[family]
        if order > 12:
            check(got is None, f"{name}: {family} {got} where scipy needs {order}")
        elif got is None or got["order"] != max(order, 2):
            check(False, f"{name}: {family} {got} where scipy has {order}")
        elif order >= 2:
            check(abs(got["cutoff_hz"] / wn - 1) < 1e-12, f"{name}: {family} cutoff {got}, {wn}")


def main():
    prototypes = [dict(family=f, order=n, ap=ap, cutoff=c, **{"as": a})
                  for f, n, ap, a, c in itertools.product(
                      ["elliptic", "inverse-chebyshev"], ORDERS, RIPPLES, ATTENUATIONS, CUTOFFS)]
    orders = [dict(fp=fp, ap=ap, fs=fp * ratio, **{"as": a})
              for fp, ratio, ap, a in itertools.product(
                  [1.0, 20e3], [1.02, 1.1, 1.3, 1.5, 2, 3.7, 10], RIPPLES + [6], ATTENUATIONS)]
    orders.append({"fp": 20e3, "ap": 0.5, "fs": 40e3, "as": 60})
    run = subprocess.run([sys.argv[1]], input=json.dumps({"prototypes": prototypes,
                                                          "orders": orders}),
                         capture_output=True, text=True, check=True)
    out = json.loads(run.stdout)
    made = {tuple(r.values()): ours for r, ours in zip(prototypes, out["prototypes"])}
    for r, ours in zip(prototypes, out["prototypes"]):
        check_prototype(r, ours, made[tuple(dict(r, cutoff=SCIPY_CUTOFF[r["family"]]).values())])
        if r["family"] == "elliptic" and r["cutoff"] == "pass-band-edge":
            # Full precision: Orfanidis' poles and zeros at 40 digits.
            exact = mpmath_elliptic(r["order"], r["ap"], r["as"])
            values = [mp.mpc(*map(mp.mpf, p)) for p in ours["poles"]] + \
                [mp.mpf(x) for x in ours["zeros"]]
            for value, ref in zip(values, exact[0] + exact[1]):
                check(abs(value - ref) <= 1e-17 * abs(ref), f"{r}: {value} against {ref}")
    for q, ours in zip(orders, out["orders"]):
        check_orders(q, ours)
    example = out["orders"][-1]
    check(example["elliptic"]["order"] == 5 and example["inverse_chebyshev"]["order"] == 7,
          f"fp 20 kHz, Ap 0.5 dB, fs 40 kHz, As 60 dB: {example}")
    print(f"{len(prototypes)} prototypes and {len(orders)} requirements against scipy and "
          f"mpmath: {len(failures)} differences")
    for failure in failures[:40]:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
