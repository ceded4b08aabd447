#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Draws doc/pupil-and-classic.png, the README's picture: the first page of
a sheet in the pupil layout beside the same sheet's classic page.

    scripts/pupil_picture.py PATH-TO-DRILLSMITH

Both are made with make from one seed on letter paper, under the source
tree's CDE.DAT, rendered grey with pdftoppm and set side by side.
"""

import glob
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

kSheet = ["whole", "subtract", "--digits", "3", "2", "--count", "24", "--seed", "417"]
kDpi = "45"
kGap = 24  # white columns between the pages


def Grey(pdf):
    data = subprocess.run(["pdftoppm", "-r", kDpi, "-gray", "-f", "1", "-l", "1", pdf],
                          capture_output=True, check=True).stdout
    match = re.match(rb"P5\s+(\d+)\s+(\d+)\s+255\s", data)
    width, height = int(match.group(1)), int(match.group(2))
    pixels = data[match.end():]
    rows = [bytearray(pixels[r * width:(r + 1) * width]) for r in range(height)]
    # The paper's edge, in grey.
    for row in rows:
        row[0] = row[-1] = 150
    rows[0][:] = rows[-1][:] = b"\x96" * width
    return width, height, [bytes(row) for row in rows]


def Png(width, height, rows):
    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))
    raw = b"".join(b"\0" + row for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 0, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    binary = os.path.abspath(sys.argv[1])
    top = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    work = tempfile.mkdtemp()
    try:
        shutil.copy(os.path.join(top, "CDE.DAT"), work)
        with open(os.path.join(work, "drillsmith.toml"), "w") as f:
            f.write('journal = false\npaper = "letter"\n')
        pages = []
        for layout in ("pupil", "classic"):
            for old in glob.glob(os.path.join(work, "*.pdf")):
                os.remove(old)
            subprocess.run([binary, "make"] + kSheet + ["--layout", layout], cwd=work,
                           check=True, capture_output=True)
            pages.append(Grey(glob.glob(os.path.join(work, "*.pdf"))[0]))
        height = max(h for _, h, _ in pages)
        rows = []
        for r in range(height):
            row = b""
            for k, (w, h, page) in enumerate(pages):
                row += (page[r] if r < h else b"\xff" * w) + (b"\xff" * kGap if k == 0 else b"")
            rows.append(row)
        out = os.path.join(top, "doc", "pupil-and-classic.png")
        with open(out, "wb") as f:
            f.write(Png(len(rows[0]), height, rows))
        print(out)
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
