#!/usr/bin/python3
"""Prints an XLSX workbook as JSON, read by openpyxl: per sheet, rows of cells with value, type and number format."""
import json
import sys

import openpyxl

book = openpyxl.load_workbook(sys.argv[1])
out = {"sheets": book.sheetnames, "cells": {}}
for sheet in book.worksheets:
    rows = []
    for row in sheet.iter_rows():
        rows.append([
            {"value": c.value, "type": type(c.value).__name__, "format": c.number_format}
            for c in row
        ])
    out["cells"][sheet.title] = rows
json.dump(out, sys.stdout, ensure_ascii=False)
