"""The house's cut-away: one picture per place the house draws, lit (someone is there) and dark,
at the size the house scene draws it (src/world/HouseLayout.cpp: the column widths 190, 340,
220, 340, 190 px, a floor 135 px high, the street band 120 px, the attic 900 x 120, the roof
220 x 85), plus the lift's frame and door, the night behind the house, the balloon's tail and
Vido's marker. A room is its wall, a floor strip and a few pieces of furniture drawn against the
wall, kept low and to the sides so the figures in front stay readable; the top-left corner is
kept under a dark band that carries the room's name plate."""
from . import shapes as P
from . import style as S
from .svg import el

FLOOR_H = 10  # the house's floor line (kFloor, 0.1 world units)
PLATE_H = 28  # the top band under the name plate
SIDE, ROOM, MIDDLE = 190, 340, 220
FLOOR, STREET = 135, 120

# The places the house draws: name -> (size, wall colour, furniture).
BEDROOM = "bed"
PLACES = {
    "HOUSE_KITCHEN_GARDEN": ((SIDE, FLOOR), "#7FB77E", "garden"),
    "HOUSE_KITCHEN": ((ROOM, FLOOR), "#F2D38A", "kitchen"),
    "HOUSE_GROUND": ((MIDDLE, FLOOR), "#E6D3B3", "hall"),
    "HOUSE_LIVING": ((ROOM, FLOOR), "#EFA48B", "living"),
    "HOUSE_BASEMENT_CELLAR": ((SIDE, FLOOR), "#8E7B91", "cellar"),
    "HOUSE_BASEMENT": ((ROOM, FLOOR), "#9A90B4", "gym"),
    "HOUSE_BASEMENT_CORRIDOR": ((MIDDLE, FLOOR), "#B7A9BE", "stairs"),
    "HOUSE_LAUNDRY": ((ROOM, FLOOR), "#A9C9D9", "laundry"),
    "HOUSE_DUVODO_FIRE": ((SIDE, FLOOR), "#6E6577", "fire"),
    "HOUSE_DUVODO": ((ROOM, FLOOR), S.by_id("duvodo").backdrop, BEDROOM),
    "HOUSE_FIRST_FLOOR_CORRIDOR": ((MIDDLE, FLOOR), "#E2CFA8", "stairs"),
    "HOUSE_VIDO": ((ROOM, FLOOR), S.by_id("vido").backdrop, BEDROOM),
    "HOUSE_VIDO_BALCONY": ((SIDE, FLOOR), "#5E7FA8", "balcony"),
    "HOUSE_ZIDEVIZE_FIRE": ((SIDE, FLOOR), "#6E6577", "fire"),
    "HOUSE_ZIDEVIZE": ((ROOM, FLOOR), S.by_id("zidevize").backdrop, BEDROOM),
    "HOUSE_SECOND_FLOOR_CORRIDOR": ((MIDDLE, FLOOR), "#E2CFA8", "stairs"),
    "HOUSE_ZAREZU": ((ROOM, FLOOR), S.by_id("zarezu").backdrop, BEDROOM),
    "HOUSE_ZAREZU_BALCONY": ((SIDE, FLOOR), "#5E7FA8", "balcony"),
    "HOUSE_ZAZE_FIRE": ((SIDE, FLOOR), "#6E6577", "fire"),
    "HOUSE_ZAZE": ((ROOM, FLOOR), S.by_id("zaze").backdrop, BEDROOM),
    "HOUSE_THIRD_FLOOR_CORRIDOR": ((MIDDLE, FLOOR), "#E2CFA8", "stairs"),
    "HOUSE_DERA": ((ROOM, FLOOR), S.by_id("dera").backdrop, BEDROOM),
    "HOUSE_DERA_BALCONY": ((SIDE, FLOOR), "#5E7FA8", "balcony"),
    "HOUSE_ATTIC": ((900, 120), "#C9A77C", "attic"),
    "HOUSE_ON_TOP_ROOF": ((MIDDLE, 85), "#D46A5A", "roof"),
    "TOWN_PASSING": ((530, STREET), "#4F6E8F", "street"),
    "HOUSE_OUTSIDE": ((MIDDLE, STREET), "#4F6E8F", "door"),
    "NEIGHBOR_OUTSIDE": ((530, STREET), "#4F6E8F", "gate"),
}

SW = S.STROKE


def _rect(x, y, w, h, fill, rx=3, sw=SW):
    return el("rect", x=x, y=y, width=w, height=h, rx=rx, ry=rx, fill=fill, stroke=S.INK, stroke_width=sw)


def _furniture(kind, w, h, wall):
    """Pieces against the wall, standing on the floor line (y = h - FLOOR_H)."""
    f = h - FLOOR_H
    wood, deep = "#B7844F", S.darker(wall, 0.35)
    out = []
    if kind == BEDROOM:
        out += [_rect(w - 118, f - 30, 100, 30, S.PANEL), _rect(w - 118, f - 44, 14, 44, wood),
                _rect(w - 112, f - 38, 26, 12, S.WHITE, rx=5), _rect(18, f - 58, 34, 58, wood),
                _rect(64, 34, 54, 36, S.lighter(wall, 0.5))]
    elif kind == "kitchen":
        out += [_rect(w - 130, f - 40, 110, 40, S.PANEL_SHADE), _rect(w - 120, f - 34, 22, 20, S.NEUTRAL),
                _rect(w - 120, 34, 90, 26, S.PANEL_SHADE), _rect(20, f - 34, 70, 8, wood),
                _rect(26, f - 26, 6, 26, wood), _rect(78, f - 26, 6, 26, wood)]
    elif kind == "living":
        out += [_rect(w - 150, f - 32, 130, 32, "#7C5BA6", rx=8), _rect(w - 150, f - 44, 130, 16, "#6A4C93", rx=8),
                _rect(22, f - 30, 40, 30, "#4A3F58"), _rect(26, f - 26, 32, 18, "#9FD6E8", rx=2),
                _rect(80, 36, 70, 32, "#F6E6C4")]
    elif kind == "hall":
        out += [_rect(w / 2 - 6, 30, 12, 40, S.ACCENT), _rect(18, f - 60, 36, 60, wood)]
    elif kind == "stairs":
        for k in range(5):
            out.append(_rect(w - 30 - 22 * k, f - 12 * (k + 1), 22, 12 * (k + 1), S.darker(wall, 0.15), rx=1))
    elif kind == "garden":
        for x in (30, 80, 130):
            out += [_rect(x - 3, f - 26, 6, 26, "#5C8A4E"), el("circle", cx=x, cy=f - 30, r=12, fill=S.GOOD,
                                                               stroke=S.INK, stroke_width=SW)]
    elif kind == "cellar":
        for x in (30, 80, 130):
            out.append(el("ellipse", cx=x, cy=f - 22, rx=20, ry=22, fill=wood, stroke=S.INK, stroke_width=SW))
    elif kind == "gym":
        out += [_rect(w - 140, f - 8, 110, 8, "#4A3F58"), _rect(30, f - 70, 8, 70, S.NEUTRAL),
                el("circle", cx=34, cy=f - 74, r=10, fill=S.CORAL, stroke=S.INK, stroke_width=SW)]
    elif kind == "laundry":
        for x in (w - 140, w - 80):
            out += [_rect(x, f - 50, 52, 50, S.WHITE), el("circle", cx=x + 26, cy=f - 24, r=14, fill="#9FD6E8",
                                                          stroke=S.INK, stroke_width=SW)]
    elif kind == "fire":
        for y in range(int(f) - 20, 10, -24):
            out.append(_rect(40, y, w - 80, 5, "#3E3747", rx=1))
        out += [_rect(40, 10, 6, f - 10, "#3E3747", rx=1), _rect(w - 46, 10, 6, f - 10, "#3E3747", rx=1)]
    elif kind == "balcony":
        out.append(_rect(10, f - 34, w - 20, 6, S.PANEL_SHADE, rx=2))
        for x in range(16, w - 10, 18):
            out.append(_rect(x, f - 28, 4, 28, S.PANEL_SHADE, rx=1))
        out.append(el("circle", cx=w - 36, cy=28, r=12, fill=S.PANEL, stroke=S.INK, stroke_width=SW))
    elif kind == "attic":
        out += [_rect(40, f - 40, 60, 40, wood), _rect(110, f - 28, 44, 28, S.darker(wood, 0.2)),
                _rect(w - 120, f - 48, 80, 48, wood), el("circle", cx=w / 2, cy=40, r=20, fill="#2E3D63",
                                                         stroke=S.INK, stroke_width=SW)]
    elif kind == "roof":
        out.append(_rect(w / 2 - 14, 10, 28, 30, S.darker(wall, 0.3), rx=1))
    elif kind in ("street", "gate", "door"):
        out.append(_rect(0, f, w, FLOOR_H, "#6A6470", rx=0))
        if kind == "street":
            for x in (60, 250, 440):
                out += [_rect(x - 3, 16, 6, f - 16, "#3E3747", rx=1),
                        el("circle", cx=x, cy=16, r=8, fill=S.ACCENT, stroke=S.INK, stroke_width=SW)]
        elif kind == "gate":
            for x in range(w - 200, w - 40, 16):
                out.append(_rect(x, f - 40, 5, 40, "#3E3747", rx=1))
            out.append(_rect(30, f - 50, 80, 50, "#7FB77E", rx=20))
        else:
            out += [_rect(w / 2 - 26, f - 70, 52, 70, "#8C4A3A"), el("circle", cx=w / 2 + 16, cy=f - 34, r=3,
                                                                      fill=S.ACCENT, stroke=S.INK, stroke_width=1)]
    return out


def room(name, lit):
    (w, h), wall, kind = PLACES[name]
    outside = kind in ("street", "gate", "door", "balcony", "fire", "garden", "roof")
    parts = [el("rect", x=0, y=0, width=w, height=h, fill=wall)]
    if not outside:
        parts.append(el("rect", x=0, y=h - FLOOR_H, width=w, height=FLOOR_H, fill="#8A6242"))
    parts += _furniture(kind, w, h, wall)
    # The band the name plate is written on.
    parts.append(el("rect", x=0, y=0, width=w, height=PLATE_H, fill=S.INK, fill_opacity=0.55))
    if not lit:
        # Nobody here: the night falls over the room.
        parts.append(el("rect", x=0, y=0, width=w, height=h, fill=S.BACKGROUND, fill_opacity=0.62))
    parts.append(el("rect", x=1.5, y=1.5, width=w - 3, height=h - 3, fill="none", stroke=S.INK,
                    stroke_width=3))
    return parts


LIFT_DOOR = (50, 100)
BACKDROP = (1920, 1080)
BALLOON_TAIL = (28, 22)
VIDO_MARKER = (40, 40)


def lift_door():
    w, h = LIFT_DOOR
    return [_rect(1, 1, w - 2, h - 2, "#B9B3BD", rx=2), el("path", d=f"M {w / 2} 8 L {w / 2} {h - 8}", stroke=S.INK,
                                                          stroke_width=S.STROKE_FINE)]


def lift_frame(size):
    """The shaft over a corridor: a frame around where the doors close, the rest see-through."""
    w, h = size
    x0, top = w / 2 - 54, h - FLOOR_H - 104
    return [el("rect", x=x0, y=top, width=108, height=104, fill="none", stroke=S.INK, stroke_width=8),
            el("rect", x=x0, y=top, width=108, height=104, fill="none", stroke="#8F8496", stroke_width=4),
            el("circle", cx=w / 2, cy=top - 9, r=5, fill=S.ACCENT, stroke=S.INK, stroke_width=1.5)]


def backdrop():
    w, h = BACKDROP
    out = [el("rect", x=0, y=0, width=w, height=h, fill=S.BACKGROUND)]
    for x, y, r in ((140, 90, 3), (420, 60, 2), (760, 120, 2.5), (1180, 70, 3), (1500, 140, 2), (1820, 50, 2.5)):
        out.append(el("circle", cx=x, cy=y, r=r, fill=S.PANEL, fill_opacity=0.7))
    out.append(el("rect", x=0, y=h - 40, width=w, height=40, fill=S.BACKGROUND_LIGHT))
    return out


def balloon_tail():
    w, h = BALLOON_TAIL
    return [P.polygon([(2, 0), (w - 2, 0), (w / 2 - 4, h - 1)], S.PANEL, S.STROKE_BOLD),
            el("rect", x=3, y=0, width=w - 6, height=3, fill=S.PANEL)]


def vido_marker():
    w, h = VIDO_MARKER
    return [P.polygon([(4, 6), (w - 4, 6), (w / 2, h - 4)], S.ACCENT, S.STROKE_BOLD)]


def pictures(Picture):
    out = []
    for name in PLACES:
        for lit in (True, False):
            out.append(Picture(f"house/rooms/{name.lower()}_{'lit' if lit else 'dark'}", PLACES[name][0],
                               lambda n=name, l=lit: room(n, l), "house"))
    out += [Picture("house/lift_door", LIFT_DOOR, lift_door, "house"),
            Picture("house/lift_frame", (MIDDLE, FLOOR), lambda: lift_frame((MIDDLE, FLOOR)), "house"),
            Picture("house/backdrop", BACKDROP, backdrop, "house"),
            Picture("house/balloon_tail", BALLOON_TAIL, balloon_tail, "house"),
            Picture("house/vido_marker", VIDO_MARKER, vido_marker, "house")]
    return out
