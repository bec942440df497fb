"""Writes far-corner.xlsx with openpyxl: one sheet whose only cells are A1 and XFB1048576,
so that its used range spans almost the whole sheet and holds two values.

Usage: make_far_corner.py FOLDER
"""
import sys

from openpyxl import Workbook


def main():
    book = Workbook()
    sheet = book.active
    sheet.title = "Far"
    sheet["A1"] = 1
    sheet["XFB1048576"] = 2
    book.save(f"{sys.argv[1]}/far-corner.xlsx")


if __name__ == "__main__":
    main()
