"""The diary's pictures (matches, the special moments the story's beats write into the coach's
diary) and the four endings' pictures, as icons: a coloured disc with a cream glyph outlined in
ink, drawn four times the icon size because the diary and the ending show them large."""

from . import icons as I
from . import shapes as P
from . import style as S
from .svg import el, g, num, poly_d, smooth_d

SCALE = 4
SIZE = (S.ICON[0] * SCALE, S.ICON[1] * SCALE)

C = I.C
SW = S.STROKE


def cat_head(cx, cy, s, fill, eyes_shut=False):
    """A round cat head with two ears and whiskers."""
    out = [P.polygon([(cx - 9 * s, cy - 3 * s), (cx - 8 * s, cy - 13 * s), (cx - 2 * s, cy - 8 * s)], fill, SW),
           P.polygon([(cx + 9 * s, cy - 3 * s), (cx + 8 * s, cy - 13 * s), (cx + 2 * s, cy - 8 * s)], fill, SW),
           el("circle", cx=cx, cy=cy, r=10 * s, fill=fill, stroke=S.INK, stroke_width=SW)]
    for side in (-1, 1):
        ex = cx + side * 4 * s
        if eyes_shut:
            out.append(el("path", d=poly_d([(ex - 2 * s, cy - 2 * s), (ex + 2 * s, cy - 2 * s)], False), stroke=S.INK,
                          stroke_width=1.6, stroke_linecap="round"))
        else:
            out.append(el("ellipse", cx=ex, cy=cy - 2 * s, rx=1.6 * s, ry=2.2 * s, fill=S.INK))
        for dy in (2, 4):
            out.append(el("path", d=poly_d([(cx + side * 5 * s, cy + dy * s), (cx + side * 12 * s, cy + (dy - 1) * s)],
                                           False), stroke=S.INK, stroke_width=0.9, stroke_linecap="round"))
    out.append(P.polygon([(cx - 1.6 * s, cy + 1 * s), (cx + 1.6 * s, cy + 1 * s), (cx, cy + 3 * s)], S.LOVE, 0.9))
    return out


def d_cat():
    return I.disc("#F6B7C6") + cat_head(C - 2, C + 3, 1.0, S.ACCENT) + [P.heart(C + 12, C - 11, 10, S.LOVE, 1.2)]


def d_dead_cat():
    out = I.disc(S.NEUTRAL) + cat_head(C, C + 3, 1.0, "#C9C2CC", eyes_shut=True)
    out.append(el("ellipse", cx=C, cy=C - 13, rx=8, ry=2.6, fill="none", stroke=S.ACCENT, stroke_width=2.2))
    return out


def d_good_coach():
    out = I.disc(S.GOOD) + I.whistle_glyph(C - 2, C + 2, 0.9)
    out.append(P.star(C + 11, C - 11, 6, S.ACCENT, 1.2))
    return out


def d_good_coach_feedback():
    out = I.disc(S.CALM) + I.two_people(S.PANEL, S.PANEL_SHADE)
    out.append(el("path", d=poly_d([(C + 5, C - 12), (C + 9, C - 8), (C + 16, C - 16)], False), fill="none",
                  stroke=S.INK, stroke_width=4.4, stroke_linecap="round", stroke_linejoin="round"))
    out.append(el("path", d=poly_d([(C + 5, C - 12), (C + 9, C - 8), (C + 16, C - 16)], False), fill="none",
                  stroke=S.ACCENT, stroke_width=2.2, stroke_linecap="round", stroke_linejoin="round"))
    return out


def d_kitchen():
    """A steaming mug: the joke told in the kitchen."""
    out = I.disc(S.ACCENT)
    out.append(el("path", d=smooth_d([(C + 7, C - 3), (C + 14, C - 2), (C + 13, C + 6), (C + 6, C + 6)], False),
                  fill="none", stroke=S.INK, stroke_width=4.2, stroke_linecap="round"))
    out.append(el("rect", x=C - 10, y=C - 5, width=18, height=17, rx=3, fill=S.PANEL, stroke=S.INK, stroke_width=SW))
    for x in (C - 5, C + 2):
        out.append(el("path", d=smooth_d([(x, C - 8), (x + 2, C - 12), (x, C - 15), (x + 2, C - 18)], False),
                      fill="none", stroke=S.WHITE, stroke_width=1.8, stroke_linecap="round"))
    out.append(P.heart(C - 1, C + 3, 9, S.CORAL, 1.0))
    return out


def d_bobby():
    """The cat's unwanted love: a cat and a heart it may keep."""
    out = I.disc("#D9C6E8") + cat_head(C - 5, C + 4, 0.85, S.ACCENT)
    out += I.broken_heart(C + 10, C - 8, 15, "#D9C6E8")
    return out


def e_crisis():
    out = I.disc(S.NEUTRAL)
    out.append(el("path", d=f"M{num(C - 13)} {num(C - 1)} L{num(C)} {num(C - 13)} L{num(C + 13)} {num(C - 1)} Z",
                  fill="#5A4E63", stroke=S.INK, stroke_width=SW, stroke_linejoin="round"))
    out.append(el("rect", x=C - 10, y=C - 1, width=20, height=14, fill="#6E6277", stroke=S.INK, stroke_width=SW))
    out.append(el("rect", x=C - 3, y=C + 4, width=6, height=9, fill=S.INK))
    return out


def e_lost():
    return I.face("#8FB7E0", "sad")


def e_kept():
    out = I.disc(S.CALM) + I.two_people(S.PANEL, S.PANEL_SHADE)
    out.append(P.heart(C, C - 12, 10, S.LOVE, 1.2))
    return out


def e_grew():
    out = I.disc(S.GOOD)
    out += I.two_people(S.PANEL, S.PANEL_SHADE)
    out.append(P.star(C - 12, C - 11, 5, S.ACCENT, 1.1))
    out.append(P.star(C + 12, C - 11, 5, S.ACCENT, 1.1))
    out.append(P.star(C, C - 15, 4, S.ACCENT, 1.0))
    return out


def pictures():
    from .catalog import Picture
    drawn = {"diary/won": lambda: I.i_match("won"), "diary/draw": lambda: I.i_match("draw"),
             "diary/lost": lambda: I.i_match("lost"), "diary/cat": d_cat, "diary/dead_cat": d_dead_cat, "diary/good_coach": d_good_coach,
             "diary/good_coach_feedback": d_good_coach_feedback, "diary/kitchen": d_kitchen, "diary/bobby": d_bobby,
             "endings/crisis": e_crisis, "endings/lost": e_lost, "endings/kept": e_kept, "endings/grew": e_grew}
    return [Picture(name, SIZE, lambda fn=fn: [g(fn(), transform=f"scale({SCALE})")], name.split("/")[0])
            for name, fn in drawn.items()]
