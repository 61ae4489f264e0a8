#!/usr/bin/env python3
"""Independent reference calculation for six mechanisms of the sizing engine:
rack and pinion, roll feed, rotary table, wheel cart, conveyor and elevator.

Each mechanism has one realistic machine-axis case in SI and one in MI. The
script takes the inputs as an engineer types them (mm, kg, m/min, ... or inch,
lb, ft/min, ...), converts them to the calculation's base units, works out
every result item, screens the 90 catalogue motors and evaluates peak torques,
RMS torque, regenerative energies and power, the final checks and the
suggested matches.

It is written from the engineering formulas, not from the program, and is the
source of the expected numbers in tests/core/<Mechanism>Test.cpp.

Cross-check: every MI case is also converted back to SI inputs (exact factors)
and run through the SI formulas; the MI results converted to SI must agree
within 1E-12: the imperial calculation is the same physical model (a weight
is the mass times 9.8 m/s^2 in both systems) with exact conversions.

Usage: python3 tests/reference/mechanisms.py [--motors]
"""

import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
MOTOR_TABLE = os.path.join(HERE, "..", "data", "motor_catalogue.md")

PI = math.pi
G = 9.8
KW = 0.1047                 # rpm -> rad/s as the tool counts it
INCH = 0.0254               # m
FOOT = 0.3048               # m
POUND = 0.45359237          # kg
POUND_FORCE = 4.4482216152605  # N
G_MI = G * POUND / POUND_FORCE           # lbf per lb of mass under g = 9.8 m/s^2
MI_TORQUE = POUND * FOOT ** 2 / (POUND_FORCE * FOOT)  # lb.ft^2 * rad/s^2 -> lbf.ft
MI_ENERGY = POUND_FORCE * FOOT           # lbf.ft -> J
TR = 3.0 / 70.0
ETA_M = 0.9                 # regeneration efficiency: default, never an input
MAX_RATIO = 15.0

TORQUE_SI_TO_MI = 1 / (POUND_FORCE * FOOT)
INERTIA_SI_TO_MI = 1 / (POUND * FOOT ** 2)


def fmt(x):
    """The tool's number text: 15 significant digits, shortest form, E-notation
    below 1E-4 and from 1E15 without leading exponent zeros."""
    if x == 0:
        return "0"
    s = "%.15g" % x
    if "e" in s:
        mant, exp = s.split("e")
        sign = "-" if exp[0] == "-" else ""
        exp = exp.lstrip("+-").lstrip("0") or "0"
        s = mant + "E" + sign + exp
    return s


# --------------------------------------------------------------------------
# motors


class Motor:
    def __init__(self, row, model, drive, watt, jm, ttyp, tmax, ep, pbr, nmax):
        self.row, self.model, self.drive, self.watt = row, model, drive, watt
        self.jm_si, self.ttyp_si, self.tmax_si = jm, ttyp, tmax
        self.ep, self.pbr, self.nmax = ep, pbr, nmax

    def in_system(self, mi):
        if mi:
            return (self.jm_si * INERTIA_SI_TO_MI, self.ttyp_si * TORQUE_SI_TO_MI,
                    self.tmax_si * TORQUE_SI_TO_MI)
        return self.jm_si, self.ttyp_si, self.tmax_si


def load_motors():
    motors = []
    with open(MOTOR_TABLE, encoding="utf-8") as f:
        for line in f:
            if not line.startswith("|"):
                continue
            cells = [c.strip().strip('"') for c in line.strip().strip("|").split("|")]
            row, model, drive = int(cells[0]), cells[1], cells[2]
            watt = int(cells[3])
            jm, ttyp, tmax, ep, pbr, nmax = (float(c) for c in cells[4:10])
            motors.append(Motor(row, model, drive, watt, jm, ttyp, tmax, ep, pbr, nmax))
    assert len(motors) == 90
    return motors


MOTORS = load_motors()


# --------------------------------------------------------------------------
# input units -> base units

SI_FACTORS = {"mm": 0.001, "cm": 0.01, "g": 0.001, "min": 60.0, "m/sec": 60.0,
              "cm/min": 0.01, "cm/sec": 0.6, "kg/cm^3": 1e6, "kg*cm^2": 1e-4}
MI_FACTORS = {"inch": 1.0 / 12.0, "lb/inch^3": 1728.0}


def to_base(inputs, mi):
    table = MI_FACTORS if mi else SI_FACTORS
    return {k: v * table.get(u, 1.0) for k, (v, u) in inputs.items()}


# --------------------------------------------------------------------------
# shared steps


def motion_times(p, elevator=False):
    r = {}
    r["tR"] = TR
    r["tE"] = p["S"] / p["V"] * 60 - (p["tA"] + p["tD"]) * 0.5
    r["tM"] = p["tA"] + r["tE"] + p["tD"] + r["tR"]
    r["tP"] = (r["tM"] + p["tS"]) * (2 if elevator else 1)
    return r


def matches(passing):
    """Suggested matches: at most three per series; a 'Kelvo-R+' motor counts
    against its series but is shown only after a listed motor of another
    series has 2000 W or more."""
    count = {s: 0 for s in ("Kelvo-R", "Kelvo-T", "Kelvo-RT", "Kelvo-R+", "Kelvo-R5", "Kelvo-T5")}
    high = False
    shown = []
    for m in passing:
        if m.drive not in count or count[m.drive] >= 3:
            continue
        count[m.drive] += 1
        if m.drive == "Kelvo-R+":
            if high:
                shown.append(m)
        else:
            shown.append(m)
            if m.watt >= 2000:
                high = True
    return shown


def evaluate_motors(res, p, mi, rollfeed=False):
    """Sections 5 to 9 and the final checks for mechanisms 2 to 6."""
    JL, TL, NV = res["JL"], res["TL"], res["NV"]
    tA, tD, tE, tP = p["tA"], p["tD"], res["tE"], res["tP"]
    k = MI_TORQUE if mi else 1.0
    c = MI_ENERGY if mi else 1.0
    out = []
    for m in MOTORS:
        jm, ttyp, tmax = m.in_system(mi)
        e = {"motor": m, "speed_ok": m.nmax >= NV}
        e["dM"] = JL / jm
        e["torque_ok"] = ttyp > TL
        e["ratio_ok"] = e["dM"] <= MAX_RATIO
        e["first"] = e["speed_ok"] and e["torque_ok"] and e["ratio_ok"]
        if e["first"]:
            TA = (jm + JL) * KW * NV / tA * k + TL
            TD = (jm + JL) * (-KW) * NV / tD * k + TL
            s = TA ** 2 * tA + TL ** 2 * tE + TD ** 2 * tD
            if rollfeed:
                s += res["TF"] ** 2 * tA
            Trms = math.sqrt(s / tP)
            EA = NV * 0.5 * TA * KW * tA * c
            ED = NV * 0.5 * TD * KW * tD * c
            EE = NV * TL * KW * tE * c
            ER = abs(sum(x for x in (EA, ED, EE) if x < 0))
            Pr = (ETA_M * ER - m.ep) / tP
            e.update(TA=TA, TD=TD, Trms=Trms, EA=EA, ED=ED, EE=EE, ER=ER, Pr=Pr)
            e["final"] = ttyp > Trms and abs(TA) < tmax and abs(TD) < tmax
            e["needRes"] = Pr > m.pbr
        else:
            e["final"] = False
        out.append(e)
    return out


def evaluate_elevator(res, p, mi):
    JL, NV = res["JL"], res["NV"]
    TUP, TDN, TW = res["TUP"], res["TDN"], res["TW"]
    tA, tD, tE, tP, tR, tS = p["tA"], p["tD"], res["tE"], res["tP"], res["tR"], p["tS"]
    k = MI_TORQUE if mi else 1.0
    c = MI_ENERGY if mi else 1.0
    out = []
    for m in MOTORS:
        jm, ttyp, tmax = m.in_system(mi)
        e = {"motor": m, "speed_ok": m.nmax >= NV}
        e["dM"] = JL / jm
        e["torque_ok"] = ttyp > TUP and ttyp > TDN
        e["ratio_ok"] = e["dM"] <= MAX_RATIO
        e["first"] = e["speed_ok"] and e["torque_ok"] and e["ratio_ok"]
        # peak torques and energies for every motor, RMS for candidates
        acc = (jm + JL) * KW * NV / tA * k
        dec = (jm + JL) * (-KW) * NV / tD * k
        TMAU, TMAD, TMDU, TMDD = acc + TUP, dec + TUP, acc + TDN, dec + TDN
        EAU = NV * 0.5 * TMAU * KW * tA * c
        EAD = NV * 0.5 * TMAD * KW * tD * c
        EAE = NV * TUP * KW * tE * c
        EDU = NV * 0.5 * TMDU * KW * tA * c
        EDD = NV * 0.5 * TMDD * KW * tD * c
        EDE = NV * TDN * KW * tE * c
        ER = abs(sum(x for x in (EAU, EAD, EAE, EDU, EDD, EDE) if x < 0))
        Pr = (ETA_M * ER - m.ep) / tP
        e.update(TMAU=TMAU, TMAD=TMAD, TMDU=TMDU, TMDD=TMDD, EAU=EAU, EAD=EAD, EAE=EAE,
                 EDU=EDU, EDD=EDD, EDE=EDE, ER=ER, Pr=Pr)
        if e["first"]:
            s = ((TMAU ** 2 + TMDU ** 2) * tA + (TMAD ** 2 + TMDD ** 2) * tD
                 + (TUP ** 2 + TDN ** 2) * tE + TW ** 2 * (2 * tR + 2 * tS))
            e["Trms"] = math.sqrt(s / tP)
            e["final"] = (ttyp > e["Trms"] and abs(TMAU) < tmax and abs(TMAD) < tmax
                          and abs(TMDU) < tmax and abs(TMDD) < tmax)
            e["needRes"] = Pr > m.pbr
        else:
            e["final"] = False
        out.append(e)
    return out


# --------------------------------------------------------------------------
# the six mechanisms: results in base units


def rack_and_pinion(p, mi):
    r = {}
    r["dS"] = PI * p["DG"] * p["RN"] * p["RM"]
    r["dP"] = 0.0001 * r["dS"]
    r.update(motion_times(p))
    r["JG"] = PI * p["LG"] * p["rho"] * p["DG"] ** 4 / 32
    r["JF"] = (r["dS"] / (2 * PI)) ** 2 * (p["ML"] + p["MT"])
    # the reducer's inertia counts, the pinion once through the reducer ratio
    r["JL"] = r["JF"] + (p["JS"] + p["JR"] + p["JC"] + r["JG"] * p["RN"] ** 2) * p["RM"] ** 2
    w = p["ML"] + p["MT"]
    r["TL"] = (p["F"] + p["mu"] * w * (G_MI if mi else G)) * r["dS"] / (2 * PI) / p["eta"]
    r["NV"] = p["V"] / r["dS"]
    return r


def roll_feed(p, mi):
    r = {}
    r["dS"] = PI * p["DR"] * p["RN"] * p["RM"]
    r["dP"] = 0.0001 * r["dS"]
    r.update(motion_times(p))
    r["JL"] = (p["JS"] + p["JR"] + p["JC"] + 2 * p["JRO"] * p["RN"] ** 2) * p["RM"] ** 2
    roller_mass = 8 * p["JRO"] / p["DR"] ** 2
    r["TRO"] = (roller_mass * (G_MI if mi else G) + p["FP"]) * p["DS"] * 0.5 * p["mu"]
    r["TL"] = (p["F"] * p["DR"] * 0.5 + r["TRO"]) * p["RN"] * p["RM"] / p["eta"]
    r["TF"] = p["F"] * p["DR"] * 0.5 * p["RN"] * p["RM"] / p["eta"]
    r["NV"] = p["V"] / r["dS"]
    return r


def rotary_table(p, mi):
    r = {}
    r["dS"] = 360 * p["RN"] * p["RM"]        # degrees of the table per motor revolution
    r["dP"] = 0.0001 * r["dS"]
    r.update(motion_times(p))
    r["JT"] = (p["DT"] * 0.5) ** 2 * p["MT"] * 0.5
    r["JML"] = p["DL"] ** 2 * p["ML"] + p["JLI"]
    r["JSH"] = PI * p["rho"] * p["LS"] * p["DS"] ** 4 / 32
    r["JL"] = p["RM"] ** 2 * (p["RN"] ** 2 * (r["JT"] + r["JML"] + r["JSH"]) + p["JS"] + p["JR"] + p["JC"])
    w = (p["MT"] + p["ML"]) * (G_MI if mi else G)
    r["TL"] = w * p["mu"] * p["DF"] * 0.5 * p["RN"] * p["RM"] / p["eta"]
    r["NV"] = p["V"] / r["dS"]
    return r


def wheel_cart(p, mi):
    r = {}
    r["dS"] = PI * p["DO"] * p["RN"] * p["RM"]
    r["dP"] = 0.0001 * r["dS"]
    r.update(motion_times(p))
    r["JF"] = (r["dS"] / (2 * PI)) ** 2 * (p["ML"] + p["MC"])
    r["JW"] = (p["DO"] ** 2 + p["DI"] ** 2) * p["MW"] / 8 * p["WN"]
    r["JL"] = p["RM"] ** 2 * (p["RN"] ** 2 * r["JW"] + p["JS"] + p["JR"] + p["JC"]) + r["JF"]
    # friction mu x W at the axle surface, lever arm DP/2; evaluated left to
    # right as the tool does, so that the 15th digit of the process text agrees
    r["TL"] = ((p["MC"] + p["ML"]) * p["mu"] * (G_MI if mi else G) * p["DP"] * 0.5 * p["RN"] * p["RM"]
               / p["eta"])
    r["NV"] = p["V"] / r["dS"]
    return r


def conveyor(p, mi):
    r = {}
    r["dS"] = PI * p["DR"] * p["RN"] * p["RM"]
    r["dP"] = 0.0001 * r["dS"]
    r.update(motion_times(p))
    r["JF"] = (r["dS"] / (2 * PI)) ** 2 * (p["ML"] + p["MB"])
    r["JL"] = p["RM"] ** 2 * (p["RN"] ** 2 * p["WRN"] * p["JRO"] + p["JS"] + p["JR"] + p["JC"]) + r["JF"]
    a = math.radians(p["theta"])
    g = G_MI if mi else G
    r["TW"] = p["ML"] * g * math.sin(a) * r["dS"] / (2 * PI) / p["eta"]
    r["TF"] = (p["MB"] + p["ML"]) * p["mu"] * g * math.cos(a) * r["dS"] / (2 * PI) / p["eta"]
    r["TL"] = r["TW"] + r["TF"]
    r["NV"] = p["V"] / r["dS"]
    return r


def elevator(p, mi):
    r = {}
    r["dS"] = p["PB"] * p["RN"] * p["RM"]
    r["dP"] = 0.0001 * r["dS"]
    r.update(motion_times(p, elevator=True))
    r["JB"] = PI * p["LB"] * p["rho"] * p["DB"] ** 4 / 32
    r["JF"] = (r["dS"] / (2 * PI)) ** 2 * (p["ML"] + p["MT"] + p["MC"])
    r["JL"] = p["RM"] ** 2 * (p["RN"] ** 2 * r["JB"] + p["JS"] + p["JR"] + p["JC"]) + r["JF"]
    g = G_MI if mi else G
    # left to right as the tool evaluates, for the 15th digit of the texts
    r["TW"] = ((p["MT"] + p["ML"] - p["MC"]) * g + p["F"]) * r["dS"] * 0.15915494309189535
    r["TF"] = ((p["MT"] + p["ML"] + p["MC"]) * g + p["F"]) * p["mu"] * r["dS"] * 0.15915494309189535
    r["TUP"] = (r["TW"] + r["TF"]) / p["eta"]
    d = r["TF"] - r["TW"]
    r["TDN"] = d / p["eta"] if d > 0 else d * p["eta"]
    r["NV"] = p["V"] / r["dS"]
    return r


# --------------------------------------------------------------------------
# the cases, as typed (value, unit); RM and ηm are never inputs (1 and 0.9)

CASES = {
    # Gantry axis: steel pinion 60 mm on a 10:1 planetary gearbox, 130 kg
    # carriage at 45 m/min over 1.5 m.
    "RackAndPinion": (rack_and_pinion, {
        "SI": {"DG": (60, "mm"), "LG": (40, "mm"), "rho": (7870, "kg/m^3"), "RN": (0.1, ""),
               "V": (45, "m/min"), "S": (1500, "mm"), "tA": (0.2, "sec"), "tD": (0.2, "sec"),
               "tS": (0.5, "sec"), "ML": (50, "kg"), "MT": (80, "kg"), "JS": (0, "kg*m^2"),
               "JR": (0.00005, "kg*m^2"), "JC": (0.00002, "kg*m^2"), "F": (0, "N"),
               "mu": (0.05, ""), "eta": (0.9, "")},
        "MI": {"DG": (2.5, "inch"), "LG": (1.5, "inch"), "rho": (0.284, "lb/inch^3"), "RN": (0.1, ""),
               "V": (150, "ft/min"), "S": (60, "inch"), "tA": (0.2, "sec"), "tD": (0.2, "sec"),
               "tS": (0.5, "sec"), "ML": (110, "lb"), "MT": (175, "lb"), "JS": (0, "lb*ft^2"),
               "JR": (0.0012, "lb*ft^2"), "JC": (0.0005, "lb*ft^2"), "F": (0, "lb"),
               "mu": (0.05, ""), "eta": (0.9, "")},
    }),
    # Strip feeder of a press: 80 mm steel rollers (0.00475 kg*m^2 each) on a
    # 5:1 gearbox, 300 mm feed at 60 m/min, 500 N roller pressure, 50 N back
    # tension of the strip.
    "RollFeed": (roll_feed, {
        "SI": {"DR": (80, "mm"), "RN": (0.2, ""), "V": (60, "m/min"), "S": (300, "mm"),
               "tA": (0.08, "sec"), "tD": (0.08, "sec"), "tS": (0.3, "sec"), "JS": (0, "kg*m^2"),
               "JR": (0.00002, "kg*m^2"), "JC": (0.00001, "kg*m^2"), "JRO": (0.00475, "kg*m^2"),
               "F": (50, "N"), "FP": (500, "N"), "DS": (30, "mm"), "mu": (0.02, ""), "eta": (0.9, "")},
        "MI": {"DR": (3, "inch"), "RN": (0.2, ""), "V": (200, "ft/min"), "S": (12, "inch"),
               "tA": (0.08, "sec"), "tD": (0.08, "sec"), "tS": (0.3, "sec"), "JS": (0, "lb*ft^2"),
               "JR": (0.0005, "lb*ft^2"), "JC": (0.0002, "lb*ft^2"), "JRO": (0.1, "lb*ft^2"),
               "F": (11, "lb"), "FP": (110, "lb"), "DS": (1.2, "inch"), "mu": (0.02, ""),
               "eta": (0.9, "")},
    }),
    # Indexing table: 600 mm steel disc of 40 kg, a 20 kg fixture 200 mm off
    # the axis, 50:1 reducer, 90 degree index at 18000 deg/min (50 rpm).
    "RotaryTable": (rotary_table, {
        "SI": {"RN": (0.02, ""), "V": (18000, "deg/min"), "S": (90, "deg"), "tA": (0.1, "sec"),
               "tD": (0.1, "sec"), "tS": (1, "sec"), "rho": (7870, "kg/m^3"), "mu": (0.02, ""),
               "eta": (0.85, ""), "ML": (20, "kg"), "MT": (40, "kg"), "LS": (300, "mm"),
               "DF": (400, "mm"), "DT": (600, "mm"), "DS": (50, "mm"), "DL": (200, "mm"),
               "JLI": (0.05, "kg*m^2"), "JR": (0.0001, "kg*m^2"), "JC": (0.00002, "kg*m^2"),
               "JS": (0, "kg*m^2")},
        "MI": {"RN": (0.02, ""), "V": (18000, "deg/min"), "S": (90, "deg"), "tA": (0.1, "sec"),
               "tD": (0.1, "sec"), "tS": (1, "sec"), "rho": (0.284, "lb/inch^3"), "mu": (0.02, ""),
               "eta": (0.85, ""), "ML": (44, "lb"), "MT": (88, "lb"), "LS": (12, "inch"),
               "DF": (16, "inch"), "DT": (24, "inch"), "DS": (2, "inch"), "DL": (8, "inch"),
               "JLI": (1.2, "lb*ft^2"), "JR": (0.0024, "lb*ft^2"), "JC": (0.0005, "lb*ft^2"),
               "JS": (0, "lb*ft^2")},
    }),
    # AGV: 150 kg cart with 100 kg payload on four 150 mm polyurethane wheels
    # (1.5 kg each, 50 mm bore), 25 mm axles, 20:1 gearbox, 60 m/min over 5 m.
    "WheelCart": (wheel_cart, {
        "SI": {"RN": (0.05, ""), "V": (60, "m/min"), "S": (5000, "mm"), "tA": (1, "sec"),
               "tD": (1, "sec"), "tS": (2, "sec"), "rho": (7870, "kg/m^3"), "mu": (0.05, ""),
               "eta": (0.85, ""), "ML": (100, "kg"), "MC": (150, "kg"), "MW": (1.5, "kg"),
               "DO": (150, "mm"), "DI": (50, "mm"), "DP": (25, "mm"), "WN": (4, ""),
               "JR": (0.00005, "kg*m^2"), "JC": (0.00002, "kg*m^2"), "JS": (0, "kg*m^2")},
        "MI": {"RN": (0.05, ""), "V": (200, "ft/min"), "S": (200, "inch"), "tA": (1, "sec"),
               "tD": (1, "sec"), "tS": (2, "sec"), "rho": (0.284, "lb/inch^3"), "mu": (0.05, ""),
               "eta": (0.85, ""), "ML": (220, "lb"), "MC": (330, "lb"), "MW": (3.3, "lb"),
               "DO": (6, "inch"), "DI": (2, "inch"), "DP": (1, "inch"), "WN": (4, ""),
               "JR": (0.0012, "lb*ft^2"), "JC": (0.0005, "lb*ft^2"), "JS": (0, "lb*ft^2")},
    }),
    # Inclined belt conveyor: 15 degree rise, 100 mm drive roller on a 10:1
    # gearbox, 10 kg belt, 30 kg of goods, two 0.003 kg*m^2 rollers, 60 m/min.
    "Conveyor": (conveyor, {
        "SI": {"RN": (0.1, ""), "V": (60, "m/min"), "S": (2000, "mm"), "tA": (0.3, "sec"),
               "tD": (0.3, "sec"), "tS": (1, "sec"), "theta": (15, "°"), "mu": (0.1, ""),
               "eta": (0.85, ""), "ML": (30, "kg"), "MB": (10, "kg"), "DR": (100, "mm"),
               "JRO": (0.003, "kg*m^2"), "WRN": (2, ""), "JR": (0.00003, "kg*m^2"),
               "JC": (0.00001, "kg*m^2"), "JS": (0, "kg*m^2")},
        "MI": {"RN": (0.1, ""), "V": (200, "ft/min"), "S": (80, "inch"), "tA": (0.3, "sec"),
               "tD": (0.3, "sec"), "tS": (1, "sec"), "theta": (15, "°"), "mu": (0.1, ""),
               "eta": (0.85, ""), "ML": (66, "lb"), "MB": (22, "lb"), "DR": (4, "inch"),
               "JRO": (0.07, "lb*ft^2"), "WRN": (2, ""), "JR": (0.0007, "lb*ft^2"),
               "JC": (0.0002, "lb*ft^2"), "JS": (0, "lb*ft^2")},
    }),
    # Vertical screw axis: 25 mm screw, 10 mm pitch, 800 mm long, direct
    # drive, 20 kg platform with 30 kg load and no counterweight, 15 m/min.
    "Elevator": (elevator, {
        "SI": {"PB": (10, "mm"), "RN": (1, ""), "V": (15, "m/min"), "S": (500, "mm"),
               "tA": (0.15, "sec"), "tD": (0.15, "sec"), "tS": (0.5, "sec"), "DB": (25, "mm"),
               "LB": (800, "mm"), "rho": (7870, "kg/m^3"), "ML": (30, "kg"), "MT": (20, "kg"),
               "MC": (0, "kg"), "F": (0, "N"), "mu": (0.05, ""), "eta": (0.9, ""),
               "JR": (0, "kg*m^2"), "JC": (0.00002, "kg*m^2"), "JS": (0, "kg*m^2")},
        "MI": {"PB": (0.4, "inch"), "RN": (1, ""), "V": (50, "ft/min"), "S": (20, "inch"),
               "tA": (0.15, "sec"), "tD": (0.15, "sec"), "tS": (0.5, "sec"), "DB": (1, "inch"),
               "LB": (32, "inch"), "rho": (0.284, "lb/inch^3"), "ML": (66, "lb"), "MT": (44, "lb"),
               "MC": (0, "lb"), "F": (0, "lb"), "mu": (0.05, ""), "eta": (0.9, ""),
               "JR": (0, "lb*ft^2"), "JC": (0.0005, "lb*ft^2"), "JS": (0, "lb*ft^2")},
    }),
}

# Result items of each mechanism, in base units (SI / MI).
UNITS = {"dS": ("m/rev", "ft/rev"), "dP": ("m/pulse", "ft/pulse"), "NV": ("rpm", "rpm")}
for _k in ("tE", "tR", "tM", "tP"):
    UNITS[_k] = ("s", "s")
for _k in ("JG", "JF", "JL", "JT", "JML", "JSH", "JW", "JB"):
    UNITS[_k] = ("kg*m^2", "lb*ft^2")
for _k in ("TL", "TRO", "TF", "TW", "TUP", "TDN"):
    UNITS[_k] = ("N.m", "lb.ft")


def mi_inputs_as_si(inputs):
    """The MI inputs expressed exactly in SI units (for the cross-check)."""
    out = {}
    for k, (v, u) in inputs.items():
        if u == "inch":
            out[k] = (v * INCH, "m")
        elif u == "lb":
            # masses in lb; forces F and FP in lbf
            out[k] = (v * (POUND_FORCE if k in ("F", "FP") else POUND), "kg" if k not in ("F", "FP") else "N")
        elif u == "ft/min":
            out[k] = (v * FOOT, "m/min")
        elif u == "lb/inch^3":
            out[k] = (v * POUND / INCH ** 3, "kg/m^3")
        elif u == "lb*ft^2":
            out[k] = (v * POUND * FOOT ** 2, "kg*m^2")
        else:
            out[k] = (v, u)
    return out


MI_TO_SI = {"dS": FOOT, "dP": FOOT, "NV": 1, "tE": 1, "tR": 1, "tM": 1, "tP": 1}
for _k in ("JG", "JF", "JL", "JT", "JML", "JSH", "JW", "JB"):
    MI_TO_SI[_k] = 1 / INERTIA_SI_TO_MI
for _k in ("TL", "TRO", "TF", "TW", "TUP", "TDN"):
    MI_TO_SI[_k] = 1 / TORQUE_SI_TO_MI


def run(name, system):
    func, cases = CASES[name]
    mi = system == "MI"
    p = to_base(cases[system], mi)
    p.setdefault("RM", 1.0)
    res = func(p, mi)
    if name == "Elevator":
        motors = evaluate_elevator(res, p, mi)
    else:
        motors = evaluate_motors(res, p, mi, rollfeed=(name == "RollFeed"))
    return p, res, motors


def cross_check(name):
    func, cases = CASES[name]
    _, res_mi, _ = run(name, "MI")
    p = to_base(mi_inputs_as_si(cases["MI"]), False)
    p.setdefault("RM", 1.0)
    if name == "RotaryTable":
        pass  # degrees stay degrees
    res_si = func(p, False)
    worst = 0.0
    for k, v in res_mi.items():
        conv = 1 if (name == "RotaryTable" and k in ("dS", "dP")) else MI_TO_SI[k]
        a, b = v * conv, res_si[k]
        if b != 0:
            worst = max(worst, abs(a / b - 1))
    assert worst < 1e-12, (name, worst)
    return worst


def report(show_motors):
    for name in CASES:
        for system in ("SI", "MI"):
            p, res, motors = run(name, system)
            col = 1 if system == "MI" else 0
            print(f"== {name} {system}")
            for k, v in res.items():
                unit = UNITS[k][col]
                if name == "RotaryTable" and k in ("dS", "dP"):
                    unit = "deg"
                print(f"   {k:4} = {fmt(v):>22}  ({unit})    {v!r}")
            speed = sum(1 for e in motors if e["speed_ok"])
            first = [e for e in motors if e["first"]]
            final = [e["motor"] for e in motors if e["final"]]
            print(f"   speed check: {speed} pass; first screening: {len(first)}; final: {len(final)}")
            shown = matches(final)
            print("   matches: " + ", ".join(f"{m.drive}/{m.model}(row {m.row})" for m in shown))
            needres = [m.row for m in shown if motors[m.row]["needRes"]]
            print(f"   needing a resistor: {needres}")
            if show_motors:
                keys = (("TMAU", "TMAD", "TMDU", "TMDD", "Trms", "EAU", "EAD", "EAE", "EDU", "EDD", "EDE", "ER", "Pr")
                        if name == "Elevator" else ("TA", "TD", "Trms", "EA", "ED", "EE", "ER", "Pr"))
                for e in motors:
                    m = e["motor"]
                    if name == "Elevator" or e["first"]:
                        vals = " ".join(f"{k}={e[k]!r}" for k in keys if k in e)
                        print(f"   [{m.row}] {m.model} {m.drive} m={e['dM']!r} first={e['first']} "
                              f"final={e['final']} {vals}")
        print(f"   MI vs SI cross-check: worst relative difference {cross_check(name):.2e}")


if __name__ == "__main__":
    report("--motors" in sys.argv)


def cpp(name, system, rows):
    """The expected values of one case as C++ initialisers for the tests."""
    p, res, motors = run(name, system)
    item = {"dS": "dS", "dP": "dP", "rho": "Rho"}
    print(f"// {name} {system}")
    print("const ItemValue kResults[] = {")
    for k, v in res.items():
        print(f"    {{P::{item.get(k, k)}, {v!r}}},")
    print("};")
    keys = (("TMAU", "TMAD", "TMDU", "TMDD", "Trms", "EAU", "EAD", "EAE", "EDU", "EDD", "EDE", "ER", "Pr")
            if name == "Elevator" else ("TA", "TD", "Trms", "EA", "ED", "EE", "ER", "Pr"))
    print("const MotorValues kMotors[] = {")
    for r in rows:
        e = motors[r]
        vals = ", ".join(repr(e.get(k, 0.0)) for k in keys)
        print(f"    {{{r}, {e['dM']!r}, {{{vals}}}, {str(e.get('needRes', False)).lower()}}},")
    print("};")
    final = [e["motor"] for e in motors if e["final"]]
    print("const int kMatches[] = {" + ", ".join(str(m.row) for m in matches(final)) + "};")
