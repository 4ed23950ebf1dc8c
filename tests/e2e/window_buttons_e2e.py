#!/usr/bin/env python3
# Every button a level shows over the view can be pressed with a real mouse (xdotool under
# Xvfb), as a desktop player would: a daily mission's START at the foot of the view, the
# Safari Escape flight's SKIP in a corner, the briefing's START, an offer's NO THANKS and the
# pause panel's RESUME. While one is drawn the pointer is free; once the level plays it is
# captured again, and the touch-only buttons stay hidden throughout.
#   tests/e2e/window_buttons_e2e.py BINARY
import json, os, shutil, sys, tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xvfb import DrivenGame, fail, start  # noqa: E402

BIN = sys.argv[1]

display, xvfb, env = start(300, 420, "640x360x24")
data = tempfile.mkdtemp(prefix="primeval-buttons-")
game = None
try:
    game = DrivenGame(BIN, env, ["--seed", "5", "--data", data, "--size", "640x360"])
    cmd, xdo = game.cmd, game.xdo

    def shown(path):
        r = cmd("get " + path, must=False)
        return r.get("ok") and r.get("activeInHierarchy") and r.get("enabled", True)

    def captured():
        return cmd("peek PlayerControls.captured").get("value")

    def touch_hidden():
        return not cmd("peek PlayerControls.touchShown").get("value")

    def press(path, what):
        """Moves the real pointer onto the button and clicks the left mouse button."""
        cmd("wait 0.5")  # popups grow into place
        if not shown(path):
            fail(what + " is not on screen")
        x, y, w, h = cmd("get " + path)["window"]
        if captured():
            fail("the pointer is captured while " + what + " shows")
        xdo("mousemove", int(x + w / 2), int(y + h / 2))
        cmd("step 2")
        xdo("click", "1")
        cmd("step 3")

    def focus():
        xdo("search", "--sync", "--name", "Primeval Safari", "windowfocus", "--sync")
        xdo("mousemove", "10", "10")
        cmd("step 2")
        xdo("mousemove", "20", "20")  # the mouse is now the device in use
        cmd("step 2")

    def level(prefs, scene):
        for line in ["pref set " + p for p in prefs] + ["pref set OnBoarded int 1", "pref set Primeval_ControlsSeen int 1", "load " + scene, "step 5"]:
            cmd(line)

    # A daily mission: the level runs behind its START panel.
    level(["DailyMissionMode int 1", "LevelDailyMission int 1", "Gun int 6"], "jungle day")
    focus()
    start_mission = "DailyMissionLevels/DailyMissionLevels_0/missionCanvas/missionPanel/btnStartMission"
    if not touch_hidden():
        fail("touch buttons show to a mouse player behind the mission's START")
    press(start_mission, "the daily mission's START")
    if shown(start_mission):
        fail("a real click did not press the daily mission's START")
    cmd("step 30")
    if not captured():
        fail("the pointer is not captured once the mission plays")
    print("daily mission START pressed")

    # The pause panel (Escape, after the advert break), then its RESUME with the mouse.
    xdo("key", "Escape")
    cmd("step 3")
    if not touch_hidden():
        fail("touch buttons show to a mouse player behind the advert break")
    cmd("wait 2")  # the advert break, then the interstitial it shows
    cmd("ads close", must=False)
    cmd("step 3")
    if not shown("#PausePanel"):
        fail("Escape did not pause the mission: " + json.dumps(cmd("get #PausePanel")) + json.dumps(cmd("state")))
    if not touch_hidden():
        fail("touch buttons show to a mouse player behind the pause panel")
    press("#ResumeBtn", "the pause panel's RESUME")
    if shown("#PausePanel"):
        fail("a real click did not press RESUME")
    print("pause panel RESUME pressed")

    # Safari Escape: the flight's SKIP, then the briefing's START.
    level(["DailyMissionMode int 0", "SafariEscapeMode int 1", "LevelSafariEscape int 1"], "Safari Escape")
    focus()
    press("#btnSkip", "the flight's SKIP")
    if not cmd("peek CSCamLerp.forcedSkip")["value"]:
        fail("a real click did not press SKIP")
    cmd("wait 5")
    press("#btnStart", "the briefing's START")
    if shown("#btnStart"):
        fail("a real click did not press the briefing's START")
    print("flight SKIP and briefing START pressed")

    # An offer after the briefing: NO THANKS starts the level.
    level(["SafariEscapeMode int 0", "AdventureMode int 1", "LevelAdventure int 2", "Gun int 0"], "jungle night")
    focus()
    cmd("wait 2.2")
    press("#btnStart", "the briefing's START")
    offer = "rewarded_Video_Gun/frame/btnClose"
    cmd("wait 0.5")
    if not shown("rewarded_Video_Gun"):
        fail("no gun offer after the briefing")
    press(offer, "the offer's NO THANKS")
    if shown("rewarded_Video_Gun"):  # its canvas is switched off
        fail("a real click did not press NO THANKS")
    cmd("step 30")
    if not captured():
        fail("the pointer is not captured once the level plays")
    print("offer NO THANKS pressed")
    cmd("quit")
finally:
    if game:
        game.close()
    xvfb.terminate()
    xvfb.wait()
    shutil.rmtree(data, ignore_errors=True)
