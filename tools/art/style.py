"""The one look every picture shares: colours by role, line widths, corner radii, the shadow, and
the size each kind of picture is drawn at. Change a value here and rerun tools/gen_art.py; never
write a colour or a width into a drawing directly.

Sizes are pixels of the 1920 x 1080 layout (100 px = one world unit), so a sprite made from a
file is already the size it is meant to be shown at.
"""

# ---- colours by role ---------------------------------------------------------------------------
# Warm dusk with cream panels and a dark plum ink, matching the UI settings (Dark, Yellow, ...).
INK = "#1E1B24"          # every outline, eyes, glyph strokes
BACKGROUND = "#2B2233"   # behind everything (the contact sheet, dark scenes)
BACKGROUND_LIGHT = "#43364F"
PANEL = "#FFF4E0"        # cards, panels, the face of icons' glyphs
PANEL_SHADE = "#EBD9BC"  # a panel's second tone (bands, inner areas)
ACCENT = "#F2C14E"       # gold: stars, highlights, the lead jammer
ACCENT_DEEP = "#D9862B"
CORAL = "#EF6F53"
GOOD = "#6BAE5E"         # gains, success
BAD = "#D4544B"          # losses, failure
LOVE = "#E8577E"
CALM = "#5B8FC7"         # sadness, soft things
NEUTRAL = "#8F8496"      # grey that still sits in the palette
WHITE = "#FFFDF8"

HOME = "#E8503A"         # the home team: warm red-orange
HOME_DEEP = "#A8321F"
AWAY = "#2F93D1"         # the away team: clear blue
AWAY_DEEP = "#1B5F8C"
# The away kit changes with the match period (red, green, blue), each apart from the home orange.
AWAY_RED = "#B8336A"
AWAY_RED_DEEP = "#7A1E45"
AWAY_GREEN = "#3E9E63"
AWAY_GREEN_DEEP = "#236640"
REFEREE = "#F4F1EA"      # referee stripes: off-white and ink
TRACK = "#6C5C7A"

# Skin, hair and cloth tones the cast draws from.
SKIN = {"fair": "#F7D5BA", "light": "#EDB993", "tan": "#C98B63", "brown": "#95603F", "deep": "#6A4128"}
HAIR = {
    "black": "#2A2230", "brown": "#6B4226", "dark_brown": "#3E2A1E", "auburn": "#B8432B",
    "blonde": "#E9C15C", "grey": "#B9B3BD", "pink": "#E0508E", "ginger": "#E8913A",
}

# ---- lines, corners, shadow --------------------------------------------------------------------
STROKE_BOLD = 2.5     # outlines of cards, icons and large shapes
STROKE = 1.75         # outlines of figures and portraits' parts
STROKE_FINE = 1.0     # inner details (mouths, folds)
RADIUS_CARD = 12      # corner of cards and panels
RADIUS_SMALL = 6      # buttons, bands, small plates
SHADOW_COLOR = INK
SHADOW_OPACITY = 0.28
SHADOW_OFFSET = (0, 3)  # a flat shadow: the same shape moved down, never blurred

# ---- sizes (pixels of the 1920 x 1080 layout) ----------------------------------------------------
HOUSE_FIGURE = (36, 90)   # side view, feet on the bottom edge, facing right
PORTRAIT = (176, 220)     # theatre bust on its card
AVATAR = (64, 64)         # round face for message cards and panels
SKATER = (36, 36)         # seen from above, facing right (+x), centred
ICON = (48, 48)
BADGE = (64, 64)
CARD = (120, 168)         # power-up card face
MARKER_LEAD = (28, 28)
MARKER_LEAD_RING = (56, 56)  # drawn around a skater on her cell
MARKER_PACK = (120, 44)
SKATER_BASE = (36, 36)    # the flat disc under a skater, white so the game's tint is its colour
FX_BOMB = (48, 48)        # the bomb's burst over the pivot who calls it
# The debug console's pictures, in its own GUI pixels at scale 1 (tools/art/console.py).
CONSOLE_GLYPH = (64, 64)          # white glyphs the console tints (kinds, toggles, popup buttons)
CONSOLE_TILE = (32, 32)           # nine-slice tiles, 6 px borders
CONSOLE_BUTTON = (64, 64)         # toolbar buttons, drawn at 32
CONSOLE_WIDE_BUTTON = (140, 56)   # Copy and Mail, drawn at 0.42
CONSOLE_POPUP_BUTTON = (128, 128)  # drawn at half size
CONSOLE_ROW = (16, 16)            # a list row's background, 2 px border
# Pictures the console tints are pure white, so a tint gives exactly its own colour.
TINTABLE = "#FFFFFF"


class Character:
    """How one member of the cast looks. `signature` is the character's own colour (the avatar's
    ring, the portrait's backdrop, their clothes); `height` scales the house figure (1 = tallest)."""

    def __init__(self, id, name, signature, skin, hair, hair_style, top, bottom, shoes,
                 height=0.95, build=1.0, extras=(), backdrop=None):
        self.id = id
        self.name = name
        self.signature = signature
        self.skin = skin
        self.hair = hair
        self.hair_style = hair_style
        self.top = top
        self.bottom = bottom
        self.shoes = shoes
        self.height = height
        self.build = build
        self.extras = set(extras)
        self.backdrop = backdrop or signature


# The cast. Ids are the file names' prefixes: the dialogue actor's name lower-cased ("ZAZE" is
# Vira in the house: her files are zaze_*).
CAST = [
    Character("vido", "Vido", "#4E8C5A", SKIN["light"], HAIR["dark_brown"], "cap",
              top="#4E8C5A", bottom="#3A3550", shoes="#2A2230", height=1.0, build=1.12,
              extras={"beard", "whistle"}, backdrop="#8DBF86"),
    Character("dera", "Dera", "#D9506E", SKIN["fair"], HAIR["auburn"], "long",
              top="#D9506E", bottom="#3A3550", shoes="#F4F1EA", height=0.95,
              extras={"freckles"}, backdrop="#F2A0B0"),
    Character("zidevize", "Zidevize", "#8A6AD0", SKIN["tan"], HAIR["black"], "bob",
              top="#8A6AD0", bottom="#2F4A6B", shoes="#2A2230", height=0.92,
              extras={"glasses"}, backdrop="#C0AEEB"),
    Character("duvodo", "Duvodo", "#2F9E8C", SKIN["deep"], "#4A3326", "afro",
              top="#2F9E8C", bottom="#4A3A2E", shoes="#F2C14E", height=0.98, build=1.08,
              extras={"earrings"}, backdrop="#8FD1C3"),
    Character("zaze", "Zaze", "#F08A2E", SKIN["fair"], HAIR["blonde"], "braids",
              top="#F08A2E", bottom="#5B8FC7", shoes="#D9506E", height=0.86, build=0.95,
              extras={"headband"}, backdrop="#F8C48F"),
    Character("zarezu", "Zarezu", "#3F6FD1", SKIN["brown"], HAIR["pink"], "mohawk",
              top="#3F6FD1", bottom="#2A2230", shoes="#E0508E", height=0.96,
              extras={"earrings"}, backdrop="#9DB6EC"),
    Character("shrink", "The Shrink", "#A0705A", SKIN["fair"], HAIR["grey"], "bun",
              top="#A0705A", bottom="#5E5566", shoes="#3E2A1E", height=0.9,
              extras={"glasses", "older"}, backdrop="#D9B8A3"),
    Character("prettyboy", "Pretty Boy", "#C9A227", SKIN["light"], HAIR["brown"], "quiff",
              top="#F4F1EA", bottom="#C9A227", shoes="#6B4226", height=0.99,
              extras={"sunglasses", "collar"}, backdrop="#EBD58C"),
    Character("extra", "Neighbour", "#7F8C6E", SKIN["tan"], HAIR["brown"], "short",
              top="#7F8C6E", bottom="#4A4556", shoes="#2A2230", height=0.93,
              extras={"hoodie"}, backdrop="#BFC8AE"),
]
CAT = Character("cat", "The Cat", HAIR["ginger"], HAIR["ginger"], "#C46A22", "cat",
                top=HAIR["ginger"], bottom=HAIR["ginger"], shoes=HAIR["ginger"], height=0.3,
                backdrop="#F6C992")

# The dialogue engine's moods (neutral = no mood symbol), plus talking for lines being spoken.
MOODS = ["neutral", "talking", "happy", "sad", "angry", "surprised", "wiseass"]


def by_id(id):
    for c in CAST + [CAT]:
        if c.id == id:
            return c
    raise KeyError(id)


def mix(a, b, t):
    """Colour a moved towards b by t (0..1)."""
    ca = [int(a[i:i + 2], 16) for i in (1, 3, 5)]
    cb = [int(b[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join(f"{round(x + (y - x) * t):02X}" for x, y in zip(ca, cb))


def darker(c, t=0.25):
    return mix(c, INK, t)


def lighter(c, t=0.35):
    return mix(c, WHITE, t)
