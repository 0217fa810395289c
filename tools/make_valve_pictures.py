#!/usr/bin/env python3
"""Writes the sectional sketches and short descriptions of the valve types and
trims that the valve specification page shows:

    data/program/pictures/type_<name>.svg, type_<name>.html
    data/program/pictures/trim_<name>.svg, trim_<name>.html

The catalogue generator (tools/make_catalogue_sql.py) names these files in
ValveType and ValveTrim through picture_file(); the characteristic pictures are
drawn at build time from each ValveChar.DefaultChar (data/mkpictures.cpp).

The sketches are simple sections drawn from primitives: body and bonnet in
grey, trim parts in blue, the flow path in light blue with arrows.

Run from the repository root:  python3 tools/make_valve_pictures.py
"""
import re
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
OUT = ROOT / "data" / "program" / "pictures"

SIZE = 240
BODY = 'fill="#b8b8b8" stroke="#303030" stroke-width="2"'
TRIM = 'fill="#6f93c8" stroke="#1f3a66" stroke-width="1.5"'
STEM = 'fill="#909090" stroke="#303030" stroke-width="1.5"'
FLOW = 'fill="#dcecff" stroke="none"'
HOLE = 'fill="#dcecff" stroke="#1f3a66" stroke-width="0.8"'


def slug(display):
    return re.sub(r"[^a-z0-9]+", "_", display.lower()).strip("_")


def picture_file(kind, display, ext):
    """The file of a type ("type") or trim ("trim"), relative to the program folder."""
    return f"pictures/{kind}_{slug(display)}.{ext}"


def rect(x, y, w, h, style):
    return f'<rect x="{x}" y="{y}" width="{w}" height="{h}" {style}/>'


def poly(points, style):
    return f'<polygon points="{" ".join(f"{x},{y}" for x, y in points)}" {style}/>'


def circle(cx, cy, r, style):
    return f'<circle cx="{cx}" cy="{cy}" r="{r}" {style}/>'


def arrow(x1, y1, x2, y2):
    return (f'<line x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}" stroke="#1f3a66" stroke-width="3" '
            f'marker-end="url(#head)"/>')


def label(text):
    return (f'<text x="{SIZE / 2}" y="{SIZE - 8}" font-family="Helvetica, Arial, sans-serif" '
            f'font-size="14" text-anchor="middle" fill="#202020">{text}</text>')


def svg(title, shapes):
    return "\n".join([
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{SIZE}" height="{SIZE}" '
        f'viewBox="0 0 {SIZE} {SIZE}">',
        '<defs><marker id="head" markerWidth="8" markerHeight="8" refX="6" refY="4" orient="auto">'
        '<path d="M0,0 L8,4 L0,8 z" fill="#1f3a66"/></marker></defs>',
        f'<rect width="{SIZE}" height="{SIZE}" fill="white"/>',
        *shapes, label(title), "</svg>", ""])


# ------------------------------------------------------------ valve types --

def flanged_body(shapes_inside):
    """A straight-through body with end flanges and a bonnet on top."""
    return [
        rect(10, 95, 14, 70, BODY), rect(216, 95, 14, 70, BODY),   # end flanges
        rect(24, 105, 192, 50, BODY),                                # body shell
        rect(90, 55, 60, 50, BODY), rect(80, 45, 80, 12, BODY),      # bonnet and flange
        rect(24, 115, 192, 30, FLOW),
        *shapes_inside]


def globe():
    return svg("Globe", flanged_body([
        # S-shaped flow path through the seat in the central web.
        poly([(24, 115), (100, 115), (100, 150), (140, 150), (140, 115), (216, 115), (216, 145),
              (150, 145), (150, 160), (90, 160), (90, 145), (24, 145)], FLOW),
        rect(96, 108, 6, 40, BODY), rect(138, 112, 6, 40, BODY),    # web walls
        rect(102, 140, 36, 6, TRIM),                                 # seat ring
        poly([(106, 140), (134, 140), (128, 124), (112, 124)], TRIM),  # contoured plug
        rect(116, 30, 8, 94, STEM),                                  # stem
        arrow(34, 130, 80, 130), arrow(160, 130, 206, 130)]))


def angle():
    return svg("Angle", [
        rect(10, 85, 14, 70, BODY), rect(85, 206, 70, 14, BODY),     # inlet and outlet flanges
        poly([(24, 95), (150, 95), (150, 206), (90, 206), (90, 145), (24, 145)], BODY),
        rect(90, 45, 60, 50, BODY), rect(80, 35, 80, 12, BODY),      # bonnet
        poly([(24, 105), (140, 105), (140, 206), (100, 206), (100, 135), (24, 135)], FLOW),
        rect(100, 150, 40, 6, TRIM),                                 # seat ring
        poly([(104, 150), (136, 150), (130, 132), (110, 132)], TRIM),  # plug
        rect(116, 20, 8, 112, STEM),
        arrow(34, 120, 88, 120), arrow(120, 165, 120, 200)])


def butterfly():
    return svg("Butterfly", [
        rect(40, 40, 160, 160, BODY),                                # wafer body
        circle(120, 120, 70, FLOW),                                  # bore
        poly([(112, 52), (128, 52), (128, 188), (112, 188)], TRIM),  # disk edge-on, centred shaft
        rect(116, 20, 8, 200, STEM),                                 # shaft through the disk centre
        circle(120, 120, 6, STEM)])


def disk():
    return svg("Disk", [
        rect(40, 40, 160, 160, BODY),
        circle(120, 120, 70, FLOW),
        poly([(100, 55), (118, 50), (118, 190), (100, 185)], TRIM),  # disk face, seat on one side
        rect(126, 20, 8, 200, STEM),                                 # shaft behind the disk: offset
        circle(130, 120, 6, STEM),
        rect(92, 50, 6, 140, BODY)])                                 # seat ring in the body


# ------------------------------------------------------------------ trims --

def plug_and_seat(extra, plug_top=150):
    """A trim section: seat ring at the bottom, plug and stem above, parts in `extra`."""
    return [
        rect(20, 180, 200, 20, BODY),                                # body web
        rect(60, 168, 120, 12, TRIM),                                # seat ring
        *extra,
        rect(114, 20, 12, plug_top - 40, STEM),
        poly([(82, plug_top), (158, plug_top), (150, 168), (90, 168)], TRIM)]


def cage_holes(x, rows, top=70, bottom=165):
    step = (bottom - top) / rows
    return [circle(x, top + step * (i + 0.5), 3, HOLE) for i in range(rows)]


def cages(n):
    """n concentric drilled cages left and right of the plug."""
    shapes = []
    for k in range(n):
        gap = 12 * k
        for x in (70 - gap, 164 + gap):
            shapes.append(rect(x, 60, 6, 108, TRIM))
            shapes += cage_holes(x + 3, 6 + 2 * k)
    return shapes


def standard():
    return svg("Standard", plug_and_seat([
        rect(20, 120, 200, 60, FLOW), arrow(40, 140, 90, 165), arrow(200, 140, 150, 165)]))


def low_noise(n):
    return lambda: svg(f"Low Noise - {n} Stage", plug_and_seat(cages(n), plug_top=80))


def cav_control():
    shapes = []
    for x in (70, 164):
        shapes.append(rect(x, 60, 6, 108, TRIM))
        # Small holes low in the travel, larger ones higher up: staged pressure letdown.
        shapes += [circle(x + 3, y, 2, HOLE) for y in (150, 158)]
        shapes += [circle(x + 3, y, 4, HOLE) for y in (80, 100, 120)]
    return svg("Cav Control", plug_and_seat(shapes, plug_top=80))


def disk_stack(title, zigzag):
    shapes = []
    for i in range(8):
        y = 60 + i * 13
        for x in (40, 154):
            shapes.append(rect(x, y, 46, 10, TRIM))
            if zigzag:
                pts = " ".join(f"{x + 2 + j * 7},{y + (2 if j % 2 == 0 else 8)}" for j in range(7))
                shapes.append(f'<polyline points="{pts}" fill="none" stroke="#dcecff" stroke-width="1.5"/>')
            else:
                shapes.append(rect(x + 4, y + 4, 38, 2, HOLE))
    return svg(title, plug_and_seat(shapes, plug_top=80))


# ------------------------------------------------------------ descriptions --

TYPES = {
    "Globe": (globe, "A globe valve throttles with a plug moving along its stem onto a seat in the "
              "body's central web; the flow turns twice on its way through. It takes every trim "
              "of the catalogue, low noise and cavitation control included, and a linear actuator."),
    "Angle": (angle, "An angle valve turns the flow through 90° at the seat: the outlet lies on "
              "the plug's axis, so erosive or flashing flow leaves the valve straight into the "
              "downstream pipe. Linear actuator."),
    "Butterfly": (butterfly, "A butterfly valve turns a disk on a shaft through its centre across "
                  "the bore. High capacity for its size at low pressure drop; moderate pressures "
                  "and temperatures only. Rotary actuator."),
    "Disk": (disk, "An eccentric disk valve carries its disk on a shaft offset from the seat, so "
             "the disk lifts clear of the seat as soon as it turns: tight shut-off and higher "
             "pressure and temperature ratings than a butterfly. Rotary actuator."),
}

TRIMS = {
    "Standard": (standard, "A contoured plug and seat ring. The plug's profile gives the "
                 "inherent characteristic: linear, equal percentage or quick opening."),
    "Low Noise - 1 Stage": (low_noise(1), "A drilled cage around the plug splits the flow into "
                            "many small jets, which moves the noise to higher frequencies that "
                            "the pipe wall stops better. For gas and steam."),
    "Low Noise - 2 Stage": (low_noise(2), "Two concentric drilled cages share the pressure drop, "
                            "so each stage throttles less and the jets leave slower. For gas "
                            "duties at higher pressure ratios."),
    "Low Noise - 3 Stage": (low_noise(3), "Three concentric drilled cages share the pressure "
                            "drop for the highest pressure ratios a cage trim serves."),
    "Cav Control": (cav_control, "A cage whose small holes low in the travel break the "
                    "pressure drop into stages, so the liquid does not fall below its vapour "
                    "pressure where the bubbles would collapse on the trim. The sections of the "
                    "characteristic can be set to suit the duty."),
    "ED Disk Stack": (lambda: disk_stack("ED Disk Stack", False), "A stack of disks with "
                      "expanding multi-stage passages: the flow loses its pressure in many "
                      "small steps with its velocity held down. For severe liquid and gas "
                      "drops."),
    "ZZ": (lambda: disk_stack("ZZ", True), "A disk stack whose passages turn at right angles "
           "many times: each turn takes a share of the pressure drop, for the most severe "
           "liquid duties in small sizes."),
}


def html(title, text):
    return (f"<html><body><p><b>{title}</b></p><p>{text}</p></body></html>\n")


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    for kind, table in (("type", TYPES), ("trim", TRIMS)):
        for display, (draw, text) in table.items():
            (ROOT / "data" / "program" / picture_file(kind, display, "svg")).write_text(draw(), encoding="utf-8")
            (ROOT / "data" / "program" / picture_file(kind, display, "html")).write_text(
                html(display, text), encoding="utf-8")


if __name__ == "__main__":
    main()
