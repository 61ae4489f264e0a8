#!/usr/bin/env python3
"""Writes the seven mechanism drawings Mechanism1.svg ... Mechanism7.svg.

Every drawing uses the same drive train (motor, reducer, coupling, coupled
shaft) drawn by one function, the same line weights and the same palette, so
the seven pages read as one set. The parts that carry a hot spot in the
program, and their labels, get ids ("part-reducer", "label-JR", ...); the
window test checks that each hot spot of ui/MechanismPage.cpp covers them.

Run it after changing a drawing:  python3 icons/src/mechanisms.py
With --spots it also prints the hot spot rectangles (drawing coordinates)
for the table in ui/MechanismPage.cpp.

The drawings use SVG Tiny features only (no markers, no CSS), which Qt SVG
draws directly.
"""

import math
import os
import sys

W, H = 480, 360

INK = "#2e3440"  # outlines
THIN = "#6b7280"  # hatching, thin lines
CENTRE = "#8a919c"  # centre lines
DIM = "#2b5797"  # dimensions and inertia labels
LOAD = "#9a4a3c"  # forces and motion
FILL_MOTOR = "#cfd6de"
FILL_REDUCER = "#ded6c6"
FILL_COUPLING = "#c8d5c6"
FILL_ELASTIC = "#8e9c89"
FILL_SHAFT = "#eef0f3"
FILL_PART = "#e4e8ed"
FILL_DARK = "#b9c1cb"
FILL_LOAD = "#ece3d3"
FILL_GROUND = "#d9dce1"

FONT = 'font-family="DejaVu Sans" font-weight="bold"'

# Advance widths (em) of DejaVu Sans Bold, for the label hot spots.
ADVANCE = {
    "J": 0.37, "R": 0.77, "S": 0.72, "C": 0.73, "O": 0.85, "N": 0.84, "1": 0.70, "/": 0.37,
}


def f(v):
    return ("%.2f" % v).rstrip("0").rstrip(".")


class Drawing:
    def __init__(self):
        self.items = []
        self.spots = {}  # key -> (x, y, w, h)

    def add(self, s):
        self.items.append(s)

    def svg(self):
        head = (
            '<svg xmlns="http://www.w3.org/2000/svg" version="1.2" baseProfile="tiny" '
            'width="%d" height="%d" viewBox="0 0 %d %d">\n' % (W, H, W, H)
        )
        body = '<rect x="0" y="0" width="%d" height="%d" fill="#ffffff"/>\n' % (W, H)
        return head + body + "\n".join(self.items) + "\n</svg>\n"

    # Primitives -------------------------------------------------------------
    def rect(self, x, y, w, h, fill=FILL_PART, stroke=INK, sw=1.4, rx=0, extra="", id=None):
        ida = ' id="%s"' % id if id else ""
        rxa = ' rx="%s"' % f(rx) if rx else ""
        self.add(
            '<rect%s x="%s" y="%s" width="%s" height="%s"%s fill="%s" stroke="%s" stroke-width="%s"%s/>'
            % (ida, f(x), f(y), f(w), f(h), rxa, fill, stroke, f(sw), extra)
        )

    def line(self, x1, y1, x2, y2, stroke=INK, sw=1.4, dash=None):
        d = ' stroke-dasharray="%s"' % dash if dash else ""
        self.add(
            '<line x1="%s" y1="%s" x2="%s" y2="%s" stroke="%s" stroke-width="%s" stroke-linecap="round"%s/>'
            % (f(x1), f(y1), f(x2), f(y2), stroke, f(sw), d)
        )

    def centre(self, x1, y1, x2, y2):
        self.line(x1, y1, x2, y2, CENTRE, 0.8, "12 3 2 3")

    def path(self, d, fill="none", stroke=INK, sw=1.4, extra=""):
        self.add('<path d="%s" fill="%s" stroke="%s" stroke-width="%s" stroke-linejoin="round"%s/>'
                 % (d, fill, stroke, f(sw), extra))

    def circle(self, cx, cy, r, fill=FILL_PART, stroke=INK, sw=1.4, id=None):
        ida = ' id="%s"' % id if id else ""
        self.add('<circle%s cx="%s" cy="%s" r="%s" fill="%s" stroke="%s" stroke-width="%s"/>'
                 % (ida, f(cx), f(cy), f(r), fill, stroke, f(sw)))
        if id:
            self.spots[id] = (cx - r - 1, cy - r - 1, 2 * r + 2, 2 * r + 2)

    def text(self, x, y, s, colour=DIM, size=13, anchor="middle", id=None, spot=None):
        ida = ' id="%s"' % id if id else ""
        self.add('<text%s x="%s" y="%s" %s font-size="%d" fill="%s" text-anchor="%s">%s</text>'
                 % (ida, f(x), f(y), FONT, size, colour, anchor, s))
        if spot:
            w = sum(ADVANCE.get(c, 0.75) for c in s) * size
            left = {"middle": x - w / 2, "start": x, "end": x - w}[anchor]
            sw = max(w + 8, 24)
            self.spots[spot] = (left + w / 2 - sw / 2, y - size - 3, sw, size + 8)

    def head(self, x, y, angle, colour, size=8):
        # Filled arrow head with its tip at (x, y), pointing along angle (radians).
        a = 0.38
        p1 = (x - size * math.cos(angle - a), y - size * math.sin(angle - a))
        p2 = (x - size * math.cos(angle + a), y - size * math.sin(angle + a))
        self.add('<path d="M%s,%s L%s,%s L%s,%s Z" fill="%s" stroke="none"/>'
                 % (f(x), f(y), f(p1[0]), f(p1[1]), f(p2[0]), f(p2[1]), colour))

    def arrow(self, x1, y1, x2, y2, colour=LOAD, sw=2.0):
        ang = math.atan2(y2 - y1, x2 - x1)
        self.line(x1, y1, x2 - 5 * math.cos(ang), y2 - 5 * math.sin(ang), colour, sw)
        self.head(x2, y2, ang, colour, 10)

    def dim(self, x1, y1, x2, y2, colour=DIM, outside=False):
        # Dimension line with arrow heads at both ends (outside for small ones).
        ang = math.atan2(y2 - y1, x2 - x1)
        if outside:
            c, s = math.cos(ang), math.sin(ang)
            self.line(x1 - 14 * c, y1 - 14 * s, x2 + 14 * c, y2 + 14 * s, colour, 0.9)
            self.head(x1, y1, ang, colour, 7)
            self.head(x2, y2, ang + math.pi, colour, 7)
        else:
            self.line(x1, y1, x2, y2, colour, 0.9)
            self.head(x1, y1, ang + math.pi, colour, 7)
            self.head(x2, y2, ang, colour, 7)

    def ext(self, x1, y1, x2, y2):
        self.line(x1, y1, x2, y2, DIM, 0.6)

    def leader(self, x1, y1, x2, y2):
        self.line(x1, y1, x2, y2, DIM, 0.7)
        self.circle(x2, y2, 1.8, DIM, "none", 0)

    def hatch(self, x, y, w, h, step=7):
        # Ground: a band with hatching below its top edge.
        self.rect(x, y, w, h, FILL_GROUND, "none", 0)
        i = x
        while i < x + w:
            x2 = min(i + h, x + w)
            self.line(i, y + h, x2, y + h - (x2 - i), THIN, 0.7)
            i += step
        self.line(x, y, x + w, y, INK, 1.6)

    def gear(self, cx, cy, r, teeth, fill=FILL_PART, id=None, depth=4):
        pts = []
        n = teeth * 4
        for k in range(n):
            a = 2 * math.pi * k / n
            rr = r + depth / 2 if (k % 4) in (1, 2) else r - depth / 2
            pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
        d = "M" + " L".join("%s,%s" % (f(p[0]), f(p[1])) for p in pts) + " Z"
        ida = ' id="%s"' % id if id else ""
        self.add('<path%s d="%s" fill="%s" stroke="%s" stroke-width="1.2" stroke-linejoin="round"/>'
                 % (ida, d, fill, INK))


# The drive train -----------------------------------------------------------
# Local coordinates: the axis runs along +x from the motor's rear end (x = 0)
# to the end of the coupled shaft (x = 160 + shaft), centred on y = 0.
MOTOR = (0, -22, 64, 44)
REDUCER = (78, -24, 44, 48)
OUT_SHAFT = (122, -5, 10, 10)
COUPLING = (132, -13, 28, 26)


def drive(d, ox, oy, direction, shaft, prefix="drive"):
    """Draws the drive train; returns the world rectangles of its parts."""
    # SVG matrix(a b c d e f): x' = a*x + c*y + e, y' = b*x + d*y + f
    if direction == "right":
        mat = (1, 0, 0, 1)
    elif direction == "left":
        mat = (-1, 0, 0, 1)
    elif direction == "down":
        mat = (0, 1, -1, 0)
    else:  # up
        mat = (0, -1, 1, 0)

    def world(r):
        x, y, w, h = r
        pts = [(x, y), (x + w, y), (x, y + h), (x + w, y + h)]
        xs = [mat[0] * px + mat[2] * py + ox for px, py in pts]
        ys = [mat[1] * px + mat[3] * py + oy for px, py in pts]
        return (min(xs), min(ys), max(xs) - min(xs), max(ys) - min(ys))

    d.add('<g transform="matrix(%s %s %s %s %s %s)">' % (mat[0], mat[1], mat[2], mat[3], f(ox), f(oy)))
    # Motor: finned body, terminal box, flange, shaft end.
    d.add('<g id="part-motor">')
    d.rect(18, -30, 24, 8, FILL_DARK, sw=1.2)
    d.rect(0, -22, 64, 44, FILL_MOTOR, rx=3)
    for x in range(9, 58, 7):
        d.line(x, -22, x, 22, THIN, 0.8)
    d.rect(64, -27, 6, 54, FILL_DARK)
    d.rect(70, -4, 8, 8, FILL_SHAFT, sw=1.2)
    d.add("</g>")
    # Reducer: housing with its gear pair.
    d.add('<g id="part-reducer">')
    d.rect(78, -24, 44, 48, FILL_REDUCER, rx=2)
    d.line(84, -24, 84, 24, THIN, 0.8)
    d.line(116, -24, 116, 24, THIN, 0.8)
    d.circle(96, -7, 9, "none", INK, 1.0)
    d.circle(104, 10, 6, "none", INK, 1.0)
    d.add("</g>")
    d.add('<g id="part-outshaft">')
    d.rect(122, -5, 10, 10, FILL_SHAFT, sw=1.2)
    d.add("</g>")
    # Coupling: two hubs and the elastic element between them.
    d.add('<g id="part-coupling">')
    d.rect(132, -13, 11, 26, FILL_COUPLING, sw=1.2)
    d.rect(143, -9, 6, 18, FILL_ELASTIC, sw=1.0)
    d.rect(149, -13, 11, 26, FILL_COUPLING, sw=1.2)
    d.add("</g>")
    d.add('<g id="part-shaft">')
    d.rect(160, -5, shaft, 10, FILL_SHAFT, sw=1.2)
    d.add("</g>")
    d.add("</g>")
    d.centre(*_axis(mat, ox, oy, -6, 166 + shaft))

    parts = {
        "motor": world(MOTOR),
        "reducer": world(REDUCER),
        "outshaft": world(OUT_SHAFT),
        "coupling": world(COUPLING),
        "shaft": world((160, -5, shaft, 10)),
    }
    for key, r in parts.items():
        d.spots["part-" + key] = pad(r, key, direction in ("left", "right"))
    return parts


def _axis(mat, ox, oy, x1, x2):
    return (mat[0] * x1 + ox, mat[1] * x1 + oy, mat[0] * x2 + ox, mat[1] * x2 + oy)


def pad(r, key, along_x=True):
    x, y, w, h = r
    # Thin parts get a spot a mouse can hit: grown across the axis only, so
    # neighbouring parts along the axis keep spots that do not overlap.
    minimum = 16
    if along_x and h < minimum:
        y -= (minimum - h) / 2
        h = minimum
    if not along_x and w < minimum:
        x -= (minimum - w) / 2
        w = minimum
    return (x, y, w, h)


def drive_labels(d, parts, side):
    """Labels JR, JC, JS above (or right of) their parts, 1/RN on the other side."""
    if side == "above":
        r = parts["reducer"]
        d.text(r[0] + r[2] / 2, r[1] - 8, "JR", id="label-JR", spot="label-JR")
        d.text(r[0] + r[2] / 2, r[1] + r[3] + 18, "1/RN", id="label-RN", spot="label-RN")
        c = parts["coupling"]
        d.text(c[0] + c[2] / 2, c[1] - 8, "JC", id="label-JC", spot="label-JC")
        s = parts["shaft"]
        d.text(s[0] + s[2] / 2, s[1] + s[3] + 25, "JS", id="label-JS", spot="label-JS")
    else:  # the drive runs vertically: labels to the right, 1/RN to the left
        r = parts["reducer"]
        d.text(r[0] + r[2] + 8, r[1] + r[3] / 2 + 5, "JR", anchor="start", id="label-JR", spot="label-JR")
        d.text(r[0] - 8, r[1] + r[3] / 2 + 5, "1/RN", anchor="end", id="label-RN", spot="label-RN")
        c = parts["coupling"]
        d.text(c[0] + c[2] + 8, c[1] + c[3] / 2 + 5, "JC", anchor="start", id="label-JC", spot="label-JC")
        s = parts["shaft"]
        d.text(s[0] + s[2] + 20, s[1] + s[3] / 2 + 5, "JS", anchor="start", id="label-JS", spot="label-JS")


def pedestal(d, x, w, top, bottom):
    d.rect(x, top, w, bottom - top, FILL_DARK, sw=1.2)


def thread(d, x1, x2, y, r, pitch=10):
    d.rect(x1, y - r, x2 - x1, 2 * r, FILL_PART, sw=1.2)
    x = x1 + 4
    while x + pitch / 2 < x2:
        d.line(x, y + r, x + pitch / 2, y - r, THIN, 0.8)
        x += pitch


def view_title(d, x, y, s):
    d.text(x, y, s, INK, 11)


# Pages -----------------------------------------------------------------------

def ball_screw():
    d = Drawing()
    axis = 206
    d.hatch(6, 256, 468, 10)
    parts = drive(d, 12, axis, "right", 30)
    pedestal(d, 20, 44, 228, 256)
    drive_labels(d, parts, "above")
    # Bearing blocks and the screw.
    d.rect(202, 178, 20, 78, FILL_DARK)
    d.rect(452, 178, 18, 78, FILL_DARK)
    thread(d, 222, 452, axis, 8)
    d.centre(200, axis, 474, axis)
    # Guide rail on the bearing blocks, table with its carriages, nut.
    d.rect(222, 170, 230, 6, FILL_DARK, sw=1.0)
    d.rect(268, 140, 108, 24, FILL_PART)
    d.rect(276, 164, 24, 6, FILL_DARK, sw=1.0)
    d.rect(344, 164, 24, 6, FILL_DARK, sw=1.0)
    d.rect(314, 164, 16, 30, FILL_DARK, sw=1.0)
    d.rect(304, 194, 36, 24, FILL_DARK, rx=2)
    d.text(322, 157, "MT", INK, 12)
    # Load, and the table at the end of the stroke.
    d.rect(292, 90, 60, 50, FILL_LOAD)
    d.text(322, 120, "ML", INK, 12)
    d.rect(378, 140, 72, 24, "none", THIN, 1.0, extra=' stroke-dasharray="5 3"')
    # Stroke, speed, external force, friction.
    d.ext(268, 136, 268, 52)
    d.ext(376, 136, 376, 52)
    d.dim(268, 58, 376, 58)
    d.text(322, 52, "S", spot=None)
    d.arrow(300, 78, 350, 78)
    d.text(362, 83, "V", LOAD, anchor="start")
    d.arrow(396, 112, 356, 112)
    d.text(402, 117, "F", LOAD, anchor="start")
    d.text(256, 168, "μ", anchor="end")
    d.leader(258, 164, 276, 168)
    # Screw dimensions: pitch, diameter, length, density.
    d.ext(402, 214, 402, 232)
    d.ext(412, 214, 412, 232)
    d.dim(402, 228, 412, 228, outside=True)
    d.text(407, 248, "PB")
    d.dim(234, 198, 234, 214, outside=True)
    d.text(244, 248, "DB")
    d.leader(244, 236, 234, 224)
    d.text(372, 248, "ρ")
    d.leader(372, 236, 366, 214)
    d.ext(222, 268, 222, 300)
    d.ext(452, 268, 452, 300)
    d.dim(222, 294, 452, 294)
    d.text(337, 288, "LB")
    return d


def rack_and_pinion():
    d = Drawing()
    axis = 226
    # Front view: pinion under the rack of the carriage.
    d.rect(14, 200, 246, 6, FILL_DARK, sw=1.0)  # guide rail
    d.rect(40, 150, 200, 28, FILL_PART)  # carriage
    d.rect(44, 178, 20, 22, FILL_DARK, sw=1.0)
    d.rect(216, 178, 20, 22, FILL_DARK, sw=1.0)
    # Rack, teeth pointing down.
    d.rect(66, 178, 148, 10, FILL_PART, sw=1.2)
    teeth = "M66,188"
    x = 66
    while x + 8 <= 214:
        teeth += " L%s,194 L%s,194 L%s,188" % (f(x + 2), f(x + 6), f(x + 8))
        x += 8
    d.path(teeth, FILL_PART, INK, 1.0)
    d.gear(150, axis, 28, 18, id="part-pinion", depth=6)
    d.circle(150, axis, 6, FILL_SHAFT, INK, 1.2)
    d.centre(110, axis, 190, axis)
    d.centre(150, 186, 150, 266)
    d.text(140, 169, "MT", INK, 12)
    d.rect(110, 100, 60, 50, FILL_LOAD)
    d.text(140, 130, "ML", INK, 12)
    d.arrow(112, 86, 168, 86)
    d.text(178, 91, "V", LOAD, anchor="start")
    d.ext(40, 146, 40, 52)
    d.ext(120, 96, 120, 52)
    d.dim(40, 58, 120, 58)
    d.text(80, 52, "S")
    d.arrow(210, 125, 174, 125)
    d.text(216, 130, "F", LOAD, anchor="start")
    d.text(26, 196, "μ", anchor="middle")
    d.leader(30, 190, 44, 196)
    # Pinion diameter and rack length.
    d.ext(122, 230, 122, 286)
    d.ext(178, 230, 178, 286)
    d.dim(122, 280, 178, 280)
    d.text(150, 298, "DG")
    d.ext(66, 196, 66, 326)
    d.ext(214, 196, 214, 326)
    d.dim(66, 320, 214, 320)
    d.text(100, 314, "LG")
    d.text(92, 232, "ρ")
    d.leader(94, 222, 104, 190)
    view_title(d, 140, 350, "A")
    # Side view: the drive on the pinion's axis.
    d.rect(268, 150, 30, 28, FILL_PART)
    d.rect(270, 178, 26, 16, FILL_PART, sw=1.2)
    d.rect(273, 198, 20, 56, FILL_PART, sw=1.2)
    for y in range(202, 252, 6):
        d.line(273, y, 293, y, THIN, 0.6)
    parts = drive(d, 474, axis, "left", 21)
    pedestal(d, 414, 44, 248, 300)
    d.hatch(340, 300, 136, 8)
    drive_labels(d, parts, "above")
    view_title(d, 390, 350, "B")
    return d


def roll_feed():
    d = Drawing()
    axis = 206
    # Front view: driving roller below the strip, pressure roller above.
    d.rect(10, 166, 262, 4, FILL_DARK, sw=1.0)  # strip
    d.circle(130, axis, 36, FILL_PART, id="part-roller")
    d.circle(130, axis, 12, FILL_SHAFT, INK, 1.2)
    d.circle(130, 142, 24, FILL_PART)
    d.circle(130, 142, 6, FILL_SHAFT, INK, 1.2)
    d.centre(84, axis, 176, axis)
    d.centre(130, 108, 130, 252)
    d.arrow(130, 84, 130, 116)
    d.text(140, 94, "FP", LOAD, anchor="start")
    d.arrow(52, 160, 14, 160)
    d.text(32, 152, "F", LOAD)
    d.arrow(196, 158, 246, 158)
    d.text(256, 162, "V", LOAD, anchor="start")
    d.ext(170, 154, 170, 108)
    d.ext(250, 150, 250, 108)
    d.dim(170, 114, 250, 114)
    d.text(210, 108, "S")
    d.text(188, 186, "μ")
    d.leader(184, 176, 146, 169)
    d.ext(94, 210, 94, 262)
    d.ext(166, 210, 166, 262)
    d.dim(94, 256, 166, 256)
    d.text(130, 274, "DR")
    d.leader(64, 210, 120, 208)
    d.text(58, 215, "DS", anchor="end")
    d.text(52, 252, "JRO", id="label-JRO", spot="label-JRO")
    d.leader(70, 246, 100, 228)
    view_title(d, 130, 350, "A")
    # Side view.
    d.rect(276, 118, 22, 48, FILL_PART, sw=1.2)
    d.rect(270, 166, 34, 4, FILL_DARK, sw=1.0)
    d.rect(274, 170, 26, 72, FILL_PART)
    parts = drive(d, 474, axis, "left", 14)
    pedestal(d, 416, 44, 228, 300)
    d.hatch(340, 300, 136, 8)
    drive_labels(d, parts, "above")
    view_title(d, 390, 350, "B")
    return d


def rotary_table():
    d = Drawing()
    cx = 200
    # Table, support shaft and bearing; the drive comes up from below.
    d.rect(70, 70, 260, 20, FILL_PART)
    d.text(110, 85, "MT", INK, 12)
    d.rect(270, 30, 40, 40, FILL_LOAD)
    d.text(290, 55, "ML", INK, 12)
    d.rect(cx - 6, 90, 12, 82, FILL_SHAFT, sw=1.2)
    d.rect(cx - 22, 120, 44, 24, FILL_DARK, rx=2)
    # Support rollers under the table at the friction radius.
    for x in (cx - 110, cx + 110):
        d.rect(x - 6, 100, 12, 40, FILL_DARK, sw=1.0)
        d.circle(x, 96, 6, FILL_PART, INK, 1.2)
    d.hatch(60, 140, 300, 8)
    parts = drive(d, cx, 340, "up", 14)
    d.centre(cx, 20, cx, 346)
    drive_labels(d, parts, "side")
    # Dimensions.
    d.ext(70, 66, 70, 14)
    d.ext(330, 66, 330, 14)
    d.dim(70, 20, 330, 20)
    d.text(120, 16, "DT")
    d.ext(290, 26, 290, 8)
    d.centre(290, 26, 290, 74)
    d.dim(cx, 12, 290, 12, outside=False)
    d.text(246, 10, "DL")
    d.text(330, 48, "JLI", anchor="start")
    d.leader(328, 44, 306, 40)
    d.dim(cx - 110, 108, cx, 108)
    d.text(cx - 55, 104, "DF")
    d.text(cx - 126, 130, "μ", anchor="end")
    d.leader(cx - 128, 124, cx - 114, 100)
    d.leader(cx - 56, 132, cx - 22, 132)
    d.text(cx - 58, 137, "DS", anchor="end")
    d.ext(cx + 10, 92, cx + 52, 92)
    d.ext(cx + 24, 170, cx + 52, 170)
    d.dim(cx + 44, 92, cx + 44, 170)
    d.text(cx + 50, 124, "LS", anchor="start")
    d.text(350, 92, "ρ", anchor="start")
    d.leader(348, 88, 330, 82)
    # Rotation of the table.
    d.path("M 116,58 A 90 12 0 0 0 150 66", "none", LOAD, 2.0)
    d.head(150, 66, 0.25, LOAD, 10)
    d.text(104, 56, "V", LOAD, anchor="end")
    return d


def wheel_cart():
    d = Drawing()
    axis = 222
    # Front view: cart on two wheels, load on the cart.
    d.hatch(6, 250, 272, 10)
    d.rect(26, 150, 228, 46, FILL_PART)
    d.text(232, 178, "MC", INK, 12)
    d.rect(100, 100, 80, 50, FILL_LOAD)
    d.text(140, 130, "ML", INK, 12)
    for x, idv in ((70, "part-wheel"), (210, None)):
        d.circle(x, axis, 28, FILL_DARK, id=idv)
        d.circle(x, axis, 15, FILL_PART, INK, 1.2)
        d.circle(x, axis, 5, FILL_SHAFT, INK, 1.2)
        d.centre(x - 34, axis, x + 34, axis)
        d.centre(x, axis - 34, x, axis + 34)
    d.arrow(112, 86, 168, 86)
    d.text(178, 91, "V", LOAD, anchor="start")
    d.ext(26, 146, 26, 52)
    d.ext(106, 96, 106, 52)
    d.dim(26, 58, 106, 58)
    d.text(66, 52, "S")
    d.ext(238, 194, 256, 194)
    d.dim(252, 196, 252, 248)
    d.text(252, 276, "DO")
    d.text(146, 214, "DI")
    d.leader(146, 218, 198, 216)
    d.text(146, 238, "DP")
    d.leader(146, 232, 205, 224)
    d.text(30, 214, "MW", anchor="middle")
    d.leader(30, 218, 54, 212)
    d.text(112, 274, "WN", anchor="middle")
    d.leader(100, 264, 80, 246)
    d.leader(124, 264, 196, 246)
    d.text(40, 274, "μ")
    d.leader(44, 264, 66, 250)
    d.text(180, 274, "ρ")
    d.leader(184, 264, 206, 240)
    view_title(d, 140, 350, "A")
    # Side view: wheel and cart section, the drive on the wheel axis.
    d.rect(266, 150, 34, 46, FILL_PART)
    d.rect(273, 194, 20, 56, FILL_DARK, sw=1.2)
    parts = drive(d, 474, axis, "left", 20)
    d.hatch(276, 250, 200, 10)
    drive_labels(d, parts, "above")
    view_title(d, 390, 350, "B")
    return d


def conveyor():
    d = Drawing()
    # Front view: driving drum low left, tail drum high right, belt at angle θ.
    x1, y1, r1 = 56, 236, 20
    x2, y2 = 236, 158
    ang = math.atan2(y1 - y2, x2 - x1)
    nx, ny = -math.sin(ang), -math.cos(ang)  # normal pointing up-left of the belt
    d.hatch(6, 266, 274, 8)
    d.rect(46, 256, 20, 10, FILL_DARK, sw=1.0)
    d.rect(226, 178, 20, 88, FILL_DARK, sw=1.0)
    tx, ty = x1 + nx * r1, y1 + ny * r1
    tx2, ty2 = x2 + nx * r1, y2 + ny * r1
    bx, by = x1 - nx * r1, y1 - ny * r1
    bx2, by2 = x2 - nx * r1, y2 - ny * r1
    d.line(tx, ty, tx2, ty2, INK, 2.4)
    d.line(bx, by, bx2, by2, INK, 2.4)
    d.circle(x1, y1, r1, FILL_PART, id="part-roller")
    d.circle(x1, y1, 5, FILL_SHAFT, INK, 1.2)
    d.circle(x2, y2, r1, FILL_PART)
    d.circle(x2, y2, 5, FILL_SHAFT, INK, 1.2)
    # Load on the belt.
    deg = math.degrees(ang)
    lx, ly = x1 + (x2 - x1) * 0.5 + nx * r1, y1 + (y2 - y1) * 0.5 + ny * r1
    d.add('<g transform="translate(%s %s) rotate(%s)">' % (f(lx), f(ly), f(-deg)))
    d.rect(-24, -36, 48, 36, FILL_LOAD)
    d.text(0, -13, "ML", INK, 12)
    d.add("</g>")
    # Angle θ at the driving drum.
    d.line(x1, y1, x1 + 110, y1, DIM, 0.7)
    d.path("M %s,%s A 92 92 0 0 0 %s,%s" % (f(x1 + 92), f(y1), f(x1 + 92 * math.cos(ang)),
                                         f(y1 - 92 * math.sin(ang))), "none", DIM, 0.9)
    d.text(x1 + 102, y1 - 14, "θ", anchor="start")
    # Speed along the belt, belt mass, friction.
    sx, sy = x1 + (x2 - x1) * 0.78 + nx * 34, y1 + (y2 - y1) * 0.78 + ny * 34
    d.arrow(sx, sy, sx + 40 * math.cos(ang), sy - 40 * math.sin(ang))
    d.text(sx + 48 * math.cos(ang) + 4, sy - 48 * math.sin(ang), "V", LOAD, anchor="start")
    d.text(60, 180, "MB", anchor="end")
    d.leader(62, 184, x1 + (x2 - x1) * 0.12 + nx * r1, y1 + (y2 - y1) * 0.12 + ny * r1)
    d.text(196, 236, "μ", anchor="start")
    d.leader(194, 232, 170, 200)
    d.text(142, 302, "WRN", anchor="middle")
    d.leader(126, 294, 64, 256)
    d.leader(158, 294, 230, 176)
    d.ext(36, 240, 36, 290)
    d.ext(76, 240, 76, 290)
    d.dim(36, 284, 76, 284, outside=True)
    d.text(56, 306, "DR")
    d.text(18, 196, "JRO", id="label-JRO", spot="label-JRO", anchor="start")
    d.leader(32, 200, 46, 224)
    view_title(d, 140, 350, "A")
    def on_belt(t, off):
        return x1 + (x2 - x1) * t + nx * (r1 + off), y1 + (y2 - y1) * t + ny * (r1 + off)
    a1, a2 = on_belt(0.22, 62), on_belt(0.62, 62)
    d.ext(*on_belt(0.22, 4), *on_belt(0.22, 68))
    d.ext(*on_belt(0.62, 44), *on_belt(0.62, 68))
    d.dim(*a1, *a2)
    m = on_belt(0.42, 70)
    d.text(m[0], m[1], "S")
    # Side view: the driving drum on the drive axis.
    d.rect(272, 214, 28, 44, FILL_PART)
    d.line(270, 214, 270, 258, INK, 2.4)
    d.line(302, 214, 302, 258, INK, 2.4)
    parts = drive(d, 474, y1, "left", 12)
    pedestal(d, 416, 44, 258, 300)
    d.hatch(330, 300, 146, 8)
    drive_labels(d, parts, "above")
    view_title(d, 390, 350, "B")
    return d


def elevator():
    d = Drawing()
    cx = 150
    # Frame: top beam with the motor and the sheave, base below.
    d.rect(60, 4, 330, 8, FILL_DARK, sw=1.2)
    d.hatch(40, 344, 360, 10)
    parts = drive(d, cx, 12, "down", 16)
    drive_labels(d, parts, "side")
    # Lead screw from the coupled shaft to the lower bearing.
    d.rect(cx - 14, 184, 28, 14, FILL_DARK, sw=1.2)
    d.add('<g transform="matrix(0 1 -1 0 %s 0)">' % f(cx))
    thread(d, 198, 330, 0, 8)
    d.add("</g>")
    d.rect(cx - 14, 330, 28, 14, FILL_DARK, sw=1.2)
    d.centre(cx, 180, cx, 350)
    # Car: nut, platform, load; counterweight over the sheave.
    d.rect(cx - 18, 268, 36, 22, FILL_DARK, rx=2)
    d.rect(cx - 40, 258, 170, 14, FILL_PART)
    d.text(cx + 100, 269, "MT", INK, 11)
    d.rect(cx + 30, 214, 70, 44, FILL_LOAD)
    d.text(cx + 65, 241, "ML", INK, 12)
    d.rect(326, 12, 8, 30, FILL_DARK, sw=1.0)
    d.circle(330, 44, 22, FILL_PART)
    d.circle(330, 44, 5, FILL_SHAFT, INK, 1.2)
    d.line(cx + 126, 258, 308, 44, INK, 1.4)
    d.line(352, 44, 352, 150, INK, 1.4)
    d.rect(334, 150, 36, 56, FILL_DARK)
    d.text(352, 182, "MC", INK, 12)
    # Speed, stroke, force, friction.
    d.arrow(262, 236, 262, 196)
    d.text(268, 212, "V", LOAD, anchor="start")
    d.arrow(226, 176, 226, 210)
    d.text(232, 190, "F", LOAD, anchor="start")
    d.ext(cx + 134, 272, 300, 272)
    d.text(292, 300, "S", anchor="middle")
    d.dim(292, 272, 292, 318)
    d.ext(cx + 134, 318, 300, 318)
    d.text(cx + 26, 300, "μ", anchor="start")
    d.leader(cx + 24, 296, cx + 12, 288)
    # Screw dimensions.
    d.ext(cx - 20, 198, cx - 82, 198)
    d.ext(cx - 20, 330, cx - 82, 330)
    d.dim(cx - 76, 200, cx - 76, 328)
    d.text(cx - 82, 250, "LB", anchor="end")
    d.ext(cx - 16, 210, cx - 46, 210)
    d.ext(cx - 16, 220, cx - 46, 220)
    d.dim(cx - 40, 210, cx - 40, 220, outside=True)
    d.text(cx - 46, 222, "PB", anchor="end")
    d.dim(cx - 8, 304, cx + 8, 304, outside=True)
    d.text(cx - 30, 308, "DB", anchor="end")
    d.text(cx - 30, 290, "ρ", anchor="end")
    d.leader(cx - 28, 286, cx - 6, 296)
    return d


# Hot spot names of each page: code -> (spot over the part, spot over its label).
SPOT_NAMES = {
    1: {11: ("img1_JR_RN", "img1_JR"), 12: ("Image2", "img1_JS"), 13: ("Image3", "img1_JC"), 22: ("Image45", "Image46")},
    2: {11: ("img2_J_RN", "img2_JR"), 12: ("Image5", "img2_JS"), 13: ("Image6", "img2_JC"), 22: ("Image7", "Image41")},
    3: {11: ("img4_JR_RN", "img3_JR"), 12: ("Image10", "img3_JS"), 13: ("Image9", "img3_JC"),
        14: ("img3_JRO", "img3_JRO2"), 22: ("Image11", "Image33")},
    4: {11: ("Image12", "Image34"), 12: ("Image13", "Image36"), 13: ("Image14", "Image35"), 22: ("Image15", "Image37")},
    5: {11: ("Image27", "Image49"), 12: ("Image48", "Image16"), 13: ("Image47", "Image17"), 22: ("Image18", "Image50")},
    6: {11: ("Image19", "Image51"), 12: ("Image20", "Image52"), 13: ("Image21", "Image53"),
        14: ("Image59", "Image60"), 0: ("Image22", "Image54")},
    7: {11: ("Image24", "Image58"), 12: ("Image23", "Image57"), 13: ("Image25", "Image56"), 0: ("Image26", "Image55")},
}
# What each code's pair lies over: the part and its label.
SPOT_PARTS = {
    11: ("part-reducer", "label-JR"), 12: ("part-shaft", "label-JS"), 13: ("part-coupling", "label-JC"),
    14: ("part-roller", "label-JRO"), 22: ("part-outshaft", "label-RN"), 0: ("part-outshaft", "label-RN"),
}

PAGES = [ball_screw, rack_and_pinion, roll_feed, rotary_table, wheel_cart, conveyor, elevator]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    for n, page in enumerate(PAGES, start=1):
        d = page()
        with open(os.path.join(here, "Mechanism%d.svg" % n), "w", encoding="utf-8") as out:
            out.write(d.svg())
        if "--spots" in sys.argv:
            for code in (11, 12, 13, 14, 22, 0):
                for name, key in zip(SPOT_NAMES[n].get(code, ()), SPOT_PARTS[code]):
                    x, y, w, h = d.spots[key]
                    print('    {%d, "%s", %d, "%s", {%s, %s, %s, %s}},' % (n, name, code, key, f(x), f(y), f(w), f(h)))


if __name__ == "__main__":
    main()
