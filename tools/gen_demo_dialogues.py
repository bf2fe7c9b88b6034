#!/usr/bin/env python3
"""Writes the demo dialogues that exercise the node-graph runner, and lists them in the project index.

    tools/gen_demo_dialogues.py           rewrite the dialogue files and the index entries
    tools/gen_demo_dialogues.py --check   exit 1 (naming the stale files) when any is out of date

The dialogues are described below as compact node lists; GUIDs are derived from the dialogue and node
names, so regenerating changes nothing. Other dialogues of the project are left alone.

  Quest Errand       logic: the three story requests, AND/OR conditions, a random room, a looping bark
                     switch, and a jump into Shared Task Setup that returns
  Shared Task Setup  logic: a condition in OR mode that sets a task parameter
  Locker Room        conversation: text variants, moods, choices with every kind of tag, a switch, a
                     pause, an item and a jump into Coach Tips that returns
  Coach Tips         conversation: a random tip
"""
import argparse
import json
import pathlib
import sys
import uuid

ROOT = pathlib.Path(__file__).resolve().parent.parent
PROJECT = ROOT / "assets" / "dialogue"
INDEX = PROJECT / "index.txt"
GUID_SPACE = uuid.UUID("0d7a3c52-91e4-4f0b-8b7e-5c2a6e1f9d34")

# Node types.
ENTRY, TEXT, CHOICE, CONDITION, RANDOM, JUMP, NOTE, PAUSE, ITEM, SWITCH, MULTI = 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11

ACTORS = {  # from actors.txt
    "VIDO": "e8e95223-964a-5d30-84aa-131baa76aceb",
    "ZAZE": "ee32debc-e6d0-5afc-ba5b-074a3ac31358",
    "HELP": "9ac87834-5230-51ac-84cd-c97a4537a8bd",
}


def guid(*parts):
    return str(uuid.uuid5(GUID_SPACE, "/".join(parts)))


# name: (collection, insert before this dialogue or None to append, nodes)
# node: (name, type, texts, outputs, extra) with outputs naming nodes ("" = unconnected, "@Dialogue" = a
# dialogue's GUID in a jump's dataStr).
DIALOGUES = {
    "Quest Errand": ("Logic", None, "route", [
        ("route", MULTI, ['CMD == "COMPUTE_RUNNABLE_AND_PRIORITY"', 'CMD == "COMPUTE_WORLD_SETUP"',
                          'CMD == "SET_TASK_AND_PARAMS"'], ["canRun", "setup", "whichTask", "done"], {}),
        ("canRun", CONDITION, ['STORY_PHASE != "CRISIS"', "!QUEST_FAILED_ALREADY"], ["noRun", "priority"], {}),
        ("noRun", TEXT, ['{QUEST_CAN_RUN = false}{QUEST_PRIORITY = 0.0}{QUEST_FOR_PHASE = ""}'], [""], {}),
        ("priority", TEXT, ['{QUEST_CAN_RUN = true}{QUEST_PRIORITY = 1.5 + SELF_ESTEEM * 0.5}'
                            '{QUEST_FOR_PHASE = "INTRO"}{QUEST_AFFECTED_NPC = "ZAZE"}'], [""], {}),
        ("setup", TEXT, ['{ACTOR_1 = "ZAZE"}{LOCATION_ACTOR_1_SETUP = "LOCKER_ROOM"}'], ["room"], {}),
        ("room", RANDOM, [], ["toRink", "toKitchen"], {}),
        ("toRink", TEXT, ['{LOCATION_ACTOR_1_TARGET = "RINK"}'], [""], {}),
        ("toKitchen", TEXT, ['{LOCATION_ACTOR_1_TARGET = "KITCHEN"}'], [""], {}),
        ("whichTask", MULTI, ["TASK_ID == 0", "TASK_ID == 1"], ["bark", "shared", "completed"], {}),
        ("bark", SWITCH, [], ["askFirst", "askAgain"], {"dataStr": "1"}),
        ("askFirst", TEXT, [":) Coach, got a minute? [Now?|Later?]"], ["firstTask"], {"actor": "ZAZE"}),
        ("askAgain", TEXT, [":( Still waiting, coach."], ["firstTask"], {"actor": "ZAZE"}),
        ("firstTask", TEXT, ["{TASK_TYPE = 1}"], [""], {}),
        ("shared", JUMP, [""], ["secondTask"], {"dataStr": "@Shared Task Setup"}),
        ("secondTask", TEXT, ['{TASK_TYPE = 2}{QUEST_COMPLETED = "ERRAND"}'], [""], {}),
        ("completed", TEXT, ['{QUEST_COMPLETED = "ERRAND"}'], [""], {}),
        ("done", TEXT, ['{QUEST_COMPLETED = ""}'], [""], {}),
    ]),
    "Shared Task Setup": ("Logic", None, "withCat", [
        ("withCat", CONDITION, ["VIDO_HAS_CAT", "NARRATIVE_TICK > 10"], ["plain", "cat"], {"dataStr": "3"}),
        ("plain", TEXT, ["{CMD_PARAM1 = 1}"], [""], {}),
        ("cat", TEXT, ["{CMD_PARAM1 = 2}"], [""], {}),
    ]),
    "Locker Room": ("Theatre", "Morning Talk", "greet", [
        ("greet", TEXT, ["Hey coach. [Ready to roll?|Wheels on?]", ":O You came back!", "U_U Third time today."],
         ["ask"], {"actor": "ZAZE", "dataStr": "1", "customId": "LOCKER_GREETING"}),
        ("ask", CHOICE, ['(!) How\'s the ankle? {$topic = "ankle"}', "(+)Any news? [$mood=curious|bored]",
                         "(-){SELF_ESTEEM > 2}You were great out there. {SELF_ESTEEM += 1}", "(1)Let's go."],
         ["ankle", "news", "praise", "tape"], {"actor": "VIDO"}),
        ("ankle", SWITCH, [], ["sore", "annoyed"], {}),
        ("sore", TEXT, [":( Still sore. The {=$topic}, again?"], ["ask"], {"actor": "ZAZE"}),
        ("annoyed", TEXT, ["è_é Stop asking about my {=$topic}!"], ["ask"], {"actor": "ZAZE"}),
        ("news", TEXT, ["U_U Feeling {=$mood} today."], ["tips"], {"actor": "ZAZE"}),
        ("tips", JUMP, [""], ["ask"], {"dataStr": "@Coach Tips"}),
        ("praise", TEXT, [":) Thanks, coach!"], ["beat"], {"actor": "ZAZE", "mood": ":)"}),
        ("beat", PAUSE, [], ["ask"], {}),
        ("tape", ITEM, ["A roll of grip tape"], [""], {"customId": "GRIP_TAPE"}),
    ]),
    "Coach Tips": ("Theatre", "Morning Talk", "pick", [
        ("pick", RANDOM, [], ["low", "breathe"], {}),
        ("low", TEXT, ["Tip: skate low, [$gender$?they|she|he] said."], [""], {"actor": "HELP"}),
        ("breathe", TEXT, ["Tip: breathe out on the turns."], [""], {"actor": "HELP"}),
    ]),
}


def node_record(dialogue, name, ntype, texts, outputs, extra, x):
    def out(o):
        return guid(dialogue, o) if o else ""
    data = extra.get("dataStr", "")
    if data.startswith("@"):
        data = guid("dialogue", data[1:])
    return {
        "type": ntype, "guid": guid(dialogue, name), "actorGuid": ACTORS.get(extra.get("actor", ""), ""),
        "dataStr": data, "texts": texts, "nodeConnectionsGuids": [out(o) for o in outputs], "audioClipGuid": "",
        "customId": extra.get("customId", ""), "mood": extra.get("mood", ""), "accessory": [], "time": 2.5,
        "overlay": 0, "x": x, "y": 0, "locMode": 1, "comment": "",
    }


def dialogue_record(name, collection_guid, first, nodes):
    entry = node_record(name, "entry", ENTRY, [], [first], {}, 10)
    entry["y"] = 10
    return {
        "systemGuid": "", "guid": guid("dialogue", name), "collectionGuid": collection_guid, "title": name,
        "entryNode": entry,
        "nodes": [node_record(name, n, t, texts, outs, extra, 200 * (k + 1)) for k, (n, t, texts, outs, extra) in enumerate(nodes)],
        "markup": {"icoType": 0, "icoColor": {"r": 1, "g": 1, "b": 1, "a": 1}, "tileBars": False,
                   "tileBarsColor": {"r": 1, "g": 0, "b": 0, "a": 1}},
        "comment": "", "editorMainAreaShift": {"x": 0, "y": 0}, "editorLocalizedDatas": [],
        "editorNodeWidthOverride": 0, "editorIgnoreDisconnectedNodesOverride": False, "editorFavorite": False,
    }


def dump(value):
    return json.dumps(value, indent=1, ensure_ascii=False)  # the project files end without a newline


def build():
    """The wanted contents of every file this tool owns: {path: text}."""
    index = json.loads(INDEX.read_text(encoding="utf-8"))
    collections = {c["name"]: c for c in index["collections"]}
    files = {}
    for name, (collection, before, first, nodes) in DIALOGUES.items():
        c = collections[collection]
        entry = {"systemGuid": "", "guid": guid("dialogue", name), "name": name, "prefix": "",
                 "areaShift": {"x": 0, "y": 0}}
        listed = [d for d in c["dialogues"] if d["name"] != name]
        at = next((k for k, d in enumerate(listed) if d["name"] == before), len(listed)) if before else len(listed)
        c["dialogues"] = listed[:at] + [entry] + listed[at:]
        path = PROJECT / (c["prefix"] + collection) / (name + ".txt")
        files[path] = dump(dialogue_record(name, c["guid"], first, nodes))
    files[INDEX] = dump(index)
    return files


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", action="store_true", help="only report stale files")
    args = parser.parse_args()
    stale = []
    for path, text in build().items():
        current = path.read_text(encoding="utf-8") if path.exists() else None
        if current == text:
            continue
        stale.append(path)
        if not args.check:
            path.write_text(text, encoding="utf-8")
    if args.check and stale:
        print("stale (run tools/gen_demo_dialogues.py): " + ", ".join(str(p.relative_to(ROOT)) for p in stale),
              file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
