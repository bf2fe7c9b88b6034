"""The first match: the match quest's logic (config/story.json's MatchLogic), which the director
makes current when a quest sets QUEST_MATCH_STATE, and the quest after the match, which ends the
demo with its ending cut scene.

The match quest is set up before the match (MATCH_TITLE, and QUEST_JUMP_POSTMATCH false: back to
the living-room theatre), and after the match its tasks stage the talk about the result and
complete it. The quest after the match is runnable once the home team has played (MATCH_NUMBER,
the number of its next match, is above 1)."""
from .dsl import Line, Quest, Shown, Task, staged_talk

MATCH_LOGIC = "Match Logic"
TALK = "After The Match"


def match_logic():
    q = Quest(MATCH_LOGIC, "TOWARDS_FIRST_MATCH", 1, "false")
    q.setup("{QUEST_JUMP_POSTMATCH = false}",
            [Shown("MATCH_TITLE", "The first bout", "Il primo incontro", "Le premier match"),
             Shown("QUEST_TITLE", "Match day", "Giorno di gara", "Jour de match")])
    q.task(Task("THEATRE_DIALOGUE", '{QUEST_DIALOGUE = "%s"}' % TALK,
                shown=[Shown("THEATRE_TITLE", "After the bout", "Dopo l'incontro", "Après le match")]))
    q.task(Task("QUEST_COMPLETED", "",
                shown=[Shown("QUEST_COMPLETED", "The first bout is behind us.", "Il primo incontro è alle spalle.",
                             "Le premier match est derrière nous.")]))
    return q


def quests():
    q = Quest("Quest After The Match", "TOWARDS_FIRST_MATCH", 6, ['STORY_PHASE == "TOWARDS_FIRST_MATCH"', "MATCH_NUMBER > 1"],
              affected="ZAREZU")
    q.setup('{ACTOR_1 = "ZAREZU"}{LOCATION_ACTOR_1_SETUP = "HOUSE_LIVING"}{ACTOR_2 = "DERA"}'
            '{LOCATION_ACTOR_2_SETUP = "HOUSE_KITCHEN"}{QUEST_META_DESCRIPTION_IMAGE = "FIRST_MATCH"}',
            [Shown("QUEST_TITLE", "The morning after", "La mattina dopo", "Le lendemain matin")])
    q.task(Task("WORLD_MOVES", '{ACTOR_1 = "ZAREZU"}{LOCATION_ACTOR_1_TARGET = "HOUSE_ZAREZU"}{ACTOR_2 = "DERA"}'
                '{LOCATION_ACTOR_2_TARGET = "HOUSE_LIVING"}',
                lines=[Line("ZAREZU", "Sore legs. Worth it.", "Gambe a pezzi. Ne è valsa la pena.", "Les jambes en miettes. Ça valait le coup."),
                       Line("SHRINK", "The house wakes up slowly after a bout.", "Dopo un incontro la casa si sveglia piano.",
                            "Après un match, la maison se réveille lentement.")]))
    q.task(Task("CUT_SCENE", '{CUT_SCENE_ID = "ENDING_DEMO"}',
                shown=[Shown("CUT_SCENE_TITLE", "To be continued", "Continua", "À suivre")]))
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
