#!/usr/bin/env python3
"""Renders every SVG under assets/images/ onto one PNG contact sheet for review: grouped by
folder, each picture at the size the game draws it (and larger with --zoom), its bounds dashed,
its id below. Needs rsvg-convert (Debian: librsvg2-bin) at review time only; the game loads the
SVG files itself.

    tools/art_sheet.py OUT.png [--zoom 2] [--only house,portraits] [--raster DIR]

--raster DIR lays out DIR/<id>.png instead (pictures as the game's loader drew them, for example
written by the SDL image test with SKATEFABLE_TEST_SHOTS set), to compare with the SVG renderer.
"""
import argparse
import base64
import html
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

from art import style as S  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parent.parent
IMAGES = ROOT / "assets" / "images"
SHEET_WIDTH = 1800
PAD = 14
LABEL = 11


def size_of(text):
    m = re.search(r'<svg[^>]*\swidth="([\d.]+)"[^>]*\sheight="([\d.]+)"', text)
    return (float(m.group(1)), float(m.group(2))) if m else (64.0, 64.0)


def inner_svg(text):
    text = re.sub(r"<\?xml.*?\?>", "", text)
    return re.sub(r"<!--.*?-->", "", text, flags=re.S).strip()


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("out")
    ap.add_argument("--zoom", type=float, default=1.0, help="scale of every picture (1 = game size)")
    ap.add_argument("--only", default="", help="comma-separated folders to show")
    ap.add_argument("--width", type=int, default=SHEET_WIDTH, help="the sheet's width in pixels")
    ap.add_argument("--raster", default="", help="a folder of <id>.png to lay out instead of the SVG files")
    args = ap.parse_args()
    if not shutil.which("rsvg-convert"):
        raise SystemExit("rsvg-convert not found: apt-get install librsvg2-bin")

    files = sorted(IMAGES.rglob("*.svg"))
    only = {s for s in args.only.split(",") if s}
    groups = {}
    for f in files:
        rel = f.relative_to(IMAGES).with_suffix("")
        folder = rel.parts[0] if len(rel.parts) > 1 else "."
        if only and folder not in only:
            continue
        groups.setdefault(folder, []).append((rel.as_posix(), f))

    body, y = [], PAD
    for folder, items in groups.items():
        body.append(f'<text x="{PAD}" y="{y + 16}" font-family="DejaVu Sans" font-size="16" font-weight="bold" '
                    f'fill="{S.PANEL}">{html.escape(folder)}/ ({len(items)})</text>')
        y += 28
        x, row_h = PAD, 0
        for image_id, f in items:
            text = f.read_text(encoding="utf-8")
            w, h = size_of(text)
            zw, zh = w * args.zoom, h * args.zoom
            name = image_id.split("/")[-1]
            cell_w = max(zw, len(name) * LABEL * 0.62) + PAD
            if x + cell_w > args.width and x > PAD:
                x, y = PAD, y + row_h + PAD
                row_h = 0
            ox = x + (cell_w - PAD - zw) / 2
            body.append(f'<rect x="{ox - 0.5}" y="{y - 0.5}" width="{zw + 1}" height="{zh + 1}" fill="{S.BACKGROUND_LIGHT}" '
                        f'stroke="{S.NEUTRAL}" stroke-width="1" stroke-dasharray="3 3"/>')
            if args.raster:
                png = pathlib.Path(args.raster) / (image_id + ".png")
                if png.exists():
                    data = base64.b64encode(png.read_bytes()).decode()
                    body.append(f'<image x="{ox}" y="{y}" width="{zw}" height="{zh}" '
                                f'href="data:image/png;base64,{data}"/>')
                else:
                    body.append(f'<text x="{ox + 4}" y="{y + 14}" font-size="10" fill="{S.BAD}">no PNG</text>')
            else:
                body.append(f'<g transform="translate({ox} {y}) scale({args.zoom})">{inner_svg(text)}</g>')
            body.append(f'<text x="{x + (cell_w - PAD) / 2}" y="{y + zh + LABEL + 2}" font-family="DejaVu Sans" '
                        f'font-size="{LABEL}" text-anchor="middle" fill="{S.PANEL_SHADE}">{html.escape(name)}</text>')
            x += cell_w
            row_h = max(row_h, zh + LABEL + 6)
        y += row_h + PAD * 2
    sheet = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{args.width}" height="{y}">'
             f'<rect width="100%" height="100%" fill="{S.BACKGROUND}"/>' + "".join(body) + "</svg>")
    with tempfile.TemporaryDirectory() as tmp:
        src = pathlib.Path(tmp) / "sheet.svg"
        src.write_text(sheet, encoding="utf-8")
        out = pathlib.Path(args.out)
        out.parent.mkdir(parents=True, exist_ok=True)
        subprocess.run(["rsvg-convert", "-o", str(out), str(src)], check=True)
    print(f"{out}: {sum(len(v) for v in groups.values())} pictures")
    return 0


if __name__ == "__main__":
    sys.exit(main())
