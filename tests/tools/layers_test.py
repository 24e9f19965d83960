#!/usr/bin/env python3
"""The layer check catches what it must and lets the rest pass.

Copies the layers' sources and the check into a temporary folder, plants one include at a time
into a copy of a real file and runs tools/layers.py on the copy: every planted fault must fail it
naming the file, every harmless include must pass. Run by ctest (layer_check_catches_plants).
"""
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SOURCE = (".h", ".hpp", ".cpp")

# (file, planted line, expected text of the complaint; None: the check must pass)
CASES = [
    ("fighter/CheckAtkCollider.cpp", "#include <battle/FighterHud.h>", "battle/ is above fighter/"),
    ("fighter/CheckAtkCollider.cpp", '#include "battle/FighterHud.h"', "battle/ is above fighter/"),
    ("fighter/CheckAtkCollider.cpp", '#include "../battle/FighterHud.h"', "battle/ is above fighter/"),
    ("fighter/CheckAtkCollider.cpp", "  #  include   <screens/View.h>", "screens/ is above fighter/"),
    ("battle/FighterHud.h", "#if __has_include(<screens/View.h>)\n#endif", "screens/ is above battle/"),
    ("platform/Input.cpp", "#include <SDL.h>", "only backends/"),
    ("platform/Input.cpp", "#include <SDL2/SDL_events.h>", "only backends/"),
    ("skills/KiBlast.cpp", "#include <box2d/b2_world.h>", "only platform/Physics.cpp"),
    ("backends/sdl/SdlInput.cpp", "#include <curl/curl.h>", "only backends/curl/"),
    ("platform/Engine.cpp", "#include <emscripten.h>", "only backends/web/"),
    # Harmless: a lower layer, the system's <net/if.h> (not the net/ layer), a standard header.
    ("battle/FighterHud.cpp", "#include <fighter/BaseCharacter.h>", None),
    ("platform/Input.cpp", "#include <net/if.h>", None),
    ("fighter/CheckAtkCollider.cpp", "#include <vector>", None),
]


def copy_tree(dest):
    layers = [l.strip() for l in open(os.path.join(ROOT, "tools", "layers.txt")) if l.strip() and not l.startswith("#")]
    for layer in layers:
        src = os.path.join(ROOT, layer)
        if os.path.isdir(src):
            shutil.copytree(src, os.path.join(dest, layer),
                            ignore=lambda d, names: [n for n in names if os.path.isfile(os.path.join(d, n))
                                                     and not n.endswith(SOURCE)])
    os.makedirs(os.path.join(dest, "tools"))
    for f in ("layers.py", "layers.txt"):
        shutil.copy(os.path.join(ROOT, "tools", f), os.path.join(dest, "tools", f))


def run_check(tree):
    p = subprocess.run([sys.executable, os.path.join(tree, "tools", "layers.py")], capture_output=True, text=True)
    return p.returncode, p.stderr


def main():
    failures = []
    with tempfile.TemporaryDirectory(prefix="skyclash-layers-") as tree:
        copy_tree(tree)
        rc, err = run_check(tree)
        if rc != 0:
            failures.append(f"the untouched copy fails the check:\n{err}")
        for rel, line, expected in CASES:
            path = os.path.join(tree, rel)
            original = open(path).read()
            open(path, "w").write(line + "\n" + original)
            rc, err = run_check(tree)
            open(path, "w").write(original)
            if expected is None:
                if rc != 0:
                    failures.append(f"{rel} with {line!r}: should pass, failed with:\n{err}")
            elif rc != 1 or expected not in err or rel not in err:
                failures.append(f"{rel} with {line!r}: expected exit 1 naming {rel} and {expected!r}, "
                                f"got {rc}:\n{err}")
            else:
                print(f"caught: {rel}: {line.splitlines()[0]} -> {err.splitlines()[0]}")
    for f in failures:
        print("FAIL:", f, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
