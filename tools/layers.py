#!/usr/bin/env python3
"""Checks that the game's layers include each other one way only.

Each top folder of the source is a layer; a file may include headers of its own layer and of the
layers below it. Prints the include graph between folders (with counts) and every include that
points upwards; exits 1 when there is one. Run it from anywhere: tools/layers.py [--graph]; the build runs it on every build.
"""
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
# Bottom to top, from the list the build uses. A layer may include only itself and what stands
# before it.
LAYERS = [line.strip() for line in open(os.path.join(HERE, "layers.txt"))
          if line.strip() and not line.startswith("#")]
# Programs around the game that may include any layer.
OUTSIDE = {"tests", "bench", "fuzz", "tools"}
# Backend libraries: only the engine core and its backends may include SDL, curl and Box2D.
SYSTEM_ONLY_IN_PLATFORM = re.compile(r'#\s*include\s*[<"](SDL2?/|SDL[_.]|curl/|box2d/|emscripten)')
INCLUDE = re.compile(r'^\s*#\s*include\s*"([a-z_]+)/[^"]+"', re.M)


def main():
    root = os.path.dirname(HERE)
    rank = {name: i for i, name in enumerate(LAYERS)}
    edges, upward, system = {}, [], []
    for layer in LAYERS:
        for dirpath, _, files in os.walk(os.path.join(root, layer)):
            for f in files:
                if not f.endswith((".h", ".cpp", ".hpp")):
                    continue
                path = os.path.join(dirpath, f)
                rel = os.path.relpath(path, root)
                text = open(path, encoding="utf-8", errors="replace").read()
                for target in INCLUDE.findall(text):
                    if target not in rank:
                        continue
                    edges[(layer, target)] = edges.get((layer, target), 0) + 1
                    if rank[target] > rank[layer]:
                        upward.append(f"{rel}: includes {target}/ (above {layer}/)")
                if layer not in ("platform", "backends") and SYSTEM_ONLY_IN_PLATFORM.search(text):
                    system.append(f"{rel}: includes a backend library outside platform/ and backends/")
    if "--graph" in sys.argv:
        for (a, b), n in sorted(edges.items(), key=lambda e: (rank[e[0][0]], rank[e[0][1]])):
            if a != b:
                print(f"{a:>10} -> {b:<10} {n}")
    for line in upward + system:
        print(line, file=sys.stderr)
    if upward or system:
        print(f"{len(upward) + len(system)} include(s) against the layer order: "
              + " -> ".join(LAYERS), file=sys.stderr)
        return 1
    if "--graph" in sys.argv:
        print("no upward include: " + " -> ".join(LAYERS))
    return 0


if __name__ == "__main__":
    sys.exit(main())
