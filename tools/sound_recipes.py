"""The game's sounds as recipes for tools/gen_sounds.py: music loops per scene and mood, interface
sounds, story cues, the house and city ambiences, and the arena (whistles, skates, hits, crowd).

One character throughout: the instruments and drums of sound_synth's palette, soft attacks,
a small room, keys that sit together (title and house in bright majors, the match in minors).
Each recipe takes a seeded random.Random and returns mono samples; the level class it is filed
under in gen_sounds.py decides how it is normalised.
"""

import math

import sound_synth as s
from sound_synth import add_into, mix, mul, scale, samples


# ---- music ---------------------------------------------------------------------------------------

def _finish_loop(song, rng, tmp, room=30):
    return s.reverb(song.render(rng), tmp, room, 45, loop_length=song.length)


def music_title(rng, tmp):
    song = s.Song(116, 60, "major", [1, 5, 6, 4, 1, 5, 4, 4], bars=16)
    song.drums("kick", "x.......x.......")
    song.drums("snare", "....x.......x...")
    song.drums("hat", "..x...x...x...x.", 0.5)
    song.bassline("x.....x.x.......")
    song.pads(gain=0.45)
    song.comp("keys", "....x.......x..o", gain=0.55)
    song.melody("lead", rng, "x.x.x...x.x.x.x.x...x.x.x.x.....", octave=1, gain=0.45, repeat=(0, 0, 1, 0))
    return _finish_loop(song, rng, tmp)


def _house(rng, tmp, bpm, root, mode, chords, lead, swing):
    song = s.Song(bpm, root, mode, chords, bars=8, swing=swing)
    song.drums("kick", "x.........x.....", 0.8)
    song.drums("rim", "....x.......x...", 0.5)
    song.drums("shaker", "..o...o...o...oo", 0.5)
    song.bassline("x.......x..5....", gain=0.9)
    song.comp("keys", "x.....o.....x...", gain=0.5, length=5)
    song.arpeggio("pluck", "..x...x...x...x.", octave=1, gain=0.3, order=(0, 2, 1, 3))
    song.melody(lead, rng, "x...x.x.x.......x...x...x.x.....", octave=1, gain=0.35, repeat=(0, 1, 0, 1))
    return _finish_loop(song, rng, tmp, 35)


def music_house_1(rng, tmp):
    return _house(rng, tmp, 84, 65, "major", [1, 6, 2, 5], "keys", 0.3)


def music_house_2(rng, tmp):
    return _house(rng, tmp, 90, 67, "mixolydian", [1, 7, 4, 1], "pluck", 0.25)


def music_house_3(rng, tmp):
    return _house(rng, tmp, 78, 62, "dorian", [1, 4, 1, 5], "bell", 0.2)


def music_house_bridge(rng, tmp):
    song = s.Song(70, 57, "minor", [1, 6, 3, 7], bars=8)
    song.pads(gain=0.55)
    song.bassline("x...............", gain=0.6)
    song.arpeggio("bell", "x.....x.....x...", octave=1, gain=0.22, order=(2, 1, 0))
    song.melody("keys", rng, "x.......x...x...x...............", octave=1, gain=0.35, repeat=(0, 1, 0, 1))
    return _finish_loop(song, rng, tmp, 55)


def music_theatre(rng, tmp):
    song = s.Song(96, 63, "major", [1, 4, 6, 5, 1, 4, 2, 5], bars=8)
    song.drums("kick", "x.......x.......", 0.6)
    song.drums("shaker", "..x...x...x...x.", 0.4)
    song.bassline("x.......5.......", gain=0.8)
    song.pads("organ", gain=0.35)
    song.arpeggio("pluck", "x.x.x.x.x.x.x.x.", octave=0, gain=0.3)
    song.melody("bell", rng, "x.....x.x.......x...x...x.......", octave=1, gain=0.3, repeat=(0, 1, 0, 1))
    return _finish_loop(song, rng, tmp)


def _arena(rng, tmp, bpm, root, chords, kick, snare, hat, bass, lead, lead_rhythm, stabs=None, bars=16):
    song = s.Song(bpm, root, "minor", chords, bars=bars)
    song.drums("kick", kick)
    song.drums("snare", snare, 0.9)
    song.drums("hat", hat, 0.45)
    song.bassline(bass, octave=-1, gain=0.9)
    song.pads(gain=0.3)
    if stabs:
        song.comp("brass", stabs, gain=0.55)
    if lead:
        song.melody(lead, rng, lead_rhythm, octave=1, gain=0.4, repeat=(0, 0, 1, 0))
    return _finish_loop(song, rng, tmp, 20)


def music_match(rng, tmp):  # the walk into the arena
    return _arena(rng, tmp, 124, 52, [1, 6, 7, 1], "x.......x.......", "....x.......x...", "x.x.x.x.x.x.x.x.",
                  "x.x.x.x.x.x.x.x.", None, "", stabs="x.....x.........")


def music_match_intro_2(rng, tmp):  # the teams are presented
    return _arena(rng, tmp, 120, 57, [1, 1, 6, 7], "x...x...x...x...", "....x.......x...", "..x...x...x...x.",
                  "x..x..x.x..x..x.", "brass", "x...x...x.x.x...x...x...x.......", stabs="x.......x.......")


def music_match_intro_3(rng, tmp):  # ready after the pep talk
    return _arena(rng, tmp, 132, 50, [1, 7, 6, 7], "x...x...x...x...", "....x.......x...", "x.xxx.xxx.xxx.xx",
                  "x.x.x.x.x.x.x.x.", "lead", "x.x.x.x.x...x...x.x.x.x.x.......")


def music_jam_1(rng, tmp):
    return _arena(rng, tmp, 140, 52, [1, 1, 6, 7], "x.....x.x.......", "....x.......x...", "x.x.x.x.x.x.x.x.",
                  "x.x.x.x.x.x.x.x.", "lead", "x.x...x.x.x.....x.x...x.x.x.x...")


def music_jam_2(rng, tmp):
    return _arena(rng, tmp, 146, 55, [1, 4, 6, 5], "x.....x.x.....x.", "....x.......x..o", "x.x.x.x.x.x.x.x.",
                  "x.xx.x.xx.xx.x.x", "lead", "x.x.x.x.x...x.x.x.x.x.x.x.......", stabs="x.......x.......")


def music_jam_3(rng, tmp):
    return _arena(rng, tmp, 152, 57, [1, 7, 6, 5], "x...x...x...x...", "....x.......x.xx", "xxxxxxxxxxxxxxxx",
                  "x.x.x.x.x.x.x.x.", "lead", "x.x.x.x.x.x.x...x.x.x.x.x.x.x.x.", stabs="x..x..x.........")


def music_end_jam(rng, tmp):  # between jams: the groove goes on, lower
    song = s.Song(100, 52, "dorian", [1, 4, 1, 7], bars=8, swing=0.15)
    song.drums("kick", "x.........x.....", 0.8)
    song.drums("clap", "....x.......x...", 0.5)
    song.drums("hat", "..x...x...x...x.", 0.4)
    song.bassline("x..x....x.5.....", octave=-1, gain=0.9)
    song.pads(gain=0.45)
    song.comp("keys", "..x.....x.......", gain=0.4)
    return _finish_loop(song, rng, tmp)


def music_peptalk(rng, tmp):
    song = s.Song(92, 60, "major", [6, 4, 1, 5], bars=8)
    song.drums("kick", "x...x...x...x...", 0.6)
    song.drums("shaker", "..x...x...x...x.", 0.35)
    song.bassline("x.......x.......", gain=0.8)
    song.pads(gain=0.5)
    song.arpeggio("keys", "x.x.x.x.x.x.x.x.", octave=0, gain=0.35, order=(0, 1, 2, 3, 2, 1))
    song.melody("lead", rng, "x.......x...x...x...x.......x...", octave=1, gain=0.3, repeat=(0, 1, 0, 1))
    return _finish_loop(song, rng, tmp)


def music_tutorial(rng, tmp):
    song = s.Song(108, 65, "major", [1, 4, 5, 1], bars=8)
    song.drums("kick", "x.......x.......", 0.7)
    song.drums("rim", "....x.......x...", 0.4)
    song.drums("shaker", "x.x.x.x.x.x.x.x.", 0.3)
    song.bassline("x...x...x...x...", gain=0.8)
    song.arpeggio("pluck", "x.x.x.x.x.x.x.x.", octave=0, gain=0.35)
    song.comp("keys", "....x.......x...", gain=0.35)
    return _finish_loop(song, rng, tmp)


def music_strategy(rng, tmp):  # under the strategy screen: thinking time
    song = s.Song(80, 59, "minor", [1, 6, 4, 5], bars=8)
    song.pads(gain=0.6)
    song.bassline("x.......x.......", gain=0.6)
    song.arpeggio("bell", "x...x...x...x...", octave=1, gain=0.2, order=(0, 2, 1, 3))
    song.drums("shaker", "....x.......x...", 0.25)
    return _finish_loop(song, rng, tmp, 50)


def music_hidden(rng, tmp):  # something is hidden in the room
    song = s.Song(72, 61, "minor", [1, 1, 6, 5], bars=8)
    song.pads(gain=0.5)
    song.arpeggio("bell", "x.x.x.x.x.x.x.x.", octave=1, gain=0.22, order=(0, 2, 3, 1))
    song.bassline("x...............", gain=0.6)
    song.drums("rim", "......x.......x.", 0.3)
    return _finish_loop(song, rng, tmp, 60)


def music_cutscene(rng, tmp):
    song = s.Song(76, 56, "major", [1, 5, 6, 4, 1, 5, 4, 5], bars=8)
    song.pads(gain=0.55)
    song.bassline("x.......x.......", gain=0.7)
    song.arpeggio("pluck", "x.x.x.x.x.x.x.x.", octave=0, gain=0.25)
    song.drums("tom", "x...............", 0.5)
    song.melody("bell", rng, "x.......x...x...x...............", octave=1, gain=0.3, repeat=(0, 1, 0, 1))
    return _finish_loop(song, rng, tmp, 55)


def music_ending(rng, tmp):
    song = s.Song(68, 60, "major", [4, 5, 3, 6, 4, 5, 1, 1], bars=8)
    song.pads(gain=0.55)
    song.bassline("x.......x.......", gain=0.7)
    song.comp("keys", "x.......x...x...", gain=0.35, length=6)
    song.melody("lead", rng, "x.....x.x...x...x...............", octave=1, gain=0.32, repeat=(0, 1, 0, 2))
    return _finish_loop(song, rng, tmp, 60)


def _sting(rng, tmp, bpm, root, mode, chords, lead_notes, inst="keys", top="bell", drums=()):
    """A short phrase that rings out: a chord a bar with a tune on top."""
    song = s.Song(bpm, root, mode, chords)
    for bar in range(song.bars):
        for n in song.chord(bar, -1, 3):
            song.note(bar * 16, inst, n, 14 if bar < song.bars - 1 else 20, 0.3)
        song.note(bar * 16, "bass", song.degree(song.chords[bar], -2), 12, 0.6)
    for step, deg, steps in lead_notes:
        song.note(step, top, song.degree(deg, 1), steps, 0.5)
    for step, name in drums:
        song.hit(step, name)
    out = song.render(rng, passes=1)
    out = s.reverb(out + s.silence(1.0), tmp, 45, 60)
    return s.fade_edges(s.trim_tail(out), 0.002, 0.4)


def music_cue(rng, tmp):
    return _sting(rng, tmp, 120, 60, "major", [4, 5, 1], [(0, 6, 8), (8, 5, 8), (16, 7, 8), (24, 9, 8), (32, 8, 16)])


def music_quest_failed(rng, tmp):
    return _sting(rng, tmp, 100, 57, "minor", [1, 6, 4, 5], [(0, 5, 8), (8, 4, 8), (16, 3, 16), (32, 2, 8),
                                                          (40, 1, 8), (48, 0, 16)], inst="pad", top="lead")


def music_match_end(rng, tmp):
    return _sting(rng, tmp, 110, 60, "major", [1, 4, 5, 1], [(0, 1, 2), (2, 3, 2), (4, 5, 4), (8, 8, 8),
                                                           (16, 6, 8), (24, 7, 8), (32, 8, 16), (48, 8, 16)],
                  inst="brass", top="brass", drums=[(0, "kick"), (0, "openhat"), (32, "kick"), (48, "kick"),
                                                    (48, "openhat")])


# ---- interface ---------------------------------------------------------------------------------

def _blip(f, dur, kind="sine", t60=None, glide=None):
    n = samples(dur)
    return mul(s.osc(kind, f, n, glide_to=glide), s.decay_env(n, t60 or dur))


def ui_selected(rng, tmp):  # focus moves: the lightest tick
    return s.lowpass(_blip(1320, 0.07, "tri", 0.05), 5000)


def ui_pressed(rng, tmp):  # a press: a soft pop going up
    out = _blip(660, 0.12, "tri", 0.1, glide=990)
    return add_into(out, _blip(1320, 0.08, "sine", 0.06), samples(0.025), 0.4)


def ui_back(rng, tmp):  # back or close: the press turned downwards
    out = _blip(880, 0.12, "tri", 0.1, glide=560)
    return add_into(out, _blip(440, 0.1, "sine", 0.08), samples(0.03), 0.5)


def ui_control_switch(rng, tmp, up=True):
    click = mul(s.bandpass(s.noise(samples(0.02), rng), 2500, 2), s.decay_env(samples(0.02), 0.02))
    sweep = _blip(500 if up else 900, 0.22, "tri", 0.2, glide=900 if up else 500)
    return add_into(scale(click, 1.5), sweep, samples(0.01), 0.6)


def ui_control_switch_2(rng, tmp):
    return ui_control_switch(rng, tmp, up=False)


def ui_new_message(rng, tmp):
    out = s.instrument("bell", 84, samples(0.5))
    return add_into(list(out), s.instrument("bell", 88, samples(0.4)), samples(0.11), 0.8)


def ui_panel_open(rng, tmp, notes=(72, 76, 79, 84)):
    n = samples(1.2)
    air = mul(s.sweep_lowpass(s.noise(n, rng), 400, 5000), s.line_env(n, [(0, 0), (0.25, 0.35), (0.6, 0)]))
    out = scale(air, 0.5)
    for k, note in enumerate(notes):
        add_into(out, s.instrument("bell", note, samples(0.9)), samples(0.05 + 0.06 * k), 0.35)
    return s.fade_edges(out)


def ui_panel_open_2(rng, tmp):  # the strategy screen: the same gesture, lower and minor
    return ui_panel_open(rng, tmp, notes=(69, 72, 76, 81))


def ui_typewriter(rng, tmp):
    """A loop of soft irregular key ticks; typing plays it from a random point."""
    length = samples(2.4)
    out = [0.0] * length
    t = 0.0
    while t < 2.4 - 0.05:
        n = samples(0.025)
        tick = mul(s.bandpass(s.noise(n, rng), 3000 + 1500 * rng.random(), 3), s.decay_env(n, 0.018))
        add_into(out, tick, samples(t), 0.6 + 0.4 * rng.random())
        t += 0.055 + 0.04 * rng.random()
    return out[:length]


def ui_balloon_typing(rng, tmp):
    """Speech in a balloon: a loop of short pitched blips, like a voice behind glass."""
    length = samples(2.4)
    out = [0.0] * length
    t = 0.0
    scale_notes = (72, 74, 76, 79, 81)
    while t < 2.4 - 0.08:
        f = s.midi_hz(rng.choice(scale_notes))
        n = samples(0.05)
        add_into(out, mul(s.osc("tri", f, n), s.adsr(n, 0.004, 0.02, 0.4, 0.02)), samples(t), 0.7)
        t += 0.07 + 0.05 * rng.random()
    return s.lowpass(out[:length], 4000)


def ui_card(rng, tmp):  # a message card slides into the feed
    n = samples(0.35)
    swish = mul(s.sweep_lowpass(s.noise(n, rng), 800, 6000), s.line_env(n, [(0, 0), (0.12, 1), (0.35, 0)]))
    tap = mul(s.lowpass(s.noise(samples(0.03), rng), 1500), s.decay_env(samples(0.03), 0.03))
    return add_into(scale(swish, 0.5), tap, samples(0.3), 0.8)


def ui_choices(rng, tmp):  # the choice balloons appear
    out = []
    for k, note in enumerate((76, 79, 83)):
        add_into(out, s.instrument("pluck", note, samples(0.35)), samples(0.06 * k), 0.6)
    return out


def ui_selected_location(rng, tmp):  # a balloon punches: a bubbly pop
    return _blip(520, 0.14, "sine", 0.1, glide=1100)


def ui_not_enabled(rng, tmp):  # refused: a dull low knock, twice
    out = []
    for k in range(2):
        add_into(out, s.lowpass(_blip(180, 0.12, "pulse", 0.09), 900), samples(0.11 * k), 1.0)
    return out


def ui_selected_action(rng, tmp):
    return add_into(_blip(990, 0.1, "tri", 0.08), _blip(1485, 0.08, "sine", 0.06), samples(0.03), 0.5)


def sfx_fail(rng, tmp):  # no bomb left, no early end: two falling buzzes
    out = []
    for k, f in enumerate((330, 247)):
        tone = s.lowpass(mul(s.osc("saw", f, samples(0.28)), s.adsr(samples(0.28), 0.005, 0.1, 0.6, 0.05)), 1500)
        add_into(out, tone, samples(0.22 * k))
    return out


def sfx_bonus(rng, tmp):  # a bonus shows: sparkle going up
    out = []
    for k, note in enumerate((72, 76, 79, 84, 88)):
        add_into(out, s.instrument("bell", note, samples(0.6)), samples(0.07 * k), 0.5)
    return out


def sfx_woosh(rng, tmp, dur=0.6):
    n = samples(dur)
    body = mul(s.sweep_lowpass(s.noise(n, rng), 300, 4000), s.line_env(n, [(0, 0), (dur * 0.55, 1), (dur, 0)]))
    return s.highpass(body, 150)


def sfx_punch(rng, tmp):  # an impact sting for banners
    n = samples(0.4)
    thump = mul(s.osc("sine", 140, n, glide_to=45), s.decay_env(n, 0.35))
    crack = mul(s.lowpass(s.noise(n, rng), 3000), s.decay_env(n, 0.08))
    return mix((thump, 1.0), (crack, 0.7))


def sfx_reveal(rng, tmp):  # an object appears: a shimmer rising
    n = samples(0.9)
    out = scale(mul(s.sweep_lowpass(s.noise(n, rng), 1000, 8000), s.line_env(n, [(0, 0), (0.5, 0.2), (0.9, 0)])), 0.5)
    for k, note in enumerate((79, 83, 86, 91)):
        add_into(out, s.instrument("bell", note, samples(0.6)), samples(0.12 * k), 0.35)
    return s.fade_edges(out)


def sfx_release(rng, tmp):  # an object is let go: the shimmer falling
    out = []
    for k, note in enumerate((91, 86, 83, 79)):
        add_into(out, s.instrument("bell", note, samples(0.45)), samples(0.07 * k), 0.4)
    return pad_sec(out, 0.7)


def pad_sec(x, sec):
    return s.fade_edges(s.pad_to(x, samples(sec)), 0.002, 0.05)


def sfx_lift_door(rng, tmp):  # the lift's doors slide, with the motor's hum
    n = samples(1.6)
    hum = mul(mix((s.osc("saw", 55, n), 0.5), (s.osc("saw", 110.5, n), 0.3)), s.line_env(n, [(0, 0), (0.2, 1), (1.3, 1), (1.6, 0)]))
    slide = mul(s.bandpass(s.noise(n, rng), 700, 1.5), s.line_env(n, [(0, 0), (0.3, 0.6), (1.2, 0.6), (1.45, 0)]))
    clunk = mul(s.lowpass(s.noise(samples(0.08), rng), 600), s.decay_env(samples(0.08), 0.08))
    out = mix((s.lowpass(hum, 400), 0.5), (slide, 0.8))
    return add_into(out, clunk, samples(1.45), 1.2)


def sfx_lift_ding(rng, tmp):
    out = list(s.instrument("bell", 88, samples(1.1)))
    return add_into(out, s.instrument("bell", 84, samples(0.8)), samples(0.25), 0.8)


def sfx_step(rng, tmp, f=900):
    n = samples(0.3)
    heel = mul(s.lowpass(s.noise(n, rng), f), s.decay_env(n, 0.06))
    sole = mul(s.lowpass(s.noise(n, rng), f * 0.7), s.decay_env(n, 0.05))
    return s.fade_edges(add_into(heel, sole, samples(0.045), 0.6)[:n])


def sfx_step_2(rng, tmp):
    return sfx_step(rng, tmp, 1000)


def sfx_step_3(rng, tmp):
    return sfx_step(rng, tmp, 800)


# ---- story cues ----------------------------------------------------------------------------------

def _fanfare(rng, tmp, notes, step, ring, inst="bell", pad_chord=None, pad_gain=0.25):
    out = []
    for k, note in enumerate(notes):
        add_into(out, s.instrument(inst, note, samples(ring)), samples(step * k), 0.5)
    if pad_chord:
        n = samples(step * len(notes) + ring)
        for note in pad_chord:
            add_into(out, s.instrument("pad", note, n), 0, pad_gain / len(pad_chord))
    return s.fade_edges(s.reverb(out + s.silence(0.8), tmp, 40, 55), 0.002, 0.3)


def story_new_quest(rng, tmp):
    return _fanfare(rng, tmp, (67, 72, 76, 79), 0.16, 1.4, pad_chord=(60, 64, 67))


def story_quest_completed(rng, tmp):
    return _fanfare(rng, tmp, (72, 76, 79, 84, 79, 84, 88), 0.12, 1.6, pad_chord=(60, 64, 67, 72), pad_gain=0.35)


def story_your_quest(rng, tmp):  # the task box shows what to do
    return _fanfare(rng, tmp, (79, 84), 0.14, 0.9)


def story_update(rng, tmp):  # the inventory button bounces
    return add_into(_blip(700, 0.15, "sine", 0.12, glide=1400), s.instrument("bell", 91, samples(0.4)),
                    samples(0.06), 0.4)


def story_closeup(rng, tmp):  # a full-screen message: a low swell and a boom
    n = samples(2.4)
    swell = mix(*((s.instrument("pad", note, n), 0.3) for note in (45, 52, 57)))
    swell = mul(swell, s.line_env(n, [(0, 0), (0.9, 1), (2.4, 0)]))
    boom = mul(s.osc("sine", 90, samples(1.2), glide_to=35), s.decay_env(samples(1.2), 1.0))
    out = add_into(swell, boom, samples(0.9), 0.9)
    return s.fade_edges(s.reverb(out, tmp, 35, 60))


def story_house_intro(rng, tmp):  # arriving in the house: a door, then a warm chord
    creak = mul(s.bandpass(s.osc("saw", 140, samples(0.6), glide_to=190), 900, 4),
                s.line_env(samples(0.6), [(0, 0), (0.1, 0.8), (0.5, 0.8), (0.6, 0)]))
    out = scale(creak, 0.6)
    add_into(out, sfx_step(rng, tmp), samples(0.6), 0.8)
    for k, note in enumerate((65, 69, 72, 77)):
        add_into(out, s.instrument("keys", note, samples(1.4)), samples(0.8 + 0.05 * k), 0.3)
    return s.fade_edges(s.reverb(out, tmp, 30, 50))


def story_wind_barrier(rng, tmp):  # a gust of wind (the standings panel blows in)
    n = samples(2.0)
    gust = mul(s.sweep_lowpass(s.noise(n, rng), 250, 2500), s.line_env(n, [(0, 0), (0.7, 1), (1.2, 0.7), (2.0, 0)]))
    whistle = mul(s.bandpass(s.noise(n, rng), 1100, 8), s.line_env(n, [(0, 0), (0.8, 0.6), (2.0, 0)]))
    return s.highpass(mix((gust, 0.9), (whistle, 0.8)), 120)


def sfx_drum_roll(rng, tmp):  # a snare roll that swells and lands
    out = []
    t = 0.0
    while t < 1.2:
        gain = 0.25 + 0.6 * t / 1.2
        add_into(out, s.drum("snare", rng), samples(t), gain)
        t += 0.045
    add_into(out, s.drum("kick", rng), samples(1.22), 1.0)
    add_into(out, s.drum("openhat", rng), samples(1.22), 0.8)
    return pad_sec(out, 1.6)


# ---- ambiences -----------------------------------------------------------------------------------

def _bed(rng, length, build):
    """Renders `build(n)` a little longer than `length` seconds and folds it into a seamless loop."""
    n = samples(length)
    return s.seamless(build(n + samples(0.6)), n, 0.6)


def amb_house(rng, tmp):
    def build(n):
        room = s.lowpass(s.noise(n, rng), 300, 2)
        hum = mul(s.osc("sine", 60, n), [0.6 + 0.4 * math.sin(s.TAU * 0.07 * i / s.RATE) for i in range(n)])
        out = mix((room, 0.8), (hum, 0.06))
        for k in range(int(n / s.RATE)):  # a wall clock, and now and then a bird outside
            add_into(out, mul(s.bandpass(s.noise(samples(0.02), rng), 3500, 4), s.decay_env(samples(0.02), 0.02)),
                     samples(k + 0.5), 0.15)
            if rng.random() < 0.25:
                f = 2500 + 1500 * rng.random()
                chirp = mul(s.osc("sine", f, samples(0.09), glide_to=f * 1.3), s.adsr(samples(0.09), 0.01, 0.03, 0.5, 0.03))
                add_into(out, chirp, samples(k + rng.random() * 0.8), 0.04)
        return out
    return _bed(rng, 20.0, build)


def amb_cityscape(rng, tmp):
    def build(n):
        traffic = mul(s.lowpass(s.noise(n, rng), 400, 2),
                      [0.7 + 0.3 * math.sin(s.TAU * 0.05 * i / s.RATE + 1) for i in range(n)])
        out = scale(traffic, 1.0)
        t = 1.0
        while t < n / s.RATE - 3:  # passing cars and a horn far away
            car_n = samples(3.0)
            car = mul(s.sweep_lowpass(s.noise(car_n, rng), 300, 1200), s.line_env(car_n, [(0, 0), (1.5, 1), (3.0, 0)]))
            add_into(out, car, samples(t), 0.5)
            if rng.random() < 0.3:
                horn = s.lowpass(mul(s.osc("pulse", 392, samples(0.3)), s.adsr(samples(0.3), 0.02, 0.05, 0.8, 0.05)), 1200)
                add_into(out, horn, samples(t + 1.0), 0.05)
            t += 3 + 4 * rng.random()
        return out
    return _bed(rng, 24.0, build)


def _crowd(rng, n, energy, bright=2500, shouts=0.5, claps=0.0):
    """A crowd: filtered noise breathing with the play, voices rising out of it, hands clapping."""
    wobble = [0.75 + 0.25 * math.sin(s.TAU * 0.11 * i / s.RATE) * math.sin(s.TAU * 0.037 * i / s.RATE + 2)
              for i in range(n)]
    out = mul(s.lowpass(s.highpass(s.noise(n, rng), 250), bright * 0.5, 3), wobble)
    out = scale(out, energy)
    t = 0.05
    while t < n / s.RATE - 1.2:  # many voices at once make the murmur; some stand out
        d = 0.3 + 0.7 * rng.random()
        v = s.voice(140 + 200 * rng.random(), samples(d), rng.choice(("a", "o", "e", "aw", "u")), rng)
        v = mul(v, s.line_env(samples(d), [(0, 0), (0.08, 1), (d * 0.6, 0.8), (d, 0)]))
        loud = 0.5 if rng.random() < shouts else 0.15
        add_into(out, s.lowpass(v, bright), samples(t), loud * energy * wobble[samples(t)])
        t += 0.04 + 0.08 * rng.random()
    if claps:
        t = 0.0
        while t < n / s.RATE - 0.3:
            add_into(out, s.drum("clap", rng), samples(t), claps * (0.3 + 0.4 * rng.random()))
            t += 0.06 + 0.1 * rng.random()
    return out


def match_crowd(rng, tmp, energy=1.0, shouts=0.5, claps=0.0, length=20.0, bright=2500):
    return _bed(rng, length, lambda n: _crowd(rng, n, energy, bright, shouts, claps))


def match_crowd_1(rng, tmp):
    return match_crowd(rng, tmp, 1.0, 0.5, 0.0)


def match_crowd_2(rng, tmp):
    return match_crowd(rng, tmp, 1.0, 0.7, 0.15)


def match_crowd_3(rng, tmp):
    return match_crowd(rng, tmp, 1.0, 0.9, 0.3, bright=3500)


def match_crowd_intro(rng, tmp):  # the arena filling up before the match
    return match_crowd(rng, tmp, 0.8, 0.3, 0.0, length=12.0, bright=1800)


def match_crowd_outside(rng, tmp):  # the arena heard from the street
    return match_crowd(rng, tmp, 1.0, 0.8, 0.2, length=16.0, bright=600)


def _swell(rng, dur, points, bright_from, bright_to, vowel="a", pitch_from=220, pitch_to=300, voices=12):
    n = samples(dur)
    bed = mul(s.sweep_lowpass(s.highpass(s.noise(n, rng), 200), bright_from, bright_to), s.line_env(n, points))
    for _ in range(voices):
        start = rng.random() * dur * 0.3
        d = dur - start
        p = pitch_from * (0.8 + 0.4 * rng.random())
        v = s.voice(p, samples(d), vowel, rng, glide_to=pitch_to * (0.8 + 0.4 * rng.random()))
        v = mul(v, s.line_env(samples(d), [(t - start, lv) for t, lv in points if t >= start] or [(0, 1), (d, 0)]))
        add_into(bed, v, samples(start), 0.08)
    return s.fade_edges(bed, 0.01, 0.2)


def match_crowd_opening(rng, tmp):  # the cheer as the first jam starts
    out = _swell(rng, 6.0, [(0, 0.2), (0.8, 1), (3.5, 0.8), (6.0, 0)], 1500, 3500, "a", 240, 320, 16)
    return add_into(out, _crowd(rng, samples(5.5), 0.0, 3000, 0.0, 0.5), samples(0.5), 1.0)


def match_crowd_rise(rng, tmp):  # the crowd rises with the play
    return _swell(rng, 3.0, [(0, 0.1), (2.2, 1), (3.0, 0)], 900, 4000, "a", 200, 330, 12)


def match_crowd_fall(rng, tmp):  # a groan as the play goes wrong
    return _swell(rng, 2.5, [(0, 0.2), (0.4, 1), (2.5, 0)], 2500, 700, "aw", 300, 170, 12)


def match_voices(rng, tmp):  # the advert page: people talking
    n = samples(4.0)
    out = [0.0] * n
    t = 0.0
    while t < 3.6:
        d = 0.12 + 0.2 * rng.random()
        v = s.voice(130 + 120 * rng.random(), samples(d), rng.choice(tuple(s.VOWELS)), rng)
        add_into(out, mul(v, s.adsr(samples(d), 0.02, 0.05, 0.7, 0.04)), samples(t), 0.3)
        t += d * (0.6 + 0.6 * rng.random())
    return s.fade_edges(s.reverb(out[:n], tmp, 30, 50), 0.01, 0.3)


def match_haa(rng, tmp):  # the team shouts as one
    n = samples(0.7)
    out = [0.0] * n
    for _ in range(7):
        p = 180 + 120 * rng.random()
        v = s.voice(p, n, "a", rng, glide_to=p * 0.85, breath=0.4)
        add_into(out, mul(v, s.line_env(n, [(0, 0), (0.04, 1), (0.3, 0.7), (0.7, 0)])), samples(0.02 * rng.random()), 0.2)
    return s.fade_edges(s.reverb(out, tmp, 25, 45))


def match_commentator(rng, tmp):  # the arena's PA chime before the commentator speaks
    out = []
    for k, note in enumerate((72, 76, 79, 84)):
        add_into(out, s.instrument("bell", note, samples(1.6)), samples(0.3 * k), 0.5)
    return s.fade_edges(s.reverb(out + s.silence(0.5), tmp, 60, 80), 0.002, 0.3)


# ---- the track -----------------------------------------------------------------------------------

def _whistle(rng, dur, f=2900):
    """A pea whistle: a high tone trilled by the rattling pea, with breath."""
    n = samples(dur)
    trill = [1 + 0.03 * math.sin(s.TAU * 28 * i / s.RATE) for i in range(n)]
    tone = [0.0] * n
    phase = 0.0
    for i in range(n):
        phase += f * trill[i] / s.RATE
        tone[i] = math.sin(s.TAU * phase) * (0.8 + 0.2 * math.sin(s.TAU * 28 * i / s.RATE))
    breath = s.bandpass(s.noise(n, rng), f, 4)
    return mul(mix((tone, 0.8), (breath, 0.5)), s.adsr(n, 0.015, 0.05, 0.9, 0.06))


def match_single_whistle(rng, tmp):  # the jam starts
    return s.reverb(_whistle(rng, 0.7) + s.silence(0.1), tmp, 20, 70)


def match_jam_end_whistle(rng, tmp):  # four short blasts: the jam is called off
    out = []
    for k in range(4):
        add_into(out, _whistle(rng, 0.16, 2950), samples(0.24 * k))
    return s.reverb(out + s.silence(0.2), tmp, 20, 70)


def match_skates(rng, tmp):  # wheels on the track: strides over a rolling rumble
    def build(n):
        roll = s.lowpass(s.noise(n, rng), 500, 2)
        grit = s.bandpass(s.noise(n, rng), 2200, 1.5)
        stride = [0.55 + 0.45 * abs(math.sin(s.TAU * 1.25 * i / s.RATE)) for i in range(n)]
        return mix((roll, 1.0), (mul(grit, stride), 0.35))
    return _bed(rng, 8.0, build)


def match_hit(rng, tmp, f=110, crack=0.8):
    n = samples(0.5)
    thud = mul(s.osc("sine", f, n, glide_to=f * 0.45), s.decay_env(n, 0.25))
    body = mul(s.lowpass(s.noise(n, rng), 1800), s.decay_env(n, 0.12))
    snap = mul(s.bandpass(s.noise(n, rng), 3000, 1), s.decay_env(n, 0.03))
    return mix((thud, 1.0), (body, 0.6), (snap, crack))


def match_hit_received(rng, tmp):
    return match_hit(rng, tmp, 90, 0.4)


def match_action(rng, tmp):  # an order is given
    return add_into(sfx_woosh(rng, tmp, 0.3), ui_selected_action(rng, tmp), samples(0.05), 0.6)


def match_jump(rng, tmp):  # a side jump: a spring up and a landing
    n = samples(0.6)
    spring = mul(s.osc("tri", 300, samples(0.25), glide_to=900), s.decay_env(samples(0.25), 0.25))
    out = add_into(scale(sfx_woosh(rng, tmp, 0.45), 0.6), spring, 0, 0.5)
    land = mul(s.lowpass(s.noise(samples(0.1), rng), 1200), s.decay_env(samples(0.1), 0.08))
    return s.pad_to(add_into(out, land, samples(0.45), 0.8), n)


def match_guard(rng, tmp):  # a block: a thunk with a ring of a shield
    out = match_hit(rng, tmp, 150, 0.3)
    return add_into(out, s.instrument("bell", 76, samples(0.4)), samples(0.02), 0.3)


def match_stun(rng, tmp):  # dazed: a wobbling fall of tones
    n = samples(0.8)
    wob = mul(s.osc("tri", 1200, n, vibrato=0.08, vib_hz=9, glide_to=500), s.decay_env(n, 0.8))
    return s.lowpass(wob, 3000)


def match_speed(rng, tmp):  # a jammer speeds up: rising wind and wheels
    n = samples(1.0)
    air = mul(s.sweep_lowpass(s.noise(n, rng), 300, 3500), s.line_env(n, [(0, 0), (0.7, 1), (1.0, 0)]))
    whir = mul(s.osc("saw", 120, n, glide_to=360), s.line_env(n, [(0, 0), (0.6, 0.3), (1.0, 0)]))
    return mix((air, 0.8), (s.lowpass(whir, 1200), 0.6))


def match_wall_up(rng, tmp):  # blockers close into a wall: three low stamps
    out = []
    for k in range(3):
        add_into(out, match_hit(rng, tmp, 80 + 10 * k, 0.2), samples(0.1 * k), 0.8)
    return out


def match_fall(rng, tmp):  # a skater goes down and slides
    n = samples(1.1)
    out = scale(match_hit(rng, tmp, 75, 0.5), 1.0)
    slide = mul(s.bandpass(s.noise(n, rng), 1500, 1.2), s.line_env(n, [(0, 0), (0.15, 0.8), (1.1, 0)]))
    return add_into(out, slide, samples(0.08), 0.6)


def match_bomb(rng, tmp):
    n = samples(1.8)
    boom = mul(s.osc("sine", 70, n, glide_to=28), s.decay_env(n, 1.4))
    blast = mul(s.lowpass(s.noise(n, rng), 900, 2), s.decay_env(n, 1.0))
    debris = mul(s.bandpass(s.noise(n, rng), 2500, 1), s.decay_env(n, 0.4))
    return s.reverb(mix((boom, 1.0), (blast, 1.5), (debris, 0.4)), tmp, 40, 70)


def match_score(rng, tmp):  # points on the scoreboard
    out = list(s.instrument("bell", 84, samples(0.5)))
    add_into(out, s.instrument("bell", 91, samples(0.5)), samples(0.07), 0.8)
    return add_into(out, _blip(1760, 0.06, "pulse", 0.05), 0, 0.15)


def match_star(rng, tmp):  # a star of the auto-play panel lights up
    return add_into(list(s.instrument("bell", 88, samples(0.6))), s.instrument("bell", 95, samples(0.5)),
                    samples(0.05), 0.6)


def match_wheel(rng, tmp):  # the auto-play wheel turning: a loop of ratchet clicks
    out = [0.0] * samples(1.6)
    for k in range(16):
        n = samples(0.02)
        click = mul(s.bandpass(s.noise(n, rng), 2000, 3), s.decay_env(n, 0.015))
        add_into(out, click, samples(0.1 * k), 1.0 if k % 4 == 0 else 0.6)
    return out[:samples(1.6)]


def match_powerup(rng, tmp):  # a power-up card is played
    n = samples(0.25)
    flip = mul(s.bandpass(s.noise(n, rng), 2500, 1.5), s.line_env(n, [(0, 0), (0.05, 1), (0.25, 0)]))
    out = scale(flip, 0.6)
    for k, note in enumerate((79, 84, 88, 91, 96)):
        add_into(out, s.instrument("bell", note, samples(0.7)), samples(0.1 + 0.05 * k), 0.35)
    return s.fade_edges(s.reverb(out, tmp, 30, 50))
