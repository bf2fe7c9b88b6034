"""The doors' logic dialogue (Doors Logic): the narrator's line for each door command in CMD."""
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


def quests():
    return []


def talks():
    t = Talk(DOORS_LOGIC, "Minds", "route")
    commands = list(ANSWERS)
    t.multi("route", [f'CMD == "{c}"' for c in commands], [f"a_{c}" for c in commands] + [""])
    for c, (en, it, fr) in ANSWERS.items():
        t.line(f"a_{c}", Line("SHRINK", en, it, fr))
    return [t]
