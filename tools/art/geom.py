"""Plane geometry for the drawings: polar points around a head, smooth outlines flattened to
polygons, and clipping to a convex shape (the game's loader has no clip paths, so a round
avatar or a card edge is cut here, in the numbers)."""
import math


def polar(cx, cy, rx, ry, angle, f=1.0):
    """The point at `angle` degrees (0 = right, -90 = up) and `f` times the radii of an ellipse."""
    a = math.radians(angle)
    return (cx + rx * f * math.cos(a), cy + ry * f * math.sin(a))


def ring(cx, cy, rx, ry, n=48, start=0):
    return [polar(cx, cy, rx, ry, start + 360 * i / n) for i in range(n)]


def bezier_segments(points, closed=True, tension=0.5):
    """The cubic Béziers (start, control 1, control 2, end) of the Catmull-Rom curve through points."""
    n = len(points)
    count = n if closed else n - 1
    for i in range(count):
        p0 = points[(i - 1) % n] if (closed or i > 0) else points[i]
        p1 = points[i]
        p2 = points[(i + 1) % n]
        p3 = points[(i + 2) % n] if (closed or i + 2 < n) else p2
        k = tension / 3
        c1 = (p1[0] + (p2[0] - p0[0]) * k, p1[1] + (p2[1] - p0[1]) * k)
        c2 = (p2[0] - (p3[0] - p1[0]) * k, p2[1] - (p3[1] - p1[1]) * k)
        yield p1, c1, c2, p2


def flatten(points, closed=True, tension=0.5, steps=8):
    """The smooth curve that svg.smooth_d draws, as a polygon."""
    if len(points) < 3:
        return list(points)
    out = []
    for p1, c1, c2, p2 in bezier_segments(points, closed, tension):
        for s in range(steps):
            t = s / steps
            u = 1 - t
            out.append((u ** 3 * p1[0] + 3 * u * u * t * c1[0] + 3 * u * t * t * c2[0] + t ** 3 * p2[0],
                        u ** 3 * p1[1] + 3 * u * u * t * c1[1] + 3 * u * t * t * c2[1] + t ** 3 * p2[1]))
    if not closed:
        out.append(points[-1])
    return out


def _inside(p, a, b):
    return (b[0] - a[0]) * (p[1] - a[1]) - (b[1] - a[1]) * (p[0] - a[0]) >= 0


def _cross(p1, p2, a, b):
    dx, dy = p2[0] - p1[0], p2[1] - p1[1]
    ex, ey = b[0] - a[0], b[1] - a[1]
    den = dx * ey - dy * ex
    if abs(den) < 1e-12:
        return p2
    t = ((a[0] - p1[0]) * ey - (a[1] - p1[1]) * ex) / den
    return (p1[0] + t * dx, p1[1] + t * dy)


def _area(poly):
    return sum(a[0] * b[1] - b[0] * a[1] for a, b in zip(poly, poly[1:] + poly[:1])) / 2


def clip_convex(poly, clip):
    """Sutherland-Hodgman: the part of `poly` inside the convex polygon `clip` (either winding)."""
    clip = list(clip)
    if _area(clip) < 0:
        clip.reverse()
    out = list(poly)
    for i in range(len(clip)):
        a, b = clip[i], clip[(i + 1) % len(clip)]
        src, out = out, []
        if not src:
            break
        prev = src[-1]
        for cur in src:
            if _inside(cur, a, b):
                if not _inside(prev, a, b):
                    out.append(_cross(prev, cur, a, b))
                out.append(cur)
            elif _inside(prev, a, b):
                out.append(_cross(prev, cur, a, b))
            prev = cur
    return out


def circle_clip(cx, cy, r, n=96):
    return ring(cx, cy, r, r, n)


def rect_clip(x, y, w, h):
    return [(x, y), (x + w, y), (x + w, y + h), (x, y + h)]


def knee(hip, foot, l1, l2, forward=1):
    """Where a two-part limb bends: the knee (or elbow) between hip and foot, on the `forward`
    side (+1: towards +x of the limb's direction of travel)."""
    dx, dy = foot[0] - hip[0], foot[1] - hip[1]
    d = math.hypot(dx, dy)
    d = min(d, l1 + l2 - 1e-6)
    if d < 1e-6:
        return hip
    a = (l1 * l1 - l2 * l2 + d * d) / (2 * d)
    h = math.sqrt(max(l1 * l1 - a * a, 0))
    ux, uy = dx / d, dy / d
    mx, my = hip[0] + a * ux, hip[1] + a * uy
    # The perpendicular that points to +x when the limb hangs down.
    px, py = -uy, ux
    if px * forward < 0 or (px == 0 and forward < 0):
        px, py = -px, -py
    return (mx + h * px, my + h * py)
