"""The sound effects: short mono 16-bit 22050 Hz sounds for dashes, knock-outs, volleys, the
countdown before a match and the match's end. Each is synthesised from sines and hashed noise,
so every run writes the same bytes. They are brighter and shorter than the music, to be heard
over it: the countdown's and the start's tones sit where the loops have little of their energy."""
import os

import numpy as np

from .music import SR, noise, write_wav

# The countdown's beep and the start's chord; tests listen for these pitches.
COUNTDOWN_HZ = 1568.0  # G6
GO_HZ = (1568.0, 2093.0)  # G6 then C7


def seconds(n):
    return np.arange(int(n * SR), dtype=np.float64) / SR


def decay(t, time_constant, attack=0.004):
    return np.minimum(t / attack, 1.0) * np.exp(-t / time_constant)


def sweep(t, start_hz, end_hz, time_constant):
    """A sine whose pitch glides exponentially from start_hz towards end_hz."""
    freq = end_hz + (start_hz - end_hz) * np.exp(-t / time_constant)
    return np.sin(2 * np.pi * np.cumsum(freq) / SR)


def lowpass(x, cutoff):
    """One-pole low-pass; cutoff may be one value or one per sample."""
    alpha = 1.0 - np.exp(-2 * np.pi * np.broadcast_to(cutoff, x.shape) / SR)
    y = np.empty_like(x)
    state = 0.0
    for i in range(len(x)):
        state += alpha[i] * (x[i] - state)
        y[i] = state
    return y


def normalised(x, peak):
    # A few milliseconds of fade at the end, so no effect stops with a click.
    fade = min(len(x), int(0.005 * SR))
    x = x.copy()
    x[len(x) - fade:] *= np.linspace(1.0, 0.0, fade)
    return x * (peak / np.max(np.abs(x)))


def countdown():
    t = seconds(0.22)
    tone = np.sin(2 * np.pi * COUNTDOWN_HZ * t) + 0.3 * np.sin(2 * np.pi * 2 * COUNTDOWN_HZ * t)
    return normalised(tone * decay(t, 0.07), 0.7)


def go():
    t = seconds(0.6)
    low, high = GO_HZ
    first = np.sin(2 * np.pi * low * t) * decay(t, 0.08)
    later = np.clip((t - 0.09) / 0.004, 0.0, 1.0) * np.exp(-np.maximum(t - 0.09, 0.0) / 0.18)
    second = (np.sin(2 * np.pi * high * t) + 0.25 * np.sin(2 * np.pi * 2 * high * t)) * later
    return normalised(first + second, 0.75)


def dash():
    t = seconds(0.28)
    hiss = lowpass(noise(len(t), 301), 600 + 5000 * np.exp(-t / 0.07))
    return normalised(hiss * decay(t, 0.08, attack=0.015), 0.55)


def knockout():
    t = seconds(0.7)
    boom = sweep(t, 520.0, 55.0, 0.09) * decay(t, 0.22)
    crack = lowpass(noise(len(t), 302), 3500.0) * decay(t, 0.05, attack=0.001)
    return normalised(boom + 0.8 * crack, 0.85)


def volley():
    t = seconds(0.2)
    pew = sweep(t, 2400.0, 500.0, 0.04) * decay(t, 0.06, attack=0.002)
    return normalised(pew, 0.35)


def match_end():
    """Four falling notes: the match is over."""
    step = 0.16
    t = seconds(4 * step + 0.6)
    out = np.zeros_like(t)
    for index, freq in enumerate((1046.5, 784.0, 659.3, 523.3)):
        start = index * step
        local = np.maximum(t - start, 0.0)
        gate = (t >= start).astype(np.float64)
        out += gate * np.sin(2 * np.pi * freq * local) * decay(local, 0.12 if index < 3 else 0.35)
    return normalised(out, 0.7)


EFFECTS = [
    ("countdown.wav", countdown),
    ("go.wav", go),
    ("dash.wav", dash),
    ("knockout.wav", knockout),
    ("volley.wav", volley),
    ("matchend.wav", match_end),
]


def generate(root):
    for name, make in EFFECTS:
        write_wav(os.path.join(root, "Audio", "Effects", name), make())
