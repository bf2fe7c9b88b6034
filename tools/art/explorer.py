"""The room explorer's pictures (src/world/RoomExplorerLayout.cpp), the story's objects as they lie in
a room, the task box's tick and step pictures, and the door panel's doors (src/world/DoorLayout.cpp).

- explorer/rooms/<place>: a room's close view, 1380 x 650 (13.8 x 6.5 world units): its wall in the
  house's colour for that room, a skirting, a floor band, a window; the slots stand on it.
- explorer/spot_box, _shelf, _rug, _drawer: the four kinds of item slot, 180 x 120.
- explorer/hidden_sign: something is hidden in this room (an icon).
- objects/<id>: an object lying in a slot, 110 x 110; the cards and the cat use their own pictures.
- tasks/tick, tasks/living_icon: a done step's tick and the living room's step picture (icons).
- doors/door, doors/door_basement: the door panel's door, 260 x 460.
"""
from . import rooms
from . import shapes as P
from . import style as S
from .svg import el, num, poly_d

VIEW = (1380, 650)
SPOT = (180, 120)
OBJECT = (110, 110)
DOOR = (260, 460)
SW = S.STROKE_BOLD
WOOD, WOOD_DEEP = "#B7844F", "#8A5E34"

# The rooms the explorer opens: every ROOM of the house.
ROOMS = ["HOUSE_KITCHEN", "HOUSE_LIVING", "HOUSE_BASEMENT", "HOUSE_BASEMENT_CELLAR", "HOUSE_LAUNDRY",
         "HOUSE_DUVODO", "HOUSE_VIDO", "HOUSE_ZIDEVIZE", "HOUSE_ZAREZU", "HOUSE_ZAZE", "HOUSE_DERA", "HOUSE_ATTIC"]
EXTRA_ROOMS = {"COLISEUM_POLICE": "#8FA3B8", "COLISEUM_DRESSING_HOME": "#C9B28F", "COLISEUM_MAKE_UP": "#E3B7C8",
               "COLISEUM_DRESSING_AWAY": "#A9B9C9"}


def _rect(x, y, w, h, fill, rx=6, sw=SW, **extra):
    return el("rect", x=x, y=y, width=w, height=h, rx=rx, ry=rx, fill=fill, stroke=S.INK, stroke_width=sw, **extra)


def wall_colour(place):
    if place in rooms.PLACES:
        return rooms.PLACES[place][1]
    return EXTRA_ROOMS[place]


def room_view(place):
    w, h = VIEW
    wall = wall_colour(place)
    floor_top = h - 150
    out = [_rect(2, 2, w - 4, h - 4, wall, rx=S.RADIUS_CARD),
           el("rect", x=4, y=floor_top, width=w - 8, height=h - floor_top - 4, fill=S.darker(wall, 0.3)),
           el("path", d=poly_d([(4, floor_top), (w - 4, floor_top)], False), stroke=S.INK, stroke_width=SW),
           el("rect", x=4, y=floor_top - 14, width=w - 8, height=14, fill=S.darker(wall, 0.15), stroke=S.INK,
              stroke_width=S.STROKE)]
    # Floor boards, then a window with its frame and a picture on the wall.
    for k in range(1, 9):
        x = k * w / 9
        out.append(el("path", d=poly_d([(x, floor_top), (x - 40, h - 4)], False), stroke=S.INK,
                      stroke_width=S.STROKE_FINE, stroke_opacity=0.35))
    out += P.card(w / 2 - 130, 60, 260, 170, "#9FD6E8", radius=S.RADIUS_SMALL)
    out += [el("path", d=poly_d([(w / 2, 60), (w / 2, 230)], False), stroke=S.INK, stroke_width=SW),
            el("path", d=poly_d([(w / 2 - 130, 145), (w / 2 + 130, 145)], False), stroke=S.INK, stroke_width=SW)]
    out += P.card(170, 90, 150, 110, S.lighter(wall, 0.5), radius=S.RADIUS_SMALL)
    out.append(el("circle", cx=245, cy=145, r=28, fill=S.darker(wall, 0.25), stroke=S.INK, stroke_width=S.STROKE))
    return out


def spot(kind):
    w, h = SPOT
    if kind == "box":
        return (P.card(30, 34, 120, 76, "#C99A62", radius=S.RADIUS_SMALL) +
                [el("path", d=poly_d([(30, 58), (150, 58)], False), stroke=S.INK, stroke_width=S.STROKE),
                 _rect(74, 48, 32, 14, S.PANEL_SHADE, rx=3, sw=S.STROKE)])
    if kind == "shelf":
        return ([_rect(12, 88, 156, 16, WOOD, rx=4)] +
                [_rect(30, 96, 10, 20, WOOD_DEEP, rx=2, sw=S.STROKE), _rect(140, 96, 10, 20, WOOD_DEEP, rx=2, sw=S.STROKE)] +
                [_rect(20 + 24 * k, 44 + 6 * (k % 2), 20, 44 - 6 * (k % 2), c, rx=2, sw=S.STROKE)
                 for k, c in enumerate([S.CALM, S.CORAL, S.GOOD])])
    if kind == "rug":
        return [el("ellipse", cx=w / 2, cy=h - 34, rx=82, ry=26, fill=S.LOVE, stroke=S.INK, stroke_width=SW),
                el("ellipse", cx=w / 2, cy=h - 34, rx=56, ry=16, fill="none", stroke=S.PANEL, stroke_width=4)]
    if kind == "drawer":
        return (P.card(24, 22, 132, 92, WOOD, radius=S.RADIUS_SMALL) +
                [_rect(36, 34, 108, 30, S.lighter(WOOD, 0.25), rx=4, sw=S.STROKE),
                 _rect(36, 72, 108, 30, S.lighter(WOOD, 0.25), rx=4, sw=S.STROKE),
                 el("circle", cx=90, cy=49, r=5, fill=S.ACCENT, stroke=S.INK, stroke_width=S.STROKE_FINE),
                 el("circle", cx=90, cy=87, r=5, fill=S.ACCENT, stroke=S.INK, stroke_width=S.STROKE_FINE)])
    raise ValueError(kind)


def hidden_sign():
    c = S.ICON[0] / 2
    return (P.disc(c, c - 1, c - 3, S.ACCENT_DEEP) +
            [el("circle", cx=c - 3, cy=c - 4, r=10, fill=S.PANEL, stroke=S.INK, stroke_width=SW)] +
            P.limb([(c + 4, c + 4), (c + 12, c + 12)], 4, S.PANEL) + P.text("?", c - 6.5, c - 10, 12, S.ACCENT))


# ---- the objects, each filling a 110 px square


def o_paper(lines, mark):
    out = P.card(24, 14, 62, 82, S.WHITE, radius=4)
    for k in range(lines):
        out.append(el("path", d=poly_d([(34, 30 + 10 * k), (76 - 8 * (k % 2), 30 + 10 * k)], False), stroke=S.NEUTRAL,
                      stroke_width=3, stroke_linecap="round"))
    return out + mark


def o_traitor_contract():
    signature = "M34 82 C40 70 46 90 52 78 S62 74 72 84"
    return o_paper(4, [el("path", d=signature, fill="none", stroke=S.BAD, stroke_width=3, stroke_linecap="round")])


def o_winning_code():
    return o_paper(0, P.text("123", 30, 40, 18, S.CALM) + P.text("0", 62, 66, 14, S.GOOD))


def o_fire_extinguisher():
    return (P.card(38, 28, 34, 72, S.BAD, radius=14) + [_rect(44, 18, 22, 14, S.NEUTRAL, rx=3, sw=S.STROKE)] +
            P.limb([(62, 22), (82, 18), (88, 30)], 5, S.INK) + [_rect(44, 50, 22, 22, S.PANEL, rx=3, sw=S.STROKE)])


def o_fake_cat():
    cat = S.CAT
    body = P.blob([(30, 90), (26, 58), (40, 36), (70, 36), (84, 58), (80, 90)], cat.hair)
    ears = [P.polygon([(38, 42), (34, 20), (52, 34)], cat.hair), P.polygon([(72, 42), (76, 20), (58, 34)], cat.hair)]
    stitches = [el("path", d=poly_d([(44 + 6 * k, 70), (47 + 6 * k, 76)], False), stroke=S.INK, stroke_width=2)
                for k in range(4)]
    eyes = [P.text("+", 40, 48, 10, S.PANEL, outline=1), P.text("+", 60, 48, 10, S.PANEL, outline=1)]
    return [body] + ears + stitches + eyes[0] + eyes[1]


def o_shrink():
    return (P.card(16, 30, 78, 50, S.PANEL, radius=6) + [el("circle", cx=34, cy=55, r=10, fill=S.CALM, stroke=S.INK,
                                                          stroke_width=S.STROKE)] +
            [el("path", d=poly_d([(50, 48 + 10 * k), (84, 48 + 10 * k)], False), stroke=S.NEUTRAL, stroke_width=3,
                stroke_linecap="round") for k in range(2)])


def o_orb():
    return ([el("ellipse", cx=55, cy=92, rx=26, ry=7, fill=S.INK, fill_opacity=S.SHADOW_OPACITY)] +
            P.disc(55, 54, 34, "#B7A6E8") + [el("circle", cx=44, cy=42, r=9, fill=S.WHITE, fill_opacity=0.8)] +
            [P.sparkle(70, 64, 8)])


def o_skates():
    boot = P.blob([(26, 22), (54, 22), (58, 58), (86, 66), (86, 80), (24, 80)], S.by_id("dera").signature)
    return ([boot, _rect(22, 80, 68, 8, S.INK, rx=3, sw=S.STROKE)] +
            P.disc(34, 94, 9, S.ACCENT, shadow=False) + P.disc(78, 94, 9, S.ACCENT, shadow=False) +
            [el("path", d=poly_d([(34, 34 + 8 * k), (50, 34 + 8 * k)], False), stroke=S.PANEL, stroke_width=3)
             for k in range(3)])


def o_whistle():
    return (P.limb([(30, 30), (48, 56)], 3, S.CALM) +
            [P.blob([(40, 52), (84, 52), (88, 70), (70, 86), (46, 84), (36, 70)], S.ACCENT)] +
            [_rect(76, 46, 20, 14, S.ACCENT, rx=3, sw=S.STROKE), el("circle", cx=58, cy=70, r=7, fill=S.INK)])


def o_mixtape():
    return (P.card(14, 30, 82, 54, S.CORAL, radius=6) + [_rect(26, 40, 58, 22, S.PANEL, rx=4, sw=S.STROKE)] +
            P.disc(40, 51, 7, S.INK, shadow=False) + P.disc(70, 51, 7, S.INK, shadow=False) +
            [_rect(34, 68, 42, 10, S.darker(S.CORAL, 0.3), rx=3, sw=S.STROKE)])


def o_trophy():
    cup = P.blob([(30, 20), (80, 20), (74, 54), (56, 64), (36, 54)], S.ACCENT)
    return ([cup] + P.limb([(30, 28), (18, 34), (30, 48)], 4, S.ACCENT) + P.limb([(80, 28), (92, 34), (80, 48)], 4, S.ACCENT) +
            [_rect(48, 62, 14, 18, S.ACCENT_DEEP, rx=2, sw=S.STROKE), _rect(32, 80, 46, 14, WOOD_DEEP, rx=3)] +
            P.text("3", 50, 30, 16, S.PANEL))


def o_wheel_key():
    return (P.limb([(30, 84), (70, 40)], 10, S.NEUTRAL) + P.disc(76, 34, 16, S.NEUTRAL, shadow=False) +
            [el("path", d=poly_d([(70, 28), (82, 28), (86, 34), (82, 40), (70, 40), (66, 34)]), fill=S.INK)] +
            P.disc(28, 86, 11, S.INK, shadow=False))


OBJECTS = {"traitor_contract": o_traitor_contract, "winning_code": o_winning_code,
           "fire_extinguisher": o_fire_extinguisher, "fake_cat": o_fake_cat, "shrink": o_shrink, "orb": o_orb,
           "skates": o_skates, "whistle": o_whistle, "mixtape": o_mixtape, "trophy": o_trophy,
           "wheel_key": o_wheel_key}


# ---- the task box


def tick():
    c = S.ICON[0] / 2
    return P.disc(c, c - 1, c - 3, S.GOOD) + P.limb([(c - 10, c), (c - 3, c + 8), (c + 11, c - 9)], 5, S.PANEL)


def living_icon():
    c = S.ICON[0] / 2
    sofa = [_rect(c - 15, c - 4, 30, 14, "#7C5BA6", rx=4, sw=S.STROKE), _rect(c - 15, c - 10, 30, 8, "#6A4C93", rx=4,
                                                                               sw=S.STROKE)]
    return P.disc(c, c - 1, c - 3, S.CORAL) + sofa + [el("path", d=poly_d([(c - 12, c + 10), (c - 12, c + 14)], False),
                                                         stroke=S.INK, stroke_width=3),
                                                      el("path", d=poly_d([(c + 12, c + 10), (c + 12, c + 14)], False),
                                                         stroke=S.INK, stroke_width=3)]


# ---- the door panel


def door(basement):
    w, h = DOOR
    colour = "#5E636E" if basement else WOOD
    out = P.card(14, 10, w - 28, h - 20, colour, radius=S.RADIUS_SMALL)
    if basement:
        for k in range(5):
            y = 50 + 80 * k
            out.append(el("path", d=poly_d([(22, y), (w - 22, y)], False), stroke=S.INK, stroke_width=S.STROKE))
        for x in (40, w - 40):
            for y in (30, h - 30):
                out.append(el("circle", cx=x, cy=y, r=5, fill=S.NEUTRAL, stroke=S.INK, stroke_width=S.STROKE_FINE))
    else:
        out += [_rect(40, 40, w - 80, 150, S.lighter(WOOD, 0.2), rx=8, sw=S.STROKE),
                _rect(40, 220, w - 80, 190, S.lighter(WOOD, 0.2), rx=8, sw=S.STROKE)]
    out += (P.disc(w - 46, h / 2 + 10, 12, S.ACCENT, shadow=False) +
            [el("rect", x=w - 50, y=h / 2 + 26, width=8, height=16, rx=3, fill=S.INK)])
    return out


def pictures():
    from .catalog import Picture
    out = [Picture(f"explorer/rooms/{place.lower()}", VIEW, lambda p=place: room_view(p), "explorer")
           for place in ROOMS + list(EXTRA_ROOMS)]
    for kind in ("box", "shelf", "rug", "drawer"):
        out.append(Picture(f"explorer/spot_{kind}", SPOT, lambda k=kind: spot(k), "explorer"))
    out.append(Picture("explorer/hidden_sign", S.ICON, hidden_sign, "explorer"))
    for name, fn in OBJECTS.items():
        out.append(Picture(f"objects/{name}", OBJECT, fn, "objects"))
    out += [Picture("tasks/tick", S.ICON, tick, "tasks"), Picture("tasks/living_icon", S.ICON, living_icon, "tasks")]
    out += [Picture("doors/door", DOOR, lambda: door(False), "doors"),
            Picture("doors/door_basement", DOOR, lambda: door(True), "doors")]
    return out
