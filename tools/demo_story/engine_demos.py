"""The dialogues that exercise the node-graph runner (the dialogue engine's own tests walk them).

  Quest Errand       logic: the three story requests, AND/OR conditions, a random room, a looping bark
                     switch, and a jump into Shared Task Setup that returns
  Shared Task Setup  logic: a condition in OR mode that sets a task parameter
  Locker Room        conversation: text variants, moods, choices with every kind of tag, a switch, a
                     pause, an item and a jump into Coach Tips that returns
  Coach Tips         conversation: a random tip

They are test material, not quests of the story (config/story.json does not list them).
"""
from .dsl import Talk
from .project import CHOICE, CONDITION, ITEM, JUMP, MULTI, PAUSE, RANDOM, SWITCH, TEXT, dialogue_guid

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


def add(build):
    for name, (collection, before, first, nodes) in DIALOGUES.items():
        talk = Talk(name, collection, first, before)
        for node, ntype, texts, outs, extra in nodes:
            data = extra.get("dataStr", "")
            if data.startswith("@"):
                data = dialogue_guid(data[1:])
            talk.node(node, ntype, texts, outs, actor=extra.get("actor", ""), custom_id=extra.get("customId", ""),
                      data=data, mood=extra.get("mood", ""))
        build.add(talk)
