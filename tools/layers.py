#!/usr/bin/env python3
"""Checks that the game's layers include each other one way only.

Each top folder of the source is a layer; a file may include headers of its own layer and of the
layers below it, in any include form: quoted or angle-bracketed, from the source root or relative
to the file. The libraries that differ between the places the game runs (SDL, libcurl, the
browser's emscripten headers) are included only by backends/, and Box2D only by the engine's
physics. Prints the include graph between folders (with counts) and every include against these
rules; exits 1 when there is one. Run it from anywhere: tools/layers.py [--graph]; the build runs
it on every build.
"""
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
# Bottom to top, from the list the build uses. A layer may include only itself and what stands
# before it.
LAYERS = [line.strip() for line in open(os.path.join(HERE, "layers.txt"))
          if line.strip() and not line.startswith("#")]
# Outside libraries and the only places that may include them (a folder ends with "/").
LIBRARY_HOMES = [
    (re.compile(r"^(SDL2?/|SDL[_.A-Za-z]*\.h$|SDL\.h$)"), ("backends/",)),
    (re.compile(r"^curl/"), ("backends/curl/",)),
    (re.compile(r"^emscripten(/|\.h$)"), ("backends/web/",)),
    (re.compile(r"^box2d/"), ("platform/Physics.cpp",)),
]
INCLUDE = re.compile(r'^[ \t]*#[ \t]*(?:include|include_next|import)[ \t]*([<"])([^>"\n]+)[>"]', re.M)
# Also the form a header probes for: __has_include(<battle/FighterHud.h>).
HAS_INCLUDE = re.compile(r'__has_include[ \t]*\([ \t]*([<"])([^>"\n]+)[>"]')
SOURCE_SUFFIXES = (".h", ".hpp", ".hh", ".cpp", ".cc", ".cxx", ".inl", ".ipp")


def target_layer(root, including, path, rank):
    """The layer of the file an include names (relative to the including file first, as the
    compiler looks), or None when it names no file of a layer."""
    candidates = []
    if not os.path.isabs(path):
        candidates.append(os.path.normpath(os.path.join(os.path.dirname(including), path)))
    candidates.append(os.path.normpath(os.path.join(root, path)))
    for full in candidates:
        rel = os.path.relpath(full, root)
        first = rel.split(os.sep)[0]
        # Only a file of the tree counts: <net/if.h> is the system's, not the net/ layer's.
        if first in rank and os.path.isfile(full):
            return first, rel
    return None, None


def library_rule_broken(rel, include):
    for pattern, homes in LIBRARY_HOMES:
        if pattern.search(include):
            if not any(rel == h or (h.endswith("/") and rel.startswith(h)) for h in homes):
                return f"{rel}: includes <{include}>, which only {', '.join(homes)} may include"
            return None
    return None


def check(root):
    """(edges, problems) of the tree under root."""
    rank = {name: i for i, name in enumerate(LAYERS)}
    edges, problems = {}, []
    for layer in LAYERS:
        for dirpath, _, files in os.walk(os.path.join(root, layer)):
            for f in sorted(files):
                if not f.endswith(SOURCE_SUFFIXES):
                    continue
                path = os.path.join(dirpath, f)
                rel = os.path.relpath(path, root).replace(os.sep, "/")
                text = open(path, encoding="utf-8", errors="replace").read()
                for _, include in INCLUDE.findall(text) + HAS_INCLUDE.findall(text):
                    broken = library_rule_broken(rel, include)
                    if broken:
                        problems.append(broken)
                        continue
                    target, _ = target_layer(root, path, include, rank)
                    if target is None:
                        continue
                    edges[(layer, target)] = edges.get((layer, target), 0) + 1
                    if rank[target] > rank[layer]:
                        problems.append(f"{rel}: includes {include} ({target}/ is above {layer}/)")
    return edges, problems


def main():
    root = os.path.dirname(HERE)
    rank = {name: i for i, name in enumerate(LAYERS)}
    edges, problems = check(root)
    if "--graph" in sys.argv:
        for (a, b), n in sorted(edges.items(), key=lambda e: (rank[e[0][0]], rank[e[0][1]])):
            if a != b:
                print(f"{a:>10} -> {b:<10} {n}")
    for line in problems:
        print(line, file=sys.stderr)
    if problems:
        print(f"{len(problems)} include(s) against the layer order: " + " -> ".join(LAYERS), file=sys.stderr)
        return 1
    if "--graph" in sys.argv:
        print("no upward include: " + " -> ".join(LAYERS))
    return 0


if __name__ == "__main__":
    sys.exit(main())
