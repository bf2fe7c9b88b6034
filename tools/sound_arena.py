"""The house, city and arena sounds as recipes for tools/gen_sounds.py: ambience beds, the crowd
breathing with the play, whistles, skates on the track, hits, falls, the bomb, the scoreboard and
the power-up cards. Same palette and conventions as sound_recipes.py.
"""

import math

import sound_synth as s
from sound_recipes import blip, sfx_step, sfx_woosh, ui_selected_action
from sound_synth import add_into, mix, mul, scale, samples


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
    return add_into(out, blip(1760, 0.06, "pulse", 0.05), 0, 0.15)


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
