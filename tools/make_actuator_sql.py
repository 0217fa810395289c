#!/usr/bin/env python3
"""Writes data/reference/075_actuators.sql (the actuator catalogue and the
tables that give seat loading and packing friction) and the actuator drawings
data/program/actuators/*.jpg.

What comes from facts:
- data/facts/seat_leakage.csv: the recommended metal-seat loads of the
  leakage classes II to VI (N/mm of port circumference) and the composition
  (soft) seat load of class VI, which give Act_ShutOffClass.SL and the soft
  seat factor.
- data/facts/packing_friction.csv: typical packing friction by stem size and
  pressure class, to which the base friction per mm of stem, the material
  factors and the rating factors are fitted.
- data/reference/070_act_sizes.sql (made from data/facts/actuators.csv): the
  actuator sizes, their maximum strokes and piston areas.

What is our engineering choice, not a fact (each marked CHOICE below): the
actuator types and spring sets, spring forces and rates, piston rod
diameters, the temperature bands of the seat load, the class V pressure drop,
the hard-metal seat and valve-size factors, and how the one-factor-per-table
form of the reference schema is fitted to the published tables.

The drawings are our own schematic pictures of each actuator type and fail
action, closed and open, written by the baseline JPEG encoder of
tools/make_logo.py.

Run from the repository root:  python3 tools/make_actuator_sql.py
"""
import csv
import math
import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
sys.path.insert(0, str(Path(__file__).resolve().parent))
import make_logo  # noqa: E402  (our JPEG encoder and shape helpers)

FACTS = ROOT / "data" / "facts"
SIZES_SQL = ROOT / "data" / "reference" / "070_act_sizes.sql"
OUT = ROOT / "data" / "reference" / "075_actuators.sql"
PICTURES = ROOT / "data" / "program" / "actuators"

FAIL_ACTIONS = ["Fail Closed", "Fail Open", "Fail None"]

# CHOICE: two piston types. A spring-return piston has air on one side and
# the spring on the other; a double-acting piston has air on both sides and,
# for a fail action, a lighter bias spring.
TYPES = [("Spring Return Piston", "Single", "sr"), ("Double Acting Piston", "Double", "da")]

# CHOICE: spring sets as the fraction of the piston's air thrust at 4 bar
# that the spring gives fully compressed. Double-acting pistons carry a bias
# spring only, and no spring without a fail action.
SPRINGS = {"None": 0.0, "Light": 0.30, "Medium": 0.45, "Heavy": 0.60, "Bias": 0.15}
SPRING_ORDER = ["None", "Light", "Medium", "Heavy", "Bias"]
SPRING_REFERENCE_BAR = 4.0
# CHOICE: the spring keeps 70 % of its compressed force over the size's whole stroke.
SPRING_KEEPS = 0.70

# CHOICE: piston rod diameters (mm), by piston diameter (mm, up to).
RODS = [(200, 25.4), (280, 31.8), (350, 38.1), (450, 50.8), (10000, 63.5)]

# CHOICE: the class V load has a shut-off pressure-drop term; the table keeps
# one load per class, so the term is taken at 50 bar.
CLASS_V_DP_BAR = 50.0
SHUTOFF_CLASSES = ["II", "III", "IV", "V", "VI"]

# CHOICE: temperature bands of the seat load (K). Hot seats lose hardness and
# the trim grows unevenly, so hotter service gets more load. The bands overlap
# by 0.1 K because the query compares both ends strictly.
TEMPERATURE_BANDS = [(0.0, 473.25, 1.0), (473.15, 623.25, 1.25), (623.15, 823.25, 1.5),
                     (823.15, 2000.0, 2.0)]

PACKINGS = [("PTFE Single", "PTFE", "single"), ("PTFE Double", "PTFE", "double"),
            ("Graphite Braid", "Graphite ribbon/filament", "single")]


def sql_text(value):
    return "'" + str(value).replace("'", "''") + "'"


def read_csv(name):
    with (FACTS / name).open(newline="", encoding="utf-8") as f:
        return list(csv.DictReader(f))


def act_sizes():
    """(Display, MaxStroke, PistonDiameter, PistonArea) of every Act_Sizes row."""
    if not SIZES_SQL.exists():
        sys.exit(f"{SIZES_SQL.relative_to(ROOT)} is missing: the actuator sizes come from it")
    sizes = []
    pattern = re.compile(r"INSERT INTO Act_Sizes \(([^)]*)\) VALUES \((.*)\);")
    for line in SIZES_SQL.read_text(encoding="utf-8").splitlines():
        m = pattern.match(line)
        if not m:
            continue
        cols = [c.strip() for c in m.group(1).split(",")]
        vals = [v.strip().strip("'") for v in m.group(2).split(",")]
        row = dict(zip(cols, vals))
        sizes.append((row["Display"], float(row["MaxStroke"]), float(row["PistonDiameter"]),
                      float(row["PistonArea"])))
    return sizes


def seat_loads():
    """Metal-seat load per class (N/mm) and the soft seat factor."""
    rows = [r for r in read_csv("seat_leakage.csv") if r["section"] == "seat_load"]

    def metal(cls, quantity="seat_load_base"):
        for r in rows:
            if (r["leakage_class"] == cls and r["quantity"] == quantity
                    and r["construction"].startswith(("metal seat", "soft metal-to-metal"))):
                return float(r["value_si"])
        raise SystemExit(f"no metal seat load for class {cls}")

    loads = {cls: metal(cls) for cls in SHUTOFF_CLASSES}
    # Class IV: the load for ports up to 4-3/8 in, the first printed.
    loads["V"] += metal("V", "seat_load_dp_coefficient") * CLASS_V_DP_BAR
    soft = next(float(r["value_si"]) for r in rows
                if r["leakage_class"] == "VI" and r["construction"] == "composition seat"
                and r["quantity"] == "seat_load_base")
    # CHOICE: one seat-material factor for every class; a soft seat takes the
    # class VI ratio of composition to metal seat load, the class soft seats
    # are chosen for.
    return loads, soft / loads["VI"]


def slope(points):
    """Least-squares slope through the origin of (x, y) points."""
    return sum(x * y for x, y in points) / sum(x * x for x, _ in points)


def packing_fits():
    """Base friction per mm of stem, material factors and class factors."""
    rows = read_csv("packing_friction.csv")

    def fit(packing, arrangement, cls=None):
        pts = [(float(r["stem_dia_mm"]), float(r["friction_N"])) for r in rows
               if r["packing"] == packing and r["arrangement"] == arrangement
               and (cls is None or r["pressure_class"] == cls)]
        return slope(pts) if pts else None

    base = fit("PTFE", "single")
    materials = [(display, fit(packing, arrangement) / base)
                 for display, packing, arrangement in PACKINGS[:2]]
    graphite = {cls: fit("Graphite ribbon/filament", "single", cls)
                for cls in ("150", "300", "600", "900", "1500", "2500")}
    materials.append(("Graphite Braid", graphite["150"] / base))
    # CHOICE: the schema has one rating factor for every packing. It follows
    # graphite, whose friction rises with the class (PTFE's does not), so PTFE
    # friction is overstated at the higher classes: more thrust, the safe side.
    ratings = {cls: graphite[cls] / graphite["150"] for cls in graphite}
    return base, materials, ratings


def rod_diameter(piston_mm):
    return next(rod for limit, rod in RODS if piston_mm <= limit)


def catalogue(sizes):
    """Rows (type index, size, spring, fail action, model, above, below, force, rate)."""
    rows = []
    for t, (type_name, action, code) in enumerate(TYPES):
        for fail in FAIL_ACTIONS:
            if action == "Single" and fail == "Fail None":
                continue  # a spring-return piston always fails to its spring
            if action == "Single":
                springs = ["Light", "Medium", "Heavy"]
            else:
                springs = ["None"] if fail == "Fail None" else ["Bias"]
            for display, max_stroke, piston, area in sizes:
                below = area - math.pi * (rod_diameter(piston) / 20) ** 2
                for spring in springs:
                    force = round(SPRINGS[spring] * area * SPRING_REFERENCE_BAR * 10, -1)
                    rate = round((1 - SPRING_KEEPS) * force / max_stroke, 1)
                    fcode = {"Fail Closed": "FC", "Fail Open": "FO", "Fail None": "FN"}[fail]
                    model = f"{display}-{code.upper()}{fcode}" + (
                        "" if spring == "None" else "-" + spring[0])
                    rows.append((t, display, spring, fail, model, round(area, 1),
                                 round(below, 1), force, rate))
    return rows


def picture_name(code, fail, closed):
    f = {"Fail Closed": "fc", "Fail Open": "fo", "Fail None": "fn"}[fail]
    return f"actuators/{code}_{f}_{'closed' if closed else 'open'}.jpg"


def write_sql(sizes):
    loads, soft_factor = seat_loads()
    base_friction, materials, rating_factors = packing_fits()
    out = ["-- Actuator catalogue, seat loading and packing friction. Generated by",
           "-- tools/make_actuator_sql.py from data/facts/seat_leakage.csv,",
           "-- data/facts/packing_friction.csv and the Act_Sizes table; edit the",
           "-- generator, not this file.", ""]
    out += ["CREATE TABLE Act_FailAction (ID INTEGER PRIMARY KEY, Display TEXT COLLATE NOCASE NOT NULL);"]
    out += [f"INSERT INTO Act_FailAction (ID, Display) VALUES ({i}, {sql_text(f)});"
            for i, f in enumerate(FAIL_ACTIONS, 1)]
    out += ["", "CREATE TABLE Act_Type (ID INTEGER PRIMARY KEY, Display TEXT COLLATE NOCASE NOT NULL,"
            " Action TEXT COLLATE NOCASE NOT NULL);"]
    out += [f"INSERT INTO Act_Type (ID, Display, Action) VALUES ({i}, {sql_text(n)}, {sql_text(a)});"
            for i, (n, a, _) in enumerate(TYPES, 1)]
    out += ["", "CREATE TABLE Act_Springs (ID INTEGER PRIMARY KEY, Display TEXT COLLATE NOCASE NOT NULL);"]
    out += [f"INSERT INTO Act_Springs (ID, Display) VALUES ({i}, {sql_text(s)});"
            for i, s in enumerate(SPRING_ORDER, 1)]

    out += ["", "CREATE TABLE Actuators (ID INTEGER PRIMARY KEY, ActTypeId INTEGER NOT NULL,"
            " ActSizeId INTEGER NOT NULL, SpringId INTEGER NOT NULL, FailActionId INTEGER NOT NULL,"
            " Display TEXT COLLATE NOCASE NOT NULL, AreaAbove REAL NOT NULL, AreaBelow REAL NOT NULL,"
            " Force REAL NOT NULL, Rate REAL NOT NULL);"]
    for i, (t, size, spring, fail, model, above, below, force, rate) in enumerate(catalogue(sizes), 1):
        out.append(
            "INSERT INTO Actuators (ID, ActTypeId, ActSizeId, SpringId, FailActionId, Display,"
            " AreaAbove, AreaBelow, Force, Rate) VALUES "
            f"({i}, {t + 1}, (SELECT ID FROM Act_Sizes WHERE Display = {sql_text(size)}),"
            f" {SPRING_ORDER.index(spring) + 1}, {FAIL_ACTIONS.index(fail) + 1}, {sql_text(model)},"
            f" {above}, {below}, {force}, {rate});")

    out += ["", "CREATE TABLE Act_Pictures (ID INTEGER PRIMARY KEY, Location TEXT COLLATE NOCASE NOT NULL);",
            "CREATE TABLE Act_Images (ActTypeID INTEGER NOT NULL, FailActionID INTEGER NOT NULL,"
            " ClosedPictureID INTEGER NOT NULL, OpenPictureID INTEGER NOT NULL);"]
    pid = 0
    for t, (_, action, code) in enumerate(TYPES, 1):
        for f, fail in enumerate(FAIL_ACTIONS, 1):
            if action == "Single" and fail == "Fail None":
                continue
            for closed in (True, False):
                pid += 1
                out.append(f"INSERT INTO Act_Pictures (ID, Location) VALUES ({pid},"
                           f" {sql_text(picture_name(code, fail, closed))});")
            out.append("INSERT INTO Act_Images (ActTypeID, FailActionID, ClosedPictureID,"
                       f" OpenPictureID) VALUES ({t}, {f}, {pid - 1}, {pid});")

    out += ["", "-- Seat load per mm of seat circumference = Act_SeatLoading.Value x SL x SR x",
            "-- Act_ST.Factor x SM x SS. The class factor carries the published load.",
            "CREATE TABLE Act_SeatLoading (Value REAL NOT NULL);",
            "INSERT INTO Act_SeatLoading (Value) VALUES (1.0);",
            "CREATE TABLE Act_ShutOffClass (ID INTEGER PRIMARY KEY, Display TEXT COLLATE NOCASE NOT NULL,"
            " SL REAL NOT NULL);"]
    out += [f"INSERT INTO Act_ShutOffClass (ID, Display, SL) VALUES ({i}, {sql_text('Class ' + c)},"
            f" {round(loads[c], 3)});" for i, c in enumerate(SHUTOFF_CLASSES, 1)]
    # CHOICE: a hard-faced metal seat takes the metal-seat loads (no published
    # difference); the soft seat is the last row, as it is the one withdrawn.
    seats = [("Metal - StSt", 1.0), ("Metal - Hard", 1.0), ("Soft - PTFE", round(soft_factor, 4))]
    out += ["CREATE TABLE Act_SeatMaterial (ID INTEGER PRIMARY KEY, Display TEXT COLLATE NOCASE NOT NULL,"
            " SM REAL NOT NULL);"]
    out += [f"INSERT INTO Act_SeatMaterial (ID, Display, SM) VALUES ({i}, {sql_text(n)}, {f});"
            for i, (n, f) in enumerate(seats, 1)]
    out += ["CREATE TABLE Act_ST (TempMin REAL NOT NULL, TempMax REAL NOT NULL, Factor REAL NOT NULL);"]
    out += [f"INSERT INTO Act_ST (TempMin, TempMax, Factor) VALUES ({a}, {b}, {f});"
            for a, b, f in TEMPERATURE_BANDS]
    # CHOICE: the published loads per unit of circumference do not depend on
    # the valve size (class IV above a 4-3/8 in port aside), so SS is 1.
    out += ["CREATE TABLE Act_VlvSize (ID INTEGER PRIMARY KEY, SS REAL NOT NULL);",
            "INSERT INTO Act_VlvSize (ID, SS) SELECT ID, 1.0 FROM VlvSize;"]

    out += ["", "-- Packing friction per mm of stem diameter = Act_PackingFriction.Value x FR x FM.",
            "CREATE TABLE Act_PackingFriction (Value REAL NOT NULL);",
            f"INSERT INTO Act_PackingFriction (Value) VALUES ({round(base_friction, 3)});",
            "CREATE TABLE Act_PackingMaterial (ID INTEGER PRIMARY KEY, Display TEXT COLLATE NOCASE NOT NULL,"
            " FM REAL NOT NULL);"]
    out += [f"INSERT INTO Act_PackingMaterial (ID, Display, FM) VALUES ({i}, {sql_text(n)}, {round(f, 4)});"
            for i, (n, f) in enumerate(materials, 1)]
    # The seat load of the published classes II-IV and VI does not depend on
    # the pressure class: SR is 1 for every rating.
    out += ["CREATE TABLE Act_PRating (ID INTEGER PRIMARY KEY, FR REAL NOT NULL, SR REAL NOT NULL);"]
    for cls, factor in rating_factors.items():
        out.append(f"INSERT INTO Act_PRating (ID, FR, SR) SELECT ID, {round(factor, 4)}, 1.0"
                   f" FROM PRating WHERE Display = {sql_text('ASME ' + cls + '#')};")
    OUT.write_text("\n".join(out) + "\n", encoding="utf-8")
    print(f"{OUT.relative_to(ROOT)} written")


# ---------------------------------------------------------------------------
# Drawings: a schematic piston actuator on a globe valve, y pointing up.

W, H = 200, 320
INK = (20, 20, 20)
STEEL = (150, 160, 175)
AIR = (60, 120, 200)
SPRING = (200, 90, 30)
WHITE = (255, 255, 255)


def box(x0, y0, x1, y1):
    return make_logo.rect(x0, y0, x1, y1)


def outline(x0, y0, x1, y1, t=2.5):
    return [box(x0, y0, x1, y0 + t), box(x0, y1 - t, x1, y1), box(x0, y0, x0 + t, y1),
            box(x1 - t, y0, x1, y1)]


def coil(x0, x1, y0, y1, turns=5, t=2.0):
    """A spring drawn as a zig-zag of thin parallelograms between y0 and y1."""
    shapes = []
    step = (y1 - y0) / (2 * turns)
    for i in range(2 * turns):
        ya, yb = y0 + i * step, y0 + (i + 1) * step
        xa, xb = (x0, x1) if i % 2 == 0 else (x1, x0)
        dx, dy = xb - xa, yb - ya
        n = math.hypot(dx, dy)
        ox, oy = -dy / n * t, dx / n * t
        pts = [(xa - ox, ya - oy), (xb - ox, yb - oy), (xb + ox, yb + oy), (xa + ox, ya + oy)]
        area = sum(pts[k][0] * pts[(k + 1) % 4][1] - pts[(k + 1) % 4][0] * pts[k][1] for k in range(4))
        shapes.append(make_logo.polygon(pts if area > 0 else pts[::-1]))
    return shapes


def drawing(action, fail, closed):
    lift = 0 if closed else 22
    shapes = []
    # Valve body (a bow tie) with the seat line, and the plug.
    shapes.append((make_logo.polygon([(40, 20), (100, 50), (40, 80)]), INK))
    shapes.append((make_logo.polygon([(160, 20), (160, 80), (100, 50)]), INK))
    # The plug sits in the seat at the body's waist when closed.
    shapes.append((box(86, 46 + lift, 114, 58 + lift), STEEL))
    # Stem through the yoke to the piston.
    piston_y = 200 + lift
    shapes.append((box(97, 58 + lift, 103, piston_y), STEEL))
    shapes += [(s, INK) for s in [box(70, 110, 76, 150), box(124, 110, 130, 150), box(60, 150, 140, 156)]]
    # Cylinder.
    shapes += [(s, INK) for s in outline(45, 160, 155, 300)]
    shapes.append((box(48, piston_y, 152, piston_y + 10), STEEL))
    # Spring: fail closed pushes down (above the piston), fail open up (below).
    if fail == "Fail Closed":
        shapes += [(s, SPRING) for s in coil(62, 138, piston_y + 12, 295)]
    elif fail == "Fail Open":
        shapes += [(s, SPRING) for s in coil(62, 138, 165, piston_y - 2)]
    # Air ports: the side the supply reaches (both for a double-acting piston).
    air_below = action == "Double" or fail == "Fail Closed"
    air_above = action == "Double" or fail == "Fail Open"
    if air_below:
        shapes.append((box(155, 170, 185, 178), AIR))
    if air_above:
        shapes.append((box(155, 282, 185, 290), AIR))
    return shapes


def write_pictures():
    PICTURES.mkdir(parents=True, exist_ok=True)
    for _, action, code in TYPES:
        for fail in FAIL_ACTIONS:
            if action == "Single" and fail == "Fail None":
                continue
            for closed in (True, False):
                path = ROOT / "data" / "program" / picture_name(code, fail, closed)
                path.write_bytes(make_logo.encode_jpeg(
                    make_logo.render_shapes(drawing(action, fail, closed), W, H)))
                print(f"{path.relative_to(ROOT)} written")


def main():
    write_sql(act_sizes())
    if "--sql-only" not in sys.argv:
        write_pictures()


if __name__ == "__main__":
    main()
