#!/usr/bin/env python3
# Plays Campaign level 1 in a real window under Xvfb with real X input from xdotool, as a
# desktop player would: the first mouse motion shows the controls overlay, F1 closes it and
# the pointer is captured; mouse motion turns the view until the crosshair is on the creature
# (the level's aim hint says so), the left button fires, and the run reaches the result screen.
#   tests/e2e/desktop_controls_e2e.py BINARY
import json, os, shutil, subprocess, sys, tempfile, time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xvfb import DrivenGame, fail, start  # noqa: E402

BIN = sys.argv[1]


display, xvfb, env = start(70, 200, "640x360x24")
data = tempfile.mkdtemp(prefix="primeval-xinput-")
game = None
try:
    game = DrivenGame(BIN, env, ["--seed", "11", "--data", data, "--size", "640x360"])
    cmd, xdo = game.cmd, game.xdo

    # The level opens on its briefing: start it once the objective is typed.
    for line in ("pref set CampaignMode int 1", "pref set LevelCampaign int 1", "pref set Gun int 6",
                 "pref set OnBoarded int 1", "load jungle day", "wait 1.2", "click #btnStart", "step 30"):
        cmd(line)
    # The window must have the focus for the pointer to be captured.
    xdo("search", "--sync", "--name", "Primeval Safari", "windowfocus", "--sync")
    xdo("mousemove", "300", "150")
    cmd("step 2")
    xdo("mousemove", "320", "180")
    cmd("step 5")
    if not cmd("get ControlsOverlay/panel")["active"]:
        fail("the controls overlay did not show on the first level played")
    xdo("key", "F1")
    cmd("step 5")
    if cmd("get ControlsOverlay/panel")["active"]:
        fail("F1 did not close the overlay")

    # Tilt the view down onto the creature's height (0.1 degree a pixel), then turn right in
    # 2-degree steps until the aim hint lights.
    import math
    st = cmd("state")
    eye = st["player"]["position"]
    dino = st["creatures"][0]["position"]
    flat = math.hypot(dino[0] - eye[0], dino[2] - eye[2])
    pitch = math.degrees(math.atan2(eye[1] + 1.7 - (dino[1] + 1.5), flat))
    xdo("mousemove_relative", "--", "0", str(int(round(pitch * 10))))
    cmd("step 2")

    class Shot(Exception):
        pass

    def on_target():
        r = cmd("peek Gun1.activatedOnce", must=False)
        if not r.get("ok"):
            raise Shot()  # the gun is away: the last shot's bullet is flying
        return r["value"]

    def acquire():
        # Right in 2-degree steps until the hint lights, on past the creature in 1-degree steps,
        # then back to the middle of it.
        for probe in range(200):
            if on_target():
                break
            xdo("mousemove_relative", "--", "20", "0")
            cmd("step 1")
        else:
            fail("a full turn of mouse motion never put the crosshair on the creature")
        width = 0
        while on_target() and width < 40:
            xdo("mousemove_relative", "--", "10", "0")
            cmd("step 1")
            width += 1
        xdo("mousemove_relative", "--", str(-10 * (width + 1) // 2), "0")
        cmd("step 1")
        return probe

    fired = False
    for burst in range(12):
        try:
            probes = acquire()
        except Shot:
            fired = True
            break
        print("burst %d: on target after %d degrees" % (burst, probes * 2))
        xdo("mousedown", "1")
        cmd("step 12")
        xdo("mouseup", "1")
        st = cmd("state")
        fired = fired or st["gun"] is None or st["gun"]["ammo"] is None or st["gun"]["ammo"] < 10 or st["gun"]["reloading"]
        if st["scene"] != "jungle day" or st["dinoCount"] >= st["target"]:
            break
        cmd("step 30")  # a reload, if the magazine ran dry
    if not fired:
        fail("the left button did not fire")
    cmd("until-scene GameCompleteScene 20")
    final = cmd("state")
    if final["scene"] != "GameCompleteScene":
        fail("no result screen: " + json.dumps(final))
    print("result screen reached")
    cmd("quit")
finally:
    if game:
        game.close()
    xvfb.terminate()
    xvfb.wait()
    shutil.rmtree(data, ignore_errors=True)
