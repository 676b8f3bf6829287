#!/usr/bin/env python3
"""How well the player's slime stands out from the ground in a window screenshot.

At the start of a round the camera rig puts the player's slime in the same place on the
screen whatever the level, so a fixed box holds the slime's body and a band below it holds
the ground it stands on. The script prints the median relative luminance (linear sRGB,
Rec. 709 weights) of each and their difference, and fails when the difference is under the
floor.

    tools/slime_contrast.py shot.png [--floor 0.1]

Boxes are fractions of the picture's width and height (left, top, right, bottom).
"""
import argparse
import statistics
import struct
import sys
import zlib

SLIME_BOX = (0.465, 0.468, 0.535, 0.500)    # the body, under its name tag, clear of the face
GROUND_BOX = (0.30, 0.56, 0.70, 0.66)       # road just in front of the slime


def read_png(path):
    """Width, height and rows of (r, g, b) for an 8-bit RGB or RGBA PNG."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG file")
    pos, idat, width = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace:
                raise ValueError(f"{path}: only 8-bit RGB or RGBA PNGs without interlacing are read")
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    if width is None:
        raise ValueError(f"{path}: no IHDR chunk")
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
        prev = line
    return width, height, rows


def linear(v):
    v /= 255.0
    return v / 12.92 if v <= 0.04045 else ((v + 0.055) / 1.055) ** 2.4


def luminance(rgb):
    r, g, b = (linear(c) for c in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def median_luminance(width, height, rows, box):
    x0, y0, x1, y1 = (int(round(f * n)) for f, n in zip(box, (width, height, width, height)))
    return statistics.median(luminance(rows[y][x]) for y in range(y0, y1) for x in range(x0, x1))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("shots", nargs="+")
    parser.add_argument("--floor", type=float, default=0.0,
                        help="smallest luminance difference that passes (0 to 1)")
    args = parser.parse_args()
    failed = False
    for shot in args.shots:
        try:
            w, h, rows = read_png(shot)
        except (OSError, ValueError, zlib.error) as e:
            print(f"{shot}: {e}", file=sys.stderr)
            return 2
        slime = median_luminance(w, h, rows, SLIME_BOX)
        ground = median_luminance(w, h, rows, GROUND_BOX)
        diff = abs(slime - ground)
        ratio = (max(slime, ground) + 0.05) / (min(slime, ground) + 0.05)
        ok = diff >= args.floor
        failed |= not ok
        print(f"{shot}: slime {slime:.3f} ground {ground:.3f} difference {diff:.3f} "
              f"ratio {ratio:.2f}{'' if ok else '  BELOW FLOOR'}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
