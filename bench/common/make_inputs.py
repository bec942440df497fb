"""Writes the benchmarks' input workbooks (.xlsx) with openpyxl.

Usage: make_inputs.py FOLDER WORKBOOKS SHEETS ROWS COLUMNS

Every cell holds a value: columns cycle through whole numbers, amounts shown with digit
grouping and two decimals, texts (Japanese and ASCII, none that reads as a number), dates
shown as yyyy-mm-dd and percentages shown with one decimal. The same arguments always
give the same workbooks.
"""
import datetime
import random
import sys

from openpyxl import Workbook
from openpyxl.cell import WriteOnlyCell

WORDS = ["りんご", "みかん", "ぶどう", "東京", "大阪", "名古屋", "north", "south", "品番A-1",
         "在庫あり", "Tavlon", "sample text"]


def formatted(sheet, value, number_format):
    cell = WriteOnlyCell(sheet, value=value)
    cell.number_format = number_format
    return cell


def main():
    folder, workbooks, sheets, rows, columns = sys.argv[1], *map(int, sys.argv[2:6])
    rng = random.Random(20240401)
    start = datetime.date(2020, 1, 1)
    for w in range(workbooks):
        book = Workbook(write_only=True)
        for s in range(sheets):
            sheet = book.create_sheet(f"シート{s + 1}")
            for _ in range(rows):
                row = []
                for c in range(columns):
                    kind = c % 5
                    if kind == 0:
                        row.append(rng.randint(-5000, 100000))
                    elif kind == 1:
                        row.append(formatted(sheet, round(rng.uniform(0, 20000), 2), "#,##0.00"))
                    elif kind == 2:
                        row.append(rng.choice(WORDS))
                    elif kind == 3:
                        day = start + datetime.timedelta(rng.randint(0, 2000))
                        row.append(formatted(sheet, day, "yyyy-mm-dd"))
                    else:
                        row.append(formatted(sheet, rng.randint(0, 1000) / 1000, "0.0%"))
                sheet.append(row)
        book.save(f"{folder}/book{w + 1:03d}.xlsx")


if __name__ == "__main__":
    main()
