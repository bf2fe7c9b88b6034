"""The room explorer's content: what each room's owner answers to Vido's three questions (in the
owners' minds: SELF_ESTEEM, REL_WITH_VIDO and ORIGINS; CHIT_CHAT is their idle line), the Shrink's
answer when Vido searches an empty spot (NO_OBJ, in the Shrink's mind), the explorer's and the task
box's UI strings, and the objects that lie in view in the rooms at a new game.

The answers read the story variables the mind's question sets: SELF_ESTEEM (-3..3, set by every
question) and the owner's <ID>_REL_WITH_VIDO (the quality of her relationship with Vido, -3..3).
"""
from .dsl import Line

# Owner id -> the variable of her relationship with Vido.
REL_VARIABLE = {"DERA": "DERA_REL_WITH_VIDO", "ZAREZU": "ZAREZU_REL_WITH_VIDO",
                "ZIDEVIZE": "ZIDEVIZE_REL_WITH_VIDO", "VIRA": "ZAZE_REL_WITH_VIDO",
                "DUVODO": "DUVODO_REL_WITH_VIDO"}

# Owner id -> (actor, {answer: (English, Italian, French)}): self-esteem low and high, the
# relationship strained and good, and the origins.
ANSWERS = {
    "DERA": ("DERA", {
        "esteem_low": ("Some days I think I'm all noise and no speed.",
                       "Certi giorni penso di essere solo rumore e niente velocità.",
                       "Certains jours, je me dis que je ne suis que du bruit, sans vitesse."),
        "esteem_high": ("I feel fast today. Dangerous, even.", "Oggi mi sento veloce. Pericolosa, perfino.",
                        "Je me sens rapide aujourd'hui. Dangereuse, même."),
        "rel_low": ("You and me? We need to talk, coach.", "Io e te? Dobbiamo parlare, coach.",
                    "Toi et moi ? Il faut qu'on parle, coach."),
        "rel_good": ("You listen. Not many people do.", "Tu ascolti. Non lo fanno in molti.",
                     "Tu écoutes. Peu de gens le font."),
        "origins": ("I grew up above a bike shop. Wheels were my first toys.",
                    "Sono cresciuta sopra un negozio di bici. Le ruote sono stati i miei primi giocattoli.",
                    "J'ai grandi au-dessus d'un magasin de vélos. Les roues ont été mes premiers jouets."),
    }),
    "ZAREZU": ("ZAREZU", {
        "esteem_low": ("Walls don't get tired. I do.", "I muri non si stancano. Io sì.",
                       "Les murs ne se fatiguent pas. Moi, si."),
        "esteem_high": ("Nobody gets past me. Nobody.", "Nessuno mi passa. Nessuno.", "Personne ne me passe. Personne."),
        "rel_low": ("I don't need a coach. I need a wall to lean on.",
                    "Non mi serve un coach. Mi serve un muro a cui appoggiarmi.",
                    "Je n'ai pas besoin d'un coach. J'ai besoin d'un mur où m'appuyer."),
        "rel_good": ("You're all right. For a coach.", "Sei a posto. Per essere un coach.", "Tu es correct. Pour un coach."),
        "origins": ("A mountain village, four brothers. I learned to block at dinner.",
                    "Un paese di montagna, quattro fratelli. Ho imparato a bloccare a cena.",
                    "Un village de montagne, quatre frères. J'ai appris à bloquer au dîner."),
    }),
    "ZIDEVIZE": ("ZIDEVIZE", {
        "esteem_low": ("Two exams and a bout. I'm going to fail all three.",
                       "Due esami e un incontro. Li sbaglierò tutti e tre.",
                       "Deux examens et un match. Je vais rater les trois."),
        "esteem_high": ("Chapter nine done. I might even sleep tonight.",
                        "Capitolo nove finito. Stanotte potrei perfino dormire.",
                        "Chapitre neuf fini. Je pourrais même dormir cette nuit."),
        "rel_low": ("You keep forgetting I have a life outside the track.",
                    "Continui a dimenticare che ho una vita fuori dalla pista.",
                    "Tu oublies toujours que j'ai une vie en dehors de la piste."),
        "rel_good": ("Thanks for moving practice. Really.", "Grazie per aver spostato l'allenamento. Davvero.",
                     "Merci d'avoir déplacé l'entraînement. Vraiment."),
        "origins": ("First in my family at university. No pressure, right?",
                    "La prima della famiglia all'università. Nessuna pressione, no?",
                    "La première de ma famille à l'université. Aucune pression, hein ?"),
    }),
    "VIRA": ("ZAZE", {
        "esteem_low": ("Down here everything feels so heavy.", "Quaggiù tutto sembra così pesante.",
                       "Ici en bas, tout semble si lourd."),
        "esteem_high": ("I climbed the gutter this morning. Don't tell anyone.",
                        "Stamattina mi sono arrampicata sulla grondaia. Non dirlo a nessuno.",
                        "Ce matin, j'ai escaladé la gouttière. Ne le dis à personne."),
        "rel_low": ("You watch me as if I'm about to fall.", "Mi guardi come se stessi per cadere.",
                    "Tu me regardes comme si j'allais tomber."),
        "rel_good": ("You never tell me to come down. I like that.", "Non mi dici mai di scendere. Mi piace.",
                     "Tu ne me dis jamais de descendre. J'aime ça."),
        "origins": ("A circus family. I was on a wire before I could walk.",
                    "Una famiglia di circo. Stavo su un filo prima di saper camminare.",
                    "Une famille de cirque. J'étais sur un fil avant de savoir marcher."),
    }),
    "DUVODO": ("DUVODO", {
        "esteem_low": ("My numbers add up. I don't.", "I miei numeri tornano. Io no.", "Mes chiffres tombent juste. Pas moi."),
        "esteem_high": ("Our pack speed is up eight percent. I checked twice.",
                        "La velocità del branco è salita dell'otto per cento. Ho controllato due volte.",
                        "La vitesse du pack a augmenté de huit pour cent. J'ai vérifié deux fois."),
        "rel_low": ("You ignored my spreadsheet. Again.", "Hai ignorato il mio foglio di calcolo. Di nuovo.",
                    "Tu as ignoré mon tableur. Encore."),
        "rel_good": ("You read my notes. You're the first.", "Hai letto i miei appunti. Sei il primo.",
                     "Tu as lu mes notes. Tu es le premier."),
        "origins": ("I taught maths for ten years. Then I found skates.",
                    "Ho insegnato matematica per dieci anni. Poi ho trovato i pattini.",
                    "J'ai enseigné les maths pendant dix ans. Puis j'ai trouvé les patins."),
    }),
}

# The Shrink on an empty spot: the first time, and every time after.
NOTHING_HERE = (("Nothing here but dust.", "Solo polvere, qui.", "Rien ici, à part de la poussière."),
                ("Still nothing. Try another spot.", "Ancora niente. Prova un altro posto.",
                 "Toujours rien. Essaie un autre endroit."))

# UI strings: custom id -> (English, Italian, French).
STRINGS = {
    "LOCATION_SELFESTEEM_BUTTON": ("How are you feeling?", "Come ti senti?", "Comment tu te sens ?"),
    "LOCATION_RELATIONSHIP_BUTTON": ("How are we doing?", "Come va tra noi?", "Où on en est, nous deux ?"),
    "LOCATION_ORIGINS_BUTTON": ("Where are you from?", "Da dove vieni?", "Tu viens d'où ?"),
    "YOUR_QUEST": ("Your task", "Il tuo compito", "Ta tâche"),
}

# Objects lying in view at a new game: (id, place, name, the narrator's remark), texts in English,
# Italian and French. Their pictures are objects/<id lower-case> (tools/art/explorer.py).
OBJECTS = [
    ("WHISTLE", "HOUSE_VIDO", ("A coach's whistle", "Un fischietto da coach", "Un sifflet de coach"),
     ("Loud enough to stop a jam.", "Abbastanza forte da fermare una jam.", "Assez fort pour arrêter un jam.")),
    ("MIXTAPE", "HOUSE_KITCHEN", ("A warm-up mixtape", "Una cassetta per il riscaldamento", "Une cassette d'échauffement"),
     ("Side A: shouting. Side B: more shouting.", "Lato A: urla. Lato B: altre urla.",
      "Face A : des cris. Face B : encore des cris.")),
    ("TROPHY", "HOUSE_ATTIC", ("A dusty trophy", "Un trofeo impolverato", "Un trophée poussiéreux"),
     ("Third place, long ago. Someone here was proud once.", "Terzo posto, tanto tempo fa. Qualcuno qui ne era fiero.",
      "Troisième place, il y a longtemps. Quelqu'un ici en était fier.")),
    ("WHEEL_KEY", "HOUSE_LAUNDRY", ("A wheel key", "Una chiave per ruote", "Une clé à roues"),
     ("For tightening trucks. Or for looking busy.", "Per stringere i carrelli. O per sembrare occupati.",
      "Pour serrer les platines. Ou pour avoir l'air occupé.")),
]

# The pictures of the story's objects in the rooms and the inventory: id -> image id. Cards show
# their card, the cat its face; every other object its own picture.
CARDS = ("ENERGY_BONUS", "FRIENDLY_REFEREE", "INVINCIBLE_30", "SOFT_RIVALS", "MAGIC_MILK")


def picture(object_id):
    if object_id in CARDS:
        return "cards/" + object_id.lower()
    if object_id == "CAT":
        return "avatars/cat"
    return "objects/" + object_id.lower()


def _line(actor, texts):
    return Line(actor, *texts)


def _owner_answers(npc_id):
    actor, texts = ANSWERS[npc_id]

    def esteem(t, first):
        t.cond(first, ["SELF_ESTEEM < 0"], f"{first}_high", f"{first}_low")
        t.line(f"{first}_low", _line(actor, texts["esteem_low"]))
        t.line(f"{first}_high", _line(actor, texts["esteem_high"]))

    def relationship(t, first):
        t.cond(first, [f"{REL_VARIABLE[npc_id]} < 0"], f"{first}_good", f"{first}_low")
        t.line(f"{first}_low", _line(actor, texts["rel_low"]))
        t.line(f"{first}_good", _line(actor, texts["rel_good"]))

    def origins(t, first):
        t.line(first, _line(actor, texts["origins"]))

    return [("SELF_ESTEEM", esteem), ("REL_WITH_VIDO", relationship), ("ORIGINS", origins)]


def _nothing_here(t, first):
    t.switch(first, [f"{first}_first", f"{first}_again"])
    t.line(f"{first}_first", _line("SHRINK", NOTHING_HERE[0]))
    t.line(f"{first}_again", _line("SHRINK", NOTHING_HERE[1]))


def mind_answers(npc_id):
    """The explorer's questions a character's mind answers."""
    if npc_id in ANSWERS:
        return _owner_answers(npc_id)
    if npc_id == "SHRINK":
        return [("NO_OBJ", _nothing_here)]
    return []


def quests():
    return []


def talks():
    return []


def add(build):
    build.labels.update(STRINGS)
