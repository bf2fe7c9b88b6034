"""config/story.json, story_teams.json and story_objects.json: the tick, the quest order, the match
logic, the league and the story's objects.

NARRATIVE_TICK_TIME is 1 s: a tick per second keeps a walk's steps, a free task's check and the
next task within a second of what caused them, and leaves the cut scene time to open before the
first task asks for it. RepeatBarkInterval is 20 s: a quest's own line is not said again within one
task of the same kind (a walk across the house takes about 10 s at 0.4 s a step).
"""

TEAMS = [
    ("Home", "HOME", "The Nameless Wheels", "Vido"),
    ("IronSkates", "IRON", "Iron Skates", "Marta Ferro"),
    ("VelvetThunder", "VELVET", "Velvet Thunder", "Ines Varga"),
    ("HarbourHarpies", "HARPIES", "Harbour Harpies", "Olga Lind"),
    ("MidnightRollers", "MIDNIGHT", "Midnight Rollers", "Sam Okoro"),
    ("CopperQueens", "COPPER", "Copper Queens", "Lia Brandt"),
]

# asset name = ID, starting owner, place at a new game, card. The five the new game starts without
# (CAT, FIRE_EXTINGUISHER, FAKE_CAT, TRAITOR_CONTRACT, WINNING_CODE) are set by the story's events.
# The coach brings two of the power-up cards to the first bout.
OBJECTS = [
    ("CAT", "", "HOUSE_KITCHEN_GARDEN", False),
    ("FAKE_CAT", "", "HOUSE_ATTIC", False),
    ("TRAITOR_CONTRACT", "", "NONE", False),
    ("WINNING_CODE", "", "HOUSE_BASEMENT_CELLAR", False),
    ("FIRE_EXTINGUISHER", "", "HOUSE_FIRST_FLOOR_CORRIDOR", False),
    ("SHRINK", "VIDO", "NONE", False),
    ("ORB", "", "HOUSE_ZAREZU", False),
    ("SKATES", "DERA", "NONE", False),
    ("ANNESTABLET", "", "HOUSE_DERA", False),
    ("ENERGY_BONUS", "VIDO", "NONE", True),
    ("MAGIC_MILK", "VIDO", "NONE", True),
    ("SOFT_RIVALS", "", "NONE", True),
    ("FRIENDLY_REFEREE", "", "NONE", True),
    ("INVINCIBLE_30", "", "NONE", True),
]

OBJECT_NAMES_DIALOGUE = "Object Names"
OBJECT_NAMES = {
    "CAT": ("Bobby the cat", "Il gatto Bobby", "Bobby le chat"),
    "FAKE_CAT": ("A stuffed cat", "Un gatto di pezza", "Un chat en peluche"),
    "TRAITOR_CONTRACT": ("A signed contract", "Un contratto firmato", "Un contrat signé"),
    "WINNING_CODE": ("A code on a note", "Un codice su un biglietto", "Un code sur un billet"),
    "FIRE_EXTINGUISHER": ("A fire extinguisher", "Un estintore", "Un extincteur"),
    "SHRINK": ("The Shrink's card", "Il biglietto della strizzacervelli", "La carte de la psy"),
    "ORB": ("A glass orb", "Una sfera di vetro", "Une boule de verre"),
    "SKATES": ("Dera's skates", "I pattini di Dera", "Les patins de Dera"),
    "ANNESTABLET": ("Dera's tablet", "Il tablet di Dera", "La tablette de Dera"),
    "ENERGY_BONUS": ("Energy bonus", "Bonus energia", "Bonus d'énergie"),
    "MAGIC_MILK": ("Magic milk", "Latte magico", "Lait magique"),
    "SOFT_RIVALS": ("Soft rivals", "Avversarie morbide", "Rivales en douceur"),
    "FRIENDLY_REFEREE": ("Friendly referee", "Arbitro amico", "Arbitre amical"),
    "INVINCIBLE_30": ("Invincible for 30 s", "Invincibile per 30 s", "Invincible 30 s"),
}


def add(build, quests, match_logic):
    from . import explorer
    from .dsl import Talk

    # The objects lying in view in the rooms come last, after the story's own.
    objects = OBJECTS + [(o, "", place, False) for o, place, _, _ in explorer.OBJECTS]
    object_names = dict(OBJECT_NAMES, **{o: names for o, _, names, _ in explorer.OBJECTS})

    build.config["story"] = {
        "_about": __doc__.strip().split("\n\n")[1].replace("\n", " ") + " Written by tools/gen_demo_story.py.",
        "NARRATIVE_TICK_TIME": 1.0,
        "RepeatBarkInterval": 20,
        "OneStepInHouseTime": 0.4,
        "OneStepInHouseTimeSpecialLocation": 0.8,
        "Quests": [{"Dialogue": q.title, "Enabled": True} for q in quests],
        "MatchLogic": match_logic,
        "HomeTeam": "Home",
    }
    build.config["story_teams"] = {
        "_about": "The league. Name is the save key (TEAM_<Name>); the home team is config/story.json's HomeTeam.",
        "Teams": [{"Name": n, "TeamID": i, "TeamName": t, "CoachFullName": c} for n, i, t, c in TEAMS],
    }
    build.config["story_objects"] = {
        "_about": "The story's objects. Name is the save key (INVENTORY_<Name>); DisplayName is a text of "
                  f"\"{OBJECT_NAMES_DIALOGUE}\".",
        "Objects": [{"Name": o, "ID": o, "DisplayName": f"{OBJECT_NAMES_DIALOGUE}/{o}", "IsCard": card,
                     "StartingOwner": owner, "InitialLocation": place, "SpriteForRooms": explorer.picture(o),
                     "SpriteForInventoryPanel": explorer.picture(o)}
                    for o, owner, place, card in objects],
    }
    names = Talk(OBJECT_NAMES_DIALOGUE, "Labels", objects[0][0])
    for k, (o, *_rest) in enumerate(objects):
        after = objects[k + 1][0] if k + 1 < len(objects) else ""
        en, it, fr = object_names[o]
        names.text(o, en, after, custom_id=o, tr=(it, fr))
    build.add(names)
