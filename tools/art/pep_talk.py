"""The pep talk's icon (a speech balloon with three dots on a gold disc: the coach talks to the
team; also the diary's picture of a talk that landed) and the jam auto-play's lap star (drawn in
the tintable white: the panel colours it with the side that scored the lap)."""

from . import shapes as P
from . import style as S
from .svg import el, num

W = S.ICON[0]
C = W / 2
SW = S.STROKE_BOLD


def pep_talk():
    out = P.disc(C, C - 1, C - 3, S.ACCENT)
    # The balloon, its tail down to the left.
    d = (f"M{num(C - 13)} {num(C - 11)} H{num(C + 13)} Q{num(C + 16)} {num(C - 11)} {num(C + 16)} {num(C - 8)} "
         f"V{num(C + 3)} Q{num(C + 16)} {num(C + 6)} {num(C + 13)} {num(C + 6)} H{num(C - 4)} L{num(C - 10)} "
         f"{num(C + 12)} L{num(C - 9)} {num(C + 6)} H{num(C - 13)} Q{num(C - 16)} {num(C + 6)} {num(C - 16)} "
         f"{num(C + 3)} V{num(C - 8)} Q{num(C - 16)} {num(C - 11)} {num(C - 13)} {num(C - 11)} Z")
    out.append(el("path", d=d, fill=S.PANEL, stroke=S.INK, stroke_width=SW, stroke_linejoin="round"))
    for dx in (-7, 0, 7):
        out.append(el("circle", cx=C + dx, cy=C - 2.5, r=2.4, fill=S.HOME, stroke=S.INK, stroke_width=1.0))
    return out


def lap_star():
    return [P.star(C, C + 1, C - 4, S.TINTABLE, SW)]


def pictures():
    from .catalog import Picture
    return [Picture("match/pep_talk", S.ICON, pep_talk, "match"),
            Picture("match/autoplay_star", S.ICON, lap_star, "match")]
