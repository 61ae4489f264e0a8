#!/usr/bin/env python3
"""Independent reference calculation of a ball screw sizing.

Written from the engineering formulas of the ball screw drive, not from the
C++ code; the numbers it prints are the expected values of BallScrewTest.
Run by hand:  python3 tests/data/ballscrew_reference.py [--memo]
(--memo writes the expected process text and report lines of the defaults.)
The motor data come from motor_catalogue.md (the documented catalogue).
"""
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
FOOT, POUND, POUND_FORCE = 0.3048, 0.45359237, 4.4482216152605  # m, kg, N (exact)
TORQUE_MI = 1 / (POUND_FORCE * FOOT)  # 1 N.m in lbf.ft
INERTIA_MI = 1 / (POUND * FOOT ** 2)  # 1 kg*m^2 in lb*ft^2
# The imperial calculation is the metric one in other units: a weight is the
# mass times 9.8 m/s^2, lb*ft^2 x rad/s^2 becomes lbf.ft, lbf.ft becomes J.
G_MI = 9.8 * POUND / POUND_FORCE
TORQUE_FACTOR_MI = POUND * FOOT ** 2 / (POUND_FORCE * FOOT)
ENERGY_FACTOR_MI = POUND_FORCE * FOOT


def motors(unit_system):
    rows = []
    for line in open(os.path.join(HERE, "motor_catalogue.md"), encoding="utf-8"):
        if not line.startswith("|"):
            continue
        c = [x.strip().strip('"') for x in line.strip().strip("|").split("|")]
        jm, ttyp, tmax = float(c[4]), float(c[5]), float(c[6])
        if unit_system == 2:
            jm, ttyp, tmax = jm * INERTIA_MI, ttyp * TORQUE_MI, tmax * TORQUE_MI
        rows.append(dict(model=c[1], series=c[2], watt=int(c[3]), jm=jm, ttyp=ttyp, tmax=tmax,
                         ep=float(c[7]), pbr=float(c[8]), nmax=float(c[9])))
    return rows


def fmt(x):
    """General format with 15 significant digits, exponent as 6.18E-5."""
    if x == 0:
        return "0"
    t = "%.15g" % x
    if "e" in t:
        m, e = t.split("e")
        t = m + "E" + str(int(e))
    return t


def size(p, unit_system, ratio_max=15.0):
    g = 9.8 if unit_system == 1 else G_MI
    out = {}
    dS = p["PB"] * p["RN"] * p["RM"]
    dP = 0.0001 * dS
    tR = 3 / 70
    tE = p["S"] / p["V"] * 60 - (p["tA"] + p["tD"]) * 0.5
    tM = p["tA"] + tE + p["tD"] + tR
    tP = tM + p["tS"]
    JB = p["DB"] ** 4 * (math.pi * p["LB"] * p["rho"]) * 0.03125
    JF = (dS * 0.15915494309189535) ** 2 * (p["ML"] + p["MT"])
    JL = JF + (p["JS"] + p["JR"] + p["JC"] + JB * p["RN"] ** 2) * p["RM"] ** 2
    friction = (p["MT"] + p["ML"]) * p["mu"] * g
    TL = (friction + p["F"]) * dS * 0.15915494309189535 / p["eta"]
    NV = p["V"] / dS
    out.update(dS=dS, dP=dP, tR=tR, tE=tE, tM=tM, tP=tP, JB=JB, JF=JF, JL=JL, TL=TL, NV=NV)

    ms = motors(unit_system)
    for m in ms:
        m["pass"] = m["nmax"] >= NV
        m["M"] = JL / m["jm"]
        if not m["ttyp"] > TL:
            m["pass"] = False
        if m["M"] > ratio_max:
            m["pass"] = False
    speed_count = sum(1 for m in ms if m["nmax"] >= NV)
    screen_count = sum(1 for m in ms if m["pass"])
    tA, tD = p["tA"], p["tD"]
    k = 1.0 if unit_system == 1 else TORQUE_FACTOR_MI
    c = 1.0 if unit_system == 1 else ENERGY_FACTOR_MI
    for m in ms:
        if not m["pass"]:
            continue
        m["TA"] = (m["jm"] + JL) * 0.1047 * NV / tA * k + TL
        m["TD"] = (m["jm"] + JL) * -0.1047 * NV / tD * k + TL
        m["Trms"] = math.sqrt((m["TA"] ** 2 * tA + TL ** 2 * tE + m["TD"] ** 2 * tD) / tP)
        m["EA"] = NV * 0.5 * m["TA"] * 0.1047 * tA * c
        m["ED"] = NV * 0.5 * m["TD"] * 0.1047 * tD * c
        m["EE"] = NV * TL * 0.1047 * tE * c
        m["ER"] = abs(sum(e for e in (m["EA"], m["ED"], m["EE"]) if e < 0))
        m["Pr"] = (0.9 * m["ER"] - m["ep"]) / tP
        ok = m["ttyp"] > m["Trms"] and abs(m["TA"]) < m["tmax"] and abs(m["TD"]) < m["tmax"]
        m["need"] = m["Pr"] > m["pbr"]
        m["match"] = ok
    # At most three per series in catalogue order; "Kelvo-R+" only beside a
    # listed motor of 2 kW or more of another series.
    counts, high, listed = {}, False, []
    for i, m in enumerate(ms):
        if not m.get("match"):
            continue
        s = m["series"]
        if counts.get(s, 0) >= 3:
            continue
        counts[s] = counts.get(s, 0) + 1
        if s == "Kelvo-R+":
            if not high:
                continue
        elif m["watt"] >= 2000:
            high = True
        listed.append(i)
    out.update(speed_count=speed_count, screen_count=screen_count, listed=listed)
    return out, ms


def report(name, p, unit_system):
    out, ms = size(p, unit_system)
    print("==", name)
    for k in ("dS", "dP", "tR", "tE", "tM", "tP", "JB", "JF", "JL", "TL", "NV"):
        print("  %-3s %-22s %r" % (k, fmt(out[k]), out[k]))
    print("  speed pass", out["speed_count"], " screening pass", out["screen_count"])
    for i in out["listed"]:
        m = ms[i]
        print("  match row %2d %-9s %-6s TA=%r TD=%r Trms=%r Pr=%r ER=%r need=%s" %
              (i, m["series"], m["model"], m["TA"], m["TD"], m["Trms"], m["Pr"], m["ER"], m["need"]))
    return out, ms


DEFAULTS = dict(PB=0.005, RN=1, RM=1, V=10, S=0.2, F=0, rho=7870, mu=0.1, eta=0.85, tA=0.257,
                tD=0.257, tS=0, ML=5, MT=5, LB=0.5, DB=0.02, JR=0, JC=0, JS=0)

# SI: a handling axis with a 20 mm lead screw (32 mm x 1.5 m, steel), 150 kg
# load on a 60 kg table, 1 m/sec over a 100 cm stroke, 100 N process force,
# coupling 1.2 kg*cm^2. Typed values with the unit factors of their units.
SI_CASE = dict(PB=20 * 0.001, RN=1, RM=1, V=1 * 60, S=100 * 0.01, F=100, rho=7870, mu=0.1, eta=0.9,
               tA=0.15, tD=0.15, tS=0.2, ML=150, MT=60, LB=1500 * 0.001, DB=32 * 0.001, JR=0,
               JC=1.2 * 0.0001, JS=0)

# MI: a 0.5 inch lead screw (1.25 inch x 40 inch, steel 0.284 lb/inch^3),
# 200 lb load on an 80 lb table, 150 ft/min over a 20 inch stroke, 20 lb
# external force, coupling 0.0005 lb*ft^2.
MI_CASE = dict(PB=0.5 * (1 / 12), RN=1, RM=1, V=150, S=20 * (1 / 12), F=20, rho=0.284 * 1728, mu=0.1,
               eta=0.9, tA=0.1, tD=0.1, tS=0.2, ML=200, MT=80, LB=40 * (1 / 12), DB=1.25 * (1 / 12), JR=0,
               JC=0.0005, JS=0)

SEP = "-" * 57


def default_memo():
    """The process text of the catalogue defaults, composed from the line
    texts of the ball screw calculation with the numbers of size()."""
    out, ms = size(DEFAULTS, 1)
    lines = ["滾珠導螺桿傳動裝置  Calculation Result of Ball Screw", SEP, "Input OK!",
             SEP, "1. 馬達選轉一圈導螺桿前進距離",
             "  ΔS = PB x 1/RN  = " + fmt(out["dS"]) + "(m/rev)",
             "  ΔP = ΔS / 10000= " + fmt(out["dP"]) + "(m/pulse)",
             SEP, "2. 加減速度時間計算",
             "  tR = 3 / KP = " + fmt(out["tR"]) + " (s)",
             "  tE = S/V - (tA+tD)/2 = " + fmt(out["tE"]) + " (s)",
             "  tM = tA + tE + tD + tR = " + fmt(out["tM"]) + " (s)",
             "  tP = tM + tS = " + fmt(out["tP"]) + " (s)",
             SEP, "3. 負載端相對於馬達端之轉動慣量計算",
             "  JB = π x LB x ρ x DB^4 / 32 = " + fmt(out["JB"]) + "(kg*m^2)",
             "  JF = ( ML + MT ) x (ΔS/2π)^2 = " + fmt(out["JF"]) + "(kg*m^2)",
             "  JL = JF + ( JS + JR + JC + JB x (1/RN)^2 ) = " + fmt(out["JL"]) + "(kg*m^2)",
             SEP, "4. 外力與摩擦力換算成馬達端等效力矩",
             "  TL = ( F + μ x ( MT + ML ) x g ) x ΔS/2π x 1/η = " + fmt(out["TL"]) + "(N.m)"]
    report = list(lines)
    report.remove("Input OK!")
    lines += [SEP, "5. 馬達最高轉速", "  NV = V / ΔS = " + fmt(out["NV"]) + "(rpm)"]
    n = 0
    for m in ms:
        if m["nmax"] >= out["NV"]:
            n += 1
            lines.append("    (V)%d : %s, %sRPM" % (n, m["model"], fmt(m["nmax"])))
    lines.append("     Total%dSets" % n)
    lines += [SEP, "6. Select Motors", "   第一階段篩選符合", "                      Ttyp > TL",
              "                      max m > JL/JM  (max m=15:馬達慣量比)"]
    n = 0
    for m in ms:
        if m["pass"]:
            n += 1
            lines.append("    %d : %s, m=%s" % (n, m["model"], fmt(m["M"])))
    lines.append("     Total%dSets" % n)
    lines += [SEP, "7. 馬達加減速度最大扭矩計算", SEP, "8. 單一行程扭力均方根值", SEP, "9. 伺服回生能量計算"]
    lines += ["  ", "=" * 34 + "  ", "Suggest Maches : Total  %d Sets" % len(out["listed"])]
    return lines, report


if __name__ == "__main__":
    import sys
    if len(sys.argv) > 1 and sys.argv[1] == "--memo":
        memo, report_lines = default_memo()
        open(os.path.join(HERE, "ballscrew_default_memo.txt"), "w", encoding="utf-8").write("\n".join(memo) + "\n")
        open(os.path.join(HERE, "ballscrew_default_report.txt"), "w", encoding="utf-8").write(
            "\n".join(report_lines) + "\n")
    else:
        report("defaults (SI)", DEFAULTS, 1)
        report("SI case", SI_CASE, 1)
        report("MI case", MI_CASE, 2)
