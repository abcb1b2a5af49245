#!/usr/bin/env python3
"""Compares the control window's page grabs with formtool's pages.

Usage: grab-matches-page.py LIST
LIST holds lines "row<TAB>grab folder<TAB>formtool PDF<TAB>known difference";
each folder's page-N.png is laid over page N of the PDF: the paper is found in
the grab (the white run on the grey desk), the PDF page rendered by poppler to
the paper's pixels, and the ink (dark pixels) of each compared within a fringe
of two pixels, both ways. A page drawn with another page's form, another
paper, or its objects moved fails. Pages that differ only in their data's
characters in the same places are not told apart at the window's scale.
One line "FAIL row [window against formtool]: ..." per page that differs;
a row with a known difference ("-" for none) prints "KNOWN" instead.
"""

import multiprocessing
import struct
import subprocess
import sys
import zlib

# Shares of ink below which a page fails.
FORMTOOL_INK_FOUND = 0.80  # fonts differ: formtool's strokes lie in the grab's
GRAB_INK_FOUND = 0.50      # the window's text is heavier at a small scale

def _unfilter(kind, line, prev):
    """One channel's row of a PNG undone from its filter: line and prev (the row
    above, already undone) hold that channel's bytes only, so that the pixel to
    the left is the byte before. Each channel of a pixel is filtered against
    the same channel of its neighbours, so a channel can be undone alone."""
    if kind == 0:
        return line
    n = len(line)
    if kind == 2:
        # Bytewise sums without carries between bytes, on the whole row.
        low, high = int.from_bytes(b"\x7f" * n, "big"), int.from_bytes(b"\x80" * n, "big")
        a, b = int.from_bytes(line, "big"), int.from_bytes(prev, "big")
        return (((a & low) + (b & low)) ^ ((a ^ b) & high)).to_bytes(n, "big")
    out = bytearray(line)
    left = 0
    if kind == 1:
        for x in range(n):
            left = (out[x] + left) & 255
            out[x] = left
    elif kind == 3:
        for x in range(n):
            left = (out[x] + ((left + prev[x]) >> 1)) & 255
            out[x] = left
    elif kind == 4:
        corner = 0
        for x in range(n):
            up = prev[x]
            # Paeth: the neighbour nearest to left + up - corner.
            pa = up - corner
            pb = left - corner
            pc = pa + pb
            pa = -pa if pa < 0 else pa
            pb = -pb if pb < 0 else pb
            pc = -pc if pc < 0 else pc
            left = (out[x] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
            out[x] = left
            corner = up
    else:
        raise ValueError("unknown PNG filter %d" % kind)
    return bytes(out)


def channels_of_png(path, channels=None):
    """A PNG (8-bit RGB or RGBA, not interlaced) as its width, height, bytes per
    pixel and, for each of the wanted channels (all by default), its rows of
    bytes."""
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG file")
    pos, idat = 8, b""
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        pos += 12 + n
        if kind == b"IHDR":
            width, height, depth, ctype, _, _, interlace = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
    if depth != 8 or interlace != 0 or ctype not in (2, 6):
        raise ValueError("unexpected PNG layout")
    bpp = 3 if ctype == 2 else 4
    stride = width * bpp
    raw = zlib.decompress(idat)
    if len(raw) < height * (stride + 1):
        raise ValueError("the image data is cut short")
    wanted = range(bpp) if channels is None else channels
    prev = {c: bytes(width) for c in wanted}
    rows = {c: [] for c in wanted}
    for y in range(height):
        at = y * (stride + 1)
        kind = raw[at]
        line = raw[at + 1:at + 1 + stride]
        for c in wanted:
            prev[c] = _unfilter(kind, line[c::bpp], prev[c])
            rows[c].append(prev[c])
    return width, height, bpp, rows


def rows_of_png(path):
    """A PNG (8-bit RGB or RGBA, not interlaced) as its width, height, bytes per
    pixel and rows of pixel bytes."""
    width, height, bpp, channels = channels_of_png(path)
    rows = []
    for y in range(height):
        line = bytearray(width * bpp)
        for c in range(bpp):
            line[c::bpp] = channels[c][y]
        rows.append(bytes(line))
    return width, height, bpp, rows


def grey_of_png(path):
    """The grab as rows of grey levels: the green channel, the only one undone."""
    width, height, _, channels = channels_of_png(path, (1,))
    return width, height, channels[1]

DESK = 85
INK = 160      # darker than this on the green channel is ink
FRINGE = 2     # pixels either way a stroke may move between the two renderers

def paper_box(width, height, grey):
    """The paper's pixels in a grab: the first run of other than desk below the
    toolbar in the middle column, and its middle row's run."""
    col = [grey[y][width // 2] for y in range(height)]
    desk = next(y for y in range(height) if col[y] == DESK)
    top = next(y for y in range(desk, height) if col[y] != DESK)
    bottom = next((y for y in range(top, height) if col[y] == DESK), height)
    row, mid = grey[(top + bottom) // 2], width // 2
    left = next(x for x in range(mid, -1, -1) if row[x] == DESK) + 1
    right = next((x for x in range(mid, width) if row[x] == DESK), width)
    return left, top, right, bottom

def reference(pdf, page, w, h):
    """Formtool's page, rendered by poppler to w x h grey pixels."""
    pgm = subprocess.run(["pdftoppm", "-f", str(page), "-l", str(page), "-gray",
                          "-scale-to-x", str(w), "-scale-to-y", str(h), pdf],
                         capture_output=True, check=True).stdout
    fields, pos = [], 0
    while len(fields) < 4:
        while pgm[pos:pos + 1].isspace():
            pos += 1
        end = pos
        while not pgm[end:end + 1].isspace():
            end += 1
        fields.append(pgm[pos:end])
        pos = end
    pos += 1
    rw, rh = int(fields[1]), int(fields[2])
    return rw, rh, [pgm[pos + y * rw:pos + (y + 1) * rw] for y in range(rh)]

DARK = bytes(1 if v < INK else 0 for v in range(256))

def ink(rows, x0, y0, w, h):
    """Each row's ink as an integer of one byte per pixel (1 for ink)."""
    return [int.from_bytes(rows[y0 + y][x0:x0 + w].translate(DARK), "big") for y in range(h)]

def grown(rows):
    """The ink widened by the fringe every way."""
    wide = []
    for m in rows:
        g = m
        for k in range(1, FRINGE + 1):
            g |= (m << (8 * k)) | (m >> (8 * k))
        wide.append(g)
    out = []
    for y in range(len(wide)):
        g = 0
        for k in range(max(0, y - FRINGE), min(len(wide), y + FRINGE + 1)):
            g |= wide[k]
        out.append(g)
    return out

def count(rows):
    return sum(bin(m).count("1") for m in rows)

def near(points, other):
    """How many ink pixels of points have ink of other within the fringe."""
    return sum(bin(m & g).count("1") for m, g in zip(points, grown(other)))

def compare(grab, pdf, page):
    """Formtool's ink found in the grab, and the grab's ink found in formtool's
    page, each as a share of its own ink."""
    width, height, grey = grey_of_png(grab)
    x0, y0, x1, y1 = paper_box(width, height, grey)
    rw, rh, ref = reference(pdf, page, x1 - x0, y1 - y0)
    w, h = min(rw, x1 - x0), min(rh, y1 - y0)
    got = ink(grey, x0, y0, w, h)
    want = ink(ref, 0, 0, w, h)
    return near(want, got) / max(1, count(want)), near(got, want) / max(1, count(got))


def check(task):
    row, grab, pdf, page = task
    try:
        found, matched = compare(grab, pdf, page)
    except (OSError, ValueError, StopIteration, subprocess.CalledProcessError) as e:
        return row, page, "cannot compare page %d: %s" % (page, e)
    if found < FORMTOOL_INK_FOUND or matched < GRAB_INK_FOUND:
        return row, page, ("page %d: %.0f %% of formtool's ink in the grab, %.0f %% of the "
                           "grab's ink in formtool's page" % (page, found * 100, matched * 100))
    return row, page, None


def main():
    import glob, os
    tasks, known = [], {}
    for line in open(sys.argv[1], encoding="utf-8").read().splitlines():
        row, folder, pdf, why = line.split("\t")
        if why != "-":
            known[row] = why
        for grab in glob.glob(os.path.join(folder, "page-*.png")):
            tasks.append((row, grab, pdf, int(grab.rsplit("-", 1)[1][:-4])))
    tasks.sort(key=lambda t: (t[0], t[3]))
    with multiprocessing.Pool(2) as pool:
        results = pool.map(check, tasks)
    for row, page, why in results:
        if why is None:
            continue
        if row in known:
            print("KNOWN %s [window against formtool]: %s (%s)" % (row, why, known[row]))
        else:
            print("FAIL %s [window against formtool]: %s" % (row, why), file=sys.stderr)


if __name__ == "__main__":
    main()
