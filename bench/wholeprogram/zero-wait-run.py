#!/usr/bin/env python3
"""A check run with no wait anywhere, timed from outside against the engine's
own rate.

The loopback engine answers every result page at once. First a plain client
(a process of its own, as many connections as the program has check threads)
fetches as many pages as the run will, as fast as the engine serves them:
the engine's own rate. Then the built program runs the check of N keywords
(one Ask variant, prepared as check-run-samples.py prepares it) while this
script reads data.db every 50 ms through a connection of its own, noting
when each keyword's result shows there. Prints both rates, their ratio, and
how long after its page was answered each result reached data.db (median,
the slowest, and how many took longer than a second).

    bench/wholeprogram/zero-wait-run.py build/app/quorvane 2000 [RUNS]
"""
import http.client
import http.server
import importlib.util
import os
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse
from datetime import date

HERE = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location("samples", os.path.join(HERE, "check-run-samples.py"))
samples = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(samples)

SAMPLE_EVERY = 0.05
answered_at = {}
lock = threading.Lock()


class Engine(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def do_GET(self):
        self.send_response(200)
        self.send_header("Content-Type", "text/html")
        self.send_header("Content-Length", str(len(samples.PAGE)))
        self.end_headers()
        self.wfile.write(samples.PAGE)
        query = urllib.parse.parse_qs(urllib.parse.urlsplit(self.path).query)
        keyword = (query.get("q") or [""])[0]
        with lock:
            answered_at.setdefault(keyword, time.monotonic())

    def log_message(self, *args):
        pass


def engine_rate(port, pages, connections):
    """Pages a second the engine answers to a plain client in another process."""
    client = r'''
import http.client, sys, threading, time
port, pages, connections = int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3])
left = [pages]
lock = threading.Lock()
def fetch():
    c = http.client.HTTPConnection("127.0.0.1", port)
    while True:
        with lock:
            if left[0] == 0:
                return
            left[0] -= 1
        c.request("GET", "http://www.ask.com/web?q=plain", headers={"Host": "www.ask.com"})
        c.getresponse().read()
start = time.monotonic()
threads = [threading.Thread(target=fetch) for _ in range(connections)]
for t in threads: t.start()
for t in threads: t.join()
print(pages / (time.monotonic() - start))
'''
    out = subprocess.run([sys.executable, "-c", client, str(port), str(pages), str(connections)],
                         capture_output=True, text=True, check=True).stdout
    return float(out)


def keywords_in_data(data, today):
    db = sqlite3.connect("file:%s?mode=ro" % data, uri=True, timeout=5)
    try:
        return [row[0] for row in db.execute(
            "SELECT keyword_id FROM engines WHERE nup_rank=1 AND substr(nup_time,1,10)=?", (today,))]
    finally:
        db.close()


def program_run(program, keywords, port):
    answered_at.clear()
    seen_at = {}
    today = date.today().isoformat()
    with tempfile.TemporaryDirectory() as home:
        data = samples.prepare(program, home, keywords)
        env = samples.environment(home)
        env["http_proxy"] = "http://127.0.0.1:%d" % port
        start = time.monotonic()
        proc = subprocess.Popen([program, "-forcenewinstance"], env=env, stderr=subprocess.DEVNULL)
        try:
            while len(seen_at) < keywords and time.monotonic() - start < 600:
                time.sleep(SAMPLE_EVERY)
                now = time.monotonic()
                for keyword in keywords_in_data(data, today):
                    seen_at.setdefault(keyword, now)
        finally:
            proc.terminate()
            proc.wait(30)
    with lock:
        answers = dict(answered_at)
    first, last = min(answers.values()), max(seen_at.values())
    lags = sorted(seen_at[k] - answers[k] for k in seen_at if k in answers)
    return keywords / (last - first), lags


def main():
    program, keywords = sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 2000
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 3
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Engine)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    port = server.server_address[1]
    ratios = []
    for run in range(runs):
        plain = engine_rate(port, keywords, os.cpu_count())
        rate, lags = program_run(program, keywords, port)
        ratios.append(rate / plain)
        late = sum(1 for lag in lags if lag > 1.0)
        print("run %d: engine %.0f pages/s, program %.0f items/s (%.0f %%); result in data.db after its answer: "
              "median %.2f s, slowest %.2f s, %d of %d over 1 s" % (run + 1, plain, rate, 100 * rate / plain,
                                                                   lags[len(lags) // 2], lags[-1], late, len(lags)),
              flush=True)
    ratios.sort()
    print("program / engine rate: min %.0f %%, median %.0f %%, max %.0f %% (%d runs)" %
          (100 * ratios[0], 100 * ratios[len(ratios) // 2], 100 * ratios[-1], len(ratios)))


if __name__ == "__main__":
    main()
