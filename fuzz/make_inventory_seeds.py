#!/usr/bin/env python3
"""Writes the seed corpus of fuzz_inventory: inventory files like the game saves, plus a few
damaged ones. Run from anywhere; it writes fuzz/corpus/inventory/."""
import json
import pathlib
import struct

root = pathlib.Path(__file__).resolve().parent.parent
out = root / "fuzz" / "corpus" / "inventory"
out.mkdir(parents=True, exist_ok=True)

HEADER = bytes([0x00]) + struct.pack("<iiii", 1, -1, 1, 0)


def length(n):
    b = bytearray()
    while True:
        byte = n & 0x7F
        n >>= 7
        b.append(byte | (0x80 if n else 0))
        if not n:
            return bytes(b)


def record(text):
    raw = text.encode("utf-8") if isinstance(text, str) else text
    return HEADER + bytes([0x06]) + struct.pack("<i", 1) + length(len(raw)) + raw + bytes([0x0B])


def saved_form(content_file):
    """The JSON the game writes for a shipped inventory: inventory fields only, compact."""
    data = json.loads((root / "content" / "arsenal" / content_file).read_text())
    guns = []
    for g in data["weaponData"]:
        skins = [{k: s[k] for k in ("name", "isUsed", "isLocked", "price")} for s in g["skins"]]
        guns.append({"name": g["name"], "isUsed": g["isUsed"], "isLocked": g["isLocked"], "price": g["price"],
                     "skins": skins})
    return {"weaponData": guns, "reward_Achieved": data["reward_Achieved"]}


def compact(obj):
    return json.dumps(obj, ensure_ascii=False, separators=(",", ":"))


sniper = saved_form("sniper_rifles.json")
other = saved_form("other_guns.json")
bought = json.loads(compact(sniper))
bought["weaponData"][3]["isLocked"] = False
bought["weaponData"][0]["isUsed"] = False
bought["weaponData"][3]["isUsed"] = True
bought["reward_Achieved"] = True
no_reward = {"weaponData": other["weaponData"][:2]}
big = {"weaponData": sniper["weaponData"] * 10, "reward_Achieved": False}  # over 16383 bytes

seeds = {
    "sniper_rifles": record(compact(sniper)),
    "other_guns": record(compact(other)),
    "bought_rifle": record(compact(bought)),
    "no_reward_achieved": record(compact(no_reward)),
    "chinese_name": record(compact({"weaponData": [{"name": "霸王龙", "skins": [{"name": "经典款"}]}]})),
    "empty_object": record("{}"),
    "large": record(compact(big)),
    "truncated": record(compact(other))[:60],
    "not_json": record('{"weaponData":[{"name":"M24",'),
    "wrong_type": record('{"weaponData":[{"price":"1000"}]}'),
    "primitive_record": HEADER + bytes([0x08, 0x01, 0, 0, 0, 0x08]) + bytes([0x0B]),
    "huge_length": HEADER + bytes([0x06, 0x01, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x07]) + b"{}" + bytes([0x0B]),
}
for name, data in seeds.items():
    (out / name).write_bytes(data)
print(f"{len(seeds)} seeds in {out}")
