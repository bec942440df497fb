#!/usr/bin/python3
"""Writes the .xlsx files in fixtures/ that the in-process reader's tests open.

Run with Debian's python3-openpyxl installed (scripts/setup installs it):

    tests/xlsx/make_fixtures.py

and commit what it writes. openpyxl writes the ordinary workbooks; what it cannot write
(inline strings, ISO dates, cached formula results, absolute relationship targets, the 1904
date system, rich text with phonetic readings, strict namespaces, built-in format ids that
it has no code for) is written here as XML and zipped.
"""

import datetime
import zipfile
from pathlib import Path

import openpyxl
from openpyxl.chart import BarChart, Reference

FIXTURES = Path(__file__).resolve().parent / "fixtures"

MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
PKG = "http://schemas.openxmlformats.org/package/2006/relationships"
STRICT_MAIN = "http://purl.oclc.org/ooxml/spreadsheetml/main"
STRICT_REL = "http://purl.oclc.org/ooxml/officeDocument/relationships"

# Number format codes as Excel writes them, each read both here and by the office.
FORMAT_CODES = [
    "0", "0.00", "#,##0", "#,##0.00", "0%", "0.00%", "0.00E+00", "0.0",
    "yyyy/mm/dd", "yyyy/m/d", "m/d/yyyy", "yyyy-mm-dd h:mm:ss", "yyyy-mm-dd",
    "h:mm", "h:mm:ss", "[h]:mm:ss", "mm:ss", "h:mm AM/PM",
    "[Red]#,##0", "#,##0;[Red]-#,##0", "#,##0;[Red]\\-#,##0", "#,##0_ ;[Red]\\-#,##0\\ ",
    '"￥"#,##0', "[$￥-411]#,##0", 'yyyy"年"m"月"d"日"', "[$-411]ggge\"年\"m\"月\"d\"日\"",
    "@", "mmm-yy", "d-mmm-yy", "dddd", "# ?/?", "0.00;[Red]0.00", "[>=100]#,##0;0.00",
    '_ * #,##0_ ;_ * \\-#,##0_ ;_ * "-"_ ;_ @_ ', "[$-F800]dddd, mmmm dd, yyyy",
    "[$-411]gge.m.d", "[$-411]ge.m.d", '[$-411]ggge"年"m"月"d"日" h:mm', "[$-411]e",
    '[DBNum1][$-411]ggge"年"m"月"d"日"', 'ggge"年"',
]


def openpyxl_fixtures():
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = "一覧"
    ws["B2"] = "番号"
    ws["C2"] = 12.5
    ws["D2"] = True
    ws["E2"] = False
    ws["F2"] = "#DIV/0!"
    ws["G2"] = "#N/A"
    ws["B3"] = "00123"
    ws["C3"] = datetime.datetime(2024, 1, 15, 10, 30)
    ws["D3"] = datetime.date(2024, 2, 29)
    ws["E3"] = -0.25
    ws["F3"] = "改行\nあり"
    ws["B5"] = 1e-300
    ws["H5"] = 123456789012345.0
    # Formats without values past the content never count for the used range.
    ws["J9"].number_format = "0.00"
    ws["C4"].number_format = "0.000"
    hidden = wb.create_sheet("隠し")
    hidden.sheet_state = "hidden"
    hidden["A1"] = "hidden but merged"
    wb.create_sheet("データ")
    wb.create_sheet("空")
    for row in range(1, 4):
        wb["データ"].cell(row, 1, row * 10)
    wb.save(FIXTURES / "values.xlsx")

    # A chart sheet is no worksheet (the office lists it as an empty sheet, Excel does not).
    wb = openpyxl.Workbook()
    wb.active.title = "データ"
    for row in range(1, 4):
        wb.active.cell(row, 1, row * 10)
    chart = BarChart()
    chart.add_data(Reference(wb.active, min_col=1, min_row=1, max_row=3))
    wb.create_chartsheet("グラフ", 0).add_chart(chart)
    wb.save(FIXTURES / "chart-sheet.xlsx")

    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = "formats"
    for row, code in enumerate(FORMAT_CODES, start=1):
        cell = ws.cell(row, 1, 45306.5208)
        cell.number_format = code
        ws.cell(row, 2, -1234.5).number_format = code
        ws.cell(row, 3, code)
    wb.save(FIXTURES / "formats-openpyxl.xlsx")

    # The codes the reader translates, as a workbook it serves whole.
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = "served"
    served = [code for code in FORMAT_CODES
              if ("[$" not in code or code.startswith("[$-411]")) and "[>" not in code
              and "DBNum" not in code and not code.startswith("ggg")]
    for row, code in enumerate(served, start=1):
        ws.cell(row, 1, 45306.5208).number_format = code
        ws.cell(row, 2, -1234.5).number_format = code
        ws.cell(row, 3, 0.75).number_format = code
    wb.save(FIXTURES / "formats-served.xlsx")

    wb = openpyxl.Workbook()
    wb.active["A1"] = "=1+1"
    wb.save(FIXTURES / "formula-without-result.xlsx")

    wb = openpyxl.Workbook()
    wb.active["A1"] = 1
    wb.active["A1"].number_format = "[$-F800]dddd, mmmm dd, yyyy"
    wb.save(FIXTURES / "unknown-format.xlsx")


def sheet_xml(rows, ns=MAIN, before="", after=""):
    return (f'<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
            f'<worksheet xmlns="{ns}" xmlns:r="{REL}">{before}<sheetData>{rows}</sheetData>'
            f'{after}</worksheet>')


def package(path, sheets, shared=None, styles=None, date1904=False, absolute=False,
            main=MAIN, rel=REL, extra_sheets=()):
    """Zips a workbook of `sheets` (name, worksheet XML) with optional parts."""
    prefix = "/xl/" if absolute else ""
    files = {}
    overrides = ['<Override PartName="/xl/workbook.xml" ContentType="application/'
                 'vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>']
    rels = []
    entries = []
    for index, (name, xml) in enumerate(sheets, start=1):
        files[f"xl/worksheets/sheet{index}.xml"] = xml
        overrides.append(f'<Override PartName="/xl/worksheets/sheet{index}.xml" ContentType='
                         '"application/vnd.openxmlformats-officedocument.spreadsheetml.'
                         'worksheet+xml"/>')
        rels.append(f'<Relationship Id="rId{index}" Type="{rel}/worksheet" '
                    f'Target="{prefix}worksheets/sheet{index}.xml"/>')
        entries.append(f'<sheet name="{name}" sheetId="{index}" r:id="rId{index}"/>')
    for offset, (name, type_uri, part, xml) in enumerate(extra_sheets, start=100):
        files[part] = xml
        rels.append(f'<Relationship Id="rId{offset}" Type="{type_uri}" Target="/{part}"/>')
        entries.append(f'<sheet name="{name}" sheetId="{offset}" r:id="rId{offset}"/>')
    if shared is not None:
        files["xl/sharedStrings.xml"] = (f'<sst xmlns="{main}">' + shared + '</sst>')
        rels.append(f'<Relationship Id="rIdS" Type="{rel}/sharedStrings" '
                    f'Target="{prefix}sharedStrings.xml"/>')
    if styles is not None:
        files["xl/styles.xml"] = f'<styleSheet xmlns="{main}">{styles}</styleSheet>'
        rels.append(f'<Relationship Id="rIdT" Type="{rel}/styles" Target="{prefix}styles.xml"/>')
    pr = '<workbookPr date1904="1"/>' if date1904 else ""
    files["xl/workbook.xml"] = (f'<workbook xmlns="{main}" xmlns:r="{rel}">{pr}<sheets>'
                                + "".join(entries) + "</sheets></workbook>")
    files["xl/_rels/workbook.xml.rels"] = f'<Relationships xmlns="{PKG}">' + "".join(rels) + \
        "</Relationships>"
    files["_rels/.rels"] = (f'<Relationships xmlns="{PKG}"><Relationship Id="rId1" '
                            f'Type="{rel}/officeDocument" Target="xl/workbook.xml"/>'
                            "</Relationships>")
    files["[Content_Types].xml"] = (
        '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
        '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.'
        'relationships+xml"/><Default Extension="xml" ContentType="application/xml"/>'
        + "".join(overrides) + "</Types>")
    with zipfile.ZipFile(FIXTURES / path, "w", zipfile.ZIP_DEFLATED) as z:
        for name, text in files.items():
            z.writestr(name, text)


def styles_for(ids, custom=()):
    """Cell styles 0.. with the number format ids `ids`, and custom codes (id, code)."""
    fmts = "".join(f'<numFmt numFmtId="{i}" formatCode="{c}"/>' for i, c in custom)
    xfs = "".join(f'<xf numFmtId="{i}" fontId="0" fillId="0" borderId="0"/>' for i in ids)
    return (f'<numFmts count="{len(custom)}">{fmts}</numFmts>' if custom else "") + \
        f'<cellXfs count="{len(ids)}">{xfs}</cellXfs>'


def hand_written_fixtures():
    # Inline strings, ISO dates, cached formula results of every kind.
    rows = (
        '<row r="1"><c r="A1" t="inlineStr"><is><t>inline</t></is></c>'
        '<c r="B1" t="inlineStr"><is><r><t>リッチ</t></r><r><rPr><b/></rPr><t xml:space="preserve"> 文字</t></r>'
        '<rPh sb="0" eb="3"><t>リッチ</t></rPh></is></c>'
        '<c r="C1" t="d"><v>2024-03-01T12:00:00</v></c><c r="D1" s="1" t="d"><v>2024-03-01</v></c></row>'
        '<row r="2"><c r="A2"><f>1+1</f><v>2</v></c><c r="B2" t="str"><f>"a"&amp;"b"</f><v>ab</v></c>'
        '<c r="C2" t="b"><f>1=1</f><v>1</v></c><c r="D2" t="e"><f>1/0</f><v>#DIV/0!</v></c>'
        '<c r="E2" t="str"><f>""</f><v></v></c></row>'
        '<row r="3"><c r="A3"><f t="shared" ref="A3:B3" si="0">A2*2</f><v>4</v></c>'
        '<c r="B3" t="e"><f t="shared" si="0"/><v>#VALUE!</v></c><c r="C3" t="e"><v>#NAME?</v></c>'
        '<c r="D3" t="b"><v>0</v></c></row>')
    package("cells.xlsx", [("セル", sheet_xml(rows))],
            styles=styles_for([0, 14]))

    # Rich text shared strings with phonetic readings; absolute relationship targets.
    shared = ('<si><t>plain</t></si>'
              '<si><r><t>前</t></r><r><rPr><i/></rPr><t>後</t></r><rPh sb="0" eb="1"><t>ゼン</t></rPh></si>'
              '<si><t xml:space="preserve"> spaced </t><phoneticPr fontId="1"/></si>')
    rows = ('<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c>'
            '<c r="C1" t="s"><v>2</v></c></row>')
    package("absolute-targets.xlsx", [("Absolute", sheet_xml(rows)),
                                      ("Second", sheet_xml('<row r="2"><c r="B2"><v>7</v></c></row>'))],
            shared=shared, absolute=True)

    # The 1904 date system: dates, times, durations and plain numbers.
    rows = ('<row r="1"><c r="A1" s="1"><v>43830</v></c><c r="B1"><v>43830</v></c>'
            '<c r="C1" s="2"><v>0.5</v></c><c r="D1" t="d" s="1"><v>2024-01-15</v></c>'
            '<c r="E1" s="3"><v>10.5</v></c></row>')
    package("date1904.xlsx", [("1904", sheet_xml(rows))],
            styles=styles_for([0, 14, 20, 46]), date1904=True)

    # Texts as Excel writes what XML cannot hold (_xHHHH_ escapes), an inline string that also
    # has a <v>, and a General format given the code "".
    shared = ('<si><t>a_x000D_\nb</t></si>'
              '<si><t>_x005F_x000D_ kept</t></si>'
              '<si><t>tab_x0009_and_xD83D__xDE00_ _x00zz_ _xD800_ _x0000_</t></si>')
    rows = ('<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c>'
            '<c r="C1" t="s"><v>2</v></c>'
            '<c r="D1" t="inlineStr"><v>cached</v><is><t>inline_x000A_text</t></is></c>'
            '<c r="E1" t="str"><f>"x"</f><v>f_x0041_</v></c><c r="F1"><v>7</v></c></row>')
    package("texts.xlsx", [("Texts", sheet_xml(rows))], shared=shared,
            styles=styles_for([0], custom=[(0, "")]))

    # A stale dimension, styles on empty cells, rows and columns, cells without references.
    rows = ('<row r="2" s="1" customFormat="1"><c r="B2"><v>1</v></c><c><v>2</v></c></row>'
            '<row r="3"><c r="B3" t="inlineStr"><is><t></t></is></c><c r="C3" s="2"/></row>'
            '<row><c r="A4" s="2"><v>3</v></c></row>'
            '<row r="9" s="2" customFormat="1"/>')
    package("dimension.xlsx", [("Dim", sheet_xml(
        rows, before='<dimension ref="A1:Z999"/><cols><col min="5" max="6" width="9" style="1"/></cols>'))],
        styles=styles_for([0, 10, 2]))

    # Excel's built-in format ids, one style each, with a date value in every row.
    ids = list(range(0, 59))
    rows = "".join(f'<row r="{i + 1}"><c r="A{i + 1}" s="{i}"><v>45306.5208</v></c>'
                   f'<c r="B{i + 1}" s="{i}"><v>-1234.5</v></c></row>' for i in ids)
    package("builtin-formats.xlsx", [("builtin", sheet_xml(rows))], styles=styles_for(ids))

    # What the reader leaves to the office.
    package("strict.xlsx", [("Strict", sheet_xml('<row r="1"><c r="A1"><v>1</v></c></row>',
                                                 ns=STRICT_MAIN))],
            main=STRICT_MAIN, rel=STRICT_REL)
    package("macro-sheet.xlsx", [("Data", sheet_xml('<row r="1"><c r="A1"><v>1</v></c></row>'))],
            extra_sheets=[("Macro1", "http://schemas.microsoft.com/office/2006/relationships/"
                           "xlMacrosheet", "xl/macrosheets/sheet1.xml",
                           f'<xm:macrosheet xmlns:xm="http://schemas.microsoft.com/office/excel/2006/main"/>')])
    # OFFSET is calculated again on opening: the saved 99 is not what the office shows (7).
    package("volatile-formula.xlsx", [("V", sheet_xml(
        '<row r="1"><c r="A1"><v>7</v></c>'
        '<c r="B1"><f t="shared" ref="B1:B2" si="0">OFFSET(A1,0,0)</f><v>99</v></c></row>'
        '<row r="2"><c r="A2"><v>8</v></c><c r="B2"><f t="shared" si="0"/><v>99</v></c></row>'))])
    package("unknown-error.xlsx", [("E", sheet_xml('<row r="1"><c r="A1" t="e"><v>#SPILL!</v></c></row>'))])
    # An encrypted workbook is an OLE2 compound file: its signature and header are enough.
    (FIXTURES / "encrypted.xlsx").write_bytes(
        b"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1" + bytes(504))


if __name__ == "__main__":
    FIXTURES.mkdir(exist_ok=True)
    openpyxl_fixtures()
    hand_written_fixtures()
