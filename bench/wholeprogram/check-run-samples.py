#!/usr/bin/env python3
"""A check run of the whole program, sampled from outside.

Prepares a temporary home with one profile of N keywords on one Ask variant,
starts the built program offscreen with a loopback HTTP proxy as the engine
(it answers every result page after a short delay), and reads data.db through
a connection of its own every few seconds: the rows found today against the
pages answered so far. Prints one line per sample and the time of the run.

    bench/wholeprogram/check-run-samples.py build/app/quorvane 2000
"""
import http.server
import os
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time
from datetime import date

HERE = os.path.dirname(os.path.abspath(__file__))
PAGE = open(os.path.join(HERE, "..", "..", "tests", "data", "checking", "ask_page0.html"), "rb").read()
SITE = "widgets-shop.com"
answered = 0
lock = threading.Lock()


class Engine(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def do_GET(self):
        global answered
        time.sleep(0.15)
        self.send_response(200)
        self.send_header("Content-Type", "text/html")
        self.send_header("Content-Length", str(len(PAGE)))
        self.end_headers()
        self.wfile.write(PAGE)
        with lock:
            answered += 1

    def log_message(self, *args):
        pass


def prepare(program, home, keywords):
    env = environment(home)
    env["QUORVANE_QUIT_AFTER_MS"] = "1500"
    subprocess.run([program, "-forcenewinstance"], env=env, stderr=subprocess.DEVNULL, check=True)
    data = os.path.join(home, ".local/share/Quorvane/data.db")
    db = sqlite3.connect(data)
    now = time.strftime("%Y-%m-%d %H:%M:%S")
    db.execute("INSERT INTO projects(pro_url, create_time, engines) VALUES(?,?,?)",
               (SITE, time.strftime("%Y-%m-%d(%H:%M:%S)"), "Ask_USA_English"))
    for i in range(keywords):
        name = "widget %04d" % i
        db.execute("INSERT INTO keywords(pro_id, create_time, keyword_name) VALUES(?,?,?)", (SITE, now, name))
        db.execute("INSERT INTO engines(keyword_id, engine_name, language, lup_rank, lup_url, lup_time, nup_rank, "
                   "nup_url, nup_time, pro_url) VALUES(?, 'Ask', 'USA_English', '', '', '', '', '', '', ?)",
                   (name, SITE))
    db.commit()
    db.close()
    options = sqlite3.connect(os.path.join(home, ".config/Quorvane/settings.db"))
    for key, value in [("checkForUpdatesOnStartup", "false"), ("autoUpdateOnStartup", "true"),
                       ("scheduleEnabled", "false"), ("showPopupAfterProfilesAutoUpdated", "false"),
                       ("resultDepth", "10"), ("applayDelayIndex", "0"), ("isProxyMode", "false")]:
        options.execute("UPDATE settings SET value=? WHERE key=?", (value, "configuration/" + key))
    options.commit()
    options.close()
    return data


def environment(home):
    env = dict(os.environ)
    env.update({"HOME": home, "XDG_DATA_HOME": home + "/.local/share", "XDG_CONFIG_HOME": home + "/.config",
                "XDG_CACHE_HOME": home + "/.cache", "XDG_RUNTIME_DIR": home + "/runtime",
                "QT_QPA_PLATFORM": "offscreen"})
    os.makedirs(home + "/runtime", mode=0o700, exist_ok=True)
    return env


def found_rows(data):
    db = sqlite3.connect("file:%s?mode=ro" % data, uri=True, timeout=5)
    try:
        return db.execute("SELECT COUNT(*) FROM engines WHERE nup_rank=1 AND substr(nup_time,1,10)=?",
                          (date.today().isoformat(),)).fetchone()[0]
    finally:
        db.close()


def main():
    program, keywords = sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 2000
    every = float(sys.argv[3]) if len(sys.argv) > 3 else 30.0
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Engine)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    with tempfile.TemporaryDirectory() as home:
        data = prepare(program, home, keywords)
        env = environment(home)
        env["http_proxy"] = "http://127.0.0.1:%d" % server.server_address[1]
        start = time.time()
        proc = subprocess.Popen([program, "-forcenewinstance"], env=env, stderr=subprocess.DEVNULL)
        try:
            while True:
                time.sleep(every)
                rows = found_rows(data)
                with lock:
                    pages = answered
                print("%6.0f s  pages answered %5d  rows in data.db %5d" % (time.time() - start, pages, rows),
                      flush=True)
                if rows >= keywords:
                    break
        finally:
            proc.terminate()
            proc.wait(30)
    print("run of %d items: %.0f s" % (keywords, time.time() - start))


if __name__ == "__main__":
    main()
