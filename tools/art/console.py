"""The debug console's pictures (debug_console/...): the toolbar's strip, toggles and buttons,
the list's row and selection frame, the scrollbar, the popup and details buttons, and the white
glyphs it tints (log kinds, toggles, jump arrows, OK, cancel, mail). Tiles that the console tints
or slices are pure white (`TINTABLE`); buttons carry the palette's colours with ink outlines."""

from . import shapes as P
from . import style as S
from .svg import el, num, poly_d

SW = S.STROKE_BOLD


def rounded(x, y, w, h, r, fill, stroke=S.INK, width=SW, **extra):
    return el("rect", x=x, y=y, width=w, height=h, rx=r, fill=fill, stroke=stroke, stroke_width=width, **extra)


# ---- tiles the console slices and tints --------------------------------------------------------

def square_white():
    return [el("rect", x=0, y=0, width=8, height=8, fill=S.TINTABLE)]


def square_white_curved():
    return [el("rect", x=0, y=0, width=32, height=32, rx=6, fill=S.TINTABLE)]


def square_white_empty_curved():
    return [el("rect", x=1, y=1, width=30, height=30, rx=5, fill="none", stroke=S.TINTABLE, stroke_width=2)]


def log_bg():
    # A row, tinted grey by the console; its lower edge a shade darker so rows read apart.
    return [el("rect", x=0, y=0, width=16, height=16, fill=S.TINTABLE),
            el("rect", x=0, y=15, width=16, height=1, fill="#D0D0D0")]


def log_selected(size, line):
    half = line / 2
    return [el("rect", x=half, y=half, width=size - line, height=size - line, rx=line * 1.5, fill="none",
               stroke=S.TINTABLE, stroke_width=line)]


def scrollbar_bg():
    return [rounded(1, 1, 30, 30, 6, S.INK, stroke="none", width=0, fill_opacity=0.55)]


def scrollbar_thumb():
    return [rounded(2, 2, 28, 28, 6, S.NEUTRAL, width=1.5)]


def toolbar_bg():
    return [el("rect", x=0, y=0, width=32, height=32, fill=S.BACKGROUND),
            el("rect", x=0, y=30, width=32, height=2, fill=S.ACCENT_DEEP)]


def toolbar_toggle(on, hover):
    fill = S.BACKGROUND_LIGHT if on else S.BACKGROUND
    if hover:
        fill = S.lighter(fill, 0.12)
    out = [rounded(1.5, 1.5, 29, 29, 6, fill, width=1.5)]
    if on:
        out.append(el("rect", x=6, y=26, width=20, height=3, rx=1.5, fill=S.ACCENT))
    return out


# ---- buttons ------------------------------------------------------------------------------------

def shadowed_rect(x, y, w, h, r, fill):
    """A flat card: its shadow (the same shape moved down, ink, see-through), then the card."""
    dx, dy = S.SHADOW_OFFSET
    return [el("rect", x=x + dx, y=y + dy, width=w, height=h, rx=r, fill=S.SHADOW_COLOR,
               fill_opacity=S.SHADOW_OPACITY),
            rounded(x, y, w, h, r, fill)]


def toolbar_button(colour, glyph, hover):
    fill = S.lighter(colour, 0.25) if hover else colour
    return shadowed_rect(4, 2, 56, 56, S.RADIUS_CARD, fill) + glyph


def g_cross(cx, cy, r, colour=S.PANEL, width=7):
    d = poly_d([(cx - r, cy - r), (cx + r, cy + r)], False) + " " + poly_d([(cx + r, cy - r), (cx - r, cy + r)], False)
    return [el("path", d=d, fill="none", stroke=S.INK, stroke_width=width + 2 * S.STROKE, stroke_linecap="round"),
            el("path", d=d, fill="none", stroke=colour, stroke_width=width, stroke_linecap="round")]


def g_pause(cx, cy):
    return [rounded(cx - 10, cy - 12, 7, 24, 2, S.PANEL, width=S.STROKE),
            rounded(cx + 3, cy - 12, 7, 24, 2, S.PANEL, width=S.STROKE)]


def g_play(cx, cy):
    return [P.polygon([(cx - 8, cy - 13), (cx + 12, cy), (cx - 8, cy + 13)], S.PANEL, S.STROKE)]


def g_bin(cx, cy):
    return [rounded(cx - 11, cy - 11, 22, 4, 1.5, S.PANEL, width=S.STROKE),
            rounded(cx - 4, cy - 15, 8, 4, 1.5, S.PANEL, width=S.STROKE),
            P.polygon([(cx - 9, cy - 6), (cx + 9, cy - 6), (cx + 7, cy + 14), (cx - 7, cy + 14)], S.PANEL, S.STROKE),
            el("path", d=poly_d([(cx - 3, cy - 2), (cx - 3, cy + 10)], False) + " "
               + poly_d([(cx + 3, cy - 2), (cx + 3, cy + 10)], False), stroke=S.INK, stroke_width=1.5,
               stroke_linecap="round")]


def g_sheets(cx, cy, colour):
    return [rounded(cx - 12, cy - 14, 18, 22, 3, S.WHITE, width=S.STROKE),
            rounded(cx - 6, cy - 8, 18, 22, 3, colour, width=S.STROKE)]


def g_envelope(cx, cy, w, h, fill, flap=S.INK):
    x, y = cx - w / 2, cy - h / 2
    return [rounded(x, y, w, h, 3, fill, width=S.STROKE),
            el("path", d=poly_d([(x + 2, y + 2), (cx, cy + h * 0.12), (x + w - 2, y + 2)], False), fill="none",
               stroke=flap, stroke_width=S.STROKE, stroke_linejoin="round", stroke_linecap="round")]


def wide_button(glyph, hover):
    fill = S.lighter(S.PANEL_SHADE, 0.4) if hover else S.PANEL
    return shadowed_rect(4, 3, 132, 46, S.RADIUS_CARD, fill) + glyph


def popup_button(hover):
    fill = "#E6E6E6" if hover else S.TINTABLE
    return [rounded(4, 4, 120, 120, 20, fill, stroke="none", width=0)]


# ---- white glyphs, tinted by the console --------------------------------------------------------

W = S.CONSOLE_GLYPH[0]
C = W / 2
GLYPH = S.TINTABLE


def ico_log():
    out = [rounded(12, 8, 40, 48, 6, GLYPH)]
    for i, w in enumerate((26, 22, 26, 16)):
        out.append(el("rect", x=19, y=18 + i * 8, width=w, height=3.5, rx=1.75, fill=S.INK))
    return out


def ico_warning():
    return [P.polygon([(C, 7), (58, 55), (6, 55)], GLYPH, SW),
            el("rect", x=C - 3.5, y=22, width=7, height=19, rx=3.5, fill=S.INK),
            el("circle", cx=C, cy=47.5, r=4, fill=S.INK)]


def ico_error():
    return [el("circle", cx=C, cy=C, r=25, fill=GLYPH, stroke=S.INK, stroke_width=SW)] + g_cross(C, C, 10, S.INK, 6)[1:]


def ico_time():
    return [el("circle", cx=C, cy=C, r=25, fill=GLYPH, stroke=S.INK, stroke_width=SW),
            el("path", d=poly_d([(C, 17), (C, C), (C + 12, C + 7)], False), fill="none", stroke=S.INK,
               stroke_width=5, stroke_linecap="round")]


def ico_font_upscale():
    big = [(10, 54), (24, 12), (32, 12), (46, 54)]
    return [P.polygon(big + [(38, 54), (34, 42), (22, 42), (18, 54)], GLYPH, SW),
            P.polygon([(24, 34), (28, 21), (32, 34)], S.INK, 0),
            P.arrow(52, 20, 18, True, GLYPH, S.STROKE)]


def ico_scene():
    # A clapperboard.
    return [rounded(8, 24, 48, 32, 4, GLYPH),
            P.polygon([(8, 13), (52, 5), (54, 15), (10, 23)], GLYPH, SW),
            el("path", d=" ".join(poly_d([(x, 11 - (x - 8) * 0.18), (x + 6, 21 - (x + 6 - 8) * 0.18)], False)
                                  for x in (18, 30, 42)), stroke=S.INK, stroke_width=3.5, stroke_linecap="round")]


def ico_fast(up):
    """Two chevrons pointing up (or down): to the top (or the end) at once."""
    sign = -1 if up else 1
    out = []
    for y in (C - sign * 9, C + sign * 9):
        out.append(P.polygon([(12, y - sign * 9), (C, y + sign * 9), (52, y - sign * 9), (C, y - sign * 1)],
                             GLYPH, SW))
    return out


def ico_ok():
    d = poly_d([(12, 34), (26, 48), (52, 16)], False)
    return [el("path", d=d, fill="none", stroke=S.INK, stroke_width=11 + 2 * S.STROKE, stroke_linecap="round"),
            el("path", d=d, fill="none", stroke=GLYPH, stroke_width=11, stroke_linecap="round")]


def ico_cancel():
    return g_cross(C, C, 17, GLYPH, 10)


def ico_mail_to():
    return g_envelope(C, C, 50, 36, GLYPH)


def pictures():
    from .catalog import Picture
    out = []

    def add(name, size, fn):
        out.append(Picture(f"debug_console/{name}", size, fn, "debug_console"))

    add("square_white", (8, 8), square_white)
    add("square_white_curved", S.CONSOLE_TILE, square_white_curved)
    add("square_white_emptycurved_2px", S.CONSOLE_TILE, square_white_empty_curved)
    add("scrollbar_bg", S.CONSOLE_TILE, scrollbar_bg)
    add("scrollbar_thumb", S.CONSOLE_TILE, scrollbar_thumb)
    add("toolbar_bg", S.CONSOLE_TILE, toolbar_bg)
    for on in (True, False):
        for hover in (False, True):
            name = "toolbar_toggle_" + ("on" if on else "off") + ("_hover" if hover else "")
            add(name, S.CONSOLE_TILE, lambda o=on, h=hover: toolbar_toggle(o, h))
    buttons = {"close": (S.BAD, lambda: g_cross(32, 31, 10)), "pause": (S.CALM, lambda: g_pause(32, 31)),
               "play": (S.GOOD, lambda: g_play(32, 31)), "delete": (S.CORAL, lambda: g_bin(32, 31))}
    for name, (colour, glyph) in buttons.items():
        for hover in (False, True):
            add(f"toolbar_button_{name}" + ("_hover" if hover else ""), S.CONSOLE_BUTTON,
                lambda c=colour, gl=glyph, h=hover: toolbar_button(c, gl(), h))
    for name, glyph in (("copy", lambda: g_sheets(70, 28, S.CALM)),
                        ("mail", lambda: g_envelope(70, 27, 40, 26, S.ACCENT))):
        for hover in (False, True):
            add(f"log_button_{name}" + ("_hover" if hover else ""), S.CONSOLE_WIDE_BUTTON,
                lambda gl=glyph, h=hover: wide_button(gl(), h))
    add("log_bg", S.CONSOLE_ROW, log_bg)
    add("log_selected_border", (32, 32), lambda: log_selected(32, 3))
    add("log_selected_border_hd", (64, 64), lambda: log_selected(64, 6))
    add("popup_button", S.CONSOLE_POPUP_BUTTON, lambda: popup_button(False))
    add("popup_button_hover", S.CONSOLE_POPUP_BUTTON, lambda: popup_button(True))
    glyphs = {"ico_log": ico_log, "ico_warning": ico_warning, "ico_error": ico_error, "ico_time": ico_time,
              "ico_font_upscale": ico_font_upscale, "ico_scene": ico_scene,
              "ico_up_fast": lambda: ico_fast(True), "ico_down_fast": lambda: ico_fast(False), "ico_ok": ico_ok,
              "ico_cancel": ico_cancel, "ico_mailto": ico_mail_to}
    for name, fn in glyphs.items():
        add(name, S.CONSOLE_GLYPH, fn)
    return out
