"""The chronicle of the house (phase TOWARDS_FIRST_MATCH, after the first match): a strange day
on which every story beat the game knows happens once (every STORY_SPECIAL_EVENT tag, in an order
that leaves the house playable: Vido is active again and the settings button back at the end),
the town's news, then a free moment to read the news and the diary; and the texts of the news
page, the diary, the ending screen and the credits.

The quest is runnable once the team has played (MATCH_NUMBER above 1) while Vido does not hold
the cat; its completion gives him the cat, so it runs once, and a save made during it continues
in it. Its priority (7) puts it before the
quest that ends the demo (6)."""
from .dsl import Line, Quest, Shown, Talk, Task

NEWS_LABELS = "News Labels"

# In order. A beat that needs a variable sets it in the same node.
BEATS = [
    "VIDO_BECOMES_INACTIVE", "HOUSE_READ_ONLY", "GIRLS_NOT_IN_ROOMS", "GIRLS_IN_ROOMS", "OPEN_LAUNDRY", "CLOSE_LAUNDRY",
    "CAT_BOTH_BASEMENT", "CAT_HIDE", "CAT_FORCE_REMOVE", "ZAREZU_GRABS_CAT", "DROP_CAT_ZAREZU", "VIDO_GETS_CAT",
    "DROP_CAT_DERA", "FAKE_CAT_HIDE", "CAT_BOTH_BASEMENT_CHECK", "RESET_FAKE_CAT_TO_BOBBY", "CAT_DIED",
    "FOUND_DEAD_CAT", "CAT_EMBALMED", "USE_CODE_BASEMENT", "RESET_CODE_BASEMENT", "TRAITOR_CONTRACT",
    "TRAITOR_CONTRACT_KILLED", "ZAREZU_GOT_ORB", "FIRE_AT_ZAREZU", "CREATE_EXTINGUISHER", "REMOVE_EXTINGUISHER",
    "ENABLE_ANNES_TABLET", "ZAREZU_GETS_SKATES", "DERA_GETS_SKATES", "ALL_CARDS", "MATCH_WON_ENERGY_BONUS",
    "MATCH_WON_MAGIC_MILK", "MATCH_WON_SOFT_RIVALS", "MATCH_WON_FRIENDLY_REFEREE", "MATCH_WON_INVINCIBLE_30",
    "GOOD_COACH_ATTEMPT", "GOOD_COACH", "GOOD_COACH_FEEDBACK", "MATCH_LOST_TEAM", "MATCH_LOST_EXHAUSTED",
    "MATCH_WON_MVP", "LOST_TEAM_RESPECT", "FRANK_JOKE", "UNWANTED_LOVE", "ADD_MOUSTACHE", "SET_VIDO_LOCATION",
    "VIDO_BECOMES_ACTIVE",
]
SET_FIRST = {
    "MATCH_LOST_EXHAUSTED": '{MATCH_RESULT_EXHAUSTED = "DUVODO"}',
    "MATCH_WON_MVP": '{MATCH_RESULT_MVP = "ZAREZU"}',
    "SET_VIDO_LOCATION": '{LOCATION_VIDO_SETUP = "HOUSE_LIVING"}',
}
# The home team keeps its name, in the player's language.
TEAM_NAME = ("The Nameless Wheels", "Le Ruote Senza Nome", "Les Roues Sans Nom")

NEWS = [
    ("The house on the hill has a team, and the team has a coach.",
     "La casa sulla collina ha una squadra, e la squadra ha un coach.",
     "La maison sur la colline a une équipe, et l'équipe a un coach."),
    ("A cat was seen on the roof of the arena. The league denies everything.",
     "Un gatto è stato visto sul tetto dell'arena. La lega smentisce tutto.",
     "Un chat a été vu sur le toit de l'arène. La ligue dément tout."),
    ("Fire brigade called to a shared house: a toaster, a skate and a lot of smoke.",
     "Pompieri chiamati in una casa condivisa: un tostapane, un pattino e tanto fumo.",
     "Les pompiers appelés dans une maison partagée : un grille-pain, un patin et beaucoup de fumée."),
]

NEWS_PAGE = {
    "TITLE": ("The town's news", "Le notizie della città", "Les nouvelles de la ville"),
    "NO_NEWS": ("No news yet. The town is quiet.", "Ancora nessuna notizia. La città è tranquilla.",
                "Pas encore de nouvelles. La ville est calme."),
}

# UI strings: custom id -> (English, Italian, French).
STRINGS = {
    "DIARY": ("Diary", "Diario", "Journal"),
    "DIARY_TITLE": ("The coach's diary", "Il diario del coach", "Le journal du coach"),
    "DIARY_HITS_OPP": ("Done well / chances", "Fatto bene / occasioni", "Réussi / occasions"),
    "DIARY_EMPTY": ("Nothing written yet. The season has only begun.", "Ancora niente di scritto. La stagione è appena cominciata.",
                    "Rien d'écrit pour l'instant. La saison vient de commencer."),
    "CREDITS_TEXT": ("Skatefable\n\nWritten, drawn and coded by a small studio.\nThank you for coaching the team.",
                     "Skatefable\n\nScritto, disegnato e programmato da un piccolo studio.\nGrazie per aver allenato la squadra.",
                     "Skatefable\n\nÉcrit, dessiné et programmé par un petit studio.\nMerci d'avoir entraîné l'équipe."),
    "ENDING_SCORE_TITLE": ("How the coach did", "Come se l'è cavata il coach", "Le bilan du coach"),
    "ENDING_READ_DIARY": ("Read the diary", "Leggi il diario", "Lire le journal"),
    "ENDING_CRISIS_TITLE": ("The house goes dark", "La casa si spegne", "La maison s'éteint"),
    "ENDING_CRISIS_TEXT": ("The team broke up. The skaters packed their bags one by one, and the coach stayed alone with the wheels.",
                           "La squadra si è sciolta. Le pattinatrici hanno fatto le valigie una a una, e il coach è rimasto solo con le ruote.",
                           "L'équipe s'est séparée. Les patineuses ont fait leurs valises une à une, et le coach est resté seul avec les roues."),
    "ENDING_LOST_TITLE": ("A season of doubts", "Una stagione di dubbi", "Une saison de doutes"),
    "ENDING_LOST_TEXT": ("The team still skates, but nobody looks at the coach when the whistle blows.",
                         "La squadra pattina ancora, ma nessuna guarda il coach quando suona il fischio.",
                         "L'équipe patine encore, mais personne ne regarde le coach au coup de sifflet."),
    "ENDING_KEPT_TITLE": ("The team holds together", "La squadra resta unita", "L'équipe tient bon"),
    "ENDING_KEPT_TEXT": ("Not every bout was won and not every quarrel mended, but the house still eats dinner together.",
                         "Non tutti gli incontri sono stati vinti né tutte le liti ricucite, ma in casa si cena ancora insieme.",
                         "Tous les matchs n'ont pas été gagnés ni toutes les disputes réparées, mais la maison dîne encore ensemble."),
    "ENDING_GREW_TITLE": ("A family on wheels", "Una famiglia su ruote", "Une famille sur roues"),
    "ENDING_GREW_TEXT": ("The skaters grew, and so did the coach. The house on the hill is the loudest in town.",
                         "Le pattinatrici sono cresciute, e il coach con loro. La casa sulla collina è la più rumorosa della città.",
                         "Les patineuses ont grandi, et le coach avec elles. La maison sur la colline est la plus bruyante de la ville."),
}
READ_BOTH = ("Read the news and the diary", "Leggi le notizie e il diario", "Lis les nouvelles et le journal")


class BeatsQuest(Quest):
    """A quest whose first task fires a chain of beats once: one node a beat, since each node's
    bus run takes STORY_SPECIAL_EVENT once."""

    def __init__(self, *args, beats=(), news=(), **kwargs):
        super().__init__(*args, **kwargs)
        self.beats, self.news = list(beats), list(news)

    def build(self):
        t = super().build()
        once = next(n for n in t.nodes if n["name"] == "task0-once")
        after = once["outs"][0]
        names = [f"beat{k}" for k in range(len(self.beats))] + [f"news{k}" for k in range(len(self.news))]
        for k, name in enumerate(names):
            to = names[k + 1] if k + 1 < len(names) else after
            if name.startswith("beat"):
                tag = self.beats[k]
                fire = '{STORY_SPECIAL_EVENT = "%s"}' % tag
                if tag == "SET_TEAM_NAME":
                    en, it, fr = ('{QUEST_PARAM1 = "%s"}' % n + fire for n in TEAM_NAME)
                    t.text(name, en, to, tr=(it, fr))
                else:
                    t.text(name, SET_FIRST.get(tag, "") + fire, to)
            else:
                en, it, fr = ('{NEWS_CONTENT = "%s"}' % n for n in self.news[k - len(self.beats)])
                t.text(name, en, to, tr=(it, fr))
        once["outs"][0] = names[0]
        return t


def quests():
    beats = BEATS[:-1] + ["SET_TEAM_NAME"] + BEATS[-1:]
    q = BeatsQuest("Quest Strange Day", "TOWARDS_FIRST_MATCH", 7,
                   ['STORY_PHASE == "TOWARDS_FIRST_MATCH"', "MATCH_NUMBER > 1", "VIDO_HAS_CAT == false"],
                   affected="DERA", beats=beats, news=NEWS)
    q.setup('{QUEST_META_DESCRIPTION_IMAGE = "HOUSE_CHORES"}',
            [Shown("QUEST_TITLE", "A strange day", "Una strana giornata", "Une étrange journée"),
             Shown("QUEST_RESUME", "Everything happens at once in the house.", "In casa succede tutto insieme.",
                   "Tout arrive en même temps dans la maison.")])
    q.task(Task("WORLD_MOVES", '{ACTOR_1 = "DERA"}{LOCATION_ACTOR_1_TARGET = "HOUSE_KITCHEN"}', once="{CMD_PARAM1 = 0}",
                lines=[Line("DERA", "Did anyone see the cat? Or my skates? Or the fire extinguisher?",
                            "Qualcuno ha visto il gatto? O i miei pattini? O l'estintore?",
                            "Quelqu'un a vu le chat ? Ou mes patins ? Ou l'extincteur ?"),
                       Line("SHRINK", "Some days the whole town talks about one house.",
                            "Certi giorni tutta la città parla di una sola casa.",
                            "Certains jours, toute la ville parle d'une seule maison.")]))
    q.task(Task("WORLD_FREE", "",
                shown=[Shown("TASK_MESSAGE_WHAT", *READ_BOTH)],
                until="TASK_ELAPSED > 60"))
    q.task(Task("QUEST_COMPLETED", '{STORY_SPECIAL_EVENT = "VIDO_GETS_CAT"}',
                shown=[Shown("QUEST_COMPLETED", "The house will talk about this day for a long time.",
                             "In casa si parlerà a lungo di questa giornata.",
                             "La maison parlera longtemps de cette journée.")]))
    return [q]


def talks():
    labels = Talk(NEWS_LABELS, "Labels", "TITLE")
    keys = list(NEWS_PAGE)
    for k, key in enumerate(keys):
        en, it, fr = NEWS_PAGE[key]
        labels.text(key, en, keys[k + 1] if k + 1 < len(keys) else "", custom_id=key, tr=(it, fr))
    return [labels]
