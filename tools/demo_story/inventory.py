"""Vido's inventory panel: its description (Inventory Labels/DESCRIPTION) and the narrator's remark
on each object (Item Reactions: INVENTORY_ID picks the lines of the SYSTEM actor)."""
from . import explorer
from .dsl import Line, Talk

ITEM_REACTIONS = "Item Reactions"
LABELS_DIALOGUE = "Inventory Labels"

DESCRIPTION = ("What Vido carries around the house. Tap an object to hear about it, or drop it here.",
               "Quello che Vido si porta in giro per casa. Tocca un oggetto per saperne di più, o lascialo qui.",
               "Ce que Vido transporte dans la maison. Touche un objet pour en savoir plus, ou pose-le ici.")

# object id -> (English, Italian, French).
REMARKS = {
    "CAT": ("Bobby purrs as if the whole house belonged to him.", "Bobby fa le fusa come se la casa fosse sua.",
            "Bobby ronronne comme si toute la maison lui appartenait."),
    "FAKE_CAT": ("Stuffed, stitched and strangely judgemental.", "Imbottito, cucito e stranamente severo.",
                 "Rembourré, cousu et étrangement sévère."),
    "TRAITOR_CONTRACT": ("A signature at the bottom. Someone is thinking of leaving.",
                         "Una firma in fondo. Qualcuno pensa di andarsene.",
                         "Une signature en bas. Quelqu'un pense à partir."),
    "WINNING_CODE": ("Six digits and a smiley. The basement lock will like them.",
                     "Sei cifre e una faccina. Al lucchetto della cantina piaceranno.",
                     "Six chiffres et un sourire. Le cadenas de la cave va les aimer."),
    "FIRE_EXTINGUISHER": ("Heavy, red and exactly what a burning room needs.",
                          "Pesante, rosso e proprio ciò che serve a una stanza in fiamme.",
                          "Lourd, rouge, et exactement ce qu'il faut à une pièce en feu."),
    "SKATES": ("Dera's skates. She will want them back before the bout.",
               "I pattini di Dera. Li rivorrà prima dell'incontro.",
               "Les patins de Dera. Elle les voudra avant le match."),
    "ENERGY_BONUS": ("A card for the match: fresh legs for the whole pack.",
                     "Una carta per l'incontro: gambe fresche per tutto il branco.",
                     "Une carte pour le match : des jambes neuves pour tout le pack."),
}
OTHER = ("Nothing more to say about it.", "Non c'è altro da dire.", "Rien de plus à en dire.")

# UI strings of the panel and of the story beats: custom id -> (English, Italian, French).
STRINGS = {
    "INVENTORY": ("INVENTORY", "INVENTARIO", "INVENTAIRE"),
    "INVENTORY_ITEMS": ("Objects", "Oggetti", "Objets"),
    "INVENTORY_CARDS": ("Match cards", "Carte per l'incontro", "Cartes de match"),
    "INVENTORY_QUESTS": ("Latest quests", "Ultime missioni", "Dernières quêtes"),
    "INVENTORY_ITEMS_EXPLAIN": ("Nothing can be left here.", "Qui non si può lasciare niente.",
                                "On ne peut rien laisser ici."),
    "INVENTORY_DROP": ("Drop", "Lascia", "Poser"),
    "WHO_HAS_CAT_HINT": ("Someone in this house knows where the cat is.", "Qualcuno in casa sa dov'è il gatto.",
                         "Quelqu'un dans cette maison sait où est le chat."),
    "FOUND_STOLEN_SKATES": ("Dera's skates! Right under her bed.", "I pattini di Dera! Proprio sotto il suo letto.",
                            "Les patins de Dera ! Juste sous son lit."),
    "CAT_GIFTED": ("A cat for Dera", "Un gatto per Dera", "Un chat pour Dera"),
    "CAT_GIFTED_PLOT": ("Vido left Bobby in Dera's room. She pretended not to cry.",
                        "Vido ha lasciato Bobby nella stanza di Dera. Lei ha fatto finta di non piangere.",
                        "Vido a laissé Bobby dans la chambre de Dera. Elle a fait semblant de ne pas pleurer."),
    "CAT_DEAD_FOUND": ("Goodbye, Bobby", "Addio, Bobby", "Adieu, Bobby"),
    "CAT_DEAD_FOUND_PLOT": ("The house is quieter without him.", "La casa è più silenziosa senza di lui.",
                            "La maison est plus calme sans lui."),
    "GOOD_COACH_ACHIEVEMENT": ("A coach's bout", "Un incontro da allenatore", "Un match de coach"),
    "GOOD_COACH_ACHIEVEMENT_PLOT": ("Every call from the bench was the right one.",
                                    "Ogni scelta dalla panchina è stata quella giusta.",
                                    "Chaque décision du banc était la bonne."),
    "GOOD_COACH_FEEDBACK": ("The team listened", "La squadra ha ascoltato", "L'équipe a écouté"),
    "GOOD_COACH_FEEDBACK_PLOT": ("The skaters took the advice and it worked.",
                                 "Le pattinatrici hanno seguito il consiglio e ha funzionato.",
                                 "Les patineuses ont suivi le conseil et ça a marché."),
    "FRANK_JOKE_ACHIEVEMENT": ("A joke in the kitchen", "Una battuta in cucina", "Une blague en cuisine"),
    "FRANK_JOKE_ACHIEVEMENT_PLOT": ("Nobody laughed at first. Then everybody did.",
                                    "All'inizio nessuno ha riso. Poi tutti.",
                                    "Personne n'a ri d'abord. Puis tout le monde."),
    "UNWANTED_LOVE_ACHIEVEMENT": ("Not that kind of love", "Non quel tipo di amore", "Pas ce genre d'amour"),
    "UNWANTED_LOVE_ACHIEVEMENT_PLOT": ("Bobby made his feelings clear. Vido did not share them.",
                                       "Bobby ha chiarito i suoi sentimenti. Vido non li ricambia.",
                                       "Bobby a été clair sur ses sentiments. Vido ne les partage pas."),
}


def quests():
    return []


def talks():
    labels = Talk(LABELS_DIALOGUE, "Labels", "DESCRIPTION")
    labels.text("DESCRIPTION", DESCRIPTION[0], custom_id="DESCRIPTION", tr=DESCRIPTION[1:])
    reactions = Talk(ITEM_REACTIONS, "Minds", "route")
    remarks = dict(REMARKS, **{o: remark for o, _, _, remark in explorer.OBJECTS})
    ids = list(remarks)
    reactions.multi("route", [f'INVENTORY_ID == "{i}"' for i in ids], [f"r_{i}" for i in ids] + ["other"])
    for i, (en, it, fr) in remarks.items():
        reactions.line(f"r_{i}", Line("SYSTEM", en, it, fr))
    reactions.line("other", Line("SYSTEM", *OTHER))
    return [labels, reactions]
