#!/usr/bin/python3
"""Prints the cells of an .xlsx file's first sheet as openpyxl (Debian's python3-openpyxl)
reads them: a line with the sheet's name and range, then one line per cell with content or a
style, in rows: its reference, kind:value (text, number as the 16 hex digits of the double's
bits, date as the same of its serial number, bool, error), then "@" its number format's id
and "=" its code, and "wrap" when its text wraps.

Run: xlsx_cells.py FILE
"""
import datetime
import struct
import sys

import openpyxl
from openpyxl.utils.datetime import to_excel


def shown(cell):
    value = cell.value
    if cell.data_type == "e":
        return "error:" + str(value)
    if isinstance(value, bool):
        return "bool:" + ("TRUE" if value else "FALSE")
    if isinstance(value, (datetime.datetime, datetime.date, datetime.time)):
        # openpyxl gives a date format's number as a date, to the microsecond.
        return "date:%016x" % struct.unpack("<Q", struct.pack("<d", float(to_excel(value))))[0]
    if isinstance(value, (int, float)):
        return "number:%016x" % struct.unpack("<Q", struct.pack("<d", float(value)))[0]
    if value is None:
        return "empty:"
    return "text:" + repr(value)


def main():
    book = openpyxl.load_workbook(sys.argv[1])
    sheet = book.worksheets[0]
    print("sheet " + sheet.title + " range " + sheet.calculate_dimension())
    for row in sheet.iter_rows():
        for cell in row:
            if cell.value is None and not cell.has_style:
                continue
            line = cell.coordinate + " " + shown(cell) + " @" + str(cell._style.numFmtId)
            line += "=" + cell.number_format
            if cell.alignment.wrap_text:
                line += " wrap"
            print(line)


if __name__ == "__main__":
    main()
