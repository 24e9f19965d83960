#!/usr/bin/env python3
"""Prepares the game's data folders for the browser download.

Copies every file of the given folders (later folders win) into --out, with sounds encoded as Ogg
Vorbis (NAME.wav becomes NAME.ogg, which the game finds in place of the WAV: music at 22.05 kHz
and quality 0, effects at 22.05 kHz and quality 3, through Debian's oggenc with a fixed stream
serial so a build repeats byte for byte) and PNG images recompressed at zlib's best level. Sounds
already encoded are kept in --out/../web-data-cache by the hash of their WAV. Files whose result is
unchanged are not rewritten, and --out/../web-data.stamp changes only when something did, so the
page's data pack is rebuilt only then. Without oggenc the sounds stay WAV, resampled (music 16 kHz,
effects 22.05 kHz).
"""
import argparse
import hashlib
import io
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import warnings
import wave
import zlib

try:
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", DeprecationWarning)
        import audioop  # Python's own resampler (3.11 and 3.12)
except ImportError:  # pragma: no cover - newer Pythons
    audioop = None

MUSIC_RATE = 16000
EFFECT_RATE = 22050
OGG_RATE = 22050
OGG_MUSIC_QUALITY = 0
OGG_EFFECT_QUALITY = 3
OGGENC = shutil.which("oggenc")
PNG_MAGIC = b"\x89PNG\r\n\x1a\n"


def resample_linear(frames, width, channels, rate_in, rate_out):
    """Linear interpolation for 16-bit samples, when audioop is missing."""
    fmt = "<%dh" % (len(frames) // 2)
    samples = struct.unpack(fmt, frames)
    n_in = len(samples) // channels
    n_out = max(1, int(n_in * rate_out / rate_in))
    out = []
    for i in range(n_out):
        pos = i * rate_in / rate_out
        j = int(pos)
        t = pos - j
        for c in range(channels):
            a = samples[min(j, n_in - 1) * channels + c]
            b = samples[min(j + 1, n_in - 1) * channels + c]
            out.append(int(a + (b - a) * t))
    return struct.pack("<%dh" % len(out), *out)


def convert_wav(data, rate_out):
    try:
        with wave.open(io.BytesIO(data)) as w:
            channels, width, rate = w.getnchannels(), w.getsampwidth(), w.getframerate()
            frames = w.readframes(w.getnframes())
    except (wave.Error, EOFError):
        return data  # not a PCM WAV the resampler knows: shipped as it is
    if width != 2 or rate <= rate_out:
        return data
    if audioop:
        frames, _ = audioop.ratecv(frames, width, channels, rate, rate_out, None)
    else:
        frames = resample_linear(frames, width, channels, rate, rate_out)
    out = io.BytesIO()
    with wave.open(out, "wb") as w:
        w.setnchannels(channels)
        w.setsampwidth(width)
        w.setframerate(rate_out)
        w.writeframes(frames)
    return out.getvalue()


def recompress_png(data):
    if not data.startswith(PNG_MAGIC):
        return data
    pos, chunks, idat = len(PNG_MAGIC), [], []
    while pos + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if len(body) != length:
            return data  # truncated: leave it for the game to report
        pos += 12 + length
        if kind == b"IDAT":
            if not idat:
                chunks.append((b"IDAT", None))
            idat.append(body)
        else:
            chunks.append((kind, body))
        if kind == b"IEND":
            break
    try:
        raw = zlib.decompress(b"".join(idat))
    except zlib.error:
        return data
    packed = zlib.compress(raw, 9)
    out = bytearray(PNG_MAGIC)
    for kind, body in chunks:
        if body is None:
            body = packed
        out += struct.pack(">I4s", len(body), kind) + body
        out += struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    return bytes(out) if len(out) < len(data) else data


def encode_ogg(data, music, cache):
    """The WAV as Ogg Vorbis, or None when it is not a WAV oggenc reads."""
    quality = OGG_MUSIC_QUALITY if music else OGG_EFFECT_QUALITY
    key = hashlib.sha256(data + b"\0q%d r%d" % (quality, OGG_RATE)).hexdigest()
    cached = os.path.join(cache, key + ".ogg")
    if os.path.exists(cached):
        with open(cached, "rb") as f:
            return f.read()
    with tempfile.TemporaryDirectory() as tmp:
        src, dst = os.path.join(tmp, "in.wav"), os.path.join(tmp, "out.ogg")
        with open(src, "wb") as f:
            f.write(data)
        done = subprocess.run([OGGENC, "-Q", "-q", str(quality), "--resample", str(OGG_RATE),
                               "--serial", "1", "-o", dst, src], capture_output=True)
        if done.returncode != 0 or not os.path.exists(dst):
            return None
        with open(dst, "rb") as f:
            out = f.read()
    os.makedirs(cache, exist_ok=True)
    with open(cached + ".part", "wb") as f:
        f.write(out)
    os.replace(cached + ".part", cached)
    return out


def convert(rel, data, cache):
    """The file's name and content in the download."""
    name = rel.replace(os.sep, "/")
    if name.lower().endswith(".wav"):
        music = "/Music/" in "/" + name
        if OGGENC and data.startswith(b"RIFF"):
            ogg = encode_ogg(data, music, cache)
            if ogg is not None:
                return rel[:-4] + ".ogg", ogg
        return rel, convert_wav(data, MUSIC_RATE if music else EFFECT_RATE)
    if name.lower().endswith(".png"):
        return rel, recompress_png(data)
    return rel, data


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", required=True)
    ap.add_argument("folders", nargs="+")
    args = ap.parse_args()
    files = {}
    for folder in args.folders:
        if not folder or not os.path.isdir(folder):
            continue
        for dirpath, _, names in os.walk(folder):
            for n in names:
                full = os.path.join(dirpath, n)
                files[os.path.relpath(full, folder)] = full
    digest = hashlib.sha256()
    kept = set()
    cache = os.path.join(os.path.dirname(os.path.abspath(args.out)), "web-data-cache")
    for source in sorted(files):
        with open(files[source], "rb") as f:
            rel, data = convert(source, f.read(), cache)
        digest.update(rel.encode() + b"\0" + hashlib.sha256(data).digest())
        target = os.path.join(args.out, rel)
        kept.add(os.path.normpath(target))
        old = None
        if os.path.exists(target):
            with open(target, "rb") as f:
                old = f.read()
        if old != data:
            os.makedirs(os.path.dirname(target), exist_ok=True)
            with open(target, "wb") as f:
                f.write(data)
    for dirpath, _, names in os.walk(args.out):
        for n in names:
            full = os.path.normpath(os.path.join(dirpath, n))
            if full not in kept:
                os.remove(full)
    stamp = os.path.join(os.path.dirname(os.path.abspath(args.out)), "web-data.stamp")
    text = digest.hexdigest() + "\n"
    if not os.path.exists(stamp) or open(stamp).read() != text:
        with open(stamp, "w") as f:
            f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
