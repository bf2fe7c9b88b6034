"""The eight characters: their assets (config/story_characters.json), their actors, their names
(the "Character Names" labels) and their minds (each one's own logic dialogue, "<Name> Mind").

An asset's name, its actor's name and its ID are the same word (the ID and the actor upper case), so
that every look-up finds it (actors are matched to characters by asset name upper-cased, scripts name
characters by ID). Vira's room and variables are called ZAZE in the house and in the story
variables.
"""
from .dsl import Line, Mind, Talk

# asset name, ID, own room, task image, (nick in English, Italian, French), mind
CAST = [
    ("Vido", "VIDO", "HOUSE_VIDO", "VidoIcon", ("the coach", "l'allenatore", "le coach")),
    ("Dera", "DERA", "HOUSE_DERA", "DeraIcon", ("Dynamite", "Dinamite", "Dynamite")),
    ("Zarezu", "ZAREZU", "HOUSE_ZAREZU", "ZarezuIcon", ("the Wall", "il Muro", "le Mur")),
    ("Zidevize", "ZIDEVIZE", "HOUSE_ZIDEVIZE", "ZidevizeIcon", ("Zip", "Zip", "Zip")),
    ("Vira", "VIRA", "HOUSE_ZAZE", "ViraIcon", ("Vertigo", "Vertigine", "Vertige")),
    ("Duvodo", "DUVODO", "HOUSE_DUVODO", "DuvodoIcon", ("the Professor", "la Professoressa", "la Prof")),
    ("Shrink", "SHRINK", "NONE", "ShrinkIcon", ("the Shrink", "la Strizzacervelli", "la Psy")),
    ("PrettyBoy", "PRETTYBOY", "TOWN_PASSING", "PrettyBoyIcon", ("Pretty Boy", "Bel Ragazzo", "Joli Cœur")),
]

NAMES_DIALOGUE = "Character Names"

# ID -> (focus, self-description), each (English, Italian, French): UI strings FOCUS_<ID>, BIO_<ID>.
FOCUS_AND_BIO = {
    "VIDO": (("Keeping the house together", "Tenere insieme la casa", "Garder la maison unie"),
             ("A coach with more keys than answers.", "Un allenatore con più chiavi che risposte.",
              "Un coach qui a plus de clés que de réponses.")),
    "DERA": (("The first bout", "Il primo incontro", "Le premier match"),
             ("Fast, loud, and afraid of being ordinary.", "Veloce, rumorosa, e con la paura di essere normale.",
              "Rapide, bruyante, et qui a peur d'être ordinaire.")),
    "ZAREZU": (("Holding the line", "Tenere la linea", "Tenir la ligne"),
               ("Nobody passes. Nobody asks how she is.", "Nessuno passa. Nessuno le chiede come sta.",
                "Personne ne passe. Personne ne demande comment elle va.")),
    "ZIDEVIZE": (("Her exams", "I suoi esami", "Ses examens"),
                 ("Skates between two lives and is late for both.", "Pattina tra due vite ed è in ritardo per entrambe.",
                  "Patine entre deux vies et arrive en retard aux deux.")),
    "VIRA": (("A room of her own", "Una stanza tutta sua", "Une chambre à elle"),
             ("Climbs everything, trusts nothing that stands still.", "Si arrampica ovunque, non si fida di ciò che sta fermo.",
              "Grimpe partout, ne se fie à rien de ce qui reste immobile.")),
    "DUVODO": (("The team's numbers", "I numeri della squadra", "Les chiffres de l'équipe"),
               ("Counts everything twice, herself never.", "Conta tutto due volte, se stessa mai.",
                "Compte tout deux fois, elle-même jamais.")),
    "SHRINK": (("Everyone else", "Tutti gli altri", "Tous les autres"),
               ("Listens for a living, and for free at dinner.", "Ascolta per lavoro, e gratis a cena.",
                "Écoute pour gagner sa vie, et gratuitement au dîner.")),
    "PRETTYBOY": (("Being noticed", "Farsi notare", "Se faire remarquer"),
                  ("The neighbour with a smile for every window.", "Il vicino con un sorriso per ogni finestra.",
                   "Le voisin qui a un sourire pour chaque fenêtre.")),
}

# ID -> the mind's first values: (Vido episode, loves [(variable, love state)]), and idle lines.
MINDS = {
    "VIDO": dict(towards_vido=False),
    "DERA": dict(vido_delta=1, chat=[Line("DERA", "Who took my wheels? Again?", "Chi ha preso le mie ruote? Di nuovo?",
                                          "Qui a pris mes roues ? Encore ?")]),
    "ZAREZU": dict(loves=[("WITH_DERA_LOVE_CHANGE", "ROMANTIC_INTEREST")],
                   chat=[Line("ZAREZU", "Push-ups. Then breakfast. Then push-ups.",
                              "Flessioni. Poi colazione. Poi flessioni.", "Des pompes. Puis le petit-déjeuner. Puis des pompes.")]),
    "ZIDEVIZE": dict(vido_delta=-1, chat=[Line("ZIDEVIZE", "One more chapter and I'm out.",
                                               "Ancora un capitolo e poi esco.", "Encore un chapitre et j'y vais.")]),
    "VIRA": dict(chat=[Line("VIRA", "The view from the roof is better.", "Dal tetto si vede meglio.",
                            "La vue est plus belle depuis le toit.")]),
    "DUVODO": dict(vido_delta=1, chat=[Line("DUVODO", "Forty-two laps. I counted.", "Quarantadue giri. Li ho contati.",
                                            "Quarante-deux tours. Je les ai comptés.")]),
    "SHRINK": dict(towards_vido=False),
    "PRETTYBOY": dict(chat=[Line("PRETTYBOY", "Lovely morning for a skate, isn't it?", "Bella mattina per pattinare, vero?",
                                 "Belle matinée pour patiner, non ?")]),
}


def mind_title(asset_name):
    return asset_name + " Mind"


def assets():
    """The records of config/story_characters.json, in the cast's order."""
    out = []
    for name, npc_id, room, icon, _ in CAST:
        out.append({
            "Name": name, "ID": npc_id,
            "ShortName": f"{NAMES_DIALOGUE}/SHORT_{npc_id}", "Nick": f"{NAMES_DIALOGUE}/NICK_{npc_id}",
            "FullNameAndNick": f"{NAMES_DIALOGUE}/FULL_{npc_id}",
            "EnabledAtStart": True, "MyRoom": room, "TaskImageID": icon, "LoopsAndBarks": mind_title(name),
            "JustOpensDoors": npc_id in ("ZAREZU", "VIRA"),
        })
    return out


def add(build):
    build.ensure_actor("VIRA", "Vira")
    build.ensure_actor("PRETTYBOY", "Pretty Boy", gender=2)
    names = Talk(NAMES_DIALOGUE, "Labels", "SHORT_VIDO")
    rows = []
    for name, npc_id, _, _, nick in CAST:
        rows.append((f"SHORT_{npc_id}", (name, name, name)))
        rows.append((f"NICK_{npc_id}", nick))
        rows.append((f"FULL_{npc_id}", tuple(f"{name} \u201c{n}\u201d" for n in nick)))
    for k, (custom_id, (en, it, fr)) in enumerate(rows):
        after = rows[k + 1][0] if k + 1 < len(rows) else ""
        names.text(custom_id, en, after, custom_id=custom_id, tr=(it, fr))
    build.add(names)
    for name, npc_id, _, _, _ in CAST:
        build.add(Mind(npc_id, mind_title(name), **MINDS[npc_id]).build())
        focus, bio = FOCUS_AND_BIO[npc_id]
        build.labels[f"FOCUS_{npc_id}"] = focus
        build.labels[f"BIO_{npc_id}"] = bio
    build.config["story_characters"] = {
        "_about": "The characters of the story. Name is the save key (NPC_<Name>) and the actor's name; ID is what "
                  "scripts write. Written by tools/gen_demo_story.py (characters.py).",
        "Characters": assets(),
    }
