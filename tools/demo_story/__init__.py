"""The bundled demo story, written as the dialogue engine's files and the story's configuration.

One module per subject; each adds what it owns to a `Build` (project.py), which then writes or
checks the files. GUIDs come from names (dialogue title + node name), so regenerating an
unchanged description changes nothing.

    project.py       GUIDs, node and dialogue records, the project index, actors, label upserts,
                     writing and checking the output
    dsl.py           builders: Talk (any dialogue), staged_talk (a conversation for the theatre),
                     Quest (a logic dialogue answering the three story requests), Mind (a
                     character's own questions), Line (a spoken line in three languages), Shown
                     (a story variable holding a text the player sees)
    translations.py  the Italian .csv (UTF-16) and French .po files of every dialogue with texts
    labels.py        the UI strings ("UI Labels"): the screens' translations and the story's keys
    engine_demos.py  the dialogues that exercise the dialogue engine (Quest Errand, Locker Room, ...)
    characters.py    the eight characters: their assets, names and minds
    config.py        config/story*.json: the tick, quest order, teams and objects
    opening.py       the opening (phase INTRO): the first cut scene
    house.py         settling in (TOWARDS_FIRST_MATCH): world moves, a free task, a talk, the match call
    matches.py       the match quest's logic and the quest after the first match, with the ending
    match_day.py     the commentator's scripts, the match screens' strings and pictures by name
    crisis.py        the crisis quest (phase CRISIS), runnable whenever the story collapses

Adding a quest: write it with dsl.Quest in the module of its subject (or a new module), return it
from that module's quests(), and list the module in story.MODULES; the quest order of
config/story.json is the order of MODULES and of each quests(). Give every branch of the runnable
question all four answers (Quest does this for you), keep the priorities of one phase falling in
the order the quests are played (a restored game skips the ones above the saved priority), and
translate every spoken line (Line(actor, en, it, fr)). `tools/gen_demo_story.py --check` and the
content test (tests/story/content_test.cpp) hold the result to these rules.
"""
