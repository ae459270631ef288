#!/usr/bin/env python3
"""Takes the screenshot of the software-centre data (docs/images/main-window.png):
the built program on a private X display of a laptop's size (1366 x 768), in a
throw-away home with a profile of three months of made-up history.

    scripts/take-screenshot.py [BUILT_PROGRAM] [OUTPUT_PNG]

Needs Xvfb, xdotool and ImageMagick's import (scripts/setup installs them with
the test tools). The program is asked for its data file once, so that it makes
the tables itself; the history is then written with the standard library's
sqlite3 module.
"""

import datetime
import os
import random
import sqlite3
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
PROGRAM = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "build", "app", "quorvane")
OUTPUT = sys.argv[2] if len(sys.argv) > 2 else os.path.join(HERE, "..", "docs", "images", "main-window.png")
SITE = "widgets-shop.com"
VARIANTS = [("Google", "USA_English"), ("Bing", "United Kingdom_English"), ("Yahoo", "USA_English")]
KEYWORDS = ["blue widgets", "cheap widgets", "widget shop", "red widgets", "widgets online", "buy widgets",
            "widget repair", "garden widgets", "widget parts", "small widgets", "widget gifts", "steel widgets"]
DAYS = 90


def environment(home, display=None):
    env = dict(os.environ)
    env.update({"HOME": home, "XDG_DATA_HOME": home + "/.local/share", "XDG_CONFIG_HOME": home + "/.config",
                "XDG_CACHE_HOME": home + "/.cache", "XDG_RUNTIME_DIR": home + "/runtime"})
    for name in ("http_proxy", "https_proxy", "QUORVANE_VERBOSE", "QT_LOGGING_RULES"):
        env.pop(name, None)
    if display:
        env.update({"DISPLAY": display, "QT_QPA_PLATFORM": "xcb"})
    else:
        env.update({"QT_QPA_PLATFORM": "offscreen"})
    return env


def make_data_file(home):
    # The first start makes the data file and asks for a first profile; the
    # quit timer cancels that question.
    env = environment(home)
    env["QUORVANE_QUIT_AFTER_MS"] = "1500"
    subprocess.run([PROGRAM, "-forcenewinstance"], env=env, stderr=subprocess.DEVNULL, check=True)
    return home + "/.local/share/Quorvane/data.db"


def fill_history(path):
    random.seed(7)
    today = datetime.date.today()
    db = sqlite3.connect(path)
    engines = ",".join(f"{engine}_{language}" for engine, language in VARIANTS)
    db.execute("INSERT INTO projects(pro_url, create_time, keyword_count, engines) VALUES (?, ?, ?, ?)",
               (SITE, (today - datetime.timedelta(days=DAYS)).strftime("%Y-%m-%d(10:00:00)"), len(KEYWORDS), engines))
    for sort_id, keyword in enumerate(KEYWORDS):
        db.execute("INSERT INTO keywords(pro_id, create_time, keyword_name, groupname, extra, sort_id) "
                   "VALUES (?, ?, ?, '', '', ?)", (SITE, "2026-01-01 10:00:00", keyword, sort_id))
        for engine, language in VARIANTS:
            rank = random.randint(18, 70)
            previous = rank
            for day in range(DAYS, -1, -1):
                # A slow climb with some noise, as a site that is looked after.
                rank = max(1, min(99, rank + random.choice((-3, -1, -1, 0, 0, 1, 1, 2))))
                stamp = (today - datetime.timedelta(days=day)).strftime("%Y-%m-%d 09:00:00")
                db.execute("INSERT INTO engines(keyword_id, engine_name, language, lup_rank, lup_url, lup_time, "
                           "nup_rank, nup_url, nup_time, pro_url) VALUES (?, ?, ?, ?, '', '', ?, ?, ?, ?)",
                           (keyword, engine, language, previous, rank, f"http://www.{SITE}/", stamp, SITE))
                previous = rank
    db.commit()
    db.close()


def free_display():
    for number in range(91, 160):
        if not os.path.exists(f"/tmp/.X{number}-lock"):
            return f":{number}"
    raise RuntimeError("no free X display")


def main():
    with tempfile.TemporaryDirectory() as home:
        os.makedirs(home + "/runtime", mode=0o700)
        fill_history(make_data_file(home))
        display = free_display()
        server = subprocess.Popen(["Xvfb", display, "-screen", "0", "1366x768x24", "-nolisten", "tcp"])
        try:
            time.sleep(1.5)
            env = environment(home, display)
            program = subprocess.Popen([PROGRAM, "-forcenewinstance"], env=env)
            time.sleep(6)
            xdo = {"DISPLAY": display, "PATH": os.environ["PATH"]}
            window = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Quorvane"], env=xdo,
                                    capture_output=True, text=True).stdout.split()
            if window:
                # No window manager: the window is given the whole screen by hand.
                subprocess.run(["xdotool", "windowmove", window[0], "0", "0", "windowsize", window[0], "1366", "768"],
                               env=xdo, check=True)
                time.sleep(1)
                # The first keyword: its rank chart and detail table.
                subprocess.run(["xdotool", "windowfocus", "--sync", window[0], "key", "Down", "Right", "Down"],
                               env=xdo, check=True)
                time.sleep(2)
                # Three months of it: the range button "3m".
                subprocess.run(["xdotool", "mousemove", "--window", window[0], "1278", "106", "click", "1"], env=xdo,
                               check=True)
                time.sleep(2)
            subprocess.run(["import", "-window", "root", OUTPUT], env=xdo, check=True)
            program.terminate()
            program.wait(30)
        finally:
            server.terminate()
            server.wait()
    print("wrote", OUTPUT)


if __name__ == "__main__":
    main()
