#!/usr/bin/python3
"""Prints what two independent decoders make of each GIF named: for every
file a line with its path, then a line "pillow" and a line "gifsicle", each
followed by one digest per frame the decoder shows, in order. A decoder that
reports a fault at a frame adds the word "error" in its place and says
nothing of later frames: what it shows there and after is a guess.

Run with Debian's /usr/bin/python3 (python3-pil) and gifsicle on the PATH.
"""
import hashlib
import os
import re
import resource
import subprocess
import sys
import tempfile

from PIL import Image

# Frames of random bytes can claim to be huge: give up on them early.
Image.MAX_IMAGE_PIXELS = 16 * 1024 * 1024
GIFSICLE_SECONDS = 30
GIFSICLE_BYTES = 1 << 30


def digest(data):
    return hashlib.sha1(data).hexdigest()[:16]


def pillow_frames(path):
    frames = []
    try:
        with Image.open(path) as image:
            index = 0
            while True:
                try:
                    image.seek(index)
                except EOFError:
                    break
                frames.append(digest(image.convert("RGBA").tobytes()))
                index += 1
    except Exception:  # any failure ends what the decoder shows
        frames.append("error")
    return frames


def limit_gifsicle():
    resource.setrlimit(resource.RLIMIT_AS, (GIFSICLE_BYTES, GIFSICLE_BYTES))


def gifsicle_frames(path):
    # Each frame written on its own, decoded and encoded again without the
    # comments and extensions: equal files but for the logical screen size
    # (grown to hold every frame read) mean equal pixels, palette and place.
    with tempfile.TemporaryDirectory() as out:
        try:
            done = subprocess.run(
                ["gifsicle", "--no-comments", "--no-extensions", "--no-names",
                 "--explode", "--output", os.path.join(out, "frame"), path],
                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, errors="replace",
                timeout=GIFSICLE_SECONDS, preexec_fn=limit_gifsicle)
        except subprocess.TimeoutExpired:
            return ["error"]
        frames = []
        for name in sorted(os.listdir(out)):
            with open(os.path.join(out, name), "rb") as frame:
                data = frame.read()
            frames.append(digest(data[:6] + data[10:]))
        # "read error" at image #n: what it shows from there on is a guess.
        # That holds for stray bytes too: it passes over a few and gives up
        # silently after some twenty.
        faulty = len(frames) if done.returncode != 0 else None
        for line in done.stderr.splitlines():
            if "error" not in line:
                continue
            at = re.search(r":#(\d+): ", line)
            frame = int(at.group(1)) if at else 0
            faulty = frame if faulty is None else min(faulty, frame)
        if faulty is not None:
            frames = frames[:faulty] + ["error"]
        return frames


def main(paths):
    seen = {}  # files of the same bytes decode alike
    for path in paths:
        with open(path, "rb") as gif:
            key = hashlib.sha1(gif.read()).hexdigest()
        if key not in seen:
            seen[key] = (pillow_frames(path), gifsicle_frames(path))
        pillow, gifsicle = seen[key]
        print(path)
        print(" ".join(["pillow"] + pillow))
        print(" ".join(["gifsicle"] + gifsicle))


if __name__ == "__main__":
    main(sys.argv[1:])
