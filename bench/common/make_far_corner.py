"""Writes far-corner.xlsx with openpyxl: one sheet whose only cells are A1 and XFB1048576,
so that its used range spans almost the whole sheet and holds two values; and narrow.xlsx,
whose only cells are A1 and A1048576: the same rows, one column wide.

Usage: make_far_corner.py FOLDER
"""
import sys

from openpyxl import Workbook


def write(path, last_cell):
    book = Workbook()
    sheet = book.active
    sheet.title = "Far"
    sheet["A1"] = 1
    sheet[last_cell] = 2
    book.save(path)


def main():
    write(f"{sys.argv[1]}/far-corner.xlsx", "XFB1048576")
    write(f"{sys.argv[1]}/narrow.xlsx", "A1048576")


if __name__ == "__main__":
    main()
