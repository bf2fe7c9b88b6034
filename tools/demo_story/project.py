"""Records of the dialogue project (index, actors, dialogues) and the output of one generation."""
import json
import pathlib
import uuid

ROOT = pathlib.Path(__file__).resolve().parent.parent.parent
ASSETS = ROOT / "assets"
PROJECT = ASSETS / "dialogue"
INDEX = PROJECT / "index.txt"
ACTORS = PROJECT / "actors.txt"
CONFIG = ASSETS / "config"
GUID_SPACE = uuid.UUID("0d7a3c52-91e4-4f0b-8b7e-5c2a6e1f9d34")

# Node types.
ENTRY, TEXT, CHOICE, CONDITION, RANDOM, JUMP, NOTE, PAUSE, ITEM, SWITCH, MULTI = 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11

# Collections this package adds (the others are the project's own): name -> file prefix.
NEW_COLLECTIONS = {"Minds": "04_", "Quests": "05_"}


def guid(*parts):
    return str(uuid.uuid5(GUID_SPACE, "/".join(parts)))


def dialogue_guid(title):
    return guid("dialogue", title)


def dump(value):
    return json.dumps(value, indent=1, ensure_ascii=False)


def read_json(path):
    return json.loads(path.read_text(encoding="utf-8"))


class Build:
    """Everything one generation writes: {path: bytes}, plus what it learned on the way."""

    def __init__(self):
        self.files = {}
        self.index = read_json(INDEX)
        self.actors = read_json(ACTORS)
        self.dialogues = []  # dsl.Talk objects, in the order they were added
        self.labels = {}  # custom id -> (en, it, fr) of the story's UI strings
        self.config = {}  # config file name -> record

    # ---- what modules add
    def add(self, dialogue):
        if any(d.title == dialogue.title for d in self.dialogues):
            raise SystemExit(f"two dialogues are called {dialogue.title!r}")
        self.dialogues.append(dialogue)
        return dialogue

    def actor_guid(self, name):
        for actor in self.actors["actors"]:
            if actor["name"] == name:
                return actor["guid"]
        raise SystemExit(f"no actor {name!r} in actors.txt (add it in characters.py)")

    def ensure_actor(self, name, label, actor_type=2, gender=1):
        if any(a["name"] == name for a in self.actors["actors"]):
            return
        grey = {"r": 0.2196079, "g": 0.2196079, "b": 0.2196079, "a": 1}
        black = {"r": 0, "g": 0, "b": 0, "a": 1}
        self.actors["actors"].append({
            "type": actor_type, "guid": guid("actor", name), "name": name, "editorLabel": label, "gender": gender,
            "portraitGuid": "", "portraits": [], "color": dict(grey), "secondaryColor": dict(grey),
            "extraColors": [dict(black), dict(black)]})

    def text_file(self, path, text, trailing_newline=None):
        """A text file; by default it keeps the trailing newline it has on disk (or has none)."""
        if trailing_newline is None:
            trailing_newline = path.exists() and path.read_bytes().endswith(b"\n")
        self.files[path] = (text + ("\n" if trailing_newline else "")).encode("utf-8")

    # ---- the project's files
    def collection(self, name):
        for c in self.index["collections"]:
            if c["name"] == name:
                return c
        if name not in NEW_COLLECTIONS:
            raise SystemExit(f"no collection {name!r} in index.txt")
        white = {"r": 1, "g": 1, "b": 1, "a": 1}
        c = {"systemGuid": "", "guid": guid("collection", name), "name": name, "type": 0,
             "prefix": NEW_COLLECTIONS[name], "color": dict(white), "decoration": 0, "decorationColor": dict(white),
             "comment": "", "dialogues": []}
        # New collections go before the boards (type 1), which the project keeps last.
        boards = next((k for k, x in enumerate(self.index["collections"]) if x["type"] == 1),
                      len(self.index["collections"]))
        self.index["collections"].insert(boards, c)
        return c

    def list_in_index(self, dialogue):
        c = self.collection(dialogue.collection)
        entry = {"systemGuid": "", "guid": dialogue.guid, "name": dialogue.title, "prefix": "",
                 "areaShift": {"x": 0, "y": 0}}
        listed = [d for d in c["dialogues"] if d["name"] != dialogue.title]
        at = len(listed)
        if dialogue.before:
            at = next((k for k, d in enumerate(listed) if d["name"] == dialogue.before), len(listed))
        c["dialogues"] = listed[:at] + [entry] + listed[at:]
        return c

    def finish(self):
        """Writes the records of every added dialogue, the index and the actors."""
        for dialogue in self.dialogues:
            c = self.list_in_index(dialogue)
            path = PROJECT / (c["prefix"] + dialogue.collection) / (dialogue.title + ".txt")
            self.text_file(path, dump(dialogue.record(c["guid"], self)))
        self.text_file(INDEX, dump(self.index))
        self.text_file(ACTORS, dump(self.actors))
        for name, record in self.config.items():
            self.text_file(CONFIG / (name + ".json"), json.dumps(record, indent=2, ensure_ascii=False),
                           trailing_newline=True)

    def write_or_check(self, check):
        """Writes the files that differ; with check, only lists them. Returns the stale paths."""
        stale = []
        for path, data in self.files.items():
            current = path.read_bytes() if path.exists() else None
            if current == data:
                continue
            stale.append(path)
            if not check:
                path.parent.mkdir(parents=True, exist_ok=True)
                path.write_bytes(data)
        return stale
