"""The game's sounds as recipes for tools/gen_sounds.py: music loops per scene and mood, interface
sounds and story cues (the ambiences and the arena are in sound_arena.py).

One character throughout: the instruments and drums of sound_synth's palette, soft attacks,
a small room, keys that sit together (title and house in bright majors, the match in minors).
Each recipe takes a seeded random.Random and returns mono samples; the level class it is filed
under in gen_sounds.py decides how it is normalised.
"""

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

def blip(f, dur, kind="sine", t60=None, glide=None):
    n = samples(dur)
    return mul(s.osc(kind, f, n, glide_to=glide), s.decay_env(n, t60 or dur))


def ui_selected(rng, tmp):  # focus moves: the lightest tick
    return s.lowpass(blip(1320, 0.07, "tri", 0.05), 5000)


def ui_pressed(rng, tmp):  # a press: a soft pop going up
    out = blip(660, 0.12, "tri", 0.1, glide=990)
    return add_into(out, blip(1320, 0.08, "sine", 0.06), samples(0.025), 0.4)


def ui_back(rng, tmp):  # back or close: the press turned downwards
    out = blip(880, 0.12, "tri", 0.1, glide=560)
    return add_into(out, blip(440, 0.1, "sine", 0.08), samples(0.03), 0.5)


def ui_control_switch(rng, tmp, up=True):
    click = mul(s.bandpass(s.noise(samples(0.02), rng), 2500, 2), s.decay_env(samples(0.02), 0.02))
    sweep = blip(500 if up else 900, 0.22, "tri", 0.2, glide=900 if up else 500)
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
    return blip(520, 0.14, "sine", 0.1, glide=1100)


def ui_not_enabled(rng, tmp):  # refused: a dull low knock, twice
    out = []
    for k in range(2):
        add_into(out, s.lowpass(blip(180, 0.12, "pulse", 0.09), 900), samples(0.11 * k), 1.0)
    return out


def ui_selected_action(rng, tmp):
    return add_into(blip(990, 0.1, "tri", 0.08), blip(1485, 0.08, "sine", 0.06), samples(0.03), 0.5)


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
    return add_into(blip(700, 0.15, "sine", 0.12, glide=1400), s.instrument("bell", 91, samples(0.4)),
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
