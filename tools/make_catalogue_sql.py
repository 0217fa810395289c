#!/usr/bin/env python3
"""Writes the pipe, valve and diffuser catalogue of the reference database:

    data/reference/030_pipes.sql      Pipe_Sizes, pipe_schedules, pipe_data
    data/reference/040_valves.sql     ValveType ... Valves (the valve catalogue)
    data/reference/050_diffusers.sql  Diffusers (drilled restriction plates)

from the facts in data/facts/ (pipes.csv, iec_factors.csv, iec_noise.csv) and
the family definitions below. Every number in the output is either read from a
fact table or follows from one of the rules stated here; nothing is typed in
per valve. Edit the families or the rules, never the SQL.

Run from the repository root:  python3 tools/make_catalogue_sql.py
"""
import csv
import math
from pathlib import Path

from make_valve_pictures import picture_file

ROOT = Path(__file__).resolve().parent.parent
FACTS = ROOT / "data" / "facts"
OUT = ROOT / "data" / "reference"


# ---------------------------------------------------------------- facts --

def read_csv(name):
    with (FACTS / name).open(newline="", encoding="utf-8") as f:
        return list(csv.DictReader(f))


PIPES = read_csv("pipes.csv")
IEC = {int(r["row"]): r for r in read_csv("iec_factors.csv")}
NOISE = {r["symbol"]: float(r["value"]) for r in read_csv("iec_noise.csv")}


def iec(row):
    """(FL, xT, Fd) at full rated travel from the IEC 60534-2-1 Annex D row."""
    r = IEC[row]
    return float(r["FL"]), float(r["xT"]), float(r["Fd"]) if r["Fd"] else None


# ------------------------------------------------------------ formatting --

def num(x, places=6):
    """A number for SQL or a curve text: fixed notation, "." always, no exponent."""
    text = f"{x:.{places}f}".rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def sql(value):
    if value is None:
        return "NULL"
    if isinstance(value, bool):
        return "1" if value else "0"
    if isinstance(value, float):
        return repr(value)  # shortest text that reads back as the same double
    if isinstance(value, int):
        return str(value)
    return "'" + str(value).replace("'", "''") + "'"


def table(name, columns, rows):
    """CREATE TABLE with the declared columns, then one INSERT per row."""
    decl = ",\n  ".join(f"{c} {t}" for c, t in columns)
    names = ", ".join(c for c, _ in columns)
    out = [f"CREATE TABLE {name} (\n  {decl}\n);"]
    for row in rows:
        out.append(f"INSERT INTO {name} ({names}) VALUES ({', '.join(sql(v) for v in row)});")
    return "\n".join(out)


TEXT = "TEXT COLLATE NOCASE"
BOOL = "INTEGER NOT NULL CHECK ({c} IN (0, 1))"


def cols(spec):
    """'Name:type' items; type 'bool' expands to a 1/0 column that is never null."""
    out = []
    for item in spec.split():
        c, t = item.split(":")
        out.append((c, {"id": "INTEGER", "key": "INTEGER PRIMARY KEY", "real": "REAL",
                        "int": "INTEGER", "text": TEXT, "bool": BOOL.format(c=c)}[t]))
    return out


# ---------------------------------------------------------------- curves --
# Curve texts: numbers each followed by "\", "." as decimal point. A Bézier
# curve is built from cubic Hermite pieces between breakpoints: the control
# points sit at a third of each piece along x with the function's slope, so
# x(t) is linear in t (the Newton lookup settles at once) and the curve passes
# exactly through the function at every breakpoint.

def bezier(f, breaks, places=5):
    def slope(x, a, b):
        h = 1e-6
        lo, hi = max(a, x - h), min(b, x + h)
        return (f(hi) - f(lo)) / (hi - lo)

    numbers = []
    for a, b in zip(breaks, breaks[1:]):
        h = (b - a) / 3
        ya, yb = f(a), f(b)
        numbers += [a, ya, a + h, ya + h * slope(a, a, b), b - h, yb - h * slope(b, a, b), b, yb]
    return "".join(num(v, places) + "\\" for v in numbers)


def bezier_points(text):
    v = [float(s) for s in text.split("\\")[:-1]]
    return [v[i:i + 8] for i in range(0, len(v), 8)]


def rising(text):
    """True when every piece rises strictly in y (the characteristic is read inverted)."""
    for p in bezier_points(text):
        ys = [bez(p[1], p[3], p[5], p[7], t / 50) for t in range(51)]
        if any(b <= a for a, b in zip(ys, ys[1:])):
            return False
    return True


def bez(a, b, c, d, t):
    u = 1 - t
    return u * u * u * a + 3 * u * u * t * b + 3 * u * t * t * c + t * t * t * d


def interpolated(points):
    return "".join(num(x, 4) + "\\" + num(y, 2) + "\\" for x, y in points)


def constant_curve(y):
    """A Bézier curve of one straight piece at y over the whole travel."""
    return bezier(lambda x: y, [0.0, 1.0], 4)


# Inherent characteristics, relative Cv c over relative travel x.
RANGEABILITY = 50.0  # equal percentage: c = R^(x-1), the usual inherent rangeability
EQP_LEAD = 0.05      # below 5 % travel an equal-percentage plug opens linearly from 0


def linear(x):
    return x


def equal_percentage(x):
    if x < EQP_LEAD:
        return x / EQP_LEAD * RANGEABILITY ** (EQP_LEAD - 1)
    return RANGEABILITY ** (x - 1)


def quick_opening(x):
    # A flat plug is limited by its curtain area: c = sqrt(x), linear below 1 %.
    return math.sqrt(x) if x >= 0.01 else x * 10


def disk_rotation(max_angle):
    """A disk turning to max_angle opens the area 1 - cos(angle) (thin disk in a bore)."""
    full = 1 - math.cos(math.radians(max_angle))
    return lambda x: (1 - math.cos(math.radians(max_angle * x))) / full


CHAR_BREAKS = {
    "linear": [0.0, 1.0],
    "eqp": [0.0, EQP_LEAD, 0.25, 0.5, 0.75, 1.0],
    "qo": [0.0, 0.01, 0.05, 0.2, 0.5, 1.0],
    "disk": [0.0, 0.25, 0.5, 0.75, 1.0],
}

# Recovery of a small throttling area inside a large body: the IEC small-flow
# V-notch trim (Annex D row 17). With the body's passages in series, FL over the
# travel follows the IEC combined-recovery form (the body acting as the fitting):
#   FL(x) = FLt / sqrt(1 + (FLt²/FL1² - 1) * c(x)²)
# which is FL1 at full travel and FLt at the seat. xT follows FL² (xT ∝ FL²,
# the usual relation between the two factors) and Fd follows the IEC definition
# Fd = dH/do: an annular plug passage of lift h in a seat of diameter d has
# dH = 2h and do = 2·sqrt(d·h), so Fd ∝ sqrt(x). Drilled holes, disk passages
# and disks keep their Fd over the travel.
FL_SEAT = iec(17)[0]


def fl_curve(fl1, c):
    flt = max(FL_SEAT, fl1)
    return lambda x: flt / math.sqrt(1 + (flt * flt / (fl1 * fl1) - 1) * c(x) ** 2)


FACTOR_BREAKS = [0.0, 0.3, 0.7, 1.0]
FD_BREAKS = [0.0, 0.01, 0.1, 0.4, 1.0]


def factor_curves(fl1, xt1, fd1, c, plug_fd):
    fl = fl_curve(fl1, c)
    fl_text = bezier(fl, FACTOR_BREAKS, 4)
    xt_text = bezier(lambda x: xt1 * (fl(x) / fl1) ** 2, FACTOR_BREAKS, 4)
    if plug_fd:
        fd_text = bezier(lambda x: fd1 * math.sqrt(max(x, 0.01)), FD_BREAKS, 4)
    else:
        fd_text = constant_curve(fd1)
    return fl_text, xt_text, fd_text


# ----------------------------------------------------------------- pipes --

FRACTIONS = {"1/2": "½", "3/4": "¾", "1/4": "¼"}


def nps_text(label):
    """NPS as shown: 1-1/2 -> 1½ (no "-" inside, so "size-DNmm" splits at the first "-")."""
    whole, _, frac = label.partition("-")
    if "/" in whole:
        return FRACTIONS[whole]
    return whole + FRACTIONS.get(frac, "")


SIZES = []  # (nps float, label, dn)
for r in PIPES:
    key = (float(r["nps_in"]), r["nps_label"], int(r["dn_mm"]))
    if key not in SIZES:
        SIZES.append(key)
SIZES.sort()

# Schedules in list order: the B36.10M numbers, the weight classes, then the
# stainless B36.19M schedules. "Sched 40" is the default of the process page.
SCHEDULES = ["10", "20", "30", "40", "60", "80", "100", "120", "140", "160",
             "STD", "XS", "XXS", "5S", "10S", "40S", "80S"]


def schedule_display(s):
    return s if s in ("STD", "XS", "XXS") else "Sched " + s


PIPE = {(float(r["nps_in"]), r["schedule"]): (float(r["id_mm"]), float(r["od_mm"])) for r in PIPES}

# Pipe terms of the empirical noise methods, relative to NPS 4 Sched 40 (0 dB):
# what a thinner or larger pipe lets through more than that pipe. Gas: the wall
# term of the IEC 60534-8-3 transmission loss, 10·lg((Di/t)²) = 20·lg(Di/t).
# Liquid: the terms of the IEC 60534-8-4 level outside the pipe that depend on
# it, below the ring frequency: the transmission loss 10·lg(s/Do) + 20·lg(fr)
# with fr ∝ 1/Do, and the radiating surface 10·lg(1/Do).
REF_ID, REF_OD = PIPE[(4.0, "40")]


def pipe_atten(inside, outside):
    wall, ref_wall = (outside - inside) / 2, (REF_OD - REF_ID) / 2
    gas = 20 * math.log10((inside / wall) / (REF_ID / ref_wall))
    liquid = -(10 * math.log10((wall / outside) / (ref_wall / REF_OD))
               + 20 * math.log10(REF_OD / outside)) + 10 * math.log10(REF_OD / outside)
    return round(liquid, 2), round(gas, 2)


def pipes_sql():
    size_rows = [(i + 1, f'{nps_text(label)}"-{dn}mm', float(dn)) for i, (_, label, dn) in enumerate(SIZES)]
    size_id = {nps: i + 1 for i, (nps, _, _) in enumerate(SIZES)}
    sched_rows = [(i + 1, schedule_display(s)) for i, s in enumerate(SCHEDULES)]
    data_rows = []
    for nps, _, _ in SIZES:
        for j, s in enumerate(SCHEDULES):
            if (nps, s) in PIPE:
                inside, outside = PIPE[(nps, s)]
                data_rows.append((size_id[nps], j + 1, inside, outside, *pipe_atten(inside, outside)))
    return "\n\n".join([
        "-- Pipes of ASME B36.10M / B36.19M. Generated by tools/make_catalogue_sql.py\n"
        "-- from data/facts/pipes.csv; edit the generator, not this file.",
        table("Pipe_Sizes", cols("ID:key Display:text Nominal:real"), size_rows),
        table("pipe_schedules", cols("id:key display:text"), sched_rows),
        table("pipe_data", cols("ID:key pipesizeid:id scheduleid:id InsideDiameter:real "
                                "OutsideDiameter:real PipeAtten_Liq:real PipeAtten_Gas:real"),
              [(i + 1, *r) for i, r in enumerate(data_rows)]),
    ]) + "\n"


# ---------------------------------------------------------------- valves --

PRATINGS = [150, 300, 600, 900, 1500, 2500]  # ID order = ascending strength

# Bore of the body ends for each class: the pipe schedule the class is welded
# to (150# and 300# Sched 40, 600# Sched 80, 900# Sched 120, 1500# Sched 160,
# 2500# XXS); where the standard has no such schedule for a size, the
# heaviest one it has.
BORE_SCHEDULE = {150: "40", 300: "40", 600: "80", 900: "120", 1500: "160", 2500: "XXS"}
HEAVY = ["XXS", "160", "140", "120", "100", "80", "XS", "60", "40", "STD"]


def bore(nps, rating):
    s = BORE_SCHEDULE[rating]
    if (nps, s) in PIPE:
        return PIPE[(nps, s)][0]
    return next(PIPE[(nps, h)][0] for h in HEAVY if (nps, h) in PIPE)


VALVE_SIZES = [1, 1.5, 2, 3, 4, 6, 8, 10, 12, 14, 16, 18, 20, 24]  # VlvSize.ID order
SIZE_INFO = {nps: (label, dn) for nps, label, dn in SIZES}


def size_display(nps):
    return nps_text(SIZE_INFO[nps][0]) + '"'


def size_label(nps):
    return nps_text(SIZE_INFO[nps][0])


# A reduced trim is the full-area trim of a smaller body size put into the
# body: the trims one and two body sizes down (below 1": the 3/4" and 1/2"
# trims). Its seat and capacity are those of that smaller size.
TRIM_STEPS = [0.5, 0.75] + VALVE_SIZES


def trims_for(nps, reduced):
    i = TRIM_STEPS.index(nps)
    return [TRIM_STEPS[i - k] for k in range(reduced, -1, -1)]


STROKES = [19, 29, 38, 51, 64, 76, 102, 127, 152, 203]  # standard strokes, mm
STEMS = [9.5, 12.7, 19.1, 25.4, 31.8, 38.1, 50.8]  # standard stem sizes, mm

# Standard linear actuators of the catalogue (the actuator tables carry their
# forces): name and maximum stroke in mm. A valve's standard actuator is the
# smallest one whose stroke covers the valve's.
ACTUATORS = [("PA-100", 19), ("PA-150", 29), ("PA-200", 38), ("PA-250", 51), ("PA-300", 76),
             ("PA-400", 102), ("PA-500", 152), ("PA-600", 203)]
ROTARY_ACTUATOR = "Quarter Turn"

# Reference duties of the allowed power: the hydraulic power a trim passes at
# its rated Cv under dp_ref (liquid, kW = (0.145·dp)^1.5·Cv/2300 as the flow
# model computes it), and the isentropic power of air passing the rated Cv from
# p1 = 2·dp_ref to p2 = dp_ref (gas). A trim of n stages shares the drop among
# its stages and takes n^1.5 times that power.
AIR = dict(M=28.96, gamma=1.4, T=293.15, Z=1.0)


def liquid_power(cv, dp_ref, n):
    return (0.145 * dp_ref) ** 1.5 * cv / 2300 * n ** 1.5


def gas_power(cv, dp_ref, xt, n):
    p1, p2 = 2 * dp_ref, dp_ref
    g, m, t, z = AIR["gamma"], AIR["M"], AIR["T"], AIR["Z"]
    fg = g / 1.4
    x = min((p1 - p2) / p1, fg * xt)
    y = 1 - x / (3 * fg * xt)
    q = cv * 22.5 * p1 * y / math.sqrt(m * t * z / x)  # standard m³/h
    rho_s = 101.325 * m / (8.314 * 288.15)
    rho_1 = p1 * m / (z * 8.314 * t)
    kw = (1 - (p2 / p1) ** ((g - 1) / g)) * g / (g - 1) * p1 / rho_1 * rho_s * q / 3600
    return kw * n ** 1.5


# Hydrodynamic noise (IEC 60534-8-4). The flow model takes a constant acoustic
# efficiency ηF. It is calibrated so that the model's level chain (below, as
# the liquid flow model computes it) reproduces the IEC 60534-8-4:2015
# prediction of the worked example in iec_noise.csv. The standard's turbulent
# efficiency is 10^Aη·Uvc/cL with Uvc ∝ 1/FL, so a trim of another FL takes
# ηF·FLref/FL; a trim of n equal stages has n^-0.5 of the vena contracta
# velocity and converts 1/n of the stream power in its last stage: n^-1.5.
# Incipient cavitation: xFz = 0.9/sqrt(1 + 3·Fd·sqrt(C/(N34·FL))) at rated Cv,
# stored as Fi = xFz/FL² (the model forms xFz = FL²·Fi).
def xfz_estimate(cv, fl1, fd1):
    return 0.9 / math.sqrt(1 + 3 * fd1 * math.sqrt(cv / (NOISE["N34"] * fl1)))


def model_noise(eta, q, p1, p2, pv, pc, rho, c, fl, xfz, do2, di2):
    """Level 1 m from the outlet pipe [dB(A)] by the liquid model's IEC method."""
    dp = p1 - p2
    dp_choked = fl * fl * (p1 - (0.96 - 0.28 * math.sqrt(pv / pc)) * pv)
    xf = dp / (p1 - pv)
    lwi = 10 * math.log10(eta * q / 3600 * min(dp, dp_choked if xf >= xfz else dp) * 1000) + 120
    if xf >= xfz:
        lwi += 180 * xfz ** (1 / 16) / xf ** xfz * (1 - xf) ** 0.8 * math.log10((1 - xfz) / (1 - xf))
    lwi = max(lwi, 40)
    s, do = (do2 - di2) / 2000, do2 / 1000
    fr = 4512 / (math.pi * do)
    total = 0
    for f, a in [(500, -3.2), (1000, 0), (2000, 1.2), (4000, 1.0), (8000, -1.1)]:
        tl = 10 + 10 * math.log10(4512 * 7860 * s / (c * rho * do)) + 20 * math.log10(fr / f + (f / fr) ** 1.5)
        level = lwi - 10 * math.log10(f / 500) - 2.9 - tl - 17.37 * 1.5 / do * 10 ** (-tl / 10) \
            + 10 * math.log10(12 / do)
        total += 10 ** ((level + a) / 10)
    return 10 * math.log10(total)


def calibrated_eta():
    n = NOISE
    q = n["ref_m"] / n["ref_rho"] * 3600
    cv = n["ref_Kv"] / 0.865
    xfz = xfz_estimate(cv, n["ref_FL"], n["ref_Fd"])
    args = (q, n["ref_P1"], n["ref_P2"], n["ref_Psat"], 22064.0, n["ref_rho"], n["ref_c"],
            n["ref_FL"], xfz, n["ref_Di"] + 2 * n["ref_t"], n["ref_Di"])
    lo, hi = -12.0, -4.0
    for _ in range(60):  # the level rises with ηF
        mid = (lo + hi) / 2
        lo, hi = (lo, mid) if model_noise(10 ** mid, *args) > n["ref_LpAe"] else (mid, hi)
    return 10 ** lo


ETA_REF = calibrated_eta()


def eta_f(fl1, n):
    return ETA_REF * NOISE["ref_FL"] / fl1 * n ** -1.5


def fi_factor(cv, fl1, fd1):
    return xfz_estimate(cv, fl1, fd1) / (fl1 * fl1)


ZERO_DB = "0\\0\\1\\0\\"


# Aerodynamic noise of a trim of n equal-ratio stages: its last stage drops
# xs = 1 - (1 - x)^(1/n) of its own inlet pressure instead of x. Sound power
# in IEC 60534-8-3 regime I grows as Mvc^5.6 at a given mass flow, and Mvc² as
# the pressure ratio, so the level changes by 28·lg(xs/x).
def dlwg(n):
    points = []
    for x in [0.0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0]:
        ratio = 1 / n if x == 0 else (1 - (1 - x) ** (1 / n)) / x
        points.append((x, 28 * math.log10(ratio)))
    return interpolated(points)


# Valve types. `cd` is the capacity of a trim: rated Cv per square inch of its
# nominal size (the orifice equation Cv = 38·Cdis·A in US units with the seat
# at `seat` times the nominal size gives cd = 29.85·Cdis·seat²).
TYPES = [
    # id, Display, Actuator, name letter, sizes
    (1, "Globe", "Linear", "G", VALVE_SIZES[:11]),
    (2, "Angle", "Linear", "A", VALVE_SIZES[:11]),
    (3, "Butterfly", "Rotary", "B", VALVE_SIZES[3:]),
    (4, "Disk", "Rotary", "D", VALVE_SIZES[3:]),
]
TRIMS = [
    (1, "Standard"), (2, "Low Noise - 1 Stage"), (3, "Low Noise - 2 Stage"),
    (4, "Low Noise - 3 Stage"), (5, "Cav Control"), (6, "ED Disk Stack"), (7, "ZZ"),
]
DIRNS = [(1, "Over"), (2, "Under"), (3, "Either")]
OBTURATORS = [(1, "Contoured plug, linear"), (2, "Contoured plug, equal percentage"),
              (3, "Flat plug, quick opening"), (4, "Characterised multi-stage trim"),
              (5, "Butterfly disk, centred shaft"), (6, "Eccentric disk, offset seat")]
OBT_CHAR = {1: linear, 2: equal_percentage, 3: quick_opening, 4: linear,
            5: disk_rotation(70), 6: disk_rotation(70)}
OBT_BREAKS = {1: "linear", 2: "eqp", 3: "qo", 4: "linear", 5: "disk", 6: "disk"}


def straight_sections(points):
    """An editable characteristic: straight sections through the turning points."""
    text, (xp, yp) = "", (0.0, 0.0)
    for x, y in points + [(1.0, 1.0)]:
        text += "".join(num(v, 4) + "\\" for v in (xp, yp, xp, yp, x, y, x, y))
        xp, yp = x, y
    return text


CHARS = [
    # id, Display, obturator, editable, default curve
    (1, "Linear", 1, False, None), (2, "Equal Percentage", 2, False, None),
    (3, "Quick Opening", 3, False, None),
    (4, "Characterised", 4, True, straight_sections([])),
    (5, "Characterised - 2 Section", 4, True, straight_sections([(0.3, 0.1)])),
    (6, "Characterised - 3 Section", 4, True, straight_sections([(0.2, 0.05), (0.5, 0.25)])),
    (7, "Equal Percentage", 5, False, None), (8, "Equal Percentage", 6, False, None),
]


def characteristic(obturator):
    return bezier(OBT_CHAR[obturator], CHAR_BREAKS[OBT_BREAKS[obturator]], 5)


L, G, T = "L", "G", "T"  # phases a combination suits
# Families: one per valid (type, trim, flow direction) with the obturators
# (characteristics) offered, the phases, the ratings and the flow data.
#   iec     IEC Annex D row of FL, xT (and Fd) at full travel
#   fd      Fd when the row has none (multi-stage: their last stage ends in the
#           holes of a 120-hole drilled cage, IEC row 7; single-path stacks in
#           fewer, larger passages, the 60-hole cage of row 6)
#   plug    Fd over the travel follows an annular plug passage
#   cd      capacity, Cv per in² of trim size
#   seat    seat diameter / trim nominal size
#   n       stages sharing the drop (power, ηF); `stages` the catalogue code
#   dp      reference drop of the allowed power, kPa
#   reduced number of reduced trims per body
#   combo   combination-trim capacity family (cav-control upper sections)
GLOBE_SEAT = 0.8
FAMILIES = [
    dict(type=1, trim=1, dirn=2, obt=[1, 2, 3], phases="LGT", iec=4, plug=True, cd=12.0, n=1, stages=0, dp=1500, reduced=2, series="G10"),
    dict(type=1, trim=1, dirn=1, obt=[1, 2, 3], phases="LGT", iec=5, plug=True, cd=12.0, n=1, stages=0, dp=1500, reduced=2, series="G10"),
    dict(type=1, trim=2, dirn=2, obt=[1, 2], phases="G", iec=6, plug=False, cd=9.0, n=1, stages=1, dp=1500, reduced=2, series="G21", ld=2.0),
    dict(type=1, trim=3, dirn=2, obt=[1, 2], phases="G", iec=30, fd=iec(7)[2], plug=False, cd=6.0, n=2, stages=2, dp=1500, reduced=2, series="G22"),
    dict(type=1, trim=4, dirn=2, obt=[1, 2], phases="G", iec=31, fd=iec(7)[2], plug=False, cd=4.5, n=3, stages=3, dp=1500, reduced=2, series="G23"),
    dict(type=1, trim=5, dirn=1, obt=[4], phases="L", iec=30, fd=iec(7)[2], plug=False, cd=6.0, n=2, stages=2, dp=1500, reduced=2, series="G30"),
    dict(type=1, trim=6, dirn=1, obt=[4], phases="L", iec=33, fd=iec(7)[2], plug=False, cd=3.5, n=5, stages=255, dp=1500, reduced=2, series="G40", combo=6.0),
    dict(type=1, trim=6, dirn=2, obt=[4], phases="G", iec=33, fd=iec(7)[2], plug=False, cd=3.5, n=5, stages=255, dp=1500, reduced=2, series="G41", combo=6.0),
    dict(type=1, trim=7, dirn=1, obt=[4], phases="L", iec=36, fd=iec(6)[2], plug=False, cd=2.5, n=4, stages=255, dp=1500, reduced=2, series="G50", combo=6.0),
    dict(type=2, trim=1, dirn=2, obt=[1, 2, 3], phases="LGT", iec=12, plug=True, cd=13.0, n=1, stages=0, dp=1500, reduced=2, series="A10"),
    dict(type=2, trim=1, dirn=1, obt=[1, 2, 3], phases="LGT", iec=13, plug=True, cd=13.0, n=1, stages=0, dp=1500, reduced=2, series="A10"),
    dict(type=2, trim=5, dirn=1, obt=[4], phases="L", iec=30, fd=iec(7)[2], plug=False, cd=6.0, n=2, stages=2, dp=1500, reduced=2, series="A30"),
    dict(type=2, trim=6, dirn=1, obt=[4], phases="L", iec=33, fd=iec(7)[2], plug=False, cd=3.5, n=5, stages=255, dp=1500, reduced=2, series="A40", combo=6.0),
    dict(type=2, trim=6, dirn=2, obt=[4], phases="G", iec=33, fd=iec(7)[2], plug=False, cd=3.5, n=5, stages=255, dp=1500, reduced=2, series="A41", combo=6.0),
]
# Rotary valves have no trims; butterflies are built to class 600, eccentric
# disks to every class: a centred butterfly is rated at 70° and, with
# its travel stop, at 60° (IEC rows 24 and 25); an eccentric disk at 70°
# (row 27). Their capacity at 90° is cd90 per in² of size, times the open area
# 1 - cos(angle).
# A rotary valve's Stroke is its shaft rotation in degrees.
ROTARY = [
    dict(type=3, obt=5, phases="LG", ratings=[150, 300, 600], dp=500, cd90=40.0,
         stops=[(25, 60), (24, 70)], series="B10"),
    dict(type=4, obt=6, phases="LG", ratings=PRATINGS, dp=1000, cd90=35.0,
         stops=[(27, 70)], series="D10"),
]


def stroke_for(seat_mm, multistage):
    """Plug lift for the full curtain area (d/4, with the cage or disk stack
    taller: 0.4 d single stage, 0.6 d multi-stage), up to a standard stroke."""
    need = seat_mm * (0.6 if multistage else 0.4)
    return next(s for s in STROKES if s >= need)


def stem_for(seat_mm):
    need = 0.2 * seat_mm
    return next((s for s in STEMS if s >= need), STEMS[-1])


def std_actuator(stroke):
    return next(name for name, max_stroke in ACTUATORS if max_stroke >= stroke)


def valves():
    rows = []
    specs = {}
    for fam in FAMILIES:
        fl1, xt1, fd1 = iec(fam["iec"])
        fd1 = fd1 if fd1 is not None else fam["fd"]
        sizes = next(t[4] for t in TYPES if t[0] == fam["type"])
        for obt in fam["obt"]:
            c = OBT_CHAR[obt]
            char_text = "<user defined>" if obt == 4 else characteristic(obt)
            fl_text, xt_text, fd_text = factor_curves(fl1, xt1, fd1, c, fam["plug"])
            for ch in CHARS:
                if ch[2] == obt:
                    specs[(fam["type"], fam["trim"], fam["dirn"], ch[0])] = (fam["phases"], "combo" in fam)
            for rating_id, _ in enumerate(PRATINGS, 1):
                for nps in sizes:
                    body_seat = GLOBE_SEAT * nps * 25.4
                    multistage = fam["n"] > 1 or fam["stages"] == 255
                    stroke = stroke_for(body_seat, multistage)
                    stem = stem_for(body_seat)
                    for trim_nps in trims_for(nps, fam["reduced"]):
                        cv = fam["cd"] * trim_nps ** 2
                        seat = round(GLOBE_SEAT * trim_nps * 25.4, 1)
                        combo = fam["combo"] * trim_nps ** 2 if "combo" in fam else cv
                        n = fam["n"]
                        rows.append(dict(
                            Name=f'{fam["series"]}-{size_label(nps)}x{size_label(trim_nps)}',
                            VlvTypeID=fam["type"], VlvTrimID=fam["trim"], VlvFlowDirnID=fam["dirn"],
                            VlvObturatorID=obt, PRatingID=rating_id, ValveSize=VALVE_SIZES.index(nps) + 1,
                            LiquidSuitable=L in fam["phases"], GasSuitable=G in fam["phases"],
                            TwoPhaseSuitable=T in fam["phases"], UpStop=trim_nps == nps,
                            Cv=round(cv, 2), ComboTrimCv=round(combo, 2), Diameter=float(SIZE_INFO[nps][1]),
                            Fl=fl_text, Fd=fd_text, xt=xt_text,
                            FiFactor=round(fi_factor(cv, fl1, fd1), 4), Characteristic=char_text,
                            Stages=fam["stages"],
                            LiquidPower=round(liquid_power(cv, fam["dp"], n), 1),
                            GasPower=round(gas_power(cv, fam["dp"], xt1, n), 1),
                            EtaF=float(f"{eta_f(fl1, n):.3g}"), DeltaLF=ZERO_DB,
                            ldRatio=fam.get("ld"), Cn=None, Fdn=None, Fln=None,
                            dLwG=dlwg(fam["stages"]) if 2 <= fam["stages"] <= 5 else None,
                            StdAct=std_actuator(stroke), Stroke=float(stroke), SeatDia=seat,
                            StemDia=stem, PBStemDia=stem, PBSleeveDia=round(seat + 3.0, 1)))
    for rot in ROTARY:
        obt = rot["obt"]
        for ch in CHARS:
            if ch[2] == obt:
                specs[(rot["type"], 1, 3, ch[0])] = (rot["phases"], False)
        for rating in rot["ratings"]:
            rating_id = PRATINGS.index(rating) + 1
            for nps in next(t[4] for t in TYPES if t[0] == rot["type"]):
                for k, (row, angle) in enumerate(rot["stops"]):
                    fl1, xt1, fd1 = iec(row)
                    c = disk_rotation(angle)
                    fl_text, xt_text, fd_text = factor_curves(fl1, xt1, fd1, c, False)
                    cv = rot["cd90"] * nps ** 2 * (1 - math.cos(math.radians(angle)))
                    shaft = stem_for(0.6 * nps * 25.4)
                    rows.append(dict(
                        Name=f'{rot["series"]}-{size_label(nps)}-{angle}',
                        VlvTypeID=rot["type"], VlvTrimID=1, VlvFlowDirnID=3, VlvObturatorID=obt,
                        PRatingID=rating_id, ValveSize=VALVE_SIZES.index(nps) + 1,
                        LiquidSuitable=L in rot["phases"], GasSuitable=G in rot["phases"],
                        TwoPhaseSuitable=T in rot["phases"], UpStop=k == len(rot["stops"]) - 1,
                        Cv=round(cv, 1), ComboTrimCv=round(cv, 1), Diameter=float(SIZE_INFO[nps][1]),
                        Fl=fl_text, Fd=fd_text, xt=xt_text, FiFactor=round(fi_factor(cv, fl1, fd1), 4),
                        Characteristic=bezier(c, CHAR_BREAKS["disk"], 5), Stages=0,
                        LiquidPower=round(liquid_power(cv, rot["dp"], 1), 1),
                        GasPower=round(gas_power(cv, rot["dp"], xt1, 1), 1),
                        EtaF=float(f"{eta_f(fl1, 1):.3g}"), DeltaLF=ZERO_DB, ldRatio=None,
                        Cn=None, Fdn=None, Fln=None, dLwG=None, StdAct=ROTARY_ACTUATOR,
                        Stroke=float(angle), SeatDia=round(0.95 * nps * 25.4, 1), StemDia=shaft,
                        PBStemDia=shaft, PBSleeveDia=round(0.95 * nps * 25.4, 1)))
    return rows, specs


VALVE_COLUMNS = (
    "ID:key Name:text VlvTypeID:id VlvTrimID:id VlvFlowDirnID:id VlvObturatorID:id PRatingID:id "
    "ValveSize:id LiquidSuitable:bool GasSuitable:bool TwoPhaseSuitable:bool UpStop:bool Cv:real "
    "ComboTrimCv:real Diameter:real Fl:text Fd:text xt:text FiFactor:real Characteristic:text "
    "Stages:int LiquidPower:real GasPower:real EtaF:real DeltaLF:text ldRatio:real Cn:text "
    "Fdn:real Fln:real dLwG:text StdAct:text Stroke:real SeatDia:real StemDia:real PBStemDia:real "
    "PBSleeveDia:real")


def valves_sql():
    rows, specs = valves()
    for r in rows:
        if r["Characteristic"] != "<user defined>":
            assert rising(r["Characteristic"]), r["Name"]
    columns = cols(VALVE_COLUMNS)
    valve_rows = [(i + 1, *[r[c] for c, _ in columns[1:]]) for i, r in enumerate(rows)]
    # Pictures and descriptions: tools/make_valve_pictures.py draws the type
    # and trim files; the characteristic pictures are drawn from DefaultChar
    # when the program folder is built (data/mkpictures.cpp).
    type_rows = [(t[0], t[1], t[2], picture_file("type", t[1], "svg"), picture_file("type", t[1], "html"))
                 for t in TYPES]
    trim_rows = [(i, d, picture_file("trim", d, "html"), picture_file("trim", d, "svg")) for i, d in TRIMS]
    char_rows = [(i, d, o, f"pictures/characteristic_{i}.svg", e, default if default else characteristic(o))
                 for i, d, o, e, default in CHARS]
    vlvid_rows = [(round(bore(nps, rating), 2), VALVE_SIZES.index(nps) + 1, j + 1)
                  for nps in VALVE_SIZES for j, rating in enumerate(PRATINGS)]
    spec_rows = []
    names = {**{t[0]: t[1] for t in TYPES}}
    for k, ((ty, tr, di, ch), (phases, combo)) in enumerate(sorted(specs.items())):
        spec_rows.append((k + 1, names[ty], ty, dict(TRIMS)[tr], tr, dict(DIRNS)[di], di,
                          next(c[1] for c in CHARS if c[0] == ch), ch,
                          L in phases, G in phases, T in phases, combo))
    return "\n\n".join([
        "-- The valve catalogue. Generated by tools/make_catalogue_sql.py from\n"
        "-- data/facts/ (pipes.csv, iec_factors.csv, iec_noise.csv) and the family\n"
        "-- definitions of the generator; edit the generator, not this file.",
        table("ValveType", cols("ID:key Display:text Actuator:text Picture:text Description:text"), type_rows),
        table("ValveTrim", cols("ID:key Display:text Description:text Picture:text"), trim_rows),
        table("ValveFlowDirn", cols("ID:key Display:text"), DIRNS),
        table("ValveObturator", cols("ID:key Display:text"), OBTURATORS),
        table("ValveChar", cols("ID:key Display:text Obturator:id Picture:text EditableChar:bool DefaultChar:text"),
              char_rows),
        table("PRating", cols("ID:key Display:text"), [(i + 1, f"ASME {r}#") for i, r in enumerate(PRATINGS)]),
        table("VlvSize", cols("ID:key Display:text Nominal:real"),
              [(i + 1, size_display(nps), float(SIZE_INFO[nps][1])) for i, nps in enumerate(VALVE_SIZES)]),
        table("VlvID", cols("ID:real VlvSize_Ref:id PRating_Ref:id"), vlvid_rows),
        table("ValveSpecs", cols("ID:key VlvType:text VlvTypeID:id VlvTrim:text VlvTrimID:id VlvFlowDirn:text "
                                 "VlvFlowDirnID:id VlvChar:text VlvCharID:id LiquidSuitable:bool GasSuitable:bool "
                                 "TwoPhaseSuitable:bool ComboTrim:bool"), spec_rows),
        table("Valves", columns, valve_rows),
        "CREATE INDEX Valves_Spec ON Valves (VlvTypeID, VlvTrimID, VlvFlowDirnID, PRatingID, ValveSize, Cv);",
    ]) + "\n"


# ------------------------------------------------------------- diffusers --
# Drilled restriction plates for the outlet line: equal holes through a plate
# of the line's Sched 40 bore, in eight open-area ratios. A plate throttles
# like a drilled cage (IEC row 6: FL, xT); its Fd is dH/do = 1/sqrt(N0) for N0
# equal holes (the IEC definition, which gives the row's 0.13 for 60 holes).
# Cv = 38·Cc·A/FL: the orifice equation in US units for the open area A (in²)
# contracted to Cc·A (Cc 0.61, sharp-edged holes) with the recovery FL.
PLATE_OPEN = [0.04, 0.06, 0.08, 0.10, 0.13, 0.16, 0.20, 0.25]
PLATE_SIZES = [nps for nps, _, _ in SIZES if 2 <= nps <= 24]
CC_HOLE = 0.61


def hole_for(nps):
    return 6.0 if nps <= 4 else 10.0 if nps <= 12 else 16.0


def diffusers_sql():
    fl, xt, _ = iec(6)
    size_id = {nps: i + 1 for i, (nps, _, _) in enumerate(SIZES)}
    rows = []
    for nps in PLATE_SIZES:
        inside = PIPE[(nps, "40")][0] if (nps, "40") in PIPE else PIPE[(nps, "STD")][0]
        hole = hole_for(nps)
        for ratio in PLATE_OPEN:
            holes = max(1, round(ratio * inside ** 2 / hole ** 2))
            area_in2 = holes * math.pi / 4 * (hole / 25.4) ** 2
            cv = 38 * CC_HOLE * area_in2 / fl
            rows.append((len(rows) + 1, size_id[nps], float(SIZE_INFO[nps][1]), round(cv, 1), fl, xt,
                         round(1 / math.sqrt(holes), 3),
                         f"Drilled plate, {holes} x {num(hole)} mm holes, {round(ratio * 100)}% open"))
    return "\n\n".join([
        "-- Restriction plates (diffusers). Generated by tools/make_catalogue_sql.py\n"
        "-- from data/facts/pipes.csv and iec_factors.csv; edit the generator, not this file.",
        table("Diffusers", cols("ID:key PipeSizeID:id LineSize:real Cv:real Fl:real Xt:real Fd:real Description:text"),
              rows),
    ]) + "\n"


def main():
    (OUT / "030_pipes.sql").write_text(pipes_sql(), encoding="utf-8")
    (OUT / "040_valves.sql").write_text(valves_sql(), encoding="utf-8")
    (OUT / "050_diffusers.sql").write_text(diffusers_sql(), encoding="utf-8")


if __name__ == "__main__":
    main()
