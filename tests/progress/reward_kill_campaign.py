#!/usr/bin/env python3
"""Kills the game while it pays a reward, relaunches it, and checks the reward was paid exactly once
or not at all.

Each run starts on a fresh home, gets one reward through the menus and the fight as a player does,
and is stopped with SIGKILL: at the success event (the moment the game tells the player the reward
is theirs), at a random moment shortly after it, or at a random moment of the whole run. A second
launch on the same home then loads the saves (and settles whatever the first run left pending), and
the outcome is read from the files it leaves, compared with a home that never ran the scenario
("before") and one whose run went undisturbed ("after"):

  paid once   what the undisturbed run kept, exactly
  not paid    nothing of it reached the disk (the reward can still be had: the code redeemed, the
              bonus claimed, the spin or purchase made again; a revive or boosters given back)
  lost        anything else short of that: part of it, a price taken for nothing, a decided fight's
              reward gone after the game had stored it
  doubled     more than the undisturbed run kept

Scenarios (--scenario, default all):

  gift      a gift code from a local stand-in service: diamonds and a fighter
  login     the daily login bonus
  casino    the free spin of the prize wheel
  shop      a fighter bought for Vesk
  mission   a completed daily mission claimed
  fight     an arcade fight won and its reward claimed
  revive    a lost fight revived for diamonds
  booster   a booster taken into a match
  seasonal  the seasonal gift fighter

Exit status 0 when no run was lost or doubled, 1 otherwise, 2 on bad use.

    tests/progress/reward_kill_campaign.py BINARY [--runs N] [--scenario NAME[,NAME...]|all]
        [--signal KILL|TERM|INT] [--seed S] [--free-page] [--window] [--keep DIR]

--signal TERM or INT stops the runs the way a service manager or Ctrl+C does: the game must then
end normally, with status 0 or 128 + the signal, and keep the reward.

--free-page puts each run's home on a 64 KiB tmpfs with a single free page (needs root; skipped
with status 0 and a line otherwise), so the disk fills between the game's two files (gift and login).

--window runs the killed runs in the real window on a private virtual X server (Xvfb; skipped with
status 0 and a line without it), at the window's real pace; the relaunch that reads the outcome
stays headless.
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
NOW = "2026-12-22T20:45:30Z"
NOW_DAY = 22
SEASONAL_FIGHTER = "Boss15"


def start_gift_server(parent):
    """The tests' stand-in for the gift service (it answers KILLTEST with 50 diamonds and ZEPHRA)."""
    script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fixtures", "progress",
                          "gift_server.py")
    proc = subprocess.Popen([sys.executable, script, os.path.join(parent, "gift-requests.log")],
                            stdout=subprocess.PIPE, text=True)
    port = int(proc.stdout.readline())
    return proc, "http://127.0.0.1:%d/raw/" % port


# The advertising consent is answered up front, so no panel stands over the menu, and no video is
# ready, so every reward is paid plainly (a doubling offer would wait for a tap).
CONSENT = {"frame": 1, "ads": {"consent": True, "rewarded": "unavailable"}}


def mash(button, first, last, every):
    """A button pressed every few frames: enough to beat an easy opponent."""
    return [{"frame": f, "down": button} for f in range(first, last, every)]


def is_type(kind, **fields):
    return lambda e: e.get("type") == kind and all(e.get(k) == v for k, v in fields.items())


def paid_money(e):
    return e.get("type") == "currency" and e.get("amount", 0) > 0


class Scenario:
    def __init__(self, name, script, success, keys, record=None, args=(), ready=None, prep_now=None,
                 check=None, frames=100000):
        self.name = name
        self.script = script      # the run's script lines (after the consent line)
        self.success = success    # the event that tells the player the reward is theirs
        self.keys = keys          # what of the saves the reward changes
        self.record = record or {}  # members of the progress record the home starts with
        self.args = list(args)
        self.ready = ready        # the claim's screen is up (when the free-page runs fill their disk)
        self.prep_now = prep_now  # a launch at this clock first (the seasonal gift's waiting day)
        self.check = check        # (result, events of the killed run, success seen) -> result
        self.frames = frames      # bound of a run: the quit line ends it long before


def fight_reward_check(result, events, saw):
    """A decided fight's reward cannot be had again: nothing paid is a loss once the claim was
    made (the success event) or a save had landed after the result showed."""
    if result != "not paid":
        return result
    if saw:
        return "lost"
    shown = False
    for e in events:
        shown = shown or (e.get("type") == "view" and e.get("view") == "RewardView")
        if shown and e.get("type") == "save":
            return "lost"
    return result


def bought_fight_check(reborn):
    """A payment for a fight is kept only once that fight began; kept without it, it is lost."""
    def check(result, events, saw):
        if result == "paid once" and not any(
                e.get("type") == "fightStart" and e.get("reborn", 0) >= reborn for e in events):
            return "lost"
        return result
    return check


SCENARIOS = [
    # Menu -> settings -> gift-code dialog -> type the code -> use it; quit a little after the answer.
    Scenario("gift", [
        {"on": "view:MenuView", "delay": 60, "click": "OnSetting"},
        {"on": "view:SettingView", "delay": 30, "click": "OnGiftCode"},
        {"on": "dialog:GiftCodeDialog", "delay": 5, "text": GIFT_CODE},
        {"on": "dialog:GiftCodeDialog", "delay": 40, "click": "OnUse"},
        {"on": "gift_code", "delay": 20, "quit": True},
    ], lambda e: e.get("type") == "gift_code" and e.get("result") == "None",
        ["codeUsed", "storePending", "diamond", "fighters", "appliedRewards"],
        ready=is_type("dialog", dialog="GiftCodeDialog")),
    # The login button on the menu; quit a little after the bonus.
    Scenario("login", [
        {"on": "view:MenuView", "delay": 60, "click": "OnDailyLoginReward"},
        {"on": "dialog:DailyLoginDialog", "delay": 20, "quit": True},
    ], is_type("dialog", dialog="DailyLoginDialog"), ["dayLogin", "vesk"],
        record={"dayLogin": 0}, ready=is_type("view", view="MenuView")),
    # The free spin: the price (here the spin's time) and the prize are stored when the wheel
    # starts; the prize is paid when it stops.
    Scenario("casino", [
        {"on": "view:MenuView", "delay": 30, "click": "OnCasino"},
        {"on": "view:CasinoView", "delay": 20, "click": "FreeSpin"},
        {"on": "dialog:MessageDialog", "delay": 20, "quit": True},
    ], lambda e: paid_money(e) or e.get("type") == "unlock",
        ["vesk", "diamond", "fighters", "freeSpinTaken", "pendingPrize", "mission:4"]),
    # The first fighter on sale for Vesk, bought.
    Scenario("shop", [
        {"on": "view:MenuView", "delay": 30, "click": "OnShop"},
        {"on": "view:ShopView", "delay": 30, "click": "BtnUnlock"},
        {"on": "dialog:YesNoDialog", "delay": 10, "click": "OnYes"},
        {"on": "unlock", "delay": 20, "quit": True},
    ], is_type("unlock"), ["vesk", "diamond", "fighters"]),
    # Three versus fights are done today: the mission is claimed from the panel.
    Scenario("mission", [
        {"on": "view:MenuView", "delay": 30, "click": "OnDailyMission"},
        {"t": 3, "click": "BtnClaim"},
        {"on": "currency", "delay": 20, "quit": True},
    ], paid_money, ["vesk", "diamond", "mission:1", "mission:5"]),
    # An easy arcade fight won by pressing attack, the reward claimed on the result screen.
    Scenario("fight", mash("ATK", 130, 6000, 6) + [
        {"on": "view:RewardView", "delay": 30, "click": "OnClaim"},
        {"on": "view:SelectModeView", "delay": 10, "quit": True},
    ], paid_money, ["vesk", "unclaimedReward"],
        args=["--battle", "player=0,npc=1,map=0,mode=ARCADE,difficulty=EASY"], check=fight_reward_check),
    # A fight lost by standing still, then revived for diamonds; quit a second into the revived fight.
    Scenario("revive", [
        {"on": "view:RewardView", "delay": 20, "click": "OnRebornDiamond"},
        {"on": "fightStart:1", "delay": 30, "quit": True},
    ], is_type("reborn"), ["diamond", "fightPrepaid"],
        args=["--battle", "player=0,npc=1,map=0,mode=VERSUS,difficulty=HELL"], check=bought_fight_check(1)),
    # The damage booster taken into an arcade match; quit a second into the fight.
    Scenario("booster", [
        {"on": "view:MenuView", "delay": 30, "click": "OnStartGame"},
        {"on": "view:SelectModeView", "delay": 30, "click": "Mode0"},
        {"on": "view:SelectModeView", "delay": 40, "click": "OnGo"},
        {"on": "view:ArcadeView", "delay": 30, "click": "OnFight"},
        {"on": "dialog:BoosterDialog", "delay": 10, "click": "BtnUse"},
        {"on": "dialog:BoosterDialog", "delay": 20, "click": "OnNext"},
        {"on": "fightStart", "delay": 30, "quit": True},
    ], is_type("view", view="PrepareFightView"), ["boostPower", "boostHp", "boostKi", "fightPrepaid"],
        check=bought_fight_check(0)),
    # The seasonal gift, a day after the game first ran on the device.
    Scenario("seasonal", [
        {"on": "view:MenuView", "delay": 30, "click": "OnNoelGift"},
        {"on": "dialog:NoelGiftDialog", "delay": 10, "click": "OnClaim"},
        {"on": "unlock", "delay": 20, "quit": True},
    ], is_type("unlock", name=SEASONAL_FIGHTER), ["fighters"], prep_now="2026-12-20T20:45:30Z"),
]
BY_NAME = {s.name: s for s in SCENARIOS}

# The record every home starts with: a returning player with money, boosters and a mission done,
# who has had today's login bonus (so its dialog does not open by itself) and no rating question.
BASE_RECORD = {
    "codeVersion": 0, "unlockCharacter": ["KAIREN", "SORA VEX"], "vesk": 8000, "diamond": 100,
    "dayLogin": NOW_DAY, "playedDay": 3, "ratingCounter": 12, "rewardVideoView": 0,
    "doubleDailyTaskReward": False, "refreshDailyTaskReward": False, "tolmirAdsWatched": 0,
    "orventAdsWatched": 0, "tolmir3AdsWatched": 0, "blueMorvakAdsWatched": 0, "totalAdsWatched": 0,
    "boostPower": 2, "boostHp": 2, "boostKi": 2, "dailyTask": {"1": {"number": 3, "isClaimed": False}},
    "gameDifficult": 0, "lastHeroChoose": 0, "lastLogin": "2026-12-22T09:00:00.0000000",
    "lastFreeCasino": "2026-12-21T09:00:00.0000000",
}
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


def ledger(home):
    """What the saves hold of every reward, by the keys the scenarios judge."""
    record = read_record(home)
    store = read_store(home).get("gift_code", {})
    tasks = record.get("dailyTask", {})
    out = {k: record.get(k, 0) for k in ("vesk", "diamond", "dayLogin", "boostPower", "boostHp",
                                         "boostKi", "unclaimedReward")}
    out["fighters"] = sorted(record.get("unlockCharacter", []))
    # The free spin's moment follows the clock, which in a window runs with real time: only whether
    # it was taken counts.
    out["freeSpinTaken"] = record.get("lastFreeCasino") != BASE_RECORD["lastFreeCasino"]
    out["pendingPrize"] = record.get("pendingPrize")
    out["fightPrepaid"] = record.get("fightPrepaid")
    out["appliedRewards"] = record.get("appliedRewards", [])
    out["codeUsed"] = GIFT_CODE in store.get("UsedGiftCode", [])
    out["storePending"] = store.get("Pending", [])
    for i in range(1, 6):
        t = tasks.get(str(i), {})
        out["mission:%d" % i] = (t.get("number", 0), t.get("isClaimed", False))
    return out


def judge(sc, before, after, got):
    """paid once / not paid / lost / doubled, from the three ledgers (see the top of the file)."""
    pick = lambda l: {k: l[k] for k in sc.keys}
    before, after, got = pick(before), pick(after), pick(got)
    if got == after:
        return "paid once"
    if got == before:
        return "not paid"
    for k in sc.keys:
        b, a, g = before[k], after[k], got[k]
        if isinstance(a, int) and not isinstance(a, bool) and a != b and (g - b) * (a - b) > 0 \
                and abs(g - b) > abs(a - b):
            return "doubled"
        if isinstance(a, list) and any(g.count(n) > max(1, a.count(n)) for n in g):
            return "doubled"
    return "lost"


def game_args(binary, home, base, sc, now, extra, headless=True):
    return [binary] + (["--headless"] if headless else []) + [
        "--home", home, "--now", now, "--seed", "1", "--gift-url", base, "--frames", str(sc.frames)] + extra


def game_env(display=None):
    env = dict(os.environ, TZ="UTC")  # the record's dates are local time: one zone for all runs
    if display:
        env.pop("SDL_VIDEODRIVER", None)
        env.pop("WAYLAND_DISPLAY", None)
        env["DISPLAY"] = display
    return env


def prepare(binary, base, sc, parent, where):
    """A new home with the scenario's starting record (and its first launch, when it has one)."""
    home = tempfile.mkdtemp(prefix="run-", dir=where)
    record = dict(BASE_RECORD, **sc.record)
    with open(os.path.join(home, "prefs.json"), "w") as f:
        json.dump({"GuidedFightDone": 1, "AdsConsent": 1, "SAVE_GAME_DATA": json.dumps(record)}, f)
    if sc.prep_now:
        relaunch(binary, home, base, sc, parent, sc.prep_now)
    return home


def run_killed(args, home, base, sc, how, script_path, fill=None, sig=signal.SIGKILL, display=None):
    """Runs the scenario and sends `sig`: at the success event (how = ("at", 0)), `after` seconds
    past it (("after", s)) or s seconds into the run (("in", s)); ("never", 0) lets it end.
    `fill` (if any) is called when the claim's screen is up. Returns (exit status, saw success,
    the run's events); the status is -N when signal N ended the process."""
    cmd = game_args(args.binary, home, base, sc, NOW, sc.args + ["--script", script_path, "--events", "-"],
                    headless=display is None)
    proc = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=game_env(display))
    saw = False
    events = []
    timers = []

    def stop():
        with contextlib.suppress(ProcessLookupError):
            proc.send_signal(sig)

    def later(seconds):
        t = threading.Timer(seconds, stop)
        t.start()
        timers.append(t)

    if how[0] == "in":
        later(how[1])
    started = False
    for line in proc.stdout:
        started = True
        try:
            event = json.loads(line)
        except ValueError:
            continue
        events.append(event)
        if fill and sc.ready and sc.ready(event):
            fill()
            fill = None
        if not saw and sc.success(event):
            saw = True
            if how[0] == "at":
                stop()
            elif how[0] == "after":
                later(how[1])
    proc.stdout.close()
    rc = proc.wait()
    for t in timers:
        t.cancel()
    # A signal before the game has set up its handlers (its first moments, before it has read or
    # written anything, so before any event) has its default effect.
    if rc == -sig and not started and sig != signal.SIGKILL:
        rc = 128 + sig
    return rc, saw, events


def relaunch(binary, home, base, sc, parent, now=NOW):
    """A plain launch to the menu: start-up completes whatever the killed run left pending."""
    script = os.path.join(parent, "relaunch.jsonl")
    with open(script, "w") as f:
        f.write(json.dumps(CONSENT) + "\n")
        f.write(json.dumps({"on": "view:MenuView", "delay": 5, "quit": True}) + "\n")
    return subprocess.run(game_args(binary, home, base, sc, now, ["--script", script]), env=game_env(),
                          stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=300).returncode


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


@contextlib.contextmanager
def virtual_display(parent):
    """A private Xvfb; yields its DISPLAY."""
    path = os.path.join(parent, "display")
    with open(path, "w") as out, open(os.path.join(parent, "xvfb.log"), "w") as log:
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(out.fileno()), "-screen", "0", "1280x720x24",
                                 "-nolisten", "tcp"], pass_fds=(out.fileno(),), stderr=log)
    try:
        for _ in range(100):
            if os.path.getsize(path) > 0 or xvfb.poll() is not None:
                break
            time.sleep(0.1)
        number = open(path).read().strip()
        if not number:
            sys.exit("%s: Xvfb did not start (see %s)" % (sys.argv[0], os.path.join(parent, "xvfb.log")))
        yield ":" + number
    finally:
        xvfb.kill()
        xvfb.wait()


def calibrate(args, base, sc, parent, script_path, display):
    """One undisturbed run: seconds to the success event and to the end, and the ledger it leaves
    (after a relaunch, as every run is judged); and the ledger of a home that never ran it."""
    home = prepare(args.binary, base, sc, parent, parent)
    relaunch(args.binary, home, base, sc, parent)
    before = ledger(home)
    shutil.rmtree(home, ignore_errors=True)
    home = prepare(args.binary, base, sc, parent, parent)
    start = time.monotonic()
    at = None
    cmd = game_args(args.binary, home, base, sc, NOW, sc.args + ["--script", script_path, "--events", "-"],
                    headless=display is None)
    proc = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=game_env(display))
    seen = []
    for line in proc.stdout:
        with contextlib.suppress(ValueError):
            event = json.loads(line)
            if event.get("type") not in ("sound", "state", "music"):
                seen.append(line.decode().strip())
            if at is None and sc.success(event):
                at = time.monotonic() - start
    rc = proc.wait()
    end = time.monotonic() - start
    relaunch(args.binary, home, base, sc, parent)
    after = ledger(home)
    shutil.rmtree(home, ignore_errors=True)
    if at is None or rc != 0:
        sys.exit("%s: an undisturbed %s run (status %d) never showed its success event; its last "
                 "events:\n  %s" % (sys.argv[0], sc.name, rc, "\n  ".join(seen[-8:])))
    if judge(sc, before, after, after) == judge(sc, before, after, before):
        sys.exit("%s: an undisturbed %s run changes nothing it is judged by: %s" % (sys.argv[0], sc.name,
                 {k: after[k] for k in sc.keys}))
    return at, end, before, after


def campaign(args, sc, base, parent, display):
    script_path = os.path.join(parent, sc.name + ".jsonl")
    with open(script_path, "w") as f:
        for line in [CONSENT] + sc.script:
            f.write(json.dumps(line) + "\n")
    at, end, before, after = calibrate(args, base, sc, parent, script_path, display)
    rng = random.Random(args.seed)
    counts = {"paid once": 0, "not paid": 0, "lost": 0, "doubled": 0}
    bad_runs = []
    bad_status = []  # a stop signal must end the run normally: status 0 or 128 + the signal
    sig = getattr(signal, "SIG" + args.signal)
    stopped = 0
    # A third of the runs die at the success event, a third within the moments after it (up to a
    # second, or the rest of the run when that is shorter), a third at a random moment up to just
    # past the end of an undisturbed run. On the full disk the runs end by themselves.
    tail = max(0.05, min(1.0, end - at))
    for i in range(args.runs):
        how = [("at", 0), ("after", rng.uniform(0.0, tail)), ("in", rng.uniform(0.0, end * 1.1))][i % 3]
        if args.free_page:
            how = ("never", 0)
        with contextlib.ExitStack() as stack:
            where = stack.enter_context(small_disk(parent)) if args.free_page else parent
            home = prepare(args.binary, base, sc, parent, where)
            fill = (lambda: fill_but_one_page(where)) if args.free_page else None
            rc, saw, events = run_killed(args, home, base, sc, how, script_path, fill, sig, display)
            killed = rc == -sig if sig == signal.SIGKILL else rc == 128 + sig
            if sig != signal.SIGKILL and rc not in (0, 128 + sig):
                bad_status.append((i, rc))
            if args.free_page:
                # Space comes back (the player cleans up), then the game starts again.
                os.remove(os.path.join(where, "filler"))
            stopped += killed
            rc = relaunch(args.binary, home, base, sc, parent)
            result = judge(sc, before, after, ledger(home))
            if sc.check:
                result = sc.check(result, events, saw)
            if rc != 0 and result != "paid once":
                result = "lost"
            counts[result] += 1
            if result in ("lost", "doubled"):
                got = ledger(home)
                bad_runs.append((i, how, killed, saw, result, rc, {k: got[k] for k in sc.keys}))
                if args.keep:
                    shutil.copytree(home, os.path.join(args.keep, "%s-%d" % (sc.name, i)))
            shutil.rmtree(home, ignore_errors=True)
    how = ("on a disk with one free page, each run to its end" if args.free_page else
           "SIG%s at the success event, up to %.2f s after it or at random up to %.2f s; %d runs ended "
           "by it" % (args.signal, tail, end * 1.1, stopped))
    where = "window" if display else "headless"
    print("%s (%s): %d runs (%s): paid once %d, not paid %d, lost %d, doubled %d" %
          (sc.name, where, args.runs, how, counts["paid once"], counts["not paid"], counts["lost"],
           counts["doubled"]))
    for i, rc in bad_status:
        print("  run %d: exit status %d after SIG%s" % (i, rc, args.signal))
    for i, how, killed, saw, result, rc, got in bad_runs:
        print("  run %d: %s (stop %s %.3f s, killed %s, success seen %s, relaunch status %d)\n"
              "    before %s\n    after  %s\n    got    %s" %
              (i, result, how[0], how[1], killed, saw, rc, {k: before[k] for k in sc.keys},
               {k: after[k] for k in sc.keys}, got))
    return not bad_runs and not bad_status


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    p.add_argument("binary")
    p.add_argument("--runs", type=int, default=200)
    p.add_argument("--scenario", default="all", help="all, or names joined by commas: " +
                   ", ".join(BY_NAME))
    p.add_argument("--seed", type=int, default=1)
    p.add_argument("--free-page", action="store_true")
    p.add_argument("--window", action="store_true", help="kill the real window (Xvfb), not headless runs")
    p.add_argument("--signal", choices=["KILL", "TERM", "INT"], default="KILL",
                   help="the signal that stops the runs (TERM and INT must end them normally)")
    p.add_argument("--keep", help="copy the homes of lost or doubled runs here")
    args = p.parse_args()
    if not os.access(args.binary, os.X_OK):
        print("%s: %s is not a program" % (sys.argv[0], args.binary), file=sys.stderr)
        return 2
    names = list(BY_NAME) if args.scenario == "all" else args.scenario.split(",")
    if any(n not in BY_NAME for n in names):
        print("%s: unknown scenario in %s (known: %s)" % (sys.argv[0], args.scenario, ", ".join(BY_NAME)),
              file=sys.stderr)
        return 2
    if args.free_page:
        if os.geteuid() != 0:
            print("skipped: the one-free-page disk needs root to mount a tmpfs")
            return 0
        names = [n for n in names if BY_NAME[n].ready]
    if args.window and not shutil.which("Xvfb"):
        print("skipped: the window runs need Xvfb")
        return 0
    parent = tempfile.mkdtemp(prefix="skyclash-kill-")
    server, base = start_gift_server(parent)
    try:
        with contextlib.ExitStack() as stack:
            display = stack.enter_context(virtual_display(parent)) if args.window else None
            ok = True
            for name in names:
                ok = campaign(args, BY_NAME[name], base, parent, display) and ok
        return 0 if ok else 1
    finally:
        server.kill()
        server.wait()
        shutil.rmtree(parent, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
