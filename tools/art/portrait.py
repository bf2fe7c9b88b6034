"""Front views of the cast: the theatre's card-sized busts, one per mood, and the small round
avatars of message cards and panels. One drawing routine serves both: a bust is drawn around a
head ellipse and, for an avatar, cut to the circle."""
from . import geom
from . import shapes as P
from . import style as S
from .svg import el, num, poly_d, smooth_d

MOUTH = "#6B2A35"
SKATERS = ("dera", "zidevize", "duvodo", "zaze", "zarezu")
TONGUE = "#E07A86"
BLUSH = "#E8577E"


class Head:
    """Where a face is drawn: the head ellipse, an optional convex clip, and the outline width.
    `small` is set for avatars: hanging hair is shortened and chest details left out."""

    def __init__(self, cx, cy, rx, ry, clip=None, stroke=S.STROKE * 1.4, small=False):
        self.cx, self.cy, self.rx, self.ry = cx, cy, rx, ry
        self.clip = clip
        self.stroke = stroke
        self.small = small
        self.unit = rx / 41.0  # detail sizes below are for a head 41 wide (the bust's)

    def p(self, angle, f=1.0):
        return geom.polar(self.cx, self.cy, self.rx, self.ry, angle, f)

    def at(self, fx, fy):
        """A point in head units: (-1, -1) the top-left of the head ellipse's box."""
        return (self.cx + fx * self.rx, self.cy + fy * self.ry)

    def shape(self, points, fill, smooth=True, stroke=True, tension=0.5, **extra):
        """A closed outlined shape, cut to the clip when there is one."""
        sw = self.stroke if stroke else None
        ink = S.INK if stroke else None
        if self.clip:
            poly = geom.flatten(points, True, tension) if smooth else list(points)
            poly = geom.clip_convex(poly, self.clip)
            if len(poly) < 3:
                return None
            return el("path", d=poly_d(poly), fill=fill, stroke=ink, stroke_width=sw,
                      stroke_linejoin="round", **extra)
        d = smooth_d(points, True, tension) if smooth else poly_d(points)
        return el("path", d=d, fill=fill, stroke=ink, stroke_width=sw, stroke_linejoin="round", **extra)

    def line(self, points, colour=S.INK, width=None, smooth=True):
        width = width if width is not None else self.stroke
        d = smooth_d(points, False) if smooth and len(points) > 2 else poly_d(points, False)
        return el("path", d=d, fill="none", stroke=colour, stroke_width=width,
                  stroke_linecap="round", stroke_linejoin="round")


# ---- hair, front view ------------------------------------------------------------------------
# Each style gives pieces drawn behind the shoulders ("back"), between shoulders and head
# ("over"), and over the head ("front").


def hair_pieces(c, h):
    col = c.hair
    st = c.hair_style
    back, over, front = [], [], []
    if st == "long":
        back.append(h.shape([h.p(-90, 1.12), h.p(-40, 1.14), h.p(-5, 1.12), h.at(1.2, 0.7), h.at(1.3, 1.5),
                             h.at(1.05, 1.75), h.at(-1.05, 1.75), h.at(-1.3, 1.5), h.at(-1.2, 0.7),
                             h.p(185, 1.12), h.p(-140, 1.14)], col))
        front.append(h.shape([h.p(-5, 1.06), h.p(-45, 1.12), h.p(-90, 1.13), h.p(-135, 1.12), h.p(-175, 1.07),
                              h.at(-1.02, 0.1), h.at(-0.82, -0.2), h.at(-0.5, -0.5), h.at(0.05, -0.62),
                              h.at(0.45, -0.3), h.at(0.78, -0.1), h.at(1.0, 0.15)], col))
    elif st == "bob":
        back.append(h.shape([h.p(-90, 1.13), h.p(-30, 1.16), h.at(1.16, 0.3), h.at(1.1, 0.82), h.at(0.62, 0.86),
                             h.at(-0.62, 0.86), h.at(-1.1, 0.82), h.at(-1.16, 0.3), h.p(-150, 1.16)], col))
        front.append(h.shape([h.p(-8, 1.08), h.p(-50, 1.13), h.p(-90, 1.14), h.p(-130, 1.13), h.p(-172, 1.08),
                              h.at(-1.0, -0.2), h.at(-0.55, -0.3), h.at(0.0, -0.3), h.at(0.55, -0.3),
                              h.at(1.0, -0.2)], col, smooth=True, tension=0.3))
    elif st == "afro":
        cloud = []
        for i in range(22):
            a = -90 + i * 360 / 22
            cloud.append(geom.polar(h.cx, h.cy - h.ry * 0.28, h.rx * 1.62, h.ry * 1.32, a, 1.0 if i % 2 else 1.07))
        back.append(h.shape(cloud, col, tension=0.6))
        front.append(h.shape([h.p(-12, 1.02), h.p(-50, 1.04), h.p(-90, 1.04), h.p(-130, 1.04), h.p(-168, 1.02),
                              h.at(-0.82, -0.35), h.at(-0.4, -0.58), h.at(0.4, -0.58), h.at(0.82, -0.35)],
                             col, stroke=False))
        front.append(h.line([h.at(-0.98, -0.15), h.at(-0.82, -0.35), h.at(-0.4, -0.58), h.at(0.4, -0.58),
                             h.at(0.82, -0.35), h.at(0.98, -0.15)]))
    elif st == "braids":
        for side in (-1, 1):
            end = 1.0 if h.small else 1.55
            pts = [h.at(side * 0.9, 0.1), h.at(side * 1.12, 0.6), h.at(side * 1.08, end)]
            over.extend(P.limb(pts, 15 * h.unit, col, outline=h.stroke))
            for k in range(2 if h.small else 3):
                fy = 0.55 + k * 0.33
                over.append(h.line([h.at(side * 0.98, fy), h.at(side * 1.22, fy + 0.08)], width=h.stroke * 0.7))
            over.append(el("circle", cx=h.at(side * 1.06, end + 0.07)[0], cy=h.at(side * 1.06, end + 0.07)[1], r=5 * h.unit,
                           fill=S.CALM, stroke=S.INK, stroke_width=h.stroke))
        front.append(h.shape([h.p(-5, 1.06), h.p(-45, 1.1), h.p(-90, 1.12), h.p(-135, 1.1), h.p(-175, 1.06),
                              h.at(-0.9, -0.05), h.at(-0.55, -0.42), h.at(-0.05, -0.6), h.at(0, -0.45),
                              h.at(0.05, -0.6), h.at(0.55, -0.42), h.at(0.9, -0.05)], col, tension=0.4))
    elif st == "mohawk":
        front.append(h.shape([h.at(-0.9, -0.15), h.at(-0.6, -0.62), h.at(0, -0.8), h.at(0.6, -0.62),
                              h.at(0.9, -0.15), h.at(0.6, -0.45), h.at(0, -0.58), h.at(-0.6, -0.45)],
                             S.INK, stroke=False, fill_opacity=0.22))
        crest = [h.at(-0.32, -0.72), h.at(-0.5, -1.25), h.at(-0.2, -1.08), h.at(-0.16, -1.5), h.at(0.08, -1.22),
                 h.at(0.25, -1.55), h.at(0.38, -1.12), h.at(0.62, -1.28), h.at(0.36, -0.72), h.at(0, -0.62)]
        front.append(h.shape(crest, col, smooth=False))
    elif st == "bun":
        back.append(el("circle", cx=h.at(0, -1.12)[0], cy=h.at(0, -1.12)[1], r=h.rx * 0.4, fill=col,
                       stroke=S.INK, stroke_width=h.stroke))
        front.append(h.shape([h.p(-5, 1.06), h.p(-45, 1.11), h.p(-90, 1.12), h.p(-135, 1.11), h.p(-175, 1.06),
                              h.at(-0.95, 0.05), h.at(-0.7, -0.5), h.at(-0.2, -0.7), h.at(0.3, -0.7),
                              h.at(0.72, -0.5), h.at(0.95, 0.05)], col))
        front.append(h.line([h.at(-0.25, -0.72), h.at(-0.05, -0.95), h.at(0.15, -1.05)], width=h.stroke * 0.7))
    elif st == "quiff":
        front.append(h.shape([h.p(-5, 1.05), h.at(0.98, -0.7), h.at(0.75, -1.22), h.at(0.2, -1.42),
                              h.at(-0.45, -1.3), h.p(-140, 1.12), h.p(-175, 1.06), h.at(-0.92, -0.05),
                              h.at(-0.65, -0.5), h.at(-0.1, -0.62), h.at(0.45, -0.72), h.at(0.9, -0.3)], col))
        front.append(h.line([h.at(-0.3, -0.8), h.at(0.2, -1.15), h.at(0.7, -1.05)], width=h.stroke * 0.7))
    elif st == "cap":
        # Short hair at the temples under the cap.
        front.append(h.shape([h.p(-10, 1.04), h.at(1.04, 0.1), h.at(0.86, 0.05), h.at(0.8, -0.35)], col))
        front.append(h.shape([h.p(-170, 1.04), h.at(-1.04, 0.1), h.at(-0.86, 0.05), h.at(-0.8, -0.35)], col))
    else:  # short
        front.append(h.shape([h.p(-5, 1.06), h.p(-45, 1.12), h.p(-90, 1.14), h.p(-135, 1.12), h.p(-175, 1.06),
                              h.at(-0.98, 0.0), h.at(-0.78, -0.42), h.at(-0.3, -0.5), h.at(0.2, -0.62),
                              h.at(0.7, -0.45), h.at(0.98, 0.0)], col, tension=0.45))
    return back, over, front


def cap_front(c, h):
    """The coach's cap, in the home team's colour: the crown, a white front panel, the peak."""
    u = h.unit
    out = [h.shape([h.at(-1.02, -0.32), h.p(-150, 1.08), h.p(-120, 1.16), h.p(-90, 1.18), h.p(-60, 1.16),
                    h.p(-30, 1.08), h.at(1.02, -0.32)], S.HOME, tension=0.45)]
    out.append(h.shape([h.at(-0.5, -0.42), h.at(-0.42, -0.9), h.at(0, -1.02), h.at(0.42, -0.9), h.at(0.5, -0.42)],
                       S.WHITE, tension=0.4))
    out.append(el("circle", cx=h.cx, cy=h.at(0, -0.68)[1], r=5.5 * u, fill=S.HOME, stroke=S.INK,
                  stroke_width=h.stroke * 0.8))
    out.append(h.shape([h.at(-0.98, -0.36), h.at(-0.55, -0.46), h.at(0.55, -0.46), h.at(0.98, -0.36),
                        h.at(0.78, -0.2), h.at(0, -0.15), h.at(-0.78, -0.2)], S.HOME_DEEP, tension=0.35))
    return out


# ---- face parts --------------------------------------------------------------------------------


def eyes(h, mood, c):
    u = h.unit
    out = []
    ey = h.at(0, 0.05)[1]
    for side in (-1, 1):
        ex = h.cx + side * h.rx * 0.38
        if mood == "happy":
            out.append(h.line([(ex - 6 * u, ey + 2 * u), (ex, ey - 4 * u), (ex + 6 * u, ey + 2 * u)],
                              width=3.2 * u))
        elif mood == "surprised":
            out.append(el("ellipse", cx=ex, cy=ey - 1 * u, rx=7.5 * u, ry=8.5 * u, fill=S.WHITE, stroke=S.INK,
                          stroke_width=h.stroke))
            out.append(el("circle", cx=ex, cy=ey, r=3.6 * u, fill=S.INK))
        else:
            out.append(el("ellipse", cx=ex, cy=ey, rx=4.6 * u, ry=6.2 * u, fill=S.INK))
            out.append(el("circle", cx=ex + 1.6 * u, cy=ey - 2.4 * u, r=1.6 * u, fill=S.WHITE))
            if mood in ("angry", "wiseass"):
                # A lid of skin over the eye's top: narrowed (angry slants to the nose).
                tilt = 3.5 * u if mood == "angry" else 0
                inner, outer = ex - side * 6 * u, ex + side * 6 * u
                top = ey - 9 * u
                lid = [(inner, ey - 1.5 * u + tilt), (outer, ey - 1.5 * u - tilt), (outer, top), (inner, top)]
                out.append(el("path", d=poly_d(lid), fill=c.skin))
                out.append(h.line([lid[0], lid[1]], width=h.stroke * 0.9, smooth=False))
        if mood == "sad" and side == 1:
            tx, ty = ex + 2 * u, ey + 9 * u
            out.append(el("path", d=f"M{num(tx)} {num(ty - 5 * u)} C{num(tx + 4 * u)} {num(ty + 1 * u)} "
                                    f"{num(tx + 3 * u)} {num(ty + 4 * u)} {num(tx)} {num(ty + 4 * u)} "
                                    f"C{num(tx - 3 * u)} {num(ty + 4 * u)} {num(tx - 4 * u)} {num(ty + 1 * u)} "
                                    f"{num(tx)} {num(ty - 5 * u)} Z",
                          fill="#8CC4EE", stroke=S.INK, stroke_width=h.stroke * 0.7))
    return out


def brows(h, mood, c):
    u = h.unit
    col = S.darker(c.hair, 0.35)
    by = h.at(0, -0.2)[1]
    out = []
    for side in (-1, 1):
        ex = h.cx + side * h.rx * 0.38
        inner, outer = ex - side * 7 * u, ex + side * 7 * u
        lift_in, lift_mid, lift_out = 0, -2.5 * u, 0
        if mood == "happy":
            lift_in, lift_mid, lift_out = -3 * u, -6 * u, -2 * u
        elif mood == "sad":
            lift_in, lift_mid, lift_out = -6 * u, -3 * u, 2.5 * u
        elif mood == "angry":
            lift_in, lift_mid, lift_out = 6 * u, 1 * u, -3 * u
        elif mood == "surprised":
            lift_in, lift_mid, lift_out = -7 * u, -11 * u, -6 * u
        elif mood == "wiseass":
            if side == 1:
                lift_in, lift_mid, lift_out = -5 * u, -10 * u, -6 * u
            else:
                lift_in, lift_mid, lift_out = 2 * u, 1.5 * u, 1.5 * u
        out.append(h.line([(inner, by + lift_in), (ex, by + lift_mid), (outer, by + lift_out)], colour=col,
                          width=4 * u))
    return out


def mouth(h, mood):
    u = h.unit
    mx, my = h.at(0, 0.55)
    sw = h.stroke
    if mood == "neutral":
        return [h.line([(mx - 8 * u, my - 1 * u), (mx, my + 2.5 * u), (mx + 8 * u, my - 1 * u)], width=sw * 1.1)]
    if mood == "talking":
        return [el("ellipse", cx=mx, cy=my + 1 * u, rx=7 * u, ry=6 * u, fill=MOUTH, stroke=S.INK, stroke_width=sw),
                el("ellipse", cx=mx, cy=my + 4 * u, rx=4 * u, ry=2.2 * u, fill=TONGUE)]
    if mood == "happy":
        d = (f"M{num(mx - 13 * u)} {num(my - 3 * u)} L{num(mx + 13 * u)} {num(my - 3 * u)} "
             f"C{num(mx + 12 * u)} {num(my + 9 * u)} {num(mx + 5 * u)} {num(my + 12 * u)} {num(mx)} {num(my + 12 * u)} "
             f"C{num(mx - 5 * u)} {num(my + 12 * u)} {num(mx - 12 * u)} {num(my + 9 * u)} {num(mx - 13 * u)} {num(my - 3 * u)} Z")
        return [el("path", d=d, fill=MOUTH, stroke=S.INK, stroke_width=sw, stroke_linejoin="round"),
                el("ellipse", cx=mx, cy=my + 8 * u, rx=6 * u, ry=3 * u, fill=TONGUE),
                el("rect", x=mx - 9 * u, y=my - 2.2 * u, width=18 * u, height=3.2 * u, rx=1.2 * u, fill=S.WHITE)]
    if mood == "sad":
        return [h.line([(mx - 9 * u, my + 4 * u), (mx, my - 1.5 * u), (mx + 9 * u, my + 4 * u)], width=sw * 1.1)]
    if mood == "angry":
        d = poly_d([(mx - 11 * u, my - 2 * u), (mx + 11 * u, my - 2 * u), (mx + 8 * u, my + 7 * u), (mx - 8 * u, my + 7 * u)])
        return [el("path", d=d, fill=MOUTH, stroke=S.INK, stroke_width=sw, stroke_linejoin="round"),
                el("rect", x=mx - 9.5 * u, y=my - 1.2 * u, width=19 * u, height=3.4 * u, fill=S.WHITE),
                el("rect", x=mx - 7 * u, y=my + 3.4 * u, width=14 * u, height=2.6 * u, fill=S.WHITE)]
    if mood == "surprised":
        return [el("ellipse", cx=mx, cy=my + 2 * u, rx=5 * u, ry=7 * u, fill=MOUTH, stroke=S.INK, stroke_width=sw)]
    if mood == "wiseass":
        return [h.line([(mx - 9 * u, my + 1.5 * u), (mx + 2 * u, my + 2.5 * u), (mx + 10 * u, my - 3.5 * u)],
                       width=sw * 1.1),
                h.line([(mx + 10.5 * u, my - 6 * u), (mx + 11 * u, my - 1.5 * u)], width=sw * 0.8, smooth=False)]
    raise ValueError(mood)


def face_extras(c, h, mood):
    u = h.unit
    out = []
    ey = h.at(0, 0.05)[1]
    if "freckles" in c.extras:
        for side in (-1, 1):
            for dx, dy in ((-4, 0), (1, -2), (4, 2), (0, 4)):
                x, y = h.at(side * 0.45, 0.33)
                out.append(el("circle", cx=x + dx * u, cy=y + dy * u, r=1.2 * u, fill=S.darker(c.skin, 0.3)))
    if "older" in c.extras:
        for side in (-1, 1):
            ex = h.cx + side * h.rx * 0.38
            out.append(h.line([(ex - 5 * u, ey + 9 * u), (ex, ey + 10.5 * u), (ex + 5 * u, ey + 9 * u)],
                              width=h.stroke * 0.55))
    if "beard" in c.extras:
        col = c.hair
        pts = [h.p(-5, 1.0), h.p(30, 1.04), h.p(60, 1.08), h.p(90, 1.12), h.p(120, 1.08), h.p(150, 1.04),
               h.p(185, 1.0), h.at(-0.8, 0.25), h.at(-0.45, 0.42), h.at(0, 0.38), h.at(0.45, 0.42), h.at(0.8, 0.25)]
        out.append(h.shape(pts, col, tension=0.45))
    return out


def glasses(c, h):
    if "glasses" not in c.extras:
        return []
    u = h.unit
    ey = h.at(0, 0.05)[1]
    out = []
    for side in (-1, 1):
        ex = h.cx + side * h.rx * 0.38
        out.append(el("circle", cx=ex, cy=ey, r=11 * u, fill=S.WHITE, fill_opacity=0.25, stroke=S.INK,
                      stroke_width=h.stroke * 1.3))
    out.append(h.line([(h.cx - h.rx * 0.38 + 11 * u, ey - 1 * u), (h.cx, ey - 3 * u),
                       (h.cx + h.rx * 0.38 - 11 * u, ey - 1 * u)], width=h.stroke * 1.2))
    return out


def neck_extras(c, h, bottom):
    """Things on the neck and chest (drawn over the shoulders, under the head)."""
    u = h.unit
    out = []
    if "collar" in c.extras:
        for side in (-1, 1):
            x0 = h.cx + side * h.rx * 0.28
            pts = [(h.cx + side * 2 * u, h.cy + h.ry * 1.2), (x0 + side * 18 * u, h.cy + h.ry * 1.12),
                   (x0 + side * 8 * u, h.cy + h.ry * 1.55)]
            out.append(h.shape(pts, S.WHITE, smooth=False))
    if "hoodie" in c.extras:
        for side in (-1, 1):
            x = h.cx + side * 9 * u
            out.append(h.line([(x, h.cy + h.ry * 1.25), (x + side * 1 * u, h.cy + h.ry * 1.7)], colour=S.PANEL,
                              width=2.6 * u))
    if "whistle" in c.extras:
        out.append(h.line([(h.cx - 13 * u, h.cy + h.ry * 1.12), (h.cx - 2 * u, h.cy + h.ry * 1.62)],
                          colour=S.ACCENT_DEEP, width=2.4 * u, smooth=False))
        out.append(h.line([(h.cx + 13 * u, h.cy + h.ry * 1.12), (h.cx + 2 * u, h.cy + h.ry * 1.62)],
                          colour=S.ACCENT_DEEP, width=2.4 * u, smooth=False))
        wx, wy = h.cx, h.cy + h.ry * 1.72
        out.append(el("rect", x=wx - 7 * u, y=wy - 4 * u, width=14 * u, height=9 * u, rx=4 * u, fill="#C9CDD3",
                      stroke=S.INK, stroke_width=h.stroke))
        out.append(el("circle", cx=wx + 2 * u, cy=wy + 0.5 * u, r=2 * u, fill=S.INK))
    return out


def ears(c, h):
    out = []
    u = h.unit
    for side in (-1, 1):
        x, y = h.at(side * 1.0, 0.12)
        out.append(el("ellipse", cx=x, cy=y, rx=7 * u, ry=9 * u, fill=c.skin, stroke=S.INK, stroke_width=h.stroke))
        out.append(h.line([(x + side * 1 * u, y - 4 * u), (x - side * 1.5 * u, y), (x + side * 1 * u, y + 4 * u)],
                          width=h.stroke * 0.6))
        if "earrings" in c.extras:
            out.append(el("circle", cx=x, cy=y + 11 * u, r=3.2 * u, fill=S.ACCENT, stroke=S.INK,
                          stroke_width=h.stroke * 0.8))
    return out


def nose(c, h):
    u = h.unit
    x, y = h.at(0, 0.3)
    return [h.line([(x - 2.5 * u, y - 5 * u), (x - 4 * u, y + 1.5 * u), (x + 1 * u, y + 2.5 * u)],
                   colour=S.darker(c.skin, 0.35), width=h.stroke * 0.9)]


def cheeks(h, mood):
    u = h.unit
    op = 0.55 if mood in ("happy", "angry") else 0.3
    col = BAD_RED if mood == "angry" else BLUSH
    out = []
    for side in (-1, 1):
        x, y = h.at(side * 0.62, 0.38)
        out.append(el("ellipse", cx=x, cy=y, rx=7 * u, ry=4.5 * u, fill=col, fill_opacity=op))
    return out


BAD_RED = "#E0483A"


def head_group(c, h, mood):
    """Ears, head, hair and face (without back hair and shoulders)."""
    back, over, front = hair_pieces(c, h)
    out = [ears(c, h)]
    out.append(el("ellipse", cx=h.cx, cy=h.cy, rx=h.rx, ry=h.ry, fill=c.skin, stroke=S.INK,
                  stroke_width=h.stroke))
    out.append(cheeks(h, mood))
    out.append(nose(c, h))
    out.append(face_extras(c, h, mood))
    out.append(mouth(h, mood))
    out.append(eyes(h, mood, c))
    out.append(glasses(c, h))
    out.append(front)
    if c.hair_style == "cap":
        out.append(cap_front(c, h))
    out.append(brows(h, mood, c))
    if "sunglasses" in c.extras:
        out.append(sunglasses_on_head(h))
    return back, over, out


def sunglasses_on_head(h):
    u = h.unit
    y = h.at(0, -0.78)[1]
    out = []
    for side in (-1, 1):
        x = h.cx + side * 15 * u
        out.append(el("rect", x=x - 11 * u, y=y - 6 * u, width=22 * u, height=12 * u, rx=5 * u, fill=S.INK,
                      stroke=S.INK, stroke_width=h.stroke))
        out.append(el("rect", x=x - 7 * u, y=y - 3.5 * u, width=6 * u, height=2.5 * u, rx=1 * u, fill=S.WHITE,
                      fill_opacity=0.7))
    out.append(h.line([(h.cx - 4 * u, y - 1 * u), (h.cx + 4 * u, y - 1 * u)], width=h.stroke * 1.5, smooth=False))
    return out


def shoulders(c, h, bottom):
    """The torso from the neck down to `bottom`."""
    u = h.unit
    w = h.rx * 1.75 * c.build
    top = h.cy + h.ry * 1.18
    pts = [(h.cx - w, bottom + 10 * u), (h.cx - w * 0.98, top + 26 * u), (h.cx - w * 0.7, top + 4 * u),
           (h.cx, top - 2 * u), (h.cx + w * 0.7, top + 4 * u), (h.cx + w * 0.98, top + 26 * u),
           (h.cx + w, bottom + 10 * u)]
    out = []
    if "hoodie" in c.extras:
        out.append(h.shape([(h.cx - h.rx * 0.95, top + 8 * u), (h.cx - h.rx * 0.8, h.cy + h.ry * 0.6),
                            (h.cx, h.cy + h.ry * 0.75), (h.cx + h.rx * 0.8, h.cy + h.ry * 0.6),
                            (h.cx + h.rx * 0.95, top + 8 * u)], S.darker(c.top, 0.15)))
    out.append(h.shape(pts, c.top, tension=0.4))
    # The neck, with the neckline of the top.
    nw = h.rx * 0.36
    out.append(h.shape([(h.cx - nw, h.cy + h.ry * 0.7), (h.cx + nw, h.cy + h.ry * 0.7), (h.cx + nw, top + 3 * u),
                        (h.cx, top + 12 * u), (h.cx - nw, top + 3 * u)], c.skin, smooth=False))
    out.append(h.shape([(h.cx - nw, h.cy + h.ry * 0.9), (h.cx + nw, h.cy + h.ry * 0.9), (h.cx + nw, h.cy + h.ry * 1.02),
                        (h.cx, h.cy + h.ry * 1.12), (h.cx - nw, h.cy + h.ry * 1.02)], S.darker(c.skin, 0.18),
                       stroke=False))
    if c.id in SKATERS:
        # The skaters wear the team's jersey: a white trim round the neck.
        out.append(h.line([(h.cx - nw - 4 * u, top + 1 * u), (h.cx, top + 15 * u), (h.cx + nw + 4 * u, top + 1 * u)],
                          colour=S.INK, width=7.5 * u, smooth=False))
        out.append(h.line([(h.cx - nw - 4 * u, top + 1 * u), (h.cx, top + 15 * u), (h.cx + nw + 4 * u, top + 1 * u)],
                          colour=S.PANEL, width=4.5 * u, smooth=False))
    if not h.small:
        out.append(neck_extras(c, h, bottom))
    return out


def bust(c, mood, h, bottom):
    back, over, head = head_group(c, h, mood)
    return [back, shoulders(c, h, bottom), over, head]


# ---- the cat -------------------------------------------------------------------------------------


def cat_head(c, h, mood):
    u = h.unit
    fur, deep = c.skin, c.hair  # the cat's coat and its stripes
    out = []
    for side in (-1, 1):
        ear = [h.at(side * 0.35, -0.75), h.at(side * 0.95, -1.35), h.at(side * 1.0, -0.3)]
        out.append(h.shape(ear, fur, smooth=False))
        inner = [h.at(side * 0.5, -0.72), h.at(side * 0.88, -1.12), h.at(side * 0.9, -0.5)]
        out.append(h.shape(inner, "#F2A7A0", smooth=False, stroke=False))
    out.append(h.shape([h.p(a, 1.0 if a % 60 else 1.06) for a in range(-180, 180, 20)], fur, tension=0.5))
    for fx in (-0.25, 0, 0.25):
        x, y = h.at(fx, -0.95)
        out.append(h.line([(x, y), (x, y + 14 * u)], colour=deep, width=4 * u, smooth=False))
    # Muzzle, nose, whiskers.
    out.append(el("ellipse", cx=h.cx, cy=h.at(0, 0.48)[1], rx=h.rx * 0.42, ry=h.ry * 0.3, fill=S.WHITE))
    out.append(cheeks(h, mood))
    nx, ny = h.at(0, 0.3)
    out.append(el("path", d=poly_d([(nx - 5 * u, ny - 3 * u), (nx + 5 * u, ny - 3 * u), (nx, ny + 2.5 * u)]),
                  fill="#E07A86", stroke=S.INK, stroke_width=h.stroke * 0.8, stroke_linejoin="round"))
    for side in (-1, 1):
        for k in (-1, 0, 1):
            x0, y0 = h.at(side * 0.42, 0.45 + k * 0.06)
            out.append(h.line([(x0, y0), (x0 + side * 26 * u, y0 + k * 7 * u - 2 * u)], width=h.stroke * 0.55,
                              smooth=False))
    out.append(cat_mouth(h, mood))
    out.append(eyes_cat(h, mood, fur))
    out.append(brows_cat(h, mood, deep))
    return out


def cat_mouth(h, mood):
    u = h.unit
    mx, my = h.at(0, 0.46)
    if mood in ("talking", "happy", "angry", "surprised"):
        ry = {"talking": 5, "happy": 6, "angry": 6, "surprised": 7}[mood]
        out = [el("ellipse", cx=mx, cy=my + 4 * u, rx=5 * u, ry=ry * u, fill=MOUTH, stroke=S.INK,
                  stroke_width=h.stroke * 0.9)]
        if mood == "angry":
            for side in (-1, 1):
                out.append(el("path", d=poly_d([(mx + side * 4.5 * u, my), (mx + side * 1.5 * u, my),
                                                (mx + side * 3 * u, my + 4 * u)]), fill=S.WHITE))
        return out
    if mood == "sad":
        return [h.line([(mx - 6 * u, my + 6 * u), (mx, my + 2 * u), (mx + 6 * u, my + 6 * u)], width=h.stroke * 0.9)]
    if mood == "wiseass":
        return [h.line([(mx - 6 * u, my + 3 * u), (mx, my + 4 * u), (mx + 7 * u, my)], width=h.stroke * 0.9)]
    return [h.line([(mx - 7 * u, my + 2 * u), (mx - 3.5 * u, my + 5 * u), (mx, my + 2 * u), (mx + 3.5 * u, my + 5 * u),
                    (mx + 7 * u, my + 2 * u)], width=h.stroke * 0.9, smooth=False)]


def eyes_cat(h, mood, fur):
    u = h.unit
    out = []
    ey = h.at(0, -0.05)[1]
    for side in (-1, 1):
        ex = h.cx + side * h.rx * 0.42
        if mood == "happy":
            out.append(h.line([(ex - 7 * u, ey + 2 * u), (ex, ey - 4 * u), (ex + 7 * u, ey + 2 * u)], width=3.2 * u))
            continue
        big = 1.2 if mood == "surprised" else 1.0
        out.append(el("ellipse", cx=ex, cy=ey, rx=9 * u * big, ry=9.5 * u * big, fill="#B7D84A", stroke=S.INK,
                      stroke_width=h.stroke))
        out.append(el("ellipse", cx=ex, cy=ey, rx=(3.5 if mood == "surprised" else 2.2) * u, ry=7 * u * big, fill=S.INK))
        out.append(el("circle", cx=ex + 3 * u, cy=ey - 3.5 * u, r=1.8 * u, fill=S.WHITE))
        if mood in ("angry", "wiseass", "sad"):
            tilt = {"angry": 4, "wiseass": 0, "sad": -4}[mood] * u
            inner, outer = ex - side * 10 * u, ex + side * 10 * u
            top = ey - 12 * u
            lid = [(inner, ey - 2 * u + tilt), (outer, ey - 2 * u - tilt), (outer, top), (inner, top)]
            out.append(el("path", d=poly_d(lid), fill=fur))
            out.append(h.line([lid[0], lid[1]], width=h.stroke, smooth=False))
    return out


def brows_cat(h, mood, deep):
    if mood not in ("angry", "sad", "surprised", "wiseass"):
        return []
    u = h.unit
    by = h.at(0, -0.42)[1]
    out = []
    for side in (-1, 1):
        ex = h.cx + side * h.rx * 0.42
        lift = {"angry": (5, -3), "sad": (-4, 3), "surprised": (-6, -6), "wiseass": ((-6, -8) if side > 0 else (1, 1))}
        li, lo = lift[mood]
        out.append(h.line([(ex - side * 7 * u, by + li * u), (ex + side * 7 * u, by + lo * u)], colour=S.INK,
                          width=3 * u, smooth=False))
    return out


def cat_bust(c, mood, h, bottom):
    u = h.unit
    fur = c.skin
    w = h.rx * 1.45
    top = h.cy + h.ry * 0.8
    body = [(h.cx - w, bottom + 10 * u), (h.cx - w * 0.9, top + 30 * u), (h.cx - w * 0.55, top + 2 * u), (h.cx, top - 4 * u),
            (h.cx + w * 0.55, top + 2 * u), (h.cx + w * 0.9, top + 30 * u), (h.cx + w, bottom + 10 * u)]
    chest = [(h.cx - w * 0.35, top + 8 * u), (h.cx, top + 4 * u), (h.cx + w * 0.35, top + 8 * u),
             (h.cx + w * 0.3, bottom + 10 * u), (h.cx - w * 0.3, bottom + 10 * u)]
    out = [h.shape(body, fur, tension=0.4), h.shape(chest, S.WHITE, stroke=False)]
    out.append(cat_head(c, h, mood))
    return out


# ---- whole pictures ----------------------------------------------------------------------------


def draw_bust(c, mood, h, bottom):
    return cat_bust(c, mood, h, bottom) if c.hair_style == "cat" else bust(c, mood, h, bottom)


def portrait(c, mood):
    """A theatre card: the bust on the character's backdrop, a name band at the bottom."""
    w, hgt = S.PORTRAIT
    x, y, cw, ch = 2, 2, w - 4, hgt - 4 - S.SHADOW_OFFSET[1]
    band = y + ch - 30
    head = Head(w / 2, 98, 40, 44, clip=geom.rect_clip(x + 1, y + 1, cw - 2, band - y - 1))
    out = [P.card(x, y, cw, ch, fill=c.backdrop)]
    out.append(el("circle", cx=w / 2, cy=92, r=68, fill=S.lighter(c.backdrop, 0.4)))
    out.append(draw_bust(c, mood, head, band))
    out.append(el("rect", x=x, y=band, width=cw, height=ch - (band - y), rx=S.RADIUS_CARD, fill=c.signature))
    out.append(el("rect", x=x, y=band, width=cw, height=14, fill=c.signature))
    out.append(el("path", d=f"M{num(x)} {num(band)} L{num(x + cw)} {num(band)}", stroke=S.INK,
                  stroke_width=S.STROKE_BOLD))
    out.append(el("rect", x=x, y=y, width=cw, height=ch, rx=S.RADIUS_CARD, fill="none", stroke=S.INK,
                  stroke_width=S.STROKE_BOLD))
    return out


def avatar(c):
    """A round face: the neutral bust cut to a disc with the character's ring."""
    w, hgt = S.AVATAR
    cx, cy, r = w / 2, hgt / 2 - 1, w / 2 - 3
    ring = 4.5
    inner = r - ring - S.STROKE_BOLD / 2
    scale = 0.36 if c.hair_style in ("afro", "cat") else 0.4
    head = Head(cx, cy + (1 if c.hair_style == "cat" else -1), 41 * scale, 44 * scale,
                clip=geom.circle_clip(cx, cy, inner), stroke=S.STROKE * 0.85, small=True)
    out = [P.disc(cx, cy, r, c.backdrop, ring=(c.signature, ring))]
    out.append(draw_bust(c, "neutral" if c.hair_style != "cat" else "happy", head, cy + r))
    # The ring again over the cut shapes, so every edge ends under it.
    out.append(el("circle", cx=cx, cy=cy, r=r - ring / 2 - S.STROKE_BOLD / 2, fill="none", stroke=c.signature,
                  stroke_width=ring))
    out.append(el("circle", cx=cx, cy=cy, r=inner, fill="none", stroke=S.INK, stroke_width=S.STROKE_BOLD * 0.6))
    out.append(el("circle", cx=cx, cy=cy, r=r, fill="none", stroke=S.INK, stroke_width=S.STROKE_BOLD))
    return out
