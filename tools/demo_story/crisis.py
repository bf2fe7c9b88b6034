"""The crisis (phase CRISIS): when the coach's score collapses, the director moves the story into
CRISIS and chooses a new quest; this one is runnable whenever the phase is CRISIS, so the story
always has somewhere to go. It stages one talk and ends the game with the crisis ending."""
from .dsl import Line, Quest, Shown, Task, staged_talk

TALK = "Crisis Talk"


def quests():
    q = Quest("Quest Crisis", "CRISIS", 20, 'STORY_PHASE == "CRISIS"')
    q.setup('{QUEST_META_DESCRIPTION_IMAGE = ""}',
            [Shown("QUEST_TITLE", "The house goes quiet", "La casa si fa silenziosa", "La maison se tait")])
    q.task(Task("THEATRE_DIALOGUE", '{QUEST_DIALOGUE = "%s"}{THEATRE_LOCATION = "HOUSE_LIVING"}' % TALK,
                shown=[Shown("THEATRE_TITLE", "Nobody talks at dinner", "Nessuno parla a cena", "Personne ne parle au dîner")]))
    q.task(Task("CUT_SCENE", '{CUT_SCENE_ID = "ENDING_CRISIS"}',
                shown=[Shown("CUT_SCENE_TITLE", "The team breaks up", "La squadra si scioglie", "L'équipe se sépare")]))
    return [q]


def talks():
    t = staged_talk(TALK, ["VIDO", "SHRINK"], "HOUSE_LIVING", "shrink",
                    stage='{THEATRE_SHRINK_BACKGROUND = true}{THEATRE_CAMERA = "BW"}')
    t.line("shrink", Line("SHRINK", "They stopped asking you things, Vido. Did you notice?",
                          "Hanno smesso di chiederti le cose, Vido. Te ne sei accorto?",
                          "Elles ont arrêté de te demander des choses, Vido. Tu as remarqué ?"), "vido")
    t.line("vido", Line("VIDO", "I noticed. Too late.", "Me ne sono accorto. Troppo tardi.", "J'ai remarqué. Trop tard."))
    return [t]
