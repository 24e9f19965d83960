#!/usr/bin/env python3
"""Plays whole online fights of the game itself: two headless skyclash processes on loopback, each
with its own script driving its own fighter, under delay, jitter and loss added by --net-sim.
Checks that both sides end on the same frame, state hash and winner, that their recordings hold
the same inputs, and that an offline replay of the recording (--net-replay) ends on the same
state. Prints a table per network condition. Also plays the faults as a player meets them: one
side's fight drifting (both stop "out of sync", exit 3 and write their recordings), the host
vanishing mid-fight (the guest says the connection was lost and exits 6), and different fight data
(refused, saying so).

  scripts/netplay-game.py --game build/test/skyclash           # short (ctest)
  scripts/netplay-game.py --game build/rel/skyclash --full     # every case, three fights each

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

HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURES = os.path.join(HERE, "..", "tests", "fixtures", "netplay")
SHORT = [(0, 0, 0), (60, 20, 2), (150, 20, 2)]
FULL = [(rtt, 20 if rtt else 0, loss) for rtt in (0, 60, 150, 250) for loss in (0, 2, 5)]
FRAMES = "6000"  # the run's limit: far past the knock-out of the scripted fight


def home(work, name):
    path = os.path.join(work, name)
    os.makedirs(path, exist_ok=True)
    with open(os.path.join(path, "prefs.json"), "w") as f:
        f.write('{"GuidedFightDone": 1, "AdsConsent": 0}\n')  # no first-start lesson, advert question answered
    return path


def side_args(game, h, script, battle):
    return [game, "--headless", "--home", h, "--frames", FRAMES, "--battle", battle,
            "--script", os.path.join(FIXTURES, script), "--events", os.path.join(h, "events.jsonl"),
            "--dump", os.path.join(h, "dump.json")]


def events(h, kind="net"):
    path = os.path.join(h, "events.jsonl")
    if not os.path.exists(path):
        return []
    out = []
    with open(path) as f:
        for line in f:
            if f'"type":"{kind}"' in line:
                try:
                    out.append(json.loads(line))
                except ValueError:
                    pass  # a line being written
    return out


def start_host(game, h, extra=()):
    """Starts a host and returns it with the port it listens on."""
    host = subprocess.Popen(side_args(game, h, "host.script.jsonl", "player=0,map=1") + ["--host", "0"] + list(extra),
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    for _ in range(600):
        for e in events(h):
            if e.get("event") == "listening":
                return host, e["port"]
        if host.poll() is not None:
            break
        time.sleep(0.05)
    host.kill()
    raise RuntimeError("the host did not start listening: " + host.communicate()[1][-400:])


def guest_cmd(game, h, port, extra=()):
    return side_args(game, h, "guest.script.jsonl", "player=3") + ["--join", f"127.0.0.1:{port}"] + list(extra)


def finish(proc, timeout=120):
    try:
        out, err = proc.communicate(timeout=timeout)
    except subprocess.TimeoutExpired:
        proc.kill()
        out, err = proc.communicate()
    return proc.returncode, err


def dump(h):
    try:
        with open(os.path.join(h, "dump.json")) as f:
            return json.load(f)
    except (OSError, ValueError):
        return None


def inputs(path):
    with open(path) as f:
        return f.read().splitlines()[1:]


def play(game, rtt, jitter, loss, n, work):
    tag = f"{rtt}-{jitter}-{loss}-{n}"
    hh, gh = home(work, tag + "-host"), home(work, tag + "-guest")
    hrec, grec = os.path.join(hh, "fight.rec"), os.path.join(gh, "fight.rec")
    host, port = start_host(game, hh, ["--record", hrec])
    sim = ["--net-sim", f"delay={rtt // 2},jitter={jitter},loss={loss}"] if rtt or loss else []
    guest = subprocess.Popen(guest_cmd(game, gh, port, sim + ["--record", grec]),
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    grc, gerr = finish(guest, 240)
    hrc, herr = finish(host, 60)
    hd, gd = dump(hh), dump(gh)
    problems = []
    if hrc != 0 or grc != 0 or not hd or not gd or not hd.get("net") or not gd.get("net"):
        return {"tag": tag, "problems": [f"exit {hrc}/{grc}: {herr[-300:]} {gerr[-300:]}"]}
    hn, gn = hd["net"], gd["net"]
    if hn["outcome"] != "ko" or gn["outcome"] != "ko":
        problems.append(f"outcomes {hn['outcome']} / {gn['outcome']}")
    if (hd["battle"]["stateHash"] != gd["battle"]["stateHash"] or hn["winner"] != gn["winner"]
            or hn["endFrame"] != gn["endFrame"]):
        problems.append(f"sides differ: {hd['battle']['stateHash']}/{gd['battle']['stateHash']} "
                        f"winner {hn['winner']}/{gn['winner']} end {hn['endFrame']}/{gn['endFrame']}")
    if inputs(hrec) != inputs(grec):
        problems.append("the two recordings hold different inputs")
    rh = home(work, tag + "-replay")
    replay = subprocess.run([game, "--headless", "--home", rh, "--net-replay", hrec, "--dump",
                             os.path.join(rh, "dump.json")], capture_output=True, text=True, timeout=300)
    rd = dump(rh)
    if replay.returncode != 0 or not rd or rd["battle"]["stateHash"] != hd["battle"]["stateHash"]:
        problems.append(f"the offline replay differs (exit {replay.returncode}): {replay.stderr[-300:]}")
    return {"tag": tag, "host": hn, "guest": gn, "problems": problems,
            "desync": hn["outcome"] == "desync" or gn["outcome"] == "desync"}


def faults(game, work):
    """What a player sees when things go wrong, over the real sockets; returns the problems."""
    problems = []
    # One side's fight drifts: both stop with the message, exit 3 and write their recordings.
    hh, gh = home(work, "drift-host"), home(work, "drift-guest")
    host, port = start_host(game, hh, ["--net-drift-at", "200"])
    guest = subprocess.Popen(guest_cmd(game, gh, port), stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    for name, h, (code, err) in (("guest", gh, finish(guest)), ("host", hh, finish(host))):
        recs = [f for f in os.listdir(h) if f.startswith("online-desync-")]
        if code != 3 or "The fight went out of sync" not in err or not recs:
            problems.append(f"out of sync: {name} exited {code}, recordings {recs}: {err[-300:]}")
    # The host vanishes mid-fight: the guest says the connection was lost within a few seconds.
    hh, gh = home(work, "drop-host"), home(work, "drop-guest")
    host, port = start_host(game, hh)
    guest = subprocess.Popen(guest_cmd(game, gh, port), stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    for _ in range(600):
        if any(e.get("event") == "status" for e in events(gh)):
            break
        time.sleep(0.05)
    host.kill()
    host.communicate()
    t0 = time.time()
    code, err = finish(guest, 60)
    if code != 6 or "The connection to the other player was lost" not in err or time.time() - t0 > 8:
        problems.append(f"drop: guest exited {code} after {time.time() - t0:.1f} s: {err[-300:]}")
    # Different fight data: refused, saying so.
    other = os.path.join(work, "other-data")
    shutil.copytree(os.path.join(HERE, "..", "data"), other)
    table = sorted(os.listdir(os.path.join(other, "DataTable")))[0]
    with open(os.path.join(other, "DataTable", table), "a") as f:
        f.write("\n")
    hh, gh = home(work, "data-host"), home(work, "data-guest")
    host, port = start_host(game, hh)
    guest = subprocess.run(guest_cmd(game, gh, port, ["--data", other]), capture_output=True, text=True, timeout=120)
    host.kill()
    host.communicate()
    if guest.returncode != 6 or "different fight data" not in guest.stderr:
        problems.append(f"data check: guest exited {guest.returncode}: {guest.stderr[-300:]}")
    for p in problems:
        print("FAIL " + p, file=sys.stderr)
    print(f"faults (out of sync, drop, data check): {'ok' if not problems else 'FAILED'}")
    return problems


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--game", required=True)
    ap.add_argument("--full", action="store_true", help="every round trip and loss, three fights each")
    ap.add_argument("--fights", type=int, help="fights per case (default 1 short, 3 full)")
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--keep", action="store_true", help="keep the homes, recordings and logs")
    ap.add_argument("--no-faults", action="store_true")
    args = ap.parse_args()
    game = os.path.abspath(args.game)
    cases = FULL if args.full else SHORT
    fights = args.fights or (3 if args.full else 1)
    work = tempfile.mkdtemp(prefix="skyclash-netgame-")
    jobs = [(c, n) for c in cases for n in range(1, fights + 1)]
    start = time.time()
    with ThreadPoolExecutor(max_workers=args.jobs) as pool:
        fault_run = None if args.no_faults else pool.submit(faults, game, work)
        results = list(pool.map(lambda j: (j[0], play(game, *j[0], j[1], work)), jobs))
        fault_problems = fault_run.result() if fault_run else []
    failed = print_table(cases, results, "meanStepUs", "mean step µs")
    print(f"{len(jobs)} fights in {time.time() - start:.1f} s")
    failed += bool(fault_problems)
    if not failed and not args.keep:
        shutil.rmtree(work, ignore_errors=True)
    else:
        print(f"homes, recordings and logs kept in {work}")
    print(f"netplay (game): {len(jobs) + (0 if args.no_faults else 1) - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
