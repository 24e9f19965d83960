#!/usr/bin/env python3
"""Plays whole online fights between pairs of skyclash-netcheck games on loopback, under delay,
jitter and loss added by --net-sim, and checks that both sides end on the same state and winner,
equal to an offline replay of the inputs they recorded. Prints a table per network condition.
Also checks what the players see when a fight goes out of sync, when one side vanishes, and when
the two games' fight data differ.

  scripts/netplay-matrix.py --netcheck build/test/server/skyclash-netcheck            # short (CI)
  scripts/netplay-matrix.py --netcheck build/release/server/skyclash-netcheck --full  # every case

The round trip is added on the guest's side (half of it each way); jitter and loss apply to the
guest's datagrams in both directions.
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from netplay_report import print_table  # noqa: E402

SHORT = [(0, 0, 0), (60, 0, 0), (150, 20, 2)]
FULL = [(rtt, 20 if rtt else 0, loss) for rtt in (0, 60, 150, 250) for loss in (0, 2, 5)]


def last_json(text, kind):
    for line in reversed(text.splitlines()):
        if line.startswith("{") and f'"type":"{kind}"' in line:
            return json.loads(line)
    return None


def play(netcheck, rtt, jitter, loss, seed, work):
    tag = f"{rtt}-{jitter}-{loss}-{seed}"
    host_rec, guest_rec = os.path.join(work, tag + "-host.rec"), os.path.join(work, tag + "-guest.rec")
    host = subprocess.Popen([netcheck, "--host", "0", "--bind", "127.0.0.1", "--seed", str(seed),
                             "--script", str(seed * 3 + 1), "--record", host_rec],
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    first = host.stdout.readline()
    port = json.loads(first)["port"]
    sim = f"delay={rtt // 2},jitter={jitter},loss={loss}"
    guest = subprocess.run([netcheck, "--join", f"127.0.0.1:{port}", "--net-sim", sim, "--script",
                            str(seed * 3 + 2), "--record", guest_rec], capture_output=True, text=True, timeout=200)
    try:
        host_out, _ = host.communicate(timeout=30)
    except subprocess.TimeoutExpired:
        host.kill()
        host_out, _ = host.communicate()
    h, g = last_json(host_out, "result"), last_json(guest.stdout, "result")
    problems = []
    if not h or not g:
        return {"tag": tag, "problems": ["no result: " + (host_out + guest.stdout + guest.stderr)[-400:]]}
    replay = subprocess.run([netcheck, "--replay", host_rec], capture_output=True, text=True, timeout=30)
    r = last_json(replay.stdout, "replay")
    if h["result"] != "ko" or g["result"] != "ko":
        problems.append(f"results {h['result']} / {g['result']}")
    if h["stateHash"] != g["stateHash"] or h["winner"] != g["winner"] or h["endFrame"] != g["endFrame"]:
        problems.append(f"sides differ: {h['stateHash']}/{g['stateHash']} winner {h['winner']}/{g['winner']}")
    if not r or r["stateHash"] != h["stateHash"]:
        problems.append("the offline replay differs")
    if open(host_rec).read() != open(guest_rec).read():
        problems.append("the two recordings differ")
    return {"tag": tag, "host": h, "guest": g, "problems": problems,
            "desync": h["result"] == "desync" or g["result"] == "desync"}


def start_host(netcheck, extra):
    host = subprocess.Popen([netcheck, "--host", "0", "--bind", "127.0.0.1"] + extra,
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    port = json.loads(host.stdout.readline())["port"]
    return host, port


def faults(netcheck, work):
    """What a player sees when things go wrong, over the real sockets; returns the problems."""
    problems = []
    # One side's fight goes wrong: both stop with the message, exit 3 and keep their recordings.
    recs = [os.path.join(work, "drift-host.rec"), os.path.join(work, "drift-guest.rec")]
    host, port = start_host(netcheck, ["--drift-at", "60", "--record", recs[0]])
    guest = subprocess.run([netcheck, "--join", f"127.0.0.1:{port}", "--record", recs[1]],
                           capture_output=True, text=True, timeout=120)
    host_out, _ = host.communicate(timeout=30)
    for name, code, out in (("host", host.returncode, host_out), ("guest", guest.returncode, guest.stdout + guest.stderr)):
        if code != 3 or "The fight went out of sync" not in out:
            problems.append(f"out of sync: {name} exited {code}: {out[-300:]}")
    if not all(os.path.getsize(r) > 40 for r in recs if os.path.exists(r)) or not all(map(os.path.exists, recs)):
        problems.append("out of sync: a recording is missing")
    # The host vanishes mid-fight: the guest says the connection was lost within a few seconds.
    host, port = start_host(netcheck, [])
    guest = subprocess.Popen([netcheck, "--join", f"127.0.0.1:{port}", "--quiet"],
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    time.sleep(2.5)
    host.kill()
    host.communicate()
    t0 = time.time()
    out, _ = guest.communicate(timeout=30)
    if guest.returncode != 4 or "The connection to the other player was lost" not in out or time.time() - t0 > 6:
        problems.append(f"drop: guest exited {guest.returncode} after {time.time() - t0:.1f} s: {out[-300:]}")
    # Different fight data: refused, saying so.
    host, port = start_host(netcheck, [])
    guest = subprocess.run([netcheck, "--join", f"127.0.0.1:{port}", "--data-id", "2"],
                           capture_output=True, text=True, timeout=60)
    host.kill()
    host.communicate()
    if guest.returncode != 4 or "different fight data" not in guest.stderr:
        problems.append(f"data check: guest exited {guest.returncode}: {guest.stderr[-300:]}")
    for p in problems:
        print("FAIL " + p, file=sys.stderr)
    print(f"faults (out of sync, drop, data check): {'ok' if not problems else 'FAILED'}")
    return problems


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--netcheck", required=True)
    ap.add_argument("--full", action="store_true", help="every round trip and loss, three fights each")
    ap.add_argument("--fights", type=int, help="fights per case (default 1 short, 3 full)")
    ap.add_argument("--jobs", type=int, default=6)
    ap.add_argument("--keep", action="store_true", help="keep the recordings and logs")
    args = ap.parse_args()
    cases = FULL if args.full else SHORT
    fights = args.fights or (3 if args.full else 1)
    work = tempfile.mkdtemp(prefix="skyclash-netplay-")
    jobs = [(c, 10 * i + seed) for i, c in enumerate(cases) for seed in range(1, fights + 1)]
    start = time.time()
    with ThreadPoolExecutor(max_workers=args.jobs) as pool:
        fault_run = pool.submit(faults, args.netcheck, work)
        results = list(pool.map(lambda j: (j[0], play(args.netcheck, *j[0], j[1], work)), jobs))
        fault_problems = fault_run.result()
    failed = print_table(cases, results, "meanTickUs", "mean tick µs")
    print(f"{len(jobs)} fights in {time.time() - start:.1f} s")
    if not failed and not args.keep:
        shutil.rmtree(work, ignore_errors=True)
    else:
        print(f"recordings and logs kept in {work}")
    failed += bool(fault_problems)
    print(f"netplay: {len(jobs) + 1 - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
