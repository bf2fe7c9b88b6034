"""Icons (message, mental-state and match-message pictures, quest and task pictures, UI symbols),
the power-up cards' faces, badges and the fallback picture. An icon is a coloured disc with a
cream glyph outlined in ink; a badge is the same on a larger disc with a gold ring; a card is a
rounded card with a coloured header and one big glyph."""

from . import geom, match
from . import shapes as P
from . import style as S
from .svg import el, g, num, poly_d, smooth_d

W = S.ICON[0]
C = W / 2
SW = S.STROKE


def disc(colour):
    return P.disc(C, C - 1, C - 3, colour)


def face(colour, mood):
    """A round emoji face filling the icon."""
    cx, cy = C, C - 1
    out = [P.disc(cx, cy, C - 3, colour)]
    for side in (-1, 1):
        ex = cx + side * 7
        if mood == "happy":
            out.append(el("path", d=poly_d([(ex - 4, cy - 2), (ex, cy - 6), (ex + 4, cy - 2)], False), fill="none",
                          stroke=S.INK, stroke_width=2.6, stroke_linecap="round", stroke_linejoin="round"))
        else:
            out.append(el("ellipse", cx=ex, cy=cy - 3, rx=2.4, ry=3.2, fill=S.INK))
        if mood == "angry":
            out.append(el("path", d=poly_d([(ex - side * 4, cy - 7), (ex + side * 5, cy - 11)], False),
                          stroke=S.INK, stroke_width=2.6, stroke_linecap="round"))
        if mood == "sad":
            out.append(el("path", d=poly_d([(ex - side * 4, cy - 8), (ex + side * 3, cy - 10)], False),
                          stroke=S.INK, stroke_width=2.2, stroke_linecap="round"))
    if mood == "happy":
        out.append(el("path", d=f"M{num(cx - 10)} {num(cy + 3)} L{num(cx + 10)} {num(cy + 3)} "
                                f"C{num(cx + 9)} {num(cy + 12)} {num(cx - 9)} {num(cy + 12)} {num(cx - 10)} {num(cy + 3)} Z",
                      fill="#6B2A35", stroke=S.INK, stroke_width=SW, stroke_linejoin="round"))
    elif mood == "sad":
        out.append(el("path", d=smooth_d([(cx - 8, cy + 10), (cx, cy + 5), (cx + 8, cy + 10)], False), fill="none",
                      stroke=S.INK, stroke_width=2.6, stroke_linecap="round"))
        out.append(el("path", d=f"M{num(cx + 9)} {num(cy + 0)} C{num(cx + 12)} {num(cy + 5)} {num(cx + 11)} {num(cy + 8)} "
                                f"{num(cx + 9)} {num(cy + 8)} C{num(cx + 7)} {num(cy + 8)} {num(cx + 6)} {num(cy + 5)} "
                                f"{num(cx + 9)} {num(cy + 0)} Z", fill="#8CC4EE", stroke=S.INK, stroke_width=1.2))
    elif mood == "angry":
        out.append(el("rect", x=cx - 8, y=cy + 5, width=16, height=6, rx=2, fill=S.WHITE, stroke=S.INK, stroke_width=SW))
        out.append(el("path", d=poly_d([(cx - 8, cy + 8), (cx + 8, cy + 8)], False), stroke=S.INK, stroke_width=1))
    return out


def person(cx, cy, s, fill):
    """A head-and-shoulders glyph."""
    return [el("path", d=f"M{num(cx - 9 * s)} {num(cy + 9 * s)} C{num(cx - 9 * s)} {num(cy + 1 * s)} "
                         f"{num(cx + 9 * s)} {num(cy + 1 * s)} {num(cx + 9 * s)} {num(cy + 9 * s)} Z",
               fill=fill, stroke=S.INK, stroke_width=SW, stroke_linejoin="round"),
            el("circle", cx=cx, cy=cy - 3 * s, r=5 * s, fill=fill, stroke=S.INK, stroke_width=SW)]


def trophy(cx, cy, fill, cracked=False):
    out = [el("path", d=smooth_d([(cx - 8, cy - 8), (cx - 13, cy - 8), (cx - 12, cy - 1), (cx - 6, cy + 1)], False),
              fill="none", stroke=S.INK, stroke_width=4.2, stroke_linecap="round"),
           el("path", d=smooth_d([(cx + 8, cy - 8), (cx + 13, cy - 8), (cx + 12, cy - 1), (cx + 6, cy + 1)], False),
              fill="none", stroke=S.INK, stroke_width=4.2, stroke_linecap="round"),
           el("path", d=smooth_d([(cx - 8, cy - 8), (cx - 13, cy - 8), (cx - 12, cy - 1), (cx - 6, cy + 1)], False),
              fill="none", stroke=fill, stroke_width=1.8, stroke_linecap="round"),
           el("path", d=smooth_d([(cx + 8, cy - 8), (cx + 13, cy - 8), (cx + 12, cy - 1), (cx + 6, cy + 1)], False),
              fill="none", stroke=fill, stroke_width=1.8, stroke_linecap="round"),
           el("path", d=f"M{num(cx - 9)} {num(cy - 11)} L{num(cx + 9)} {num(cy - 11)} L{num(cx + 8)} {num(cy - 2)} "
                        f"C{num(cx + 7)} {num(cy + 3)} {num(cx + 3)} {num(cy + 5)} {num(cx)} {num(cy + 5)} "
                        f"C{num(cx - 3)} {num(cy + 5)} {num(cx - 7)} {num(cy + 3)} {num(cx - 8)} {num(cy - 2)} Z",
              fill=fill, stroke=S.INK, stroke_width=SW, stroke_linejoin="round"),
           el("rect", x=cx - 2, y=cy + 4, width=4, height=5, fill=fill, stroke=S.INK, stroke_width=SW),
           el("rect", x=cx - 7, y=cy + 9, width=14, height=4.5, rx=1.5, fill=fill, stroke=S.INK, stroke_width=SW)]
    if cracked:
        out.append(el("path", d=poly_d([(cx - 2, cy - 11), (cx + 1, cy - 6), (cx - 2, cy - 3), (cx + 1, cy + 2)], False),
                      fill="none", stroke=S.INK, stroke_width=1.4, stroke_linejoin="round"))
    else:
        out.append(P.star(cx, cy - 4, 3.6, S.WHITE, 1.0))
    return out


def broken_heart(cx, cy, w, bg):
    """A heart with a zigzag crack: the crack is a gap of the background colour between ink edges."""
    crack = [(cx + 0.5, cy - w * 0.26), (cx - w * 0.09, cy - w * 0.08), (cx + w * 0.08, cy + w * 0.08),
             (cx - w * 0.05, cy + w * 0.24), (cx, cy + w * 0.38)]
    d = poly_d(crack, False)
    return [P.heart(cx, cy, w, S.LOVE, SW),
            el("path", d=d, fill="none", stroke=S.INK, stroke_width=4.6, stroke_linejoin="round"),
            el("path", d=d, fill="none", stroke=bg, stroke_width=1.8, stroke_linejoin="round")]


def two_people(colour_a, colour_b):
    return person(C - 6, C + 1, 0.85, colour_a) + person(C + 6, C + 2, 0.85, colour_b)


def sign(cx, cy, chars, colour=S.PANEL, h=10):
    return P.text(chars, cx - P.text_width(chars, h) / 2, cy - h / 2, h, colour)


# ---- the icons ---------------------------------------------------------------------------------


def i_happy():
    return face(S.ACCENT, "happy")


def i_sad():
    return face("#8FB7E0", "sad")


def i_angry():
    return face(S.CORAL, "angry")


def i_love():
    return disc("#FBD3DC") + [P.heart(C, C, 26, S.LOVE, SW)]


def i_broken_heart():
    return disc(S.NEUTRAL) + broken_heart(C, C, 26, S.NEUTRAL)


def i_esteem(up):
    col = S.GOOD if up else S.BAD
    return disc(col) + person(C - 4, C + 2, 1.0, S.PANEL) + [P.arrow(C + 10, C - 5 if up else C - 3, 13, up, S.ACCENT)]


def i_relationship(up):
    col = S.GOOD if up else S.BAD
    return disc(col) + two_people(S.PANEL, S.PANEL_SHADE) + [
        el("circle", cx=C + 11, cy=C - 9, r=6, fill=S.WHITE, stroke=S.INK, stroke_width=SW)] + sign(
        C + 11, C - 9, "+" if up else "-", col, 7)


def i_evolution():
    out = disc("#9BD08A")
    out.append(el("path", d=smooth_d([(C, C + 13), (C, C + 3), (C + 1, C - 6)], False), fill="none", stroke=S.INK,
                  stroke_width=4.4, stroke_linecap="round"))
    out.append(el("path", d=smooth_d([(C, C + 13), (C, C + 3), (C + 1, C - 6)], False), fill="none", stroke="#3E7D3A",
                  stroke_width=2.0, stroke_linecap="round"))
    out.append(P.blob([(C, C + 1), (C - 6, C - 6), (C - 14, C - 5), (C - 9, C + 2)], "#5FAE4E", SW, tension=0.6))
    out.append(P.blob([(C + 1, C - 5), (C + 6, C - 13), (C + 14, C - 12), (C + 9, C - 5)], "#5FAE4E", SW, tension=0.6))
    out.append(P.sparkle(C + 12, C + 4, 4.5, S.ACCENT))
    return out


def i_news():
    out = disc(S.CALM)
    out.append(el("rect", x=C - 12, y=C - 11, width=24, height=20, rx=2, fill=S.PANEL, stroke=S.INK, stroke_width=SW))
    out.append(el("rect", x=C - 9, y=C - 8, width=9, height=7, fill=S.CORAL, stroke=S.INK, stroke_width=1))
    for k, x1 in enumerate((C + 9, C + 9, C + 9, C + 9)):
        y = C - 7 + k * 3.6 if k < 2 else C + 0 + (k - 2) * 3.6
        x0 = C + 2 if k < 2 else C - 9
        out.append(el("path", d=poly_d([(x0, y), (x1, y)], False), stroke=S.INK, stroke_width=1.4, stroke_linecap="round"))
    return out


def i_match(result):
    if result == "won":
        return disc(S.GOOD) + trophy(C, C, S.ACCENT)
    if result == "lost":
        return disc(S.NEUTRAL) + trophy(C, C, "#C9C1CC", cracked=True)
    out = disc(S.PANEL_SHADE)
    out.append(el("path", d=f"M{num(C)} {num(C - 17)} A17 17 0 0 0 {num(C)} {num(C + 15)} Z", fill=S.HOME))
    out.append(el("path", d=f"M{num(C)} {num(C - 17)} A17 17 0 0 1 {num(C)} {num(C + 15)} Z", fill=S.AWAY))
    out.append(el("circle", cx=C, cy=C - 1, r=C - 3, fill="none", stroke=S.INK, stroke_width=S.STROKE_BOLD))
    out += sign(C, C - 1, "=", S.PANEL, 14)
    return out


def whistle_glyph(cx, cy, s=1.0):
    return [el("path", d=f"M{num(cx - 10 * s)} {num(cy - 5 * s)} L{num(cx + 4 * s)} {num(cy - 5 * s)} "
                         f"L{num(cx + 12 * s)} {num(cy - 8 * s)} L{num(cx + 12 * s)} {num(cy - 2 * s)} "
                         f"L{num(cx + 4 * s)} {num(cy - 1 * s)} "
                         f"A{num(7 * s)} {num(7 * s)} 0 1 1 {num(cx - 10 * s)} {num(cy - 5 * s)} Z",
               fill="#C9CDD3", stroke=S.INK, stroke_width=SW, stroke_linejoin="round"),
            el("circle", cx=cx - 5 * s, cy=cy + 2 * s, r=2.6 * s, fill=S.INK),
            el("path", d=poly_d([(cx - 8 * s, cy - 7 * s), (cx - 12 * s, cy - 12 * s)], False), stroke=S.INK,
               stroke_width=1.4, stroke_linecap="round")]


def i_whistle():
    out = disc(S.ACCENT) + whistle_glyph(C + 1, C + 2)
    for a in (-70, -40, -10):
        x0, y0 = geom.polar(C + 13, C - 6, 3, 3, a)
        x1, y1 = geom.polar(C + 13, C - 6, 7, 7, a)
        out.append(el("path", d=poly_d([(x0, y0), (x1, y1)], False), stroke=S.INK, stroke_width=1.6, stroke_linecap="round"))
    return out


def i_role(role):
    colour = {"jammer": S.HOME, "blocker": S.CALM, "pivot": S.GOOD}[role]
    out = disc(colour)
    # A helmet seen from the front: dome, ear guards, chin strap.
    out.append(el("path", d=f"M{num(C - 13)} {num(C + 5)} C{num(C - 13)} {num(C - 16)} {num(C + 13)} {num(C - 16)} "
                            f"{num(C + 13)} {num(C + 5)} L{num(C + 9)} {num(C + 7)} L{num(C - 9)} {num(C + 7)} Z",
                  fill=match.HELMET, stroke=S.INK, stroke_width=SW, stroke_linejoin="round"))
    out.append(el("path", d=smooth_d([(C - 9, C + 7), (C, C + 13), (C + 9, C + 7)], False), fill="none", stroke=S.INK,
                  stroke_width=1.6))
    if role == "jammer":
        out.append(P.star(C, C - 3, 8, S.WHITE, 1.2))
    elif role == "pivot":
        out.append(el("rect", x=C - 3, y=C - 11.5, width=6, height=17.5, fill=S.WHITE, stroke=S.INK, stroke_width=1))
    else:
        out.append(el("path", d=smooth_d([(C - 8, C - 5), (C - 4, C - 9), (C + 1, C - 10)], False), fill="none",
                      stroke=S.WHITE, stroke_width=2.2, stroke_linecap="round", stroke_opacity=0.6))
    return out


# Quest and task pictures.


def skate_side(cx, cy, s, colour):
    """A roller skate from the side, toe to the right."""
    out = [el("path", d=f"M{num(cx - 10 * s)} {num(cy - 12 * s)} L{num(cx - 2 * s)} {num(cy - 12 * s)} "
                        f"L{num(cx - 1 * s)} {num(cy - 4 * s)} C{num(cx + 6 * s)} {num(cy - 4 * s)} {num(cx + 11 * s)} "
                        f"{num(cy - 2 * s)} {num(cx + 11 * s)} {num(cy + 3 * s)} L{num(cx - 11 * s)} {num(cy + 3 * s)} Z",
              fill=colour, stroke=S.INK, stroke_width=SW, stroke_linejoin="round"),
           el("rect", x=cx - 12 * s, y=cy + 2.5 * s, width=24 * s, height=3 * s, rx=1.5 * s, fill=S.INK)]
    for wx in (-7, 7):
        out.append(el("circle", cx=cx + wx * s, cy=cy + 8 * s, r=3.6 * s, fill=S.ACCENT, stroke=S.INK, stroke_width=SW))
    out.append(el("circle", cx=cx + 12 * s, cy=cy + 1 * s, r=2 * s, fill=S.CORAL, stroke=S.INK, stroke_width=1))
    for k in range(3):
        out.append(el("path", d=poly_d([(cx - 7 * s, cy - 9.5 * s + k * 2.5 * s), (cx - 3 * s, cy - 9.5 * s + k * 2.5 * s)],
                                       False), stroke=S.PANEL, stroke_width=1.1, stroke_linecap="round"))
    return out


def sunglasses(cx, cy, s=1.0):
    out = []
    for side in (-1, 1):
        out.append(el("path", d=f"M{num(cx + side * 2 * s)} {num(cy - 3 * s)} L{num(cx + side * 12 * s)} {num(cy - 4 * s)} "
                                f"C{num(cx + side * 12 * s)} {num(cy + 4 * s)} {num(cx + side * 4 * s)} {num(cy + 5 * s)} "
                                f"{num(cx + side * 2 * s)} {num(cy - 3 * s)} Z",
                      fill=S.INK, stroke=S.INK, stroke_width=SW, stroke_linejoin="round"))
        out.append(el("path", d=poly_d([(cx + side * 5 * s, cy - 1.5 * s), (cx + side * 8 * s, cy - 2 * s)], False),
                      stroke=S.WHITE, stroke_width=1.3, stroke_linecap="round", stroke_opacity=0.8))
    out.append(el("path", d=poly_d([(cx - 3 * s, cy - 3.5 * s), (cx + 3 * s, cy - 3.5 * s)], False), stroke=S.INK,
                  stroke_width=2))
    return out


def t_towards_first_match():
    out = disc(S.CALM)
    out.append(el("path", d=f"M{num(C - 6)} {num(C + 15)} L{num(C - 1)} {num(C - 6)} L{num(C + 1)} {num(C - 6)} L{num(C + 6)} {num(C + 15)} Z",
                  fill=S.PANEL_SHADE, stroke=S.INK, stroke_width=1.2, stroke_linejoin="round"))
    out.append(el("path", d=poly_d([(C, C + 13), (C, C + 9)], False), stroke=S.INK, stroke_width=1.2))
    out.append(el("path", d=poly_d([(C, C + 5), (C, C + 2)], False), stroke=S.INK, stroke_width=1.2))
    out.append(el("path", d=poly_d([(C - 1, C - 6), (C - 1, C - 16)], False), stroke=S.INK, stroke_width=1.6))
    out.append(P.polygon([(C - 1, C - 16), (C + 10, C - 13), (C - 1, C - 10)], S.HOME, 1.2))
    out.append(P.star(C - 11, C - 6, 4, S.ACCENT, 1.0))
    return out


def t_pretty_boy_story():
    out = disc("#EBD58C")
    out.append(el("path", d=f"M{num(C - 12)} {num(C + 3)} C{num(C - 14)} {num(C - 12)} {num(C + 2)} {num(C - 20)} "
                            f"{num(C + 13)} {num(C - 10)} C{num(C + 10)} {num(C - 6)} {num(C + 2)} {num(C - 8)} "
                            f"{num(C - 2)} {num(C - 4)} C{num(C - 5)} {num(C - 1)} {num(C - 8)} {num(C + 2)} {num(C - 12)} {num(C + 3)} Z",
                  fill=S.HAIR["brown"], stroke=S.INK, stroke_width=SW, stroke_linejoin="round"))
    out += sunglasses(C, C + 5, 0.95)
    out.append(P.sparkle(C + 12, C - 13, 4.5, S.WHITE))
    return out


def t_stolen_skates():
    out = disc(S.CORAL) + skate_side(C - 3, C + 1, 0.85, S.PANEL)
    out += P.text("?", C + 8, C - 14, 12, S.ACCENT)
    return out


def t_prettyboy_jail():
    out = t_pretty_boy_story()
    for x in (C - 8, C, C + 8):
        out.append(el("rect", x=x - 1.6, y=C - 17, width=3.2, height=32, rx=1.2, fill="#8F96A3", stroke=S.INK,
                      stroke_width=1))
    return out


def t_doppelganger():
    out = disc(S.NEUTRAL)
    out += person(C - 6, C + 3, 1.05, S.PANEL)
    ghost = person(C + 7, C + 1, 1.05, "#C0AEEB")
    for e in ghost:
        e.attrs["stroke-dasharray"] = "2.5 2"
    return out + ghost


def t_traitors():
    out = disc("#7C5C9C")
    out.append(el("path", d=f"M{num(C - 10)} {num(C - 13)} L{num(C + 8)} {num(C - 13)} L{num(C + 8)} {num(C + 9)} "
                            f"L{num(C - 10)} {num(C + 9)} Z", fill=S.PANEL, stroke=S.INK, stroke_width=SW, stroke_linejoin="round"))
    for k in range(3):
        y = C - 8 + k * 4
        out.append(el("path", d=poly_d([(C - 6, y), (C + 4, y)], False), stroke=S.NEUTRAL, stroke_width=1.4,
                      stroke_linecap="round"))
    out.append(el("circle", cx=C + 7, cy=C + 8, r=6.5, fill=S.BAD, stroke=S.INK, stroke_width=SW))
    out.append(el("path", d=poly_d([(C + 4, C + 5), (C + 10, C + 11)], False), stroke=S.INK, stroke_width=1.6))
    out.append(el("path", d=poly_d([(C + 10, C + 5), (C + 4, C + 11)], False), stroke=S.INK, stroke_width=1.6))
    return out


def t_betting():
    out = disc(S.GOOD)
    for k in range(3):
        y = C + 8 - k * 4
        out.append(el("ellipse", cx=C - 5, cy=y, rx=8, ry=3.2, fill=S.ACCENT, stroke=S.INK, stroke_width=1.2))
    die = [(C + 1, C - 6), (C + 13, C - 9), (C + 15, C + 3), (C + 3, C + 6)]
    out.append(P.polygon(die, S.WHITE, SW))
    for px, py in ((C + 5, C - 3), (C + 8.5, C - 1.5), (C + 12, C)):
        out.append(el("circle", cx=px, cy=py, r=1.3, fill=S.INK))
    return out


def t_duvodos():
    out = disc("#8FD1C3")
    cloud = [geom.polar(C, C - 4, 12, 10, -90 + i * 30, 1.0 if i % 2 else 1.1) for i in range(12)]
    out.append(P.blob(cloud, S.HAIR["dark_brown"], SW, tension=0.6))
    out.append(el("ellipse", cx=C, cy=C + 2, rx=7.5, ry=8.5, fill=S.SKIN["deep"], stroke=S.INK, stroke_width=SW))
    out.append(P.heart(C + 11, C + 9, 10, S.LOVE, 1.2))
    return out


def t_hymn():
    out = disc("#C0AEEB")
    for x, y in ((C - 7, C + 8), (C + 7, C + 5)):
        out.append(el("ellipse", cx=x, cy=y, rx=4.4, ry=3.4, fill=S.INK, transform=f"rotate(-20 {num(x)} {num(y)})"))
        out.append(el("path", d=poly_d([(x + 3.6, y - 1), (x + 3.6, y - 16)], False), stroke=S.INK, stroke_width=2.2))
    out.append(P.polygon([(C - 3.4, C - 8), (C + 10.6, C - 11), (C + 10.6, C - 7), (C - 3.4, C - 4)], S.INK, 1))
    out.append(P.sparkle(C - 11, C - 9, 4, S.ACCENT))
    return out


def t_training():
    out = disc(S.CORAL)
    out.append(el("rect", x=C - 9, y=C - 2, width=18, height=4, rx=1.5, fill="#C9CDD3", stroke=S.INK, stroke_width=1.2))
    for side in (-1, 1):
        out.append(el("rect", x=C + side * 11 - 3, y=C - 9, width=6, height=18, rx=2, fill=S.INK))
        out.append(el("rect", x=C + side * 7 - 2, y=C - 6, width=4, height=12, rx=1.5, fill=S.INK))
    return out


def t_first_match():
    out = disc(S.HOME)
    out.append(el("path", d=f"M{num(C - 10)} {num(C - 12)} L{num(C + 10)} {num(C - 12)} L{num(C + 10)} {num(C + 4)} "
                            f"L{num(C)} {num(C + 13)} L{num(C - 10)} {num(C + 4)} Z",
                  fill=S.PANEL, stroke=S.INK, stroke_width=SW, stroke_linejoin="round"))
    out += P.text("1", C - 4, C - 9, 15, S.HOME)
    return out


def t_house_chores():
    out = disc("#8FD1C3")
    out.append(el("path", d=poly_d([(C + 9, C - 14), (C - 1, C + 3)], False), stroke=S.INK, stroke_width=4.2,
                  stroke_linecap="round"))
    out.append(el("path", d=poly_d([(C + 9, C - 14), (C - 1, C + 3)], False), stroke=S.HAIR["brown"], stroke_width=2,
                  stroke_linecap="round"))
    out.append(P.polygon([(C - 5, C + 0), (C + 3, C + 5), (C - 2, C + 14), (C - 14, C + 9)], S.ACCENT, SW))
    for k in range(3):
        out.append(el("path", d=poly_d([(C - 4 - k * 3, C + 4 + k * 0.5), (C - 8 - k * 3, C + 11 + k)], False),
                      stroke=S.ACCENT_DEEP, stroke_width=1.1))
    for x, y, r in ((C + 9, C + 7, 3), (C + 13, C + 1, 2), (C - 10, C - 8, 2.4)):
        out.append(el("circle", cx=x, cy=y, r=r, fill=S.WHITE, stroke=S.INK, stroke_width=1))
    return out


def t_generic():
    out = disc(S.PANEL_SHADE)
    out.append(el("rect", x=C - 10, y=C - 12, width=20, height=25, rx=2.5, fill=S.WHITE, stroke=S.INK, stroke_width=SW))
    out.append(el("rect", x=C - 5, y=C - 15, width=10, height=5, rx=1.5, fill=S.NEUTRAL, stroke=S.INK, stroke_width=1.2))
    out.append(el("path", d=poly_d([(C - 6, C + 1), (C - 1.5, C + 6), (C + 7, C - 4)], False), fill="none", stroke=S.GOOD,
                  stroke_width=3.2, stroke_linecap="round", stroke_linejoin="round"))
    return out


def ui_missing():
    w = S.BADGE[0]
    out = [P.card(3, 3, w - 6, w - 8, fill=S.PANEL_SHADE, radius=S.RADIUS_SMALL * 1.5)]
    out.append(el("rect", x=8, y=8, width=w - 16, height=w - 18, rx=S.RADIUS_SMALL, fill="none", stroke=S.NEUTRAL,
                  stroke_width=1.6, stroke_dasharray="4 3"))
    out += P.text("?", w / 2 - 7.5, w / 2 - 14.5, 24, S.CORAL)
    return out


def ui_coach():
    out = disc(S.by_id("vido").signature)
    out += person(C, C + 3, 1.2, S.PANEL)
    out.append(el("path", d=f"M{num(C - 7)} {num(C - 6)} C{num(C - 7)} {num(C - 14)} {num(C + 7)} {num(C - 14)} "
                            f"{num(C + 7)} {num(C - 6)} Z", fill=S.HOME, stroke=S.INK, stroke_width=1.2))
    out.append(el("path", d=f"M{num(C - 2)} {num(C - 6.5)} L{num(C + 12)} {num(C - 6.5)} L{num(C + 10)} {num(C - 4)} L{num(C - 2)} {num(C - 4)} Z",
                  fill=S.HOME_DEEP, stroke=S.INK, stroke_width=1.2, stroke_linejoin="round"))
    out += whistle_glyph(C + 1, C + 12, 0.45)
    return out


def ui_saving():
    out = disc(S.CALM)
    out.append(el("rect", x=C - 11, y=C - 12, width=22, height=22, rx=3, fill=S.PANEL, stroke=S.INK, stroke_width=SW))
    out.append(el("rect", x=C - 6, y=C - 12, width=12, height=8, fill=S.NEUTRAL, stroke=S.INK, stroke_width=1.2))
    out.append(el("rect", x=C + 1.5, y=C - 10.5, width=3, height=5, fill=S.PANEL))
    out.append(el("rect", x=C - 7, y=C + 1, width=14, height=9, rx=1, fill=S.WHITE, stroke=S.INK, stroke_width=1.2))
    return out


# ---- power-up cards ----------------------------------------------------------------------------


def card(colour, glyph):
    w, h = S.CARD
    x, y, cw, ch = 3, 3, w - 6, h - 6 - S.SHADOW_OFFSET[1]
    out = [P.card(x, y, cw, ch, fill=S.PANEL)]
    out.append(el("rect", x=x + 7, y=y + 7, width=cw - 14, height=ch - 14, rx=S.RADIUS_SMALL, fill=colour,
                  stroke=S.INK, stroke_width=S.STROKE))
    out.append(el("circle", cx=w / 2, cy=y + ch / 2, r=38, fill=S.lighter(colour, 0.35)))
    for sx, sy in ((x + 16, y + 16), (x + cw - 16, y + 16), (x + 16, y + ch - 16), (x + cw - 16, y + ch - 16)):
        out.append(P.star(sx, sy, 4.5, S.ACCENT, 1.0))
    out.append(g(glyph, transform=f"translate({num(w / 2)} {num(y + ch / 2)})"))
    return out


def c_energy_bonus():
    bolt = [(6, -34), (-18, 4), (-2, 4), (-8, 34), (18, -6), (2, -6), (10, -34)]
    return card(S.CORAL, [P.polygon(bolt, S.ACCENT, S.STROKE_BOLD)])


def referee_shirt():
    """A striped referee's shirt, front view: body and sleeves, each striped inside its own outline."""
    body = [(-17, -22), (17, -22), (17, 28), (-17, 28)]
    sleeves = [[(-17, -22), (-30, -12), (-24, 0), (-17, -6)], [(17, -22), (17, -6), (24, 0), (30, -12)]]
    out = []
    for part in [body] + sleeves:
        out.append(el("path", d=poly_d(part), fill=S.REFEREE, stroke=S.INK, stroke_width=S.STROKE, stroke_linejoin="round"))
        for k in range(-4, 5):
            x = k * 8
            stripe = [(x - 2.2, -40), (x + 2.2, -40), (x + 2.2, 40), (x - 2.2, 40)]
            cut = geom.clip_convex(stripe, part)
            if len(cut) > 2:
                out.append(el("path", d=poly_d(cut), fill=S.INK))
        out.append(el("path", d=poly_d(part), fill="none", stroke=S.INK, stroke_width=S.STROKE_BOLD, stroke_linejoin="round"))
    out.append(el("path", d=f"M-7 -22 L0 -13 L7 -22 Z", fill=S.SKIN["light"], stroke=S.INK, stroke_width=S.STROKE))
    return out


def c_friendly_referee():
    return card(S.CALM, [g(referee_shirt(), transform="scale(1.25)"), P.heart(0, 10, 28, S.LOVE, S.STROKE_BOLD)])


def c_invincible_30():
    shield = [(0, -34), (28, -24), (26, 6), (0, 34), (-26, 6), (-28, -24)]
    out = [P.blob(shield, "#C9CDD3", S.STROKE_BOLD, tension=0.25),
           P.blob([(x * 0.78, y * 0.78) for x, y in shield], S.AWAY, S.STROKE, tension=0.25)]
    out += P.text("30", -P.text_width("30", 24) / 2, -14, 24, S.PANEL)
    return card(S.GOOD, out)


def c_soft_rivals():
    feather = [(18, -32), (4, -22), (-12, 0), (-18, 22), (-6, 14), (8, -2), (20, -22)]
    out = [P.blob(feather, S.PANEL, S.STROKE_BOLD, tension=0.5),
           el("path", d=smooth_d([(20, -32), (4, -6), (-22, 32)], False), fill="none", stroke=S.INK,
              stroke_width=S.STROKE, stroke_linecap="round")]
    for k in range(4):
        y0 = -20 + k * 9
        out.append(el("path", d=poly_d([(8 - k * 6, y0), (14 - k * 6, y0 - 6)], False), stroke=S.NEUTRAL,
                      stroke_width=1.2, stroke_linecap="round"))
    return card("#C0AEEB", out)


def c_magic_milk():
    bottle = [(-9, -34), (9, -34), (9, -24), (18, -10), (18, 30), (-18, 30), (-18, -10), (-9, -24)]
    out = [P.polygon(bottle, S.WHITE, S.STROKE_BOLD),
           el("rect", x=-11, y=-40, width=22, height=8, rx=2, fill=S.CALM, stroke=S.INK, stroke_width=S.STROKE),
           el("rect", x=-18, y=-2, width=36, height=18, fill=S.LOVE, stroke=S.INK, stroke_width=S.STROKE),
           P.star(0, 7, 7, S.ACCENT, 1.2),
           P.sparkle(24, -22, 7, S.ACCENT), P.sparkle(-25, 10, 5, S.ACCENT)]
    return card(S.CALM, out)


# ---- badges ----------------------------------------------------------------------------------------

B = S.BADGE[0]
BC = B / 2


def badge(colour, glyph):
    out = [P.disc(BC, BC - 1, BC - 3, colour, ring=(S.ACCENT, 3.5))]
    out.append(g(glyph, transform=f"translate({num(BC)} {num(BC - 1)})"))
    return out


def b_love(state):
    if state == "POSSIBLE":
        h = P.heart(0, 0, 26, S.PANEL, S.STROKE)
        h.attrs["stroke-dasharray"] = "3 2"
        return badge("#F2A0B0", [h])
    if state == "ROMANTIC_INTEREST":
        return badge("#F2A0B0", [P.heart(0, 1, 26, S.LOVE, S.STROKE), P.sparkle(12, -12, 5, S.ACCENT)])
    if state == "LOVER":
        return badge(S.LOVE, [P.heart(-6, 2, 20, S.PANEL, S.STROKE), P.heart(6, -2, 20, S.LOVE, S.STROKE)])
    if state == "PAST_LOVER_BROKEN":
        return badge(S.NEUTRAL, broken_heart(0, 0, 26, S.NEUTRAL))
    if state == "PAST_LOVER_OK":
        out = [P.heart(0, 0, 26, S.LOVE, S.STROKE)]
        band = el("rect", x=-9, y=-3.5, width=18, height=7, rx=2, fill=S.PANEL_SHADE, stroke=S.INK, stroke_width=1.2,
                  transform="rotate(-30)")
        return badge(S.GOOD, out + [band])
    raise ValueError(state)


def b_phase(phase):
    if phase == "INVOLUTION":
        return badge(S.CALM, [P.arrow(0, 0, 24, False, S.PANEL)] + [el("circle", cx=0, cy=0, r=14, fill="none",
                             stroke=S.INK, stroke_width=1.2, stroke_dasharray="3 3")])
    if phase == "EVOLUTION_PERSONAL":
        return badge(S.GOOD, [P.star(0, 0, 15, S.ACCENT, S.STROKE), P.arrow(12, 10, 11, True, S.PANEL)])
    if phase == "EVOLUTION_SOCIAL":
        return badge(S.GOOD, [g(two_people(S.PANEL, S.PANEL_SHADE), transform=f"translate({-C} {-C})"),
                              P.heart(0, -11, 9, S.LOVE, 1.2)])
    raise ValueError(phase)


def b_restart():
    arc = f"M{num(-10)} {num(-6)} A12 12 0 1 1 {num(-11)} {num(5)}"
    out = [el("path", d=arc, fill="none", stroke=S.INK, stroke_width=7.5, stroke_linecap="round"),
           el("path", d=arc, fill="none", stroke=S.PANEL, stroke_width=4, stroke_linecap="round"),
           P.polygon([(-17, -11), (-4, -10), (-12, 0)], S.PANEL, S.STROKE)]
    return badge(S.BAD, out)


def pictures():
    from .catalog import Picture
    ic = S.ICON
    out = []
    messages = {
        "happy": i_happy, "sad": i_sad, "angry": i_angry, "love": i_love, "broken_heart": i_broken_heart,
        "esteem_up": lambda: i_esteem(True), "esteem_down": lambda: i_esteem(False),
        "relationship_up": lambda: i_relationship(True), "relationship_down": lambda: i_relationship(False),
        "evolution": i_evolution, "news": i_news, "match_won": lambda: i_match("won"),
        "match_lost": lambda: i_match("lost"), "match_draw": lambda: i_match("draw"), "whistle": i_whistle,
        "jammer": lambda: i_role("jammer"), "blocker": lambda: i_role("blocker"), "pivot": lambda: i_role("pivot"),
    }
    for name, fn in messages.items():
        out.append(Picture(f"messages/{name}", ic, fn, "messages"))
    tasks = {
        "towards_first_match": t_towards_first_match, "pretty_boy_story": t_pretty_boy_story,
        "stolen_skates": t_stolen_skates, "prettyboy_jail": t_prettyboy_jail, "doppelganger": t_doppelganger,
        "traitors": t_traitors, "betting": t_betting, "duvodos": t_duvodos, "hymn": t_hymn, "training": t_training,
        "first_match": t_first_match, "house_chores": t_house_chores, "generic": t_generic,
    }
    for name, fn in tasks.items():
        out.append(Picture(f"tasks/{name}", ic, fn, "tasks"))
    out.append(Picture("ui/missing", S.BADGE, ui_missing, "ui"))
    out.append(Picture("ui/coach", ic, ui_coach, "ui"))
    out.append(Picture("ui/saving", ic, ui_saving, "ui"))
    cards = {"energy_bonus": c_energy_bonus, "friendly_referee": c_friendly_referee, "invincible_30": c_invincible_30,
             "soft_rivals": c_soft_rivals, "magic_milk": c_magic_milk}
    for name, fn in cards.items():
        out.append(Picture(f"cards/{name}", S.CARD, fn, "cards"))
    for state in ("POSSIBLE", "ROMANTIC_INTEREST", "LOVER", "PAST_LOVER_BROKEN", "PAST_LOVER_OK"):
        out.append(Picture(f"badges/love_{state.lower()}", S.BADGE, lambda s=state: b_love(s), "badges"))
    for phase in ("INVOLUTION", "EVOLUTION_PERSONAL", "EVOLUTION_SOCIAL"):
        out.append(Picture(f"badges/phase_{phase.lower()}", S.BADGE, lambda p=phase: b_phase(p), "badges"))
    out.append(Picture("badges/restart", S.BADGE, b_restart, "badges"))
    return out
