#!/usr/bin/env python3
"""Spreadsheets for the exchange tests, written and read by openpyxl, so that
our reader and writer are checked against an implementation of their own.

  sheets.py write OUT.xlsx < SPEC.json   sheets from {"sheets": [{"name", "rows", "formats"}]}
  sheets.py read IN.xlsx > DUMP.json     every sheet: values, number formats, bold, panes, widths
"""
import json
import sys

import openpyxl
from openpyxl.utils import get_column_letter


def write(path):
    spec = json.load(sys.stdin)
    book = openpyxl.Workbook()
    book.remove(book.active)
    for s in spec["sheets"]:
        sheet = book.create_sheet(s["name"])
        for row in s["rows"]:
            sheet.append(row)
        for ref, code in s.get("formats", {}).items():
            sheet[ref].number_format = code
    book.save(path)


def read(path):
    book = openpyxl.load_workbook(path)
    out = {"sheets": []}
    for sheet in book.worksheets:
        cells = []
        for row in sheet.iter_rows():
            cells.append([
                {"value": c.value, "format": c.number_format, "bold": bool(c.font and c.font.b),
                 "number": isinstance(c.value, (int, float)) and not isinstance(c.value, bool)}
                for c in row])
        widths = {}
        for i in range(1, sheet.max_column + 1):
            letter = get_column_letter(i)
            dim = sheet.column_dimensions.get(letter)
            widths[letter] = dim.width if dim is not None and dim.width else None
        out["sheets"].append({"name": sheet.title, "cells": cells,
                              "freeze": sheet.freeze_panes, "widths": widths})
    json.dump(out, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    {"write": write, "read": read}[sys.argv[1]](sys.argv[2])
