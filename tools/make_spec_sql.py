#!/usr/bin/env python3
"""Writes data/reference/085_spec.sql: the specification sheet options, the
face-to-face dimensions and the price tables.

What comes from data (shared facts, face_to_face.csv): the face-to-face
dimensions of flanged globe valves, ANSI/ISA-75.08.01 (classes 150 to 600,
raised face) and ANSI/ISA-75.08.06 (classes 900 to 2500, long pattern).
Rows the source flags as a conflict between its mm and inch figures are left
out, so the sheet shows "N/A" for them rather than a doubtful length.

What is our engineering choice, not a fact: the tabs, fields and option lists
(their order matters: the sheet's rules address fields and entries by
position), and which options carry a price.

SAMPLE DATA, not a real price list: Spec_Prices (body, bonnet, trim and
packing by size and rating), Spec_ActuatorPrices (by model: the catalogue
actuator's size, type, spring and fail action), Spec_PositionerPrices (by positioner type, with its air set and
gauges), Spec_AccessoryPrices, Spec_PlatePrices (restriction plates by
material, size and rating), Spec_TrimStackPrices (a designed ZZ or ED disk
stack section by size, stage count and disk count) and Spec_CCTrimPrices (a
designed cavitation-control section by size and hole count) are made up from base prices scaled by size,
rating and material, only so that they are consistent (a larger size, model
or rating costs more, stainless costs more than carbon steel and alloy more
than both); Spec_Currencies holds
illustrative exchange rates, not the rates of any day. Replace them with the
price list and rates in use before quoting.

Run from the repository root:  python3 tools/make_spec_sql.py
"""
import csv
import re
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
FACTS = Path("/work/shared/facts/face_to_face.csv")
OUT = ROOT / "data" / "reference" / "085_spec.sql"

SIZES = ['1"', '1½"', '2"', '3"', '4"', '6"', '8"', '10"', '12"', '14"', '16"', '18"', '20"', '24"']
SIZE_NPS = {'1"': "1", '1½"': "1-1/2", '2"': "2", '3"': "3", '4"': "4", '6"': "6", '8"': "8",
            '10"': "10", '12"': "12", '14"': "14", '16"': "16", '18"': "18", '20"': "20", '24"': "24"}
RATINGS = ["ASME 150#", "ASME 300#", "ASME 600#", "ASME 900#", "ASME 1500#", "ASME 2500#"]
RATING_CLASS = {r: r.split()[1].rstrip("#") for r in RATINGS}
FLANGED_ENDS = ["Integral RF", "Separable"]  # both flanged, raised face: same dimension

# The body materials of the valve specification (BodyMaterial in 060_materials.sql).
BODY_MATERIALS = ["A216 WCB", "A216 WCC", "A352 LCB", "A217 WC6", "A217 WC9", "A351 CF8", "A351 CF8M"]

PAGES = ["Body", "Bonnet", "Trim", "Actuator", "Positioner", "Downstream Devices", "Other"]

# (tab, field label, storage number, options). A field is stored as item<number>,
# and the printed sheet shows item<line> on its numbered line, so each field
# the sheet prints carries its line's number: body 5-11, bonnet 12-18, trim
# 19-24, actuator 25-31, positioner 32-38, downstream devices 62-66. The fields
# the sheet has no line for (the body's pressure rating, the actuator's
# oversize flag, the positioner's gauges and the "Other" tab) are
# numbered from 67, clear of every printed line.
# The options of the fields the earlier pages lock hold the texts those pages
# write (valve type, characteristic, flow direction, actuator type, spring,
# leakage class, seat and packing materials).
FIELDS = [
    ("Body", "Valve Size", 5, SIZES),
    ("Body", "Valve Type", 6, ["Globe", "Angle", "Butterfly", "Disk"]),
    ("Body", "Body Material", 7, BODY_MATERIALS),
    ("Body", "Pressure Rating", 70, RATINGS),
    ("Body", "End Connection", 8, ["Integral RF", "Separable", "Screwed", "Socket Weld"]),
    ("Body", "Flange Rating", 9, RATINGS),
    ("Body", "Flange Material", 10, ["Body Material", "Carbon Steel", "Stainless Steel"]),
    ("Body", "Face To Face", 11, ["N/A"]),
    ("Bonnet", "Bonnet Type", 12, ["Standard", "Extended", "Cryogenic", "Pressure Balanced"]),
    ("Bonnet", "Bonnet Material", 13, ["Body Material", "Carbon Steel", "Stainless Steel"]),
    ("Bonnet", "Guide", 14, ["PTFE Guide", "Stellite Guide", "Hardened StSt Guide"]),
    ("Bonnet", "Guide Bushing", 15, ["PTFE", "Stellite", "Hardened StSt"]),
    # The packings the actuator page offers (Act_PackingMaterial), then one it does not.
    ("Bonnet", "Packing", 16, ["PTFE Single", "PTFE Double", "Graphite Braid", "Live-Loaded Graphite"]),
    ("Bonnet", "Gasket", 17, ["PTFE", "Spiral Wound Graphite", "Metal Ring"]),
    ("Bonnet", "Live Loading", 18, ["No", "Yes"]),
    ("Trim", "Trim Type", 19, ["Standard", "Low Noise - 1 Stage", "Low Noise - 2 Stage",
                               "Low Noise - 3 Stage", "Cav Control", "ED Disk Stack", "ZZ"]),
    # The characteristics of ValveChar.
    ("Trim", "Characteristic", 20, ["Linear", "Equal Percentage", "Quick Opening", "Characterised",
                                    "Characterised - 2 Section", "Characterised - 3 Section"]),
    ("Trim", "Trim Material", 21, ["316 StSt", "416 StSt Hardened", "Stellite Faced"]),
    ("Trim", "Seat Type", 22, ["Metal - StSt", "Metal - Hard", "Soft - PTFE"]),
    ("Trim", "Flow Direction", 23, ["Over", "Under", "Either"]),
    ("Trim", "Leakage Class", 24, ["Class II", "Class III", "Class IV", "Class V", "Class VI"]),
    ("Actuator", "Actuator Type", 25, ["Spring Return Piston", "Double Acting Piston", "None"]),
    ("Actuator", "Actuator Model", 26, ["PA-100", "PA-150", "PA-200", "PA-250", "PA-300", "PA-400",
                                        "PA-500", "PA-600", "None"]),
    ("Actuator", "Spring Range", 27, ["None", "Light", "Medium", "Heavy", "Bias"]),
    ("Actuator", "Fail Action", 28, ["Fail Closed", "Fail Open", "Fail Last", "Fail Locked"]),
    ("Actuator", "Handwheel", 29, ["None", "Top Mounted", "Side Mounted"]),
    # Stainless bars (entry 2) where carbon steel is too hot or too cold.
    ("Actuator", "Mounting Bars", 30, ["Carbon Steel", "Stainless Steel"]),
    ("Actuator", "Actuator Mounting Flange", 31, ["Standard Yoke", "ISO 5210", "None"]),
    ("Actuator", "Oversized", 71, ["No", "Yes"]),
    ("Positioner", "Positioner Type", 32, ["Pneumatic", "Electro-Pneumatic", "Smart - 4-20mA",
                                           "Smart - Fieldbus", "None"]),
    ("Positioner", "Positioner Material", 33, ["Brass", "StSt", " "]),
    ("Positioner", "Positioner Model", 34, [" "]),
    ("Positioner", "Input Signal Max", 35, [" "]),
    ("Positioner", "Input Signal Min", 36, [" "]),
    ("Positioner", "Pipework", 37, ["StSt Tube", "Copper Tube", "None"]),
    # A positioner comes with its accessories (entry 1); without one they are
    # all "None" (the last entry).
    ("Positioner", "Air Filter Regulator", 38, ["Yes", "None"]),
    ("Positioner", "Gauges", 72, ["Yes", "None"]),
    ("Downstream Devices", "Downstream Device", 62, ["None", "Diffuser Plate"]),
    ("Downstream Devices", "Plate Material", 63, ["None", "316 StSt", "Carbon Steel"]),
    ("Downstream Devices", "Plate 1", 64, ["None"]),
    ("Downstream Devices", "Plate 2", 65, ["None"]),
    ("Downstream Devices", "Plate 3", 66, ["None"]),
    ("Other", "Painting", 67, ["Standard Epoxy", "Offshore System", "None"]),
    ("Other", "Tagging", 68, ["Stainless Steel Tag", "None"]),
    ("Other", "Testing", 69, ["Hydrostatic And Seat Test", "Witnessed Test"]),
    ("Other", "Limit Switches", 73, ["None", "Mechanical", "Proximity"]),
    ("Other", "Solenoid Valve", 74, ["None", "3/2 Way 24 V DC", "3/2 Way 24 V DC Ex d"]),
]
assert len({n for _, _, n, _ in FIELDS}) == len(FIELDS), "every field has its own number"

# Sample price list (see the module note). Base body price per size, local currency.
SIZE_BASE = [4200, 5100, 5900, 8300, 10900, 17500, 26800, 38500, 52000, 67000, 84000,
             103000, 125000, 172000]
RATING_FACTOR = [1.00, 1.15, 1.40, 1.85, 2.40, 3.20]
# Carbon steels, chrome-moly alloy steels and austenitic stainless steels.
MATERIAL = [("BodyCS", "A216 WCB", 1.00), ("BodyWCC", "A216 WCC", 1.08), ("BodyLCB", "A352 LCB", 1.20),
            ("BodyWC6", "A217 WC6", 2.00), ("BodyAlloy", "A217 WC9", 2.10),
            ("BodyCF8", "A351 CF8", 1.55), ("BodySS", "A351 CF8M", 1.65)]
BONNET = [("BonnetStd", "Standard", 0.12), ("BonnetExt", "Extended", 0.25), ("BonnetCryo", "Cryogenic", 0.45),
          ("BonnetBal", "Pressure Balanced", 0.30)]
TRIM = [("TrimStd", "Standard", 0.30), ("TrimLN", "Low Noise - 1 Stage", 0.55),
        ("TrimLN2", "Low Noise - 2 Stage", 0.75), ("TrimLN3", "Low Noise - 3 Stage", 0.95),
        ("TrimCav", "Cav Control", 0.80), ("TrimED", "ED Disk Stack", 1.10),
        ("TrimZZ", "ZZ", 1.20), ("TrimEDSS", "ED Disk Stack - StSt", 1.10),
        ("TrimEDBronze", "ED Disk Stack - Bronze", 0.95)]
# Packing by material: a share of the body price at the size and rating, so
# that it rises with the stem (size) and the gland's rating.
PACKING = [("PackPTFE1", "PTFE Single", 0.04), ("PackPTFE2", "PTFE Double", 0.06),
           ("PackGraphite", "Graphite Braid", 0.07), ("PackLiveLoaded", "Live-Loaded Graphite", 0.12)]
PRICE_COLUMNS = [c for c, _, _ in MATERIAL + BONNET + TRIM + PACKING]
# SAMPLE DATA: actuators by model. The actuator page names a catalogue
# actuator by its designation (size, type, fail action and spring, as
# "PA-200-SRFC-M"), read here from the actuator catalogue's generated SQL; a
# bare size ("PA-200") is priced as the spring-return, light-spring actuator.
ACTUATORS_SQL = ROOT / "data" / "reference" / "075_actuators.sql"
ACTUATOR_BASE = [("PA-100", 9800), ("PA-150", 12400), ("PA-200", 15800), ("PA-250", 19900),
                 ("PA-300", 25200), ("PA-400", 33800), ("PA-500", 44500), ("PA-600", 58000)]
# By the catalogue's type, spring and fail action IDs (Act_Type, Act_Springs, Act_FailAction).
ACTUATOR_TYPE = {1: 1.00, 2: 0.85}  # spring return, double acting
ACTUATOR_SPRING = {1: 1.00, 2: 1.00, 3: 1.05, 4: 1.12, 5: 1.08}  # none, light, medium, heavy, bias
ACTUATOR_FAIL = {1: 1.00, 2: 1.00, 3: 1.00}  # closed, open, none
HANDWHEEL = [("HandwheelTop", "Top Mounted", 0.18), ("HandwheelSide", "Side Mounted", 0.25)]
# SAMPLE DATA: positioners by type; the air filter regulator and the gauges
# fitted with them.
POSITIONER = [("Pneumatic", 6200), ("Electro-Pneumatic", 9400), ("Smart - 4-20mA", 14800),
              ("Smart - Fieldbus", 18900)]
AIR_SET, GAUGES = 1450, 680
# SAMPLE DATA: accessories priced on their own, by the option chosen.
ACCESSORIES = [("Limit Switches", "Mechanical", "Limit switches, mechanical", 2900),
               ("Limit Switches", "Proximity", "Limit switches, proximity", 4700),
               ("Solenoid Valve", "3/2 Way 24 V DC", "Solenoid valve, 3/2 way 24 V DC", 3100),
               ("Solenoid Valve", "3/2 Way 24 V DC Ex d", "Solenoid valve, 3/2 way 24 V DC Ex d", 5600)]
# SAMPLE DATA: the currencies of the price list and their exchange rates, in
# units of the price list's own currency (the Base row, rate 1) per unit of
# the currency. Illustrative rates only: set the rates of the day before quoting.
CURRENCIES = [("ZAR", "R", "South African Rand", 1.0, 1), ("USD", "$", "US Dollar", 18.5, 0),
              ("EUR", "€", "Euro", 20.1, 0), ("GBP", "£", "Pound Sterling", 23.4, 0),
              ("AUD", "A$", "Australian Dollar", 12.1, 0)]
# Restriction plates by the line size the plate page names (PipeSize).
PLATE_SIZES = [('½"-15mm', 15), ('¾"-20mm', 20), ('1"-25mm', 25), ('1¼"-32mm', 32), ('1½"-40mm', 40),
               ('2"-50mm', 50), ('2½"-65mm', 65), ('3"-80mm', 80), ('3½"-90mm', 90), ('4"-100mm', 100),
               ('5"-125mm', 125), ('6"-150mm', 150), ('8"-200mm', 200), ('10"-250mm', 250),
               ('12"-300mm', 300), ('14"-350mm', 350), ('16"-400mm', 400), ('18"-450mm', 450),
               ('20"-500mm', 500), ('22"-550mm', 550), ('24"-600mm', 600)]
PLATE_MATERIALS = [("316 StSt", 1.65), ("Carbon Steel", 1.00)]
# A carbon steel class 150 plate: 250 plus 5.4 per mm of bore, to the nearest 10.
PLATE_BASE = [round(250 + 5.4 * mm, -1) for _, mm in PLATE_SIZES]
# A plate for a higher rating is thicker.
PLATE_RATING = [1.00, 1.10, 1.30, 1.60, 2.00, 2.60]
# SAMPLE DATA: a designed trim section, priced by what the trim design page
# counts. A disk stack section: a share of the size's class 150 carbon steel
# body price, more for each stage machined into its disks, more for more
# disks (by band of disk count); the ED stack's disks are simpler to machine
# than the ZZ's. A cavitation-control section by band of hole count. The
# stages run to the most the trim design gives a section (20: a ZZ stack
# stops at 10 unless fewer cannot reach the outlet pressure, an ED stack
# takes what it needs); the disk bands to the most disks the ED page offers
# (100). Counts beyond the last row are left unpriced on purpose: such a trim
# is priced by hand.
STACK_TRIMS = [("ZZ", 1.00), ("ED", 0.90)]
STACK_STAGES = range(1, 21)
STACK_STAGE_BASE, STACK_PER_STAGE = 0.60, 0.12
STACK_DISKS = [("1-5", 1.00), ("6-10", 1.35), ("11-20", 1.80), ("21-40", 2.60), ("41-100", 4.00)]
CC_SHARE = 0.35
CC_HOLES = [("1-10", 1.00), ("11-25", 1.15), ("26-50", 1.30), ("51-100", 1.50), ("101-200", 1.80),
            ("201-400", 2.20), ("401-800", 2.80)]


def catalogue_actuators():
    """(designation, size, type id, spring id, fail action id) of every catalogue actuator."""
    pattern = re.compile(r"VALUES \(\d+, (\d+), \(SELECT ID FROM Act_Sizes WHERE Display = '([^']+)'\), "
                         r"(\d+), (\d+), '([^']+)'")
    out = []
    for line in ACTUATORS_SQL.read_text(encoding="utf-8").splitlines():
        if line.startswith("INSERT INTO Actuators "):
            kind, size, spring, fail, name = pattern.search(line).groups()
            out.append((name, size, int(kind), int(spring), int(fail)))
    return out


def actuator_prices():
    """(model, price) of each bare size and each catalogue actuator."""
    base = dict(ACTUATOR_BASE)
    rows = [(size, price) for size, price in ACTUATOR_BASE]
    for name, size, kind, spring, fail in catalogue_actuators():
        rows.append((name, round(base[size] * ACTUATOR_TYPE[kind] * ACTUATOR_SPRING[spring]
                                 * ACTUATOR_FAIL[fail])))
    return rows


def q(text):
    return "NULL" if text is None else "'" + str(text).replace("'", "''") + "'"


def face_to_face():
    rows = {}
    with FACTS.open(newline="", encoding="utf-8") as f:
        for r in csv.DictReader(f):
            if r["status"] != "ok":
                continue
            cls = r["pressure_class"]
            if int(cls) >= 900 and r["pattern"] != "long":
                continue
            rows[(r["nps_label"], cls)] = r["face_to_face_mm"]
    out = []
    for size in SIZES:
        for rating in RATINGS:
            mm = rows.get((SIZE_NPS[size], RATING_CLASS[rating]))
            if mm is None:
                continue
            for end in FLANGED_ENDS:
                out.append((size, end, rating, mm + " mm"))
    return out


def main():
    lines = ["-- Generated by tools/make_spec_sql.py. Do not edit by hand.",
             "-- Prices are SAMPLE DATA, not a real price list.", ""]
    lines += ["CREATE TABLE Spec_Pages (ID INTEGER PRIMARY KEY, Display TEXT COLLATE NOCASE NOT NULL);"]
    for i, p in enumerate(PAGES, 1):
        lines.append(f"INSERT INTO Spec_Pages (ID, Display) VALUES ({i}, {q(p)});")
    lines += ["", "CREATE TABLE Spec_Fields (ID INTEGER PRIMARY KEY, Number INTEGER NOT NULL, "
              "Display TEXT COLLATE NOCASE NOT NULL);"]
    for i, (_, label, number, _) in enumerate(FIELDS, 1):
        lines.append(f"INSERT INTO Spec_Fields (ID, Number, Display) VALUES ({i}, {number}, "
                     f"{q(label)});")
    lines += ["", "CREATE TABLE Spec_Options (ID INTEGER PRIMARY KEY, PageID INTEGER NOT NULL, "
              "FieldID INTEGER NOT NULL, Item TEXT COLLATE NOCASE NOT NULL, FileField TEXT COLLATE NOCASE "
              "NOT NULL DEFAULT '<none>', Value TEXT COLLATE NOCASE, Lookup INTEGER NOT NULL DEFAULT 0, "
              "Display TEXT COLLATE NOCASE, PriceTable TEXT COLLATE NOCASE);"]
    opt_id = 0

    # PriceTable names the price table of a priced row; NULL is the tab's own
    # (Spec_DiffuserPrices for the downstream devices, else Spec_Prices).
    def option(page, field, item, file_field="<none>", value=None, lookup=0, display=None, table=None):
        nonlocal opt_id
        opt_id += 1
        lines.append("INSERT INTO Spec_Options (ID, PageID, FieldID, Item, FileField, Value, Lookup, "
                     f"Display, PriceTable) VALUES ({opt_id}, {page}, {field}, {q(item)}, {q(file_field)}, "
                     f"{q(value)}, {lookup}, {q(display)}, {q(table)});")

    for fid, (tab, label, _, items) in enumerate(FIELDS, 1):
        page = PAGES.index(tab) + 1
        for item in items:
            option(page, fid, item)
    # Price rows, after every option so that they never change an option's position.
    fid = {label: i for i, (_, label, _, _) in enumerate(FIELDS, 1)}
    for size in SIZES:
        option(1, fid["Valve Size"], size, "Size", size, 1)
    for rating in RATINGS:
        option(1, fid["Pressure Rating"], rating, "Rating", rating, 1)
    for col, item, _ in MATERIAL:
        option(1, fid["Body Material"], item, col, "1", 0, f"Valve body, {item}")
    for col, item, _ in BONNET:
        option(2, fid["Bonnet Type"], item, col, "1", 0, f"{item} bonnet")
    for col, item, _ in TRIM:
        option(3, fid["Trim Type"], item, col, "1", 0, f"Trim, {item}")
    for col, item, _ in PACKING:
        option(2, fid["Packing"], item, col, "1", 0, f"Packing, {item}")
    act = "Spec_ActuatorPrices"
    for model, _ in actuator_prices():
        option(4, fid["Actuator Model"], model, "Model", model, 1, table=act)
        option(4, fid["Actuator Model"], model, "Price", "1", 0, f"Actuator, {model}", act)
    for col, item, _ in HANDWHEEL:
        option(4, fid["Handwheel"], item, col, "1", 0, f"Handwheel, {item.lower()}", act)
    pos = "Spec_PositionerPrices"
    for item, _ in POSITIONER:
        option(5, fid["Positioner Type"], item, "Type", item, 1, table=pos)
        option(5, fid["Positioner Type"], item, "Price", "1", 0, f"Positioner, {item}", pos)
    option(5, fid["Air Filter Regulator"], "Yes", "AirSet", "1", 0, "Air filter regulator", pos)
    option(5, fid["Gauges"], "Yes", "Gauges", "1", 0, "Gauges", pos)
    for field, item, display, _ in ACCESSORIES:
        option(7, fid[field], item, "Item", item, 1, table="Spec_AccessoryPrices")
        option(7, fid[field], item, "Price", "1", 0, display, "Spec_AccessoryPrices")
    # Restriction plates: one line per plate fitted, each priced by its own
    # size, the plate material and the valve's rating.
    plates = "Spec_PlatePrices"
    for mat, _ in PLATE_MATERIALS:
        option(6, fid["Plate Material"], mat, "Material", mat, 1, table=plates)
    for rating in RATINGS:
        option(1, fid["Pressure Rating"], rating, "Rating", rating, 1, table=plates)
    for n in (1, 2, 3):
        for size, _ in PLATE_SIZES:
            option(6, fid[f"Plate {n}"], size, "PlateSize", size, 1, table=plates)
            option(6, fid[f"Plate {n}"], size, "Price", "1", 0, f"Restriction plate {n}, {size}", plates)

    lines += ["", "-- SAMPLE DATA: the valve price list, one row per size and rating.",
              "CREATE TABLE Spec_Prices (ID INTEGER PRIMARY KEY, Size TEXT COLLATE NOCASE NOT NULL, "
              "Rating TEXT COLLATE NOCASE NOT NULL, " + ", ".join(f"{c} REAL" for c in PRICE_COLUMNS) + ");"]
    row_id = 0
    for si, size in enumerate(SIZES):
        for ri, rating in enumerate(RATINGS):
            row_id += 1
            body = SIZE_BASE[si] * RATING_FACTOR[ri]
            prices = {c: round(body * f) for c, _, f in MATERIAL}
            for c, _, f in BONNET + TRIM + PACKING:
                prices[c] = round(body * f)
            lines.append(f"INSERT INTO Spec_Prices (ID, Size, Rating, {', '.join(PRICE_COLUMNS)}) VALUES "
                         f"({row_id}, {q(size)}, {q(rating)}, "
                         + ", ".join(str(prices[c]) for c in PRICE_COLUMNS) + ");")
    lines += ["", "-- SAMPLE DATA: actuators by model (a bare size or a catalogue actuator), with handwheels.",
              "CREATE TABLE Spec_ActuatorPrices (ID INTEGER PRIMARY KEY, Model TEXT COLLATE NOCASE NOT NULL "
              "UNIQUE, Price REAL, HandwheelTop REAL, HandwheelSide REAL);"]
    base = dict(ACTUATOR_BASE)
    for row_id, (model, price) in enumerate(actuator_prices(), 1):
        size = "-".join(model.split("-")[:2])
        wheels = ", ".join(str(round(base[size] * f)) for _, _, f in HANDWHEEL)
        lines.append("INSERT INTO Spec_ActuatorPrices (ID, Model, Price, HandwheelTop, HandwheelSide) "
                     f"VALUES ({row_id}, {q(model)}, {price}, {wheels});")
    lines += ["", "-- SAMPLE DATA: positioners by type, with the air filter regulator and gauges.",
              "CREATE TABLE Spec_PositionerPrices (ID INTEGER PRIMARY KEY, Type TEXT COLLATE NOCASE NOT NULL "
              "UNIQUE, Price REAL, AirSet REAL, Gauges REAL);"]
    for i, (kind, price) in enumerate(POSITIONER, 1):
        lines.append("INSERT INTO Spec_PositionerPrices (ID, Type, Price, AirSet, Gauges) VALUES "
                     f"({i}, {q(kind)}, {price}, {AIR_SET}, {GAUGES});")
    lines += ["", "-- SAMPLE DATA: accessories by the option chosen.",
              "CREATE TABLE Spec_AccessoryPrices (ID INTEGER PRIMARY KEY, Item TEXT COLLATE NOCASE NOT NULL "
              "UNIQUE, Price REAL);"]
    for i, (_, item, _, price) in enumerate(ACCESSORIES, 1):
        lines.append(f"INSERT INTO Spec_AccessoryPrices (ID, Item, Price) VALUES ({i}, {q(item)}, {price});")
    lines += ["", "-- SAMPLE DATA: restriction plates by material, size and rating.",
              "CREATE TABLE Spec_PlatePrices (ID INTEGER PRIMARY KEY, Material TEXT COLLATE NOCASE NOT "
              "NULL, PlateSize TEXT COLLATE NOCASE NOT NULL, Rating TEXT COLLATE NOCASE NOT NULL, Price REAL);"]
    row_id = 0
    for mat, factor in PLATE_MATERIALS:
        for (size, _), base in zip(PLATE_SIZES, PLATE_BASE):
            for rating, rf in zip(RATINGS, PLATE_RATING):
                row_id += 1
                lines.append("INSERT INTO Spec_PlatePrices (ID, Material, PlateSize, Rating, Price) VALUES "
                             f"({row_id}, {q(mat)}, {q(size)}, {q(rating)}, {round(base * factor * rf)});")
    lines += ["", "-- SAMPLE DATA: designed disk stack trim sections by size, stages and disk count band.",
              "CREATE TABLE Spec_TrimStackPrices (ID INTEGER PRIMARY KEY, Trim TEXT COLLATE NOCASE NOT NULL, "
              "Size TEXT COLLATE NOCASE NOT NULL, Stages TEXT COLLATE NOCASE NOT NULL, Disks TEXT COLLATE NOCASE "
              "NOT NULL, Price REAL, UNIQUE (Trim, Size, Stages, Disks));"]
    row_id = 0
    for trim, tf in STACK_TRIMS:
        for si, size in enumerate(SIZES):
            for stages in STACK_STAGES:
                for disks, df in STACK_DISKS:
                    row_id += 1
                    price = round(SIZE_BASE[si] * tf * (STACK_STAGE_BASE + STACK_PER_STAGE * stages) * df, -1)
                    lines.append("INSERT INTO Spec_TrimStackPrices (ID, Trim, Size, Stages, Disks, Price) VALUES "
                                 f"({row_id}, {q(trim)}, {q(size)}, {q(str(stages))}, {q(disks)}, {int(price)});")
    lines += ["", "-- SAMPLE DATA: designed cavitation-control trim sections by size and hole count band.",
              "CREATE TABLE Spec_CCTrimPrices (ID INTEGER PRIMARY KEY, Size TEXT COLLATE NOCASE NOT NULL, "
              "Holes TEXT COLLATE NOCASE NOT NULL, Price REAL, UNIQUE (Size, Holes));"]
    row_id = 0
    for si, size in enumerate(SIZES):
        for holes, hf in CC_HOLES:
            row_id += 1
            lines.append("INSERT INTO Spec_CCTrimPrices (ID, Size, Holes, Price) VALUES "
                         f"({row_id}, {q(size)}, {q(holes)}, {int(round(SIZE_BASE[si] * CC_SHARE * hf, -1))});")
    lines += ["", "-- SAMPLE DATA: currencies of the price list; Exchange is price-list units per unit.",
              "CREATE TABLE Spec_Currencies (ID INTEGER PRIMARY KEY, Code TEXT COLLATE NOCASE NOT NULL "
              "UNIQUE, Symbol TEXT COLLATE NOCASE NOT NULL UNIQUE, Display TEXT COLLATE NOCASE NOT NULL, "
              "Exchange REAL NOT NULL "
              "CHECK (Exchange > 0), Base INTEGER NOT NULL DEFAULT 0);"]
    for i, (code, symbol, name, rate, base) in enumerate(CURRENCIES, 1):
        lines.append("INSERT INTO Spec_Currencies (ID, Code, Symbol, Display, Exchange, Base) VALUES "
                     f"({i}, {q(code)}, {q(symbol)}, {q(name)}, {rate}, {base});")
    lines += ["", "-- Face-to-face dimensions (flanged, raised face), ANSI/ISA-75.08.01 and .06 long pattern.",
              "CREATE TABLE Spec_Face2face (ID INTEGER PRIMARY KEY, VlvSize TEXT COLLATE NOCASE NOT NULL, "
              "Flange TEXT COLLATE NOCASE NOT NULL, Rating TEXT COLLATE NOCASE NOT NULL, "
              "Value TEXT COLLATE NOCASE NOT NULL, UNIQUE (VlvSize, Flange, Rating));"]
    for i, (size, end, rating, value) in enumerate(face_to_face(), 1):
        lines.append("INSERT INTO Spec_Face2face (ID, VlvSize, Flange, Rating, Value) VALUES "
                     f"({i}, {q(size)}, {q(end)}, {q(rating)}, {q(value)});")
    OUT.write_text("\n".join(lines) + "\n", encoding="utf-8")


if __name__ == "__main__":
    main()
