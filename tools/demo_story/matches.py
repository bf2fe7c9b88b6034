"""The bouts: the match quest's logic (config/story.json's MatchLogic), which the director makes
current when a quest sets QUEST_MATCH_STATE, and the quest after the first match, which opens the
season (season.py holds the rest of it).

The match quest is set up before each bout (MATCH_TITLE, and QUEST_JUMP_POSTMATCH: false goes back
to the living-room theatre, true straight to the house), and after the bout its tasks stage the
talk about the result and complete it. The quest after the match is runnable once the home team
has played (MATCH_NUMBER, the number of its next match, is above 1)."""
from .dsl import Line, Quest, Shown, Task, staged_talk

MATCH_LOGIC = "Match Logic"
TALK = "After The Match"

# Each bout's title, by the number of the home team's next match; the last one goes straight home
# after the bout (the season's last quest talks about it).
TITLES = [
    ("MATCH_NUMBER < 2", "The first bout", "Il primo incontro", "Le premier match", "false"),
    ("MATCH_NUMBER < 3", "The second bout", "Il secondo incontro", "Le deuxième match", "false"),
    ("", "The last bout of the season", "L'ultimo incontro della stagione", "Le dernier match de la saison", "true"),
]


class MatchLogic(Quest):
    """The match quest, with a set-up of its own for each bout."""

    def build(self):
        t = super().build()
        setup = next(n for n in t.nodes if n["name"] == "setup")
        setup["texts"], setup["outs"] = ["{QUEST_RESUME = \"\"}"], ["which"]
        t.multi("which", [c for c, *_ in TITLES[:-1]], [f"bout{k}" for k in range(len(TITLES))])
        for k, (_, en, it, fr, jump) in enumerate(TITLES):
            t.text(f"bout{k}", "{QUEST_JUMP_POSTMATCH = %s}" % jump,
                   t.chain(f"bout{k}-", [Shown("MATCH_TITLE", en, it, fr),
                                         Shown("QUEST_TITLE", "Match day", "Giorno di gara", "Jour de match")]))
        return t


def match_logic():
    q = MatchLogic(MATCH_LOGIC, "TOWARDS_FIRST_MATCH", 1, "false")
    q.task(Task("THEATRE_DIALOGUE", '{QUEST_DIALOGUE = "%s"}' % TALK,
                shown=[Shown("THEATRE_TITLE", "After the bout", "Dopo l'incontro", "Après le match")]))
    q.task(Task("QUEST_COMPLETED", "",
                shown=[Shown("QUEST_COMPLETED", "Another bout is behind us.", "Un altro incontro è alle spalle.",
                             "Encore un match derrière nous.")]))
    return q


def quests():
    q = Quest("Quest After The Match", "TOWARDS_FIRST_MATCH", 6, ['STORY_PHASE == "TOWARDS_FIRST_MATCH"', "MATCH_NUMBER > 1"],
              affected="ZAREZU")
    q.setup('{ACTOR_1 = "ZAREZU"}{LOCATION_ACTOR_1_SETUP = "HOUSE_LIVING"}{ACTOR_2 = "DERA"}'
            '{LOCATION_ACTOR_2_SETUP = "HOUSE_KITCHEN"}{QUEST_META_DESCRIPTION_IMAGE = "FIRST_MATCH"}',
            [Shown("QUEST_TITLE", "The morning after", "La mattina dopo", "Le lendemain matin")])
    q.task(Task("WORLD_MOVES", '{ACTOR_1 = "ZAREZU"}{LOCATION_ACTOR_1_TARGET = "HOUSE_KITCHEN"}{ACTOR_2 = "DERA"}'
                '{LOCATION_ACTOR_2_TARGET = "HOUSE_LIVING"}',
                lines=[Line("ZAREZU", "Sore legs. Worth it.", "Gambe a pezzi. Ne è valsa la pena.", "Les jambes en miettes. Ça valait le coup."),
                       Line("SHRINK", "The house wakes up slowly after a bout.", "Dopo un incontro la casa si sveglia piano.",
                            "Après un match, la maison se réveille lentement.")]))
    q.task(Task("QUEST_COMPLETED", '{STORY_PHASE = "PRETTY_BOY_STORY"}',
                shown=[Shown("QUEST_COMPLETED", "One bout played. The season has begun.",
                             "Un incontro giocato. La stagione è cominciata.",
                             "Un match de joué. La saison a commencé.")]))
    return [q]


def talks():
    t = staged_talk(TALK, ["VIDO", "ZAREZU"], "HOUSE_KITCHEN", "result", scene="TWO_CARDS")
    t.multi("result", ['MATCH_RESULT == "WON"', 'MATCH_RESULT == "LOST"'], ["won", "lost", "draw"])
    t.line("won", Line("ZAREZU", ":) Did you see that last jam? Nobody got past me.", ":) Hai visto l'ultima jam? Nessuna mi è passata.",
                       ":) Tu as vu le dernier jam ? Personne ne m'a passée.", pre="{ACTOR_2_PERSONAL_EVOLUTION_DELTA = 1}"),
           "coach")
    t.line("lost", Line("ZAREZU", ":( I let them through. Every time.", ":( Le ho lasciate passare. Ogni volta.",
                        ":( Je les ai laissées passer. À chaque fois.", pre="{ACTOR_2_SELFESTEEM_DELTA = -1}"), "coach")
    t.line("draw", Line("ZAREZU", "Not a win. Not a loss. I'll take it.", "Né una vittoria né una sconfitta. Mi va bene.",
                        "Ni une victoire ni une défaite. Je prends."), "coach")
    t.line("coach", Line("VIDO", "Tomorrow we train. Together.", "Domani ci alleniamo. Insieme.", "Demain, on s'entraîne. Ensemble.",
                         pre="{VIDO_EPISODE_DELTA = 1}"))
    return [t]
