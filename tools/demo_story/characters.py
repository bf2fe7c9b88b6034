"""The eight characters: their assets (config/story_characters.json), their actors, their names
(the "Character Names" labels) and their minds (each one's own logic dialogue, "<Name> Mind").

Actors are matched to characters by the asset's name upper-cased and scripts name characters by
their ID, so an asset's name is its actor's name and (but for Vira) its ID. Vira is called Zaze in
the house, the story variables and the pictures: her asset and actor are "Zaze"/"ZAZE", her ID is
"VIRA". The pictures are the art catalogue's: portraits/<actor>_<mood>, avatars/<actor>,
house/<actor>_stand (assets/images/README.md).
"""
from . import doors, explorer
from .dsl import Line, Mind, Talk

# asset name, ID, shown name, own room, (nick in English, Italian, French)
CAST = [
    ("Vido", "VIDO", "Vido", "HOUSE_VIDO", ("the coach", "l'allenatore", "le coach")),
    ("Dera", "DERA", "Dera", "HOUSE_DERA", ("Dynamite", "Dinamite", "Dynamite")),
    ("Zarezu", "ZAREZU", "Zarezu", "HOUSE_ZAREZU", ("the Wall", "il Muro", "le Mur")),
    ("Zidevize", "ZIDEVIZE", "Zidevize", "HOUSE_ZIDEVIZE", ("Zip", "Zip", "Zip")),
    ("Zaze", "VIRA", "Vira", "HOUSE_ZAZE", ("Vertigo", "Vertigine", "Vertige")),
    ("Duvodo", "DUVODO", "Duvodo", "HOUSE_DUVODO", ("the Professor", "la Professoressa", "la Prof")),
    ("Shrink", "SHRINK", "Shrink", "NONE", ("the Shrink", "la Strizzacervelli", "la Psy")),
    ("PrettyBoy", "PRETTYBOY", "Pretty Boy", "TOWN_PASSING", ("Pretty Boy", "Bel Ragazzo", "Joli Cœur")),
]

# Portrait fields of a character and the art catalogue's picture of each (by mood).
PORTRAITS = {
    "Theatre_Default_Listening": "portraits/{who}_neutral",
    "Theatre_Default_Talking": "portraits/{who}_talking",
    "Theatre_Intense": "portraits/{who}_angry",
    "Theatre_LightenUp": "portraits/{who}_happy",
    "Theatre_Approve": "portraits/{who}_wiseass",
    "Theatre_Perplex": "portraits/{who}_surprised",
    "FrontFace_ReadyIcon_Plain": "avatars/{who}",
    "House_ThreeQuarter__FrontLook_Idle_Plain": "house/{who}_stand",
}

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
    "VIRA": dict(chat=[Line("ZAZE", "The view from the roof is better.", "Dal tetto si vede meglio.",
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
    for name, npc_id, shown, room, _ in CAST:
        who = name.lower()
        out.append({
            "Name": name, "ID": npc_id,
            "ShortName": f"{NAMES_DIALOGUE}/SHORT_{npc_id}", "Nick": f"{NAMES_DIALOGUE}/NICK_{npc_id}",
            "FullNameAndNick": f"{NAMES_DIALOGUE}/FULL_{npc_id}",
            "EnabledAtStart": True, "MyRoom": room, "LoopsAndBarks": mind_title(shown.replace(" ", "")),
            "JustOpensDoors": npc_id in ("ZAREZU", "VIRA"),
            "Portraits": {field: picture.format(who=who) for field, picture in PORTRAITS.items()},
        })
    return out


def add(build):
    build.ensure_actor("PRETTYBOY", "Pretty Boy", gender=2)
    names = Talk(NAMES_DIALOGUE, "Labels", "SHORT_VIDO")
    rows = []
    for _, npc_id, shown, _, nick in CAST:
        rows.append((f"SHORT_{npc_id}", (shown, shown, shown)))
        rows.append((f"NICK_{npc_id}", nick))
        rows.append((f"FULL_{npc_id}", tuple(f"{shown} \u201c{n}\u201d" for n in nick)))
    for k, (custom_id, (en, it, fr)) in enumerate(rows):
        after = rows[k + 1][0] if k + 1 < len(rows) else ""
        names.text(custom_id, en, after, custom_id=custom_id, tr=(it, fr))
    build.add(names)
    for _, npc_id, shown, _, _ in CAST:
        answers = explorer.mind_answers(npc_id) + doors.mind_answers(npc_id)
        build.add(Mind(npc_id, mind_title(shown.replace(" ", "")), answers=answers, **MINDS[npc_id]).build())
        focus, bio = FOCUS_AND_BIO[npc_id]
        build.labels[f"FOCUS_{npc_id}"] = focus
        build.labels[f"BIO_{npc_id}"] = bio
    build.config["story_characters"] = {
        "_about": "The characters of the story. Name is the save key (NPC_<Name>) and the actor's name; ID is what "
                  "scripts write. Written by tools/gen_demo_story.py (characters.py).",
        "Characters": assets(),
    }
