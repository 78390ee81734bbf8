"""Five synthesised music loops for the jukebox, "Audio/kemu00.wav" to "kemu04.wav": each a
different key, tempo and mood, with drums, a bass line, chords and a melody.

Every sound is rendered into a circular buffer exactly one loop long: a note or echo that rings
past the end continues at the start, so the file loops without a click or a gap. Reverb is a
circular convolution for the same reason. Random choices come from fixed seeds and noise from an
integer hash, so every run writes the same bytes. 16-bit PCM, mono, 22050 Hz. Depends on numpy."""
import os
import random
import wave

import numpy as np

SR = 22050
NYQUIST_GUARD = 0.45 * SR

# ---------------------------------------------------------------------------------------------
# Sound sources


def hz(midi):
    return 440.0 * 2.0 ** ((midi - 69) / 12.0)


def noise(n, seed):
    """White noise in [-1, 1) from a splitmix64 hash of the sample index: the same on every
    machine and numpy version."""
    with np.errstate(over="ignore"):
        x = np.arange(n, dtype=np.uint64) + np.uint64((seed * 0x9E3779B97F4A7C15) & 0xFFFFFFFFFFFFFFFF)
        x = x * np.uint64(0x9E3779B97F4A7C15)
        x ^= x >> np.uint64(30)
        x *= np.uint64(0xBF58476D1CE4E5B9)
        x ^= x >> np.uint64(27)
        x *= np.uint64(0x94D049BB133111EB)
        x ^= x >> np.uint64(31)
    return (x >> np.uint64(40)).astype(np.float64) / float(1 << 23) - 1.0


def envelope(n_hold, attack, decay, sustain, release):
    """ADSR over a note held for n_hold samples, followed by its release; times in seconds."""
    a = max(1, int(attack * SR))
    d = max(1, int(decay * SR))
    r = max(1, int(release * SR))
    env = np.empty(n_hold + r)
    t = np.arange(n_hold, dtype=np.float64)
    held = np.where(t < a, t / a, sustain + (1.0 - sustain) * np.exp(-(t - a) / d))
    env[:n_hold] = held
    last = held[-1] if n_hold else 0.0
    env[n_hold:] = last * np.exp(-np.arange(r, dtype=np.float64) / (r / 5.0))
    return env


def phase_of(freq, n, vibrato=0.0, vibrato_rate=5.5, vibrato_delay=0.15, glide_from=None, glide=0.0):
    t = np.arange(n, dtype=np.float64) / SR
    f = np.full(n, freq)
    if glide_from is not None and glide > 0:
        f = freq + (glide_from - freq) * np.exp(-t / glide)
    if vibrato:
        depth = vibrato * np.clip((t - vibrato_delay) / 0.25, 0.0, 1.0)
        f = f * 2.0 ** (depth * np.sin(2 * np.pi * vibrato_rate * t) / 12.0)
    return 2 * np.pi * np.cumsum(f) / SR, f


def additive(freq, n, shape, cutoff, resonance=0.0, max_harmonics=40, **phase_args):
    """A band-limited saw ("saw"), square ("square"), pulse ("pulse25") or soft ("soft") wave
    through a low-pass whose cut-off (Hz, a number or an array over time) shapes its brightness."""
    phase, f = phase_of(freq, n, **phase_args)
    out = np.zeros(n)
    cutoff = np.broadcast_to(np.asarray(cutoff, dtype=np.float64), (n,))
    for k in range(1, max_harmonics + 1):
        if k * freq > NYQUIST_GUARD:
            break
        if shape == "saw":
            amp = 1.0 / k
        elif shape == "square":
            if k % 2 == 0:
                continue
            amp = 1.0 / k
        elif shape == "pulse25":
            amp = abs(np.sin(np.pi * k * 0.25)) / k
        else:
            if k % 2 == 0:
                continue
            amp = 1.0 / (k * k)
        ratio = k * freq / cutoff
        gain = 1.0 / np.sqrt(1.0 + ratio ** 4)
        if resonance:
            gain = gain * (1.0 + resonance * np.exp(-((ratio - 1.0) / 0.25) ** 2))
        out += amp * gain * np.sin(k * phase)
    return out


def fm(freq, n, ratio, index, index_decay, **phase_args):
    """Two-operator FM: bells and electric pianos."""
    phase, _ = phase_of(freq, n, **phase_args)
    t = np.arange(n, dtype=np.float64) / SR
    mod_index = index * np.exp(-t / index_decay)
    return np.sin(phase + mod_index * np.sin(ratio * phase))


# ---------------------------------------------------------------------------------------------
# Instruments: each returns a note (held `seconds`, plus its release) at the given loudness.


def bass_saw(midi, seconds, velocity, bright=1.0):
    n = int(seconds * SR)
    env = envelope(n, 0.004, 0.18, 0.55, 0.06)
    m = len(env)
    t = np.arange(m) / SR
    cutoff = hz(midi) * (1.5 + 9.0 * bright * np.exp(-t / 0.09)) + 60.0
    tone = additive(hz(midi), m, "saw", cutoff, resonance=0.6, max_harmonics=30)
    sub = np.sin(phase_of(hz(midi), m)[0]) * 0.5
    return np.tanh(1.6 * (tone + sub)) * env * velocity


def bass_round(midi, seconds, velocity):
    n = int(seconds * SR)
    env = envelope(n, 0.006, 0.3, 0.7, 0.08)
    m = len(env)
    phase, _ = phase_of(hz(midi), m, glide_from=hz(midi) * 1.02, glide=0.02)
    tone = np.sin(phase) + 0.25 * np.sin(2 * phase) + 0.1 * np.sin(3 * phase)
    return np.tanh(1.4 * tone) * env * velocity


def bass_square(midi, seconds, velocity):
    n = int(seconds * SR)
    env = envelope(n, 0.003, 0.12, 0.6, 0.04)
    m = len(env)
    t = np.arange(m) / SR
    cutoff = hz(midi) * (3.0 + 6.0 * np.exp(-t / 0.06))
    return additive(hz(midi), m, "square", cutoff, max_harmonics=25) * env * velocity


def pad(midi, seconds, velocity, bright=1.0, attack=0.35):
    n = int(seconds * SR)
    env = envelope(n, attack, 1.0, 0.85, 0.9)
    m = len(env)
    t = np.arange(m) / SR
    out = np.zeros(m)
    # Three slightly detuned voices with a slow filter sweep make the pad breathe.
    for detune, gain in ((-0.09, 0.8), (0.0, 1.0), (0.11, 0.8)):
        f = hz(midi + detune)
        cutoff = f * (2.0 + 1.6 * bright * (0.5 + 0.5 * np.sin(2 * np.pi * 0.23 * t + detune * 20)))
        out += gain * additive(f, m, "saw", cutoff, max_harmonics=16)
    return out * env * velocity / 2.6


def electric_piano(midi, seconds, velocity):
    n = int(seconds * SR)
    env = envelope(n, 0.003, 0.6, 0.35, 0.35)
    m = len(env)
    tone = fm(hz(midi), m, 1.0, 1.8, 0.35) + 0.35 * fm(hz(midi), m, 14.0, 0.6, 0.02)
    return tone * env * velocity * 0.7


def bell(midi, seconds, velocity):
    n = int(seconds * SR)
    env = envelope(n, 0.002, 0.45, 0.0, 0.5)
    m = len(env)
    return fm(hz(midi), m, 3.5, 2.4, 0.25) * env * velocity * 0.8


def lead(midi, seconds, velocity, shape="square", bright=1.0, vibrato=0.18, glide_from=None):
    n = int(seconds * SR)
    env = envelope(n, 0.012, 0.25, 0.75, 0.12)
    m = len(env)
    t = np.arange(m) / SR
    cutoff = hz(midi) * (4.0 + 6.0 * bright * np.exp(-t / 0.4)) + 800
    tone = additive(hz(midi), m, shape, cutoff, max_harmonics=24, vibrato=vibrato,
                    glide_from=None if glide_from is None else hz(glide_from), glide=0.03)
    return tone * env * velocity


def pluck(midi, seconds, velocity, shape="square"):
    n = int(seconds * SR)
    env = envelope(n, 0.002, 0.09, 0.15, 0.08)
    m = len(env)
    t = np.arange(m) / SR
    cutoff = hz(midi) * (1.5 + 8.0 * np.exp(-t / 0.05)) + 300
    return additive(hz(midi), m, shape, cutoff, max_harmonics=18) * env * velocity


def kick(velocity, seed):
    m = int(0.45 * SR)
    t = np.arange(m) / SR
    f = 44.0 + 120.0 * np.exp(-t / 0.032)
    body = np.sin(2 * np.pi * np.cumsum(f) / SR) * np.exp(-t / 0.22)
    click = noise(m, seed) * np.exp(-t / 0.003) * 0.5
    return np.tanh(1.8 * (body + click)) * velocity


def snare(velocity, seed):
    m = int(0.35 * SR)
    t = np.arange(m) / SR
    tone = np.sin(2 * np.pi * 188.0 * t) * np.exp(-t / 0.06) * 0.6
    rattle = np.diff(noise(m + 1, seed)) * 0.5 * np.exp(-t / 0.13)
    return (tone + rattle) * velocity


def clap(velocity, seed):
    m = int(0.4 * SR)
    t = np.arange(m) / SR
    burst = np.zeros(m)
    for i, offset in enumerate((0.0, 0.011, 0.022)):
        burst += np.where(t >= offset, np.exp(-np.maximum(t - offset, 0) / 0.006), 0.0) * (0.8 if i < 2 else 1.0)
    burst += np.where(t >= 0.022, np.exp(-np.maximum(t - 0.022, 0) / 0.12), 0.0) * 0.5
    raw = noise(m + 2, seed)
    band = np.diff(raw[1:] + raw[:-1])
    return band * burst * velocity * 0.7


def hat(velocity, seed, open_hat=False):
    m = int((0.3 if open_hat else 0.08) * SR)
    t = np.arange(m) / SR
    raw = np.diff(noise(m + 2, seed), n=2) * 0.25
    return raw * np.exp(-t / (0.09 if open_hat else 0.018)) * velocity


def tom(midi, velocity):
    m = int(0.4 * SR)
    t = np.arange(m) / SR
    f = hz(midi) * (1.0 + 0.6 * np.exp(-t / 0.04))
    return np.sin(2 * np.pi * np.cumsum(f) / SR) * np.exp(-t / 0.16) * velocity


def rim(velocity, seed):
    m = int(0.12 * SR)
    t = np.arange(m) / SR
    click = np.diff(noise(m + 1, seed)) * np.exp(-t / 0.01) * 0.5
    knock = np.sin(2 * np.pi * 820.0 * t) * np.exp(-t / 0.025) * 0.6
    return (click + knock) * velocity


def crash(velocity, seed):
    m = int(1.6 * SR)
    t = np.arange(m) / SR
    raw = np.diff(noise(m + 1, seed)) * 0.4
    return raw * np.exp(-t / 0.5) * velocity


def riser(seconds, velocity, seed):
    """Noise swelling into the next downbeat; placed so that it ends where it should land."""
    m = int(seconds * SR)
    t = np.arange(m) / SR
    raw = noise(m + 1, seed)
    smooth = (raw[1:] + raw[:-1]) * 0.5
    # A few milliseconds of fade at the top keep the cut-off from sounding like a click.
    tail = np.clip((seconds - t) / 0.012, 0.0, 1.0)
    return smooth * (t / seconds) ** 2.5 * tail * velocity


# ---------------------------------------------------------------------------------------------
# The loop: buses of circular buffers, effects that wrap around, and the final mix.


class Loop:
    def __init__(self, bpm, bars, swing=0.0):
        self.bpm, self.bars, self.swing = bpm, bars, swing
        self.step_seconds = 60.0 / bpm / 4.0
        self.length = int(round(bars * 16 * self.step_seconds * SR))
        self.buses = {}
        self.kicks = []

    def time(self, step):
        """Seconds at a 16th-note step; odd 16ths are delayed by the swing."""
        swing = self.swing * self.step_seconds if int(step) % 2 == 1 and float(step).is_integer() else 0.0
        return step * self.step_seconds + swing

    def steps(self, count):
        return count * self.step_seconds

    def add(self, bus, step, sound):
        buffer = self.buses.setdefault(bus, np.zeros(self.length))
        start = int(round(self.time(step) * SR)) % self.length
        n = len(sound)
        position = 0
        while position < n:
            chunk = min(n - position, self.length - start)
            buffer[start:start + chunk] += sound[position:position + chunk]
            position += chunk
            start = 0

    def duck_curve(self, depth, release):
        """Gain that dips at every kick and recovers: the pumping of dance and game music."""
        gain = np.ones(self.length)
        shape = 1.0 - depth * np.exp(-np.arange(int(release * 5 * SR)) / (release * SR))
        for step in self.kicks:
            start = int(round(self.time(step) * SR)) % self.length
            idx = (start + np.arange(len(shape))) % self.length
            gain[idx] = np.minimum(gain[idx], shape)
        return gain


def circular_delay(x, seconds, feedback, repeats=6):
    d = int(round(seconds * SR))
    out = x.copy()
    echo = x
    for k in range(1, repeats + 1):
        # Each repeat is a little darker than the last, as in a tape echo.
        echo = 0.5 * (echo + np.roll(echo, 1))
        out += (feedback ** k) * np.roll(echo, k * d)
    return out


def circular_reverb(x, seconds, seed, brightness=3500.0):
    n = len(x)
    m = min(int(seconds * SR), n)
    t = np.arange(m) / SR
    impulse = noise(m, seed) * np.exp(-t / (seconds / 6.9))
    impulse[: int(0.012 * SR)] = 0.0  # a short pre-delay keeps the dry attack clear
    spectrum_ir = np.fft.rfft(np.concatenate([impulse, np.zeros(n - m)]))
    freqs = np.fft.rfftfreq(n, 1.0 / SR)
    spectrum_ir = spectrum_ir / np.sqrt(1.0 + (freqs / brightness) ** 2)
    wet = np.fft.irfft(np.fft.rfft(x) * spectrum_ir, n)
    return wet / max(1e-9, np.sqrt(np.sum(impulse ** 2)))


def master(loop, levels, reverb_sends, reverb_seconds, seed, duck=None):
    length = loop.length
    dry = np.zeros(length)
    send = np.zeros(length)
    ducking = loop.duck_curve(*duck) if duck else None
    for name, buffer in loop.buses.items():
        signal = buffer * levels.get(name, 1.0)
        if ducking is not None and name in ("bass", "pad", "chords"):
            signal = signal * ducking
        dry += signal
        send += signal * reverb_sends.get(name, 0.0)
    mix = dry + circular_reverb(send, reverb_seconds, seed)
    mix -= np.mean(mix)
    rms = np.sqrt(np.mean(mix ** 2))
    mix = np.tanh(mix * (0.2 / rms) * 1.15) / 1.15
    peak = np.max(np.abs(mix))
    if peak > 0.94:
        mix *= 0.94 / peak
    return start_at_quiet_point(mix)


def start_at_quiet_point(mix, window=0.004):
    """Turns the loop so that it begins at the quietest sample of the last few milliseconds
    before the downbeat. The loop stays the same circle; only a track that starts from silence
    benefits, as it no longer begins with a jump."""
    n = int(window * SR)
    candidates = np.arange(len(mix) - n, len(mix))
    best = candidates[np.argmin(np.abs(mix[candidates]) + np.abs(mix[candidates] - mix[candidates - 1]))]
    return np.roll(mix, -int(best))


def write_wav(path, samples):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    pcm = np.clip(np.round(samples * 32767.0), -32768, 32767).astype("<i2")
    with wave.open(path, "wb") as f:
        f.setnchannels(1)
        f.setsampwidth(2)
        f.setframerate(SR)
        f.writeframes(pcm.tobytes())


# ---------------------------------------------------------------------------------------------
# Composition helpers

SCALES = {
    "minor": [0, 2, 3, 5, 7, 8, 10],
    "dorian": [0, 2, 3, 5, 7, 9, 10],
    "major": [0, 2, 4, 5, 7, 9, 11],
    "phrygian": [0, 1, 3, 5, 7, 8, 10],
}

QUALITIES = {"M": [0, 4, 7], "m": [0, 3, 7], "7": [0, 4, 7, 10], "m7": [0, 3, 7, 10],
             "M7": [0, 4, 7, 11], "sus": [0, 5, 7], "dim": [0, 3, 6]}


def chord_notes(key, root, quality, base):
    """Chord tones (MIDI) of the chord on `root` semitones above `key`, each moved by octaves
    into the octave that starts at `base`: close voicings that move smoothly between chords."""
    notes = []
    for interval in QUALITIES[quality]:
        n = key + root + interval
        n -= 12 * ((n - base) // 12)
        notes.append(n)
    return sorted(notes)


def scale_pitch(key, scale, degree):
    octave, index = divmod(degree, len(scale))
    return key + 12 * octave + scale[index]


def nearest_chord_degree(degree, chord_pcs, key, scale):
    """The scale degree closest to `degree` whose pitch class belongs to the chord."""
    for distance in (0, 1, -1, 2, -2, 3, -3):
        d = degree + distance
        if (scale_pitch(key, scale, d) - key) % 12 in chord_pcs:
            return d
    return degree


RHYTHMS = {
    "drive": [[(0, 2), (2, 2), (4, 2), (6, 2)], [(0, 3), (3, 3), (6, 2)], [(0, 4), (4, 2), (6, 2)],
              [(0, 2), (2, 4), (6, 2)], [(0, 6), (6, 2)], [(0, 1), (1, 1), (2, 2), (4, 4)]],
    "groove": [[(0, 3), (3, 3), (6, 2)], [(0, 2), (3, 1), (4, 4)], [(0, 6), (6, 2)], [(2, 2), (4, 4)],
               [(0, 1), (2, 2), (4, 2), (6, 2)], [(0, 8)]],
    "storm": [[(0, 1), (1, 1), (2, 1), (3, 1), (4, 2), (6, 2)], [(0, 2), (2, 2), (4, 2), (6, 2)],
              [(0, 3), (3, 3), (6, 2)], [(0, 2), (2, 1), (3, 1), (4, 4)], [(0, 4), (4, 4)]],
    "bright": [[(0, 2), (2, 2), (4, 2), (6, 2)], [(0, 3), (3, 1), (4, 2), (6, 2)], [(0, 2), (2, 6)],
               [(0, 1), (1, 1), (2, 2), (4, 2), (6, 2)], [(0, 6), (6, 1), (7, 1)]],
    "dark": [[(0, 8)], [(0, 6), (6, 2)], [(0, 4), (4, 4)], [(2, 6)], [(0, 3), (3, 5)]],
}


class Melody:
    """Writes a melody phrase by phrase: a two-bar motif, its answer, a contrasting idea and a
    cadence that comes home to the key note. Motifs return fitted to the chords under them, which
    is what makes a loop sound composed rather than random."""

    def __init__(self, seed, key, scale, chords, rhythms, low, high):
        self.rng = random.Random(seed)
        self.key, self.scale, self.chords = key, scale, chords
        self.rhythms, self.low, self.high = rhythms, low, high

    def chord_pcs(self, bar):
        root, quality = self.chords[bar % len(self.chords)]
        return {(root + i) % 12 for i in QUALITIES[quality]}

    def motif(self, start_degree):
        cells = [self.rhythms[int(self.rng.random() * len(self.rhythms))] for _ in range(4)]
        # Mostly steps, some leaps, and a pull back towards the middle of the range.
        moves = [-2, -1, -1, 0, 1, 1, 2, 3, -3, 1, -1]
        middle = (self.low + self.high) / 2.0
        notes = []
        degree = start_degree
        repeats = 0
        for half, cell in enumerate(cells):
            for step, length in cell:
                move = moves[int(self.rng.random() * len(moves))]
                if repeats >= 1 and move == 0:
                    move = 1 if degree < middle else -1
                if abs(degree + move - middle) > (self.high - self.low) / 2.0:
                    move = -move
                degree = max(self.low, min(self.high, degree + move))
                repeats = repeats + 1 if move == 0 else 0
                notes.append((half * 8 + step, length, degree))
        return notes

    def fit(self, motif, first_bar, shift=0):
        out = []
        for step, length, degree in motif:
            bar = first_bar + step // 16
            d = degree + shift
            if step % 8 == 0:
                d = nearest_chord_degree(d, self.chord_pcs(bar), self.key, self.scale)
            d = max(self.low - 2, min(self.high + 2, d))
            out.append((first_bar * 16 + step, length, scale_pitch(self.key, self.scale, d)))
        return out

    def cadence(self, motif, first_bar):
        """The motif's first bar, then a held key note over the second."""
        opening = [n for n in motif if n[0] < 16]
        out = self.fit(opening, first_bar)
        last = opening[-1][2] if opening else self.low
        home = min((d for d in range(-7, 22, 7)), key=lambda d: (abs(d - last), d))
        out.append((first_bar * 16 + 16, 12, scale_pitch(self.key, self.scale, home)))
        return out

    def phrase(self, first_bar, bars, variation=0):
        a = self.motif(7 + variation)
        b = self.motif(9 + variation)
        notes = []
        plan = {8: ["a", "a2", "b", "end"], 4: ["a", "end"], 6: ["a", "b", "end"]}[bars]
        for i, part in enumerate(plan):
            bar = first_bar + 2 * i
            if part == "a":
                notes += self.fit(a, bar)
            elif part == "a2":
                notes += self.fit(a, bar, shift=1 if self.rng.random() < 0.5 else -1)
            elif part == "b":
                notes += self.fit(b, bar)
            else:
                notes += self.cadence(a, bar)
        return notes


def play_melody(loop, bus, notes, legato=0.92, **kwargs):
    """Plays notes on the lead; notes that follow each other closely glide into their pitch."""
    previous_end = None
    previous = None
    for step, length, midi in notes:
        seconds = loop.steps(length) * legato
        slur = previous is not None and previous_end == step and abs(midi - previous) <= 4
        loop.add(bus, step, lead(midi, seconds, 0.9, glide_from=previous if slur else None, **kwargs))
        previous, previous_end = midi, step + length


def lead_with_echo(loop, notes, echo_steps, feedback, **lead_args):
    """The melody on the lead, through a tempo-synced echo."""
    play_melody(loop, "lead", notes, **lead_args)
    loop.buses["lead"] = circular_delay(loop.buses["lead"], loop.steps(echo_steps), feedback)


def drum_pattern(loop, bar, pattern, kit, seed):
    """Plays one bar of a pattern: strings of 16 steps where 'x' is an accent and 'o' a soft hit."""
    for name, line in pattern.items():
        for step, mark in enumerate(line):
            if mark == ".":
                continue
            velocity = 1.0 if mark == "x" else 0.55
            s = bar * 16 + step
            if name == "kick":
                loop.kicks.append(s)
            loop.add("drums", s, kit[name](velocity, seed + s * 7 + len(name)))


def standard_kit():
    return {
        "kick": lambda v, s: kick(v * 0.85, s),
        "snare": lambda v, s: snare(v, s),
        "clap": lambda v, s: clap(v, s),
        "hat": lambda v, s: hat(v * 0.8, s),
        "open": lambda v, s: hat(v * 0.7, s, open_hat=True),
        "tom_hi": lambda v, s: tom(52, v),
        "tom_lo": lambda v, s: tom(45, v),
        "crash": lambda v, s: crash(v, s),
    }


# ---------------------------------------------------------------------------------------------
# The five tracks


def track_arena_drive():
    """kemu00: A minor, 128 BPM, driving four-on-the-floor with a pulsing octave bass."""
    key, scale = 57, SCALES["minor"]
    loop = Loop(128, 16)
    chords = [(0, "m"), (8, "M"), (3, "M"), (10, "M")] * 2 + [(5, "m"), (8, "M"), (10, "M"), (0, "m"),
                                                              (5, "m"), (8, "M"), (7, "M"), (7, "M")]
    kit = standard_kit()
    for bar in range(16):
        root, quality = chords[bar]
        fill = bar % 8 == 7
        pattern = {"kick": "x...x...x...x...", "clap": "....x.......x...",
                   "hat": "o.o.o.o.o.o.o.oo", "open": "..x...x...x...x."}
        if fill:
            pattern = {"kick": "x...x...x...x.x.", "clap": "....x.......x...",
                       "snare": "..........o.xoxx", "hat": "o.o.o.o.o.o.....", "open": "..x...x........."}
        if bar % 8 == 0:
            pattern["crash"] = "x..............."
        drum_pattern(loop, bar, pattern, kit, 100)
        bass_root = key - 24 + root if root < 7 else key - 36 + root
        for step in range(0, 16, 2):
            midi = bass_root + (12 if step % 4 == 2 else 0)
            loop.add("bass", bar * 16 + step, bass_saw(midi, loop.steps(1.7), 0.8 if step % 4 else 1.0))
        for midi in chord_notes(key, root, quality, key - 3):
            loop.add("pad", bar * 16, pad(midi, loop.steps(15.5), 0.55, bright=0.8))
        if bar >= 8:
            tones = chord_notes(key, root, quality, key + 12)
            for step in range(16):
                order = [0, 1, 2, 1][step % 4] if step % 8 < 4 else [2, 1, 0, 1][step % 4]
                loop.add("arp", bar * 16 + step, pluck(tones[order % len(tones)] + 12 * (step % 8 == 7),
                                                      loop.steps(0.8), 0.5))
    loop.add("fx", 15 * 16 + 8, riser(loop.steps(8), 0.5, 7))
    melody = Melody(11, key, scale, chords, RHYTHMS["drive"], 4, 12)
    notes = melody.phrase(0, 8) + melody.phrase(8, 8, variation=2)
    lead_with_echo(loop, notes, 3, 0.35, shape="pulse25", bright=0.9)
    levels = {"drums": 0.9, "bass": 0.45, "pad": 0.35, "lead": 0.33, "arp": 0.4, "fx": 0.6}
    sends = {"drums": 0.05, "pad": 0.4, "lead": 0.25, "arp": 0.3, "fx": 0.3}
    return master(loop, levels, sends, 1.6, 1, duck=(0.5, 0.09))


def track_low_orbit():
    """kemu01: D dorian, 96 BPM, a relaxed swung groove with electric piano and a round bass."""
    key, scale = 62, SCALES["dorian"]
    loop = Loop(96, 12, swing=0.18)
    chords = [(0, "m7"), (2, "m7"), (3, "M7"), (5, "7"), (0, "m7"), (2, "m7"), (3, "M7"), (7, "m7"),
              (8, "M7"), (10, "M"), (0, "m7"), (5, "7")]
    kit = standard_kit()
    for bar in range(12):
        root, quality = chords[bar]
        pattern = {"kick": "x......x..x.....", "snare": "....x..o....x...",
                   "hat": "x.o.x.o.x.o.x.oo"}
        if bar % 4 == 3:
            pattern = {"kick": "x......x..x...x.", "snare": "....x..o....x.oo",
                       "hat": "x.o.x.o.x.o.x...", "open": "..............x."}
        drum_pattern(loop, bar, pattern, kit, 300)
        low = key - 24 + root if root < 6 else key - 36 + root
        for step, length, offset in ((0, 5, 0), (6, 2, 0), (8, 3, 7), (11, 2, 12), (14, 2, 10)):
            loop.add("bass", bar * 16 + step, bass_round(low + offset, loop.steps(length) * 0.9, 0.9))
        tones = chord_notes(key, root, quality, key - 5)
        for step, length in ((0, 3), (6, 2), (10, 4)):
            for midi in tones:
                loop.add("chords", bar * 16 + step, electric_piano(midi, loop.steps(length), 0.45))
        for midi in tones[:3]:
            loop.add("pad", bar * 16, pad(midi - 12, loop.steps(16), 0.35, bright=0.4, attack=0.6))
    melody = Melody(23, key, scale, chords, RHYTHMS["groove"], 5, 12)
    notes = melody.phrase(0, 6) + melody.phrase(6, 6, variation=-1)
    lead_with_echo(loop, notes, 3, 0.3, shape="soft", bright=0.6, vibrato=0.25)
    levels = {"drums": 0.8, "bass": 0.7, "chords": 0.4, "pad": 0.3, "lead": 0.5}
    sends = {"drums": 0.06, "chords": 0.3, "pad": 0.4, "lead": 0.35}
    return master(loop, levels, sends, 2.0, 2, duck=(0.25, 0.12))


def track_bullet_storm():
    """kemu02: E minor with a raised seventh, 150 BPM, a galloping bass and a fast saw lead."""
    key, scale = 64, SCALES["minor"]
    loop = Loop(150, 24)
    verse = [(0, "m"), (8, "M"), (10, "M"), (7, "M"), (0, "m"), (8, "M"), (5, "m"), (7, "M")]
    chorus = [(8, "M"), (10, "M"), (0, "m"), (0, "m"), (8, "M"), (10, "M"), (7, "M"), (7, "7")]
    chords = verse + chorus + verse
    kit = standard_kit()
    for bar in range(24):
        root, quality = chords[bar]
        section = bar // 8
        pattern = {"kick": "x...x...x...x.x.", "snare": "....x.......x...", "hat": "x.x.x.x.x.x.x.x."}
        if section == 1:
            pattern = {"kick": "x.x.x...x.x.x...", "snare": "....x.......x...", "hat": "xoxoxoxoxoxoxoxo",
                       "open": "......x.......x."}
        if bar % 8 == 7:
            pattern = {"kick": "x...x...x.......", "snare": "....x.......xoxx",
                       "tom_hi": "........x.x.....", "tom_lo": ".........x.x....", "hat": "x.x.x.x........."}
        if bar % 8 == 0:
            pattern["crash"] = "x..............."
        drum_pattern(loop, bar, pattern, kit, 500)
        low = key - 24 + root if root < 5 else key - 36 + root
        for step in range(16):
            if step % 4 == 1:
                continue
            loop.add("bass", bar * 16 + step, bass_saw(low, loop.steps(0.8), 1.0 if step % 4 == 0 else 0.7,
                                                      bright=0.8 if section == 1 else 0.6))
        tones = chord_notes(key, root, quality, key)
        if section >= 1:
            for step in range(16):
                pick = [0, 1, 2, 1, 2, 0, 1, 2][step % 8]
                loop.add("arp", bar * 16 + step, pluck(tones[pick] + 12, loop.steps(0.7), 0.45, shape="saw"))
        for midi in tones:
            loop.add("pad", bar * 16, pad(midi - 12, loop.steps(15.8), 0.5, bright=1.0, attack=0.15))
    loop.add("fx", 23 * 16, riser(loop.steps(16), 0.6, 9))
    melody = Melody(37, key, scale, chords, RHYTHMS["storm"], 5, 13)
    notes = melody.phrase(0, 8) + melody.phrase(8, 8, variation=2) + melody.phrase(16, 8, variation=1)
    lead_with_echo(loop, notes, 2, 0.28, shape="saw", bright=1.0, vibrato=0.2)
    levels = {"drums": 0.8, "bass": 0.42, "pad": 0.3, "lead": 0.3, "arp": 0.33, "fx": 0.6}
    sends = {"drums": 0.05, "pad": 0.35, "lead": 0.2, "arp": 0.25, "fx": 0.3}
    return master(loop, levels, sends, 1.3, 3, duck=(0.45, 0.07))


def track_bright_circuit():
    """kemu03: F major, 118 BPM, bouncy and bright: chip-style lead, bells and handclaps."""
    key, scale = 65, SCALES["major"]
    loop = Loop(118, 16)
    chords = [(0, "M"), (7, "M"), (9, "m"), (5, "M"), (0, "M"), (7, "M"), (5, "M"), (7, "M"),
              (2, "m"), (5, "M"), (0, "M"), (7, "M"), (2, "m"), (5, "M"), (7, "sus"), (7, "M")]
    kit = standard_kit()
    kit["tamb"] = lambda v, s: hat(v * 0.45, s)
    for bar in range(16):
        root, quality = chords[bar]
        pattern = {"kick": "x.....x.x.......", "clap": "....x.......x...", "tamb": "xoxoxoxoxoxoxoxo",
                   "open": "..x...x...x...x."}
        if bar % 4 == 3:
            pattern["snare"] = "............oxox" if bar % 8 == 7 else "..............o."
        if bar % 8 == 0:
            pattern["crash"] = "x..............."
        drum_pattern(loop, bar, pattern, kit, 700)
        low = key - 24 + root if root < 7 else key - 36 + root
        for step, offset in ((0, 0), (3, 12), (6, 0), (8, 7), (10, 12), (12, 0), (14, 7)):
            loop.add("bass", bar * 16 + step, bass_square(low + offset, loop.steps(1.6), 0.9))
        tones = chord_notes(key, root, quality, key)
        for step in (0, 3, 6, 10):
            for midi in tones:
                loop.add("chords", bar * 16 + step, pluck(midi, loop.steps(1.5), 0.3, shape="pulse25"))
        for i, step in enumerate(range(0, 16, 2)):
            loop.add("bells", bar * 16 + step, bell(tones[i % len(tones)] + 24, loop.steps(1.5), 0.35))
    melody = Melody(53, key, scale, chords, RHYTHMS["bright"], 4, 11)
    notes = melody.phrase(0, 8) + melody.phrase(8, 8, variation=1)
    lead_with_echo(loop, notes, 3, 0.25, shape="square", bright=0.8, vibrato=0.12)
    levels = {"drums": 0.85, "bass": 0.5, "chords": 0.6, "bells": 0.4, "lead": 0.3}
    sends = {"drums": 0.05, "chords": 0.2, "bells": 0.4, "lead": 0.2}
    return master(loop, levels, sends, 1.4, 4, duck=(0.3, 0.08))


def track_undertow():
    """kemu04: C minor leaning phrygian, 84 BPM, half-time and tense: low pulses, long pads,
    a sparse bell melody over deep reverb."""
    key, scale = 60, SCALES["phrygian"]
    loop = Loop(84, 12)
    chords = [(0, "m"), (0, "m"), (1, "M"), (1, "M"), (8, "M"), (8, "M"), (5, "m"), (5, "m"),
              (1, "M"), (1, "M"), (7, "M"), (7, "7")]
    kit = standard_kit()
    kit["rim"] = lambda v, s: rim(v, s)
    for bar in range(12):
        root, quality = chords[bar]
        pattern = {"kick": "x.........x.....", "snare": "........x.......", "hat": "o.o.o.o.o.o.o.o.",
                   "rim": "......o.......o."}
        if bar % 4 == 3:
            pattern = {"kick": "x.........x..x..", "snare": "........x.......", "hat": "o.o.o.o.o.o.o.o.",
                       "tom_hi": "............x...", "tom_lo": "..............x."}
        drum_pattern(loop, bar, pattern, kit, 900)
        low = key - 24 + root if root < 6 else key - 36 + root
        for step in range(0, 16, 2):
            loop.add("bass", bar * 16 + step, bass_saw(low, loop.steps(1.8), 0.9 if step % 8 == 0 else 0.6, bright=0.35))
        if bar % 2 == 0:
            for midi in chord_notes(key, root, quality, key - 7):
                loop.add("pad", bar * 16, pad(midi, loop.steps(31), 0.6, bright=0.5, attack=1.2))
    loop.add("fx", 11 * 16, riser(loop.steps(16), 0.45, 13))
    melody = Melody(71, key, scale, chords, RHYTHMS["dark"], 6, 12)
    notes = melody.phrase(0, 6) + melody.phrase(6, 6, variation=1)
    for step, length, midi in notes:
        loop.add("bells", step, bell(midi, loop.steps(length) * 0.9, 0.8))
    play_melody(loop, "lead", notes, shape="soft", bright=0.3, vibrato=0.3, legato=1.0)
    loop.buses["bells"] = circular_delay(loop.buses["bells"], loop.steps(3), 0.4)
    levels = {"drums": 0.75, "bass": 0.6, "pad": 0.45, "bells": 0.45, "lead": 0.24, "fx": 0.6}
    sends = {"drums": 0.1, "pad": 0.5, "bells": 0.6, "lead": 0.4, "fx": 0.4}
    return master(loop, levels, sends, 3.0, 5, duck=(0.2, 0.15))


TRACKS = [
    ("kemu00.wav", track_arena_drive),
    ("kemu01.wav", track_low_orbit),
    ("kemu02.wav", track_bullet_storm),
    ("kemu03.wav", track_bright_circuit),
    ("kemu04.wav", track_undertow),
]


def generate(root, only=None):
    for name, make in TRACKS:
        if only and name not in only:
            continue
        write_wav(os.path.join(root, "Audio", name), make())
