#!/usr/bin/env python3
"""Makes the sample workbooks in this folder with LibreOffice itself.

Each workbook is written as a flat OpenDocument spreadsheet (.fods) and then converted by a
headless LibreOffice with a private profile, so the files are what LibreOffice writes:
  売上.xls     two sheets: 東京 (dates, currency, percentages, a formula) and 大阪
  名簿.xlsx    one sheet 会員 with codes that look like numbers ("00123") and an empty cell
  在庫.ods     one sheet 倉庫 whose used range starts at C5
Run: python3 examples/make-examples.py   (needs libreoffice-calc-nogui)
"""
import os
import shutil
import subprocess
import tempfile
from xml.sax.saxutils import escape

HEAD = """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:number="urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0"
 xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:automatic-styles>
 <number:date-style style:name="Ndate"><number:year number:style="long"/><number:text>/</number:text><number:month number:style="long"/><number:text>/</number:text><number:day number:style="long"/></number:date-style>
 <number:currency-style style:name="Nyen"><number:currency-symbol number:language="ja" number:country="JP">￥</number:currency-symbol><number:number number:decimal-places="0" number:min-integer-digits="1" number:grouping="true"/></number:currency-style>
 <number:percentage-style style:name="Npct"><number:number number:decimal-places="1" number:min-integer-digits="1"/><number:text>%</number:text></number:percentage-style>
 <style:style style:name="date" style:family="table-cell" style:data-style-name="Ndate"/>
 <style:style style:name="yen" style:family="table-cell" style:data-style-name="Nyen"/>
 <style:style style:name="pct" style:family="table-cell" style:data-style-name="Npct"/>
</office:automatic-styles>
<office:body><office:spreadsheet>
"""
TAIL = "</office:spreadsheet></office:body></office:document>\n"


def cell(value):
    """One cell from a Python value: str text, int/float number, ('date', iso), ('yen', n),
    ('pct', n), ('formula', expr, cached), or None for an empty cell."""
    if value is None:
        return "<table:table-cell/>"
    if isinstance(value, str):
        return f'<table:table-cell office:value-type="string"><text:p>{escape(value)}</text:p></table:table-cell>'
    if isinstance(value, (int, float)):
        return f'<table:table-cell office:value-type="float" office:value="{value}"/>'
    kind = value[0]
    if kind == "date":
        return f'<table:table-cell table:style-name="date" office:value-type="date" office:date-value="{value[1]}"/>'
    if kind == "yen":
        return f'<table:table-cell table:style-name="yen" office:value-type="currency" office:currency="JPY" office:value="{value[1]}"/>'
    if kind == "pct":
        return f'<table:table-cell table:style-name="pct" office:value-type="percentage" office:value="{value[1]}"/>'
    if kind == "formula":
        return f'<table:table-cell table:formula="{escape(value[1])}" office:value-type="float" office:value="{value[2]}"/>'
    raise ValueError(value)


def sheet(name, rows):
    body = "".join("<table:table-row>" + "".join(cell(v) for v in row) + "</table:table-row>" for row in rows)
    return f'<table:table table:name="{escape(name)}">{body}</table:table>'


WORKBOOKS = {
    "売上.xls": [
        ("東京", [
            ["日付", "品名", "金額", "達成率"],
            [("date", "2024-04-01"), "りんご", ("yen", 1200), ("pct", 0.875)],
            [("date", "2024-04-02"), "みかん", ("yen", 980), ("pct", 1.05)],
            [("date", "2024-04-03"), "合計", ("formula", "of:=[.C2]+[.C3]", 2180), ("pct", 0.5)],
            ["以上"],
        ]),
        ("大阪", [
            ["日付", "品名", "金額", "達成率"],
            [("date", "2024-05-10"), "ぶどう", ("yen", 3000), ("pct", 0.333)],
            ["以上"],
        ]),
    ],
    "名簿.xlsx": [
        ("会員", [
            ["番号", "氏名", "備考"],
            ["00123", "山田 太郎", "1-2"],
            ["00456", "佐藤 花子", None],
            ["07890", "鈴木 一郎", 42.5],
            ["以上"],
        ]),
    ],
    "在庫.ods": [
        ("倉庫", [[]] * 4 + [
            [None, None, "品番", "数量"],
            [None, None, "A-001", 12],
            [None, None, "B-002", 0],
            [None, None, "以上"],
        ]),
    ],
}

FILTERS = {".xls": "xls:MS Excel 97", ".xlsx": "xlsx:Calc MS Excel 2007 XML", ".ods": "ods"}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    work = tempfile.mkdtemp(prefix="tavlon-examples-")
    try:
        for target, sheets in WORKBOOKS.items():
            stem, ext = os.path.splitext(target)
            source = os.path.join(work, stem + ".fods")
            with open(source, "w", encoding="utf-8") as f:
                f.write(HEAD + "".join(sheet(n, r) for n, r in sheets) + TAIL)
            subprocess.run(["soffice", f"-env:UserInstallation=file://{work}/profile", "--headless",
                            "--norestore", "--convert-to", FILTERS[ext], "--outdir", work, source],
                           check=True, stdout=subprocess.DEVNULL)
            shutil.copyfile(os.path.join(work, target), os.path.join(here, target))
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
