"""The soak's checks of a save folder: a check that passes everything would let a lost or torn save
through, so each fault a crash could leave is shown here in a small folder of its own."""

import importlib.machinery
import importlib.util
import json
import tempfile
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
_loader = importlib.machinery.SourceFileLoader("soak", str(ROOT / "tools" / "soak"))
_spec = importlib.util.spec_from_loader("soak", _loader)
soak = importlib.util.module_from_spec(_spec)
_loader.exec_module(soak)

GAME = "SAVES/Sfable.es3"
DIALOGUE = "loquent_Skatefable.Loquent.sav"


def game_file(task, priority=7.0, achievements=1):
    return json.dumps({"format": 1, "keys": {
        "LATEST_PRIORITY_RUN": {"type": "float", "value": priority},
        "LATEST_TASK_ID": {"type": "int", "value": task},
        "Achievements": {"type": "list<record>", "value": [{}] * achievements},
    }}).encode()


def dialogue_file(task, phase="TOWARDS_FIRST_MATCH"):
    record = {"dialogueGuid": "", "nodeGuid": "", "dialoguesLocalData": [], "globalVars": {
        "ids": ["STORY_PHASE", "TASK_ID"], "types": [3, 4], "indexInTypeList": [0, 0],
        "boolVals": [], "stringVals": [phase], "intVals": [task], "floatVals": []}}
    return b"\xef\xbb\xbf" + json.dumps(record).encode()


def journal(tx, entries, whole=True):
    text = "skatefable-commit 1\n" + "".join(f"{t}\t{target}\n" for t, target in entries)
    return (text + "end\n" if whole else text).encode()


class FolderChecks(unittest.TestCase):
    def folder(self, files):
        root = Path(tempfile.mkdtemp(prefix="soak-check-"))
        self.addCleanup(lambda: __import__("shutil").rmtree(root, ignore_errors=True))
        (root / "SAVES").mkdir()
        for name, data in files.items():
            (root / name).write_bytes(data)
        return root

    def test_sound_folders_pass(self):
        tx = "00ff"
        cases = {
            "a pair": {GAME: game_file(2), DIALOGUE: dialogue_file(2)},
            "no save at all": {},
            # The ending deletes the game file first; what is left counts as no save.
            "a dialogue file left alone": {DIALOGUE: dialogue_file(2)},
            # A committed journal: the next start completes it, so the pair is the new one.
            "a committed pair half renamed": {
                GAME: game_file(3), DIALOGUE: dialogue_file(2),
                f"SAVES/.Sfable.es3.ptmp-{tx}-1": game_file(2),
                f".sfcommit-{tx}.journal": journal(tx, [(f"SAVES/.Sfable.es3.ptmp-{tx}-1", GAME)]),
            },
            # Temporaries without a journal were never committed: the old pair stands.
            "an uncommitted write": {GAME: game_file(2), DIALOGUE: dialogue_file(2),
                                     f"SAVES/.Sfable.es3.ptmp-{tx}-1": b"{half"},
        }
        for name, files in cases.items():
            with self.subTest(name):
                check = soak.PairCheck(self.folder(files))
                self.assertEqual(check.problems, [])

    def test_faults_a_crash_could_leave_are_found(self):
        tx = "00ff"
        cases = {
            "a game file cut short": ({GAME: game_file(2)[:40], DIALOGUE: dialogue_file(2)}, "does not parse"),
            "a dialogue file cut short": ({GAME: game_file(2), DIALOGUE: dialogue_file(2)[:60]}, "does not parse"),
            "files of two saves": ({GAME: game_file(3), DIALOGUE: dialogue_file(2)}, "different saves"),
            "a game file alone": ({GAME: game_file(2)}, "without its dialogue file"),
            "a chapter's files of two saves": ({"SAVES/Sfable1.es3": game_file(1),
                                                "loquent_Skatefable1.Loquent.sav": dialogue_file(0)},
                                               "chapter 1"),
            "a journal cut short": ({GAME: game_file(2), DIALOGUE: dialogue_file(2),
                                     f".sfcommit-{tx}.journal": journal(tx, [], whole=False)}, "not whole"),
            "a journal pointing outside": ({f".sfcommit-{tx}.journal": journal(tx, [("../x", GAME)])},
                                           "would refuse"),
            "settings that do not parse": ({"SAVES/SfableSettings.es3": b"{\"format\": 1"}, "settings"),
            # The journal commits a new game file but the dialogue file it names is missing.
            "a committed pair with a lost half": ({
                GAME: game_file(2), DIALOGUE: dialogue_file(2),
                f"SAVES/.Sfable.es3.ptmp-{tx}-1": game_file(3),
                f".sfcommit-{tx}.journal": journal(tx, [(f"SAVES/.Sfable.es3.ptmp-{tx}-1", GAME),
                                                        (f".{DIALOGUE}.ptmp-{tx}-0", DIALOGUE)]),
            }, "different saves"),
        }
        for name, (files, expected) in cases.items():
            with self.subTest(name):
                problems = soak.PairCheck(self.folder(files)).problems
                self.assertTrue(any(expected in p for p in problems), problems)

    def test_progress_orders_saves_of_one_game(self):
        def progress(task, priority, achievements, phase="TOWARDS_FIRST_MATCH"):
            keys = json.loads(game_file(task, priority, achievements))["keys"]
            return soak.progress_of(keys, {"STORY_PHASE": phase})

        later_than = [
            ("the next task", progress(1, 8.0, 1), progress(0, 8.0, 1)),
            ("the next quest, of lower priority", progress(0, 7.0, 1), progress(2, 8.0, 1)),
            ("a quest done", progress(0, 7.0, 3), progress(2, 7.0, 1)),
            ("the next phase", progress(0, 9.0, 0, "PRETTY_BOY_STORY"), progress(5, 1.0, 9)),
        ]
        for name, later, earlier in later_than:
            with self.subTest(name):
                self.assertGreater(later, earlier)


class RunOutput(unittest.TestCase):
    def test_how_a_run_began(self):
        cases = [
            ("autoplay: the title is up (5.7 s)\nautoplay: continued the save (9 s)\n", True),
            ("autoplay: started a new game (6 s)\nautoplay: continued the save (470 s)\n", False),
            ("autoplay: the title is up (5.7 s)\n", None),
            ("", None),
        ]
        for text, began in cases:
            with self.subTest(text):
                self.assertEqual(soak.began_by_continuing(text), began)

    def test_bad_lines_are_found_whatever_the_exit(self):
        cases = [
            ("[error] Saving the main save failed: disk full", True),
            ("autoplay: FAILED: \"quit\" did not happen within 60 s", True),
            ("==1==ERROR: AddressSanitizer: heap-use-after-free", True),
            ("src/x.cpp:3:5: runtime error: signed integer overflow", True),
            ("[warning] completed an interrupted save: SAVES/Sfable.es3", False),
            ("skatefable 0.1.0: 28702 frames headless, seed 1, 0 errors", False),
        ]
        for line, bad in cases:
            with self.subTest(line):
                self.assertEqual(bool(soak.output_problems(line + "\n")), bad)


if __name__ == "__main__":
    unittest.main()
