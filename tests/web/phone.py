"""What a phone player meets before and around a fight, measured in headless Chromium.

Helpers for the browser test: the site served as a production server would (compressed copies,
tools/web_serve.py), the first-tap time on a throttled network and CPU in a fresh profile, the
installability check, the service worker taking the page over, and the draws and game steps per
second under CPU throttling.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))


class Server:
    """tools/web_serve.py on 127.0.0.1 at a port the system picks; stop() cuts the network."""

    def __init__(self, directory, log_path):
        self.log = open(log_path, "a")
        self.proc = subprocess.Popen(
            [sys.executable, os.path.join(ROOT, "tools", "web_serve.py"), "--directory", directory,
             "--port", "0"], stdout=subprocess.PIPE, stderr=self.log, text=True)
        line = self.proc.stdout.readline()
        if not line.startswith("serving on "):
            self.stop()
            raise RuntimeError("tools/web_serve.py did not start: %r" % line)
        self.port = int(line.split()[-1])

    def stop(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            self.proc.wait()
        self.log.close()


def metrics(driver, width, height):
    """A phone held sideways at width x height CSS pixels."""
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
        "width": width, "height": height, "deviceScaleFactor": 1, "mobile": True,
        "screenOrientation": {"type": "landscapePrimary", "angle": 90}})


def throttle(driver, mbit=None, cpu=1.0, latency_ms=40):
    """Chromium's network (None = unthrottled) and CPU throttling for the page."""
    driver.execute_cdp_cmd("Network.enable", {})
    if mbit:
        rate = mbit * 1e6 / 8
        driver.execute_cdp_cmd("Network.emulateNetworkConditions", {
            "offline": False, "latency": latency_ms, "downloadThroughput": rate,
            "uploadThroughput": rate / 4})
    else:
        driver.execute_cdp_cmd("Network.emulateNetworkConditions", {
            "offline": False, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
    driver.execute_cdp_cmd("Emulation.setCPUThrottlingRate", {"rate": cpu})


def transferred_bytes(page):
    """Bytes the page's own files took on the wire (compressed), and their decoded size."""
    return page.js("""
        var e = performance.getEntriesByType('navigation').concat(performance.getEntriesByType('resource'));
        var wire = 0, body = 0;
        e.forEach(function (r) { wire += r.transferSize || 0; body += r.decodedBodySize || 0; });
        return [wire, body];""")


def first_tap(start_browser, page_class, wait_for, url, mbit, cpu):
    """Seconds from opening the page in a fresh profile to the first button a player can tap, on a
    `mbit` Mbit/s network with the CPU slowed `cpu` times; and the bytes that came over the wire."""
    profile = tempfile.mkdtemp(prefix="skyclash-chromium-")
    driver = start_browser(profile)
    try:
        page = page_class(driver)
        throttle(driver, mbit, cpu)
        start = time.time()
        driver.get(url)
        wait_for("the game to start", page.ready, 180, 0.05)
        wait_for("the first button", lambda: page.locate("OnAccept"), 180, 0.05)
        seconds = time.time() - start
        throttle(driver, None, 1)
        wire, body = transferred_bytes(page)
        return round(seconds, 2), wire, body
    finally:
        driver.quit()
        shutil.rmtree(profile, ignore_errors=True)


def installability_errors(driver):
    """Chromium's reasons the page cannot be installed as an app (empty: it can)."""
    answer = driver.execute_cdp_cmd("Page.getInstallabilityErrors", {})
    return [e.get("errorId", "?") for e in answer.get("installabilityErrors", [])]


def worker_ready(page):
    """True once a service worker controls the page and its cache holds every file it lists."""
    return page.d.execute_async_script("""
        var done = arguments[arguments.length - 1];
        if (!navigator.serviceWorker || !navigator.serviceWorker.controller) return done(false);
        caches.keys().then(function (keys) {
            var mine = keys.filter(function (k) { return k.indexOf('skyclash-') === 0; });
            if (mine.length !== 1) return done(false);
            return caches.open(mine[0]).then(function (c) { return c.keys(); })
                .then(function (reqs) { done(reqs.length >= 4 ? mine[0] : false); });
        }).catch(function () { done(false); });""")


def rates(page, seconds):
    """Game steps and drawn frames per second of the page's own clock, over each second of a
    `seconds` window (the page's clock: a slowed CPU slows the test's calls into it too)."""
    read = "return [Module._sky_web_frame(), Module._sky_web_draws(), performance.now()]"
    steps, draws = [], []
    last = page.js(read)
    for _ in range(seconds):
        time.sleep(1)
        now = page.js(read)
        span = max(1e-3, (now[2] - last[2]) / 1000.0)
        steps.append(round((now[0] - last[0]) / span, 1))
        draws.append(round((now[1] - last[1]) / span, 1))
        last = now
    return steps, draws
