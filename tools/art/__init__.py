"""The game's art: flat SVG pictures drawn from code in one style (see README.md)."""
