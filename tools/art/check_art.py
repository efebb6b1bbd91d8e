#!/usr/bin/env python3
"""Checks the rasterised interface art against its manifest.

For every sprite in the manifest: the PNG exists, is 8-bit RGBA at the listed size, and is not
blank; a nine-slice border fits inside the picture and each of its nine parts shows something.
Every drawing in the source folder is listed, and the manifest next to the PNGs is the source's.
Prints one line per fault and exits 1 when there is any.

    check_art.py --manifest content/art/sprites.json --png-dir build/dev/assets/art
                 --svg-dir content/art
"""
import argparse
import json
import os
import struct
import sys
import zlib

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
BORDER_KEYS = ("left", "top", "right", "bottom")


def read_png_alpha(path):
    """Returns (width, height, rows of alpha bytes) of an 8-bit, non-interlaced PNG.

    rsvg-convert writes RGBA, or RGB when every pixel is opaque."""
    with open(path, "rb") as f:
        data = f.read()
    if not data.startswith(PNG_SIGNATURE):
        raise ValueError("not a PNG file")
    pos, header, idat = len(PNG_SIGNATURE), None, []
    while pos + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat.append(body)
        elif kind == b"IEND":
            break
        pos += 12 + length
    if header is None:
        raise ValueError("no IHDR chunk")
    width, height, depth, colour, _, _, interlace = header
    channels = {0: 1, 2: 3, 4: 2, 6: 4}.get(colour)
    if depth != 8 or channels is None or interlace != 0:
        raise ValueError(f"expected 8 bits per channel without interlacing, got depth {depth} "
                         f"colour type {colour} interlace {interlace}")
    raw = zlib.decompress(b"".join(idat))
    bpp, stride = channels, width * channels
    if len(raw) != height * (stride + 1):
        raise ValueError("pixel data has the wrong length")
    rows, prev = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        if kind == 1:
            for i in range(bpp, stride):
                line[i] = (line[i] + line[i - bpp]) & 0xFF
        elif kind == 2:
            for i in range(stride):
                line[i] = (line[i] + prev[i]) & 0xFF
        elif kind == 3:
            for i in range(stride):
                left = line[i - bpp] if i >= bpp else 0
                line[i] = (line[i] + ((left + prev[i]) >> 1)) & 0xFF
        elif kind == 4:
            for i in range(stride):
                a = line[i - bpp] if i >= bpp else 0
                b = prev[i]
                c = prev[i - bpp] if i >= bpp else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pred) & 0xFF
        elif kind != 0:
            raise ValueError(f"unknown row filter {kind}")
        if colour in (4, 6):
            rows.append(bytes(line[channels - 1::channels]))
        else:
            rows.append(b"\xff" * width)
        prev = line
    return width, height, rows


def visible(rows, x0, y0, x1, y1):
    """True when some pixel in [x0, x1) x [y0, y1) is not fully transparent."""
    return any(any(row[x0:x1]) for row in rows[y0:y1])


def check_sprite(sprite, png_dir):
    faults = []
    name = sprite.get("name", "?")
    width, height = sprite.get("width"), sprite.get("height")
    if not isinstance(width, int) or not isinstance(height, int) or width <= 0 or height <= 0:
        return [f"{name}: bad size {width}x{height} in the manifest"]
    path = os.path.join(png_dir, name + ".png")
    if not os.path.exists(path):
        return [f"{name}: {path} is missing"]
    try:
        png_w, png_h, alpha = read_png_alpha(path)
    except (ValueError, zlib.error) as err:
        return [f"{name}: {path}: {err}"]
    if (png_w, png_h) != (width, height):
        return [f"{name}: PNG is {png_w}x{png_h}, the manifest says {width}x{height}"]
    if not visible(alpha, 0, 0, width, height):
        return [f"{name}: PNG is fully transparent"]

    border = sprite.get("border")
    if border is None:
        return faults
    if not isinstance(border, dict) or sorted(border) != sorted(BORDER_KEYS) or not all(
            isinstance(border[k], int) and border[k] >= 0 for k in BORDER_KEYS):
        return [f"{name}: border must be {{left, top, right, bottom}} of whole pixels >= 0"]
    left, top, right, bottom = (border[k] for k in BORDER_KEYS)
    if left + right >= width or top + bottom >= height:
        return [f"{name}: border {left},{top},{right},{bottom} leaves no middle in "
                f"{width}x{height}"]
    xs, ys = (0, left, width - right, width), (0, top, height - bottom, height)
    for row in range(3):
        for col in range(3):
            if xs[col] == xs[col + 1] or ys[row] == ys[row + 1]:
                continue
            if not visible(alpha, xs[col], ys[row], xs[col + 1], ys[row + 1]):
                part = ("top", "middle", "bottom")[row] + "-" + ("left", "centre", "right")[col]
                faults.append(f"{name}: nine-slice part {part} is empty")
    return faults


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--manifest", required=True, help="content/art/sprites.json")
    parser.add_argument("--png-dir", required=True, help="folder of the rasterised sprites")
    parser.add_argument("--svg-dir", required=True, help="folder of the SVG drawings")
    args = parser.parse_args()

    with open(args.manifest, encoding="utf-8") as f:
        manifest = json.load(f)
    sprites = manifest.get("sprites")
    if not isinstance(sprites, list) or not sprites:
        sys.exit(f"{args.manifest}: no sprites listed")

    faults, names = [], []
    for sprite in sprites:
        name = sprite.get("name")
        if name in names:
            faults.append(f"{name}: listed twice")
        names.append(name)
        faults.extend(check_sprite(sprite, args.png_dir))

    drawings = {f[:-4] for f in os.listdir(args.svg_dir) if f.endswith(".svg")}
    for unlisted in sorted(drawings - set(names)):
        faults.append(f"{unlisted}.svg is not listed in the manifest")

    copied = os.path.join(args.png_dir, "sprites.json")
    if not os.path.exists(copied):
        faults.append(f"{copied} is missing")
    else:
        with open(copied, encoding="utf-8") as f:
            if json.load(f) != manifest:
                faults.append(f"{copied} differs from {args.manifest}")

    for fault in faults:
        print(fault)
    print(f"checked {len(sprites)} sprites: {len(faults)} fault(s)")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
