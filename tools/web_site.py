#!/usr/bin/env python3
"""Finishes the browser build's site folder: the service worker, and compressed copies.

  web_site.py --site build/web --worker platform/web/sw.js

Writes SITE/sw.js from the worker template with the list of the site's files and a version made
from their contents (so any change to the game gives a new worker and a new offline cache), then
writes NAME.br (brotli, best quality) and NAME.gz (gzip, best level, no time stamp) beside every
file they make smaller, for a web server to send to browsers that accept them (tools/web_serve.py, or the server
lines in docs/web.md). A compressed copy newer than its file is kept; copies of files that are
gone are removed. Prints the raw and compressed sizes.
"""
import argparse
import gzip
import hashlib
import json
import os
import sys

try:
    import brotli  # Debian's python3-brotli
except ImportError:
    brotli = None

SUFFIXES = (".br", ".gz")
WORKER = "sw.js"


def site_files(site):
    """The site's own files (relative, sorted), without compressed copies and the worker."""
    out = []
    for dirpath, _, names in os.walk(site):
        for n in names:
            rel = os.path.relpath(os.path.join(dirpath, n), site).replace(os.sep, "/")
            if not rel.endswith(SUFFIXES) and rel != WORKER:
                out.append(rel)
    return sorted(out)


def write_worker(site, template, files):
    digest = hashlib.sha256()
    for rel in files:
        with open(os.path.join(site, rel), "rb") as f:
            digest.update(rel.encode() + b"\0" + hashlib.sha256(f.read()).digest())
    with open(template) as f:
        text = f.read()
    version = digest.hexdigest()[:16]
    text = text.replace("@VERSION@", version).replace("@FILES@", json.dumps(["index.html"] + [
        rel for rel in files if rel != "index.html"]))
    target = os.path.join(site, WORKER)
    if not os.path.exists(target) or open(target).read() != text:
        with open(target, "w") as f:
            f.write(text)
    return version


def compress(path):
    with open(path, "rb") as f:
        data = f.read()
    mtime = os.path.getmtime(path)
    sizes = {}
    for suffix in SUFFIXES:
        out = path + suffix
        if os.path.exists(out) and os.path.getmtime(out) >= mtime:
            sizes[suffix] = os.path.getsize(out)
            continue
        if suffix == ".br":
            if brotli is None:
                sys.exit("web_site.py: python3-brotli is missing (scripts/web-deps.sh installs it)")
            packed = brotli.compress(data, quality=11)
        else:
            packed = gzip.compress(data, compresslevel=9, mtime=0)
        # Already compressed (a PNG): no copy, the server sends the file itself.
        if len(packed) >= len(data) * 0.97:
            if os.path.exists(out):
                os.remove(out)
            sizes[suffix] = len(data)
            continue
        with open(out + ".part", "wb") as f:
            f.write(packed)
        os.replace(out + ".part", out)
        sizes[suffix] = len(packed)
    return len(data), sizes


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--site", required=True)
    ap.add_argument("--worker", required=True, help="the service worker's template")
    args = ap.parse_args()
    site = os.path.abspath(args.site)
    files = site_files(site)
    if "index.html" not in files:
        sys.exit("web_site.py: %s has no index.html" % site)
    version = write_worker(site, args.worker, files)
    raw = br = gz = 0
    for rel in files + [WORKER]:
        size, sizes = compress(os.path.join(site, rel))
        raw, br, gz = raw + size, br + sizes[".br"], gz + sizes[".gz"]
    # Compressed copies whose file went away.
    for dirpath, _, names in os.walk(site):
        for n in names:
            full = os.path.join(dirpath, n)
            if n.endswith(SUFFIXES) and not os.path.exists(full[:-3]):
                os.remove(full)
    print("web_site.py: version %s, %d files, %.2f MB raw, %.2f MB gzip, %.2f MB brotli"
          % (version, len(files) + 1, raw / 1e6, gz / 1e6, br / 1e6))
    return 0


if __name__ == "__main__":
    sys.exit(main())
