"""The jukebox as a player hears it: the real game's sound, written to a wave file by OpenAL Soft,
while the main menu is on screen. Music is heard at the shipped volume and not at volume 0, and
two runs play the same tracks in the same order, the order the C library's unseeded `rand`
gives.

Which track plays when is found by matching the capture's loudness over time against that of
each track file: the loudness curve in frames of 20 ms survives the audio library's resampling
and the volume (a constant factor, which the normalised correlation of logarithms ignores),
and five different tunes differ in it clearly. Standard library only, like the harness."""

import ctypes
import math
import os
import re
import struct
import wave

import harness
import screens

# The jukebox holds "Track04" first and "Track00" last; "TrackNN" is the file Audio/kemuNN.wav.
JUKEBOX_FILES = ["kemu04.wav", "kemu03.wav", "kemu02.wav", "kemu01.wav", "kemu00.wav"]

FRAME_SECONDS = 0.02
PHASES = 4                   # track curves on grids 5 ms apart
WINDOW_FRAMES = 30           # 0.6 s of loudness is matched at a time ...
HOP_FRAMES = 10              # ... every 0.2 s
SILENT_RMS = 1e-4            # a frame this quiet is a gap (a switch, a stalled stream), not music
MATCH_CORRELATION = 0.9      # a window this close to a track is that track playing
MATCH_MARGIN = 0.1           # ... when no other track comes this close to it

HEARD_PEAK = 0.05            # music at volume 40 peaks near 0.17 in the capture
SILENT_PEAK = 1e-4           # a few steps of a 16-bit output: nothing a player could hear

SHORT_TRACK_SECONDS = 1.5    # tracks cut down so that a few seconds hold several switches


def settings_with_volume(settings, volume):
    text, count = re.subn(r"(?m)^volume = \d+$", "volume = %d" % volume, settings)
    if count != 1:
        raise harness.HarnessError("the shipped settings have no single \"volume = N\" line")
    return text


def captured_seconds(path):
    """Seconds of sound in a wave file that is still being written, from its header and size."""
    try:
        with open(path, "rb") as handle:
            head = handle.read(256)
        size = os.path.getsize(path)
    except FileNotFoundError:
        return 0.0
    fmt, data = head.find(b"fmt "), head.find(b"data")
    if fmt < 0 or data < 0:
        return 0.0
    rate = struct.unpack_from("<I", head, fmt + 12)[0]
    block = struct.unpack_from("<H", head, fmt + 20)[0]
    return max(0, size - data - 8) / block / rate


def loudness(samples, channels, rate):
    """The natural logarithm of the RMS of each frame of FRAME_SECONDS over all channels, None
    for a silent frame. Frame edges are rounded from seconds, so files of any rate line up."""
    frame_count = int(len(samples) / channels / rate / FRAME_SECONDS)
    curve = []
    for frame in range(frame_count):
        first = channels * int(round(frame * FRAME_SECONDS * rate))
        last = channels * int(round((frame + 1) * FRAME_SECONDS * rate))
        power = math.fsum(value * value for value in samples[first:last]) / (last - first)
        curve.append(math.log(math.sqrt(power)) if power > SILENT_RMS ** 2 else None)
    return curve


def track_loudness(path):
    """The loudness curves of a 16-bit PCM wave file, as the game's music streams read it: one
    curve for each of PHASES frame grids that start a fraction of a frame apart, because a
    capture's frames can start anywhere in a track, and a fast drum pattern changes a frame's
    loudness within a few milliseconds."""
    with wave.open(path, "rb") as track:
        if track.getsampwidth() != 2:
            raise harness.HarnessError("%s is not 16-bit PCM" % path)
        channels, rate = track.getnchannels(), track.getframerate()
        raw = track.readframes(track.getnframes())
    samples = memoryview(raw).cast("h")
    curves = []
    for phase in range(PHASES):
        start = channels * int(round(phase * FRAME_SECONDS / PHASES * rate))
        # A silent frame inside a track is quiet music; it is kept, at the level of the threshold.
        curves.append([math.log(SILENT_RMS) if level is None else level
                       for level in loudness(samples[start:], channels, rate)])
    return curves


def best_correlation(window, curves):
    """The highest normalised correlation of `window` with any stretch of any of `curves`."""
    return max(correlation_with(window, curve) for curve in curves)


def correlation_with(window, curve):
    """The highest normalised correlation of `window` with any stretch of `curve`."""
    size = len(window)
    mean = sum(window) / size
    centred = [value - mean for value in window]
    norm = math.sqrt(sum(value * value for value in centred))
    best = -1.0
    total = sum(curve[:size])
    squares = sum(value * value for value in curve[:size])
    for lag in range(len(curve) - size + 1):
        if lag:
            leaving, entering = curve[lag - 1], curve[lag + size - 1]
            total += entering - leaving
            squares += entering * entering - leaving * leaving
        spread = squares - total * total / size
        if spread > 1e-9:
            # The window is centred, so the stretch's own mean drops out of the product.
            product = sum(map(float.__mul__, centred, curve[lag:lag + size]))
            best = max(best, product / (norm * math.sqrt(spread)))
    return best


def tracks_heard(capture, references):
    """The names of the tracks heard in a capture, in order, one per stretch in which a track
    plays. `references` maps each name to its loudness curves. Windows over a gap or a switch,
    and windows that fit no track clearly, are left out."""
    curve = loudness(capture.samples, capture.channels, capture.rate)
    matches = []
    for start in range(0, len(curve) - WINDOW_FRAMES + 1, HOP_FRAMES):
        window = curve[start:start + WINDOW_FRAMES]
        if None in window:
            continue
        scores = sorted(((best_correlation(window, reference), name) for name, reference in references.items()),
                        reverse=True)
        (score, name), (runner_up, _) = scores[0], scores[1]
        if score >= MATCH_CORRELATION and score - runner_up >= MATCH_MARGIN:
            matches.append(name)
    return collapsed(matches)


def collapsed(names):
    """The names with each run of the same name taken once: a track chosen twice in a row
    starts again from the top, which the loudness matching does not tell from playing on."""
    return [name for index, name in enumerate(names) if index == 0 or names[index - 1] != name]


def jukebox_choices(earlier_draws, count):
    """The files of the jukebox's first `count` random choices, after `earlier_draws` numbers
    that other parts of the start-up took from the same generator (none today: the spawners
    draw from the match's own). The game never seeds it, which the C standard defines to be the
    sequence of seed 1."""
    libc = ctypes.CDLL(None)
    libc.srand(1)
    for _ in range(earlier_draws):
        libc.rand()
    return [JUKEBOX_FILES[libc.rand() % len(JUKEBOX_FILES)] for _ in range(count)]


def shorten_tracks(tree, seconds):
    """Cuts every music file of the run tree down to its first `seconds`."""
    for name in JUKEBOX_FILES:
        path = os.path.join(tree.assets, "Audio", name)
        with wave.open(path, "rb") as track:
            parameters = track.getparams()
            frames = track.readframes(int(seconds * track.getframerate()))
        with wave.open(path, "wb") as track:
            track.setparams(parameters)
            track.writeframes(frames)


class Jukebox(harness.GameTestCase):

    def listen(self, seconds, volume=40, tree=None):
        """Runs the game in `tree` (a fresh one by default) with `volume` and records what it
        plays for `seconds` after the main menu shows; returns the capture once the game has
        ended through Escape."""
        tree = tree or self.make_tree()
        tree.write_settings(settings_with_volume(tree.shipped_settings(), volume))
        run = self.start_game(tree=tree, audio="wave")
        # From the main menu's first frame on, the jukebox is active.
        screens.wait_for_main_menu(run)
        until = captured_seconds(run.wave_path) + seconds
        harness.wait_until(lambda: captured_seconds(run.wave_path) >= until, harness.START_TIMEOUT,
                           "%.0f s of sound after the main menu showed" % seconds, abort=run._exited_reason)
        run.hold_key("Escape", until=run.has_exited, description="the game to exit")
        self.assertEqual(run.wait_exit(), 0, run.describe())
        return run.wave()

    def references(self, tree):
        return {name: track_loudness(os.path.join(tree.assets, "Audio", name)) for name in JUKEBOX_FILES}

    def test_music_plays_in_the_main_menu_at_volume_40_and_is_silent_at_0(self):
        tree = self.make_tree()
        capture = self.listen(2.0, volume=40, tree=tree)
        self.assertGreater(harness.peak(capture), HEARD_PEAK, "no music heard at volume 40")
        heard = tracks_heard(capture, self.references(tree))
        # The first update stops track 0 at once, so what plays first is the first random choice.
        self.assertEqual(heard, jukebox_choices(0, 1))

        silent = self.listen(2.0, volume=0)
        self.assertLess(harness.peak(silent), SILENT_PEAK, "sound heard at volume 0")

    def test_two_runs_play_the_same_tracks_in_the_order_of_the_unseeded_rand(self):
        runs = []
        for _ in range(2):
            tree = self.make_tree()
            shorten_tracks(tree, SHORT_TRACK_SECONDS)
            runs.append(tracks_heard(self.listen(6.0, tree=tree), self.references(tree)))
        for heard in runs:
            self.assertGreaterEqual(len(heard), 3, "too few track switches heard: %s" % heard)
        shared = min(map(len, runs))
        self.assertEqual(runs[0][:shared], runs[1][:shared], "two runs played different tracks")
        expected = collapsed(jukebox_choices(0, 12))
        longest = max(runs, key=len)
        self.assertEqual(longest, expected[:len(longest)])


# The effects' own pitches (tools/assets/effects.py): the countdown's beep, and the match end's
# four falling notes 0.16 s apart.
COUNTDOWN_HZ = 1568.0
MATCH_END_NOTES = (1046.5, 784.0, 659.3)
MATCH_END_STEP = 0.16
EFFECT_ABOVE_MUSIC = 200.0   # an effect's pitch this much stronger than the capture's median
ONSET_GAP_SECONDS = 0.3      # frames closer than this belong to one sound


def tone_strength(capture, frequency):
    """The Goertzel power of `frequency` in each FRAME_SECONDS frame of the capture, downmixed."""
    channels, rate = capture.channels, capture.rate
    frame = int(round(FRAME_SECONDS * rate))
    mono = [math.fsum(capture.samples[index:index + channels]) / channels
            for index in range(0, len(capture.samples) - channels + 1, channels)]
    coefficient = 2.0 * math.cos(2.0 * math.pi * frequency / rate)
    powers = []
    for start in range(0, len(mono) - frame + 1, frame):
        previous = before = 0.0
        for value in mono[start:start + frame]:
            previous, before = value + coefficient * previous - before, previous
        powers.append(previous * previous + before * before - coefficient * previous * before)
    return powers


def onsets(powers, ratio=EFFECT_ABOVE_MUSIC):
    """Seconds at which the power first rises above `ratio` times its median, one per sound."""
    ordered = sorted(powers)
    floor = max(ordered[len(ordered) // 2], 1e-12)
    found = []
    for index, power in enumerate(powers):
        seconds = index * FRAME_SECONDS
        if power > ratio * floor and (not found or seconds - found[-1][1] > ONSET_GAP_SECONDS):
            found.append([seconds, seconds])
        elif power > ratio * floor:
            found[-1][1] = seconds
    return [start for start, _ in found]


class Effects(harness.GameTestCase):

    def test_a_match_plays_its_countdown_and_end_above_the_music(self):
        tree = self.make_tree()
        screens.spawner_on_every_player(tree)
        tree.write_settings(settings_with_volume(tree.shipped_settings(), 40))
        run = self.start_game(tree=tree, audio="wave")
        menu = screens.wait_for_main_menu(run)
        arena = screens.open_from_menu(run, menu, "play")
        screens.wait_for_picture(run, screens.differs(arena, screens.FULL_SCREEN, share=0.5),
                                 "the results after every player was hit", timeout=90.0)
        # The match's end sound lasts about a second: let the capture run on past it.
        at_results = captured_seconds(run.wave_path)
        harness.wait_until(lambda: captured_seconds(run.wave_path) > at_results + 2.0, 30.0,
                           "two more seconds of sound")
        run.hold_key("Escape", until=run.has_exited, description="the game to exit")
        self.assertEqual(run.wait_exit(), 0, run.describe())
        capture = run.wave()

        beeps = onsets(tone_strength(capture, COUNTDOWN_HZ))
        # 3, 2, 1 and GO (whose first tone is the same pitch), a second apart.
        runs = [beeps[i:i + 4] for i in range(len(beeps) - 3)
                if all(abs(beeps[i + k + 1] - beeps[i + k] - 1.0) < 0.25 for k in range(3))]
        self.assertTrue(runs, "no four countdown beeps a second apart above the music: %s" % beeps)
        go = runs[0][3]
        notes = [onsets(tone_strength(capture, pitch)) for pitch in MATCH_END_NOTES]
        ends = [first for first in notes[0] if first > go and all(
            any(abs(later - first - step * MATCH_END_STEP) < 0.07 for later in notes[step]) for step in (1, 2))]
        self.assertTrue(ends, "no match-end notes after GO at %.2f s: %s" % (go, notes))


if __name__ == "__main__":
    harness.main()
