"""A tiny SVG writer: elements as nested tuples of tag, attributes and children, rendered with fixed
number formatting so that the same drawing always gives the same bytes.

Only what the game's loader (SDL2_image's built-in SVG rasteriser) draws is allowed: paths and the
basic shapes, groups with transforms, flat fills and strokes with their opacities. It has no text,
no <use>, no clipping, masks or filters, so `check` refuses them and the drawings never need them.
"""

from . import geom

ALLOWED_TAGS = {"svg", "g", "path", "rect", "circle", "ellipse", "line", "polyline", "polygon"}
ALLOWED_ATTRS = {
    "xmlns", "width", "height", "viewBox", "transform", "d", "x", "y", "rx", "ry", "cx", "cy", "r",
    "x1", "y1", "x2", "y2", "points", "fill", "stroke", "stroke-width", "stroke-linecap",
    "stroke-linejoin", "stroke-dasharray", "fill-opacity", "stroke-opacity", "fill-rule",
}


def num(v):
    """A number with at most two decimals and no trailing zeros ("-0" becomes "0")."""
    if isinstance(v, str):
        return v
    text = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


class El:
    __slots__ = ("tag", "attrs", "children")

    def __init__(self, tag, attrs, children):
        self.tag = tag
        self.attrs = attrs
        self.children = children


def el(tag, *children, **attrs):
    """An element; keyword names take hyphens for underscores (stroke_width -> stroke-width).
    None values are left out, and children that are None or lists are flattened."""
    flat = []
    _flatten(children, flat)
    clean = {k.rstrip("_").replace("_", "-"): v for k, v in attrs.items() if v is not None}
    return El(tag, clean, flat)


def _flatten(items, out):
    for c in items:
        if c is None:
            continue
        if isinstance(c, (list, tuple)):
            _flatten(c, out)
        else:
            out.append(c)


def g(*children, **attrs):
    return el("g", *children, **attrs)


def _attr_text(k, v):
    if isinstance(v, (int, float)):
        v = num(v)
    return f'{k}="{v}"'


def _render(e, depth, out):
    pad = "  " * depth
    attrs = "".join(" " + _attr_text(k, v) for k, v in e.attrs.items())
    if not e.children:
        out.append(f"{pad}<{e.tag}{attrs}/>")
        return
    out.append(f"{pad}<{e.tag}{attrs}>")
    for c in e.children:
        _render(c, depth + 1, out)
    out.append(f"{pad}</{e.tag}>")


def document(width, height, children, view=None, note=None):
    """The text of a whole file: `width` x `height` pixels (the size the game draws it at in the
    1920 x 1080 layout), drawn in `view` coordinates (default: the same as the pixels)."""
    vx, vy, vw, vh = view if view else (0, 0, width, height)
    root = el("svg", children, xmlns="http://www.w3.org/2000/svg", width=width, height=height,
              viewBox=f"{num(vx)} {num(vy)} {num(vw)} {num(vh)}")
    out = ['<?xml version="1.0" encoding="UTF-8"?>']
    if note:
        out.append(f"<!-- {note} -->")
    _render(root, 0, out)
    return "\n".join(out) + "\n"


def check(e, where="svg"):
    """Problems that would make the game's loader drop part of a drawing: unknown tags or attributes."""
    problems = []
    if e.tag not in ALLOWED_TAGS:
        problems.append(f"{where}: <{e.tag}> is not drawn by the game's loader")
    for k in e.attrs:
        if k not in ALLOWED_ATTRS:
            problems.append(f"{where}: attribute {k} on <{e.tag}> is not supported")
    for c in e.children:
        problems.extend(check(c, where + "/" + c.tag))
    return problems


# ---- path helpers -------------------------------------------------------------------------------


def pts(points):
    return " ".join(f"{num(x)},{num(y)}" for x, y in points)


def poly_d(points, closed=True):
    """A path through points with straight segments."""
    d = "M" + " L".join(f"{num(x)} {num(y)}" for x, y in points)
    return d + (" Z" if closed else "")


def smooth_d(points, closed=True, tension=0.5):
    """A smooth path through points (Catmull-Rom turned into cubic Béziers)."""
    if len(points) < 3:
        return poly_d(points, closed)
    d = [f"M{num(points[0][0])} {num(points[0][1])}"]
    for _, c1, c2, p2 in geom.bezier_segments(points, closed, tension):
        d.append(f"C{num(c1[0])} {num(c1[1])} {num(c2[0])} {num(c2[1])} {num(p2[0])} {num(p2[1])}")
    if closed:
        d.append("Z")
    return " ".join(d)
