#!/usr/bin/env python3
"""Opens the class table's CSV in headless LibreOffice Calc and reads back every cell.

Calc's text import, as a teacher meets it when she opens a .csv, detects what each cell holds
(quoted or not, unless "Format quoted field as text" is ticked). It is opened here with each
detection both off and on ("Detect special numbers", "Evaluate formulas"), in a Japanese and an
English locale, and saved as flat OpenDocument, whose cells carry their type: every cell must be
text, shown as the page shows it (after the word joiner that keeps it text).

    calc_read_back.py CLASS_CSV SOFFICE WORKDIR
"""
import json
import os
import shutil
import subprocess
import sys
import xml.etree.ElementTree as ET

NS = {
    "table": "urn:oasis:names:tc:opendocument:xmlns:table:1.0",
    "office": "urn:oasis:names:tc:opendocument:xmlns:office:1.0",
    "text": "urn:oasis:names:tc:opendocument:xmlns:text:1.0",
}
WORD_JOINER = "\u2060"


def paragraph(element):
    """A text:p's text, its runs of spaces, tabs and breaks written out."""
    out = element.text or ""
    for child in element:
        tag = child.tag.split("}")[1]
        if tag == "s":
            out += " " * int(child.get(f"{{{NS['text']}}}c", "1"))
        elif tag == "tab":
            out += "\t"
        elif tag == "line-break":
            out += "\n"
        else:
            out += paragraph(child)
        out += child.tail or ""
    return out


def cells_of(path):
    """Each row's cells as (type, formula, text), repeated cells written out, trailing empty ones dropped."""
    rows = []
    for row in ET.parse(path).iter(f"{{{NS['table']}}}table-row"):
        cells = []
        for cell in row.findall("table:table-cell", NS):
            repeat = int(cell.get(f"{{{NS['table']}}}number-columns-repeated", "1"))
            value = (cell.get(f"{{{NS['office']}}}value-type"), cell.get(f"{{{NS['table']}}}formula"),
                     "\n".join(paragraph(p) for p in cell.findall("text:p", NS)))
            cells += [value] * min(repeat, 64)
        while cells and cells[-1] == (None, None, ""):
            cells.pop()
        rows.append(cells)
    while rows and not rows[-1]:
        rows.pop()
    return rows


def main():
    class_csv, soffice, work = sys.argv[1:4]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    csv_path, cells_path = os.path.join(work, "written.csv"), os.path.join(work, "cells.json")
    subprocess.run([class_csv, csv_path, cells_path], check=True)
    expected = json.load(open(cells_path, encoding="utf-8"))
    failures = []
    # Tokens: separator, quote, UTF-8, first line, column formats, language, quoted field as
    # text, detect special numbers, (export only), (export only), trim spaces, sheet, evaluate formulas.
    for language in ("1041", "1033"):
        for detect in ("false", "true"):
            options = f"44,34,76,1,,{language},false,{detect},false,false,false,-1,{detect}"
            shutil.copy(csv_path, os.path.join(work, "table.csv"))
            subprocess.run([soffice, "--headless", f"-env:UserInstallation=file://{os.path.abspath(work)}/profile",
                            f"--infilter=Text - txt - csv (StarCalc):{options}", "--convert-to", "fods",
                            "--outdir", work, os.path.join(work, "table.csv")],
                           check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=240)
            read = cells_of(os.path.join(work, "table.fods"))
            os.remove(os.path.join(work, "table.fods"))
            if len(read) != len(expected):
                failures.append(f"{options}: {len(read)} rows, not {len(expected)}")
                continue
            for r, (got, want) in enumerate(zip(read, expected)):
                want_cells = list(want)
                while want_cells and want_cells[-1] == "":
                    want_cells.pop()
                if len(got) != len(want_cells):
                    failures.append(f"{options}: row {r + 1} has {len(got)} cells, not {len(want_cells)}")
                    continue
                for c, ((kind, formula, text), cell) in enumerate(zip(got, want_cells)):
                    shown = text[1:] if text.startswith(WORD_JOINER) else text
                    if cell == "" and kind is None:
                        continue
                    if kind != "string" or formula or shown != cell:
                        failures.append(f"{options}: row {r + 1} cell {c + 1}: {cell!r} read as {kind} {formula or ''} {text!r}")
    for failure in failures:
        print(failure)
    print(f"{len(expected)} rows of {len(expected[0])} cells, four ways: {len(failures)} cells not as written")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
