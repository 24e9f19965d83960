"""The table both netplay matrices print: one row per network condition, from each fight's host and
guest results (dicts with rollbacks, rollbackFrames, maxRollback, stalls, wallMsPerFrame and a
per-frame time named by `tick`)."""
import sys


def print_table(cases, results, tick, tick_label):
    """Prints the table; returns how many fights had a problem (each is printed on stderr)."""
    failed = 0
    print("| round trip | jitter | loss | fights | desyncs | rollback frames mean / max | stalls (host / guest) "
          f"| wall ms per frame (host / guest) | {tick_label} (host / guest) |")
    print("|---|---|---|---|---|---|---|---|---|")
    for case in cases:
        rs = [r for c, r in results if c == case]
        ok = [r for r in rs if "host" in r]
        for r in rs:
            failed += bool(r["problems"])
            for p in r["problems"]:
                print(f"FAIL {r['tag']}: {p}", file=sys.stderr)
        sides = [r[s] for r in ok for s in ("host", "guest")]
        rb = sum(s["rollbacks"] for s in sides)
        rbf = sum(s["rollbackFrames"] for s in sides)
        mx = max((s["maxRollback"] for s in sides), default=0)
        tot = lambda side, key: sum(r[side][key] for r in ok)
        avg = lambda side, key: tot(side, key) / max(len(ok), 1)
        print(f"| {case[0]} ms | ±{case[1]} ms | {case[2]} % | {len(rs)} | {sum(r.get('desync', False) for r in rs)} "
              f"| {rbf / rb if rb else 0:.2f} / {mx} | {tot('host', 'stalls')} / {tot('guest', 'stalls')} "
              f"| {avg('host', 'wallMsPerFrame'):.2f} / {avg('guest', 'wallMsPerFrame'):.2f} "
              f"| {avg('host', tick):.0f} / {avg('guest', tick):.0f} |")
    return failed
