"""One generation of the whole demo: every module adds its part, then the build is finished."""
from . import arena
from . import characters
from . import chronicle
from . import config
from . import crisis
from . import damaged_files
from . import doors
from . import engine_demos
from . import explorer
from . import house
from . import inventory
from . import labels
from . import match_day
from . import match_pages
from . import match_tour
from . import matches
from . import minds
from . import opening
from . import pep_talk
from . import places
from . import season
from . import staging
from . import translations
from .project import Build

# The story's subjects in quest order: config/story.json lists their quests in this order.
MODULES = [opening, house, matches, chronicle, season, crisis, inventory, doors, explorer]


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
    match_pages.add(b)
    pep_talk.add(b)
    match_tour.add(b)
    for module in MODULES:
        for talk in module.talks():
            b.add(talk)
    config.add(b, quests, matches.MATCH_LOGIC)
    for talk in b.dialogues:
        translations.add_dialogue(b, talk)
    staging.add(b)
    explorer.add(b)
    b.labels.update(inventory.STRINGS)
    b.labels.update(doors.STRINGS)
    b.labels.update(chronicle.STRINGS)
    minds.add(b)
    damaged_files.add(b)
    b.labels.update(arena.STRINGS)
    labels.add(b)
    b.finish()
    return b
