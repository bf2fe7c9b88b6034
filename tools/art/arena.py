"""The match screens' own pictures: the track seen from above, the buttons' glyphs of the jammer's
and the blockers' orders, the commentator's faces and the league's team badge; and the arena round
the track: the stands' seats (a tile repeated along each stand), the spectators in each look and
shirt colour, the teams' benches and the jammers' follow-light.

The track is drawn from the numbers of src/match/ui/TrackGeometry.h (repeated below): 100 px are
one world unit, the picture's centre is the track's centre, so the game's cells fall on its lanes.
"""
import math

from . import icons
from . import shapes as P
from . import style as S
from .svg import el, g, num, poly_d

# ---- the track (src/match/ui/TrackGeometry.h)
STRAIGHT = 8.6     # each straight, on the centre line
RADIUS = 2.35      # the turns' centre line
SLOT = 0.34        # five slots across
LANE_GAP = 0.36    # from the track's edge to the lanes beside it
PPU = 100
HALF = 2.5 * SLOT  # half the track's width
MARGIN = 0.3
TRACK_SIZE = (round((STRAIGHT + 2 * (RADIUS + HALF + LANE_GAP + MARGIN)) * PPU),
              round(2 * (RADIUS + HALF + LANE_GAP + MARGIN) * PPU))
FLOOR = "#3A2F45"
INFIELD = "#4A3D58"
LINE = "#CFC3DD"


def stadium(cx, cy, half_straight, r):
    """The oval: two straights joined by half circles (pixels)."""
    x0, x1 = cx - half_straight, cx + half_straight
    return (f"M{num(x0)} {num(cy - r)} L{num(x1)} {num(cy - r)} A{num(r)} {num(r)} 0 0 1 {num(x1)} {num(cy + r)} "
            f"L{num(x0)} {num(cy + r)} A{num(r)} {num(r)} 0 0 1 {num(x0)} {num(cy - r)} Z")


def track():
    w, h = TRACK_SIZE
    cx, cy = w / 2, h / 2
    hs = STRAIGHT / 2 * PPU
    out = [el("rect", x=0, y=0, width=w, height=h, rx=S.RADIUS_CARD * 3, fill=FLOOR)]
    # The infield and the track band between its two edges.
    out.append(el("path", d=stadium(cx, cy, hs, (RADIUS - HALF) * PPU), fill=INFIELD))
    band = stadium(cx, cy, hs, (RADIUS + HALF) * PPU) + " " + stadium(cx, cy, hs, (RADIUS - HALF) * PPU)
    out.append(el("path", d=band, fill=S.TRACK, fill_rule="evenodd"))
    # Faint lines between the five slots, so the cells read as lanes.
    for k in (-1.5, -0.5, 0.5, 1.5):
        out.append(el("path", d=stadium(cx, cy, hs, (RADIUS + k * SLOT) * PPU), fill="none", stroke=LINE,
                      stroke_width=1.2, stroke_opacity=0.22, stroke_dasharray="10 14"))
    # The edges.
    for r in (RADIUS + HALF, RADIUS - HALF):
        out.append(el("path", d=stadium(cx, cy, hs, r * PPU), fill="none", stroke=S.PANEL, stroke_width=4))
    # The referees' lane, inside the inner edge.
    out.append(el("path", d=stadium(cx, cy, hs, (RADIUS - HALF - LANE_GAP * 0.8) * PPU), fill="none", stroke=LINE,
                  stroke_width=1.5, stroke_opacity=0.35, stroke_dasharray="4 10"))
    # The jammer line at the start of the front straight (the bottom one, skated left to right),
    # and the pivot line a little ahead of it.
    y0, y1 = cy + (RADIUS - HALF) * PPU, cy + (RADIUS + HALF) * PPU
    for x, colour, width in ((cx - hs + 6, S.ACCENT, 6), (cx - hs + 110, S.PANEL, 4)):
        out.append(el("line", x1=x, y1=y0, x2=x, y2=y1, stroke=colour, stroke_width=width, stroke_linecap="round"))
    # The penalty box: a bench in the infield of the left turn.
    bx, by = cx - hs - 0.2 * PPU, cy
    out.append(el("rect", x=bx - 46, y=by - 30, width=92, height=60, rx=S.RADIUS_SMALL, fill=S.BAD, fill_opacity=0.3,
                  stroke=S.BAD, stroke_width=3, stroke_dasharray="9 6"))
    out.append(el("rect", x=bx - 34, y=by - 8, width=68, height=16, rx=4, fill=S.PANEL_SHADE, stroke=S.INK,
                  stroke_width=S.STROKE))
    # A centre star: the infield reads as the arena's middle.
    out.append(P.star(cx, cy, 34, S.BACKGROUND_LIGHT, S.STROKE, rotation=-90))
    return out


# ---- the orders' glyphs: a coloured disc with a cream glyph, like every icon
GLYPH = dict(fill=S.PANEL, stroke=S.INK, stroke_width=S.STROKE, stroke_linejoin="round")
C = icons.C


def chevron(x, y, s):
    return el("path", d=poly_d([(x - s, y - s), (x, y), (x - s, y + s), (x - s * 0.4, y + s), (x + s * 0.6, y),
                                (x - s * 0.4, y - s)]), **GLYPH)


def i_speed():
    return icons.disc(S.ACCENT_DEEP) + [chevron(C - 3, C - 1, 8), chevron(C + 7, C - 1, 8)]


def i_dodge():
    shield = [(C, C - 14), (C + 11, C - 9), (C + 9, C + 5), (C, C + 12), (C - 9, C + 5), (C - 11, C - 9)]
    return icons.disc(S.CALM) + [el("path", d=poly_d(shield), **GLYPH),
                                 el("path", d=poly_d([(C, C - 9), (C, C + 7)], False), stroke=S.INK,
                                    stroke_width=S.STROKE)]


def i_jump():
    return icons.disc(S.GOOD) + [
        el("path", d=f"M{num(C - 12)} {num(C + 8)} C{num(C - 8)} {num(C - 12)} {num(C + 6)} {num(C - 12)} "
                     f"{num(C + 9)} {num(C + 2)}", fill="none", stroke=S.PANEL, stroke_width=5, stroke_linecap="round"),
        el("path", d=poly_d([(C + 3, C + 1), (C + 14, C - 1), (C + 10, C + 10)]), **GLYPH)]


def i_hit():
    return icons.disc(S.BAD) + [P.polygon(P.star_points(C, C - 1, 14, 7, n=8, rotation=-90), S.PANEL)]


def i_strategy():
    board = el("rect", x=C - 10, y=C - 12, width=20, height=24, rx=3, **GLYPH)
    clip = el("rect", x=C - 5, y=C - 15, width=10, height=6, rx=2, fill=S.NEUTRAL, stroke=S.INK, stroke_width=S.STROKE)
    marks = [el("path", d=poly_d([(C - 6, C - 3 + 6 * k), (C + 6, C - 3 + 6 * k)], False), stroke=S.INK,
                stroke_width=1.6, stroke_linecap="round") for k in range(3)]
    return icons.disc(S.BACKGROUND_LIGHT) + [board, clip] + marks


def i_switch():
    right = el("path", d=poly_d([(C - 12, C - 7), (C + 4, C - 7), (C + 4, C - 12), (C + 13, C - 5), (C + 4, C + 2),
                                 (C + 4, C - 3), (C - 12, C - 3)]), **GLYPH)
    left = el("path", d=poly_d([(C + 12, C + 5), (C - 4, C + 5), (C - 4, C + 0), (C - 13, C + 7), (C - 4, C + 14),
                                (C - 4, C + 9), (C + 12, C + 9)]), **GLYPH)
    return icons.disc(S.NEUTRAL) + [right, left]


def i_bomb():
    return icons.disc(S.ACCENT) + [el("circle", cx=C - 2, cy=C + 3, r=10, fill=S.INK, stroke=S.INK),
                                   el("circle", cx=C - 5, cy=C, r=2.5, fill=S.WHITE, fill_opacity=0.6),
                                   el("path", d=f"M{num(C + 5)} {num(C - 5)} Q{num(C + 9)} {num(C - 12)} "
                                                f"{num(C + 13)} {num(C - 10)}", fill="none", stroke=S.INK,
                                      stroke_width=2.2, stroke_linecap="round"),
                                   P.star(C + 13, C - 11, 4.5, S.CORAL, 1.0)]


def i_wall():
    out = icons.disc(S.HOME_DEEP)
    for row in range(3):
        y = C - 11 + row * 7.5
        offset = 0 if row % 2 == 0 else 5
        for k in range(3):
            x = C - 14 + offset + k * 10
            if x + 9 > C + 15:
                continue
            out.append(el("rect", x=x, y=y, width=9, height=6.5, rx=1.2, **GLYPH))
    return out


def i_behind():
    return icons.disc(S.CALM) + icons.person(C + 5, C - 1, 0.8, S.PANEL) + [
        el("path", d=poly_d([(C - 4, C + 6), (C - 12, C + 6), (C - 12, C + 10), (C - 17, C + 4), (C - 12, C - 2),
                             (C - 12, C + 2), (C - 4, C + 2)]), **GLYPH)]


def i_scatter():
    out = icons.disc(S.GOOD)
    for a in (-135, -45, 45, 135):
        dx, dy = math.cos(math.radians(a)), math.sin(math.radians(a))
        tip = (C + dx * 14, C - 1 + dy * 14)
        base = (C + dx * 5, C - 1 + dy * 5)
        side = (-dy * 4, dx * 4)
        out.append(el("path", d=poly_d([base, tip], False), stroke=S.PANEL, stroke_width=4, stroke_linecap="round"))
        out.append(el("path", d=poly_d([(tip[0] + dx * 2, tip[1] + dy * 2),
                                        (tip[0] - dx * 5 + side[0], tip[1] - dy * 5 + side[1]),
                                        (tip[0] - dx * 5 - side[0], tip[1] - dy * 5 - side[1])]), **GLYPH))
    out.append(el("circle", cx=C, cy=C - 1, r=3.5, **GLYPH))
    return out


def i_end_jam():
    octagon = [(C + 13 * math.cos(math.radians(22.5 + 45 * k)), C - 1 + 13 * math.sin(math.radians(22.5 + 45 * k)))
               for k in range(8)]
    return icons.disc(S.PANEL_SHADE) + [el("path", d=poly_d(octagon), fill=S.BAD, stroke=S.INK, stroke_width=S.STROKE),
                                        el("rect", x=C - 7, y=C - 3, width=14, height=4, rx=1.5, fill=S.PANEL)]


def i_energy():
    bolt = [(C + 3, C - 15), (C - 8, C + 1), (C - 1, C + 1), (C - 4, C + 14), (C + 8, C - 3), (C + 1, C - 3)]
    return icons.disc(S.ACCENT) + [el("path", d=poly_d(bolt), **GLYPH)]


# ---- the commentator: a face behind a microphone
def commentator(mood):
    w, _ = S.AVATAR
    c = w / 2
    face_mood = {"neutral": "neutral", "happy": "happy", "surprised": "surprised"}[mood]
    out = [P.disc(c, c - 1, c - 3, S.BACKGROUND_LIGHT, ring=(S.ACCENT, 2.4))]
    out.append(el("circle", cx=c, cy=c - 2, r=17, fill=S.SKIN["tan"], stroke=S.INK, stroke_width=S.STROKE))
    out.append(el("path", d=f"M{num(c - 19)} {num(c - 6)} C{num(c - 19)} {num(c - 26)} {num(c + 19)} {num(c - 26)} "
                            f"{num(c + 19)} {num(c - 6)} L{num(c + 14)} {num(c - 9)} L{num(c - 14)} {num(c - 9)} Z",
                  fill=S.HAIR["black"], stroke=S.INK, stroke_width=S.STROKE, stroke_linejoin="round"))
    for side in (-1, 1):
        ex = c + side * 6.5
        if face_mood == "happy":
            out.append(el("path", d=poly_d([(ex - 3, c - 3), (ex, c - 6), (ex + 3, c - 3)], False), fill="none",
                          stroke=S.INK, stroke_width=2.2, stroke_linecap="round", stroke_linejoin="round"))
        elif face_mood == "surprised":
            out.append(el("circle", cx=ex, cy=c - 4, r=2.6, fill=S.WHITE, stroke=S.INK, stroke_width=1.4))
        else:
            out.append(el("ellipse", cx=ex, cy=c - 4, rx=1.8, ry=2.4, fill=S.INK))
    if face_mood == "happy":
        out.append(el("path", d=f"M{num(c - 7)} {num(c + 4)} Q{num(c)} {num(c + 12)} {num(c + 7)} {num(c + 4)} Z",
                      fill="#6B2A35", stroke=S.INK, stroke_width=1.4))
    elif face_mood == "surprised":
        out.append(el("ellipse", cx=c, cy=c + 7, rx=3.5, ry=4.5, fill="#6B2A35", stroke=S.INK, stroke_width=1.4))
    else:
        out.append(el("path", d=poly_d([(c - 5, c + 6), (c + 5, c + 6)], False), stroke=S.INK, stroke_width=2,
                      stroke_linecap="round"))
    # The microphone in front of the chin.
    out.append(el("path", d=poly_d([(c + 12, c + 24), (c + 8, c + 12)], False), stroke=S.INK, stroke_width=3,
                  stroke_linecap="round"))
    out.append(el("ellipse", cx=c + 7, cy=c + 9, rx=5, ry=6, fill=S.NEUTRAL, stroke=S.INK, stroke_width=S.STROKE))
    return out


# ---- a league team's badge: a shield with a wheel, drawn light so that the team's tint shows
def team_badge():
    w, _ = S.BADGE
    c = w / 2
    shield = [(c, 4), (w - 8, 11), (w - 10, 38), (c, w - 5), (10, 38), (8, 11)]
    out = [P.shadowed(lambda fill=S.WHITE, fill_opacity=None, stroke=S.INK: el(
        "path", d=poly_d(shield), fill=fill, fill_opacity=fill_opacity, stroke=stroke, stroke_width=S.STROKE_BOLD,
        stroke_linejoin="round"))]
    out.append(el("circle", cx=c, cy=c - 2, r=13, fill=S.PANEL_SHADE, stroke=S.INK, stroke_width=S.STROKE))
    for k in range(6):
        a = math.radians(30 + 60 * k)
        out.append(el("path", d=poly_d([(c, c - 2), (c + 12 * math.cos(a), c - 2 + 12 * math.sin(a))], False),
                      stroke=S.INK, stroke_width=1.4))
    out.append(el("circle", cx=c, cy=c - 2, r=4, fill=S.WHITE, stroke=S.INK, stroke_width=S.STROKE))
    return out


# ---- the arena round the track (src/match/ui/StandsLayout.cpp)
FAN = (38, 46)          # a spectator from the front, head to waist
STAND_TILE = (100, 152)  # one metre of a stand: three tiers of seats (0.44 apart), the track below
BENCH = (220, 60)
SPOTLIGHT = (150, 150)
TIER = 44
SEAT = "#3A2F45"
SEAT_LIGHT = "#4A3D58"
LIGHT = "#FFE9A8"

# Shirt colours (the game names them in the picture's id), each worn with its own skin and hair.
FAN_COLOURS = {
    "red": (S.HOME, S.SKIN["light"], {"m": S.HAIR["dark_brown"], "f": S.HAIR["auburn"]}),
    "blue": (S.AWAY, S.SKIN["brown"], {"m": S.HAIR["black"], "f": S.HAIR["black"]}),
    "gold": (S.ACCENT, S.SKIN["fair"], {"m": S.HAIR["ginger"], "f": S.HAIR["dark_brown"]}),
    "green": (S.GOOD, S.SKIN["tan"], {"m": S.HAIR["brown"], "f": S.HAIR["pink"]}),
}
FAN_LOOKS = ("idle1", "idle2", "clap", "wave1", "wave2", "angry")


def stand_tile(side=False):
    w, h = STAND_TILE
    out = []
    for k in range(3):
        y = (h - 3 * TIER) / 2 + k * TIER
        out.append(el("rect", x=0, y=y, width=w, height=TIER, fill=SEAT if k % 2 else SEAT_LIGHT))
        # The seats' fronts: a lighter lip along the tier and a gap between two seats.
        out.append(el("rect", x=0, y=y + TIER - 9, width=w, height=5, fill=S.BACKGROUND_LIGHT))
        for x in (25, 75):
            out.append(el("line", x1=x, y1=y + 6, x2=x, y2=y + TIER - 6, stroke=S.INK, stroke_width=S.STROKE_FINE,
                          stroke_opacity=0.5))
    # The rails on both long edges.
    for y in (3, h - 3):
        out.append(el("line", x1=0, y1=y, x2=w, y2=y, stroke=S.PANEL_SHADE, stroke_width=3, stroke_opacity=0.7))
    if side:
        return [g(*out, transform=f"translate({num(h)} 0) rotate(90)")]
    return out


def _fist(x, y, skin):
    return el("circle", cx=x, cy=y, r=3.4, fill=skin, stroke=S.INK, stroke_width=S.STROKE_FINE)


def fan(kind, look, colour):
    w, h = FAN
    shirt, skin, hair = FAN_COLOURS[colour]
    hair = hair[kind]
    cx = w / 2
    out = []
    # Arms behind the body first where they rise behind it.
    arms = {
        "idle1": [[(9, 31), (7, 44)], [(29, 31), (31, 44)]],
        "idle2": [[(10, 31), (14, 39), (26, 38)], [(28, 31), (24, 39), (12, 38)]],
        "clap": [[(9, 31), (12, 38), (18, 33)], [(29, 31), (26, 38), (20, 33)]],
        "wave1": [[(9, 31), (7, 44)], [(29, 31), (34, 21), (33, 9)]],
        "wave2": [[(9, 31), (4, 20), (5, 8)], [(29, 31), (34, 20), (33, 8)]],
        "angry": [[(9, 31), (3, 25), (5, 16)], [(29, 31), (35, 25), (33, 16)]],
    }[look]
    # The body: shoulders and chest in the shirt.
    out.append(el("path", d=f"M6 {h} L7 32 Q8 26 {num(cx)} 26 Q30 26 31 32 L32 {h} Z", fill=shirt, stroke=S.INK,
                  stroke_width=S.STROKE, stroke_linejoin="round"))
    # Long hair falls behind the shoulders.
    if kind == "f":
        out.append(el("path", d=f"M{num(cx - 10)} 16 Q{num(cx - 12)} 30 {num(cx - 6)} 31 L{num(cx + 6)} 31 "
                                f"Q{num(cx + 12)} 30 {num(cx + 10)} 16 Z", fill=hair, stroke=S.INK,
                      stroke_width=S.STROKE, stroke_linejoin="round"))
    # The head.
    out.append(el("circle", cx=cx, cy=17, r=8.5, fill=skin, stroke=S.INK, stroke_width=S.STROKE))
    if kind == "m":
        out.append(el("path", d=f"M{num(cx - 8.5)} 16 Q{num(cx - 8)} 7 {num(cx)} 7.5 Q{num(cx + 8)} 7 {num(cx + 8.5)} 16 "
                                f"Q{num(cx + 4)} 11 {num(cx)} 12 Q{num(cx - 4)} 11 {num(cx - 8.5)} 16 Z", fill=hair,
                      stroke=S.INK, stroke_width=S.STROKE, stroke_linejoin="round"))
    else:
        out.append(el("path", d=f"M{num(cx - 9)} 17 Q{num(cx - 9)} 6.5 {num(cx)} 7 Q{num(cx + 9)} 6.5 {num(cx + 9)} 17 "
                                f"Q{num(cx + 3)} 10 {num(cx - 9)} 17 Z", fill=hair, stroke=S.INK,
                      stroke_width=S.STROKE, stroke_linejoin="round"))
    # The face: eyes, and a smile, an open cheer or a frown.
    for side in (-1, 1):
        out.append(el("circle", cx=cx + side * 3.2, cy=17.5, r=1.1, fill=S.INK))
    if look == "angry":
        for side in (-1, 1):
            out.append(el("line", x1=cx + side * 5, y1=13.5, x2=cx + side * 1.5, y2=15, stroke=S.INK,
                          stroke_width=S.STROKE_FINE * 1.4, stroke_linecap="round"))
        out.append(el("path", d=f"M{num(cx - 3)} 22.5 Q{num(cx)} 20 {num(cx + 3)} 22.5", fill="none", stroke=S.INK,
                      stroke_width=S.STROKE_FINE * 1.3, stroke_linecap="round"))
    elif look in ("wave2", "clap"):
        out.append(el("ellipse", cx=cx, cy=21.5, rx=2.4, ry=1.8, fill="#6B2A35", stroke=S.INK,
                      stroke_width=S.STROKE_FINE))
    else:
        out.append(el("path", d=f"M{num(cx - 3)} 20.5 Q{num(cx)} 23 {num(cx + 3)} 20.5", fill="none", stroke=S.INK,
                      stroke_width=S.STROKE_FINE * 1.3, stroke_linecap="round"))
    # The arms in the shirt's sleeves, the hands bare.
    for arm in arms:
        out += P.limb(arm, 4.2, shirt, outline=S.STROKE_FINE)
        out.append(_fist(*arm[-1], skin))
    if look == "clap":
        for dx in (-5, 5):
            out.append(el("line", x1=cx + dx, y1=27, x2=cx + dx * 1.5, y2=24.5, stroke=S.WHITE, stroke_width=1.4,
                          stroke_linecap="round"))
    return out


def bench(team_colour, deep):
    w, h = BENCH
    out = P.card(4, 8, w - 8, h - 18, fill=deep, radius=S.RADIUS_SMALL)
    for k in range(5):
        x = 12 + k * 40
        out += P.card(x, 14, 34, 24, fill=team_colour, radius=S.RADIUS_SMALL, stroke_width=S.STROKE, shadow=False)
    return out


def spotlight():
    w, _ = SPOTLIGHT
    c = w / 2
    return [el("circle", cx=c, cy=c, r=r, fill=LIGHT, fill_opacity=o)
            for r, o in ((74, 0.16), (58, 0.2), (42, 0.26), (26, 0.3))]


def pictures():
    from .catalog import Picture
    out = [Picture("match/track", TRACK_SIZE, track, "match")]
    glyphs = {"speed": i_speed, "dodge": i_dodge, "jump": i_jump, "hit": i_hit, "strategy": i_strategy,
              "switch": i_switch, "bomb": i_bomb, "wall": i_wall, "behind": i_behind, "scatter": i_scatter,
              "end_jam": i_end_jam, "energy": i_energy}
    for name, fn in glyphs.items():
        out.append(Picture(f"match/icon_{name}", S.ICON, fn, "match"))
    for mood in ("neutral", "happy", "surprised"):
        out.append(Picture(f"match/commentator_{mood}", S.AVATAR, lambda m=mood: commentator(m), "match"))
    out.append(Picture("match/team_badge", S.BADGE, team_badge, "match"))
    out.append(Picture("match/stand_tile", STAND_TILE, stand_tile, "match"))
    out.append(Picture("match/stand_tile_side", (STAND_TILE[1], STAND_TILE[0]), lambda: stand_tile(True), "match"))
    for kind in ("f", "m"):
        for look in FAN_LOOKS:
            for colour in FAN_COLOURS:
                out.append(Picture(f"match/fan_{kind}_{look}_{colour}", FAN,
                                   lambda k=kind, lk=look, c=colour: fan(k, lk, c), "match"))
    out.append(Picture("match/bench_home", BENCH, lambda: bench(S.HOME, S.HOME_DEEP), "match"))
    out.append(Picture("match/bench_away", BENCH, lambda: bench(S.AWAY, S.AWAY_DEEP), "match"))
    out.append(Picture("match/spotlight", SPOTLIGHT, spotlight, "match"))
    return out
