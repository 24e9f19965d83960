#!/usr/bin/env python3
"""Serves the browser build's site the way a production web server should.

A file is sent brotli- or gzip-compressed when the browser accepts it and the site has the
compressed copy beside it (NAME.br, NAME.gz, written by tools/web_site.py), with the type of the
original file, `Content-Encoding` and `Vary: Accept-Encoding`. WebAssembly goes out as
`application/wasm` (so the browser compiles it while it downloads) and the manifest as
`application/manifest+json`. Every answer asks the browser to revalidate (`Cache-Control:
no-cache` with an ETag), since the service worker, not the HTTP cache, keeps the game offline.

  web_serve.py --directory build/web [--bind 127.0.0.1] [--port 8000]

With --port 0 the system picks a free port; the first line printed names it ("serving on PORT").
"""
import argparse
import email.utils
import http.server
import os
import sys

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".webmanifest": "application/manifest+json",
    ".json": "application/json",
    ".png": "image/png",
    ".txt": "text/plain; charset=utf-8",
}
# Preferred first.
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))


def accepted(header):
    """The content codings an Accept-Encoding header allows (q=0 refuses one)."""
    codings = set()
    for part in (header or "").split(","):
        fields = [f.strip() for f in part.split(";")]
        if not fields[0]:
            continue
        q = 1.0
        for f in fields[1:]:
            if f.startswith("q="):
                try:
                    q = float(f[2:])
                except ValueError:
                    q = 0.0
        if q > 0:
            codings.add(fields[0].lower())
    return codings


class Handler(http.server.SimpleHTTPRequestHandler):
    server_version = "SkyclashSite/1"

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        if not os.path.isfile(path) or path.endswith((".br", ".gz")):
            self.send_error(404, "File not found")
            return None
        ctype = TYPES.get(os.path.splitext(path)[1], "application/octet-stream")
        encoding, sent = None, path
        allowed = accepted(self.headers.get("Accept-Encoding"))
        for coding, suffix in ENCODINGS:
            if coding in allowed and os.path.isfile(path + suffix) and \
                    os.path.getmtime(path + suffix) >= os.path.getmtime(path):
                encoding, sent = coding, path + suffix
                break
        st = os.stat(sent)
        etag = '"%x-%x-%s"' % (st.st_mtime_ns, st.st_size, encoding or "identity")
        if self.headers.get("If-None-Match") == etag:
            self.send_response(304)
            self.send_common(etag)
            self.end_headers()
            return None
        f = open(sent, "rb")
        self.send_response(200)
        self.send_header("Content-Type", ctype)
        self.send_header("Content-Length", str(st.st_size))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Last-Modified", email.utils.formatdate(st.st_mtime, usegmt=True))
        self.send_common(etag)
        self.end_headers()
        return f

    def send_common(self, etag):
        self.send_header("ETag", etag)
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Cache-Control", "no-cache")

    def log_message(self, fmt, *args):
        sys.stderr.write("%s %s\n" % (self.address_string(), fmt % args))


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--directory", default="build/web")
    ap.add_argument("--bind", default="127.0.0.1")
    ap.add_argument("--port", type=int, default=8000)
    args = ap.parse_args()
    directory = os.path.abspath(args.directory)

    def handler(*a, **kw):
        return Handler(*a, directory=directory, **kw)

    server = http.server.ThreadingHTTPServer((args.bind, args.port), handler)
    print("serving on %d" % server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
