#!/usr/bin/env python3
"""Plays the real program in a virtual display with OpenAL Soft's `wave` driver recording the output to a
WAV file, and checks the recordings: sound is heard at every match, a sound played alone ends, the music
plays on at a moderate level, and with the sound switched off the output is silent. Run by CTest (label `sound`):

    SoundRecordingTest.py PAIRDROP_BINARY XVFB_RUN

Set PAIRDROP_SOUND_KEEP=1 to keep the recordings and logs (their folder is printed)."""

import os
import re
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile

RATE = 44100
WINDOW = 0.05  # seconds per measured window
SILENT = 0.002  # peak level (share of full scale) below which a window is silent
MATCH_LINE = re.compile(r"\[debug\] audio: sound (Match\w*) at ([0-9.]+) s")
TRACK_LINE = re.compile(r"\[debug\] audio: track (\w+) at ([0-9.]+) s")
SOUND_LINE = re.compile(r"\[debug\] audio: sound (\w+) at ([0-9.]+) s")
SETTLE = 0.5  # seconds after the first track starts: the --console commands have run by then
SOUND_REACH = 1.0  # seconds a sound may be heard after it starts
BOT = ["--autoplay", "2"]  # two levels by the bot
IDLE = ["--frames", "900"]  # the game left alone for 900 frames (some seconds even where frames are quick)


def read_wav(path):
    """Mono levels (-1..1) of a 16-bit PCM WAV, channels averaged; accepts the extensible header."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        raise AssertionError(f"{path}: not a WAV file")
    pos, channels, bits, rate, samples = 12, 0, 0, 0, None
    while pos + 8 <= len(data):
        tag, size = data[pos:pos + 4], struct.unpack("<I", data[pos + 4:pos + 8])[0]
        body = data[pos + 8:pos + 8 + size] if tag != b"data" else data[pos + 8:]
        if tag == b"fmt ":
            _, channels, rate, _, _, bits = struct.unpack("<HHIIHH", body[:16])
        elif tag == b"data":
            if 0 < size <= len(body):
                body = body[:size]
            samples = body
            break
        pos += 8 + size + (size & 1)
    if samples is None or bits != 16 or channels < 1:
        raise AssertionError(f"{path}: expected 16-bit PCM with a data chunk (bits {bits}, channels {channels})")
    frames = len(samples) // (2 * channels)
    values = struct.unpack(f"<{frames * channels}h", samples[:frames * channels * 2])
    mono = [sum(values[i:i + channels]) / (channels * 32768.0) for i in range(0, len(values), channels)]
    return rate, mono


def window_peaks(rate, mono):
    n = max(1, int(rate * WINDOW))
    return [max((abs(x) for x in mono[i:i + n]), default=0.0) for i in range(0, len(mono), n)]


def heard_at(peaks, at):
    """Whether a sound logged at `at` seconds is heard within 0.3 s."""
    return max(peaks[int(at / WINDOW):int((at + 0.3) / WINDOW) + 1], default=0.0) > 0.02


def reached_by(sounds):
    """The windows the sounds logged at these times may be heard in."""
    return {w for at in sounds for w in range(int(at / WINDOW), int((at + SOUND_REACH) / WINDOW) + 1)}


def play(binary, xvfb, workdir, name, data_dir, run, commands):
    """Runs the program with `run` (BOT or IDLE) and the console commands;
    returns the recording, the logged matches, the times of all logged sounds and the first settled window."""
    wav = os.path.join(workdir, name + ".wav")
    conf = os.path.join(workdir, name + ".conf")
    with open(conf, "w") as f:
        f.write(f"[general]\ndrivers = wave\nfrequency = {RATE}\nchannels = stereo\nsample-type = int16\n"
                f"[wave]\nfile = {wav}\n")
    # No leak detection in the windowed program: LeakSanitizer can fail at random on Mesa's threads at exit.
    asan = os.environ.get("ASAN_OPTIONS", "")
    env = dict(os.environ, ALSOFT_CONF=conf, ASAN_OPTIONS=(asan + ":" if asan else "") + "detect_leaks=0")
    args = [xvfb, "-a", "-s", "-screen 0 640x1280x24", binary, *run, "--seed", "3",
            "--window", "270x585", "--data-dir", data_dir, "--verbose"]
    for c in commands:
        args += ["--console", c]
    run = subprocess.run(args, env=env, capture_output=True, text=True, timeout=600)
    with open(os.path.join(workdir, name + ".log"), "w") as f:
        f.write(run.stdout + "\n--- stderr\n" + run.stderr)
    if run.returncode != 0:
        raise AssertionError(f"{name}: the program exited with {run.returncode}:\n{run.stderr[-3000:]}")
    if "audio: playing on" not in run.stderr:
        raise AssertionError(f"{name}: the sound output did not open:\n{run.stderr[-2000:]}")
    rate, mono = read_wav(wav)
    matches = [(m.group(1), float(m.group(2))) for m in MATCH_LINE.finditer(run.stderr)]
    sounds = [float(m.group(2)) for m in SOUND_LINE.finditer(run.stderr)]
    tracks = [float(m.group(2)) for m in TRACK_LINE.finditer(run.stderr)]
    if not tracks:
        raise AssertionError(f"{name}: no music track was started:\n{run.stderr[-2000:]}")
    # Where the game had started (the first track) and the start-up commands had run; before it the
    # recording holds only the time the program took to start.
    settled = int((tracks[0] + SETTLE) / WINDOW)
    return rate, mono, matches, sounds, settled


def main():
    binary, xvfb = sys.argv[1], sys.argv[2]
    workdir = tempfile.mkdtemp(prefix="pairdrop-sound-")
    data_dir = os.path.join(workdir, "data")
    failures = []

    def check(ok, message):
        print(("ok      " if ok else "FAILED  ") + message)
        if not ok:
            failures.append(message)

    try:
        # 1. Sounds only (music at 0): each match is heard.
        rate, mono, matches, _, _ = play(binary, xvfb, workdir, "sounds", data_dir, BOT, ["volume music 0"])
        peaks = window_peaks(rate, mono)
        seconds = len(mono) / rate
        # The bot plays faster than real time, so the length depends on the machine: what matters is that
        # the recording reaches the last match (whether each is heard is checked below).
        last = max((at for _, at in matches), default=0.0)
        check(matches and seconds >= last, f"sounds: {seconds:.1f} s recorded, the last match at {last:.1f} s")
        check(len(matches) >= 4, f"sounds: {len(matches)} matches logged over two levels")
        heard = sum(1 for _, at in matches if heard_at(peaks, at))
        check(matches and heard == len(matches), f"sounds: {heard} of {len(matches)} matches heard within 0.3 s")

        # 2. One sound in the quiet lobby (music still at 0): it is heard, and it ends. While the bot plays
        # a sound starts every few windows, so only here can a sound that never stops show.
        rate, mono, _, sounds, settled = play(binary, xvfb, workdir, "quiet", data_dir, IDLE, ["play Match"])
        peaks = window_peaks(rate, mono)
        reached = reached_by(sounds)
        rest = [p for w, p in enumerate(peaks) if w >= settled and w not in reached]
        check(len(sounds) == 1 and heard_at(peaks, sounds[0]), f"quiet: {len(sounds)} sound logged, heard within 0.3 s")
        check(len(rest) >= 10 and max(rest) < SILENT,
              f"quiet: the loudest of {len(rest)} windows out of the sound's reach peaks at {max(rest, default=0):.4f}")

        # 3. Music on again: it plays on through the lobby and the level.
        rate, mono, matches, _, settled = play(binary, xvfb, workdir, "music", data_dir, BOT, ["volume music 100"])
        peaks = window_peaks(rate, mono)[settled:]
        playing = sum(1 for p in peaks if p >= SILENT) / max(1, len(peaks))
        check(len(peaks) > 20 and playing > 0.9, f"music: sound in {playing:.0%} of {len(peaks)} windows once it began")

        # 4. The music's own level, with nobody playing: while the bot plays, a sound starts every few
        # windows, so the mix's level there says how fast the machine ran the bot, not how loud the music is.
        # Windows a logged sound may reach are left out, should the lobby play one.
        rate, mono, _, sounds, settled = play(binary, xvfb, workdir, "idle", data_dir, IDLE, ["volume music 100"])
        peaks = window_peaks(rate, mono)
        reached = reached_by(sounds)
        alone = [p for w, p in enumerate(peaks) if w >= settled and w not in reached]
        level = statistics.median(alone) if alone else 0.0
        check(len(alone) >= 10 and 0.02 < level < 0.5,
              f"idle: the music alone at a moderate level (median peak {level:.2f} over {len(alone)} windows)")

        # 5. The sound switch off: music and sounds stop, though the matches go on.
        rate, mono, matches, _, settled = play(binary, xvfb, workdir, "off", data_dir, BOT,
                                               ["volume music 100", "sound off"])
        peaks = window_peaks(rate, mono)[settled:]
        loudest = max(peaks, default=0.0)
        check(len(matches) >= 2, f"off: {len(matches)} matches logged")
        check(len(peaks) > 20 and loudest < SILENT,
              f"off: the loudest of {len(peaks)} windows after the switch peaks at {loudest:.4f}")
    finally:
        if os.environ.get("PAIRDROP_SOUND_KEEP"):
            print("recordings kept in", workdir)
        else:
            shutil.rmtree(workdir, ignore_errors=True)
    if failures:
        print(f"{len(failures)} check(s) failed")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
