"""Skaters on the track, seen from above and facing right (+x: the game turns a sprite to the
skater's heading): jammers (a star on the helmet), pivots (a stripe), blockers (a plain helmet)
of both teams and the referee, in the poses a player must tell apart at a glance; and the
lead-jammer and pack markers."""
import math

from . import geom
from . import shapes as P
from . import style as S
from .svg import el, g, num, poly_d

SW = 1.2
HELMET = "#3A3550"  # the role icons' helmets (tools/art/icons.py)
SKATE = "#2A2230"
WHEEL = "#F4F1EA"

# The home kit, and the away team's three kits (the game picks one by the match period).
TEAMS = {"home": (S.HOME, S.HOME_DEEP), "away_red": (S.AWAY_RED, S.AWAY_RED_DEEP),
         "away_green": (S.AWAY_GREEN, S.AWAY_GREEN_DEEP), "away_blue": (S.AWAY, S.AWAY_DEEP)}
ROLES = ["jammer", "pivot", "blocker"]
# What the game's animation states show: skating, side-skating (crossovers), sprinting, hitting,
# stunned, tired (exhausted), down (fallen or sent flying), in the air, bracing (a wall or a
# guard), greeting (the parade, a bomb call) and sitting in the box.
POSES = ["skating", "side", "sprint", "hitting", "stunned", "tired", "down", "jump", "brace", "greet", "box"]


def rotated(points, cx, cy, deg):
    a = math.radians(deg)
    ca, sa = math.cos(a), math.sin(a)
    return [(cx + (x - cx) * ca - (y - cy) * sa, cy + (x - cx) * sa + (y - cy) * ca) for x, y in points]


def skate(x, y, angle=0.0):
    """A boot on four wheels, centred at (x, y), pointing along `angle`."""
    body = rotated([(x - 4.6, y - 1.9), (x + 4.6, y - 1.9), (x + 4.6, y + 1.9), (x - 4.6, y + 1.9)], x, y, angle)
    out = [el("path", d=poly_d(body), fill=SKATE, stroke=S.INK, stroke_width=SW * 0.6, stroke_linejoin="round")]
    (tx, ty), = rotated([(x + 4.2, y)], x, y, angle)
    out.append(el("circle", cx=tx, cy=ty, r=1.1, fill=WHEEL))  # the toe stop: which way the skate points
    return out


def jersey_shape(cx, cy, angle, long=False):
    """The shoulders from above: an oval across the direction of travel (along it when lying)."""
    rx, ry = (8.5, 5.0) if long else (4.8, 8.6)
    return rotated(geom.ring(cx, cy, rx, ry, 36), cx, cy, angle)


def jersey(cx, cy, angle, colour, referee=False, long=False):
    outline = jersey_shape(cx, cy, angle, long)
    out = [el("path", d=poly_d(outline), fill=S.REFEREE if referee else colour, stroke=S.INK, stroke_width=SW,
              stroke_linejoin="round")]
    if referee:
        for k in (-4.5, -1.5, 1.5, 4.5):
            stripe = rotated([(cx - 20, cy + k - 0.8), (cx + 20, cy + k - 0.8), (cx + 20, cy + k + 0.8),
                              (cx - 20, cy + k + 0.8)] if not long else
                             [(cx + k - 0.8, cy - 20), (cx + k + 0.8, cy - 20), (cx + k + 0.8, cy + 20),
                              (cx + k - 0.8, cy + 20)], cx, cy, angle + 90)
            part = geom.clip_convex(stripe, outline)
            if len(part) > 2:
                out.append(el("path", d=poly_d(part), fill=S.INK))
        out.append(el("path", d=poly_d(outline), fill="none", stroke=S.INK, stroke_width=SW))
    return out


def helmet(cx, cy, role, team_colour, angle=0.0, referee=False):
    r = 6.2
    if referee:
        return [el("circle", cx=cx, cy=cy, r=r, fill=S.INK, stroke=S.INK, stroke_width=SW),
                el("circle", cx=cx + 1.6, cy=cy - 1.6, r=1.4, fill=S.WHITE, fill_opacity=0.5)]
    # The helmet is what shows from above: every skater's is in her team's colour, so the two
    # teams part at a glance; the jammer's star and the pivot's stripe tell the roles.
    base = team_colour
    out = [el("circle", cx=cx, cy=cy, r=r, fill=base, stroke=S.INK, stroke_width=SW)]
    if role == "jammer":
        out.append(P.star(cx, cy, r * 1.02, S.WHITE, SW * 0.75, rotation=angle))
    elif role == "pivot":
        band = rotated([(cx - r, cy - 1.5), (cx + r, cy - 1.5), (cx + r, cy + 1.5), (cx - r, cy + 1.5)], cx, cy, angle)
        part = geom.clip_convex(band, geom.ring(cx, cy, r - SW / 2, r - SW / 2, 32))
        out.append(el("path", d=poly_d(part), fill=S.WHITE))
    else:
        out.append(el("circle", cx=cx + 1.6, cy=cy - 1.6, r=1.4, fill=S.WHITE, fill_opacity=0.45))
    return out


def arm(points, colour):
    return P.limb(points, 2.6, colour, SW * 0.8)


def hand(x, y, skin=S.SKIN["light"]):
    return el("circle", cx=x, cy=y, r=1.7, fill=skin, stroke=S.INK, stroke_width=SW * 0.7)


def shadow(cx, cy, rx, ry):
    return el("ellipse", cx=cx, cy=cy, rx=rx, ry=ry, fill=S.SHADOW_COLOR, fill_opacity=S.SHADOW_OPACITY)


def burst(cx, cy, r):
    pts = P.star_points(cx, cy, r, r * 0.5, n=7, rotation=10)
    return P.polygon(pts, S.ACCENT, SW * 0.8)


def skater(team, role, pose):
    colour, deep = TEAMS[team] if team in TEAMS else (S.REFEREE, S.INK)
    referee = team == "referee"
    sleeve = S.REFEREE if referee else colour
    c = 18.0
    out = []
    if pose == "skating":
        out.append(shadow(c + 1, c + 1.5, 11, 10))
        out += skate(c + 6.5, c + 3.6, 4)
        out += skate(c - 6.5, c - 3.4, -8)
        out += arm([(c - 1, c - 7), (c + 4, c - 10), (c + 8, c - 9)], sleeve)
        out += arm([(c - 1, c + 7), (c - 6, c + 9), (c - 9.5, c + 7)], sleeve)
        out.append(hand(c + 8, c - 9))
        out.append(hand(c - 9.5, c + 7))
        out += jersey(c - 1, c, -10, colour, referee)
        out += helmet(c + 1, c, role, deep if role != "jammer" else colour, referee=referee)
    elif pose == "hitting":
        # The shoulder leads into the hit, the arm braced out to the side where the hit lands.
        out.append(shadow(c, c + 1.5, 11, 11))
        out += skate(c + 4, c - 5, -20)
        out += skate(c - 6, c + 1, 10)
        out += arm([(c - 2, c - 6), (c - 6, c - 10), (c - 3, c - 13)], sleeve)
        out += arm([(c + 1, c + 6), (c + 6, c + 10), (c + 8.5, c + 13)], sleeve)
        out.append(hand(c - 3, c - 13))
        out.append(hand(c + 8.5, c + 13))
        out += jersey(c - 0.5, c, 30, colour, referee)
        out += helmet(c + 1.5, c - 1, role, deep if role != "jammer" else colour, angle=30, referee=referee)
        out.append(burst(c + 10.5, c + 12.5, 4.8))
    elif pose == "down":
        # Flat on the track: lying along the way, limbs out, helmet knocked aside.
        out.append(shadow(c, c + 1.2, 15, 8.5))
        out += skate(c - 13, c - 5.5, 60)
        out += skate(c - 12.5, c + 6.5, -55)
        out += arm([(c + 4, c - 4), (c + 8, c - 10), (c + 12.5, c - 11)], sleeve)
        out += arm([(c + 4, c + 4), (c + 9, c + 8), (c + 11.5, c + 13)], sleeve)
        out.append(hand(c + 12.5, c - 11))
        out.append(hand(c + 11.5, c + 13))
        out += P.limb([(c - 4, c - 2.5), (c - 11, c - 5.5)], 3.6, S.darker(colour, 0.3) if not referee else S.INK, SW * 0.8)
        out += P.limb([(c - 4, c + 2.5), (c - 10.5, c + 6.5)], 3.6, S.darker(colour, 0.3) if not referee else S.INK, SW * 0.8)
        out += jersey(c, c, 8, colour, referee, long=True)
        out += helmet(c + 10, c + 1, role, deep if role != "jammer" else colour, angle=70, referee=referee)
        for a in (-40, 0, 40):
            x0, y0 = geom.polar(c + 10, c + 1, 9, 9, a - 90, 1.0)
            x1, y1 = geom.polar(c + 10, c + 1, 12, 12, a - 90, 1.0)
            out.append(el("path", d=poly_d([(x0, y0), (x1, y1)], False), stroke=S.ACCENT, stroke_width=1.4,
                          stroke_linecap="round"))
    elif pose == "stunned":
        # Upright and still, stars circling the helmet.
        out.append(shadow(c, c + 1.5, 10, 10))
        out += skate(c + 1, c + 4.5, 0)
        out += skate(c + 1, c - 4.5, 0)
        out += arm([(c - 1, c - 7), (c - 3, c - 11), (c - 1, c - 14)], sleeve)
        out += arm([(c - 1, c + 7), (c - 3, c + 11), (c - 1, c + 14)], sleeve)
        out.append(hand(c - 1, c - 14))
        out.append(hand(c - 1, c + 14))
        out += jersey(c - 1, c, 0, colour, referee)
        out += helmet(c, c, role, deep if role != "jammer" else colour, referee=referee)
        out.append(el("ellipse", cx=c, cy=c, rx=10, ry=10, fill="none", stroke=S.ACCENT, stroke_width=1.4,
                      stroke_dasharray="2.5 2"))
        for a in (-60, 60, 180):
            x, y = geom.polar(c, c, 10, 10, a)
            out.append(P.star(x, y, 4.6, S.ACCENT, SW * 0.8))
    elif pose == "box":
        # Sitting on the penalty bench: the bench behind, knees and skates in front.
        out.append(el("rect", x=c - 13, y=c - 13, width=9, height=26, rx=2.5, fill=S.NEUTRAL, stroke=S.INK,
                      stroke_width=SW))
        out.append(el("path", d=poly_d([(c - 8.5, c - 11), (c - 8.5, c + 11)], False), stroke=S.INK,
                      stroke_width=0.7, stroke_opacity=0.5))
        out += P.limb([(c - 4, c - 3.5), (c + 4, c - 3.5)], 3.8, S.darker(colour, 0.3) if not referee else S.INK, SW * 0.8)
        out += P.limb([(c - 4, c + 3.5), (c + 4, c + 3.5)], 3.8, S.darker(colour, 0.3) if not referee else S.INK, SW * 0.8)
        out += skate(c + 7, c - 4, 0)
        out += skate(c + 7, c + 4, 0)
        out += arm([(c - 6, c - 7), (c - 1, c - 8), (c + 2.5, c - 4)], sleeve)
        out += arm([(c - 6, c + 7), (c - 1, c + 8), (c + 2.5, c + 4)], sleeve)
        out.append(hand(c + 2.5, c - 4))
        out.append(hand(c + 2.5, c + 4))
        out += jersey(c - 6, c, 0, colour, referee)
        out += helmet(c - 5, c, role, deep if role != "jammer" else colour, referee=referee)
        # The box's clock: the time being served.
        out.append(el("circle", cx=c + 11, cy=c - 11, r=4.6, fill=S.WHITE, stroke=S.INK, stroke_width=SW))
        out.append(el("path", d=poly_d([(c + 11, c - 14), (c + 11, c - 11), (c + 13.2, c - 10)], False), stroke=S.INK,
                      stroke_width=1.1, stroke_linecap="round", fill="none"))
    elif pose == "side":
        # Crossing over: shoulders turned into the curve, one skate over the other.
        out.append(shadow(c, c + 1.5, 11, 10))
        out += skate(c + 5, c - 2.5, 25)
        out += skate(c - 4, c + 3.5, 25)
        out += arm([(c - 3, c - 6), (c + 2, c - 11), (c + 7, c - 12)], sleeve)
        out += arm([(c + 1, c + 6), (c - 3, c + 11), (c - 8, c + 12)], sleeve)
        out.append(hand(c + 7, c - 12))
        out.append(hand(c - 8, c + 12))
        out += jersey(c - 1, c, 35, colour, referee)
        out += helmet(c + 0.5, c, role, deep if role != "jammer" else colour, angle=35, referee=referee)
    elif pose == "sprint":
        # Low and forward, arms swung back, the air streaming past.
        out.append(shadow(c + 2, c + 1.5, 12, 9))
        for dy in (-7, 0, 7):
            out.append(el("path", d=poly_d([(c - 17, c + dy), (c - 10, c + dy)], False), stroke=S.WHITE,
                          stroke_width=1.3, stroke_linecap="round", stroke_opacity=0.75))
        out += skate(c + 8, c + 4.5, 0)
        out += skate(c - 4, c - 4.5, 0)
        out += arm([(c - 1, c - 7), (c - 7, c - 9), (c - 12, c - 7)], sleeve)
        out += arm([(c - 1, c + 7), (c - 7, c + 9), (c - 12, c + 7)], sleeve)
        out.append(hand(c - 12, c - 7))
        out.append(hand(c - 12, c + 7))
        out += jersey(c + 1.5, c, 0, colour, referee)
        out += helmet(c + 5, c, role, deep if role != "jammer" else colour, referee=referee)
    elif pose == "tired":
        # Bent over, hands on the knees, sweat dropping off the helmet.
        out.append(shadow(c, c + 1.5, 10, 10))
        out += skate(c - 2, c + 5, 0)
        out += skate(c - 2, c - 5, 0)
        out += arm([(c - 2, c - 6), (c + 3, c - 7.5), (c + 6, c - 4.5)], sleeve)
        out += arm([(c - 2, c + 6), (c + 3, c + 7.5), (c + 6, c + 4.5)], sleeve)
        out.append(hand(c + 6, c - 4.5))
        out.append(hand(c + 6, c + 4.5))
        out += jersey(c - 2, c, 0, colour, referee)
        out += helmet(c + 3.5, c, role, deep if role != "jammer" else colour, referee=referee)
        for x, y in ((c + 11, c - 9), (c + 13, c + 2), (c + 9.5, c + 10)):
            out.append(el("path", d=f"M{num(x)} {num(y - 2.6)} Q{num(x + 1.8)} {num(y)} {num(x)} {num(y + 1.4)} "
                                    f"Q{num(x - 1.8)} {num(y)} {num(x)} {num(y - 2.6)}Z",
                          fill=S.CALM, stroke=S.INK, stroke_width=SW * 0.5))
    elif pose == "jump":
        # Off the ground: the shadow left behind and small, skates tucked, arms out for balance.
        out.append(shadow(c - 3, c + 5, 7, 6))
        out += skate(c + 2, c + 3, 0)
        out += skate(c + 2, c - 3, 0)
        out += arm([(c - 1, c - 7), (c + 1, c - 12.5), (c + 5, c - 15)], sleeve)
        out += arm([(c - 1, c + 7), (c + 1, c + 12.5), (c + 5, c + 15)], sleeve)
        out.append(hand(c + 5, c - 15))
        out.append(hand(c + 5, c + 15))
        out += jersey(c - 1, c, 0, colour, referee)
        out += helmet(c + 1, c, role, deep if role != "jammer" else colour, referee=referee)
    elif pose == "brace":
        # Low with both arms out sideways: linked with her mates in a wall, or shouldering a guard.
        out.append(shadow(c, c + 1.5, 11, 13))
        out += skate(c + 3, c + 6, 10)
        out += skate(c + 3, c - 6, -10)
        out += arm([(c - 1, c - 7), (c - 1, c - 12), (c + 1, c - 16)], sleeve)
        out += arm([(c - 1, c + 7), (c - 1, c + 12), (c + 1, c + 16)], sleeve)
        out.append(hand(c + 1, c - 16))
        out.append(hand(c + 1, c + 16))
        out += jersey(c - 1, c, 0, colour, referee)
        out += helmet(c + 0.5, c, role, deep if role != "jammer" else colour, referee=referee)
    elif pose == "greet":
        # One arm up high, waving.
        out.append(shadow(c, c + 1.5, 11, 10))
        out += skate(c + 5, c + 4, 0)
        out += skate(c - 4, c - 3.5, 0)
        out += arm([(c, c - 7), (c + 6, c - 11), (c + 12, c - 13)], sleeve)
        out += arm([(c - 1, c + 7), (c - 5, c + 9), (c - 8, c + 7)], sleeve)
        out.append(hand(c + 12, c - 13))
        out.append(hand(c - 8, c + 7))
        for a in (-30, 0, 30):
            x0, y0 = geom.polar(c + 12, c - 13, 3.5, 3.5, a - 45, 1.0)
            x1, y1 = geom.polar(c + 12, c - 13, 5.5, 5.5, a - 45, 1.0)
            out.append(el("path", d=poly_d([(x0, y0), (x1, y1)], False), stroke=S.ACCENT, stroke_width=1.2,
                          stroke_linecap="round"))
        out += jersey(c - 1, c, 0, colour, referee)
        out += helmet(c, c, role, deep if role != "jammer" else colour, referee=referee)
    elif pose == "pointing":
        out.append(shadow(c, c + 1.5, 11, 10))
        out += skate(c + 2, c + 4.5, 0)
        out += skate(c - 2, c - 4.5, 0)
        out += arm([(c, c - 7), (c + 8, c - 9), (c + 14, c - 10)], sleeve)
        out += arm([(c - 1, c + 7), (c - 5, c + 9), (c - 7, c + 6)], sleeve)
        out.append(hand(c + 14, c - 10))
        out.append(hand(c - 7, c + 6))
        out += jersey(c - 1, c, 0, colour, referee)
        out += helmet(c, c, role, colour, referee=referee)
    else:
        raise ValueError(pose)
    return out


def skater_base():
    """The disc under a skater's skates: white, so the game's tint (dark, or green for a pointing
    referee) is all of its colour."""
    w, h = S.SKATER_BASE
    return [el("ellipse", cx=w / 2, cy=h / 2, rx=w / 2 - 5, ry=h / 2 - 5, fill=S.TINTABLE, fill_opacity=0.5)]


def fx_bomb():
    """The burst of a bomb call over the pivot."""
    w, h = S.FX_BOMB
    cx, cy = w / 2, h / 2
    return [P.polygon(P.star_points(cx, cy, w / 2 - 2, w / 4, n=9, rotation=-90), S.ACCENT_DEEP, S.STROKE),
            P.polygon(P.star_points(cx, cy, w / 3, w / 6, n=9, rotation=-70), S.ACCENT, S.STROKE_FINE),
            el("circle", cx=cx, cy=cy, r=3.2, fill=S.WHITE, stroke=S.INK, stroke_width=S.STROKE_FINE)]


def marker_lead():
    w, h = S.MARKER_LEAD
    cx, cy = w / 2, h / 2 - 1
    return [P.disc(cx, cy, 11.5, S.INK, stroke_width=S.STROKE, ring=(S.ACCENT, 2.4)),
            P.star(cx, cy + 0.5, 8.2, S.ACCENT, S.STROKE * 0.7)]


def marker_lead_ring():
    """The ring under the lead jammer's skates: she reads as the leader wherever she is on the track."""
    w, h = S.MARKER_LEAD_RING
    cx, cy, r = w / 2, h / 2, w / 2 - 4
    return [el("circle", cx=cx, cy=cy, r=r, fill=S.ACCENT, fill_opacity=0.22, stroke=S.INK, stroke_width=6.5),
            el("circle", cx=cx, cy=cy, r=r, fill="none", stroke=S.ACCENT, stroke_width=3.6)]


def marker_pack():
    w, h = S.MARKER_PACK
    return [el("rect", x=2, y=2, width=w - 4, height=h - 4, rx=(h - 4) / 2, fill=S.PANEL, fill_opacity=0.16,
               stroke=S.PANEL, stroke_width=2, stroke_dasharray="7 5"),
            el("path", d=poly_d([(w / 2 - 6, h / 2 - 6), (w / 2, h / 2), (w / 2 - 6, h / 2 + 6)], False), fill="none",
               stroke=S.PANEL, stroke_width=2.4, stroke_linecap="round", stroke_linejoin="round", stroke_opacity=0.7),
            el("path", d=poly_d([(w / 2 + 2, h / 2 - 6), (w / 2 + 8, h / 2), (w / 2 + 2, h / 2 + 6)], False), fill="none",
               stroke=S.PANEL, stroke_width=2.4, stroke_linecap="round", stroke_linejoin="round", stroke_opacity=0.7)]


def pictures():
    from .catalog import Picture
    out = []
    for team in TEAMS:
        for role in ROLES:
            for pose in POSES:
                out.append(Picture(f"match/{team}_{role}_{pose}", S.SKATER,
                                   lambda t=team, r=role, p=pose: skater(t, r, p), "match"))
    for pose in ["skating", "pointing", "down"]:
        out.append(Picture(f"match/referee_{pose}", S.SKATER, lambda p=pose: skater("referee", "referee", p), "match"))
    out.append(Picture("match/base", S.SKATER_BASE, skater_base, "match"))
    out.append(Picture("match/fx_bomb", S.FX_BOMB, fx_bomb, "match"))
    out.append(Picture("match/marker_lead", S.MARKER_LEAD, marker_lead, "match"))
    out.append(Picture("match/marker_lead_ring", S.MARKER_LEAD_RING, marker_lead_ring, "match"))
    out.append(Picture("match/marker_pack", S.MARKER_PACK, marker_pack, "match"))
    return out
