"""The doors' logic dialogue (Doors Logic): the narrator's line for each door command in CMD; and
what each room's owner answers at her door (COMPUTE_DOOR_STATE, in her mind): the lock she wants
(LOCATION_LOCK_STATE: 0 locked, 1 closed, 2 open, -1 no opinion, which leaves the door closed) and
what she calls through it when Vido knocks or tries the door."""
from .dsl import Line, Talk

DOORS_LOGIC = "Doors Logic"

# command -> (English, Italian, French).
ANSWERS = {
    "UNLOCK_CAN": ("The door was only closed. It opens now.", "La porta era solo chiusa. Ora si apre.",
                   "La porte était juste fermée. Elle s'ouvre maintenant."),
    "UNLOCK_CANNOT": ("Locked, and the key is not yours.", "Chiusa a chiave, e la chiave non è tua.",
                      "Fermée à clé, et la clé n'est pas à toi."),
    "ENTER_LOCKED": ("The handle does not move. Locked.", "La maniglia non si muove. Chiusa a chiave.",
                     "La poignée ne bouge pas. Fermé à clé."),
    "KNOCK": ("You knock. Nobody answers.", "Bussi. Nessuno risponde.", "Tu frappes. Personne ne répond."),
    "EAVESDROP": ("Silence, and the hum of the fridge downstairs.", "Silenzio, e il ronzio del frigo di sotto.",
                  "Le silence, et le ronron du frigo en bas."),
    "PEEP": ("Through the keyhole: a poster, a helmet, a mess.", "Dal buco della serratura: un poster, un casco, un disordine.",
             "Par le trou de la serrure : une affiche, un casque, du désordre."),
}
# The panel's button labels: custom id -> (English, Italian, French).
STRINGS = {
    "DOOR_ENTER": ("Enter", "Entra", "Entrer"),
    "DOOR_KNOCK": ("Knock", "Bussa", "Frapper"),
    "DOOR_UNLOCK": ("Unlock", "Apri", "Déverrouiller"),
    "DOOR_EAVESDROP": ("Eavesdrop", "Origlia", "Écouter"),
    "DOOR_PEEP": ("Peep", "Sbircia", "Jeter un œil"),
    "DOOR_LEAVE": ("Leave", "Vattene", "Partir"),
}


# Owner id -> (actor, [(condition or None, lock state, (English, Italian, French))]): the first
# branch whose condition holds answers; None is the default. Zidevize locks herself in when she
# feels low; Vira has no opinion.
AT_THE_DOOR = {
    "DERA": ("DERA", [(None, 1, ("It's open, coach! Just knock louder.", "È aperto, coach! Bussa più forte.",
                                 "C'est ouvert, coach ! Frappe plus fort."))]),
    "ZAREZU": ("ZAREZU", [(None, 0, ("Not now. Push-ups.", "Non adesso. Flessioni.", "Pas maintenant. Pompes."))]),
    "ZIDEVIZE": ("ZIDEVIZE", [("SELF_ESTEEM < 0", 0, ("Go away, I'm studying!", "Vattene, sto studiando!",
                                                      "Va-t'en, je révise !")),
                              (None, 1, ("Come in, but quietly.", "Entra, ma in silenzio.", "Entre, mais en silence."))]),
    "VIRA": ("ZAZE", [(None, -1, ("Mm? It's only closed.", "Mm? È solo chiusa.", "Mm ? C'est juste fermé."))]),
    "DUVODO": ("DUVODO", [(None, 1, ("Come in, mind the spreadsheets.", "Entra, attento ai fogli di calcolo.",
                                     "Entre, attention aux tableurs."))]),
}


def mind_answers(npc_id):
    """COMPUTE_DOOR_STATE for an owner's mind."""
    if npc_id not in AT_THE_DOOR:
        return []
    actor, branches = AT_THE_DOOR[npc_id]

    def at_the_door(t, first):
        names = [first] + [f"{first}_{k}" for k in range(1, len(branches))]
        for k, (condition, lock, (en, it, fr)) in enumerate(branches):
            answer = f"{names[k]}_answer" if condition else names[k]
            if condition:
                t.cond(names[k], [condition], names[k + 1], answer)
            t.line(answer, Line(actor, en, it, fr, pre="{LOCATION_LOCK_STATE = %d}" % lock))

    return [("COMPUTE_DOOR_STATE", at_the_door)]


def quests():
    return []


def talks():
    t = Talk(DOORS_LOGIC, "Minds", "route")
    commands = list(ANSWERS)
    t.multi("route", [f'CMD == "{c}"' for c in commands], [f"a_{c}" for c in commands] + [""])
    for c, (en, it, fr) in ANSWERS.items():
        t.line(f"a_{c}", Line("SHRINK", en, it, fr))
    return [t]
