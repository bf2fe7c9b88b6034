"""The opening (phase INTRO): a new game starts in the cut scenes, where the first quest plays the
opening cut scene and then moves the story into its first phase. The save service keeps nothing
in INTRO, so the game is first saved by the next quest's set-up."""
from .dsl import Quest, Shown, Task


def quests():
    q = Quest("Quest Opening", "INTRO", 10, 'STORY_PHASE == "INTRO"')
    q.setup('{ACTOR_1 = "DERA"}{LOCATION_ACTOR_1_SETUP = "HOUSE_KITCHEN"}{LOCATION_VIDO_SETUP = "HOUSE_VIDO"}'
            '{VIDO_INTERACTABLE = false}{QUEST_META_DESCRIPTION_IMAGE = "HOUSE_CHORES"}',
            [Shown("QUEST_TITLE", "The first morning", "La prima mattina", "Le premier matin"),
             Shown("QUEST_RESUME", "Vido moved into the house with the team.", "Vido si è trasferito nella casa con la squadra.",
                   "Vido a emménagé dans la maison avec l'équipe.")])
    q.task(Task("CUT_SCENE", '{CUT_SCENE_ID = "GIRLS_INTRO"}',
                shown=[Shown("CUT_SCENE_TITLE", "Moving in", "Il trasloco", "L'emménagement")]))
    q.task(Task("QUEST_COMPLETED", '{STORY_PHASE = "TOWARDS_FIRST_MATCH"}{VIDO_INTERACTABLE = true}',
                shown=[Shown("QUEST_COMPLETED", "The boxes are in. The team is home.", "Gli scatoloni sono dentro. La squadra è a casa.",
                             "Les cartons sont rentrés. L'équipe est chez elle.")]))
    return [q]


def talks():
    return []
