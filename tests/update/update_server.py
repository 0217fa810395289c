#!/usr/bin/env python3
"""A small web server on 127.0.0.1 for the update program's tests.

Serves the files of a folder. The first part of the path chooses how:
  /ok/NAME               the file, with its Content-Length
  /truncated-length/NAME Content-Length of the whole file, half of it sent, then closed
  /truncated-close/NAME  no Content-Length, half of the file sent, then closed
  /stall/NAME            headers, then nothing for a minute
  /redirect/TARGET       302 to http://127.0.0.1:PORT/TARGET
anything else, or a missing file: 404.
Prints the port on the first line of its output, then serves until killed.
"""
import os
import sys
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

ROOT = sys.argv[1]


class Handler(BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def do_GET(self):
        parts = self.path.lstrip("/").split("/", 1)
        mode, name = (parts + [""])[:2]
        if mode == "redirect":
            self.send_response(302)
            self.send_header("Location", "http://127.0.0.1:%d/%s" % (self.server.server_port, name))
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        path = os.path.join(ROOT, os.path.basename(name))
        if mode not in ("ok", "truncated-length", "truncated-close", "stall") or not os.path.isfile(path):
            self.send_error(404)
            return
        with open(path, "rb") as f:
            body = f.read()
        self.send_response(200)
        if mode in ("ok", "truncated-length"):
            self.send_header("Content-Length", str(len(body)))
        self.send_header("Connection", "close")
        self.end_headers()
        if mode == "stall":
            self.wfile.flush()
            time.sleep(60)
            return
        self.wfile.write(body if mode == "ok" else body[: len(body) // 2])
        self.wfile.flush()
        self.close_connection = True


server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
print(server.server_port, flush=True)
server.serve_forever()
