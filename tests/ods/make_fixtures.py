#!/usr/bin/python3
"""Writes the .ods files in fixtures/ that the in-process .ods reader's tests open.

Run with Debian's python3-openpyxl and LibreOffice installed:

    tests/ods/make_fixtures.py

and commit what it writes. The office writes the ordinary workbooks, converting .xlsx files
that openpyxl writes (the .xlsx reader's fixtures among them), so that they hold what the
office itself writes: long runs of empty rows and cells, its data styles, cached formula
results. What it would not write (repeated values, covered cells with values, texts laid out
with spaces and tabs, another null date, damaged XML, an encrypted manifest) is written here
as XML and zipped.
"""

import datetime
import shutil
import subprocess
import tempfile
import zipfile
from pathlib import Path

import openpyxl
from openpyxl.comments import Comment

HERE = Path(__file__).resolve().parent
FIXTURES = HERE / "fixtures"
XLSX_FIXTURES = HERE.parent / "xlsx" / "fixtures"

# Excel codes whose data styles, as the office writes them, the reader translates.
SERVED_CODES = ["0", "0.00", "#,##0", "#,##0.00", "0%", "0.00%", "0.0", "yyyy/mm/dd",
                "yyyy/m/d", "m/d/yyyy", "yyyy-mm-dd h:mm:ss", "yyyy-mm-dd", "h:mm", "h:mm:ss",
                "mm:ss", "h:mm AM/PM", "@", "mmm-yy", "d-mmm-yy"]


def office_written(folder):
    """The .xlsx files the office converts: its own .ods of each."""
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = "served"
    for row, code in enumerate(SERVED_CODES, start=1):
        value = "text" if code == "@" else 45306.5208
        ws.cell(row, 1, value).number_format = code
        ws.cell(row, 2, -1234.5 if code != "@" else "more").number_format = code
    wb.save(folder / "formats-served.xlsx")

    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = "計算"
    ws["B2"] = 3
    ws["C2"] = "=B2*2"
    ws["D2"] = "=1/0"
    ws["E2"] = "=NA()"
    ws["F2"] = '="a"&"b"'
    ws["G2"] = "=B2>2"
    ws["H2"] = '=""'
    ws["B3"] = "注記つき"
    ws["B3"].comment = Comment("a comment is no value", "tavlon")
    ws["C3"] = 0.125
    ws["C3"].number_format = "0.0%"
    ws.merge_cells("B4:D5")
    ws["B4"] = "merged"
    ws["F6"].number_format = "0.00"  # a format without a value is no content
    wb.save(folder / "formulas.xlsx")

    # The .xlsx reader's values, on sheets of every state, with the formats of the benchmarks'
    # workbooks in place of its truth values and errors (which the office writes as formulas).
    wb = openpyxl.load_workbook(XLSX_FIXTURES / "values.xlsx")
    ws = wb["一覧"]
    for ref, value, code in [("D2", 7306.51, "#,##0.00"), ("E2", datetime.date(2024, 2, 29),
                             "yyyy-mm-dd"), ("F2", 0.232, "0.0%"), ("G2", None, "General"),
                             ("D3", datetime.time(18, 45, 30), "h:mm:ss")]:
        ws[ref] = value
        ws[ref].number_format = code
    wb.save(folder / "sheets.xlsx")
    return [folder / "formats-served.xlsx", folder / "formulas.xlsx", folder / "sheets.xlsx",
            XLSX_FIXTURES / "values.xlsx", XLSX_FIXTURES / "formats-openpyxl.xlsx"]


def convert(files, folder):
    profile = Path(tempfile.mkdtemp(prefix="tavlon-ods-fixtures-"))
    try:
        subprocess.run(["soffice", "--headless", f"-env:UserInstallation=file://{profile}",
                        "--convert-to", "ods", "--outdir", str(folder), *map(str, files)],
                       check=True, stdout=subprocess.DEVNULL)
    finally:
        shutil.rmtree(profile, ignore_errors=True)


NAMESPACES = (
    'xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
    'xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" '
    'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" '
    'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
    'xmlns:number="urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0" '
    'xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0" '
    'xmlns:dc="http://purl.org/dc/elements/1.1/" '
    'xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2" '
    'xmlns:calcext="urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0" '
    'office:version="1.3"')

STYLES = f"""<?xml version="1.0" encoding="UTF-8"?>
<office:document-styles {NAMESPACES}><office:styles>
<number:number-style style:name="N0"><number:number number:min-integer-digits="1"/></number:number-style>
<number:number-style style:name="N4"><number:number number:decimal-places="2" number:min-decimal-places="2" number:min-integer-digits="1" number:grouping="true"/></number:number-style>
<style:style style:name="Default" style:family="table-cell" style:data-style-name="N0"/>
<style:style style:name="Amount" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="N4"/>
</office:styles></office:document-styles>
"""

# The automatic styles of the hand-written documents: a date, a time, a percentage, a truth
# value, and a style that inherits its parent's data style.
AUTOMATIC = """<office:automatic-styles>
<number:date-style style:name="D1"><number:year number:style="long"/><number:text>-</number:text><number:month number:style="long"/><number:text>-</number:text><number:day number:style="long"/></number:date-style>
<number:date-style style:name="D2"><number:month/><number:text>/</number:text><number:day/><number:text>/</number:text><number:year number:style="long"/><number:text> </number:text><number:hours number:style="long"/><number:text>:</number:text><number:minutes number:style="long"/></number:date-style>
<number:time-style style:name="T1"><number:hours number:style="long"/><number:text>:</number:text><number:minutes number:style="long"/><number:text>:</number:text><number:seconds number:style="long"/></number:time-style>
<number:percentage-style style:name="P1"><number:number number:decimal-places="1" number:min-decimal-places="1" number:min-integer-digits="1"/><number:text>%</number:text></number:percentage-style>
<number:boolean-style style:name="B1"><number:boolean/></number:boolean-style>
<number:text-style style:name="X1"><number:text-content/></number:text-style>
<style:style style:name="date" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="D1"/>
<style:style style:name="stamp" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="D2"/>
<style:style style:name="time" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="T1"/>
<style:style style:name="percent" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="P1"/>
<style:style style:name="truth" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="B1"/>
<style:style style:name="text" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="X1"/>
<style:style style:name="amount2" style:family="table-cell" style:parent-style-name="Amount"/>
{extra}</office:automatic-styles>"""

MANIFEST = """<?xml version="1.0" encoding="UTF-8"?>
<manifest:manifest xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0" manifest:version="1.3">
<manifest:file-entry manifest:full-path="/" manifest:media-type="application/vnd.oasis.opendocument.spreadsheet"/>
<manifest:file-entry manifest:full-path="content.xml" manifest:media-type="text/xml"/>
<manifest:file-entry manifest:full-path="styles.xml" manifest:media-type="text/xml"/>
</manifest:manifest>
"""

ENCRYPTED_MANIFEST = MANIFEST.replace(
    '<manifest:file-entry manifest:full-path="content.xml" manifest:media-type="text/xml"/>',
    '<manifest:file-entry manifest:full-path="content.xml" manifest:media-type="text/xml" '
    'manifest:size="900"><manifest:encryption-data manifest:checksum-type="SHA1/1K" '
    'manifest:checksum="AAAA"><manifest:algorithm manifest:algorithm-name="Blowfish CFB" '
    'manifest:initialisation-vector="AAAA"/><manifest:key-derivation '
    'manifest:key-derivation-name="PBKDF2" manifest:iteration-count="1024" '
    'manifest:salt="AAAA"/></manifest:encryption-data></manifest:file-entry>')


def document(tables, extra_styles="", before_tables=""):
    return (f'<?xml version="1.0" encoding="UTF-8"?>\n<office:document-content {NAMESPACES}>'
            + AUTOMATIC.format(extra=extra_styles)
            + f"<office:body><office:spreadsheet>{before_tables}{tables}"
            + "</office:spreadsheet></office:body></office:document-content>\n")


def package(name, content, manifest=MANIFEST, mimetype="application/vnd.oasis.opendocument.spreadsheet"):
    with zipfile.ZipFile(FIXTURES / name, "w") as z:
        z.writestr(zipfile.ZipInfo("mimetype"), mimetype, compress_type=zipfile.ZIP_STORED)
        z.writestr("META-INF/manifest.xml", manifest, compress_type=zipfile.ZIP_DEFLATED)
        z.writestr("styles.xml", STYLES, compress_type=zipfile.ZIP_DEFLATED)
        z.writestr("content.xml", content, compress_type=zipfile.ZIP_DEFLATED)


def cell(value_type=None, value=None, text=None, style=None, repeat=None, extra="", inner=""):
    attributes = ""
    if style:
        attributes += f' table:style-name="{style}"'
    if repeat:
        attributes += f' table:number-columns-repeated="{repeat}"'
    if value_type:
        attributes += f' office:value-type="{value_type}" calcext:value-type="{value_type}"'
    if value is not None:
        key = {"date": "date-value", "time": "time-value", "boolean": "boolean-value"}.get(
            value_type, "value")
        attributes += f' office:{key}="{value}"'
    body = inner + (f"<text:p>{text}</text:p>" if text is not None else "")
    return f"<table:table-cell{attributes}{extra}>{body}</table:table-cell>"


def row(cells, repeat=None, extra=""):
    attributes = f' table:number-rows-repeated="{repeat}"' if repeat else ""
    return f"<table:table-row{attributes}{extra}>{''.join(cells)}</table:table-row>"


def table(name, rows, columns='<table:table-column table:number-columns-repeated="16384"/>'):
    return f'<table:table table:name="{name}">{columns}{"".join(rows)}</table:table>'


# Every row and column past the content, as the office writes them.
TAIL_COLUMNS = '<table:table-cell table:number-columns-repeated="{n}"/>'


def hand_written():
    values = table("値", [
        row([cell("float", "1.5", "1.5"), cell("float", "-2", "-2", style="Amount"),
             cell("percentage", "0.125", "12.5%", style="percent"),
             cell("date", "2024-02-29", "2024-02-29", style="date"),
             cell("date", "2024-01-15T10:30:00", "01/15/2024 10:30", style="stamp"),
             cell("time", "PT36H30M15S", "36:30:15", style="time"),
             cell("boolean", "true", "TRUE", style="truth"),
             cell("boolean", "false", "FALSE", style="truth"),
             cell("string", text="00123", style="text"),
             TAIL_COLUMNS.format(n=16375)]),
        # Texts: paragraphs, spaces given as elements, spans and a link; a comment is no part
        # of the value, and a value attribute wins over the paragraphs.
        row([cell("string", text='two<text:s text:c="3"/>spaces'),
             cell("string", text='<text:span>span</text:span> and <text:a xlink:href="x" '
                  'xmlns:xlink="http://www.w3.org/1999/xlink">link</text:a>'),
             cell("string", text="first</text:p><text:p>second</text:p><text:p>third"),
             cell("string", text="noted",
                  inner="<office:annotation><dc:creator>t</dc:creator>"
                        "<text:p>not the value</text:p></office:annotation>"),
             cell("string", text="shown", extra=' office:string-value="stored"'),
             cell(text="no type"),
             cell("string", text='<text:s/>leading'),
             TAIL_COLUMNS.format(n=16377)]),
        # Formulas' cached results, in cells of a number format (the office shows one in a
        # cell of the general format in its result's format): a number, a text, an empty
        # text, errors.
        row([cell("float", "6", "6", style="Amount", extra=' table:formula="of:=3*2"'),
             cell("string", text="ab", style="Amount",
                  extra=' table:formula="of:=&quot;a&quot;&amp;&quot;b&quot;"'),
             cell("string", style="Amount",
                  extra=' table:formula="of:=&quot;&quot;" office:string-value=""'),
             '<table:table-cell table:style-name="Amount" table:formula="of:=1/0" '
             'office:value-type="float" office:value="0" calcext:value-type="error">'
             '<text:p>#DIV/0!</text:p></table:table-cell>',
             '<table:table-cell table:style-name="Amount" table:formula="of:=NA()" '
             'office:value-type="float" office:value="0" calcext:value-type="error">'
             '<text:p>#N/A</text:p></table:table-cell>',
             TAIL_COLUMNS.format(n=16379)]),
        row([TAIL_COLUMNS.format(n=16384)], repeat=1048573),
    ])
    # Repeated values, covered cells, column and row default styles, and the long runs of
    # styled empty cells the office writes to the sheet's end, which must never be held cell
    # by cell.
    repeats = table("繰り返し", [
        row([cell(repeat=2), cell("float", "7", "7", repeat=3),
             cell("string", text="again", repeat=2), TAIL_COLUMNS.format(n=16377)], repeat=3),
        row([cell("string", text="merged", extra=' table:number-columns-spanned="2" '
                  'table:number-rows-spanned="1"'),
             '<table:covered-table-cell office:value-type="float" office:value="9" '
             'calcext:value-type="float"><text:p>9</text:p></table:covered-table-cell>',
             cell("float", "1234.5", "1,234.50"),
             cell(style="date", repeat=16381)]),
        row([cell("float", "2", "2"), cell(style="percent", repeat=16383)], repeat=1000,
            extra=' table:default-cell-style-name="amount2"'),
        row([cell(style="date", repeat=16384)], repeat=1047572),
    ], columns='<table:table-column table:number-columns-repeated="3"/>'
               '<table:table-column table:number-columns-repeated="2" '
               'table:default-cell-style-name="Amount"/>'
               '<table:table-column table:number-columns-repeated="16379"/>')
    empty = table("空", [row([TAIL_COLUMNS.format(n=16384)], repeat=1048576)])
    package("cells.ods", document(values + repeats + empty))

    def refused(name, tables, extra_styles="", before="", **kwargs):
        package(name, document(tables, extra_styles, before), **kwargs)

    one = table("one", [row([cell("float", "1", "1", style="odd")])])
    refused("null-date.ods", table("one", [row([cell("date", "2024-01-01", "x", style="date")])]),
            before='<table:calculation-settings><table:null-date table:date-value="1904-01-01"/>'
                   '</table:calculation-settings>')
    refused("colour-format.ods", one,
            '<number:number-style style:name="R1"><style:text-properties fo:color="#ff0000"/>'
            '<number:number number:decimal-places="2" number:min-decimal-places="2" '
            'number:min-integer-digits="1"/></number:number-style>'
            '<style:style style:name="odd" style:family="table-cell" '
            'style:data-style-name="R1"/>')
    refused("date-as-number.ods",
            table("one", [row([cell("float", "45306", "45306", style="date")])]))
    refused("currency.ods", table("one", [row([cell("currency", "3", "3")])]))
    # The office calculates a volatile function again as it opens the document.
    refused("volatile.ods", table("one", [row([cell("float", "0.5", "0.5", style="Amount",
                                                    extra=' table:formula="of:=RAND()*2"')])]))
    # The office leaves a paragraph's tabs and line breaks out of the cell's text.
    refused("tab.ods", table("one", [row([cell("string", text="a<text:tab/>b")])]))
    refused("line-break.ods",
            table("one", [row([cell("string", text="a<text:line-break/>b")])]))
    refused("encrypted.ods", one, manifest=ENCRYPTED_MANIFEST)
    # A few bytes of XML that stand for more cells, or longer texts, than are held here (the
    # reader's own test alone opens them).
    refused("too-many-cells.ods",
            table("one", [row([cell("float", "1", "1", repeat=16384)], repeat=1048576)]))
    refused("long-texts.ods", table("one", [row(
        [cell("string", text='<text:s text:c="65535"/>x' * 40, repeat=16384)], repeat=10)]))
    plain = table("one", [row([cell("float", "1", "1")])])
    package("damaged.ods", document(plain).replace("</table:table>", "</table:tabl>"))


def main():
    FIXTURES.mkdir(exist_ok=True)
    with tempfile.TemporaryDirectory() as folder:
        convert(office_written(Path(folder)), FIXTURES)
    hand_written()


if __name__ == "__main__":
    main()
