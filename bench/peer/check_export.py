#!/usr/bin/env python3
"""Checks `stress_bench --export-peer DIR`: the scene file the Godot peer reads is complete and
consistent, and bad use of the flag fails clearly.  check_export.py STRESS_BENCH WORKDIR"""
import json
import os
import shutil
import subprocess
import sys

bench, work = sys.argv[1], sys.argv[2]
shutil.rmtree(work, ignore_errors=True)
os.makedirs(work)


def fail(why):
    print("FAIL:", why)
    sys.exit(1)


run = subprocess.run([bench, "--export-peer", os.path.join(work, "out")], capture_output=True, text=True)
if run.returncode != 0:
    fail(f"export exited {run.returncode}: {run.stderr}")
scene = json.load(open(os.path.join(work, "out", "stress_scene.json")))

terrain = scene["terrain"]
n = terrain["resolution"]
if len(terrain["heights"]) != n * n or terrain["origin"] != [-160, 0, -160] or terrain["cell"] != 2:
    fail("terrain is not the 320 m grid")
mesh = scene["navmesh"]
if len(mesh["polygons"]) < 100:
    fail(f"only {len(mesh['polygons'])} navigation polygons")
for poly in mesh["polygons"]:
    if len(poly) < 3 or not all(0 <= i < len(mesh["vertices"]) for i in poly):
        fail(f"bad polygon {poly}")
walkers = scene["creatures"]["walkers"]
chasers = [w for w in walkers if w["chaser"]]
if len(walkers) != 100 or len(chasers) != 30 or any(len(w["route"]) != 4 for w in walkers):
    fail("not 100 walkers with four-point routes, 30 of them chasing")
if any(w["speed"] != 5.5 for w in chasers) or any(w["speed"] != 2.5 for w in walkers if not w["chaser"]):
    fail("walker speeds")
flyers = scene["flyers"]["paths"]
if len(flyers) != 10 or any(len(f["points"]) != 8 or not f["closed"] for f in flyers):
    fail("not 10 closed flight paths")
if len(scene["jeep"]["route"]) != 6 or not scene["pathChecks"]:
    fail("jeep loop or path checks missing")

# Bad use: no folder, or a folder that cannot be made.
if subprocess.run([bench, "--export-peer"], capture_output=True).returncode != 2:
    fail("a missing folder is not a usage error")
blocker = os.path.join(work, "file")
open(blocker, "w").close()
bad = subprocess.run([bench, "--export-peer", os.path.join(blocker, "sub")], capture_output=True, text=True)
if bad.returncode != 1 or "cannot make" not in bad.stderr:
    fail(f"an impossible folder gave {bad.returncode}: {bad.stderr}")
print("ok")
