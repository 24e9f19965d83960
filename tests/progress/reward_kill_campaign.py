#!/usr/bin/env python3
"""Kills the headless game while it pays a reward, relaunches it, and checks the reward was paid
exactly once or not at all.

Each run starts on a fresh home, claims one reward through the menus (a gift code from a local
stand-in service, or the daily login bonus) and is killed with SIGKILL either the moment the
success event appears on the event stream or at a random moment of the run. A second launch on the
same home then loads the saves, and the outcome is read from the files it leaves:

  paid once   the code is used (or the bonus day stored) and the reward is there exactly once
  not paid    nothing of it reached the disk: the code can still be redeemed, the bonus claimed
  lost        the code is used (or the day stored) but the reward is missing
  doubled     the reward is there twice

Exit status 0 when no run was lost or doubled, 1 otherwise, 2 on bad use.

    tests/progress/reward_kill_campaign.py BINARY [--runs N] [--scenario gift|login|all]
        [--signal KILL|TERM|INT] [--seed S] [--free-page] [--keep DIR]

--signal TERM or INT stops the runs the way a service manager or Ctrl+C does: the game must then
end normally, with status 0 or 128 + the signal, and keep the reward.

--free-page puts each run's home on a 64 KiB tmpfs with a single free page (needs root; skipped
with status 0 and a line otherwise), so the disk fills between the game's two files.
"""
import argparse
import contextlib
import json
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

STORE_FILE = "mwovjtpamcjaytifnhyqlbprths"
GIFT_CODE = "KILLTEST"
GIFT_DIAMONDS = 50
GIFT_FIGHTER = "ZEPHRA"
LOGIN_VESK = 15
NOW = "2026-12-22T20:45:30Z"
NOW_DAY = 22


def start_gift_server(parent):
    """The tests' stand-in for the gift service (it answers KILLTEST with the reward above)."""
    script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fixtures", "progress",
                          "gift_server.py")
    proc = subprocess.Popen([sys.executable, script, os.path.join(parent, "gift-requests.log")],
                            stdout=subprocess.PIPE, text=True)
    port = int(proc.stdout.readline())
    return proc, "http://127.0.0.1:%d/raw/" % port


# The advertising consent is answered up front, so no panel stands over the menu.
CONSENT = {"frame": 1, "ads": {"consent": True}}
SCRIPTS = {
    # Menu -> settings -> gift-code dialog -> type the code -> use it; quit a little after the answer.
    "gift": [
        {"on": "view:MenuView", "delay": 60, "click": "OnSetting"},
        {"on": "view:SettingView", "delay": 30, "click": "OnGiftCode"},
        {"on": "dialog:GiftCodeDialog", "delay": 5, "text": GIFT_CODE},
        {"on": "dialog:GiftCodeDialog", "delay": 40, "click": "OnUse"},
        {"on": "gift_code", "delay": 20, "quit": True},
    ],
    # The login button on the menu; quit a little after the bonus.
    "login": [
        {"on": "view:MenuView", "delay": 60, "click": "OnDailyLoginReward"},
        {"on": "dialog:DailyLoginDialog", "delay": 20, "quit": True},
    ],
}
# The event line that tells the player the reward is theirs.
SUCCESS = {
    "gift": lambda e: e.get("type") == "gift_code" and e.get("result") == "None",
    "login": lambda e: e.get("type") == "dialog" and e.get("dialog") == "DailyLoginDialog",
}
# The moment the free-page runs fill their disk: the screen is up, the claim 35 frames away.
READY = {
    "gift": lambda e: e.get("type") == "dialog" and e.get("dialog") == "GiftCodeDialog",
    "login": lambda e: e.get("type") == "view" and e.get("view") == "MenuView",
}
# Bound of a run: the quit line ends it long before (the gift answer takes real time, in which
# a headless run goes through many frames).
FRAME_LIMIT = 100000


def read_store(home):
    """The save store's entries, unscrambled with the home's identifier ({} when there are none)."""
    try:
        key = open(os.path.join(home, "device_id"), "rb").read().strip()
    except OSError:
        return {}
    for name in (STORE_FILE, "_" + STORE_FILE):
        try:
            raw = open(os.path.join(home, "data", name), "rb").read()
        except OSError:
            continue
        plain = bytes(b ^ key[i % len(key)] for i, b in enumerate(raw)) if key else raw
        try:
            doc = json.loads(plain.decode("utf-8"))
            return {k: json.loads(v) if v else {} for k, v in zip(doc["_keys"], doc["_values"])}
        except (ValueError, KeyError, TypeError):
            continue
    return {}


def read_record(home):
    try:
        prefs = json.load(open(os.path.join(home, "prefs.json")))
        return json.loads(prefs.get("SAVE_GAME_DATA", "{}"))
    except (OSError, ValueError):
        return {}


def outcome(scenario, home):
    record = read_record(home)
    if scenario == "gift":
        used = GIFT_CODE in read_store(home).get("gift_code", {}).get("UsedGiftCode", [])
        diamonds = record.get("diamond", 0)
        fighters = record.get("unlockCharacter", []).count(GIFT_FIGHTER)
        if diamonds == 0 and fighters == 0:
            return "lost" if used else "not paid"
        if diamonds == GIFT_DIAMONDS and fighters == 1 and used:
            return "paid once"
        if diamonds > GIFT_DIAMONDS or fighters > 1:
            return "doubled"
        return "lost"  # part of it, or paid with the code still redeemable
    claimed = record.get("dayLogin", 0) == NOW_DAY
    vesk = record.get("vesk", 0)
    if vesk == 0:
        return "lost" if claimed else "not paid"
    if vesk == LOGIN_VESK and claimed:
        return "paid once"
    return "doubled" if vesk > LOGIN_VESK else "lost"


def returning_player(home):
    """A new home whose player has had the guided first fight, so the menu stays the menu."""
    with open(os.path.join(home, "prefs.json"), "w") as f:
        f.write('{"GuidedFightDone": 1}\n')
    return home


def game_args(binary, home, base, extra):
    return [binary, "--headless", "--home", home, "--now", NOW, "--gift-url", base, "--frames",
            str(FRAME_LIMIT)] + extra


def run_killed(binary, home, base, scenario, kill_after, script_path, fill=None, sig=signal.SIGKILL):
    """Runs the claim; sends `sig` at the success event (kill_after None) or kill_after seconds in.
    `fill` (if any) is called when the claim's screen is up. Returns (exit status, saw_success):
    the status is -N when signal N ended the process."""
    args = game_args(binary, home, base, ["--script", script_path, "--events", "-"])
    proc = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    saw = False
    timer = None
    if kill_after is not None and kill_after != float("inf"):
        def kill():
            with contextlib.suppress(ProcessLookupError):
                proc.send_signal(sig)
        timer = threading.Timer(kill_after, kill)
        timer.start()
    started = False
    for line in proc.stdout:
        started = True
        try:
            event = json.loads(line)
        except ValueError:
            continue
        if fill and READY[scenario](event):
            fill()
            fill = None
        if SUCCESS[scenario](event):
            saw = True
            if kill_after is None:
                proc.send_signal(sig)
                if sig == signal.SIGKILL:
                    break
    for _ in proc.stdout:
        pass
    proc.stdout.close()
    rc = proc.wait()
    if timer:
        timer.cancel()
    # A signal before the game has set up its handlers (its first moments, before it has read or
    # written anything, so before any event) has its default effect.
    if rc == -sig and not started and sig != signal.SIGKILL:
        rc = 128 + sig
    return rc, saw


def relaunch(binary, home, base):
    """A plain launch to the menu: start-up completes whatever the killed run left pending."""
    script = os.path.join(home, "..", "relaunch.jsonl")
    with open(script, "w") as f:
        f.write(json.dumps(CONSENT) + "\n")
        f.write(json.dumps({"on": "view:MenuView", "delay": 5, "quit": True}) + "\n")
    return subprocess.run(game_args(binary, home, base, ["--script", script]), stdout=subprocess.DEVNULL,
                          stderr=subprocess.PIPE, timeout=300).returncode


@contextlib.contextmanager
def small_disk(parent):
    """A 64 KiB tmpfs under parent."""
    mnt = tempfile.mkdtemp(prefix="tmpfs-", dir=parent)
    subprocess.run(["mount", "-t", "tmpfs", "-o", "size=64k", "tmpfs", mnt], check=True)
    try:
        yield mnt
    finally:
        subprocess.run(["umount", "-l", mnt], check=False)
        os.rmdir(mnt)


def fill_but_one_page(mnt):
    """Fills the disk up to its last free page."""
    filler = os.path.join(mnt, "filler")
    fd = os.open(filler, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
    try:
        with contextlib.suppress(OSError):
            while True:
                os.write(fd, b"\0" * 4096)
        os.ftruncate(fd, max(0, os.fstat(fd).st_size - 4096))  # give back one page
    finally:
        os.close(fd)


def calibrate(binary, base, scenario, parent, script_path):
    """Seconds from start to the success event in one undisturbed run (the random kills fall
    within about one and a half times that)."""
    home = returning_player(tempfile.mkdtemp(prefix="cal-", dir=parent))
    start = time.monotonic()
    args = game_args(binary, home, base, ["--script", script_path, "--events", "-"])
    proc = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    at = None
    seen = []
    for line in proc.stdout:
        with contextlib.suppress(ValueError):
            event = json.loads(line)
            if event.get("type") not in ("sound", "state", "music"):
                seen.append(line.decode().strip())
            if at is None and SUCCESS[scenario](event):
                at = time.monotonic() - start
    proc.wait()
    end = time.monotonic() - start
    result = outcome(scenario, home)
    shutil.rmtree(home, ignore_errors=True)
    if at is None:
        sys.exit("%s: an undisturbed %s run never showed its success event (outcome: %s); its last "
                 "events:\n  %s" % (sys.argv[0], scenario, result, "\n  ".join(seen[-8:])))
    if result != "paid once":
        sys.exit("%s: an undisturbed %s run ends %s" % (sys.argv[0], scenario, result))
    return at, end


def campaign(args, scenario, base, parent):
    script_path = os.path.join(parent, scenario + ".jsonl")
    with open(script_path, "w") as f:
        for line in [CONSENT] + SCRIPTS[scenario]:
            f.write(json.dumps(line) + "\n")
    at, end = calibrate(args.binary, base, scenario, parent, script_path)
    rng = random.Random(args.seed)
    counts = {"paid once": 0, "not paid": 0, "lost": 0, "doubled": 0}
    lost_runs = []
    bad_status = []  # a stop signal must end the run normally: status 0 or 128 + the signal
    sig = getattr(signal, "SIG" + args.signal)
    stopped = 0
    for i in range(args.runs):
        # Every other run dies at the success event; the rest at a random moment up to just past
        # the end of an undisturbed run. On the full disk the runs end by themselves.
        kill_after = None if i % 2 == 0 else rng.uniform(0.0, max(at, end) * 1.1)
        if args.free_page:
            kill_after = float("inf")
        with contextlib.ExitStack() as stack:
            where = stack.enter_context(small_disk(parent)) if args.free_page else parent
            home = returning_player(tempfile.mkdtemp(prefix="run-", dir=where))
            fill = (lambda: fill_but_one_page(where)) if args.free_page else None
            rc, saw = run_killed(args.binary, home, base, scenario, kill_after, script_path, fill, sig)
            killed = rc == -sig if sig == signal.SIGKILL else rc == 128 + sig
            if sig != signal.SIGKILL and rc not in (0, 128 + sig):
                bad_status.append((i, rc))
            if args.free_page:
                # Space comes back (the player cleans up), then the game starts again.
                os.remove(os.path.join(where, "filler"))
            stopped += killed
            rc = relaunch(args.binary, home, base)
            result = outcome(scenario, home)
            if rc != 0:
                result = "lost" if result != "paid once" else result
            counts[result] += 1
            if result in ("lost", "doubled"):
                lost_runs.append((i, kill_after, killed, saw, result, rc))
                if args.keep:
                    shutil.copytree(home, os.path.join(args.keep, "%s-%d" % (scenario, i)))
            shutil.rmtree(home, ignore_errors=True)
    how = ("on a disk with one free page, each run to its end" if args.free_page else
           "SIG%s half at the success event, half at random up to %.2f s; %d runs ended by it" %
           (args.signal, max(at, end) * 1.1, stopped))
    print("%s: %d runs (%s): paid once %d, not paid %d, lost %d, doubled %d" %
          (scenario, args.runs, how, counts["paid once"], counts["not paid"], counts["lost"],
           counts["doubled"]))
    for i, rc in bad_status:
        print("  run %d: exit status %d after SIG%s" % (i, rc, args.signal))
    for i, after, killed, saw, result, rc in lost_runs:
        print("  run %d: %s (kill %s, killed %s, success seen %s, relaunch status %d)" %
              (i, result, "at success" if after is None else "after %.3f s" % after, killed, saw,
               rc))
    return not lost_runs and not bad_status


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    p.add_argument("binary")
    p.add_argument("--runs", type=int, default=200)
    p.add_argument("--scenario", choices=["gift", "login", "all"], default="all")
    p.add_argument("--seed", type=int, default=1)
    p.add_argument("--free-page", action="store_true")
    p.add_argument("--signal", choices=["KILL", "TERM", "INT"], default="KILL",
                   help="the signal that stops the runs (TERM and INT must end them normally)")
    p.add_argument("--keep", help="copy the homes of lost or doubled runs here")
    args = p.parse_args()
    if not os.access(args.binary, os.X_OK):
        print("%s: %s is not a program" % (sys.argv[0], args.binary), file=sys.stderr)
        return 2
    if args.free_page and os.geteuid() != 0:
        print("skipped: the one-free-page disk needs root to mount a tmpfs")
        return 0
    parent = tempfile.mkdtemp(prefix="skyclash-kill-")
    server, base = start_gift_server(parent)
    try:
        ok = True
        for scenario in (["gift", "login"] if args.scenario == "all" else [args.scenario]):
            ok = campaign(args, scenario, base, parent) and ok
        return 0 if ok else 1
    finally:
        server.kill()
        server.wait()
        shutil.rmtree(parent, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
