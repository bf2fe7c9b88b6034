"""The arena's own strings: the split view's read-out of the home jammer's speed."""

# custom id -> (English, Italian, French)
STRINGS = {
    "FOCUSED_SPEED": ("Speed", "Velocità", "Vitesse"),
}
