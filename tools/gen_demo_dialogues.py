#!/usr/bin/env python3
"""Writes the demo dialogues and lists them in the project index; kept for its old name.

    tools/gen_demo_dialogues.py           rewrite every stale file of the demo story
    tools/gen_demo_dialogues.py --check   exit 1 (naming the stale files) when any is out of date

The dialogues that exercise the node-graph runner live in tools/demo_story/engine_demos.py, the
story's own in the other modules of tools/demo_story/; tools/gen_demo_story.py writes them all.
"""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

from gen_demo_story import main  # noqa: E402

if __name__ == "__main__":
    sys.exit(main())
