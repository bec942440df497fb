#!/usr/bin/python3
"""Prints the cells of an .xls file's first sheet as the file holds them, read with xlrd
(Debian's python3-xlrd), which takes a formula's stored result as its value: one line per
row, the cells joined by "|", each as kind:value (text, number, bool, error, empty); with
--formats, after a line naming the sheet, each followed by "@" and its number format's code.

Run: xls_cells.py FILE [--formats]
"""
import sys

import xlrd

KINDS = {xlrd.XL_CELL_EMPTY: "empty", xlrd.XL_CELL_TEXT: "text", xlrd.XL_CELL_NUMBER: "number",
         xlrd.XL_CELL_DATE: "number", xlrd.XL_CELL_BOOLEAN: "bool", xlrd.XL_CELL_ERROR: "error",
         xlrd.XL_CELL_BLANK: "empty"}


def shown(cell):
    if cell.ctype == xlrd.XL_CELL_ERROR:
        return "error:" + xlrd.error_text_from_code[cell.value]
    if cell.ctype == xlrd.XL_CELL_BOOLEAN:
        return "bool:" + ("TRUE" if cell.value else "FALSE")
    if cell.ctype in (xlrd.XL_CELL_EMPTY, xlrd.XL_CELL_BLANK):
        return "empty:"
    return KINDS[cell.ctype] + ":" + str(cell.value)


def main():
    formats = "--formats" in sys.argv[2:]
    book = xlrd.open_workbook(sys.argv[1], formatting_info=formats)
    sheet = book.sheet_by_index(0)

    def described(cell):
        if not formats:
            return shown(cell)
        code = book.format_map[book.xf_list[cell.xf_index].format_key].format_str
        return shown(cell) + "@" + code

    if formats:
        print("sheet " + sheet.name)
    for row in range(sheet.nrows):
        print("|".join(described(sheet.cell(row, column)) for column in range(sheet.ncols)))


if __name__ == "__main__":
    main()
