#!/usr/bin/env python3
"""Writes the game's sound set: every clip of assets/config/audio_clips.json as OGG Vorbis under
assets/sounds/, made from the recipes in tools/sound_recipes.py and tools/sound_arena.py, and the
clip catalogue with the real lengths. The committed files are what ships; run this only to change
or add a sound.

    tools/gen_sounds.py                 every clip
    tools/gen_sounds.py CLIP...         only these clips (the catalogue keeps the others' lengths)
    tools/gen_sounds.py --levels        peak and RMS per audio group, as played (file x volume)

Needs sox with its Vorbis format (Debian: sox, libsox-fmt-base; `tools/install-deps sound`).
Every clip is seeded from its id, so a run gives the same files byte for byte.
"""

import argparse
import json
import os
import random
import subprocess
import sys
import tempfile
import zlib
from collections import defaultdict

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import sound_arena as a  # noqa: E402
import sound_recipes as r  # noqa: E402
import sound_synth as s  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOUNDS = os.path.join(ROOT, "assets", "sounds")
CLIPS_JSON = os.path.join(ROOT, "assets", "config", "audio_clips.json")
AUDIO_JSON = os.path.join(ROOT, "assets", "config", "audio.json")
MASTER_SEED = 26

# How each kind of clip is levelled in its file; the catalogue's volumes then set music and
# ambiences under the interface and the cues.
LEVELS = {
    "music": dict(target_rms_db=-18.0, ceiling_db=-1.0, quality=3),
    "sting": dict(target_rms_db=-18.0, ceiling_db=-1.0, quality=3),
    "ambient": dict(target_rms_db=-21.0, ceiling_db=-3.0, quality=2),
    "cue": dict(target_peak_db=-2.0, ceiling_db=-1.0, quality=4),
    "ui": dict(target_peak_db=-4.0, ceiling_db=-3.0, quality=4),
    "fx": dict(target_peak_db=-2.0, ceiling_db=-1.0, quality=4),
}

# Short clips that the game loops (typing, the auto-play wheel): cut to join like the music.
LOOPED_ONE_SHOTS = {"ui_typewriter", "ui_balloon_typing", "match_wheel"}

# clip id, file under sounds/, recipe, level class
CLIPS = [
    ("music_title", "music/title.ogg", r.music_title, "music"),
    ("music_house_1", "music/house_1.ogg", r.music_house_1, "music"),
    ("music_house_2", "music/house_2.ogg", r.music_house_2, "music"),
    ("music_house_3", "music/house_3.ogg", r.music_house_3, "music"),
    ("music_house_bridge", "music/house_bridge.ogg", r.music_house_bridge, "music"),
    ("music_hidden", "music/hidden.ogg", r.music_hidden, "music"),
    ("music_theatre", "music/theatre.ogg", r.music_theatre, "music"),
    ("music_cutscene", "music/cutscene.ogg", r.music_cutscene, "music"),
    ("music_ending", "music/ending.ogg", r.music_ending, "music"),
    ("music_match", "music/match.ogg", r.music_match, "music"),
    ("music_match_intro_2", "music/match_intro_2.ogg", r.music_match_intro_2, "music"),
    ("music_match_intro_3", "music/match_intro_3.ogg", r.music_match_intro_3, "music"),
    ("music_jam_1", "music/jam_1.ogg", r.music_jam_1, "music"),
    ("music_jam_2", "music/jam_2.ogg", r.music_jam_2, "music"),
    ("music_jam_3", "music/jam_3.ogg", r.music_jam_3, "music"),
    ("music_end_jam", "music/end_jam.ogg", r.music_end_jam, "music"),
    ("music_peptalk", "music/peptalk.ogg", r.music_peptalk, "music"),
    ("music_tutorial", "music/tutorial.ogg", r.music_tutorial, "music"),
    ("music_strategy", "music/strategy.ogg", r.music_strategy, "music"),
    ("music_cue", "music/cue.ogg", r.music_cue, "sting"),
    ("music_quest_failed", "music/quest_failed.ogg", r.music_quest_failed, "sting"),
    ("music_match_end", "music/match_end.ogg", r.music_match_end, "sting"),
    ("ui_pressed", "ui/pressed.ogg", r.ui_pressed, "ui"),
    ("ui_selected", "ui/selected.ogg", r.ui_selected, "ui"),
    ("ui_back", "ui/back.ogg", r.ui_back, "ui"),
    ("ui_new_message", "ui/new_message.ogg", r.ui_new_message, "ui"),
    ("ui_control_switch", "ui/control_switch.ogg", r.ui_control_switch, "ui"),
    ("ui_control_switch_2", "ui/control_switch_2.ogg", r.ui_control_switch_2, "ui"),
    ("ui_panel_open", "ui/panel_open.ogg", r.ui_panel_open, "ui"),
    ("ui_panel_open_2", "ui/panel_open_2.ogg", r.ui_panel_open_2, "ui"),
    ("ui_typewriter", "ui/typewriter.ogg", r.ui_typewriter, "ui"),
    ("ui_balloon_typing", "ui/balloon_typing.ogg", r.ui_balloon_typing, "ui"),
    ("ui_card", "ui/card.ogg", r.ui_card, "ui"),
    ("ui_choices", "ui/choices.ogg", r.ui_choices, "ui"),
    ("ui_selected_location", "ui/selected_location.ogg", r.ui_selected_location, "ui"),
    ("ui_not_enabled", "ui/not_enabled.ogg", r.ui_not_enabled, "ui"),
    ("ui_selected_action", "ui/selected_action.ogg", r.ui_selected_action, "ui"),
    ("sfx_woosh_1", "sfx/woosh_1.ogg", r.sfx_woosh, "fx"),
    ("sfx_punch", "sfx/punch.ogg", r.sfx_punch, "fx"),
    ("sfx_fail", "sfx/fail.ogg", r.sfx_fail, "fx"),
    ("sfx_bonus_1", "sfx/bonus_1.ogg", r.sfx_bonus, "fx"),
    ("sfx_reveal_object", "sfx/reveal_object.ogg", r.sfx_reveal, "fx"),
    ("sfx_release_object", "sfx/release_object.ogg", r.sfx_release, "fx"),
    ("sfx_lift_door", "sfx/lift_door.ogg", r.sfx_lift_door, "fx"),
    ("sfx_lift_ding", "sfx/lift_ding.ogg", r.sfx_lift_ding, "fx"),
    ("sfx_step_1", "sfx/step_1.ogg", r.sfx_step, "fx"),
    ("sfx_step_2", "sfx/step_2.ogg", r.sfx_step_2, "fx"),
    ("sfx_step_3", "sfx/step_3.ogg", r.sfx_step_3, "fx"),
    ("sfx_drum_roll", "sfx/drum_roll.ogg", r.sfx_drum_roll, "fx"),
    ("story_new_quest", "story/new_quest.ogg", r.story_new_quest, "cue"),
    ("story_quest_completed", "story/quest_completed.ogg", r.story_quest_completed, "cue"),
    ("story_your_quest", "story/your_quest.ogg", r.story_your_quest, "cue"),
    ("story_update", "story/update.ogg", r.story_update, "cue"),
    ("story_closeup", "story/closeup.ogg", r.story_closeup, "cue"),
    ("story_house_intro", "story/house_intro.ogg", r.story_house_intro, "cue"),
    ("story_wind_barrier_short", "story/wind_barrier_short.ogg", r.story_wind_barrier, "cue"),
    ("amb_house", "ambient/house.ogg", a.amb_house, "ambient"),
    ("amb_cityscape_1", "ambient/cityscape_1.ogg", a.amb_cityscape, "ambient"),
    ("match_crowd_intro", "match/crowd_intro.ogg", a.match_crowd_intro, "ambient"),
    ("match_crowd_1", "match/crowd_1.ogg", a.match_crowd_1, "ambient"),
    ("match_crowd_2", "match/crowd_2.ogg", a.match_crowd_2, "ambient"),
    ("match_crowd_3", "match/crowd_3.ogg", a.match_crowd_3, "ambient"),
    ("match_crowd_cheering_outside", "match/crowd_cheering_outside.ogg", a.match_crowd_outside, "ambient"),
    ("match_crowd_cheering_opening", "match/crowd_cheering_opening.ogg", a.match_crowd_opening, "fx"),
    ("match_crowd_rise", "match/crowd_rise.ogg", a.match_crowd_rise, "fx"),
    ("match_crowd_fall", "match/crowd_fall.ogg", a.match_crowd_fall, "fx"),
    ("match_skates", "match/skates.ogg", a.match_skates, "ambient"),
    ("match_voices", "match/voices.ogg", a.match_voices, "fx"),
    ("match_haa", "match/haa.ogg", a.match_haa, "fx"),
    ("match_commentator_intro", "match/commentator_intro.ogg", a.match_commentator, "cue"),
    ("match_single_whistle", "match/single_whistle.ogg", a.match_single_whistle, "fx"),
    ("match_jam_end_whistle", "match/jam_end_whistle.ogg", a.match_jam_end_whistle, "fx"),
    ("match_action", "match/action.ogg", a.match_action, "fx"),
    ("match_action_hit", "match/action_hit.ogg", a.match_hit, "fx"),
    ("match_action_jump", "match/action_jump.ogg", a.match_jump, "fx"),
    ("match_action_guard", "match/action_guard.ogg", a.match_guard, "fx"),
    ("match_hit_received", "match/hit_received.ogg", a.match_hit_received, "fx"),
    ("match_stun", "match/stun.ogg", a.match_stun, "fx"),
    ("match_speed", "match/speed.ogg", a.match_speed, "fx"),
    ("match_wall_up", "match/wall_up.ogg", a.match_wall_up, "fx"),
    ("match_fall", "match/fall.ogg", a.match_fall, "fx"),
    ("match_bomb", "match/bomb.ogg", a.match_bomb, "fx"),
    ("match_score", "match/score.ogg", a.match_score, "fx"),
    ("match_star", "match/star.ogg", a.match_star, "fx"),
    ("match_wheel", "match/wheel.ogg", a.match_wheel, "fx"),
    ("match_powerup", "match/powerup.ogg", a.match_powerup, "fx"),
]

ABOUT = ("Clip ids to sound files under sounds/ and their lengths in seconds (a random start in an "
         "ambience is drawn from the length). The files and these lengths are written by "
         "tools/gen_sounds.py; a missing file is logged by the window back end, never thrown.")


def seed_of(clip_id):
    return zlib.crc32(f"{MASTER_SEED}:{clip_id}".encode())


def render(clip_id, path, recipe, level):
    rng = random.Random(seed_of(clip_id))
    with tempfile.TemporaryDirectory() as tmp:
        x = recipe(rng, tmp)
        params = dict(LEVELS[level])
        quality = params.pop("quality")
        x = s.normalize(x, **params)
        loop = level in ("music", "ambient") or clip_id in LOOPED_ONE_SHOTS
        if not loop:  # one-shots start and end at silence, with room before for the codec's ringing
            x = s.silence(0.01) + s.fade_edges(x, 0.002, 0.01)
        return s.encode(x, os.path.join(SOUNDS, path), quality, loop)


def write_catalogue(lengths):
    clips = [{"id": cid, "file": path, "length": round(lengths[cid], 3)} for cid, path, _, _ in CLIPS]
    with open(CLIPS_JSON, "w", encoding="utf-8") as f:
        json.dump({"_about": ABOUT, "clips": clips}, f, indent=2, ensure_ascii=False)
        f.write("\n")


def old_lengths():
    try:
        with open(CLIPS_JSON, encoding="utf-8") as f:
            return {c["id"]: c["length"] for c in json.load(f)["clips"]}
    except (OSError, ValueError, KeyError):
        return {}


def catalogue_entries():
    with open(AUDIO_JSON, encoding="utf-8") as f:
        doc = json.load(f)
    for key, entries in doc.items():
        if isinstance(entries, list):
            yield from entries


def check_catalogue():
    """Every clip the audio catalogue names is one this script makes."""
    made = {cid for cid, _, _, _ in CLIPS}
    missing = sorted({e["Audio"]["clip"] for e in catalogue_entries() if e.get("Audio")} - made)
    for clip in missing:
        print(f"gen_sounds: audio.json names clip {clip}, which no recipe makes", file=sys.stderr)
    return not missing


def levels():
    """Prints each catalogue entry's level as the player hears it (file level x volume), by group."""
    files = {cid: path for cid, path, _, _ in CLIPS}
    by_group = defaultdict(list)
    with tempfile.TemporaryDirectory() as tmp:
        for e in catalogue_entries():
            a = e.get("Audio")
            if not a or a["clip"] not in files:
                continue
            wav = os.path.join(tmp, a["clip"] + ".wav")
            if not os.path.exists(wav):
                subprocess.run(["sox", "-R", os.path.join(SOUNDS, files[a["clip"]]), wav], check=True)
            pk, rm = s.sox_stat(wav)
            by_group[a["group"]].append((e["Name"], s.db(pk * a["volume"]), s.db(rm * a["volume"]), a["volume"]))
            if a["group"] == "Music":  # under a panel: the music group's one-pole low-pass at 1 kHz
                muffled = os.path.join(tmp, a["clip"] + "_muffled.wav")
                if not os.path.exists(muffled):
                    subprocess.run(["sox", "-R", wav, muffled, "lowpass", "-1", "1000"], check=True)
                pk, rm = s.sox_stat(muffled)
                by_group["Music, muffled"].append((e["Name"], s.db(pk * a["volume"]), s.db(rm * a["volume"]),
                                                   a["volume"]))
    print(f"{'group':14} {'ids':>4} {'peak dBFS':>15} {'RMS dBFS':>15}   (as played: file x catalogue volume)")
    for group in sorted(by_group):
        rows = by_group[group]
        peaks, rmss = [p for _, p, _, _ in rows], [q for _, _, q, _ in rows]
        print(f"{group:14} {len(rows):4} {min(peaks):6.1f} .. {max(peaks):5.1f} {min(rmss):6.1f} .. {max(rmss):5.1f}")
    return by_group


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("clips", nargs="*", help="clip ids to make (default: all)")
    ap.add_argument("--levels", action="store_true", help="print levels per audio group and exit")
    ap.add_argument("--verbose", action="store_true", help="print every entry with --levels")
    args = ap.parse_args()
    if args.levels:
        for group, rows in sorted(levels().items()):
            if args.verbose:
                for name, pk, rm, vol in rows:
                    print(f"  {group:14} {name:28} vol {vol:4.2f} peak {pk:6.1f} RMS {rm:6.1f}")
        return 0
    known = {cid for cid, _, _, _ in CLIPS}
    unknown = [c for c in args.clips if c not in known]
    if unknown:
        print("gen_sounds: no recipe for " + ", ".join(unknown), file=sys.stderr)
        return 2
    lengths = old_lengths()
    for cid, path, recipe, level in CLIPS:
        if args.clips and cid not in args.clips:
            continue
        lengths[cid] = render(cid, path, recipe, level)
        print(f"gen_sounds: {path} {lengths[cid]:.2f} s")
    absent = [cid for cid, _, _, _ in CLIPS if cid not in lengths]
    if absent:
        print("gen_sounds: make these first (no length known): " + ", ".join(absent), file=sys.stderr)
        return 2
    write_catalogue(lengths)
    total = sum(os.path.getsize(os.path.join(SOUNDS, p)) for _, p, _, _ in CLIPS)
    print(f"gen_sounds: {len(CLIPS)} clips, {total / 1e6:.2f} MB")
    return 0 if check_catalogue() else 1


if __name__ == "__main__":
    sys.exit(main())
