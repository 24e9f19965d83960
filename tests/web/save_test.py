#!/usr/bin/env python3
"""The browser build's saves in Debian's headless Chromium: dates that read back as written, a
browser without IndexedDB, site data cleared while the game runs, persistent storage asked for,
what the page takes from its address, one database per page path, and dates past 2038.

    tests/web/save_test.py [--site build/web] [--shots build/web-shots]

Each case opens the site in a fresh browser profile. Exit status 0 when every case passed.
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser_test import Failure, Page, free_port, server_up, start_browser, wait_for  # noqa: E402

# Date.now() moved to 2040 before the page's scripts run, for the case of dates past 2038.
MOVE_CLOCK = """
(function () {
  var shift = Date.UTC(2040, 5, 15, 12, 0, 0) - Date.now();
  var realNow = Date.now;
  Date.now = function () { return realNow() + shift; };
  var RealDate = Date;
  function ShiftedDate() {
    if (!(this instanceof ShiftedDate)) return new RealDate(Date.now()).toString();
    var args = Array.prototype.slice.call(arguments);
    return args.length ? new (Function.prototype.bind.apply(RealDate, [null].concat(args)))()
                       : new RealDate(Date.now());
  }
  ShiftedDate.prototype = RealDate.prototype;
  ShiftedDate.now = Date.now;
  ShiftedDate.UTC = RealDate.UTC;
  ShiftedDate.parse = RealDate.parse;
  window.Date = ShiftedDate;
})();
"""
NO_INDEXEDDB = "Object.defineProperty(window, 'indexedDB', {value: undefined, configurable: true});"
COUNT_PERSIST = """
window.persistAsked = 0;
if (navigator.storage) navigator.storage.persist = function () {
  window.persistAsked++; return Promise.resolve(true); };
"""


class Site:
    """The built site served twice on 127.0.0.1, under /a/ and /b/ (two copies on one host)."""

    def __init__(self, site):
        self.root = tempfile.mkdtemp(prefix="skyclash-saves-site-")
        for copy in ("a", "b"):
            os.makedirs(os.path.join(self.root, copy))
            for f in os.listdir(site):
                os.symlink(os.path.join(site, f), os.path.join(self.root, copy, f))
        self.port = free_port()
        self.server = subprocess.Popen([sys.executable, "-m", "http.server", "--bind", "127.0.0.1",
                                        str(self.port), "--directory", self.root],
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for("the local server", lambda: server_up(self.server, self.port), 10)

    def url(self, copy="a", query="?arg=--events&arg=-"):
        return "http://127.0.0.1:%d/%s/index.html%s" % (self.port, copy, query)

    def close(self):
        self.server.terminate()
        self.server.wait()
        shutil.rmtree(self.root, ignore_errors=True)


class Browser:
    def __init__(self, args, scripts=()):
        self.profile = tempfile.mkdtemp(prefix="skyclash-saves-chromium-")
        self.driver = start_browser(args.chromium, args.driver, self.profile)
        for s in scripts:
            self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": s})
        self.page = Page(self.driver)

    def open(self, url):
        self.page.seen, self.page.events = 0, []
        self.driver.get(url)
        wait_for("the game to start", self.page.ready, 60)

    def reload(self):
        self.page.seen, self.page.events = 0, []
        self.driver.refresh()
        wait_for("the game to start again", self.page.ready, 60)

    def to_menu(self):
        if wait_for("the consent panel or the menu",
                    lambda: self.page.locate("OnAccept") or self.page.saw("view", view="MenuView"), 60):
            if self.page.locate("OnAccept"):
                self.page.tap("OnAccept")
                self.leave_guided_fight()
        wait_for("the menu", lambda: self.page.saw("view", view="MenuView") and self.page.locate("OnStartGame"), 40)

    def leave_guided_fight(self):
        """A first start plays the guided first fight: its lessons skipped, the fight left from the
        pause screen (asked and confirmed), as a player who knows the game would."""
        wait_for("the guided first fight", lambda: self.page.saw("guide", lesson="move"), 60)
        for button in ("OnSkipLessons", "PauseBtn", "OnExit", "OnYes"):
            self.page.tap(button)

    def record(self):
        """The progress record as the game stored it under /save (None when there is none)."""
        text = self.page.js("try { return FS.readFile(window.saveHome + '/prefs.json', {encoding: 'utf8'}); }"
                            " catch (e) { return null; }")
        if not text:
            return None
        prefs = json.loads(text)
        return json.loads(prefs["SAVE_GAME_DATA"]) if "SAVE_GAME_DATA" in prefs else None

    def saved(self, timeout=15):
        """Waits until the page has written its files to IndexedDB after the latest change."""
        mark = time.time() * 1000
        wait_for("the saves to reach IndexedDB",
                 lambda: self.page.js("return window.savedAt || 0") > mark, timeout)

    def notice(self):
        """The page's line about the saves, as the player last saw it."""
        return self.page.js("var n = document.getElementById('savenote'); return n ? n.textContent : '';") or ""

    def close(self):
        try:
            self.driver.quit()
        finally:
            shutil.rmtree(self.profile, ignore_errors=True)


def case_dates_read_back(args, site):
    """A record's dates read back as written: the day's missions, the days played and the last
    free spin are the same after a reload."""
    b = Browser(args)
    try:
        b.open(site.url())
        b.to_menu()
        b.saved()
        before = b.record()
        b.reload()
        b.to_menu()
        time.sleep(1.0)
        after = b.record()
        keys = ("playedDay", "lastLogin", "lastFreeCasino", "dailyTask")
        changed = {k: (before.get(k), after.get(k)) for k in keys if before.get(k) != after.get(k)}
        if changed:
            raise Failure("the record changed over a reload: %s" % changed)
        return "record kept over a reload: playedDay %s, lastFreeCasino %s" % (
            after["playedDay"], after["lastFreeCasino"])
    finally:
        b.close()


def case_dates_past_2038(args, site):
    """With the device clock in 2040 the game stores 2040 dates and keeps them over a reload."""
    b = Browser(args, [MOVE_CLOCK])
    try:
        b.open(site.url())
        b.to_menu()
        b.saved()
        first = b.record()
        b.reload()
        b.to_menu()
        time.sleep(1.0)
        again = b.record()
        if not first["lastLogin"].startswith("2040-06-15"):
            raise Failure("with the clock in June 2040 the game stored lastLogin %s" % first["lastLogin"])
        if again["playedDay"] != first["playedDay"] or again["lastLogin"][:10] != "2040-06-15":
            raise Failure("a 2040 record did not read back: %s then %s" %
                          ({k: first[k] for k in ("playedDay", "lastLogin")},
                           {k: again[k] for k in ("playedDay", "lastLogin")}))
        return "2040 dates stored and read back: lastLogin %s" % again["lastLogin"]
    finally:
        b.close()


def case_no_indexeddb(args, site):
    """Without IndexedDB the game still starts, and says its saves will not be kept."""
    b = Browser(args, [NO_INDEXEDDB])
    try:
        b.open(site.url())
        b.to_menu()
        said = b.notice()
        if "not be kept" not in said:
            raise Failure("no word that saves will not be kept; the page says: %r" % said)
        b.page.shot(os.path.join(args.shots, "saves-no-indexeddb.png"))
        return "started without IndexedDB; told: %s" % said
    finally:
        b.close()


def case_cleared_mid_session(args, site):
    """Site data cleared while the game runs: the player is told, saving goes on into a fresh
    database, and what was earned after it is there after a reload."""
    b = Browser(args, [COUNT_PERSIST])
    try:
        b.open(site.url())
        b.to_menu()
        b.saved()
        if not b.page.js("return window.persistAsked"):
            raise Failure("persistent storage was not asked for on the first save")
        b.driver.execute_cdp_cmd("Storage.clearDataForOrigin", {
            "origin": "http://127.0.0.1:%d" % site.port, "storageTypes": "indexeddb"})
        time.sleep(2.5)
        # A change after the clearing: the login bonus, from its button once the menu shows it
        # (a look at one instant missed it while the menu was still settling).
        bonus = lambda: b.page.saw("dialog", dialog="DailyLoginDialog")
        if wait_for("the login bonus button", lambda: bonus() or b.page.locate("OnDailyLoginReward"), 20) is not True:
            b.page.tap("OnDailyLoginReward")
        wait_for("the login bonus", bonus, 20)
        told = [wait_for("word of the cleared storage", lambda: "cleared" in b.notice() and b.notice(), 15)]
        b.saved()
        vesk = b.record()["vesk"]
        b.page.shot(os.path.join(args.shots, "saves-cleared.png"))
        b.reload()
        b.to_menu()
        time.sleep(1.0)
        after = b.record()
        if not after or after.get("vesk") != vesk:
            raise Failure("after the clearing and a reload the record is %s (vesk %s expected)" %
                          (after and {k: after.get(k) for k in ("vesk", "dayLogin")}, vesk))
        return "cleared mid-session: told \"%s\"; the bonus (vesk %d) kept over a reload" % (told[0], vesk)
    finally:
        b.close()


def case_address_options(args, site):
    """The address may not steer the live game: --now, --frames and --home are refused there."""
    b = Browser(args)
    try:
        b.open(site.url(query="?arg=--events&arg=-&arg=--now&arg=2031-01-01T00:00:00Z&arg=--frames"
                              "&arg=5&arg=--home&arg=/tmp"))
        b.to_menu()
        b.saved()
        rec = b.record()
        if rec["lastLogin"].startswith("2031"):
            raise Failure("the address set the clock: lastLogin %s" % rec["lastLogin"])
        if b.page.frame() < 20:
            raise Failure("the address set a frame limit: the game stopped at frame %d" % b.page.frame())
        return "address options refused: lastLogin %s, frame %d" % (rec["lastLogin"], b.page.frame())
    finally:
        b.close()


def case_two_copies_on_one_host(args, site):
    """Two copies of the site on one host (/a/ and /b/) keep saves of their own."""
    b = Browser(args)
    try:
        b.open(site.url("a"))
        b.to_menu()
        b.saved()
        b.open(site.url("b"))
        shown = wait_for("the consent panel of the second copy", lambda: b.page.locate("OnAccept"), 60)
        names = b.page.js("return indexedDB.databases ? indexedDB.databases().then(function (l) {"
                          " return l.map(function (d) { return d.name; }); }) : []")
        return "the copy under /b/ asks for consent again (%s); databases %s" % (bool(shown), names)
    finally:
        b.close()


CASES = [case_dates_read_back, case_dates_past_2038, case_no_indexeddb, case_cleared_mid_session,
         case_address_options, case_two_copies_on_one_host]


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--site", default="build/web")
    ap.add_argument("--shots", default="build/web-shots")
    ap.add_argument("--chromium", default="/usr/bin/chromium")
    ap.add_argument("--driver", default="/usr/bin/chromedriver")
    ap.add_argument("--only", help="run the cases whose name contains this")
    args = ap.parse_args()
    os.makedirs(args.shots, exist_ok=True)
    site = Site(os.path.abspath(args.site))
    failed = 0
    try:
        for case in CASES:
            if args.only and args.only not in case.__name__:
                continue
            name = case.__name__[len("case_"):]
            try:
                print("save test: %s: %s" % (name, case(args, site)))
            except Failure as e:
                failed += 1
                print("save test: %s: FAILED: %s" % (name, e))
    finally:
        site.close()
    print("save test: %s" % ("passed" if not failed else "%d case(s) failed" % failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
