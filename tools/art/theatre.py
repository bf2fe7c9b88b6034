"""The stage and the cut scenes: the balloon pieces of every balloon look (a cap above, a band
the game stretches to the text's height, a cap below, a tail pointing at the speaker; the
full-screen message's one wide balloon and its side tail), the more-pages hint, the choice
balloon, the backdrops of the staged places and the cut scenes' tableaux.

The band is stretched vertically only, so it is a plain strip with its two side outlines; the
caps carry the rounded corners. A backdrop is the whole 1920 x 1080 screen: a back wall, a floor
and a few flat pieces of furniture, kept dark enough behind the cards and balloons."""

from . import shapes as P
from . import style as S
from .svg import el, num, poly_d

BAND = (480, 48)
CAP = (480, 32)
TAIL = (64, 48)
WIDE = (1120, 540)
WIDE_TAIL = (120, 120)
SCREEN = (1920, 1080)

# Balloon looks: fill, outline width, dash pattern, and whether the caps' edge is spiky.
LOOKS = {
    "default": (S.PANEL, S.STROKE_BOLD, None, False),
    "thought": ("#E6ECF5", S.STROKE_BOLD, "10 8", False),
    "scream": ("#FFE1D6", S.STROKE_BOLD * 1.6, None, True),
    "whisper": ("#F6F1EA", S.STROKE, "3 6", False),
    "yell": ("#FBE3A4", S.STROKE_BOLD * 1.6, None, True),
}


def _line(points, width, dash):
    return el("path", d=poly_d(points, False), fill="none", stroke=S.INK, stroke_width=width,
              stroke_dasharray=dash, stroke_linecap="round", stroke_linejoin="round")


def band(look):
    fill, width, dash, _ = LOOKS[look]
    w, h = BAND
    inset = width / 2
    return [el("rect", x=0, y=0, width=w, height=h, fill=fill),
            _line([(inset, 0), (inset, h)], width, dash), _line([(w - inset, 0), (w - inset, h)], width, dash)]


def cap(look, top):
    """The rounded end above (top) or below the band; its open edge meets the band."""
    fill, width, dash, spiky = LOOKS[look]
    w, h = CAP
    inset = width / 2
    r = h - inset
    if spiky:
        teeth = 12
        edge = [(inset + (w - 2 * inset) * k / teeth, inset if k % 2 else h * 0.55) for k in range(teeth + 1)]
        outline = [(inset, h)] + edge + [(w - inset, h)]
    else:
        outline = None
    if not top:
        def flip(p):
            return (p[0], h - p[1])
    else:
        def flip(p):
            return p
    if outline:
        pts = [flip(p) for p in outline]
        return [el("path", d=poly_d(pts), fill=fill), _line(pts, width, dash)]
    # A rounded end: straight sides down into quarter circles.
    y0 = h if top else 0
    y1 = inset if top else h - inset
    sweep_a, sweep_b = (1, 1) if top else (0, 0)
    d = (f"M{num(inset)} {num(y0)} L{num(inset)} {num(h - r if top else r)} "
         f"A{num(r)} {num(r)} 0 0 {sweep_a} {num(inset + r)} {num(y1)} L{num(w - inset - r)} {num(y1)} "
         f"A{num(r)} {num(r)} 0 0 {sweep_b} {num(w - inset)} {num(h - r if top else r)} L{num(w - inset)} {num(y0)}")
    return [el("path", d=d + " Z", fill=fill), el("path", d=d, fill="none", stroke=S.INK, stroke_width=width,
                                                   stroke_dasharray=dash, stroke_linecap="round")]


def tail(look):
    """Points down and to the left, at the speaker under the balloon."""
    fill, width, dash, _ = LOOKS[look]
    w, h = TAIL
    inset = width / 2
    pts = [(w * 0.25, 0), (w * 0.15, h - inset), (w * 0.85, 0)]
    if look == "thought":
        return [P.disc(w * 0.45, h * 0.3, h * 0.24, fill, stroke_width=width, shadow=False),
                P.disc(w * 0.25, h * 0.78, h * 0.14, fill, stroke_width=width, shadow=False)]
    return [el("path", d=poly_d(pts), fill=fill), _line(pts, width, dash)]


def wide(look):
    fill, width, dash, _ = LOOKS[look]
    w, h = WIDE
    m = width + 4
    return [el("rect", x=m, y=m + 4, width=w - 2 * m, height=h - 2 * m - 4, rx=28, ry=28, fill=S.INK, fill_opacity=0.25),
            el("rect", x=m, y=m, width=w - 2 * m, height=h - 2 * m - 4, rx=28, ry=28, fill=fill, stroke=S.INK,
               stroke_width=width, stroke_dasharray=dash)]


def wide_tail(look):
    """Points left, at the speaker's picture beside the balloon."""
    fill, width, dash, _ = LOOKS[look]
    w, h = WIDE_TAIL
    pts = [(w, h * 0.25), (width, h * 0.55), (w, h * 0.75)]
    return [el("path", d=poly_d(pts), fill=fill), _line(pts[:2], width, dash), _line(pts[1:], width, dash)]


def more_hint():
    return [el("path", d=poly_d([(6, 10), (20, 30), (34, 10)]), fill=S.ACCENT, stroke=S.INK, stroke_width=S.STROKE_BOLD,
               stroke_linejoin="round")]


def choice_balloon():
    w, h = 440, 105
    return P.card(4, 4, w - 8, h - 12, fill=S.PANEL, radius=18) + [
        el("rect", x=14, y=16, width=10, height=h - 36, rx=5, fill=S.CORAL)]


# ---- backdrops

def _room(wall, floor, trim):
    w, h = SCREEN
    return [el("rect", x=0, y=0, width=w, height=h, fill=wall),
            el("rect", x=0, y=h * 0.7, width=w, height=h * 0.3, fill=floor),
            el("rect", x=0, y=h * 0.7 - 14, width=w, height=14, fill=trim),
            el("rect", x=0, y=0, width=w, height=h, fill=S.INK, fill_opacity=0.18)]


def _window(x, y, w, h, sky="#8FB8D8"):
    return [el("rect", x=x, y=y, width=w, height=h, fill=sky, stroke=S.INK, stroke_width=6),
            el("path", d=poly_d([(x + w / 2, y), (x + w / 2, y + h)], False), stroke=S.INK, stroke_width=5),
            el("path", d=poly_d([(x, y + h / 2), (x + w, y + h / 2)], False), stroke=S.INK, stroke_width=5)]


def living():
    return _room("#7A5C6E", "#4B3A44", "#3A2C34") + _window(1340, 170, 360, 300) + [
        el("rect", x=220, y=560, width=620, height=190, rx=30, fill="#5B8FC7", stroke=S.INK, stroke_width=6),
        el("rect", x=200, y=500, width=120, height=250, rx=30, fill="#4A78A8", stroke=S.INK, stroke_width=6),
        el("rect", x=740, y=500, width=120, height=250, rx=30, fill="#4A78A8", stroke=S.INK, stroke_width=6),
        el("rect", x=1060, y=250, width=16, height=500, fill=S.INK),
        el("path", d=poly_d([(990, 250), (1146, 250), (1110, 160), (1026, 160)]), fill=S.ACCENT, stroke=S.INK,
           stroke_width=6)]


def kitchen():
    tiles = [el("rect", x=60 + 90 * k, y=380, width=80, height=80, fill="#E9E2D0", stroke="#B8AE98", stroke_width=3)
             for k in range(20)]
    return _room("#6B7F6A", "#4A4A3C", "#3A3A2E") + tiles + _window(300, 140, 320, 220) + [
        el("rect", x=40, y=600, width=1840, height=160, fill="#C98B63", stroke=S.INK, stroke_width=6),
        el("rect", x=1560, y=160, width=260, height=600, rx=16, fill="#F4F1EA", stroke=S.INK, stroke_width=6),
        el("path", d=poly_d([(1560, 400), (1820, 400)], False), stroke=S.INK, stroke_width=5)]


def bedroom():
    return _room("#8A6A8E", "#4E3B52", "#3C2C40") + _window(1400, 160, 280, 260, sky="#2B3A66") + [
        el("rect", x=180, y=560, width=760, height=200, rx=20, fill="#F2A0B0", stroke=S.INK, stroke_width=6),
        el("rect", x=160, y=440, width=80, height=320, rx=16, fill="#6B4226", stroke=S.INK, stroke_width=6),
        el("rect", x=700, y=150, width=240, height=320, fill="#F2C14E", stroke=S.INK, stroke_width=6),
        el("circle", cx=820, cy=290, r=80, fill="#D9506E", stroke=S.INK, stroke_width=6)]


def vido():
    return _room("#5E6F5A", "#3E4A3A", "#2E382C") + [
        el("rect", x=300, y=150, width=700, height=420, rx=10, fill="#F4F1EA", stroke=S.INK, stroke_width=8),
        el("ellipse", cx=650, cy=360, rx=260, ry=150, fill="none", stroke="#2F93D1", stroke_width=8),
        el("path", d=poly_d([(460, 300), (560, 420), (700, 280), (820, 400)], False), fill="none", stroke=S.CORAL,
           stroke_width=8, stroke_dasharray="18 12"),
        el("rect", x=1200, y=560, width=560, height=40, fill="#6B4226", stroke=S.INK, stroke_width=6),
        el("rect", x=1240, y=600, width=30, height=160, fill="#6B4226"),
        el("rect", x=1690, y=600, width=30, height=160, fill="#6B4226")]


def outside():
    w, h = SCREEN
    return [el("rect", x=0, y=0, width=w, height=h, fill="#F0A46A"),
            el("circle", cx=1560, cy=260, r=120, fill="#FBE3A4"),
            el("rect", x=0, y=760, width=w, height=320, fill="#5E7F4F"),
            el("path", d=poly_d([(520, 760), (520, 380), (960, 160), (1400, 380), (1400, 760)]), fill="#8A5A4A",
               stroke=S.INK, stroke_width=8),
            el("rect", x=900, y=560, width=140, height=200, fill="#3A2C34", stroke=S.INK, stroke_width=6),
            el("rect", x=0, y=0, width=w, height=h, fill=S.INK, fill_opacity=0.2)] + _window(620, 440, 180, 160) + \
        _window(1120, 440, 180, 160)


def plain_room():
    return _room("#6F6478", "#463E4E", "#34303C") + _window(820, 180, 280, 240)


def shrink_room():
    w, h = SCREEN
    rings = [el("circle", cx=w / 2, cy=h / 2, r=120 + 110 * k, fill="none", stroke="#B58ED6", stroke_width=22,
                stroke_opacity=0.5 - 0.08 * k) for k in range(6)]
    return [el("rect", x=0, y=0, width=w, height=h, fill="#2E2240")] + rings


# ---- cut scenes

def intro():
    parts = outside()
    parts += [el("rect", x=120, y=620, width=440, height=200, rx=24, fill=S.WHITE, stroke=S.INK, stroke_width=8),
              el("circle", cx=220, cy=830, r=46, fill=S.INK), el("circle", cx=460, cy=830, r=46, fill=S.INK)]
    for k, (x, y) in enumerate([(1500, 690), (1590, 700), (1545, 620), (1680, 710)]):
        parts += P.card(x, y, 110, 90, fill="#C98B63", radius=6, shadow=False)
    return parts


def ending():
    w, h = SCREEN
    return [el("rect", x=0, y=0, width=w, height=h, fill="#1E1B3A"),
            el("ellipse", cx=w / 2, cy=760, rx=860, ry=260, fill=S.TRACK, stroke=S.INK, stroke_width=8),
            el("ellipse", cx=w / 2, cy=760, rx=560, ry=140, fill="#1E1B3A", stroke=S.WHITE, stroke_width=6),
            el("circle", cx=300, cy=120, r=50, fill="#FBE3A4"), el("circle", cx=1620, cy=120, r=50, fill="#FBE3A4"),
            el("path", d=poly_d([(300, 120), (120, 700), (620, 700)]), fill="#FBE3A4", fill_opacity=0.12),
            el("path", d=poly_d([(1620, 120), (1300, 700), (1800, 700)]), fill="#FBE3A4", fill_opacity=0.12)]


def crisis():
    return _room("#3A3344", "#26222E", "#1E1B24") + _window(820, 180, 280, 240, sky="#1B2340") + [
        el("rect", x=1240, y=600, width=260, height=170, rx=14, fill="#6B4226", stroke=S.INK, stroke_width=6),
        el("rect", x=1320, y=570, width=100, height=36, rx=10, fill="none", stroke=S.INK, stroke_width=8)]


def pictures():
    from .catalog import Picture
    out = []
    for look in LOOKS:
        out += [Picture(f"theatre/balloon_{look}_band", BAND, lambda lk=look: band(lk), "theatre"),
                Picture(f"theatre/balloon_{look}_top", CAP, lambda lk=look: cap(lk, True), "theatre"),
                Picture(f"theatre/balloon_{look}_bottom", CAP, lambda lk=look: cap(lk, False), "theatre"),
                Picture(f"theatre/balloon_{look}_tail", TAIL, lambda lk=look: tail(lk), "theatre"),
                Picture(f"theatre/balloon_{look}_wide", WIDE, lambda lk=look: wide(lk), "theatre"),
                Picture(f"theatre/balloon_{look}_wide_tail", WIDE_TAIL, lambda lk=look: wide_tail(lk), "theatre")]
    out += [Picture("theatre/balloon_more", (40, 40), more_hint, "theatre"),
            Picture("theatre/choice_balloon", (440, 105), choice_balloon, "theatre")]
    for name, draw in [("living", living), ("kitchen", kitchen), ("bedroom", bedroom), ("vido", vido),
                       ("outside", outside), ("room", plain_room), ("shrink", shrink_room)]:
        out.append(Picture(f"theatre/backdrop_{name}", SCREEN, draw, "theatre"))
    for name, draw in [("intro", intro), ("ending", ending), ("crisis", crisis)]:
        out.append(Picture(f"cutscenes/{name}", SCREEN, draw, "cutscenes"))
    return out
