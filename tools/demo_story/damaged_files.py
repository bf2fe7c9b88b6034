"""What the title tells the player of damaged settings and game files (the saves' own notice is
in labels.py)."""

LABEL_SPACE = "UI Labels m3-damage"

# custom id -> (English, Italian, French); "%%" is the list of files.
STRINGS = {
    "SETTINGS_UNREADABLE_TITLE": ("Your settings could not be read",
                                  "Non è stato possibile leggere le impostazioni",
                                  "Tes paramètres n'ont pas pu être lus"),
    "SETTINGS_UNREADABLE": ("The game uses its usual settings and saves them anew. A copy was kept as:\n%%",
                            "Il gioco usa le impostazioni di base e le salva di nuovo. Una copia è stata conservata come:\n%%",
                            "Le jeu reprend ses paramètres habituels et les enregistre à nouveau. Une copie a été gardée sous :\n%%"),
    "GAME_FILES_DAMAGED_TITLE": ("Some of the game's files are damaged",
                                 "Alcuni file del gioco sono danneggiati",
                                 "Certains fichiers du jeu sont endommagés"),
    "GAME_FILES_DAMAGED": ("The game goes on without what they hold, and your saves are untouched. Damaged:\n%%",
                           "Il gioco continua senza quello che contengono e i tuoi salvataggi restano intatti. Danneggiati:\n%%",
                           "Le jeu continue sans ce qu'ils contiennent, et tes sauvegardes restent intactes. Endommagés :\n%%"),
}


def add(build):
    """Adds the strings to UI Labels, in this module's GUID name space."""
    build.labels.update(STRINGS)
    build.label_spaces = {**getattr(build, "label_spaces", {}), **dict.fromkeys(STRINGS, LABEL_SPACE)}
