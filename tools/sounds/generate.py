#!/usr/bin/env python3
"""Writes the game's sound effects and music loops under resources/Sound/.

Everything is synthesised here from oscillators, noise and envelopes at 44.1 kHz, the
mixer's own rate. Effects are mono IMA ADPCM WAV (4 bits a sample), which keeps them small;
the music loops (sixteen bars: a theme, its variation, a bridge and the theme again) are
stereo, with the instruments spread across, and encoded as Ogg Vorbis by oggenc
(Debian's vorbis-tools). The output is the same on every run (the noise is seeded, the
streams' serial numbers fixed), so the committed files only change when this script does.

    python3 tools/sounds/generate.py [--out DIR]

Besides the standard library it needs oggenc on the PATH.
"""

import argparse
import functools
import math
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile

EFFECT_RATE = 44100
MUSIC_RATE = 44100
OGG_QUALITY = '3'
BLOCK_ALIGN = 256  # bytes per ADPCM block, mono
SAMPLES_PER_BLOCK = (BLOCK_ALIGN - 4) * 2 + 1


# ---------------------------------------------------------------------------------------
# IMA ADPCM WAV

STEP_TABLE = [
    7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 19, 21, 23, 25, 28, 31, 34, 37, 41, 45, 50, 55, 60,
    66, 73, 80, 88, 97, 107, 118, 130, 143, 157, 173, 190, 209, 230, 253, 279, 307, 337, 371,
    408, 449, 494, 544, 598, 658, 724, 796, 876, 963, 1060, 1166, 1282, 1411, 1552, 1707,
    1878, 2066, 2272, 2499, 2749, 3024, 3327, 3660, 4026, 4428, 4871, 5358, 5894, 6484, 7132,
    7845, 8630, 9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623,
    27086, 29794, 32767,
]
INDEX_TABLE = [-1, -1, -1, -1, 2, 4, 6, 8]


def encode_ima(samples):
    """16-bit samples -> IMA ADPCM blocks; the last block is padded with silence."""
    out = bytearray()
    index = 0
    padded = list(samples)
    if len(padded) % SAMPLES_PER_BLOCK:
        padded += [0] * (SAMPLES_PER_BLOCK - len(padded) % SAMPLES_PER_BLOCK)
    for start in range(0, len(padded), SAMPLES_PER_BLOCK):
        block = padded[start:start + SAMPLES_PER_BLOCK]
        predictor = block[0]
        out += struct.pack('<hBB', predictor, index, 0)
        nibbles = []
        for sample in block[1:]:
            step = STEP_TABLE[index]
            diff = sample - predictor
            code = 0
            if diff < 0:
                code = 8
                diff = -diff
            delta = step >> 3
            if diff >= step:
                code |= 4
                diff -= step
                delta += step
            step >>= 1
            if diff >= step:
                code |= 2
                diff -= step
                delta += step
            step >>= 1
            if diff >= step:
                code |= 1
                delta += step
            predictor = predictor - delta if code & 8 else predictor + delta
            predictor = max(-32768, min(32767, predictor))
            index = max(0, min(88, index + INDEX_TABLE[code & 7]))
            nibbles.append(code)
        for i in range(0, len(nibbles), 2):
            out.append(nibbles[i] | (nibbles[i + 1] << 4))
    return bytes(out)


def write_wav(path, floats, rate):
    samples = [int(round(max(-1.0, min(1.0, v)) * 32767)) for v in floats]
    data = encode_ima(samples)
    avg_bytes = rate * BLOCK_ALIGN // SAMPLES_PER_BLOCK
    fmt = struct.pack('<HHIIHHHH', 0x0011, 1, rate, avg_bytes, BLOCK_ALIGN, 4, 2,
                      SAMPLES_PER_BLOCK)
    fact = struct.pack('<I', len(samples))
    body = (b'WAVE' + b'fmt ' + struct.pack('<I', len(fmt)) + fmt + b'fact' +
            struct.pack('<I', len(fact)) + fact + b'data' + struct.pack('<I', len(data)) + data)
    with open(path, 'wb') as f:
        f.write(b'RIFF' + struct.pack('<I', len(body)) + body)
    return os.path.getsize(path)


def write_pcm_wav(path, left, right, rate):
    """16-bit stereo PCM, the input oggenc reads."""
    frames = bytearray()
    for l, r in zip(left, right):
        frames += struct.pack('<hh', int(round(max(-1.0, min(1.0, l)) * 32767)),
                              int(round(max(-1.0, min(1.0, r)) * 32767)))
    fmt = struct.pack('<HHIIHH', 1, 2, rate, rate * 4, 4, 16)
    body = (b'WAVE' + b'fmt ' + struct.pack('<I', len(fmt)) + fmt + b'data' +
            struct.pack('<I', len(frames)) + bytes(frames))
    with open(path, 'wb') as f:
        f.write(b'RIFF' + struct.pack('<I', len(body)) + body)


def write_ogg(path, left, right, rate, serial):
    with tempfile.TemporaryDirectory() as scratch:
        pcm = os.path.join(scratch, 'tune.wav')
        write_pcm_wav(pcm, left, right, rate)
        subprocess.run(['oggenc', '-Q', '-q', OGG_QUALITY, '--serial', str(serial),
                        '--discard-comments', '-o', path, pcm], check=True)
    return os.path.getsize(path)


# ---------------------------------------------------------------------------------------
# Building blocks

def midi_hz(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


def harmonic_wave(kind, phase, freq, rate):
    """One sample of a band-limited wave at phase (in cycles)."""
    top = int(0.45 * rate / max(freq, 1.0))
    x = 2.0 * math.pi * phase
    if kind == 'sine' or top < 2:
        return math.sin(x)
    total = 0.0
    if kind == 'square':
        for k in range(1, min(top, 11) + 1, 2):
            total += math.sin(k * x) / k
        return total * 1.05
    if kind == 'triangle':
        sign = 1.0
        for k in range(1, min(top, 9) + 1, 2):
            total += sign * math.sin(k * x) / (k * k)
            sign = -sign
        return total * 0.82
    if kind == 'saw':
        for k in range(1, min(top, 10) + 1):
            total += math.sin(k * x) / k
        return total * 0.6
    raise ValueError(kind)


def envelope(t, length, attack=0.005, decay=0.08, sustain=0.7, release=0.05):
    if t < 0.0:
        return 0.0
    if t < attack:
        level = t / attack
    elif t < attack + decay:
        level = 1.0 - (1.0 - sustain) * (t - attack) / decay
    else:
        level = sustain
    if t > length:
        level *= max(0.0, 1.0 - (t - length) / release)
    return level


@functools.lru_cache(maxsize=None)
def tone(rate, length, freq, kind='square', volume=1.0, attack=0.005, decay=0.08,
         sustain=0.7, release=0.05, sweep_to=None, vibrato=0.0):
    """A note: length seconds of sound plus its release. A tune repeats its notes, so each
    is made once (as a tuple, which the cache may share)."""
    count = int((length + release) * rate)
    out = [0.0] * count
    phase = 0.0
    for i in range(count):
        t = i / rate
        f = freq
        if sweep_to is not None:
            f = freq * (sweep_to / freq) ** min(1.0, t / max(length, 1e-6))
        if vibrato:
            f *= 1.0 + vibrato * math.sin(2.0 * math.pi * 5.5 * t)
        phase += f / rate
        out[i] = volume * envelope(t, length, attack, decay, sustain, release) * \
            harmonic_wave(kind, phase, f, rate)
    return tuple(out)


def noise(rate, length, rng, volume=1.0, decay_time=0.05, tone_low=0.0, tone_high=1.0):
    """Decaying noise; tone_low/high are one-pole low-pass coefficients (1 = none) whose
    difference makes a band."""
    count = int(length * rate)
    out = [0.0] * count
    low_a = 0.0
    low_b = 0.0
    for i in range(count):
        t = i / rate
        v = rng.uniform(-1.0, 1.0)
        low_a += tone_high * (v - low_a)
        low_b += tone_low * (v - low_b)
        out[i] = volume * math.exp(-t / decay_time) * (low_a - low_b)
    return out


def mix_into(buffer, sound, at, gain=1.0, wrap=False):
    n = len(buffer)
    for i, v in enumerate(sound):
        j = at + i
        if j >= n:
            if not wrap:
                break
            j %= n
        buffer[j] += gain * v


def normalise(buffer, peak=0.9):
    top = max(1e-9, max(abs(v) for v in buffer))
    return [v * peak / top for v in buffer]


def fade_edges(buffer, rate, fade_in=0.002, fade_out=0.01):
    n = len(buffer)
    a = max(1, int(fade_in * rate))
    b = max(1, int(fade_out * rate))
    for i in range(min(a, n)):
        buffer[i] *= i / a
    for i in range(min(b, n)):
        buffer[n - 1 - i] *= i / b
    return buffer


def sequence(rate, notes, total):
    """notes: (start s, sound) pairs mixed into total seconds of silence."""
    out = [0.0] * int(total * rate)
    for start, sound in notes:
        mix_into(out, sound, int(start * rate))
    return out


# ---------------------------------------------------------------------------------------
# Effects

def fx_click(rng):
    r = EFFECT_RATE
    body = tone(r, 0.025, 1400, 'sine', attack=0.001, decay=0.02, sustain=0.2, release=0.02,
                sweep_to=700)
    tick = noise(r, 0.012, rng, 0.5, decay_time=0.003, tone_low=0.2, tone_high=0.9)
    return sequence(r, [(0, body), (0, tick)], 0.06)


def fx_success(rng):
    r = EFFECT_RATE
    notes = [72, 76, 79, 84]
    parts = []
    for i, n in enumerate(notes):
        last = i == len(notes) - 1
        parts.append((i * 0.085, tone(r, 0.32 if last else 0.08, midi_hz(n), 'square', 0.5,
                                      decay=0.1, sustain=0.5, release=0.25 if last else 0.04)))
        parts.append((i * 0.085, tone(r, 0.3 if last else 0.07, midi_hz(n + 12), 'sine', 0.2,
                                      release=0.2)))
    return sequence(r, parts, 0.9)


def fx_continue(rng):
    r = EFFECT_RATE
    notes = [67, 66, 65]
    parts = [(i * 0.2, tone(r, 0.16, midi_hz(n), 'triangle', 0.8, release=0.04))
             for i, n in enumerate(notes)]
    parts.append((0.6, tone(r, 0.45, midi_hz(64), 'triangle', 0.8, release=0.2, vibrato=0.012)))
    return sequence(r, parts, 1.3)


def fx_ready(rng):
    r = EFFECT_RATE
    return sequence(r, [(0, tone(r, 0.14, 660, 'sine', 0.9, attack=0.004, sustain=0.8,
                                 release=0.06)),
                        (0, tone(r, 0.14, 1320, 'sine', 0.15, release=0.05))], 0.25)


def fx_start(rng):
    r = EFFECT_RATE
    return sequence(r, [(0, tone(r, 0.3, 988, 'square', 0.45, sustain=0.6, release=0.15)),
                        (0, tone(r, 0.3, 1319, 'sine', 0.35, release=0.15)),
                        (0, tone(r, 0.08, 500, 'sine', 0.3, sweep_to=988, release=0.01))], 0.5)


def fx_multi_result(rng):
    r = EFFECT_RATE
    lead = [(0.0, 67, 0.1), (0.12, 72, 0.1), (0.24, 76, 0.1), (0.36, 79, 0.5)]
    parts = []
    for start, n, length in lead:
        parts.append((start, tone(r, length, midi_hz(n), 'square', 0.45, release=0.25)))
        parts.append((start, tone(r, length, midi_hz(n - 12), 'triangle', 0.45, release=0.2)))
    parts.append((0.36, tone(r, 0.5, midi_hz(76), 'sine', 0.25, release=0.3)))
    return sequence(r, parts, 1.2)


def bell(rate, freq, length, volume):
    count = int(length * rate)
    out = [0.0] * count
    for i in range(count):
        t = i / rate
        x = 2.0 * math.pi * freq * t
        out[i] = volume * (math.exp(-t / (length * 0.35)) * math.sin(x) +
                           0.4 * math.exp(-t / (length * 0.12)) * math.sin(2.0 * x) +
                           0.2 * math.exp(-t / (length * 0.06)) * math.sin(3.01 * x))
    return out


def fx_quest_success(rng):
    r = EFFECT_RATE
    return sequence(r, [(0.0, bell(r, midi_hz(83), 0.12, 0.6)),
                        (0.07, bell(r, midi_hz(88), 0.45, 0.8))], 0.55)


def fx_quest_fail(rng):
    r = EFFECT_RATE
    return sequence(r, [(0.0, tone(r, 0.16, midi_hz(62), 'square', 0.5, release=0.03)),
                        (0.2, tone(r, 0.32, midi_hz(57), 'square', 0.5, release=0.12,
                                   sweep_to=midi_hz(55)))], 0.7)


def fx_acquire(rng):
    r = EFFECT_RATE
    return sequence(r, [(0.0, bell(r, midi_hz(88), 0.1, 0.5)),
                        (0.05, bell(r, midi_hz(92), 0.1, 0.5)),
                        (0.1, bell(r, midi_hz(95), 0.25, 0.6))], 0.38)


def fx_dead(rng):
    r = EFFECT_RATE
    thud = noise(r, 0.2, rng, 1.0, decay_time=0.05, tone_low=0.0, tone_high=0.12)
    drop = tone(r, 0.35, 420, 'triangle', 0.8, attack=0.002, decay=0.2, sustain=0.4,
                release=0.08, sweep_to=70)
    return sequence(r, [(0, thud), (0.01, drop)], 0.5)


def fx_rope(rng):
    r = EFFECT_RATE
    count = int(0.22 * r)
    whoosh = [0.0] * count
    low_a = low_b = 0.0
    for i in range(count):
        t = i / r
        # The band rises as the rope flies out.
        k = 0.05 + 0.5 * (t / 0.22)
        v = rng.uniform(-1.0, 1.0)
        low_a += k * (v - low_a)
        low_b += 0.5 * k * (v - low_b)
        whoosh[i] = math.sin(math.pi * t / 0.22) ** 2 * (low_a - low_b) * 1.6
    snap = tone(r, 0.03, 900, 'triangle', 0.6, attack=0.001, decay=0.03, sustain=0.1,
                release=0.04, sweep_to=1800)
    return sequence(r, [(0, whoosh), (0.19, snap)], 0.3)


def fx_explode(rng):
    r = EFFECT_RATE
    blast = noise(r, 0.7, rng, 1.0, decay_time=0.16, tone_low=0.0, tone_high=0.25)
    crack = noise(r, 0.06, rng, 0.6, decay_time=0.015, tone_low=0.3, tone_high=0.95)
    rumble = tone(r, 0.5, 90, 'sine', 0.7, attack=0.002, decay=0.4, sustain=0.2, release=0.1,
                  sweep_to=40)
    return sequence(r, [(0, blast), (0, crack), (0, rumble)], 0.75)


def fx_bounce(rng):
    r = EFFECT_RATE
    spring = tone(r, 0.28, 180, 'triangle', 0.9, attack=0.002, decay=0.2, sustain=0.5,
                  release=0.1, sweep_to=720, vibrato=0.06)
    pop = tone(r, 0.04, 900, 'sine', 0.5, attack=0.001, decay=0.03, sustain=0.2, release=0.03)
    return sequence(r, [(0, pop), (0.01, spring)], 0.45)


def fx_land(rng):
    r = EFFECT_RATE
    thump = tone(r, 0.09, 120, 'sine', 1.0, attack=0.001, decay=0.08, sustain=0.2,
                 release=0.05, sweep_to=55)
    grit = noise(r, 0.14, rng, 0.5, decay_time=0.035, tone_low=0.02, tone_high=0.3)
    return sequence(r, [(0, thump), (0, grit)], 0.2)


def fx_record(rng):
    r = EFFECT_RATE
    parts = []
    for i, n in enumerate([72, 76, 79, 84, 88]):
        last = i == 4
        parts.append((i * 0.07, tone(r, 0.45 if last else 0.06, midi_hz(n), 'square', 0.4,
                                     decay=0.1, sustain=0.5, release=0.3 if last else 0.03)))
        parts.append((i * 0.07, bell(r, midi_hz(n + 12), 0.3, 0.25)))
    parts.append((0.28, noise(r, 0.5, rng, 0.25, decay_time=0.15, tone_low=0.6, tone_high=1.0)))
    return sequence(r, parts, 1.0)


EFFECTS = [
    ('UI_Click', fx_click),
    ('UI_Success', fx_success),
    ('UI_Continue', fx_continue),
    ('UI_Ready', fx_ready),
    ('UI_Start', fx_start),
    ('UI_MultiResult', fx_multi_result),
    ('Quest_Success', fx_quest_success),
    ('Quest_Fail', fx_quest_fail),
    ('Acquire', fx_acquire),
    ('Dead', fx_dead),
    ('Rope', fx_rope),
    ('Explode', fx_explode),
    ('Bounce', fx_bounce),
    ('Land', fx_land),
    ('Record', fx_record),
]


# ---------------------------------------------------------------------------------------
# Music

MODES = {
    'major': [0, 2, 4, 5, 7, 9, 11],
    'minor': [0, 2, 3, 5, 7, 8, 10],
    'dorian': [0, 2, 3, 5, 7, 9, 10],
}

TUNES = [
    # name, beats a minute, key (MIDI root), mode, chord degrees per bar, lead, seed, style
    ('Lobby', 132, 60, 'major', [0, 5, 3, 4], 'square', 11, 'bounce'),
    ('1', 148, 67, 'major', [0, 4, 5, 3], 'square', 23, 'run'),
    ('2', 144, 57, 'minor', [0, 5, 2, 6], 'triangle', 37, 'run'),
    ('3', 160, 64, 'minor', [0, 0, 5, 6], 'saw', 41, 'drive'),
    ('4', 104, 65, 'major', [0, 2, 3, 4], 'sine', 53, 'float'),
    ('5', 138, 62, 'dorian', [0, 3, 0, 6], 'square', 67, 'bounce'),
]

RHYTHMS = {
    # eighth-note slots of one bar: 1 starts a note, 0 holds or rests
    'bounce': [1, 0, 1, 1, 0, 1, 1, 0],
    'run': [1, 1, 1, 0, 1, 1, 1, 1],
    'drive': [1, 1, 0, 1, 1, 0, 1, 1],
    'float': [1, 0, 0, 1, 0, 0, 1, 0],
}


def scale_note(root, mode, degree):
    steps = MODES[mode]
    octave, step = divmod(degree, 7)
    return root + 12 * octave + steps[step]


def compose_melody(rng, chords, rhythm):
    """Scale degrees (or None for a held slot) for four bars: a motif over bar 1, repeated
    over bar 3 on its chord, varied in bar 2, and closing on the home chord's root in bar 4."""
    motif = []
    degree = 0
    for slot, starts in enumerate(rhythm):
        if not starts:
            motif.append(None)
            continue
        if slot % 4 == 0:
            degree = rng.choice([0, 2, 4])  # a chord tone on the strong beats
        else:
            degree = max(-2, min(7, degree + rng.choice([-2, -1, 1, 1, 2])))
        motif.append(degree)
    bars = []
    for bar, chord in enumerate(chords):
        notes = []
        for slot, d in enumerate(motif):
            if d is None:
                notes.append(None)
            elif bar == 1 and slot >= 4:
                notes.append(chord + max(-2, min(7, d + rng.choice([-1, 1]))))
            else:
                notes.append(chord + d)
        if bar == 3:
            notes[4:] = [7, None, None, None]  # home, held
        bars.append(notes)
    return bars


def drum_kick(rate):
    return tone(rate, 0.12, 140, 'sine', 1.0, attack=0.001, decay=0.1, sustain=0.1,
                release=0.04, sweep_to=45)


def drum_hat(rate, rng):
    return noise(rate, 0.04, rng, 0.35, decay_time=0.01, tone_low=0.5, tone_high=1.0)


def drum_snare(rate, rng):
    body = tone(rate, 0.06, 190, 'triangle', 0.4, attack=0.001, decay=0.05, sustain=0.1,
                release=0.03)
    hiss = noise(rate, 0.14, rng, 0.6, decay_time=0.04, tone_low=0.2, tone_high=0.9)
    out = [0.0] * max(len(body), len(hiss))
    mix_into(out, body, 0)
    mix_into(out, hiss, 0)
    return out


# Where each part sits between the speakers: (left gain, right gain).
PAN = {
    'lead': (0.55, 0.85),
    'echo': (0.5, 0.2),  # the lead's echo, a beat later and on the other side
    'bass': (0.8, 0.8),
    'chords': (0.85, 0.5),
    'kick': (0.85, 0.85),
    'snare': (0.7, 0.8),
    'hat': (0.45, 0.8),
}


def bridge_chords(chords):
    """The bridge's harmony: the theme's chords a fourth up, turning home on the fifth."""
    return [(c + 3) % 7 for c in chords[:3]] + [4]


def render_tune(name, bpm, root, mode, chords, lead, seed, style):
    rate = MUSIC_RATE
    rng = random.Random(seed)
    # Sixteen bars: the theme, its variation, the bridge, the theme again.
    sections = [('theme', chords), ('variation', chords), ('bridge', bridge_chords(chords)),
                ('theme', chords)]
    bars = [(section, chord) for section, progression in sections for chord in progression]
    beats = 4 * len(bars)
    count = int(round(beats * 60.0 / bpm * rate))
    eighth = count / (beats * 2)
    left = [0.0] * count
    right = [0.0] * count

    def at(slot):
        return int(round(slot * eighth))

    def put(part, sound, slot, gain=1.0):
        l, r = PAN[part]
        start = at(slot)
        mix_into(left, sound, start, gain * l, wrap=True)
        mix_into(right, sound, start, gain * r, wrap=True)

    rhythm = RHYTHMS[style]
    theme = compose_melody(rng, chords, rhythm)
    variation = compose_melody(random.Random(seed + 1), chords, rhythm)
    # The variation keeps the theme's first bar, so that it is heard as the same tune.
    variation[0] = theme[0]
    melodies = {'theme': theme, 'variation': variation,
                'bridge': compose_melody(random.Random(seed + 2), bridge_chords(chords), rhythm)}
    lead_root = root + 12 if root < 66 else root
    soft = style == 'float'

    for index, (section, chord) in enumerate(bars):
        notes = melodies[section][index % len(chords)]
        for slot, degree in enumerate(notes):
            if degree is None:
                continue
            held = 1
            while slot + held < len(notes) and notes[slot + held] is None:
                held += 1
            length = held * eighth / rate * (0.9 if soft else 0.75)
            # The bridge is sung an octave lower and softer, so that the theme's return lifts.
            shift = -7 if section == 'bridge' else 0
            sound = tone(rate, length, midi_hz(scale_note(lead_root, mode, degree + shift)),
                         lead, 0.5 if lead != 'sine' else 0.7, attack=0.03 if soft else 0.006,
                         decay=0.1, sustain=0.6, release=0.15 if soft else 0.06,
                         vibrato=0.006 if soft else 0.0)
            put('lead', sound, index * 8 + slot)
            put('echo', sound, index * 8 + slot + 3, 0.35)

    # Bass: the chord's root, on the beat (or bouncing between root and fifth).
    for index, (section, chord) in enumerate(bars):
        bass_root = scale_note(root - 24, mode, chord)
        for beat in range(4):
            if soft and beat % 2:
                continue
            note = bass_root + (7 if style == 'bounce' and beat % 2 else 0)
            length = (2 if soft else 1) * 2 * eighth / rate * 0.8
            pattern = [0] if style != 'drive' else [0, 1]
            for half in pattern:
                put('bass', tone(rate, length / len(pattern), midi_hz(note), 'triangle', 0.6,
                                 attack=0.004, decay=0.08, sustain=0.7, release=0.05),
                    index * 8 + beat * 2 + half)

    # Chords: short off-beat stabs, or a slow pad under water; the bridge holds them long.
    for index, (section, chord) in enumerate(bars):
        triad = [scale_note(root, mode, chord + k) for k in (0, 2, 4)]
        if soft or section == 'bridge':
            for n in triad:
                put('chords', tone(rate, 8 * eighth / rate * 0.95, midi_hz(n), 'sine', 0.16,
                                   attack=0.4, decay=0.3, sustain=0.8, release=0.4), index * 8)
            for k, n in enumerate(triad + [triad[0] + 12]):
                put('chords', bell(rate, midi_hz(n + 12), 0.5, 0.08), index * 8 + 4 + k)
        else:
            for beat in range(4):
                for n in triad:
                    put('chords', tone(rate, eighth / rate * 0.5, midi_hz(n), 'square', 0.07,
                                       attack=0.003, decay=0.04, sustain=0.5, release=0.03),
                        index * 8 + beat * 2 + 1)

    # Drums: thinned out in the bridge, with a fill into each next section.
    kick = drum_kick(rate)
    snare = drum_snare(rate, rng)
    hats = [drum_hat(rate, rng) for _ in range(4)]
    for index, (section, chord) in enumerate(bars):
        quiet = soft or section == 'bridge'
        for beat in range(4):
            slot = index * 8 + beat * 2
            hat = hats[(index + beat) % len(hats)]
            if quiet:
                if beat == 0:
                    put('kick', kick, slot, 0.35 if soft else 0.6)
                put('hat', hat, slot + 1, 0.25 if soft else 0.4)
                continue
            if beat % 2 == 0:
                put('kick', kick, slot, 0.75)
            else:
                put('snare', snare, slot, 0.5)
            if style in ('run', 'drive'):
                put('hat', hat, slot, 0.5)
            put('hat', hat, slot + 1, 0.6)
        if style == 'drive' and index % 2 == 1:
            put('kick', kick, index * 8 + 7, 0.6)
        if index % len(chords) == len(chords) - 1 and not soft:
            for k in range(4):  # the fill: four snares over the last two beats
                put('snare', snare, index * 8 + 4 + k, 0.3 + 0.1 * k)

    top = max(1e-9, max(max(abs(v) for v in left), max(abs(v) for v in right)))
    return [v * 0.85 / top for v in left], [v * 0.85 / top for v in right]


# ---------------------------------------------------------------------------------------

def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    default_out = os.path.normpath(os.path.join(here, '..', '..', 'resources', 'Sound'))
    parser = argparse.ArgumentParser(description='Writes the game\'s sound clips.')
    parser.add_argument('--out', default=default_out, help='the Sound folder to write')
    args = parser.parse_args(argv)

    effect_dir = os.path.join(args.out, 'Effect')
    bgm_dir = os.path.join(args.out, 'Bgm')
    os.makedirs(effect_dir, exist_ok=True)
    os.makedirs(bgm_dir, exist_ok=True)

    total = 0
    for index, (name, make) in enumerate(EFFECTS):
        rng = random.Random(1000 + index)
        sound = fade_edges(normalise(make(rng), 0.9), EFFECT_RATE)
        size = write_wav(os.path.join(effect_dir, name + '.wav'), sound, EFFECT_RATE)
        total += size
        print(f'Effect/{name}.wav  {len(sound) / EFFECT_RATE:5.2f} s  {size:7d} bytes')
    if shutil.which('oggenc') is None:
        print('oggenc is missing: install vorbis-tools (scripts/setup.sh does)', file=sys.stderr)
        return 2
    for index, tune in enumerate(TUNES):
        left, right = render_tune(*tune)
        name = 'Bgm_' + tune[0]
        size = write_ogg(os.path.join(bgm_dir, name + '.ogg'), left, right, MUSIC_RATE,
                         serial=7000 + index)
        total += size
        print(f'Bgm/{name}.ogg  {len(left) / MUSIC_RATE:5.2f} s  {size:7d} bytes')
    print(f'{total} bytes in all')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
