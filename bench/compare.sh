#!/usr/bin/env bash
# Compares two commits' speed side by side, in one run:
#
#   bench/compare.sh OLD NEW [--rounds N] [--min-time S] [--filter REGEX]
#
# Builds both commits (Release, with the benchmarks) in temporary work trees, each with NEW's
# benchmark sources, so both are measured by the same code (include paths that NEW moved are
# written back to OLD's names; a benchmark program that still does not build on OLD is named and
# left out). Then runs every benchmark program of both, OLD and NEW in turn, for N rounds (3),
# each pinned to one core (BENCH_CORE, default 2), and prints each benchmark's median CPU time
# (wall time for those that time the wall clock) for both and the ratio NEW / OLD: below 1 is
# faster. Interleaving the rounds spreads whatever
# else the machine does over both sides alike.
#
# BUILD_JOBS (default 4) sets the build's parallelism; KEEP=1 keeps the work trees (printed).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
[ $# -ge 2 ] || { sed -n 2,14p "$0" >&2; exit 2; }
old_rev=$(git rev-parse --verify "$1^{commit}") || { echo "not a commit: $1" >&2; exit 2; }
new_rev=$(git rev-parse --verify "$2^{commit}") || { echo "not a commit: $2" >&2; exit 2; }
shift 2
rounds=3 min_time=0.5 filter=.
while [ $# -gt 0 ]; do
  case $1 in
  --rounds) rounds=$2; shift 2 ;;
  --min-time) min_time=$2; shift 2 ;;
  --filter) filter=$2; shift 2 ;;
  *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done
[[ $rounds =~ ^[1-9][0-9]*$ ]] || { echo "--rounds takes a whole number" >&2; exit 2; }
core=${BENCH_CORE:-2}
jobs=${BUILD_JOBS:-4}
tmp=$(mktemp -d)
cleanup() {
  for side in old new; do git -C "$root" worktree remove --force "$tmp/$side" 2>/dev/null || true; done
  rm -rf "$tmp"
}
if [ "${KEEP:-0}" = 1 ]; then echo "work trees kept in $tmp"; else trap cleanup EXIT; fi

for side in old new; do
  rev=$old_rev
  [ $side = new ] && rev=$new_rev
  git -C "$root" worktree add -q --detach "$tmp/$side" "$rev"
done

# NEW's benchmarks in OLD's tree, with the headers NEW moved named as OLD has them.
rm -rf "$tmp/old/bench"
cp -r "$tmp/new/bench" "$tmp/old/bench"
git -C "$root" diff -M --name-status --diff-filter=R "$old_rev" "$new_rev" |
  awk '$3 ~ /\.h$/ {print $2 "\t" $3}' >"$tmp/renames.txt"
if [ -s "$tmp/renames.txt" ]; then
  while IFS=$'\t' read -r from to; do
    sed -i "s|#include \"$to\"|#include \"$from\"|" "$tmp"/old/bench/*.cpp "$tmp"/old/bench/*.h 2>/dev/null || true
  done <"$tmp/renames.txt"
fi

for side in old new; do
  echo "building $side ($(git -C "$root" log -1 --format='%h %s' "$([ $side = old ] && echo "$old_rev" || echo "$new_rev")" | cut -c1-70))" >&2
  cmake -S "$tmp/$side" -B "$tmp/$side/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSKYCLASH_TESTS=OFF \
    -DSKYCLASH_BENCH=ON >"$tmp/$side-cmake.log" 2>&1 || { tail -n 20 "$tmp/$side-cmake.log"; exit 1; }
  # Each benchmark program on its own, so one that does not build on OLD leaves the others.
  targets=$(ls "$tmp/new/bench"/*.cpp | xargs -n1 basename | sed 's/\.cpp$//; s/^/bench_/')
  for t in $targets; do
    cmake --build "$tmp/$side/build" -j "$jobs" --target "$t" >>"$tmp/$side-build.log" 2>&1 ||
      echo "$t does not build on $side: left out" >&2
  done
done

programs=()
for p in "$tmp"/new/build/bench_*; do
  name=$(basename "$p")
  [ -x "$p" ] && [ -x "$tmp/old/build/$name" ] && programs+=("$name")
done
[ ${#programs[@]} -gt 0 ] || { echo "no benchmark program builds on both sides" >&2; exit 1; }

for ((round = 1; round <= rounds; ++round)); do
  for name in "${programs[@]}"; do
    for side in old new; do
      echo "round $round/$rounds: $side $name" >&2
      (cd "$tmp/$side/build" && taskset -c "$core" "./$name" --benchmark_filter="$filter" \
        --benchmark_min_time="$min_time" --benchmark_format=json 2>/dev/null) \
        >"$tmp/$side-$name-$round.json" || echo "$side $name failed in round $round" >&2
    done
  done
done

python3 - "$tmp" "$rounds" "${programs[@]}" <<'PY'
import json, statistics, sys
tmp, rounds, programs = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
def times(side, prog):
    out = {}
    for r in range(1, rounds + 1):
        try:
            doc = json.load(open(f"{tmp}/{side}-{prog}-{r}.json"))
        except (OSError, ValueError):
            continue
        for b in doc.get("benchmarks", []):
            if b.get("run_type", "iteration") != "iteration" or "error_occurred" in b:
                continue
            scale = {"ns": 1e-3, "us": 1, "ms": 1e3, "s": 1e6}[b.get("time_unit", "ns")]
            # A benchmark that times the wall clock (waiting for the disk) is read by it.
            key = "real_time" if b["name"].endswith("/real_time") else "cpu_time"
            out.setdefault(b["name"], []).append(b[key] * scale)
    return out
print("| Benchmark | OLD (µs, median) | NEW (µs, median) | NEW / OLD |")
print("|---|---|---|---|")
for prog in programs:
    old, new = times("old", prog), times("new", prog)
    for name in new:
        n = statistics.median(new[name])
        if name in old:
            o = statistics.median(old[name])
            print(f"| {prog} {name} | {o:.4g} | {n:.4g} | {n / o:.2f} |")
        else:
            print(f"| {prog} {name} | not on OLD | {n:.4g} | |")
PY
