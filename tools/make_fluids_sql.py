#!/usr/bin/env python3
"""Writes data/reference/020_fluids.sql, the tables Liquid and Gas, from the
fact tables in data/facts/ (water*.csv, liquids*.csv, gases*.csv and their
.md source notes).

Curve texts are pairs "T\\value\\" in ascending temperature, every number in
plain decimal notation with "." as decimal point. The numbers are copied
digit for digit from the fact tables (no floating-point round trip).

Choices, each stated again as a comment in the output:
- Water: IAPWS-IF97 saturated liquid from water.csv (5 K grid) for vapour
  pressure, density and viscosity; the speed of sound from the IAPWS-95
  column, which the source note prefers near the critical point. The vapour
  pressure table ends at the IAPWS critical point.
- Steam: the IAPWS-IF97 saturation pressure of water.csv up to the critical
  point (pressure strictly rising, so the table also gives the saturation
  temperature), and the IAPWS 2008 dilute-gas viscosity.
- Seawater has no critical point of its own (a solution); its source note
  says to use water's values with care, and they are used.
- A liquid is written only when all four of its tables hold at least two
  points: the model builds all four and interpolates between points. The
  speed of sound of the organic liquids, ammonia, propane and n-butane comes
  from liquids_sound_speed.csv (saturated liquid, reference equations of
  state, up to 0.95 Tc); ethylene glycol has one sound-speed point only and is
  left out (listed in the output).
- Each table covers the temperatures its own data covers; the curve holds its
  end value beyond them.
- Ratio of specific heats: the ideal-gas value at 25 degC; for steam the IEC
  superheated-steam value (the ideal-gas value at 25 degC describes a vapour
  at 3 kPa, not steam in a valve); for natural gas the IEC typical value, the
  only one given.
- Natural gas has no viscosity in the facts (it depends on composition); it
  takes the viscosity table of methane, its main component.
- Air and natural gas, mixtures without one vapour pressure, have none:
  VapourPressFlag 0 and VapourPressValue 0.

Run from the repository root:  python3 tools/make_fluids_sql.py
"""
import csv
from decimal import Decimal
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
FACTS = ROOT / "data" / "facts"
OUT = ROOT / "data" / "reference" / "020_fluids.sql"

LIQUID_NAMES = {
    "water": "Water",
    "seawater": "Seawater",
    "methanol": "Methanol",
    "ethanol": "Ethanol",
    "benzene": "Benzene",
    "toluene": "Toluene",
    "ammonia": "Ammonia",
    "propane": "Propane",
    "n_butane": "n-Butane",
    "ethylene_glycol": "Ethylene Glycol",
}

PROPERTY_WORDS = {"mu": "viscosity", "psat": "vapour pressure", "rho": "density", "w": "speed of sound"}

# Fewest points that make an interpolated table.
MIN_TABLE_POINTS = 2

GAS_NAMES = {
    "air": "Air",
    "nitrogen": "Nitrogen",
    "oxygen": "Oxygen",
    "hydrogen": "Hydrogen",
    "carbon_dioxide": "Carbon Dioxide",
    "methane": "Methane",
    "natural_gas": "Natural Gas",
    "ethane": "Ethane",
    "propane": "Propane",
    "n_butane": "n-Butane",
    "steam": "Steam",
    "ammonia": "Ammonia",
    "argon": "Argon",
    "helium": "Helium",
    "carbon_monoxide": "Carbon Monoxide",
    "hydrogen_sulfide": "Hydrogen Sulfide",
    "chlorine": "Chlorine",
    "ethylene": "Ethylene",
}


def read_csv(name):
    with (FACTS / name).open(newline="", encoding="utf-8") as f:
        return list(csv.DictReader(f))


def plain(text):
    """A fact-table number in plain decimal notation, trailing zeros dropped."""
    value = Decimal(text.strip())
    out = format(value, "f")
    if "." in out:
        out = out.rstrip("0").rstrip(".")
    return out if out not in ("", "-0") else "0"


def curve(points):
    """Curve text from (T, value) texts; T must rise strictly."""
    previous = None
    for t, _ in points:
        if previous is not None and not Decimal(t) > previous:
            raise SystemExit(f"temperatures not rising at {t}")
        previous = Decimal(t)
    return "".join(f"{plain(t)}\\{plain(v)}\\" for t, v in points)


def strictly_rising(points):
    values = [Decimal(v) for _, v in points]
    return all(b > a for a, b in zip(values, values[1:]))


def sql_text(s):
    return "'" + s.replace("'", "''") + "'"


def constants():
    return {row["quantity"]: row["value"] for row in read_csv("water_constants.csv")}


def water_liquid(water_const):
    rows = read_csv("water.csv")
    tc, pc = water_const["critical_temperature"], water_const["critical_pressure"]
    psat = [(r["T_K"], r["psat_kPa_IF97"]) for r in rows] + [(tc, pc)]
    return {
        "name": "Water",
        "Tc": tc,
        "Pc": pc,
        "mu": [(r["T_K"], r["mu_liq_Pa_s_IF97"]) for r in rows],
        "psat": psat,
        "rho": [(r["T_K"], r["rho_liq_kg_m3_IF97"]) for r in rows],
        "w": [(r["T_K"], r["w_liq_m_s_IAPWS95"]) for r in rows],
        "note": "IAPWS-IF97 saturated liquid (psat, rho, IAPWS 2008 viscosity), IAPWS-95 speed of sound; "
        "water.csv, critical point from water_constants.csv",
    }


def other_liquids(water_const):
    table = read_csv("liquids_properties.csv")
    sound = read_csv("liquids_sound_speed.csv")
    liquids, skipped = [], []
    for row in read_csv("liquids.csv"):
        lid = row["liquid_id"]
        if lid == "water":
            continue
        mine = [r for r in table if r["liquid_id"] == lid]

        def column(col):
            return [(r["T_K"], r[col]) for r in mine if r[col].strip()]

        tables = {"mu": column("mu_Pa_s"), "psat": column("psat_kPa"), "rho": column("rho_kg_m3"),
                  "w": column("w_m_s")}
        note_w = ""
        if not tables["w"]:
            tables["w"] = [(r["T_K"], r["w_m_s"]) for r in sound if r["liquid_id"] == lid and r["w_m_s"].strip()]
            sources = sorted({r["src"] for r in sound if r["liquid_id"] == lid})
            note_w = "; speed of sound of the saturated liquid from liquids_sound_speed.csv (" + ", ".join(sources) + ")"
        missing = [k for k, v in tables.items() if len(v) < MIN_TABLE_POINTS]
        if missing:
            skipped.append((LIQUID_NAMES[lid], missing, tables))
            continue
        tc, pc, note = row["Tc_K"], row["Pc_kPa"], row["property_source"] + note_w
        if not tc.strip() or not pc.strip():
            # A solution has no critical point; its source note advises water's.
            tc, pc = water_const["critical_temperature"], water_const["critical_pressure"]
            note += "; critical point of water (none given for the solution)"
        liquids.append({"name": LIQUID_NAMES[lid], "Tc": tc, "Pc": pc, "note": note, **tables})
    return liquids, skipped


def liquid_sql(liquids, skipped):
    lines = [
        "CREATE TABLE Liquid (",
        "  ID INTEGER PRIMARY KEY,",
        "  Name TEXT COLLATE NOCASE NOT NULL UNIQUE,",
        "  CriticalT REAL NOT NULL,",
        "  CriticalP REAL NOT NULL,",
        "  DynViscTable TEXT COLLATE NOCASE NOT NULL,",
        "  VapourPressTable TEXT COLLATE NOCASE NOT NULL,",
        "  DensityTable TEXT COLLATE NOCASE NOT NULL,",
        "  SoundSpeedTable TEXT COLLATE NOCASE NOT NULL",
        ");",
    ]
    for name, missing, tables in skipped:
        words = ", ".join(PROPERTY_WORDS[k] + (" table (one point only)" if len(tables[k]) == 1 else "")
                          for k in missing)
        lines.append(f"-- {name}: left out, the facts have no {words} for it.")
    for liq in sorted(liquids, key=lambda item: item["name"]):
        lines.append(f"-- {liq['name']}: {liq['note']}")
        lines.append(
            "INSERT INTO Liquid (Name, CriticalT, CriticalP, DynViscTable, VapourPressTable, DensityTable, "
            f"SoundSpeedTable) VALUES ({sql_text(liq['name'])}, {plain(liq['Tc'])}, {plain(liq['Pc'])}, "
            f"{sql_text(curve(liq['mu']))}, {sql_text(curve(liq['psat']))}, {sql_text(curve(liq['rho']))}, "
            f"{sql_text(curve(liq['w']))});")
    return "\n".join(lines)


def gases(water_const):
    viscosity = read_csv("gases_viscosity.csv")
    vapour = read_csv("gases_vapor_pressure.csv")
    water = read_csv("water.csv")
    out = []
    for row in read_csv("gases.csv"):
        gid = row["gas_id"]
        notes = []
        mu = [(r["T_K"], r["mu_Pa_s"]) for r in viscosity if r["gas_id"] == gid]
        mu20 = row["mu_20C_Pa_s"]
        if gid == "natural_gas":
            mu = [(r["T_K"], r["mu_Pa_s"]) for r in viscosity if r["gas_id"] == "methane"]
            mu20 = next(r["mu_20C_Pa_s"] for r in read_csv("gases.csv") if r["gas_id"] == "methane")
            notes.append("viscosity of methane (none given for the mixture)")
        if gid == "steam":
            psat = [(r["T_K"], r["psat_kPa_IF97"]) for r in water]
            psat.append((water_const["critical_temperature"], water_const["critical_pressure"]))
            notes.append("saturation pressure IAPWS-IF97 (water.csv) to the critical point")
        else:
            psat = [(r["T_K"], r["psat_kPa"]) for r in vapour if r["gas_id"] == gid]
        if psat and not strictly_rising(psat):
            raise SystemExit(f"{gid}: vapour pressure does not rise strictly")
        if gid == "steam":
            k = row["k_IEC_table"]
            notes.append("k: IEC superheated-steam value")
        elif row["k_ideal_298K"].strip():
            k = row["k_ideal_298K"]
        else:
            k = row["k_IEC_table"]
            notes.append("k: IEC typical value")
        if not psat:
            notes.append("no vapour pressure (a mixture)")
        out.append({
            "name": GAS_NAMES[gid], "Tc": row["Tc_K"], "Pc": row["Pc_kPa"], "k": k,
            "M": row["molar_mass_kg_kmol"], "mu20": mu20, "mu": mu, "psat": psat,
            "note": "; ".join([row["critical_source"], row["mu_source"]] + notes),
        })
    return out


def gas_sql(gas_rows):
    lines = [
        "CREATE TABLE Gas (",
        "  ID INTEGER PRIMARY KEY,",
        "  Name TEXT COLLATE NOCASE NOT NULL UNIQUE,",
        "  CriticalT REAL NOT NULL,",
        "  CriticalP REAL NOT NULL,",
        "  SpecificHeatRatio REAL NOT NULL,",
        "  MolarMass REAL NOT NULL,",
        "  DynViscValue REAL NOT NULL,",
        "  DynViscFlag INTEGER NOT NULL CHECK (DynViscFlag IN (0, 1)),",
        "  VapourPressValue REAL NOT NULL,",
        "  VapourPressFlag INTEGER NOT NULL CHECK (VapourPressFlag IN (0, 1)),",
        "  DynViscTable TEXT COLLATE NOCASE,",
        "  VapourPressTable TEXT COLLATE NOCASE",
        ");",
    ]
    for gas in sorted(gas_rows, key=lambda item: item["name"]):
        mu_flag, ps_flag = int(bool(gas["mu"])), int(bool(gas["psat"]))
        mu_table = sql_text(curve(gas["mu"])) if mu_flag else "NULL"
        ps_table = sql_text(curve(gas["psat"])) if ps_flag else "NULL"
        lines.append(f"-- {gas['name']}: {gas['note']}")
        lines.append(
            "INSERT INTO Gas (Name, CriticalT, CriticalP, SpecificHeatRatio, MolarMass, DynViscValue, DynViscFlag, "
            "VapourPressValue, VapourPressFlag, DynViscTable, VapourPressTable) VALUES "
            f"({sql_text(gas['name'])}, {plain(gas['Tc'])}, {plain(gas['Pc'])}, {plain(gas['k'])}, "
            f"{plain(gas['M'])}, {plain(gas['mu20'])}, {mu_flag}, 0, {ps_flag}, {mu_table}, {ps_table});")
    return "\n".join(lines)


def main():
    water_const = constants()
    liquids, skipped = other_liquids(water_const)
    liquids.insert(0, water_liquid(water_const))
    parts = [
        "-- Fluid tables of the reference database. Generated by tools/make_fluids_sql.py\n"
        "-- from data/facts/ (water*.csv, liquids*.csv, gases*.csv; sources in the .md notes);\n"
        "-- edit the generator, not this file. Units: K, kPa(a), Pa·s, kg/m³, m/s, kg/kmol.",
        liquid_sql(liquids, skipped),
        gas_sql(gases(water_const)),
    ]
    OUT.write_text("\n\n".join(parts) + "\n", encoding="utf-8")


if __name__ == "__main__":
    main()
