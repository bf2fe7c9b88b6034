#!/usr/bin/env python3
"""Writes the bundled demo story: its dialogues, their Italian and French translations, the UI
strings it adds, its actors, the project index and config/story*.json.

    tools/gen_demo_story.py           rewrite every file that is out of date
    tools/gen_demo_story.py --check   exit 1 (naming the stale files) when any is out of date

The content lives in tools/demo_story/ (one module per subject; see its __init__.py for how to add
a quest). GUIDs come from names, so regenerating an unchanged description changes nothing.
"""
import argparse
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

from demo_story import story  # noqa: E402
from demo_story.project import ROOT  # noqa: E402


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", action="store_true", help="only report stale files")
    args = parser.parse_args(argv)
    stale = story.build().write_or_check(args.check)
    if args.check and stale:
        print("stale (run tools/gen_demo_story.py): " + ", ".join(str(p.relative_to(ROOT)) for p in stale),
              file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
