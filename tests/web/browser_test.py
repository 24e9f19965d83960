#!/usr/bin/env python3
"""Plays the browser build in Debian's headless Chromium, by touch, at a phone's landscape size.

Serves the site as a production server would (tools/web_serve.py: the compressed copies, on
127.0.0.1) and checks the download stays within its budget. Measures the first tap (the first
button a player can press) in fresh profiles on a 10 and a 4 Mbit/s network with the CPU slowed
four times. Then opens it at 844x390 with touch emulation, checks Chromium finds it installable,
taps through the consent panel, redeems a gift code (fetched by the browser from the same local
server), opens the settings, taps START through to a fight, holds the stick and the attack button
at once (two fingers), checks that the fight runs at a steady 30 frames per second and counts game
steps and drawn frames with the CPU slowed 4, 6 and 12 times, reloads and finds the consent and the
gift (saved in IndexedDB) kept, and finally stops the server and reloads: the service worker's copy
must play. Writes screenshots and figures into --shots. Exit status 0 when every check passed.
"""
import argparse
import json
import os
import shutil
import socket
import sys
import tempfile
import time

import phone

try:
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
except ImportError:
    sys.exit("browser test: python3-selenium is missing (scripts/web-deps.sh --test installs it)")

WIDTH, HEIGHT = 844, 390
GIFT_CODE = "WEBGIFT1"
GIFT_ANSWER = '{"UDID": "", "Diamond": 50, "Fighter": []}'
# Shapes of phones and tablets held sideways, in CSS pixels, and the canvas the game must take
# for each (720 high, as wide as the shape; 1280 wide and taller below 16:9).
SHAPES = [("16x9", 693, 390, (1280, 720)), ("19_5x9", 844, 390, (1558, 720)),
          ("20x9", 866, 390, (1599, 720)), ("4x3", 520, 390, (1280, 960))]
# The whole download, compressed as it travels, may not grow past this.
BUDGET_BYTES = 5 * 1000 * 1000


class Failure(Exception):
    pass


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def server_up(server, port):
    if server.poll() is not None:
        raise Failure("python3 -m http.server did not start")
    try:
        socket.create_connection(("127.0.0.1", port), 1).close()
        return True
    except OSError:
        return False


def download_size(site):
    """The site's bytes as stored, and as a server sends them to a browser that takes brotli."""
    raw = packed = 0
    for f in os.listdir(site):
        if f.endswith((".br", ".gz")):
            continue
        size = os.path.getsize(os.path.join(site, f))
        br = os.path.join(site, f + ".br")
        raw += size
        packed += os.path.getsize(br) if os.path.exists(br) else size
    return raw, packed


def wait_for(what, check, timeout, step=0.1):
    end = time.time() + timeout
    while time.time() < end:
        value = check()
        if value:
            return value
        time.sleep(step)
    raise Failure("timed out after %.0f s waiting for %s" % (timeout, what))


class Page:
    def __init__(self, driver):
        self.d = driver
        self.seen = 0
        self.events = []

    def js(self, code, *args):
        return self.d.execute_script(code, *args)

    def ready(self):
        return self.js("return typeof Module !== 'undefined' && !!Module._sky_web_frame && "
                       "Module.calledRun === true")

    def frame(self):
        return self.js("return Module._sky_web_frame()")

    def locate(self, name):
        """The centre of a shown button or control in page pixels, or None."""
        text = self.js("return Module.ccall ? Module.ccall('sky_web_locate', 'string', ['string'], "
                       "[arguments[0]]) : UTF8ToString(Module._sky_web_locate(allocateUTF8(arguments[0])))",
                       name)
        if not text:
            return None
        x, y = (float(v) for v in text.split())
        cw, ch = self.canvas()
        w, h = self.js("var r = Module.canvas.getBoundingClientRect(); return [r.width, r.height];")
        scale = min(w / cw, h / ch)
        ox, oy = (w - cw * scale) / 2, (h - ch * scale) / 2
        return (ox + x * scale, oy + y * scale)

    def canvas(self):
        """The game's canvas in use: as wide (or tall) as the page's shape."""
        text = self.js("return UTF8ToString(Module._sky_web_canvas())")
        w, h = (float(v) for v in text.split())
        return w, h

    def controls(self):
        text = self.js("return UTF8ToString(Module._sky_web_controls())")
        h, v, atk = text.split()
        return float(h), float(v), atk == "1"

    def new_events(self):
        lines = self.js("var l = window.gameLog || []; return l.slice(arguments[0]);", self.seen) or []
        self.seen += len(lines)
        for line in lines:
            if line.startswith("{"):
                try:
                    self.events.append(json.loads(line))
                except ValueError:
                    pass
        return self.events

    def saw(self, kind, **fields):
        self.new_events()
        return any(e.get("type") == kind and all(e.get(k) == v for k, v in fields.items())
                   for e in self.events)

    def touch(self, kind, points):
        self.d.execute_cdp_cmd("Input.dispatchTouchEvent", {
            "type": kind,
            "touchPoints": [{"x": x, "y": y, "id": i, "radiusX": 8, "radiusY": 8, "force": 1}
                            for i, (x, y) in points]})

    def tap(self, name, timeout=20):
        where = wait_for("the button " + name, lambda: self.locate(name), timeout)
        self.touch("touchStart", [(0, where)])
        time.sleep(0.12)
        self.touch("touchEnd", [])
        time.sleep(0.1)
        return where

    def type_text(self, text):
        for ch in text:
            self.d.execute_cdp_cmd("Input.dispatchKeyEvent", {"type": "char", "text": ch})
            time.sleep(0.05)

    def shot(self, path):
        self.d.save_screenshot(path)
        print("browser test: screenshot " + path)


def start_browser(chromium, driver_path, profile):
    opts = webdriver.ChromeOptions()
    opts.binary_location = chromium
    for a in ("--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
              "--disable-component-update", "--disable-sync", "--user-data-dir=" + profile,
              "--window-size=%d,%d" % (WIDTH, HEIGHT)):
        opts.add_argument(a)
    if os.geteuid() == 0:
        opts.add_argument("--no-sandbox")  # Chromium refuses to start as root otherwise
    driver = webdriver.Chrome(service=Service(driver_path), options=opts)
    phone.metrics(driver, WIDTH, HEIGHT)
    driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
    return driver


def redeem(page, shot=None):
    """Types the gift code into the settings' gift dialog; returns the gift_code events."""
    page.tap("OnSetting")
    time.sleep(0.8)
    if shot:
        page.shot(shot)
    page.tap("OnGiftCode")
    wait_for("the gift-code dialog", lambda: page.saw("dialog", dialog="GiftCodeDialog"), 20)
    time.sleep(0.6)
    page.type_text(GIFT_CODE)
    time.sleep(0.3)
    page.tap("OnUse")
    return wait_for("the gift code's answer",
                    lambda: [e for e in page.new_events() if e.get("type") == "gift_code"], 20)


def close_dialogs(page):
    """Back to the menu: the answer's message, the gift dialog, the settings."""
    for _ in range(4):
        for name in ("OnOK", "OnBack", "OnClose"):
            if page.locate(name):
                page.tap(name)
                time.sleep(0.6)
                break
    wait_for("the menu again", lambda: page.locate("OnStartGame"), 20)


def lay_out_controls(page, shots):
    """Settings > SOUND & VIDEO > CONTROLS LAYOUT: a finger drags ATK over the still of a fight and
    it follows; RESET puts it back, DONE and back to the menu."""
    page.tap("OnSetting")
    time.sleep(0.8)
    page.tap("OnAudioVideo")
    wait_for("the sound and video settings", lambda: page.saw("view", view="AudioVideoView"), 20)
    time.sleep(0.8)
    page.shot(os.path.join(shots, "sound-video.png"))
    page.tap("OnControlsLayout")
    wait_for("the controls layout", lambda: page.saw("view", view="ControlsLayoutView"), 20)
    time.sleep(0.8)
    atk = wait_for("ATK in the layout", lambda: page.locate("ATK"), 10)
    to = (atk[0] - 60, atk[1] - 40)
    page.touch("touchStart", [(0, atk)])
    for i in range(1, 6):
        page.touch("touchMove", [(0, (atk[0] + (to[0] - atk[0]) * i / 5, atk[1] + (to[1] - atk[1]) * i / 5))])
        time.sleep(0.05)
    page.touch("touchEnd", [])
    time.sleep(0.4)
    moved = page.locate("ATK")
    page.shot(os.path.join(shots, "controls-layout.png"))
    if not moved or abs(moved[0] - to[0]) > 4 or abs(moved[1] - to[1]) > 4:
        raise Failure("ATK dragged to %s in the controls layout is at %s" % (to, moved))
    print("browser test: a finger dragged ATK in the controls layout from (%.0f, %.0f) to (%.0f, %.0f)"
          % (atk[0], atk[1], moved[0], moved[1]))
    page.tap("OnReset")
    time.sleep(0.3)
    page.tap("OnBack")  # DONE
    wait_for("the sound and video settings again", lambda: page.locate("OnControlsLayout"), 20)
    time.sleep(0.6)
    page.tap("OnBack")
    time.sleep(0.8)
    page.tap("OnClose")
    wait_for("the menu again", lambda: page.locate("OnStartGame"), 20)
    time.sleep(0.5)
    return {"from": atk, "to": moved}


def check_shapes(driver, page, shots):
    """The fight at every shape: the canvas takes the page's shape and the controls stand by its
    edges (no bars); a screenshot of each."""
    seen = {}
    try:
        for name, w, h, want in SHAPES:
            phone.metrics(driver, w, h)
            got = wait_for("the canvas at " + name, lambda: page.canvas() == want and page.canvas(), 5)
            stick = wait_for("the stick at " + name, lambda: page.locate("STICK"), 5)
            atk = wait_for("the attack button at " + name, lambda: page.locate("ATK"), 5)
            time.sleep(0.3)
            page.shot(os.path.join(shots, "fight-%s.png" % name))
            seen[name] = {"canvas": got, "stick": stick, "atk": atk}
            if stick[0] > w * 0.25 or atk[0] < w * 0.75:
                raise Failure("at %s the controls are not by the edges: stick at %.0f, ATK at %.0f of %d px"
                              % (name, stick[0], atk[0], w))
        print("browser test: the fight fills %s with its controls at the edges" %
              ", ".join("%s (%dx%d)" % (n, *seen[n]["canvas"]) for n, *_ in SHAPES))
    finally:
        phone.metrics(driver, WIDTH, HEIGHT)
    return seen


def measure_fps(page, seconds):
    """Game frames per second over each second of a `seconds` window."""
    rates = []
    last = page.frame()
    for _ in range(seconds):
        time.sleep(1)
        now = page.frame()
        rates.append(now - last)
        last = now
    return rates


def run(args):
    figures = {}
    site = os.path.abspath(args.site)
    raw, packed = download_size(site)
    figures["download_bytes"], figures["download_brotli_bytes"] = raw, packed
    print("browser test: the site is %.2f MB, %.2f MB as sent (brotli)" % (raw / 1e6, packed / 1e6))
    if packed > BUDGET_BYTES:
        raise Failure("the download is %.2f MB compressed, over %.1f MB" % (packed / 1e6, BUDGET_BYTES / 1e6))
    os.makedirs(args.shots, exist_ok=True)

    # The served folder: the site's files, and the gift-code service's answer beside them (same
    # origin, so the browser's fetch needs no cross-origin grant).
    served = tempfile.mkdtemp(prefix="skyclash-site-")
    for f in os.listdir(site):
        os.symlink(os.path.join(site, f), os.path.join(served, f))
    os.makedirs(os.path.join(served, "gift"))
    with open(os.path.join(served, "gift", GIFT_CODE), "w") as f:
        f.write(GIFT_ANSWER)
    log_path = os.path.join(args.shots, "server-log.txt")
    open(log_path, "w").close()
    server = phone.Server(served, log_path)
    port = server.port
    profile = tempfile.mkdtemp(prefix="skyclash-chromium-")
    driver = None
    try:
        # A phone's first visit: fresh profiles, a slow network, a slow CPU.
        for mbit in (10, 4):
            seconds, wire, body = phone.first_tap(
                lambda p: start_browser(args.chromium, args.driver, p), Page, wait_for,
                "http://127.0.0.1:%d/index.html" % port, mbit, 4)
            figures["first_tap_seconds_%dmbit_cpu4" % mbit] = seconds
            figures["first_visit_wire_bytes"], figures["first_visit_decoded_bytes"] = wire, body
            print("browser test: first tap %.2f s after opening the page at %d Mbit/s with the CPU "
                  "slowed 4x (%.2f MB over the wire)" % (seconds, mbit, wire / 1e6))

        driver = start_browser(args.chromium, args.driver, profile)
        page = Page(driver)
        url = ("http://127.0.0.1:%d/index.html?arg=--events&arg=-&arg=--gift-url&arg="
               "http://127.0.0.1:%d/gift/" % (port, port))

        start = time.time()
        driver.get(url)
        wait_for("the game to start", page.ready, 60)
        wait_for("the consent panel", lambda: page.locate("OnAccept"), 60)
        figures["first_menu_seconds"] = round(time.time() - start, 2)
        drawing = wait_for("the renderer's line", lambda: [l for l in page.js("return window.gameLog || []")
                                                           if l.startswith("drawing with")], 10)
        figures["renderer"] = drawing[0]
        print("browser test: " + drawing[0])
        print("browser test: the consent panel was ready to tap %.2f s after the page was opened"
              % figures["first_menu_seconds"])
        page.shot(os.path.join(args.shots, "consent.png"))
        problems = phone.installability_errors(driver)
        figures["installability_errors"] = problems
        if problems:
            raise Failure("Chromium cannot install the page as an app: %s" % ", ".join(problems))
        print("browser test: Chromium finds the page installable")

        audio_before = page.js("var a = Module.SDL2 && Module.SDL2.audioContext; return a ? a.state : 'none'")
        page.tap("OnAccept")
        audio_after = wait_for("the sound to start after the first touch", lambda: page.js(
            "var a = Module.SDL2 && Module.SDL2.audioContext; return a && a.state === 'running' && a.state"), 5)
        figures["audio_before_touch"], figures["audio_after_touch"] = audio_before, audio_after
        print("browser test: Web Audio %s before the first touch, %s after it" % (audio_before, audio_after))
        # The first start plays the guided first fight; here its lessons are skipped and the fight
        # left from the pause screen (asked and confirmed), back to the menu.
        wait_for("the guided first fight", lambda: page.saw("guide", lesson="move"), 60)
        time.sleep(0.5)
        page.shot(os.path.join(args.shots, "guided.png"))
        page.tap("OnSkipLessons")
        page.tap("PauseBtn")
        page.tap("OnExit")
        page.tap("OnYes")
        wait_for("the menu", lambda: page.saw("view", view="MenuView") and page.locate("OnStartGame"), 40)
        time.sleep(0.5)
        page.shot(os.path.join(args.shots, "menu.png"))

        # A gift code, through the settings' dialog and the browser's fetch.
        result = redeem(page, os.path.join(args.shots, "settings.png"))
        with open(log_path) as f:
            fetched = ("GET /gift/" + GIFT_CODE) in f.read()
        if result[-1].get("result") != "None" or not fetched:
            raise Failure("the gift code was not redeemed through the server: %s (request seen: %s)"
                          % (result[-1], fetched))
        print("browser test: gift code redeemed through the browser's fetch")
        time.sleep(1.0)
        page.shot(os.path.join(args.shots, "gift.png"))
        close_dialogs(page)
        figures["controls_layout_drag"] = lay_out_controls(page, args.shots)
        page.tap("OnStartGame")
        wait_for("the mode choice", lambda: page.saw("view", view="SelectModeView"), 20)
        time.sleep(0.8)
        page.tap("OnSelectMode:0")
        time.sleep(0.8)
        page.tap("OnGo")
        wait_for("the stage choice", lambda: page.saw("view", view="ArcadeView"), 20)
        time.sleep(1.0)
        page.tap("OnFight")
        wait_for("the booster dialog", lambda: page.saw("dialog", dialog="BoosterDialog"), 20)
        time.sleep(0.6)
        page.tap("OnNext")
        wait_for("the battle scene", lambda: page.saw("sceneLoaded", index=3), 30)
        stick = wait_for("the on-screen stick", lambda: page.locate("STICK"), 30)
        atk = wait_for("the attack button", lambda: page.locate("ATK"), 30)
        time.sleep(4)  # the fight's opening announcement

        # Two fingers: the stick pushed right while the attack button is held.
        page.touch("touchStart", [(0, stick)])
        page.touch("touchMove", [(0, (stick[0] + 40, stick[1]))])
        page.touch("touchStart", [(0, (stick[0] + 40, stick[1])), (1, atk)])
        time.sleep(0.3)
        h, _, held = page.controls()
        page.shot(os.path.join(args.shots, "fight.png"))
        page.touch("touchEnd", [(0, (stick[0] + 40, stick[1]))])
        page.touch("touchEnd", [])
        if h < 0.3 or not held:
            raise Failure("two fingers did not reach the game: horizontal %.2f, attack held %s" % (h, held))
        print("browser test: stick and attack held at once (horizontal %.2f)" % h)

        # Keep attacking while the frame rate is measured.
        rates = []
        for _ in range(3):
            page.touch("touchStart", [(1, atk)])
            time.sleep(0.1)
            page.touch("touchEnd", [])
            rates += measure_fps(page, 2)
        figures["fight_fps_per_second"] = rates
        print("browser test: game frames in each second of the fight: %s" % rates)
        if min(rates) < 28:
            raise Failure("the fight did not keep 30 frames per second: %s" % rates)
        if not page.saw("state") and not page.saw("hit"):
            raise Failure("no fighter changed state during the fight")
        page.shot(os.path.join(args.shots, "fight-later.png"))
        figures["shapes"] = check_shapes(driver, page, args.shots)

        # Slow phones: the fight keeps 30 steps of game time a second and draws what it can.
        for cpu in (1, 4, 6, 12):
            phone.throttle(driver, None, cpu)
            time.sleep(1)
            steps, draws = phone.rates(page, 4)
            figures["cpu%d_steps_per_second" % cpu], figures["cpu%d_draws_per_second" % cpu] = steps, draws
            print("browser test: CPU slowed %dx: game steps %s, drawn frames %s per second" % (cpu, steps, draws))
        phone.throttle(driver, None, 1)

        # Saves: the consent is in prefs under /save; it must come back from IndexedDB.
        wait_for("the saves to be written", lambda: page.js("return !!window.savedAt && "
                                                            "Date.now() - window.savedAt < 3000"), 10)
        time.sleep(1.5)
        before = page.js("return FS.readdir('/save')")
        driver.refresh()
        page.seen, page.events = 0, []
        wait_for("the game to start again", page.ready, 60)
        after = page.js("return FS.readdir('/save')")
        wait_for("the menu after the reload", lambda: page.saw("view", view="MenuView"), 40)
        time.sleep(1.0)
        if page.locate("OnAccept"):
            raise Failure("the consent panel came back after a reload: the saves were lost")
        if sorted(before) != sorted(after):
            raise Failure("the saved files changed over the reload: %s then %s" % (before, after))
        page.shot(os.path.join(args.shots, "menu-after-reload.png"))
        again = redeem(page)[-1].get("result")
        if again != "UsedGiftCode":
            raise Failure("after the reload the gift code was not known as used: %s" % again)
        print("browser test: progress kept over a reload: no consent panel, the gift code known as "
              "used, the saved files %s" % ", ".join(f for f in after if f not in (".", "..")))
        close_dialogs(page)

        # No network at all: the service worker's copy of the site must start and play.
        cache = wait_for("the offline copy", lambda: phone.worker_ready(page), 60)
        server.stop()
        driver.refresh()
        page.seen, page.events = 0, []
        wait_for("the game to start without a network", page.ready, 60)
        wait_for("the menu without a network", lambda: page.saw("view", view="MenuView") and
                 page.locate("OnStartGame"), 40)
        page.tap("OnStartGame")
        wait_for("the mode choice without a network", lambda: page.saw("view", view="SelectModeView"), 20)
        figures["offline_reload"] = "played from " + cache
        unplayable = [l for l in page.js("return window.gameErrors || []") if "cannot load sound" in l]
        if unplayable:
            raise Failure("sounds the browser build cannot play: %s" % "; ".join(unplayable[:5]))
        page.shot(os.path.join(args.shots, "offline.png"))
        print("browser test: with the server stopped the page came back from the offline copy (%s)" % cache)
    finally:
        with open(os.path.join(args.shots, "figures.json"), "w") as f:
            json.dump(figures, f, indent=2)
        if driver:
            try:
                with open(os.path.join(args.shots, "page-log.txt"), "w") as f:
                    f.write("\n".join(driver.execute_script("return window.gameLog || []") or []))
            except Exception:
                pass
            driver.quit()
        server.stop()
        shutil.rmtree(served, ignore_errors=True)
        shutil.rmtree(profile, ignore_errors=True)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--site", default="build/web")
    ap.add_argument("--shots", default="build/web-shots")
    ap.add_argument("--chromium", default="/usr/bin/chromium")
    ap.add_argument("--driver", default="/usr/bin/chromedriver")
    args = ap.parse_args()
    try:
        run(args)
    except Failure as e:
        print("browser test: FAILED: %s" % e)
        return 1
    print("browser test: passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
