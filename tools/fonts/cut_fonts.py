#!/usr/bin/env python3
"""Cuts the game's fonts down to the characters its texts use.

    cut_fonts.py --strings DIR --catalogue FILE --out DIR --stamp FILE FACE...

Each FACE is NAME=ROLE:SOURCE[#NUMBER] (ROLE: latin, cyrillic, thai, arabic, devanagari or
cjk-LANG; NUMBER picks a font out of a .ttc collection). The characters
kept are those of every string table (DIR/*.json, flat objects of key -> text), the language
names of the catalogue (the quoted names before each "flag_" picture), printable ASCII and the
digits, signs and punctuation the game formats. Each face keeps only what it is there for: the
Latin faces everything they have, a script's face its own script (and, for the CJK faces, the
characters of its own language's table), plus the shared punctuation, digits and spaces so that a
run of that script keeps one look. The shaping tables (GSUB, GPOS, GDEF) stay, with every
feature, so that joining, reordering and marks still work. Writes NAME.woff2 (compressed; FreeType
reads it) into the out folder, then a stamp file listing them.
"""

import argparse
import glob
import json
import os
import re
import sys
import unicodedata

from fontTools import subset
from fontTools.ttLib import TTFont

# Faces by what they are there for. "latin": the main faces (keep everything they have);
# "cyrillic": what the main faces lack of Latin and Cyrillic; a script name: that script's
# ranges; "cjk:<lang>": CJK characters of that language's table (and of the catalogue).
SCRIPT_RANGES = {
    "thai": [(0x0E00, 0x0E7F)],
    "arabic": [(0x0600, 0x06FF), (0x0750, 0x077F), (0x08A0, 0x08FF), (0xFB50, 0xFDFF),
               (0xFE70, 0xFEFF)],
    "devanagari": [(0x0900, 0x097F), (0xA8E0, 0xA8FF), (0x1CD0, 0x1CFF), (0x20B9, 0x20B9)],
    "cjk": [(0x1100, 0x11FF), (0x2E80, 0x2FDF), (0x3000, 0x30FF), (0x3130, 0x318F),
            (0x31F0, 0x31FF), (0x3400, 0x4DBF), (0x4E00, 0x9FFF), (0xAC00, 0xD7AF),
            (0xF900, 0xFAFF), (0xFF00, 0xFFEF)],
}
# Joiners, the dotted circle a broken cluster is drawn on, and the marks every script may use;
# the shaper draws Thai SARA AM (U+0E33) as NIKHAHIT + SARA AA, so both stay with it.
SHAPING_EXTRAS = {0x200C, 0x200D, 0x25CC, 0x0E4D, 0x0E32}
# What the game formats: amounts (1.5K, 2,000), countdowns (12:05:09), percentages, prices.
FORMATTED = set(range(0x20, 0x7F)) | set("×•…–—‘’“”«»„·€£¥₫₹")


def in_ranges(cp, ranges):
    return any(lo <= cp <= hi for lo, hi in ranges)


def is_shared(cp):
    """Digits, punctuation, symbols and spaces: drawn in the face of the text around them."""
    category = unicodedata.category(chr(cp))
    return category[0] in "NPSZ" and not in_ranges(cp, SCRIPT_RANGES["cjk"])


def read_tables(strings_dir):
    tables = {}
    for path in sorted(glob.glob(os.path.join(strings_dir, "*.json"))):
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
        if not isinstance(data, dict):
            sys.exit(f"cut_fonts: {path} is not a JSON object of key -> text")
        code = os.path.splitext(os.path.basename(path))[0]
        text = "".join(v for v in data.values() if isinstance(v, str))
        tables[code] = {ord(c) for c in text}
    return tables


def read_catalogue(path):
    with open(path, encoding="utf-8") as f:
        source = f.read()
    names = re.findall(r'\{\s*"((?:[^"\\]|\\.)*)"\s*,\s*"flag_([a-z]+)"\s*\}', source)
    if not names:
        sys.exit(f"cut_fonts: no language names found in {path}")
    return {code: {ord(c) for c in name} for name, code in names}


def cmap_of(source, number):
    font = TTFont(source, fontNumber=number, lazy=True)
    cmap = set(font.getBestCmap())
    font.close()
    return cmap


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--strings", required=True)
    parser.add_argument("--catalogue", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--stamp", required=True)
    parser.add_argument("faces", nargs="+")
    args = parser.parse_args()

    tables = read_tables(args.strings)
    names = read_catalogue(args.catalogue)
    every = {c if isinstance(c, int) else ord(c) for c in FORMATTED}
    for chars in list(tables.values()) + list(names.values()):
        every |= chars
    every.discard(0x0A)
    shared = {c for c in every if is_shared(c)}
    catalogue_cjk = {c for chars in names.values() for c in chars
                     if in_ranges(c, SCRIPT_RANGES["cjk"])}

    os.makedirs(args.out, exist_ok=True)
    latin_cmap = set()
    written = []
    for face in args.faces:
        name, _, rest = face.partition("=")
        role, _, source = rest.partition(":")
        source, _, number = source.partition("#")
        number = int(number) if number else -1
        if not os.path.exists(source):
            sys.exit(f"cut_fonts: {source} is missing: run scripts/install-deps.sh")
        if role == "latin":
            keep = every
        elif role == "cyrillic":
            keep = {c for c in every if c not in latin_cmap and
                    not any(in_ranges(c, r) for r in SCRIPT_RANGES.values())}
        elif role.startswith("cjk-"):
            lang = role[4:]
            own = tables.get(lang, set()) | names.get(lang, set())
            # Han in the other tables (none expected) falls to the Chinese face.
            if lang == "zh":
                for code, chars in tables.items():
                    if code not in ("ja", "ko"):
                        own |= chars
            keep = {c for c in own | catalogue_cjk if in_ranges(c, SCRIPT_RANGES["cjk"])}
            keep |= shared
        elif role in SCRIPT_RANGES:
            keep = {c for c in every if in_ranges(c, SCRIPT_RANGES[role])}
            keep |= shared | SHAPING_EXTRAS
        else:
            sys.exit(f"cut_fonts: unknown role {role} in {face}")

        options = subset.Options()
        options.layout_features = ["*"]
        options.hinting = False
        options.desubroutinize = True
        options.name_IDs = [1, 2, 4, 6]
        options.notdef_outline = True
        options.recalc_bounds = True
        options.drop_tables += ["DSIG"]
        options.flavor = "woff2"
        if number >= 0:
            options.font_number = number
        font = subset.load_font(source, options, dontLoadGlyphNames=True)
        if role == "latin" and not latin_cmap:
            latin_cmap = set(font.getBestCmap())
        subsetter = subset.Subsetter(options)
        subsetter.populate(unicodes=sorted(keep))
        subsetter.subset(font)
        out = os.path.join(args.out, name + ".woff2")
        subset.save_font(font, out, options)
        font.close()
        written.append(os.path.basename(out))

    with open(args.stamp, "w", encoding="utf-8") as f:
        f.write("\n".join(written) + "\n")


if __name__ == "__main__":
    main()
