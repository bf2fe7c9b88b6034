#!/usr/bin/env python3
"""Writes the bundled project's Italian (.csv) and French (.po) translations; kept for its old name.

The tables live in tools/demo_story/ (labels.py for the UI strings, each dialogue's module for its
lines); tools/gen_demo_story.py writes them with the rest of the demo story.

    tools/gen_demo_translations.py            # the same as tools/gen_demo_story.py
"""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

from gen_demo_story import main  # noqa: E402

if __name__ == "__main__":
    sys.exit(main())
