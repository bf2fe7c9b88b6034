"""The house and the places around it (config/world_locations.json) and their shown names (the
"House Places" labels, one node per place named by its custom id).

The house is a cut-away seen from the side. Its corridors stack in the middle (X = 0): the
basement stairs, the hall, three floors, the attic and the roof above it. On each floor a room on
either side and, outside them, a balcony on the right and the fire escape (or the vegetable
garden, or the wine cellar) on the left. The street runs in front of the house (Z = 0): the front
door in the middle, the street to the left, the neighbour's gate to the right; the arena's rooms
and the ministry hang off the street's ends and are not drawn in the house.

Coordinates are not written here: the game walks the links from HOUSE_OUTSIDE (North is a floor
up, East is +X, AlongZ leads from the street into the house). Links are one-way, so every way back
is written too; the hall's south is the front door, and the basement stairs go down from the
kitchen. Lifts stop at the hall and the first floor. The roof cannot be reached (Undiscovered); the
wine cellar is locked; the bedrooms' doors are closed (their owners may let Vido in).
"""
from .dsl import Talk

PLACES_DIALOGUE = "House Places"

# name, size, links {direction: place}, flags
HOUSE = [
    ("HOUSE_OUTSIDE", "OUTSIDE", {"East": "NEIGHBOR_OUTSIDE", "West": "TOWN_PASSING", "AlongZ": "HOUSE_GROUND"}, {}),
    ("HOUSE_GROUND", "CORRIDOR", {"North": "HOUSE_FIRST_FLOOR_CORRIDOR", "East": "HOUSE_LIVING",
                                  "South": "HOUSE_OUTSIDE", "West": "HOUSE_KITCHEN"}, {"HasElevator": True}),
    ("HOUSE_KITCHEN", "ROOM", {"East": "HOUSE_GROUND", "South": "HOUSE_BASEMENT", "West": "HOUSE_KITCHEN_GARDEN"}, {}),
    ("HOUSE_KITCHEN_GARDEN", "OUTSIDE", {"North": "HOUSE_DUVODO_FIRE", "East": "HOUSE_KITCHEN",
                                         "West": "TOWN_PASSING"}, {}),
    ("HOUSE_LIVING", "ROOM", {"West": "HOUSE_GROUND"}, {}),
    ("HOUSE_BASEMENT_CORRIDOR", "CORRIDOR", {"North": "HOUSE_GROUND", "East": "HOUSE_LAUNDRY",
                                             "West": "HOUSE_BASEMENT"}, {}),
    ("HOUSE_BASEMENT", "ROOM", {"North": "HOUSE_KITCHEN", "East": "HOUSE_BASEMENT_CORRIDOR",
                                "West": "HOUSE_BASEMENT_CELLAR"}, {}),
    ("HOUSE_BASEMENT_CELLAR", "ROOM", {"East": "HOUSE_BASEMENT"}, {"lock": "LOCKED"}),
    ("HOUSE_LAUNDRY", "ROOM", {"West": "HOUSE_BASEMENT_CORRIDOR"}, {}),
    ("HOUSE_DUVODO_FIRE", "OUTSIDE", {"North": "HOUSE_ZIDEVIZE_FIRE", "East": "HOUSE_DUVODO",
                                      "South": "HOUSE_KITCHEN_GARDEN"}, {}),
    ("HOUSE_DUVODO", "ROOM", {"East": "HOUSE_FIRST_FLOOR_CORRIDOR", "West": "HOUSE_DUVODO_FIRE"}, {"lock": "UNLOCKED_CLOSED"}),
    ("HOUSE_FIRST_FLOOR_CORRIDOR", "CORRIDOR", {"North": "HOUSE_SECOND_FLOOR_CORRIDOR", "East": "HOUSE_VIDO",
                                                "South": "HOUSE_GROUND", "West": "HOUSE_DUVODO"}, {"HasElevator": True}),
    ("HOUSE_VIDO", "ROOM", {"East": "HOUSE_VIDO_BALCONY", "West": "HOUSE_FIRST_FLOOR_CORRIDOR"}, {"lock": "UNLOCKED_CLOSED"}),
    ("HOUSE_VIDO_BALCONY", "OUTSIDE", {"West": "HOUSE_VIDO"}, {}),
    ("HOUSE_ZIDEVIZE_FIRE", "OUTSIDE", {"North": "HOUSE_ZAZE_FIRE", "East": "HOUSE_ZIDEVIZE",
                                        "South": "HOUSE_DUVODO_FIRE"}, {}),
    ("HOUSE_ZIDEVIZE", "ROOM", {"East": "HOUSE_SECOND_FLOOR_CORRIDOR", "West": "HOUSE_ZIDEVIZE_FIRE"},
     {"lock": "UNLOCKED_CLOSED"}),
    ("HOUSE_SECOND_FLOOR_CORRIDOR", "CORRIDOR", {"North": "HOUSE_THIRD_FLOOR_CORRIDOR", "East": "HOUSE_ZAREZU",
                                                 "South": "HOUSE_FIRST_FLOOR_CORRIDOR", "West": "HOUSE_ZIDEVIZE"}, {}),
    ("HOUSE_ZAREZU", "ROOM", {"East": "HOUSE_ZAREZU_BALCONY", "West": "HOUSE_SECOND_FLOOR_CORRIDOR"},
     {"lock": "UNLOCKED_CLOSED"}),
    ("HOUSE_ZAREZU_BALCONY", "OUTSIDE", {"West": "HOUSE_ZAREZU"}, {}),
    ("HOUSE_ZAZE_FIRE", "OUTSIDE", {"East": "HOUSE_ZAZE", "South": "HOUSE_ZIDEVIZE_FIRE"}, {}),
    ("HOUSE_ZAZE", "ROOM", {"East": "HOUSE_THIRD_FLOOR_CORRIDOR", "West": "HOUSE_ZAZE_FIRE"}, {"lock": "UNLOCKED_CLOSED"}),
    ("HOUSE_THIRD_FLOOR_CORRIDOR", "CORRIDOR", {"North": "HOUSE_ATTIC", "East": "HOUSE_DERA",
                                                "South": "HOUSE_SECOND_FLOOR_CORRIDOR", "West": "HOUSE_ZAZE"}, {}),
    ("HOUSE_DERA", "ROOM", {"East": "HOUSE_DERA_BALCONY", "West": "HOUSE_THIRD_FLOOR_CORRIDOR"}, {"lock": "UNLOCKED_CLOSED"}),
    ("HOUSE_DERA_BALCONY", "OUTSIDE", {"West": "HOUSE_DERA"}, {}),
    ("HOUSE_ATTIC", "ROOM", {"North": "HOUSE_ON_TOP_ROOF", "South": "HOUSE_THIRD_FLOOR_CORRIDOR"}, {}),
    ("HOUSE_ON_TOP_ROOF", "OUTSIDE", {"South": "HOUSE_ATTIC"}, {"Undiscovered": True}),
    ("TOWN_PASSING", "OUTSIDE", {"East": "HOUSE_OUTSIDE", "West": "COLISEUM_OUTSIDE_POLICE"}, {}),
    ("NEIGHBOR_OUTSIDE", "OUTSIDE", {"East": "MINISTRY_OUTSIDE", "West": "HOUSE_OUTSIDE"}, {}),
    ("MINISTRY_OUTSIDE", "OUTSIDE", {"West": "NEIGHBOR_OUTSIDE"}, {}),
    ("COLISEUM_OUTSIDE_POLICE", "OUTSIDE", {"North": "COLISEUM_POLICE", "East": "TOWN_PASSING",
                                            "West": "COLISEUM_ENTRANCE"}, {}),
    ("COLISEUM_POLICE", "ROOM", {"South": "COLISEUM_OUTSIDE_POLICE"}, {}),
    ("COLISEUM_ENTRANCE", "CORRIDOR", {"East": "COLISEUM_OUTSIDE_POLICE", "West": "COLISEUM_CORRIDOR"}, {}),
    ("COLISEUM_CORRIDOR", "CORRIDOR", {"North": "COLISEUM_DRESSING_HOME", "East": "COLISEUM_ENTRANCE",
                                       "South": "COLISEUM_DRESSING_AWAY", "West": "COLISEUM_TO_STANDS"}, {}),
    ("COLISEUM_DRESSING_HOME", "ROOM", {"North": "COLISEUM_MAKE_UP", "South": "COLISEUM_CORRIDOR"}, {}),
    ("COLISEUM_MAKE_UP", "ROOM", {"South": "COLISEUM_DRESSING_HOME"}, {}),
    ("COLISEUM_DRESSING_AWAY", "ROOM", {"North": "COLISEUM_CORRIDOR"}, {}),
    ("COLISEUM_TO_STANDS", "CORRIDOR", {"East": "COLISEUM_CORRIDOR", "West": "COLISEUM_ARENA"}, {}),
    ("COLISEUM_ARENA", "OUTSIDE", {"East": "COLISEUM_TO_STANDS"}, {}),
    # Last, so that it never stands for the street at (0, 0, 0): nothing links to it.
    ("NONE", "CORRIDOR", {}, {}),
]

# name -> (English, Italian, French)
NAMES = {
    "HOUSE_OUTSIDE": ("Front door", "Portone", "Porte d'entrée"),
    "HOUSE_GROUND": ("Hall", "Ingresso", "Entrée"),
    "HOUSE_KITCHEN": ("Kitchen", "Cucina", "Cuisine"),
    "HOUSE_KITCHEN_GARDEN": ("Vegetable garden", "Orto", "Potager"),
    "HOUSE_LIVING": ("Living room", "Salotto", "Salon"),
    "HOUSE_BASEMENT_CORRIDOR": ("Basement stairs", "Scale della cantina", "Escalier du sous-sol"),
    "HOUSE_BASEMENT": ("Basement", "Seminterrato", "Sous-sol"),
    "HOUSE_BASEMENT_CELLAR": ("Wine cellar", "Cantina", "Cave"),
    "HOUSE_LAUNDRY": ("Laundry", "Lavanderia", "Buanderie"),
    "HOUSE_DUVODO_FIRE": ("Fire escape", "Scala antincendio", "Escalier de secours"),
    "HOUSE_DUVODO": ("Duvodo's room", "Camera di Duvodo", "Chambre de Duvodo"),
    "HOUSE_FIRST_FLOOR_CORRIDOR": ("First floor", "Primo piano", "Premier étage"),
    "HOUSE_VIDO": ("Vido's room", "Camera di Vido", "Chambre de Vido"),
    "HOUSE_VIDO_BALCONY": ("Balcony", "Balcone", "Balcon"),
    "HOUSE_ZIDEVIZE_FIRE": ("Fire escape", "Scala antincendio", "Escalier de secours"),
    "HOUSE_ZIDEVIZE": ("Zidevize's room", "Camera di Zidevize", "Chambre de Zidevize"),
    "HOUSE_SECOND_FLOOR_CORRIDOR": ("Second floor", "Secondo piano", "Deuxième étage"),
    "HOUSE_ZAREZU": ("Zarezu's room", "Camera di Zarezu", "Chambre de Zarezu"),
    "HOUSE_ZAREZU_BALCONY": ("Balcony", "Balcone", "Balcon"),
    "HOUSE_ZAZE_FIRE": ("Fire escape", "Scala antincendio", "Escalier de secours"),
    "HOUSE_ZAZE": ("Vira's room", "Camera di Vira", "Chambre de Vira"),
    "HOUSE_THIRD_FLOOR_CORRIDOR": ("Third floor", "Terzo piano", "Troisième étage"),
    "HOUSE_DERA": ("Dera's room", "Camera di Dera", "Chambre de Dera"),
    "HOUSE_DERA_BALCONY": ("Balcony", "Balcone", "Balcon"),
    "HOUSE_ATTIC": ("Attic", "Soffitta", "Grenier"),
    "HOUSE_ON_TOP_ROOF": ("Roof", "Tetto", "Toit"),
    "TOWN_PASSING": ("Street", "Strada", "Rue"),
    "NEIGHBOR_OUTSIDE": ("Neighbour's gate", "Cancello del vicino", "Portail du voisin"),
    "MINISTRY_OUTSIDE": ("Outside the ministry", "Davanti al ministero", "Devant le ministère"),
    "COLISEUM_OUTSIDE_POLICE": ("Outside the police post", "Fuori dal posto di polizia", "Devant le poste de police"),
    "COLISEUM_POLICE": ("Police post", "Posto di polizia", "Poste de police"),
    "COLISEUM_ENTRANCE": ("Arena entrance", "Ingresso dell'arena", "Entrée de l'arène"),
    "COLISEUM_CORRIDOR": ("Arena corridor", "Corridoio dell'arena", "Couloir de l'arène"),
    "COLISEUM_DRESSING_HOME": ("Home dressing room", "Spogliatoio di casa", "Vestiaire local"),
    "COLISEUM_MAKE_UP": ("Make-up room", "Sala trucco", "Loge de maquillage"),
    "COLISEUM_DRESSING_AWAY": ("Away dressing room", "Spogliatoio ospiti", "Vestiaire visiteur"),
    "COLISEUM_TO_STANDS": ("Way to the stands", "Verso gli spalti", "Vers les gradins"),
    "COLISEUM_ARENA": ("The track", "La pista", "La piste"),
    "NONE": ("Nowhere", "Da nessuna parte", "Nulle part"),
}

DIRECTIONS = ["North", "East", "South", "West", "AlongZ"]
# The garden gate, the front door and the basement stairs up into the hall: no way back the same way.
ONE_WAY = {("HOUSE_KITCHEN_GARDEN", "West"), ("HOUSE_GROUND", "South"), ("HOUSE_BASEMENT_CORRIDOR", "North")}


def records():
    out = []
    for name, size, links, flags in HOUSE:
        for direction in links:
            assert direction in DIRECTIONS, (name, direction)
        record = {"Name": name, "Label": f"{PLACES_DIALOGUE}/{name}", "LocationSize": size}
        record.update({d: links[d] for d in DIRECTIONS if d in links})
        lock = flags.get("lock", "OPEN")
        record["NaturalLockState"] = lock
        record["LockState"] = lock
        if flags.get("HasElevator"):
            record["HasElevator"] = True
        if flags.get("Undiscovered"):
            record["Undiscovered"] = True
        out.append(record)
    return out


def check():
    names = [p[0] for p in HOUSE]
    assert len(names) == len(set(names)) == 39, "every place once"
    assert set(names) == set(NAMES), "a shown name for every place"
    by_name = {p[0]: p for p in HOUSE}
    opposite = {"North": "South", "South": "North", "East": "West", "West": "East"}
    for name, _, links, _ in HOUSE:
        for direction, other in links.items():
            assert other in by_name, (name, other)
            if direction in opposite and (name, direction) not in ONE_WAY:
                back = by_name[other][2]
                assert name in back.values(), f"{other} has no way back to {name}"


def add(build):
    check()
    build.config["world_locations"] = {
        "_about": "The places of the house and around it. Links are one-way (North is a floor up, East is +X, "
                  "AlongZ leads from the street into the house); the game computes coordinates from HOUSE_OUTSIDE. "
                  "Written by tools/gen_demo_story.py (places.py).",
        "Locations": records(),
    }
    names = Talk(PLACES_DIALOGUE, "Labels", HOUSE[0][0])
    for k, (name, *_rest) in enumerate(HOUSE):
        after = HOUSE[k + 1][0] if k + 1 < len(HOUSE) else ""
        en, it, fr = NAMES[name]
        names.text(name, en, after, custom_id=name, tr=(it, fr))
    build.add(names)
