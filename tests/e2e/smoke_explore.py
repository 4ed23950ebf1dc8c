#!/usr/bin/env python3
# Exploratory companion of smoke_test.cpp: plays every authored level through the binary and
# tries to win it with different aim-and-fire players. Not part of the test suite.
#   tests/e2e/smoke_explore.py BINARY [smoke|win|winzones|wincorpse][fast] [CASE_INDEX]
# win: plain `aim` at each live creature; winzones: also walk its hit zones; wincorpse: as
# winzones, clearing bodies quickly (diagnostic); a "fast" suffix re-aims every 10 frames.
import json, math, subprocess, sys, tempfile

BIN = sys.argv[1]
WHAT = sys.argv[2] if len(sys.argv) > 2 else "smoke"
FAST = WHAT.endswith("fast")
WHAT = WHAT[:-4] if FAST else WHAT
CAMPAIGN = "DDDSESDNSESDDSESDSESDSESEDSEDE"
CODE = {"D": "jungle day", "N": "jungle night", "S": "jungle snow", "E": "jungle desert", "X": "Safari Escape"}
ALL = list(CODE.values())
LEVELS = [("CampaignMode", "LevelCampaign", n, CODE[CAMPAIGN[n - 1]]) for n in (1, 2, 3, 4, 5, 6, 30)] + [
    ("AdventureMode", "LevelAdventure", 1, "jungle day"),
    ("TrophyHuntMode", "LevelTrophyHunt", 1, "jungle day"),
    ("SafariMode", "LevelSafari", 1, "jungle desert"),
    ("AnimalHuntMode", "LevelAnimalHunt", 1, "jungle day"),
    ("SafariEscapeMode", "LevelSafariEscape", 1, "Safari Escape"),
    ("DailyMissionMode", "LevelDailyMission", 1, "jungle day"),
    ("DailyMissionModeMenu", "LevelDailyMissionMenu", 1, "jungle day"),
]


class Game:
    def __init__(self):
        self.dir = tempfile.mkdtemp(prefix="primeval-explore-")
        self.p = subprocess.Popen([BIN, "--headless", "--driver", "--seed", "11", "--data", self.dir],
                                  stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)
        self.sent = []

    def cmd(self, c):
        self.sent.append(c)
        self.p.stdin.write(c + "\n")
        self.p.stdin.flush()
        line = self.p.stdout.readline()
        if not line:
            raise RuntimeError("no reply to " + c)
        return json.loads(line)

    def close(self):
        try:
            self.cmd("quit")
        except Exception:
            pass
        self.p.stdin.close()
        return self.p.wait(timeout=30)


def setup(g, flag, key, n, scene, gun):
    out = [g.cmd(f"pref set {flag} int 1"), g.cmd(f"pref set {key} int {n}")]
    if gun is not None:
        out.append(g.cmd(f"pref set Gun int {gun}"))
    out.append(g.cmd(f"load {scene}"))
    return out


def smoke(flag, key, n, scene, gun):
    g = Game()
    probs = []
    for r in setup(g, flag, key, n, scene, gun):
        if not r.get("ok"):
            probs.append(("reply", r))
    g.cmd("step 600")
    s = g.cmd("state")
    if not s.get("ok"):
        probs.append(("state", s))
    else:
        if s.get("target") in (None, 0):
            probs.append(("target", s.get("target")))
        if not s.get("creatures"):
            probs.append(("no creatures",))
        for c in s.get("creatures", []):
            p = c["position"]
            if not all(math.isfinite(v) for v in p) or p[1] < -20:
                probs.append(("creature pos", c["path"], p))
        if not s.get("player"):
            probs.append(("no player",))
        else:
            p = s["player"]["position"]
            if not all(math.isfinite(v) for v in p) or p[1] < -20:
                probs.append(("player pos", p))
    lg = g.cmd("log 200")
    errs = [l for l in lg.get("lines", []) if "error" in str(l).lower()]
    if errs:
        probs.append(("log", errs[:5]))
    rc = g.close()
    if rc != 0:
        probs.append(("rc", rc))
    summary = dict(scene=s.get("scene"), target=s.get("target"), n=len(s.get("creatures", [])),
                   gun=(s.get("gun") or {}).get("number"), player=(s.get("player") or {}).get("position"),
                   kinds=[c["kind"] for c in s.get("creatures", [])], ys=[round(c["position"][1], 1) for c in s.get("creatures", [])])
    return probs, summary


ZONES = ["", "/Neck", "/Body", "/Head", "/Legs", "/Tail"]


def win(flag, key, n, scene, gun, budget_s=240, zones=True, short_corpse=False):
    g = Game()
    setup(g, flag, key, n, scene, gun)
    g.cmd("step 60")
    t = 0.0
    last = None
    notes = set()
    turn = 0
    while t < budget_s:
        s = g.cmd("state")
        if s.get("scene") == "GameCompleteScene":
            st = g.cmd("peek GameCompleteManager.state").get("value")
            g.close()
            return ("WON" if st == 0 else "LOST(state=%s)" % st), t, last, sorted(notes)
        live = [c for c in s.get("creatures", []) if not c["die"]]
        last = dict(dino=s.get("dinoCount"), target=s.get("target"), live=[c["kind"] for c in live],
                    hp=(s.get("player") or {}).get("hp"), timer=s.get("timer"), ammo=(s.get("gun") or {}).get("ammo"))
        if not live:
            g.cmd("step 60"); t += 1; continue
        names = [c["path"] for c in s.get("creatures", [])]
        c = live[turn % len(live)]
        turn += 1
        if names.count(c["path"]) > 1:
            # The first root of that name may be a corpse: the driver cannot tell same-named
            # creatures apart, so this aims at whichever comes first.
            notes.add("duplicate name " + c["path"])
            path = c["path"]
        else:
            path = "#" + c["path"] if c["path"] == c["kind"] else c["path"]
        if zones:
            # The plain aim point can miss a standing creature; walk the hit zones too.
            zone = ZONES[(turn // max(1, len(live))) % len(ZONES)]
            path = (c["path"] if path.startswith("#") or not zone else path) + zone if zone else path
        if short_corpse:
            # Diagnostic only: the driver reaches just the first of same-named creatures, so
            # clear corpses quickly to let it reach the next one.
            g.cmd("poke CharacterDamage.bodyStayTime 0.3")
        r = g.cmd("aim " + path)
        if not r.get("ok"):
            notes.add("aim %s: %s" % (path, r.get("error")))
        if FAST:
            # Re-aim every few frames and keep the trigger down: the best a quick player can do.
            g.cmd("input down Fire1")
            for _ in range(6):
                g.cmd("aim " + path)
                g.cmd("step 10")
            g.cmd("input up Fire1")
            g.cmd("step 1")
        else:
            g.cmd("input down Fire1")
            g.cmd("step 30")
            g.cmd("input up Fire1")
            g.cmd("step 30")
        t += 1.0
    g.close()
    return "BUDGET", t, last, sorted(notes)


if __name__ == "__main__":
    only = int(sys.argv[3]) if len(sys.argv) > 3 else None
    combos = []
    for flag, key, n, scene in LEVELS:
        scenes = ALL if (flag == "CampaignMode" and n == 1) else [scene]
        for sc in scenes:
            for gun in (6, 0):
                combos.append((flag, key, n, sc, gun))
    for i, (flag, key, n, sc, gun) in enumerate(combos):
        if only is None or i == only:
                if WHAT == "smoke":
                    probs, summ = smoke(flag, key, n, sc, gun)
                    print(flag, n, sc, gun, "OK" if not probs else probs, summ, flush=True)
                else:
                    print(flag, n, sc, gun, win(flag, key, n, sc, gun, zones=(WHAT != "win"), short_corpse=(WHAT == "wincorpse")), flush=True)
