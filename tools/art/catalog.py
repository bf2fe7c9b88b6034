"""Every picture the generator writes: its image id (the path under assets/images/ without the
extension), its size and the drawing. The order is the contact sheet's order."""
from . import house, portrait, rooms
from . import style as S


class Picture:
    def __init__(self, id, size, draw, kind):
        self.id = id
        self.size = size
        self.draw = draw
        self.kind = kind


def _cast_pictures():
    out = []
    for c in S.CAST + [S.CAT]:
        for frame in ("stand", "walk1", "walk2"):
            out.append(Picture(f"house/{c.id}_{frame}", S.HOUSE_FIGURE,
                               lambda c=c, f=frame: house.house_figure(c, f), "house"))
    for c in S.CAST + [S.CAT]:
        for mood in S.MOODS:
            out.append(Picture(f"portraits/{c.id}_{mood}", S.PORTRAIT,
                               lambda c=c, m=mood: portrait.portrait(c, m), "portraits"))
    for c in S.CAST + [S.CAT]:
        out.append(Picture(f"avatars/{c.id}", S.AVATAR, lambda c=c: portrait.avatar(c), "avatars"))
    return out


def pictures():
    # late: they use the catalogue's Picture
    from . import arena, console, diary, explorer, icons, match, minds, pep_talk, theatre
    drawn = [match, arena, icons, console, theatre, explorer, diary, minds, pep_talk]
    return _cast_pictures() + rooms.pictures(Picture) + [p for module in drawn for p in module.pictures()]
