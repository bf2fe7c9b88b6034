"""Synthesis toolkit for tools/gen_sounds.py: oscillators, envelopes, filtered noise, one palette of
instruments and drums, a small step sequencer for music loops, and the sox calls that add room,
make loops seamless and encode OGG Vorbis.

Everything is mono at RATE Hz as lists of floats in -1..1. Randomness always comes from a
random.Random the caller seeds, so the same recipe gives the same samples on every run.
"""

import array
import math
import operator
import os
import random
import re
import subprocess
import wave

RATE = 22050
TAU = 2 * math.pi


def seconds(n):
    return n / RATE


def samples(sec):
    return max(1, int(round(sec * RATE)))


def midi_hz(note):
    return 440.0 * 2 ** ((note - 69) / 12)


# ---- oscillators -------------------------------------------------------------------------------

def osc(kind, freq, n, duty=0.5, vibrato=0.0, vib_hz=5.0, glide_to=None):
    """A band-limited-enough oscillator. `freq` is Hz; `glide_to` sweeps exponentially to that Hz."""
    out = [0.0] * n
    phase = 0.0
    ratio = (glide_to / freq) ** (1 / max(1, n - 1)) if glide_to else 1.0
    f = freq
    for i in range(n):
        fi = f * (1 + vibrato * math.sin(TAU * vib_hz * i / RATE)) if vibrato else f
        phase += fi / RATE
        phase -= int(phase)
        if kind == "sine":
            v = math.sin(TAU * phase)
        elif kind == "tri":
            v = 4 * abs(phase - 0.5) - 1
        elif kind == "saw":
            v = 2 * phase - 1
        else:  # pulse
            v = 1.0 if phase < duty else -1.0
        out[i] = v
        f *= ratio
    return out


def fm(freq, n, index, decay, ratio=1.0):
    """Two-operator FM: a warm electric-piano tone whose brightness dies away."""
    out = [0.0] * n
    k = math.exp(-1 / (decay * RATE))
    env = index
    w = TAU * freq / RATE
    for i in range(n):
        out[i] = math.sin(w * i + env * math.sin(w * ratio * i))
        env *= k
    return out


def noise(n, rng):
    r = rng.random
    return [2 * r() - 1 for _ in range(n)]


# ---- envelopes and amplitude -------------------------------------------------------------------

def adsr(n, a=0.005, d=0.1, s=0.7, r=0.05):
    na, nd, nr = samples(a), samples(d), samples(r)
    out = [0.0] * n
    for i in range(n):
        if i < na:
            v = i / na
        elif i < na + nd:
            v = 1 - (1 - s) * (i - na) / nd
        else:
            v = s
        left = n - i
        if left < nr:
            v *= left / nr
        out[i] = v
    return out


def decay_env(n, t60, attack=0.002):
    """Exponential decay reaching -60 dB after t60 seconds, with a short attack against clicks."""
    k = math.exp(math.log(0.001) / (t60 * RATE))
    na = samples(attack)
    out = [0.0] * n
    v = 1.0
    for i in range(n):
        out[i] = v * (i / na if i < na else 1.0)
        v *= k
    end = min(n, samples(0.004))
    for j in range(end):  # never end on a step
        out[n - 1 - j] *= j / end
    return out


def line_env(n, points):
    """Piecewise-linear envelope through (seconds, level) points."""
    out = [0.0] * n
    pts = [(samples(t), v) for t, v in points]
    for (i0, v0), (i1, v1) in zip(pts, pts[1:]):
        span = max(1, i1 - i0)
        for i in range(max(0, i0), min(n, i1)):
            out[i] = v0 + (v1 - v0) * (i - i0) / span
    last_i, last_v = pts[-1]
    for i in range(max(0, last_i), n):
        out[i] = last_v
    return out


def mul(a, b):
    return list(map(operator.mul, a, b))


def scale(a, g):
    return [x * g for x in a]


def add_into(dst, src, at=0, gain=1.0):
    """Mixes `src` into `dst` from sample `at`, growing `dst` when needed."""
    at = max(0, at)
    end = at + len(src)
    if end > len(dst):
        dst.extend([0.0] * (end - len(dst)))
    if gain != 1.0:
        src = [x * gain for x in src]
    dst[at:end] = map(operator.add, dst[at:end], src)
    return dst


def mix(*layers):
    out = []
    for layer, gain in layers:
        add_into(out, layer, 0, gain)
    return out


def pad_to(x, n):
    return x + [0.0] * (n - len(x)) if len(x) < n else x[:n]


def silence(sec):
    return [0.0] * samples(sec)


# ---- filters -----------------------------------------------------------------------------------

def lowpass(x, fc, poles=1):
    a = 1 - math.exp(-TAU * fc / RATE)
    for _ in range(poles):
        y = 0.0
        out = [0.0] * len(x)
        for i, v in enumerate(x):
            y += a * (v - y)
            out[i] = y
        x = out
    return x


def highpass(x, fc):
    low = lowpass(x, fc)
    return list(map(operator.sub, x, low))


def sweep_lowpass(x, f_from, f_to):
    """A one-pole low-pass whose cut-off moves exponentially across the sound (whooshes, swells)."""
    n = len(x)
    ratio = (f_to / f_from) ** (1 / max(1, n - 1))
    f = f_from
    y = 0.0
    out = [0.0] * n
    for i, v in enumerate(x):
        y += (1 - math.exp(-TAU * f / RATE)) * (v - y)
        out[i] = y
        f *= ratio
    return out


def bandpass(x, f, q=2.0):
    """A constant-peak biquad band-pass (RBJ)."""
    w = TAU * f / RATE
    alpha = math.sin(w) / (2 * q)
    b0, b2 = alpha, -alpha
    a0, a1, a2 = 1 + alpha, -2 * math.cos(w), 1 - alpha
    b0, b2, a1, a2 = b0 / a0, b2 / a0, a1 / a0, a2 / a0
    x1 = x2 = y1 = y2 = 0.0
    out = [0.0] * len(x)
    for i, v in enumerate(x):
        y = b0 * v + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, v, y1, y
        out[i] = y
    return out


VOWELS = {  # formant centres (Hz) and their relative gains
    "a": ((800, 1.0), (1200, 0.6), (2500, 0.25)),
    "o": ((500, 1.0), (900, 0.5), (2400, 0.15)),
    "e": ((450, 1.0), (1900, 0.5), (2600, 0.25)),
    "u": ((330, 1.0), (800, 0.3), (2300, 0.1)),
    "aw": ((650, 1.0), (1000, 0.6), (2400, 0.2)),
}


def voice(pitch, n, vowel, rng, glide_to=None, breath=0.15):
    """A sung or shouted vowel: a buzzing source with a little breath through three formants."""
    src = osc("saw", pitch, n, vibrato=0.01, vib_hz=5.5 + rng.random(), glide_to=glide_to)
    src = add_into(src, noise(n, rng), 0, breath)
    out = [0.0] * n
    for f, g in VOWELS[vowel]:
        add_into(out, bandpass(src, f * (0.97 + 0.06 * rng.random()), 6.0), 0, g)
    return out


# ---- the palette: one set of instruments for every loop and cue --------------------------------

_note_cache = {}


def instrument(name, note, n):
    """One note of an instrument, `n` samples long (the release is inside `n`)."""
    key = (name, note, n)
    if key in _note_cache:
        return _note_cache[key]
    f = midi_hz(note)
    if name == "bass":
        tone = mix((osc("tri", f, n), 0.8), (osc("pulse", f, n, duty=0.3), 0.18))
        out = mul(lowpass(tone, 900), adsr(n, 0.004, 0.18, 0.55, 0.04))
    elif name == "keys":
        out = mul(fm(f, n, 1.6, 0.35), decay_env(n, 1.6))
    elif name == "bell":
        out = mix((mul(osc("sine", f, n), decay_env(n, 1.8)), 0.7),
                  (mul(osc("sine", f * 2.76, n), decay_env(n, 0.7)), 0.25),
                  (mul(osc("sine", f * 5.4, n), decay_env(n, 0.3)), 0.1))
    elif name == "lead":
        tone = osc("pulse", f, n, duty=0.25, vibrato=0.004, vib_hz=5.2)
        out = mul(lowpass(tone, 2600, 2), adsr(n, 0.012, 0.12, 0.75, 0.06))
    elif name == "pluck":
        out = karplus(f, n, random.Random(note * 7919))
    elif name == "pad":
        tone = mix((osc("saw", f * 0.996, n), 0.33), (osc("saw", f, n), 0.33), (osc("saw", f * 1.004, n), 0.33))
        out = mul(lowpass(tone, 1400, 2), adsr(n, 0.35, 0.3, 0.8, 0.45))
    elif name == "organ":
        tone = mix((osc("sine", f, n), 0.6), (osc("sine", f * 2, n), 0.3), (osc("sine", f * 3, n), 0.12))
        out = mul(tone, adsr(n, 0.02, 0.1, 0.85, 0.08))
    elif name == "brass":
        tone = osc("saw", f, n, vibrato=0.003)
        out = mul(sweep_lowpass(tone, 500, 2400), adsr(n, 0.03, 0.15, 0.7, 0.07))
    else:
        raise ValueError("no instrument " + name)
    _note_cache[key] = out
    return out


def karplus(f, n, rng, damping=0.996):
    period = max(2, int(RATE / f))
    buf = [rng.uniform(-1, 1) for _ in range(period)]
    buf = lowpass(buf, 3000)
    out = [0.0] * n
    for i in range(n):
        j = i % period
        nxt = buf[(i + 1) % period]
        out[i] = buf[j]
        buf[j] = damping * 0.5 * (buf[j] + nxt)
    return mul(out, adsr(n, 0.001, 0.05, 1.0, 0.03))


def drum(name, rng, vel=1.0):
    """One drum hit; a fresh generator per hit keeps hits alike but not identical."""
    if name == "kick":
        n = samples(0.32)
        out = mul(osc("sine", 130, n, glide_to=42), decay_env(n, 0.45))
        add_into(out, mul(lowpass(noise(samples(0.01), rng), 2500), decay_env(samples(0.01), 0.01)), 0, 0.3)
    elif name == "snare":
        n = samples(0.22)
        body = mul(osc("tri", 190, n, glide_to=160), decay_env(n, 0.12))
        hiss = mul(bandpass(noise(n, rng), 3200, 0.8), decay_env(n, 0.2))
        out = mix((body, 0.55), (hiss, 1.3))
    elif name == "hat":
        n = samples(0.06)
        out = mul(highpass(noise(n, rng), 6000), decay_env(n, 0.05))
        out = scale(out, 1.4)
    elif name == "openhat":
        n = samples(0.25)
        out = mul(highpass(noise(n, rng), 5500), decay_env(n, 0.3))
    elif name == "clap":
        n = samples(0.2)
        burst = noise(n, rng)
        env = [0.0] * n
        for k, at in enumerate((0.0, 0.011, 0.022)):
            i0 = samples(at)
            for i in range(i0, n):
                env[i] = max(env[i], (0.7 if k < 2 else 1.0) * math.exp(-(i - i0) / (RATE * (0.008 if k < 2 else 0.05))))
        out = scale(mul(bandpass(burst, 1400, 1.2), env), 1.6)
    elif name == "shaker":
        n = samples(0.07)
        out = mul(bandpass(noise(n, rng), 7000, 1.5), line_env(n, [(0, 0), (0.02, 1), (0.07, 0)]))
    elif name == "tom":
        n = samples(0.3)
        out = mul(osc("sine", 160, n, glide_to=95), decay_env(n, 0.35))
    elif name == "rim":
        n = samples(0.04)
        out = mix((mul(osc("tri", 1700, n), decay_env(n, 0.02)), 0.6),
                  (mul(bandpass(noise(n, rng), 2500, 3), decay_env(n, 0.03)), 0.8))
    else:
        raise ValueError("no drum " + name)
    return scale(out, vel)


# ---- the step sequencer ------------------------------------------------------------------------

MODES = {
    "major": (0, 2, 4, 5, 7, 9, 11),
    "minor": (0, 2, 3, 5, 7, 8, 10),
    "dorian": (0, 2, 3, 5, 7, 9, 10),
    "mixolydian": (0, 2, 4, 5, 7, 9, 10),
}


class Song:
    """A loop of `bars` bars: 16 steps a bar, a chord (scale degree, 1-based) per bar."""

    def __init__(self, bpm, root, mode, chords, bars=None, swing=0.0):
        self.bpm, self.root, self.mode, self.swing = bpm, root, MODES[mode], swing
        self.bars = bars or len(chords)
        self.chords = [chords[b % len(chords)] for b in range(self.bars)]
        self.step = 60.0 / bpm / 4
        self.length = samples(self.step * 16 * self.bars)
        self.events = []  # (step, kind, name, note, steps, gain)

    def degree(self, deg, octave=0):
        """The MIDI note of a scale degree (1-based; may run past 7 or below 1)."""
        d = deg - 1
        return self.root + 12 * (octave + d // 7) + self.mode[d % 7]

    def chord(self, bar, octave=0, size=3):
        deg = self.chords[bar]
        return [self.degree(deg + 2 * k, octave) for k in range(size)]

    def at(self, step):
        t = step * self.step
        if self.swing and step % 2 == 1:
            t += self.swing * self.step
        return samples(t) if t > 0 else 0

    def note(self, step, name, note, steps, gain=1.0):
        self.events.append((step, "note", name, note, steps, gain))

    def hit(self, step, name, gain=1.0):
        self.events.append((step, "drum", name, 0, 1, gain))

    # Pattern helpers: a pattern is a text of 16 characters per bar ('x' loud, 'o' soft, '.' rest).
    def drums(self, name, pattern, gain=1.0, bars=None):
        for bar in bars if bars is not None else range(self.bars):
            p = pattern[bar % (len(pattern) // 16) * 16:][:16]
            for s, c in enumerate(p):
                if c in "xo":
                    self.hit(bar * 16 + s, name, gain * (1.0 if c == "x" else 0.5))

    def bassline(self, pattern, octave=-2, gain=1.0, fifths=False):
        """Bass on the chord root where the pattern says; '5' plays the fifth, '8' the octave."""
        for bar in range(self.bars):
            root = self.degree(self.chords[bar], octave)
            for s, c in enumerate(pattern[:16]):
                if c in "x58":
                    note = root + {"x": 0, "5": 7, "8": 12}[c]
                    self.note(bar * 16 + s, "bass", note, 2 if c != "x" or not fifths else 3, gain)

    def pads(self, name="pad", octave=-1, gain=1.0, size=3):
        for bar in range(self.bars):
            for n in self.chord(bar, octave, size):
                self.note(bar * 16, name, n, 16, gain / size)

    def comp(self, name, pattern, octave=0, gain=1.0, length=2):
        for bar in range(self.bars):
            for s, c in enumerate(pattern[:16]):
                if c in "xo":
                    for n in self.chord(bar, octave):
                        self.note(bar * 16 + s, name, n, length, gain / 3 * (1 if c == "x" else 0.6))

    def arpeggio(self, name, pattern, octave=0, gain=1.0, order=(0, 1, 2, 3), length=2):
        for bar in range(self.bars):
            tones = self.chord(bar, octave, 3) + [self.chord(bar, octave + 1, 1)[0]]
            k = 0
            for s, c in enumerate(pattern[:16]):
                if c in "xo":
                    self.note(bar * 16 + s, name, tones[order[k % len(order)]], length,
                              gain * (1 if c == "x" else 0.6))
                    k += 1

    def melody(self, name, rng, rhythm, octave=0, gain=1.0, phrase_bars=2, repeat=(0, 0, 1, 0)):
        """A tune: phrases made by a seeded walk over the scale that leans on chord tones, repeated
        in the given form (A A B A ...) so the loop has a hook."""
        phrases = []
        for _ in range(max(repeat) + 1):
            notes, deg = [], self.chords[0] + 2
            for s, c in enumerate(rhythm[:16 * phrase_bars]):
                if c == "x":
                    deg += rng.choice((-2, -1, -1, 0, 1, 1, 2))
                    deg = max(1, min(10, deg))
                    notes.append((s, deg))
            phrases.append(notes)
        for p in range(self.bars // phrase_bars):
            base = p * 16 * phrase_bars
            bar_chords = self.chords[p * phrase_bars:(p + 1) * phrase_bars]
            notes = phrases[repeat[p % len(repeat)]]
            for idx, (s, deg) in enumerate(notes):
                chord_deg = bar_chords[s // 16]
                # On strong steps, pull the note onto the nearest chord tone.
                if s % 4 == 0:
                    tones = [chord_deg + 2 * k for k in range(-3, 5)]
                    deg = min(tones, key=lambda t: abs(t - deg))
                nxt = notes[idx + 1][0] if idx + 1 < len(notes) else 16 * phrase_bars
                self.note(base + s, name, self.degree(deg, octave), max(1, nxt - s), gain)

    def render(self, rng, passes=2):
        """Every event mixed `passes` times over; the tail of the last notes runs past the end."""
        out = [0.0] * (self.length * passes)
        step_samples = self.step * RATE
        for p in range(passes):
            offset = p * self.length
            for step, kind, name, note, steps, gain in self.events:
                at = offset + self.at(step)
                if kind == "drum":
                    add_into(out, drum(name, rng), at, gain)
                else:
                    n = int(steps * step_samples) + samples(0.06)
                    add_into(out, instrument(name, note, n), at, gain)
        return out


# ---- levels, files and sox ---------------------------------------------------------------------

def rms(x):
    return math.sqrt(sum(v * v for v in x) / max(1, len(x)))


def peak(x):
    return max((abs(v) for v in x), default=0.0)


def db(v):
    return 20 * math.log10(v) if v > 0 else -120.0


def soft_limit(x, ceiling=0.89):
    """Leaves the body alone and rounds off only what passes the knee, up to the ceiling."""
    knee = ceiling * 0.7
    out = [0.0] * len(x)
    for i, v in enumerate(x):
        a = abs(v)
        if a > knee:
            a = knee + (ceiling - knee) * math.tanh((a - knee) / (ceiling - knee))
            v = a if v > 0 else -a
        out[i] = v
    return out


def normalize(x, target_rms_db=None, target_peak_db=None, ceiling_db=-1.0):
    """Scales to an RMS or a peak target, then limits to the ceiling."""
    if target_rms_db is not None:
        g = 10 ** (target_rms_db / 20) / max(1e-9, rms(x))
    else:
        g = 10 ** (target_peak_db / 20) / max(1e-9, peak(x))
    return soft_limit([v * g for v in x], 10 ** (ceiling_db / 20))


def fade_edges(x, fade_in=0.003, fade_out=0.01):
    n = len(x)
    a, b = min(n, samples(fade_in)), min(n, samples(fade_out))
    x = list(x)
    for i in range(a):
        x[i] *= i / a
    for i in range(b):
        x[n - 1 - i] *= i / b
    return x


def trim_tail(x, floor_db=-50.0):
    """Cuts what follows the last sample above `floor_db` under the peak (a ring-out's silence)."""
    floor = peak(x) * 10 ** (floor_db / 20)
    end = len(x)
    while end > 1 and abs(x[end - 1]) < floor:
        end -= 1
    return x[:end]


def write_wav(path, x):
    data = array.array("h", (int(max(-1.0, min(1.0, v)) * 32767) for v in x))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(data.tobytes())


def read_wav(path):
    with wave.open(path, "rb") as w:
        assert w.getnchannels() == 1 and w.getsampwidth() == 2
        data = array.array("h")
        data.frombytes(w.readframes(w.getnframes()))
    return [v / 32768 for v in data]


def sox(*args):
    subprocess.run(["sox", "-R", "-V1", *args], check=True)


def reverb(x, tmp, amount=30, room=50, loop_length=None):
    """Room through sox. For a loop rendered twice (`loop_length` samples a pass), the second pass
    is kept: its start holds the first pass's tails, so the loop joins without a seam."""
    src, dst = os.path.join(tmp, "dry.wav"), os.path.join(tmp, "wet.wav")
    headroom = 0.5 / max(1e-9, peak(x))
    write_wav(src, [v * headroom for v in x])
    effects = ["reverb", str(amount), "50", str(room)]
    if loop_length:
        effects += ["trim", f"{loop_length}s", f"{loop_length}s"]
    sox(src, dst, *effects)
    out = read_wav(dst)
    if loop_length:
        out = pad_to(out, loop_length)
    return [v / headroom for v in out]


def seamless(x, length, cross=0.5):
    """A noise bed made loopable: the `cross` seconds past `length` are blended into the start."""
    c = min(samples(cross), len(x) - length)
    out = x[:length]
    for i in range(c):
        w = i / c
        out[i] = out[i] * math.sqrt(w) + x[length + i] * math.sqrt(1 - w)
    return out


OUTPUT_RATE = 48000  # the rate the window back end mixes at: no resampling at load, so loops join cleanly


def sox_stat(path):
    """Peak and RMS amplitude of a sound file, as `sox stat` measures them."""
    out = subprocess.run(["sox", "-R", path, "-n", "stat"], capture_output=True, text=True, check=True).stderr
    value = lambda name: float(re.search(name + r"\s*:\s*([-\d.e]+)", out).group(1))  # noqa: E731
    return max(value("Maximum amplitude"), -value("Minimum amplitude")), value("RMS     amplitude")


def encode(x, path, quality, loop=False):
    """Writes OGG Vorbis at OUTPUT_RATE and returns its length in seconds. A loop is resampled
    from three copies of itself and the middle one is kept, so its ends still meet; a file whose
    decoded peak would clip is written again a little lower."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    tmp = path + ".wav"
    n = len(x)
    out_n = int(round(n * OUTPUT_RATE / RATE))
    effects = ["rate", "-v", str(OUTPUT_RATE)]
    if loop:
        effects += ["trim", f"{out_n}s", f"{out_n}s"]
    try:
        for _ in range(3):
            write_wav(tmp, x * 3 if loop else x)
            sox(tmp, "-C", str(quality), path, *effects)
            p = sox_stat(path)[0]
            if p < 0.97:
                break
            x = [v * 0.94 / p for v in x]
    finally:
        os.remove(tmp)
    frames = int(subprocess.run(["sox", "--i", "-s", path], capture_output=True, text=True, check=True).stdout)
    return frames / OUTPUT_RATE
