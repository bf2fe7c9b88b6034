"""One generation of the whole demo: every module adds its part, then the build is finished."""
from . import (arena, characters, config, crisis, doors, engine_demos, house, inventory, labels, match_day, matches,
               opening, places, staging, translations)
from .project import Build

# The story's subjects in quest order: config/story.json lists their quests in this order.
MODULES = [opening, house, matches, crisis, inventory, doors]


def build():
    b = Build()
    engine_demos.add(b)
    characters.add(b)
    places.add(b)
    b.ensure_actor("SYSTEM", "System")  # the narrator's remarks on objects
    quests = [q for module in MODULES for q in module.quests()]
    for q in quests:
        b.add(q.build())
    b.add(matches.match_logic().build())
    match_day.add(b)
    for module in MODULES:
        for talk in module.talks():
            b.add(talk)
    config.add(b, quests, matches.MATCH_LOGIC)
    for talk in b.dialogues:
        translations.add_dialogue(b, talk)
    staging.add(b)
    b.labels.update(inventory.STRINGS)
    b.labels.update(doors.STRINGS)
    b.labels.update(arena.STRINGS)
    labels.add(b)
    b.finish()
    return b
