#!/usr/bin/env python3
# A player's session in a real window under Xvfb, with real X input from xdotool and the wall
# clock's frame times: recorded with --record, it must replay headless with every hash equal.
# The input need not hit anything in particular: whatever it did, the replay must do again.
#   tests/e2e/window_record_xvfb.py BINARY
import json, os, shutil, signal, subprocess, sys, tempfile, time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xvfb import fail, start  # noqa: E402

BIN = sys.argv[1]


display, xvfb, env = start(200, 300, "1024x768x24")
work = tempfile.mkdtemp(prefix="primeval-xrecord-")
record = os.path.join(work, "session.rec")
game = None
try:
    os.mkdir(os.path.join(work, "data"))
    game = subprocess.Popen([BIN, "--seed", "3", "--data", os.path.join(work, "data"), "--size", "640x360",
                             "--record", record], env=env, stderr=subprocess.PIPE, text=True)

    def xdo(*args):
        subprocess.run(["xdotool"] + [str(a) for a in args], env=env, check=True)

    win = subprocess.run(["xdotool", "search", "--sync", "--name", "Primeval Safari"], env=env,
                         capture_output=True, text=True, check=True).stdout.split()[0]
    xdo("windowfocus", "--sync", win)
    time.sleep(1)
    # Clicks, motion, keys and the wheel over the splash and the menu.
    for x, y in ((320, 190), (583, 29), (105, 123), (563, 320)):
        xdo("mousemove", "--window", win, x, y)
        time.sleep(0.2)
        xdo("click", 1)
        time.sleep(0.4)
    xdo("mousemove_relative", "--", 25, -10)
    xdo("click", 4)
    xdo("key", "Tab", "Return", "w", "F1")
    time.sleep(0.5)
    xdo("key", "F1")
    time.sleep(0.5)
    game.send_signal(signal.SIGTERM)  # SDL turns it into a quit, as closing the window does
    try:
        game.wait(30)
    except subprocess.TimeoutExpired:
        fail("the game did not quit")
    if game.returncode != 0:
        fail("the game exited %d: %s" % (game.returncode, game.stderr.read()))
    game = None

    lines = [json.loads(l) for l in open(record)]
    kinds = {ev[0] for l in lines if "dev" in l for ev in l["dev"]}
    steps = {l["dt"] for l in lines if "dt" in l}
    if lines[0].get("kind") != "window" or lines[-1].get("end") != "closed":
        fail("not a whole window record: %s ... %s" % (lines[0], lines[-1]))
    for k in ("button", "motion", "key", "wheel"):
        if k not in kinds:
            fail("no %s event recorded (got %s)" % (k, sorted(kinds)))
    if len(steps) < 10:
        fail("frame times are not the wall clock's: %s" % sorted(steps)[:10])

    rep = subprocess.run([BIN, "--replay", record], capture_output=True, text=True, timeout=120,
                         env=dict(os.environ, SDL_AUDIODRIVER="dummy"))
    verdict = json.loads(rep.stdout.strip().splitlines()[-1])
    if rep.returncode != 0 or verdict.get("replay") != "same" or verdict.get("hashes", 0) < 3:
        fail("replay: %s %s" % (rep.stdout, rep.stderr))
    print("ok: %d frames, %d hashes, events %s" % (verdict["frames"], verdict["hashes"], sorted(kinds)))
finally:
    if game:
        game.kill()
    xvfb.terminate()  # lets it remove its lock file
    xvfb.wait(timeout=10)
    shutil.rmtree(work, ignore_errors=True)
