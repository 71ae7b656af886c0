#!/usr/bin/env python3
"""Serves Fernclaw's web build (the folder this file is in) over HTTP.

The game runs threads, which a browser allows only on a page that is
isolated from other sites' (the Cross-Origin-Opener-Policy and
Cross-Origin-Embedder-Policy headers below) and served from a secure origin:
https, or http from localhost / 127.0.0.1.

    serve.py [PORT] [HOST]     (defaults: 8080, 127.0.0.1)
"""
import functools
import http.server
import os
import sys


class IsolatedHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
    }

    def end_headers(self):
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        self.send_header("Cross-Origin-Resource-Policy", "same-origin")
        # A rebuilt game is fetched again, never a stale half from the cache.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, fmt, *args):
        if os.environ.get("FERNCLAW_WEB_QUIET"):
            return
        super().log_message(fmt, *args)


def main():
    port = int(sys.argv[1]) if len(sys.argv) > 1 else 8080
    host = sys.argv[2] if len(sys.argv) > 2 else "127.0.0.1"
    here = os.path.dirname(os.path.abspath(__file__))
    handler = functools.partial(IsolatedHandler, directory=here)
    with http.server.ThreadingHTTPServer((host, port), handler) as server:
        print(f"serving Fernclaw on http://{host}:{server.server_address[1]}/ (Ctrl+C stops)", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()
