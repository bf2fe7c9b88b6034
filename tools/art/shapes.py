"""Primitives in the house style: cards, discs and badges with their flat shadow, outlined limbs,
stars, hearts, arrows and a small stroke font for the few digits and signs the pictures carry
(the game's loader draws no text)."""
import math

from . import style as S
from .svg import el, g, num, poly_d, smooth_d


def shadowed(shape_fn, offset=S.SHADOW_OFFSET):
    """The shape twice: first as the flat shadow (moved, ink, see-through), then itself."""
    dx, dy = offset
    return [g(shape_fn(fill=S.SHADOW_COLOR, fill_opacity=S.SHADOW_OPACITY, stroke=None),
              transform=f"translate({num(dx)} {num(dy)})"),
            shape_fn()]


def card(x, y, w, h, fill=S.PANEL, radius=S.RADIUS_CARD, stroke_width=S.STROKE_BOLD, shadow=True):
    def shape(fill=fill, fill_opacity=None, stroke=S.INK):
        return el("rect", x=x, y=y, width=w, height=h, rx=radius, ry=radius, fill=fill,
                  fill_opacity=fill_opacity, stroke=stroke,
                  stroke_width=stroke_width if stroke else None)
    return shadowed(shape) if shadow else [shape()]


def disc(cx, cy, r, fill, stroke_width=S.STROKE_BOLD, shadow=True, ring=None):
    """A round badge; `ring` is (colour, width) of a band inside the outline."""
    def shape(fill=fill, fill_opacity=None, stroke=S.INK):
        return el("circle", cx=cx, cy=cy, r=r, fill=fill, fill_opacity=fill_opacity, stroke=stroke,
                  stroke_width=stroke_width if stroke else None)
    parts = shadowed(shape, (0, max(1.5, r * 0.09))) if shadow else [shape()]
    if ring:
        colour, width = ring
        parts.append(el("circle", cx=cx, cy=cy, r=r - width / 2 - stroke_width / 2, fill="none",
                        stroke=colour, stroke_width=width))
        parts.append(el("circle", cx=cx, cy=cy, r=r - width - stroke_width / 2, fill="none",
                        stroke=S.INK, stroke_width=stroke_width * 0.6))
    return parts


def limb(points, width, colour, outline=S.STROKE):
    """An outlined rounded stroke (arms, legs, tails): ink line, then the colour over it."""
    d = poly_d(points, closed=False) if len(points) < 3 else smooth_d(points, closed=False)
    return [el("path", d=d, fill="none", stroke=S.INK, stroke_width=width + 2 * outline,
               stroke_linecap="round", stroke_linejoin="round"),
            el("path", d=d, fill="none", stroke=colour, stroke_width=width,
               stroke_linecap="round", stroke_linejoin="round")]


def blob(points, fill, stroke_width=S.STROKE, tension=0.5, **extra):
    """A smooth closed outlined shape through points."""
    return el("path", d=smooth_d(points, True, tension), fill=fill, stroke=S.INK,
              stroke_width=stroke_width, stroke_linejoin="round", **extra)


def polygon(points, fill, stroke_width=S.STROKE, **extra):
    return el("path", d=poly_d(points), fill=fill, stroke=S.INK if stroke_width else None,
              stroke_width=stroke_width or None, stroke_linejoin="round", **extra)


def star_points(cx, cy, r_out, r_in=None, n=5, rotation=-90):
    r_in = r_in if r_in is not None else r_out * 0.45
    out = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rotation + i * 180 / n)
        out.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return out


def star(cx, cy, r, fill=S.ACCENT, stroke_width=S.STROKE, rotation=-90):
    return polygon(star_points(cx, cy, r, rotation=rotation), fill, stroke_width)


def heart_d(cx, cy, w):
    """A heart w wide centred at (cx, cy)."""
    h = w * 0.9
    top = cy - h * 0.3
    return (f"M{num(cx)} {num(cy + h * 0.5)} "
            f"C{num(cx - w * 0.15)} {num(cy + h * 0.35)} {num(cx - w * 0.5)} {num(cy + h * 0.1)} "
            f"{num(cx - w * 0.5)} {num(top)} "
            f"C{num(cx - w * 0.5)} {num(top - h * 0.28)} {num(cx - w * 0.12)} {num(top - h * 0.33)} "
            f"{num(cx)} {num(top - h * 0.02)} "
            f"C{num(cx + w * 0.12)} {num(top - h * 0.33)} {num(cx + w * 0.5)} {num(top - h * 0.28)} "
            f"{num(cx + w * 0.5)} {num(top)} "
            f"C{num(cx + w * 0.5)} {num(cy + h * 0.1)} {num(cx + w * 0.15)} {num(cy + h * 0.35)} "
            f"{num(cx)} {num(cy + h * 0.5)} Z")


def heart(cx, cy, w, fill=S.LOVE, stroke_width=S.STROKE, **extra):
    return el("path", d=heart_d(cx, cy, w), fill=fill, stroke=S.INK, stroke_width=stroke_width,
              stroke_linejoin="round", **extra)


def arrow(cx, cy, size, up=True, fill=S.PANEL, stroke_width=S.STROKE):
    """A chunky arrow pointing up (or down) centred at (cx, cy)."""
    s = size / 2
    pts = [(0, -s), (s * 0.85, -s * 0.05), (s * 0.35, -s * 0.05), (s * 0.35, s), (-s * 0.35, s),
           (-s * 0.35, -s * 0.05), (-s * 0.85, -s * 0.05)]
    sign = 1 if up else -1
    return polygon([(cx + x, cy + sign * y) for x, y in pts], fill, stroke_width)


def sparkle(cx, cy, r, fill=S.WHITE, stroke_width=S.STROKE_FINE):
    """A four-pointed glint."""
    return polygon(star_points(cx, cy, r, r * 0.28, n=4, rotation=-90), fill, stroke_width)


# ---- stroke font: a few glyphs on a 4 x 6 grid, drawn as thick round lines ---------------------------
GLYPHS = {
    "0": [[(0, 1), (1, 0), (3, 0), (4, 1), (4, 5), (3, 6), (1, 6), (0, 5), (0, 1)]],
    "1": [[(1, 1), (2.5, 0), (2.5, 6)], [(1, 6), (4, 6)]],
    "2": [[(0, 1), (1, 0), (3, 0), (4, 1), (4, 2), (0, 6), (4, 6)]],
    "3": [[(0, 0.5), (1, 0), (3, 0), (4, 1), (4, 2), (3, 3), (1.5, 3)], [(3, 3), (4, 4), (4, 5), (3, 6), (1, 6), (0, 5.5)]],
    "?": [[(0, 1.5), (1, 0), (3, 0), (4, 1), (4, 2), (2, 3.3), (2, 4)], [(2, 5.9), (2, 6)]],
    "!": [[(2, 0), (2, 4)], [(2, 5.9), (2, 6)]],
    "+": [[(0, 3), (4, 3)], [(2, 1), (2, 5)]],
    "-": [[(0.5, 3), (3.5, 3)]],
    "=": [[(0.5, 2), (3.5, 2)], [(0.5, 4), (3.5, 4)]],
}


def text(chars, x, y, height, colour=S.PANEL, weight=None, outline=S.STROKE):
    """Glyphs of the stroke font, top-left at (x, y), `height` tall, outlined in ink."""
    unit = height / 6
    weight = weight if weight is not None else unit * 1.3
    items_ink, items = [], []
    cx = x
    for ch in chars:
        for stroke in GLYPHS[ch]:
            d = poly_d([(cx + px * unit, y + py * unit) for px, py in stroke], closed=False)
            common = dict(d=d, fill="none", stroke_linecap="round", stroke_linejoin="round")
            items_ink.append(el("path", stroke=S.INK, stroke_width=weight + 2 * outline, **common))
            items.append(el("path", stroke=colour, stroke_width=weight, **common))
        cx += unit * 4 + unit * 2.2
    return items_ink + items


def text_width(chars, height):
    unit = height / 6
    return len(chars) * unit * 4 + (len(chars) - 1) * unit * 2.2
