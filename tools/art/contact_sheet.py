#!/usr/bin/env python3
"""Lays the rasterised art out on one sheet so it can be looked over in a single picture.

Every sprite is drawn at its own size and again at 48 px (how small icons appear on a phone);
nine-slice sprites are also drawn stretched wide and tall through their borders, the way the
renderer draws them. The sheet is an SVG written next to the PNGs (librsvg only loads images
from the sheet's own folder) and rendered with rsvg-convert.

    contact_sheet.py --manifest sprites.json --png-dir build/dev/assets/art --out sheet.png
                     [--only name ...] [--background "#7fc8f0"]
"""
import argparse
import json
import os
import subprocess
import sys
from xml.sax.saxutils import escape

CELL_W = 300
LABEL_H = 22
PAD = 14


def nine_slice(href, w, h, border, x, y, out_w, out_h):
    """SVG elements that draw a w x h image stretched to out_w x out_h through its border."""
    left, top, right, bottom = border["left"], border["top"], border["right"], border["bottom"]
    src_x = [0, left, w - right, w]
    src_y = [0, top, h - bottom, h]
    dst_x = [0, left, out_w - right, out_w]
    dst_y = [0, top, out_h - bottom, out_h]
    parts = []
    for row in range(3):
        for col in range(3):
            sw, sh = src_x[col + 1] - src_x[col], src_y[row + 1] - src_y[row]
            dw, dh = dst_x[col + 1] - dst_x[col], dst_y[row + 1] - dst_y[row]
            if sw <= 0 or sh <= 0 or dw <= 0 or dh <= 0:
                continue
            parts.append(
                f'<svg x="{x + dst_x[col]}" y="{y + dst_y[row]}" width="{dw}" height="{dh}" '
                f'viewBox="{src_x[col]} {src_y[row]} {sw} {sh}" preserveAspectRatio="none">'
                f'<image href="{href}" width="{w}" height="{h}"/></svg>')
    return "".join(parts)


def cell(sprite, x, y):
    """Returns (svg text, cell height) of one sprite's cell."""
    name, w, h = sprite["name"], sprite["width"], sprite["height"]
    href = escape(name + ".png")
    body = [f'<text x="{x}" y="{y + 15}" class="label">{escape(name)} {w}x{h}</text>']
    top = y + LABEL_H
    scale = min(1.0, (CELL_W - 70) / w, 260 / h)
    sw, sh = w * scale, h * scale
    body.append(f'<rect x="{x}" y="{top}" width="{sw}" height="{sh}" class="frame"/>')
    body.append(f'<image href="{href}" x="{x}" y="{top}" width="{sw}" height="{sh}"/>')
    small = 48 * min(1.0, w / max(w, h)), 48 * min(1.0, h / max(w, h))
    body.append(f'<image href="{href}" x="{x + sw + 10}" y="{top}" '
                f'width="{small[0]:.1f}" height="{small[1]:.1f}"/>')
    height = LABEL_H + sh
    border = sprite.get("border")
    if border:
        wide_w, wide_h = max(w * 2, 260), h
        tall_w, tall_h = w, max(h * 2, 200)
        ty = top + sh + 8
        body.append(nine_slice(href, w, h, border, x, ty, min(wide_w, CELL_W * 2 - 20), wide_h))
        body.append(nine_slice(href, w, h, border, x, ty + wide_h + 8, tall_w, tall_h))
        small_w = max(border["left"] + border["right"], 40)
        small_h = max(border["top"] + border["bottom"], 30)
        body.append(nine_slice(href, w, h, border, x + tall_w + 12, ty + wide_h + 8,
                               small_w, small_h))
        height += 8 + wide_h + 8 + tall_h
    return "".join(body), height


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--manifest", required=True)
    parser.add_argument("--png-dir", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--only", nargs="*", help="names of the sprites to show")
    parser.add_argument("--background", default="#8fd3f7")
    parser.add_argument("--columns", type=int, default=6)
    args = parser.parse_args()

    with open(args.manifest, encoding="utf-8") as f:
        sprites = json.load(f)["sprites"]
    if args.only:
        wanted = set(args.only)
        sprites = [s for s in sprites if s["name"] in wanted]
    missing = [s["name"] for s in sprites
               if not os.path.exists(os.path.join(args.png_dir, s["name"] + ".png"))]
    if missing:
        sys.exit("contact_sheet: no PNG for " + ", ".join(missing))

    # Nine-slice sprites take two columns for their stretched copies.
    cells, x, y, row_h, col = [], PAD, PAD, 0, 0
    for sprite in sprites:
        span = 2 if sprite.get("border") else 1
        if col + span > args.columns:
            x, y, col, row_h = PAD, y + row_h + PAD, 0, 0
        text, h = cell(sprite, x, y)
        cells.append(text)
        row_h = max(row_h, h)
        x += CELL_W * span
        col += span
    width = PAD * 2 + CELL_W * args.columns
    height = y + row_h + PAD
    sheet = (
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}">'
        '<style>.label{font-family:Quicksand,sans-serif;font-weight:bold;font-size:14px;'
        'fill:#15385c}.frame{fill:none;stroke:#ffffff;stroke-opacity:0.5;stroke-width:1;'
        'stroke-dasharray:3 3}</style>'
        f'<rect width="100%" height="100%" fill="{escape(args.background)}"/>'
        + "".join(cells) + '</svg>')
    sheet_svg = os.path.join(args.png_dir, "_contact_sheet.svg")
    with open(sheet_svg, "w", encoding="utf-8") as f:
        f.write(sheet)
    subprocess.run(["rsvg-convert", sheet_svg, "-o", args.out], check=True)
    os.remove(sheet_svg)


if __name__ == "__main__":
    main()
