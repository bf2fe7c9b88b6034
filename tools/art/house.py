"""House figures: the cast seen from the side, facing right (the game flips a sprite to face
left), standing and in two walking frames. Every figure stands with its feet on the same ground
line near the bottom edge, so characters of different heights line up in a room."""
import math

from . import geom
from . import shapes as P
from . import style as S
from .svg import el, g, num, poly_d, smooth_d

GROUND = 87.0          # where the soles touch
HIP = (18.0, 55.0)
SHOULDER = (18.5, 32.0)
HEAD = (19.5, 17.0)
HEAD_R = 10.0
THIGH, SHIN = 15.2, 15.2
UPPER_ARM, FOREARM = 11.0, 10.5
SW = S.STROKE * 0.8   # outlines at house size
LEG_W, ARM_W = 5.6, 4.2

# Foot and hand targets per frame: (near foot, far foot, near hand, far hand, bob, lean).
FRAMES = {
    "stand": ((20.5, 85.0), (16.5, 85.0), (18.5, 53.5), (17.0, 53.0), 0.0, 0.0),
    "walk1": ((26.5, 85.0), (10.0, 83.5), (11.0, 49.5), (26.0, 48.5), 0.8, 1.0),
    "walk2": ((10.0, 83.5), (26.5, 85.0), (26.0, 48.5), (11.0, 49.5), 0.8, 1.0),
}


def _union(shapes_fn, fill, sw=SW):
    """Shapes outlined as one silhouette: the ink layer (fill and a wide stroke), then the fill."""
    return [shapes_fn(fill=S.INK, stroke=S.INK, stroke_width=2 * sw), shapes_fn(fill=fill, stroke=None, stroke_width=None)]


def shoe(ankle, colour, angle=0.0):
    ax, ay = ankle
    local = [(-2.6, -1.6), (2.0, -1.8), (5.8, 0.2), (6.2, 1.9), (-2.8, 1.9)]
    a = math.radians(angle)
    pts = [(ax + x * math.cos(a) - y * math.sin(a), ay + x * math.sin(a) + y * math.cos(a)) for x, y in local]
    return P.blob(pts, colour, SW, tension=0.35)


def leg(hip, foot, trousers, shoes, far):
    tone = S.darker(trousers, 0.22) if far else trousers
    k = geom.knee(hip, foot, THIGH, SHIN, forward=1)
    lifted = foot[1] < 84.5
    return [P.limb([hip, k, foot], LEG_W, tone, SW),
            shoe(foot, S.darker(shoes, 0.2) if far else shoes, angle=28 if lifted else 0)]


def arm(shoulder, hand, sleeve, skin, far):
    tone = S.darker(sleeve, 0.22) if far else sleeve
    e = geom.knee(shoulder, hand, UPPER_ARM, FOREARM, forward=-1)
    return [P.limb([shoulder, e, hand], ARM_W, tone, SW),
            el("circle", cx=hand[0], cy=hand[1], r=2.5, fill=S.darker(skin, 0.15) if far else skin, stroke=S.INK,
               stroke_width=SW)]


def torso(c, lean):
    w = 6.6 * c.build
    x = HIP[0]
    pts = [(x - w, 55.5), (x - w - 0.4, 44), (x - w + 0.6, 30.5), (x - 1 + lean, 27.5), (x + 2 + lean, 27.5),
           (x + w + 0.6 + lean, 31), (x + w + 0.8 + lean * 0.5, 42), (x + w, 55.5)]
    out = []
    if "hoodie" in c.extras:
        out.append(P.blob([(x - w + 0.5, 33), (x - w - 2, 27), (x - 3, 25), (x + 1, 28.5)], S.darker(c.top, 0.15), SW))
    out.append(P.blob(pts, c.top, SW, tension=0.3))
    # The waistband and the top of the trousers.
    out.append(P.blob([(x - w - 0.2, 51), (x + w + 0.2, 51), (x + w + 0.4, 58), (x - w - 0.4, 58)], c.bottom, SW,
                      tension=0.2))
    if c.id in ("dera", "zidevize", "duvodo", "zaze", "zarezu"):
        out.append(el("path", d=poly_d([(x - w + 0.8, 36), (x + w + 0.5 + lean * 0.6, 36)], False), stroke=S.PANEL,
                      stroke_width=2.2))
    if "collar" in c.extras:
        out.append(P.polygon([(x + 1 + lean, 27.2), (x + 5 + lean, 28.6), (x + 2 + lean, 31.5)], S.WHITE, SW * 0.8))
    if "whistle" in c.extras:
        out.append(el("path", d=poly_d([(x + 1 + lean, 28), (x + 4.5 + lean, 36.5)], False), stroke=S.ACCENT_DEEP,
                      stroke_width=1.0))
        out.append(el("rect", x=x + 3.6 + lean, y=35.6, width=4.2, height=2.8, rx=1.2, fill="#C9CDD3", stroke=S.INK,
                      stroke_width=SW * 0.8))
    return out


# ---- heads ------------------------------------------------------------------------------------


CAP, CAP_BRIM = S.HOME, S.HOME_DEEP  # the coach's cap is the home team's


def hp(cx, cy, a, f):
    return geom.polar(cx, cy, HEAD_R, HEAD_R, a, f)


def hair_side(c, cx, cy):
    """(behind the head, over the head) pieces of the hair, side view facing right."""
    col = c.hair
    st = c.hair_style
    q = lambda a, f: hp(cx, cy, a, f)
    back, front = [], []
    if st == "long":
        front.append(P.blob([q(-30, 0.98), q(-70, 1.15), q(-120, 1.16), q(-165, 1.14), (cx - 11.5, cy + 8),
                             (cx - 11, cy + 19), (cx - 6.5, cy + 20), (cx - 5.5, cy + 8), q(150, 0.45),
                             q(-150, 0.45), q(-60, 0.78), q(-20, 0.9)], col, SW))
    elif st == "bob":
        front.append(P.blob([q(-22, 1.0), q(-70, 1.15), q(-120, 1.16), q(-170, 1.13), q(150, 1.12), q(120, 1.02),
                             q(125, 0.7), q(160, 0.45), q(-150, 0.45), q(-60, 0.75), q(-18, 0.86)], col, SW))
    elif st == "afro":
        cloud = []
        for i in range(16):
            a = -35 - i * 195 / 15
            cloud.append(geom.polar(cx - 2.5, cy - 4, HEAD_R * 1.35, HEAD_R * 1.3, a, 1.0 if i % 2 else 1.08))
        front.append(P.blob(cloud + [q(130, 0.72), q(175, 0.4), q(-140, 0.42), q(-60, 0.8)], col, SW, tension=0.55))
    elif st == "braids":
        back.extend(P.limb([q(165, 0.95), (cx - 11, cy + 10), (cx - 10, cy + 19)], 3.8, col, SW))
        back.append(el("circle", cx=cx - 10, cy=cy + 20.5, r=1.8, fill=S.CALM, stroke=S.INK, stroke_width=SW))
        front.append(P.blob([q(-25, 1.0), q(-70, 1.12), q(-120, 1.13), q(-170, 1.1), q(150, 1.0), q(145, 0.7),
                             q(175, 0.4), q(-150, 0.45), q(-60, 0.72), q(-22, 0.86)], col, SW))
        front.append(el("path", d=smooth_d([q(-35, 1.02), q(-75, 1.13), q(-115, 1.13)], False), fill="none",
                        stroke=S.CALM, stroke_width=2.2, stroke_linecap="round"))
    elif st == "mohawk":
        front.append(P.polygon([q(-40, 1.0), q(-52, 1.42), q(-68, 1.25), q(-82, 1.62), q(-98, 1.35), q(-115, 1.62),
                                q(-130, 1.3), q(-148, 1.42), q(-160, 1.05), q(-100, 0.92)], col, SW))
        front.append(el("path", d=smooth_d([q(-150, 0.9), q(170, 0.92), q(140, 0.75), q(-170, 0.55)], True),
                        fill=S.INK, fill_opacity=0.2))
    elif st == "bun":
        back.append(el("circle", cx=hp(cx, cy, -150, 1.2)[0], cy=hp(cx, cy, -150, 1.2)[1], r=4.2, fill=col,
                       stroke=S.INK, stroke_width=SW))
        front.append(P.blob([q(-30, 1.0), q(-70, 1.12), q(-120, 1.13), q(-170, 1.1), q(150, 1.0), q(145, 0.7),
                             q(175, 0.4), q(-150, 0.45), q(-60, 0.75)], col, SW))
    elif st == "quiff":
        front.append(P.blob([q(-15, 1.0), (cx + 10.5, cy - 9), (cx + 7, cy - 14), q(-100, 1.35), q(-140, 1.16),
                             q(-175, 1.1), q(150, 1.0), q(145, 0.7), q(175, 0.4), q(-150, 0.45), q(-60, 0.7)], col, SW))
    elif st == "cap":
        front.append(P.blob([q(175, 1.04), q(150, 1.0), q(140, 0.72), q(175, 0.5)], col, SW))
        front.append(P.blob([q(-20, 1.04), q(-55, 1.14), q(-95, 1.17), q(-140, 1.14), q(-178, 1.06), q(-165, 0.6),
                             q(-45, 0.62)], CAP, SW, tension=0.4))
        front.append(P.polygon([q(-22, 1.0), (cx + HEAD_R + 6, cy - 3.6), (cx + HEAD_R + 5.6, cy - 1.8),
                                q(-8, 1.04)], CAP_BRIM, SW))
    else:  # short
        front.append(P.blob([q(-25, 1.0), q(-70, 1.14), q(-120, 1.14), q(-170, 1.1), q(150, 1.02), q(145, 0.72),
                             q(175, 0.45), q(-150, 0.45), q(-60, 0.75), q(-22, 0.88)], col, SW))
    return back, front


def head(c, cx, cy):
    q = lambda a, f: hp(cx, cy, a, f)
    back, front = hair_side(c, cx, cy)
    nose = q(8, 0.98)

    def skull(fill, stroke, stroke_width):
        return g(el("circle", cx=cx, cy=cy, r=HEAD_R, fill=fill, stroke=stroke, stroke_width=stroke_width),
                 el("circle", cx=nose[0], cy=nose[1], r=2.1, fill=fill, stroke=stroke, stroke_width=stroke_width),
                 el("circle", cx=cx + 2, cy=cy + HEAD_R * 0.7, r=HEAD_R * 0.55, fill=fill, stroke=stroke,
                    stroke_width=stroke_width))

    out = [back, _union(skull, c.skin)]
    ex, ey = q(-12, 0.55)
    out.append(el("circle", cx=q(28, 0.55)[0], cy=q(28, 0.55)[1], r=2.2, fill="#E8577E", fill_opacity=0.3))
    if "freckles" in c.extras:
        for dx, dy in ((-0.8, 0.2), (0.9, -0.4), (0.6, 1.0)):
            out.append(el("circle", cx=q(30, 0.5)[0] + dx, cy=q(30, 0.5)[1] + dy, r=0.45, fill=S.darker(c.skin, 0.3)))
    if "beard" in c.extras:
        out.append(P.blob([q(125, 0.88), q(95, 1.13), q(50, 1.12), q(24, 1.02), q(14, 0.78), q(40, 0.62),
                           q(80, 0.55), q(120, 0.6)], c.hair, SW, tension=0.45))
    # Ear, eye, brow, mouth.
    ear = q(160, 0.18)
    out.append(el("ellipse", cx=ear[0], cy=ear[1] + 1, rx=2.2, ry=2.8, fill=c.skin, stroke=S.INK, stroke_width=SW))
    if "earrings" in c.extras:
        out.append(el("circle", cx=ear[0], cy=ear[1] + 4.4, r=1.0, fill=S.ACCENT, stroke=S.INK, stroke_width=0.5))
    out.append(el("ellipse", cx=ex, cy=ey, rx=1.15, ry=1.6, fill=S.INK))
    mouth = [q(38, 0.8), q(30, 0.88)]
    out.append(el("path", d=poly_d([mouth[0], mouth[1]], False), stroke=S.INK, stroke_width=0.9, stroke_linecap="round"))
    out.append(front)
    out.append(el("path", d=poly_d([(ex - 1.6, ey - 3.3), (ex + 1.8, ey - 3.6)], False), stroke=S.darker(c.hair, 0.35),
                  stroke_width=1.2, stroke_linecap="round"))
    if "glasses" in c.extras:
        out.append(el("rect", x=ex - 2.6, y=ey - 2.4, width=5.4, height=4.6, rx=1.6, fill=S.WHITE, fill_opacity=0.3,
                      stroke=S.INK, stroke_width=0.9))
        out.append(el("path", d=poly_d([(ex - 2.6, ey - 0.8), (ear[0] + 1.5, ear[1] - 0.5)], False), stroke=S.INK,
                      stroke_width=0.8))
    if "sunglasses" in c.extras:
        sx, sy = q(-62, 1.12)
        out.append(el("rect", x=sx - 3, y=sy - 1.3, width=6.5, height=3, rx=1.3, fill=S.INK,
                      transform=f"rotate(-20 {num(sx)} {num(sy)})"))
    return out


def figure(c, frame):
    near_foot, far_foot, near_hand, far_hand, bob, lean = FRAMES[frame]
    hip = (HIP[0], HIP[1] + bob)
    shoulder = (SHOULDER[0] + lean, SHOULDER[1] + bob)
    out = [arm((shoulder[0] - 1.5, shoulder[1]), far_hand, c.top, c.skin, True),
           leg((hip[0] - 1, hip[1]), far_foot, c.bottom, c.shoes, True),
           leg((hip[0] + 1, hip[1]), near_foot, c.bottom, c.shoes, False),
           g(torso(c, lean), transform=f"translate(0 {num(bob)})"),
           head(c, HEAD[0] + lean, HEAD[1] + bob),
           arm(shoulder, near_hand, c.top, c.skin, False)]
    return out


# ---- the cat ----------------------------------------------------------------------------------

CAT_FRAMES = {
    # front paws, back paws (x of near, far), tail tip, bob
    "stand": ((25.5, 23.5), (10.5, 8.5), (4.5, 58.0), 0.0),
    "walk1": ((28.0, 21.5), (7.5, 12.0), (3.0, 60.5), 0.5),
    "walk2": ((21.5, 28.0), (12.0, 7.5), (6.5, 57.5), 0.5),
}


def cat(c, frame):
    fur, stripes = c.skin, c.hair
    (fn, ff), (bn, bf), tail, bob = CAT_FRAMES[frame]
    y = 74.0 + bob
    out = []
    far = S.darker(fur, 0.22)
    out += P.limb([(9, y - 1), (5, y - 8), tail], 3.6, fur, SW)
    out += P.limb([(23, y + 2), (ff, 86)], 3.4, far, SW)
    out += P.limb([(11, y + 2), (bf, 86)], 3.4, far, SW)
    out.append(P.blob([(6.5, y + 3), (7.5, y - 4.5), (16, y - 6), (25, y - 5), (28, y + 1), (24, y + 6.5),
                       (12, y + 6.5)], fur, SW, tension=0.45))
    for sx in (12, 16, 20):
        out.append(el("path", d=poly_d([(sx, y - 5.5), (sx - 1, y - 1)], False), stroke=stripes, stroke_width=1.6,
                      stroke_linecap="round"))
    out += P.limb([(24, y + 2), (fn, 86)], 3.4, fur, SW)
    out += P.limb([(12, y + 2), (bn, 86)], 3.4, fur, SW)
    hx, hy = 28.0, y - 7.5
    out.append(P.polygon([(hx - 4.5, hy - 3), (hx - 3.5, hy - 9.5), (hx + 0.5, hy - 4.5)], fur, SW))
    out.append(P.polygon([(hx + 0.5, hy - 4.5), (hx + 3.5, hy - 9.8), (hx + 5, hy - 2.5)], fur, SW))
    out.append(el("circle", cx=hx, cy=hy, r=5.6, fill=fur, stroke=S.INK, stroke_width=SW))
    out.append(el("ellipse", cx=hx + 3.6, cy=hy + 2.2, rx=2.6, ry=2.0, fill=S.WHITE))
    out.append(el("circle", cx=hx + 5.4, cy=hy + 1.0, r=0.9, fill="#E07A86"))
    out.append(el("ellipse", cx=hx + 2.2, cy=hy - 1.2, rx=0.9, ry=1.4, fill=S.INK))
    out.append(el("path", d=poly_d([(hx + 4, hy + 2.4), (hx + 8.5, hy + 1.6)], False), stroke=S.INK, stroke_width=0.45))
    out.append(el("path", d=poly_d([(hx + 4, hy + 3.0), (hx + 8.3, hy + 3.6)], False), stroke=S.INK, stroke_width=0.45))
    return out


def house_figure(c, frame):
    w, h = S.HOUSE_FIGURE
    shadow = el("ellipse", cx=18 if c.hair_style != "cat" else 17, cy=GROUND, rx=11 if c.hair_style != "cat" else 13,
                ry=2.2, fill=S.SHADOW_COLOR, fill_opacity=S.SHADOW_OPACITY)
    if c.hair_style == "cat":
        return [shadow, cat(c, frame)]
    s = c.height
    body = g(figure(c, frame), transform=f"translate({num(18 * (1 - s))} {num(GROUND * (1 - s))}) scale({num(s)})")
    return [shadow, body]
