#!/usr/bin/env python3
"""Synthesises the game's music and sound effects as FLAC files (mono, 16-bit, 22050 Hz) into
assets/sounds/. FLAC is lossless: the game plays exactly the samples made here, at less than half
the bytes of a WAV file. The samples are written as WAV and packed by sox (Debian package sox,
which scripts/setup installs) at FLAC's highest compression level.

    python3 assets/tools/make_sounds.py              # rewrite all sounds
    python3 assets/tools/make_sounds.py --out DIR    # write them into DIR instead (to compare)

Additive synthesis with envelopes, nothing else: each clip is a list of notes and noise bursts
mixed into a buffer and normalised to -1 dBFS. The three tunes loop without a click, because the
tail of every note that rings past the loop's end is folded back onto its start. Noise comes from
a generator with a fixed seed, so a run rewrites the same files.
"""

import argparse
import math
import os
import random
import shutil
import struct
import subprocess
import tempfile
import wave

import staging

RATE = 22050
PEAK = 10 ** (-1 / 20)  # -1 dBFS
OUT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "sounds"))

NOTE_INDEX = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def freq(name):
    """'A4' -> 440 Hz; sharps as 'F#4', flats as 'Bb3'."""
    letter, rest = name[0], name[1:]
    shift = 0
    if rest and rest[0] in "#b":
        shift = 1 if rest[0] == "#" else -1
        rest = rest[1:]
    semitone = NOTE_INDEX[letter] + shift + 12 * (int(rest) + 1)
    return 440.0 * 2 ** ((semitone - 69) / 12)


class Buffer:
    """A mono mix. With `loop` set, sound written past the end wraps round to the start."""

    def __init__(self, seconds, loop=False):
        self.samples = [0.0] * int(round(seconds * RATE))
        self.loop = loop

    def add(self, start_seconds, values):
        start = int(round(start_seconds * RATE))
        size = len(self.samples)
        for i, value in enumerate(values):
            j = start + i
            if j >= size:
                if not self.loop:
                    break
                j %= size
            self.samples[j] += value

    def normalised(self):
        """Scaled to the peak level; a clip that does not loop also fades over its last 5 ms,
        so that it ends in silence even when a note was cut."""
        peak = max(abs(v) for v in self.samples) or 1.0
        out = [v * PEAK / peak for v in self.samples]
        if not self.loop:
            tail = min(len(out), int(0.005 * RATE))
            for i in range(tail):
                out[len(out) - 1 - i] *= i / tail
        return out


# ---- voices ------------------------------------------------------------------------------------

def tone(frequency, seconds, harmonics=((1, 1.0),), attack=0.005, decay=0.4, release=0.03,
         volume=1.0, glide_to=None, vibrato=0.0, harmonic_decay=0.0):
    """One note: harmonics as (multiple, amplitude); an exponential decay after the attack; a short
    fade at the end so that no note stops with a click. `glide_to` sweeps the pitch
    exponentially; `harmonic_decay` makes upper harmonics die away faster (a plucked sound)."""
    count = int(seconds * RATE)
    out = [0.0] * count
    phase = [0.0] * len(harmonics)
    for i in range(count):
        t = i / RATE
        f = frequency
        if glide_to:
            f = frequency * (glide_to / frequency) ** (t / seconds)
        if vibrato:
            f *= 1 + vibrato * math.sin(2 * math.pi * 6 * t)
        envelope = min(1.0, t / attack) if attack else 1.0
        envelope *= math.exp(-t / decay)
        left = seconds - t
        if left < release:
            envelope *= left / release
        value = 0.0
        for k, (multiple, amplitude) in enumerate(harmonics):
            phase[k] += 2 * math.pi * f * multiple / RATE
            fade = math.exp(-t * harmonic_decay * (multiple - 1)) if harmonic_decay else 1.0
            value += amplitude * fade * math.sin(phase[k])
        out[i] = value * envelope * volume
    return out


def noise(rng, seconds, decay=0.05, volume=1.0, smooth=0.0, bright=False):
    """A burst of noise: `smooth` (0..1) low-passes it; `bright` keeps only the high part."""
    count = int(seconds * RATE)
    out = [0.0] * count
    low = 0.0
    for i in range(count):
        t = i / RATE
        white = rng.uniform(-1.0, 1.0)
        low = low * smooth + white * (1 - smooth)
        value = white - low if bright else low
        fade = min(1.0, (seconds - t) / 0.005, t / 0.002)
        out[i] = value * math.exp(-t / decay) * volume * fade
    return out


MARIMBA = ((1, 1.0), (4, 0.25), (10, 0.06))
BELL = ((1, 1.0), (2.0, 0.5), (3.0, 0.25), (4.2, 0.12))
SOFT_SQUARE = ((1, 1.0), (3, 0.3), (5, 0.14), (7, 0.07))
PLUCK = ((1, 1.0), (2, 0.5), (3, 0.25))
FLUTE = ((1, 1.0), (2, 0.15), (3, 0.05))


def kick(volume=0.8):
    return tone(110, 0.18, attack=0.002, decay=0.06, volume=volume, glide_to=45)


def hat(rng, volume=0.12):
    return noise(rng, 0.05, decay=0.012, volume=volume, smooth=0.6, bright=True)


def snare(rng, volume=0.22):
    body = tone(190, 0.12, attack=0.002, decay=0.04, volume=volume)
    rattle = noise(rng, 0.14, decay=0.04, volume=volume, smooth=0.3)
    return [a + b for a, b in zip(body, rattle)]


# ---- tunes --------------------------------------------------------------------------------------

def tune(beats, bpm, melody, chords, lead, bass_pattern, drums, seed, lead_volume=0.5,
         chord_voice=PLUCK, bass_voice=PLUCK):
    """melody: (beat, note, length in beats); chords: (beat, [notes], length in beats)."""
    beat = 60.0 / bpm
    song = Buffer(beats * beat, loop=True)
    rng = random.Random(seed)
    for start, note, length in melody:
        song.add(start * beat, tone(freq(note), length * beat + 0.25, lead, decay=0.45,
                                    volume=lead_volume, harmonic_decay=3.0))
    for start, notes, length in chords:
        for note in notes:
            song.add(start * beat, tone(freq(note), length * beat, chord_voice, attack=0.02,
                                        decay=length * beat, volume=0.12))
        root = freq(notes[0]) / 2
        for offset, multiple in bass_pattern:
            if offset < length:
                song.add((start + offset) * beat, tone(root * multiple, beat * 0.9, bass_voice,
                                                       decay=0.25, volume=0.35, harmonic_decay=6.0))
    for b in range(beats * 2):
        at = b * beat / 2
        kind = drums[b % len(drums)]
        if kind == "k":
            song.add(at, kick())
        elif kind == "s":
            song.add(at, snare(rng))
        if kind in "kh":
            song.add(at, hat(rng))
    return song


def menu_music():
    # C - G - Am - F, a bouncy marimba tune at 96 beats a minute: 16 beats, 10 s.
    melody_text = [
        "E5 G5 C6 G5 E5 G5 A5 G5",
        "D5 G5 B5 G5 D5 B4 D5 G5",
        "C5 E5 A5 E5 C5 E5 G5 E5",
        "F5 A5 C6 A5 G5 F5 E5 D5",
    ]
    melody = [(bar * 4 + i * 0.5, note, 0.5)
              for bar, row in enumerate(melody_text) for i, note in enumerate(row.split())]
    chords = [(0, ["C4", "E4", "G4"], 4), (4, ["G3", "B3", "D4"], 4), (8, ["A3", "C4", "E4"], 4),
              (12, ["F3", "A3", "C4"], 4)]
    return tune(16, 96, melody, chords, MARIMBA, [(0, 1), (1, 1.5), (2, 1), (3, 1.5)],
                "khshkhsh", seed=1)


def in_game_music():
    # F - Dm - Bb - C, a soft square-wave tune with bell chords at 100 beats a minute: 9.6 s.
    melody = []
    phrase = [("A4", 1), ("C5", 0.5), ("D5", 0.5), ("C5", 1), ("A4", 1),
              ("F4", 0.5), ("A4", 0.5), ("D5", 1), ("F5", 1), ("D5", 1),
              ("Bb4", 1), ("D5", 0.5), ("F5", 0.5), ("D5", 1), ("Bb4", 1),
              ("C5", 0.5), ("E5", 0.5), ("G5", 1), ("E5", 1), ("C5", 1)]
    at = 0.0
    for note, length in phrase:
        melody.append((at, note, length))
        at += length
    chords = [(0, ["F3", "A3", "C4"], 4), (4, ["D3", "F3", "A3"], 4), (8, ["Bb2", "D3", "F3"], 4),
              (12, ["C3", "E3", "G3"], 4)]
    return tune(16, 100, melody, chords, SOFT_SQUARE, [(0, 1), (1.5, 1), (2, 1.5), (3, 2)],
                "khhhshhh", seed=2, lead_volume=0.4, chord_voice=BELL)


def background_two():
    # A gentle waltz in G: six bars of three beats at 108 beats a minute, 10 s.
    bars = [(["G3", "B3", "D4"], "B4 D5 G5"), (["C4", "E4", "G4"], "C5 E5 G5"),
            (["D3", "F#3", "A3"], "A4 D5 F#5"), (["G3", "B3", "D4"], "G5 D5 B4"),
            (["E3", "G3", "B3"], "E5 G5 B4"), (["D3", "F#3", "A3"], "A4 F#4 D5")]
    melody, chords = [], []
    for bar, (chord, notes) in enumerate(bars):
        chords.append((bar * 3, chord, 3))
        for i, note in enumerate(notes.split()):
            melody.append((bar * 3 + i, note, 1))
    return tune(18, 108, melody, chords, FLUTE, [(0, 1), (1, 2), (2, 2)], "kh" "hh" "hh",
                seed=3, lead_volume=0.45, chord_voice=BELL)


# ---- effects ------------------------------------------------------------------------------------

def clip(seconds, parts):
    """parts: (start seconds, samples)."""
    buffer = Buffer(seconds)
    for start, values in parts:
        buffer.add(start, values)
    return buffer


def hit():
    rng = random.Random(4)
    return clip(0.28, [(0, tone(320, 0.26, PLUCK, attack=0.002, decay=0.08, glide_to=120)),
                       (0, noise(rng, 0.06, decay=0.015, volume=0.5, smooth=0.5))])


def click():
    return clip(0.08, [(0, tone(1250, 0.075, ((1, 1.0), (2, 0.2)), attack=0.001, decay=0.018,
                                glide_to=900))])


def click_two():
    return clip(0.12, [(0, tone(520, 0.11, ((1, 1.0), (2, 0.3)), attack=0.003, decay=0.04,
                                glide_to=980))])


def level_complete():
    notes = ["C5", "E5", "G5", "C6", "E6"]
    parts = [(i * 0.11, tone(freq(n), 0.6, BELL, decay=0.25, volume=0.8)) for i, n in enumerate(notes)]
    parts += [(0.56, tone(freq(n), 0.6, BELL, decay=0.3, volume=0.45)) for n in ("C6", "E6", "G6")]
    parts += [(0.62 + i * 0.05, tone(freq(n), 0.25, ((1, 1.0),), decay=0.08, volume=0.2))
              for i, n in enumerate(("G6", "C7", "E7", "G7"))]
    return clip(1.2, parts)


def menu_start():
    rng = random.Random(5)
    sweep = tone(300, 0.3, SOFT_SQUARE, attack=0.02, decay=0.3, glide_to=900, volume=0.35)
    return clip(0.75, [(0, sweep), (0, noise(rng, 0.3, decay=0.12, volume=0.12, smooth=0.8)),
                       (0.26, tone(freq("G5"), 0.45, BELL, decay=0.18, volume=0.7)),
                       (0.38, tone(freq("C6"), 0.37, BELL, decay=0.18, volume=0.7))])


def jump():
    return clip(0.4, [(0, tone(190, 0.38, ((1, 1.0), (2, 0.25)), attack=0.004, decay=0.25,
                               glide_to=760, vibrato=0.04))])


def game_over():
    # A camera-shutter click-clack, then a soft descending chime: the picture is saved.
    rng = random.Random(6)
    parts = [(0.0, noise(rng, 0.03, decay=0.006, volume=0.7, smooth=0.2, bright=True)),
             (0.0, tone(1800, 0.02, decay=0.005, volume=0.3)),
             (0.07, noise(rng, 0.04, decay=0.01, volume=0.6, smooth=0.5)),
             (0.07, tone(900, 0.03, decay=0.008, volume=0.25))]
    parts += [(0.2 + i * 0.16, tone(freq(n), 0.9 - i * 0.1, BELL, decay=0.3, volume=0.6))
              for i, n in enumerate(("G6", "E6", "C6", "G5"))]
    return clip(1.4, parts)


def logo():
    notes = [("C5", 0.0), ("E5", 0.12), ("G5", 0.24), ("C6", 0.36)]
    parts = [(at, tone(freq(n), 0.5, MARIMBA, decay=0.2, volume=0.8, harmonic_decay=3.0)) for n, at in notes]
    parts += [(0.5, tone(freq(n), 0.8, BELL, decay=0.3, volume=0.4)) for n in ("C5", "G5", "E6")]
    return clip(1.35, parts)


def play_button():
    rng = random.Random(7)
    return clip(0.45, [(0, tone(600, 0.06, attack=0.001, decay=0.02, glide_to=300, volume=0.8)),
                       (0, noise(rng, 0.02, decay=0.005, volume=0.3, smooth=0.3)),
                       (0.06, tone(freq("E6"), 0.2, BELL, decay=0.08, volume=0.6)),
                       (0.14, tone(freq("A6"), 0.3, BELL, decay=0.12, volume=0.6))])


CLIPS = {"menu_music": menu_music, "in_game": in_game_music, "background2": background_two,
         "hit": hit, "click": click, "click2": click_two, "level_complete": level_complete,
         "menu_start": menu_start, "jump": jump, "game_over": game_over, "logo": logo,
         "play_button": play_button}


def write_wav(path, samples):
    frames = struct.pack(f"<{len(samples)}h", *(int(round(v * 32767)) for v in samples))
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(frames)


def write_flac(name, samples, scratch, out):
    wav = os.path.join(scratch, name + ".wav")
    write_wav(wav, samples)
    path = os.path.join(out, name + ".flac")
    subprocess.run(["sox", wav, "-C", "8", path], check=True)
    return path


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--out", metavar="DIR", default=OUT, help="write the sounds into DIR, not assets/sounds")
    out = parser.parse_args().out
    if not shutil.which("sox"):
        raise SystemExit("make_sounds.py needs sox (Debian package sox; scripts/setup installs it)")
    os.makedirs(out, exist_ok=True)
    for old in os.listdir(out):
        if old.endswith(".wav"):
            os.remove(os.path.join(out, old))
    # Every clip is made before any replaces its old file.
    with staging.staged(out, [name + ".flac" for name in CLIPS]) as fresh, tempfile.TemporaryDirectory() as scratch:
        for name, make in CLIPS.items():
            samples = make().normalised()
            path = write_flac(name, samples, scratch, fresh)
            print(f"{name}.flac  {len(samples) / RATE:.2f} s  {os.path.getsize(path)} bytes")


if __name__ == "__main__":
    main()
