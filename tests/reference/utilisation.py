#!/usr/bin/env python3
"""Independent utilisation figures for the cases of mechanisms.py: for every
motor, how much of each limit the axis uses, worked out from the reference
calculation's figures (not from the program):

  peak torque   max |T| of the peak torques (TA, TD; the elevator's TMAU,
                TMAD, TMDU, TMDD) / Tmax
  RMS torque    Trms / Ttyp
  speed         NV / Nmax
  inertia ratio JL/JM / 15 (the built-in bound)
  regeneration  Pr / Pbr of the drive (0 when Pr <= 0; infinite when the
                drive has no resistor and Pr > 0)

The margin is 1 - fraction; a motor's smallest margin is the smallest of its
judged limits. The torques and the regeneration are judged for the motors
that passed the first screening.

Usage: python3 tests/reference/utilisation.py CASE SYSTEM [ROW ...]
       python3 tests/reference/utilisation.py --failures
"""

import math
import sys

import mechanisms as ref

INF = float("inf")


def fraction(demand, bound):
    if demand <= 0:
        return 0.0
    if bound <= 0:
        return INF
    return demand / bound


def utilisation(name, system, e, res):
    m = e["motor"]
    _, ttyp, tmax = m.in_system(system == "MI")
    u = {"speed": fraction(res["NV"], m.nmax), "inertiaRatio": fraction(e["dM"], ref.MAX_RATIO)}
    if e["first"]:
        names = ("TMAU", "TMAD", "TMDU", "TMDD") if name == "Elevator" else ("TA", "TD")
        peak = max(abs(e[k]) for k in names)
        u["peakTorque"] = fraction(peak, tmax)
        u["rmsTorque"] = fraction(e["Trms"], ttyp)
        u["regeneration"] = fraction(e["Pr"], m.pbr)
    u["smallestMargin"] = min(1 - f for f in u.values())
    return u


def show(name, system, rows):
    _, res, motors = ref.run(name, system)
    for row in rows:
        u = utilisation(name, system, motors[row], res)
        print(f"{name} {system} [{row}] {motors[row]['motor'].model} {motors[row]['motor'].drive}: " +
              ", ".join(f"{k}={v!r}" for k, v in u.items()))


def failures():
    """For each limit, the motors of each case that exceed it."""
    for name in ref.CASES:
        for system in ("SI", "MI"):
            _, res, motors = ref.run(name, system)
            found = {}
            for e in motors:
                for k, v in utilisation(name, system, e, res).items():
                    if k != "smallestMargin" and v >= 1:
                        found.setdefault(k, []).append(e["motor"].row)
            print(f"{name} {system}: " + "; ".join(f"{k}: {v[:6]}" for k, v in found.items()))


if __name__ == "__main__":
    if sys.argv[1:2] == ["--failures"]:
        failures()
    else:
        show(sys.argv[1], sys.argv[2], [int(r) for r in sys.argv[3:]])
