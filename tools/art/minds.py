"""The coach's mental-state panel: the seven relationship-quality faces (-3 .. +3), the arrow of a
form's last changes (drawn white, tinted green or red by the game) and the portrait backdrops of a
skater whose self-esteem is low, level or high."""

from . import icons
from . import shapes as P
from . import style as S
from .svg import el, poly_d

QUALITY = [("m3", S.BAD, "angry"), ("m2", "#E58A5A", "sad"), ("m1", "#F0B75E", "sad"), ("0", S.NEUTRAL, "plain"),
           ("p1", "#A9CF7F", "happy"), ("p2", S.GOOD, "happy"), ("p3", S.GOOD, "happy")]
BACKDROPS = {"neg": "#E9A99A", "base": S.PANEL_SHADE, "pos": "#B9DDA4"}


def quality(colour, mood, devoted):
    out = icons.face(colour, mood)
    if mood == "plain":  # a level mouth: neither glad nor hurt
        cx, cy = icons.C, icons.C - 1
        out.append(el("path", d=poly_d([(cx - 7, cy + 7), (cx + 7, cy + 7)], False), stroke=S.INK, stroke_width=2.6,
                      stroke_linecap="round"))
    if devoted:
        out.append(P.heart(icons.C + 14, icons.C - 14, 14, S.LOVE, S.STROKE))
    return out


def change_arrow():
    return [P.arrow(icons.C, icons.C, 40, True, S.WHITE, S.STROKE_BOLD)]


def backdrop(colour):
    w, h = S.PORTRAIT
    return [P.card(4, 4, w - 8, h - 8, colour)]


def pictures():
    from .catalog import Picture
    out = [Picture(f"minds/quality_{name}", S.ICON, lambda c=c, m=m, d=(name == "p3"): quality(c, m, d), "minds")
           for name, c, m in QUALITY]
    out.append(Picture("minds/change_arrow", S.ICON, change_arrow, "minds"))
    for name, colour in BACKDROPS.items():
        out.append(Picture(f"minds/backdrop_{name}", S.PORTRAIT, lambda c=colour: backdrop(c), "minds"))
    return out
