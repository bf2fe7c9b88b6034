"""Builders of dialogues: a node list with names (Talk), quests (Quest), characters' minds (Mind).

Nodes are named; GUIDs come from the dialogue's title and the node's name. A node with text the
player sees carries its Italian and French texts (Line, or tr=[(it, fr), ...] per text).
"""
from dataclasses import dataclass, field

from .project import CHOICE, CONDITION, ENTRY, JUMP, MULTI, SWITCH, TEXT, dialogue_guid, guid

PHASES = ["INTRO", "TOWARDS_FIRST_MATCH", "PRETTY_BOY_STORY", "STOLEN_SKATES", "PRETTYBOY_JAIL", "DOPPELGANGER",
          "TRAITORS", "BETTING", "DUVODOS", "HYMN", "CRISIS", "END"]
TASK_TYPES = {"WORLD_MOVES": 0, "THEATRE_DIALOGUE": 1, "WORLD_FREE": 2, "CUT_SCENE": 3, "QUEST_COMPLETED": 4}


@dataclass
class Line:
    """A spoken line: the speaker's actor name and its text in English, Italian and French. `pre`
    holds assignments shown in every language (BARK_TYPE, deltas)."""
    actor: str
    en: str
    it: str
    fr: str
    pre: str = ""


@dataclass
class Shown:
    """A story variable whose text the player sees (a title, a task message), in three languages."""
    var: str
    en: str
    it: str
    fr: str

    def text(self, value):
        return '{%s = "%s"}' % (self.var, value)


class Talk:
    """Any dialogue: a list of named nodes."""

    def __init__(self, title, collection, first, before=None):
        self.title, self.collection, self.first, self.before = title, collection, first, before
        self.guid = dialogue_guid(title)
        self.nodes = []
        self.tr = {}  # node name -> [(it, fr)] per text

    def node(self, name, ntype, texts, outs, actor="", custom_id="", data="", mood="", tr=None):
        if any(n["name"] == name for n in self.nodes):
            raise SystemExit(f"{self.title}: two nodes are called {name!r}")
        self.nodes.append({"name": name, "type": ntype, "texts": list(texts), "outs": list(outs), "actor": actor,
                           "customId": custom_id, "dataStr": data, "mood": mood})
        if tr:
            self.tr[name] = list(tr)
        return name

    def text(self, name, text, to="", actor="", custom_id="", tr=None):
        return self.node(name, TEXT, [text], [to], actor=actor, custom_id=custom_id, tr=[tr] if tr else None)

    def line(self, name, line, to=""):
        return self.node(name, TEXT, [line.pre + line.en], [to], actor=line.actor,
                         tr=[(line.pre + line.it, line.pre + line.fr)])

    def shown(self, name, shown, to=""):
        return self.node(name, TEXT, [shown.text(shown.en)], [to], tr=[(shown.text(shown.it), shown.text(shown.fr))])

    def cond(self, name, conditions, if_false, if_true, any_of=False):
        return self.node(name, CONDITION, conditions, [if_false, if_true], data="3" if any_of else "")

    def multi(self, name, conditions, outs):
        assert len(outs) == len(conditions) + 1, f"{self.title}/{name}: one output per condition and a default"
        return self.node(name, MULTI, conditions, outs)

    def switch(self, name, outs):
        """The first visit leaves through output 0, every later one through output 1 (visit counts
        are the dialogue's local data, so a restored game remembers them)."""
        return self.node(name, SWITCH, [], outs)

    def choice(self, name, actor, options, outs, custom_id=""):
        """options: Lines of the speaker (pre = the option's assignments). A custom id of
        "LastIsSkip" shows the third choice in the stage's skip slot."""
        return self.node(name, CHOICE, [o.en + o.pre for o in options], outs, actor=actor, custom_id=custom_id,
                         tr=[(o.it + o.pre, o.fr + o.pre) for o in options])

    def jump(self, name, target_title, to=""):
        return self.node(name, JUMP, [""], [to], data=dialogue_guid(target_title))

    def chain(self, prefix, items, to=""):
        """Lines and Shown values one after the other; returns the first node's name (or `to`)."""
        names = [f"{prefix}{k}" for k in range(len(items))]
        for k, item in enumerate(items):
            after = names[k + 1] if k + 1 < len(items) else to
            if isinstance(item, Line):
                self.line(names[k], item, after)
            else:
                self.shown(names[k], item, after)
        return names[0] if names else to

    # ---- records
    def node_guid(self, name):
        return guid(self.title, name)

    def node_record(self, node, build, x):
        data = node["dataStr"]
        return {
            "type": node["type"], "guid": self.node_guid(node["name"]),
            "actorGuid": build.actor_guid(node["actor"]) if node["actor"] else "", "dataStr": data,
            "texts": node["texts"], "nodeConnectionsGuids": [self.node_guid(o) if o else "" for o in node["outs"]],
            "audioClipGuid": "", "customId": node["customId"], "mood": node["mood"], "accessory": [], "time": 2.5,
            "overlay": 0, "x": x, "y": 0, "locMode": 1, "comment": "",
        }

    def record(self, collection_guid, build):
        entry = self.node_record({"name": "entry", "type": ENTRY, "texts": [], "outs": [self.first], "actor": "",
                                  "customId": "", "dataStr": "", "mood": ""}, build, 10)
        entry["y"] = 10
        return {
            "systemGuid": "", "guid": self.guid, "collectionGuid": collection_guid, "title": self.title,
            "entryNode": entry,
            "nodes": [self.node_record(n, build, 200 * (k + 1)) for k, n in enumerate(self.nodes)],
            "markup": {"icoType": 0, "icoColor": {"r": 1, "g": 1, "b": 1, "a": 1}, "tileBars": False,
                       "tileBarsColor": {"r": 1, "g": 0, "b": 0, "a": 1}},
            "comment": "", "editorMainAreaShift": {"x": 0, "y": 0}, "editorLocalizedDatas": [],
            "editorNodeWidthOverride": 0, "editorIgnoreDisconnectedNodesOverride": False, "editorFavorite": False,
        }

    def translated_nodes(self):
        """(node GUID, actor, [(it, fr) per text]) of every node with translations, in node order."""
        return [(self.node_guid(n["name"]), n["actor"], self.tr[n["name"]]) for n in self.nodes if n["name"] in self.tr]


def staged_talk(title, actors, location, first, scene="DEFAULT", stage=""):
    """A conversation the theatre stages: its THEATRE_SETUP answer names the actors (THEATRE_ACTOR_1
    .. n, the first on the left), the place and the stage layout (THEATRE_SCENE_ID: "DEFAULT" has
    three cards, "TWO_CARDS" two); `stage` adds staging assignments (a first camera move, "BW");
    the talk itself starts at `first`."""
    t = Talk(title, "Theatre", "route", before="Morning Talk")
    t.multi("route", ['CMD == "THEATRE_SETUP"'], ["setup", first])
    cast = "".join('{THEATRE_ACTOR_%d = "%s"}' % (k + 1, a) for k, a in enumerate(actors))
    t.text("setup", cast + '{THEATRE_ACTOR1_IS_ONLEFT = true}{THEATRE_LOCATION = "%s"}{THEATRE_SCENE_ID = "%s"}'
           % (location, scene) + stage)
    return t


@dataclass
class Task:
    """One task of a quest, asked by TASK_ID. `kind` is a TASK_TYPE name. `assign` runs at every
    tick of the task (the task walk runs again while the task lasts), `once` only the first time,
    `shown` are texts the player sees, `lines` are barks. A free task ends when `until` holds."""
    kind: str
    assign: str = ""
    once: str = ""
    shown: list = field(default_factory=list)
    lines: list = field(default_factory=list)
    until: str = ""


class Quest:
    """A quest's logic dialogue. It answers CMD:
      COMPUTE_RUNNABLE_AND_PRIORITY  QUEST_CAN_RUN (the `runnable` conditions, all of them), QUEST_PRIORITY,
                                     QUEST_FOR_PHASE and QUEST_AFFECTED_NPC on both branches
      COMPUTE_WORLD_SETUP            the set-up assignments and shown texts (QUEST_TITLE ...)
      SET_TASK_AND_PARAMS            the task of TASK_ID; a TASK_ID past the last completes it
    """

    def __init__(self, title, phase, priority, runnable, affected="", collection="Quests"):
        assert phase in PHASES, phase
        assert priority > 0, "a priority of 0 or less is warned about at every evaluation"
        self.title, self.phase, self.priority, self.runnable, self.affected = title, phase, priority, runnable, affected
        self.collection = collection
        self.setup_assign = ""
        self.setup_shown = []
        self.tasks = []

    def setup(self, assign="", shown=()):
        self.setup_assign, self.setup_shown = assign, list(shown)
        return self

    def task(self, task):
        assert task.kind in TASK_TYPES, task.kind
        self.tasks.append(task)
        return self

    def answer(self, can_run):
        return ('{QUEST_CAN_RUN = %s}{QUEST_PRIORITY = %s}{QUEST_FOR_PHASE = "%s"}{QUEST_AFFECTED_NPC = "%s"}'
                % ("true" if can_run else "false", self.priority, self.phase, self.affected))

    def build(self):
        t = Talk(self.title, self.collection, "route")
        t.multi("route", ['CMD == "COMPUTE_RUNNABLE_AND_PRIORITY"', 'CMD == "COMPUTE_WORLD_SETUP"',
                          'CMD == "SET_TASK_AND_PARAMS"'], ["runnable", "setup", "tasks", ""])
        conditions = [self.runnable] if isinstance(self.runnable, str) else list(self.runnable)
        t.cond("runnable", conditions, "cannot", "can")
        t.text("cannot", self.answer(False))
        t.text("can", self.answer(True))
        t.text("setup", self.setup_assign or '{QUEST_RESUME = ""}', t.chain("setup-", self.setup_shown))
        outs = [f"task{k}" for k in range(len(self.tasks))] + ["past-last"]
        t.multi("tasks", [f"TASK_ID == {k}" for k in range(len(self.tasks))], outs)
        t.text("past-last", "{TASK_TYPE = 4}")
        for k, task in enumerate(self.tasks):
            name = f"task{k}"
            body = f"{name}-body"
            if task.once:
                t.switch(name, [f"{name}-once", body])
                t.text(f"{name}-once", task.once, body)
            else:
                body = name
            until = f"{name}-until" if task.until else ""
            after = t.chain(f"{name}-say-", task.shown + task.lines, until)
            t.text(body, "{TASK_TYPE = %d}" % TASK_TYPES[task.kind] + task.assign, after)
            if until:
                t.text(until, "{NEXT_TASK = %s}" % task.until)
        return t


class Mind:
    """A character's own logic dialogue (NPC.LoopsAndBarks): SETUP_MENTAL_STATE answers the focus and
    the self-description (UI string keys), makes the relationship towards Vido and may set its first
    values; CHIT_CHAT says the character's idle lines. `answers` are further questions, each
    (command, add) where add(talk, first) writes the answer's nodes starting at the node `first`."""

    def __init__(self, npc_id, title, towards_vido=True, vido_delta=0, loves=(), chat=(), answers=()):
        self.npc_id, self.title = npc_id, title
        self.towards_vido, self.vido_delta, self.loves, self.chat = towards_vido, vido_delta, list(loves), list(chat)
        self.answers = list(answers)

    def build(self):
        t = Talk(self.title, "Minds", "route")
        asked = [(command, "ask_" + command.lower(), add) for command, add in self.answers]
        t.multi("route", ['CMD == "SETUP_MENTAL_STATE"', 'CMD == "CHIT_CHAT"'] + [f'CMD == "{c}"' for c, _, _ in asked],
                ["setup", "chat"] + [first for _, first, _ in asked] + [""])
        setup = '{CURRENT_FOCUS = "FOCUS_%s"}{SELF_BIO = "BIO_%s"}' % (self.npc_id, self.npc_id)
        if self.towards_vido:
            setup += '{FOCUSED_REL_FROM = "%s"}{FOCUSED_REL_TO = "VIDO"}' % self.npc_id
        if self.vido_delta:
            setup += "{VIDO_EPISODE_DELTA = %d}" % self.vido_delta
        for var, love in self.loves:
            setup += '{%s = "%s"}' % (var, love)
        t.text("setup", setup)
        if self.chat:
            t.chain("chat", self.chat)
            t.nodes[0]["outs"][1] = "chat0"
        else:
            t.nodes[0]["outs"][1] = ""
        for _, first, add in asked:
            add(t, first)
        return t
