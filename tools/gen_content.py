#!/usr/bin/env python3
"""Writes the game's tables, per-level stat assets and stage templates under data/.

Every number a designer tunes lives in the tables at the top of this file: one row per fighter
(feel, palette, prices) and one per AI profile. Run it again after a change and commit the output:

    python3 tools/gen_content.py            # writes into ./data
    python3 tools/gen_content.py OUT_DIR    # writes somewhere else (tests)
"""
import json
import os
import sys

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "data")

# ---------------------------------------------------------------------------------------------
# The roster. Feel multipliers are relative to a balanced fighter (1.0):
#   hp: health, spd: flight speed, dmg: damage, ki: energy pool, cost: energy costs, tempo: how
#   quickly the moves come out (higher = shorter timings), pitch: voice of the fighter's sounds.
# Each level entry: (name suffix, hair colour, aura colour = kiColor).
# ---------------------------------------------------------------------------------------------
FIGHTERS = [
    dict(id="kairen", name="KAIREN", price=0, type="VESKE", ai=1,
         hp=1.0, spd=1.0, dmg=1.0, ki=1.0, cost=1.0, tempo=1.0, pitch=1.0,
         levels=[("", "#3b2418", "#6fc3ff"), (" BLAZE", "#ff8a3d", "#ffb347"), (" ZENITH", "#eef2ff", "#b9c7ff")]),
    dict(id="sora", name="SORA VEX", price=-1, type="VESKE", ai=1,
         hp=0.86, spd=1.22, dmg=0.9, ki=1.0, cost=0.9, tempo=1.15, pitch=1.12,
         levels=[("", "#e2e8f0", "#b8f7ff"), (" STORM", "#a5f3fc", "#67e8f9")]),
    dict(id="grundal", name="GRUNDAL", price=1500, type="VESKE", ai=2,
         hp=1.35, spd=0.82, dmg=1.22, ki=1.0, cost=1.1, tempo=0.85, pitch=0.82,
         levels=[("", "#3b2f2a", "#ff9b54"), (" IRONHIDE", "#ffb86b", "#ff7a2f")]),
    dict(id="lyssa", name="LYSSA", price=3000, type="VESKE", ai=2,
         hp=0.92, spd=1.1, dmg=1.0, ki=1.2, cost=0.85, tempo=1.08, pitch=1.18,
         levels=[("", "#d9467a", "#ff8fd0"), (" BLOOM", "#ff9ad5", "#ffb3e6"), (" SOLSTICE", "#fff0a8", "#ffe6f5")]),
    dict(id="tolmir", name="TOLMIR", price=3, type="DIRECT_ADS", ai=2,
         hp=1.05, spd=1.0, dmg=1.05, ki=1.0, cost=1.0, tempo=1.0, pitch=0.95,
         levels=[("", "#1c1c24", "#8ab4ff"), (" RISEN", "#ffcf40", "#ffd966")]),
    dict(id="orvent", name="ORVENT 17", price=5, type="DIRECT_ADS", ai=3,
         hp=1.12, spd=0.95, dmg=1.0, ki=1.3, cost=0.8, tempo=0.95, pitch=0.9,
         levels=[("", "#111827", "#9dff7a"), (" OVERDRIVE", "#2b2b2b", "#5cff5c")]),
    dict(id="tolmirgold", name="TOLMIR GOLD", price=8, type="DIRECT_ADS", ai=3,
         hp=1.15, spd=1.08, dmg=1.2, ki=1.1, cost=0.95, tempo=1.05, pitch=0.95,
         levels=[("", "#ffd23f", "#ffe680")]),
    dict(id="morvak", name="BLUE MORVAK", price=10, type="DIRECT_ADS", ai=3,
         hp=1.2, spd=0.9, dmg=1.15, ki=1.0, cost=1.05, tempo=0.92, pitch=0.86,
         levels=[("", "#1e3a8a", "#5b8cff"), (" ABYSS", "#60a5fa", "#3b82f6")]),
    dict(id="zephra", name="ZEPHRA", price=60, type="DIAMOND", ai=3,
         hp=0.95, spd=1.15, dmg=1.1, ki=1.15, cost=0.9, tempo=1.12, pitch=1.1,
         levels=[("", "#4c1d95", "#c084fc"), (" ECLIPSE", "#e9d5ff", "#d8b4fe"), (" NOVA", "#ffffff", "#f0abfc")]),
    dict(id="khorvash", name="KHORVASH", price=15, type="ADS", ai=3,
         hp=1.25, spd=0.88, dmg=1.18, ki=1.0, cost=1.0, tempo=0.9, pitch=0.8,
         levels=[("", "#7f1d1d", "#ff5a4a"), (" WARLORD", "#ff8a6b", "#ff3b2f")]),
    dict(id="boss15", name="Boss15", price=-1, type="NOEL_GIFT", ai=3,
         hp=1.3, spd=1.0, dmg=1.2, ki=1.2, cost=0.9, tempo=1.0, pitch=0.88,
         levels=[("", "#f8fafc", "#ff4d6d"), (" JUBILEE", "#ffffff", "#7cffb2")]),
    dict(id="nyxen", name="NYXEN", price=6000, type="VESKE", ai=3,
         hp=1.0, spd=1.05, dmg=1.12, ki=1.1, cost=0.95, tempo=1.05, pitch=1.05,
         levels=[("", "#0f172a", "#38bdf8"), (" UMBRA", "#94a3b8", "#22d3ee"), (" VOID", "#e0f2fe", "#a5b4fc")]),
    dict(id="ashka", name="ASHKA", price=0, type="COMMING_SOON", ai=2,
         hp=1.0, spd=1.0, dmg=1.0, ki=1.0, cost=1.0, tempo=1.0, pitch=1.05,
         levels=[("", "#b45309", "#fbbf24")]),
    dict(id="vortem", name="VORTEM", price=0, type="COMMING_SOON", ai=2,
         hp=1.1, spd=0.95, dmg=1.05, ki=1.0, cost=1.0, tempo=0.95, pitch=0.9,
         levels=[("", "#064e3b", "#34d399")]),
]

# The effect templates the stat assets name (made with the fighter visuals).
FX = dict(
    spark="Effects/HitSpark", sparkBig="Effects/HitSparkBig", blast="Effects/KiBlast",
    muzzle="Effects/KiMuzzle", counterKi="Effects/CounterKi", beam="Effects/Havoran",
    chargeBall="Effects/ChargeBall", ultAura="Effects/UltimateAura",
)

SOUND_INDICES = ["TELEPORT", "KI_CHARGE_START", "KI_CHARGE_LOOP", "JUMP", "ATK_1", "ATK_2", "ATK_3",
                 "HIT_1", "HIT_2", "HIT_3", "HIT_4", "HIT_5", "NORMAL_SKILL", "FINAL_SKILL_CHARGE",
                 "FINAL_SKILL_LAUNCH", "TRANSFORM", "COUNTER", "GROUND_SMASH"]
# Loudness trims per sound on top of the clips' common level: loops sit under the action.
SOUND_VOLUME = {"KI_CHARGE_LOOP": 0.5, "FINAL_SKILL_CHARGE": 0.65, "JUMP": 0.55, "GROUND_SMASH": 0.8,
                "HIT_4": 0.85, "HIT_5": 0.9, "FINAL_SKILL_LAUNCH": 0.9}


def r2(x):
    return round(float(x), 3)


def hexc(h, a=1.0):
    """'#rrggbb' -> [r, g, b, a] in 0..1."""
    h = h.lstrip("#")
    return [r2(int(h[i:i + 2], 16) / 255.0) for i in (0, 2, 4)] + [r2(a)]


def hit(index, kind, direction, dame, fx, sound, push, friction, stun, move, counter, brk):
    return {"index": index, "hitType": kind, "hitDirection": direction, "dame": int(round(dame)),
            "hitFx": fx, "hitSound": sound, "pushForce": r2(push), "friction": r2(friction),
            "stunTime": r2(stun), "moveTime": r2(move), "canCounter": counter, "canBreakBlock": brk}


def level_asset(f, lv):
    """One power level of fighter f. Each level is stronger: more health, harder hits, faster."""
    suffix, _hair, aura = f["levels"][lv]
    g = 1.0 + 0.16 * lv            # health and damage growth per level
    s = f["spd"] * (1.0 + 0.07 * lv)
    t = f["tempo"] * (1.0 + 0.04 * lv)  # timings shrink a little with power
    d = f["dmg"] * g
    c = f["cost"]

    def tt(x):
        return r2(x / t)

    atk = []
    for i, (spd, snd, move, end, change) in enumerate([
            (260, "ATK_1", 0.12, 0.42, 0.22), (240, "ATK_2", 0.12, 0.42, 0.22),
            (280, "ATK_1", 0.14, 0.45, 0.24), (340, "ATK_3", 0.16, 0.6, 0.34)]):
        atk.append({"spdMax": r2(spd * s), "atkSound": snd, "friction": r2(1500 * s), "moveTime": tt(move),
                    "endTime": tt(end), "changeTime": tt(change)})

    hits = [
        hit("ATK_COMBO_1", "Normal", "Horizontal", 22 * d, FX["spark"], "HIT_1", 140, 6, 0.27, 0.15, True, False),
        hit("ATK_COMBO_2", "Normal", "Vertical", 24 * d, FX["spark"], "HIT_2", 140, 6, 0.27, 0.15, True, False),
        hit("ATK_COMBO_3", "Normal", "Horizontal", 28 * d, FX["spark"], "HIT_1", 160, 6, 0.3, 0.18, True, False),
        hit("ATK_COMBO_4", "Hard", "Horizontal", 45 * d, FX["sparkBig"], "HIT_4", 720, 3, 0.9, 0.45, True, False),
        hit("NORMAL_MOVE", "Normal", "Horizontal", 30 * d, FX["spark"], "HIT_2", 220, 5, 0.4, 0.15, False, False),
        hit("ULTIMATE_MOVE_1", "Normal", "Horizontal", 18 * d, FX["spark"], "HIT_2", 80, 4, 0.4, 0.12, False, False),
        hit("ULTIMATE_MOVE_0", "Hard", "Horizontal", 140 * d, FX["sparkBig"], "HIT_5", 950, 2.5, 1.3, 0.6, False, True),
        hit("SUPER_ATK_1", "Hard", "Vertical", 70 * d, FX["sparkBig"], "HIT_4", 820, 3, 1.0, 0.5, False, False),
        hit("SUPER_ATK_2", "Hard", "Horizontal", 70 * d, FX["sparkBig"], "HIT_4", 820, 3, 1.0, 0.5, False, False),
        hit("SUPER_ATK_PUSH", "Normal", "None", 12 * d, FX["spark"], "HIT_3", 0, 0, 0.35, 0, False, False),
        hit("DASH_ATK", "Broken", "Horizontal", 38 * d, FX["sparkBig"], "HIT_4", 380, 4, 0.6, 0.25, True, True),
        hit("COUNTER", "Hard", "Horizontal", 60 * d, FX["sparkBig"], "HIT_5", 700, 3, 1.0, 0.45, False, True),
        hit("COUNTER_ATK", "Normal", "Horizontal", 26 * d, FX["spark"], "HIT_2", 200, 5, 0.45, 0.15, False, False),
        hit("ULTIMATE_MOVE_LOSE", "Hard", "Horizontal", 120 * d, FX["sparkBig"], "HIT_5", 900, 2.5, 1.3, 0.6, False, True),
    ]

    sounds = []
    for name in SOUND_INDICES:
        sounds.append({"soundIndex": name, "clip": "Audio/Sfx/" + name,
                       "volume": r2(SOUND_VOLUME.get(name, 0.75)),
                       # a higher level sounds a touch deeper and heavier
                       "pitch": r2(f["pitch"] * (1.0 - 0.03 * lv)),
                       "isLoop": name == "KI_CHARGE_LOOP"})

    ghost = hexc(aura, 0.45)
    maxKI = r2(100 * f["ki"])
    return {
        "fighterName": f["name"] + suffix,
        "animatorController": "%s_%d" % (f["id"], lv),
        "maxHP": int(round(1000 * f["hp"] * g / 10.0)) * 10,
        "def": int(round(10 * f["hp"] * g)),
        "maxKI": maxKI,
        "moveSpd": [r2(260 * s), r2(190 * s)],
        "kiColor": hexc(aura, 1.0),
        "ghostColor": ghost,
        "normalMoveData": {
            "projectile": {"objectTemplate": FX["blast"], "timeCreate": tt(0.18), "offset": [44, 18, 0],
                           "isAutoDestroy": True},
            "particleFx": {"objectTemplate": FX["muzzle"], "timeCreate": tt(0.14), "offset": [44, 18, 0],
                           "isAutoDestroy": True},
            "endTime": tt(0.42), "kiCost": r2(8 * c)},
        "ultimateMoveData": {
            "projectile": {"objectTemplate": FX["beam"], "timeCreate": 1.25, "offset": [48, 12, 0],
                           "isAutoDestroy": False},
            "prepareFx": [{"objectTemplate": FX["chargeBall"], "timeCreate": 0.1, "offset": [-30, 4, 0],
                           "isAutoDestroy": False}],
            "auraFx": [{"objectTemplate": FX["ultAura"], "timeCreate": 0.0, "offset": [0, 0, 0],
                        "isAutoDestroy": False}],
            "endTime": 3.7, "chargeEnergyTime": 1.2, "pushSpeed": r2(38 * (1 + 0.1 * lv)),
            "kiCost": r2(min(maxKI, 60 * c))},
        "superMoveData": {"pushSound": "TELEPORT", "atkSound": "ATK_3", "moveTime": tt(0.45),
                          "endMoveTime": tt(0.7), "endAtkTime": tt(0.6), "spdMax": r2(1150 * s), "friction": 3},
        "chargeEnergyData": {"recoverySpd": r2(32 * f["ki"] * (1 + 0.1 * lv)), "waitTime": 0.3,
                             "tranformTime": 1.5},
        "atkData": atk,
        "counterStateData": {
            "spd": r2(320 * s), "moveTime": tt(0.15), "friction": 0.85, "endTime": tt(0.6),
            "counterTime": tt(0.7),
            "projectile": [{"objectTemplate": FX["counterKi"], "timeCreate": tt(0.25), "offset": [40, 14, 0],
                            "isAutoDestroy": True}],
            "particleFx": [{"objectTemplate": FX["muzzle"], "timeCreate": tt(0.22), "offset": [40, 14, 0],
                            "isAutoDestroy": True}]},
        "dashStateData": {"waitTime": tt(0.15), "changeTime": tt(0.38), "endTime": tt(0.62), "kiCost": r2(10 * c)},
        "hitDataList": hits,
        "soundData": sounds,
    }


def fighter_table():
    records = []
    for f in FIGHTERS:
        records.append({
            "name": f["name"], "skin_name": f["id"] + "_0", "image": f["id"],
            "level_data": ",".join("%s_%d" % (f["id"], lv) for lv in range(len(f["levels"]))),
            "ai_level": f["ai"], "unlock_price": f["price"], "price_type": f["type"]})
    return {"primaryKeyName": "name", "records": records}


# ---------------------------------------------------------------------------------------------
# AI profiles: two or three per difficulty. EASY reacts rarely, walks in slowly and waits before
# it strikes; HELL blocks, counters and chains dashes most of the time with almost no delay.
# ---------------------------------------------------------------------------------------------
def ai_profile(pid, diff, base, **over):
    p = dict(base)
    p.update(over)
    p["id"] = pid
    p["diffcult"] = diff
    return p


AI_BASE = [
    # EASY
    dict(melee_range=70, defend_move_range=100, strong_atk_range=110, defend_rate=8, counter_atk_rate=5,
         counter_strong_atk_rate=5, counter_counter_rate=5, counter_block_rate=5, block_counter_rate=10,
         melee_rate=12, atk_combo_rate=70, atk_strong_rate=20, counter_tate=5, stop_atk_rate=70,
         dash_counter_rate=0, dash_atk_combo_rate=5, dash_atk_strong_rate=5, dash_atk_counter_rate=5,
         normal_skill_rate=5, super_skill_rate=3, charge_rate=35, transorm_rate=5, action_delay=0.5),
    # MEDIUM
    dict(melee_range=72, defend_move_range=120, strong_atk_range=130, defend_rate=24, counter_atk_rate=16,
         counter_strong_atk_rate=15, counter_counter_rate=12, counter_block_rate=12, block_counter_rate=20,
         melee_rate=45, atk_combo_rate=60, atk_strong_rate=25, counter_tate=15, stop_atk_rate=35,
         dash_counter_rate=10, dash_atk_combo_rate=20, dash_atk_strong_rate=20, dash_atk_counter_rate=15,
         normal_skill_rate=10, super_skill_rate=5, charge_rate=30, transorm_rate=12, action_delay=0.26),
    # HARD
    dict(melee_range=75, defend_move_range=140, strong_atk_range=150, defend_rate=55, counter_atk_rate=48,
         counter_strong_atk_rate=35, counter_counter_rate=30, counter_block_rate=30, block_counter_rate=45,
         melee_rate=68, atk_combo_rate=55, atk_strong_rate=25, counter_tate=30, stop_atk_rate=15,
         dash_counter_rate=30, dash_atk_combo_rate=40, dash_atk_strong_rate=40, dash_atk_counter_rate=35,
         normal_skill_rate=32, super_skill_rate=12, charge_rate=25, transorm_rate=25, action_delay=0.12),
    # HELL
    dict(melee_range=78, defend_move_range=160, strong_atk_range=170, defend_rate=66, counter_atk_rate=54,
         counter_strong_atk_rate=55, counter_counter_rate=50, counter_block_rate=45, block_counter_rate=58,
         melee_rate=74, atk_combo_rate=50, atk_strong_rate=28, counter_tate=50, stop_atk_rate=8,
         dash_counter_rate=55, dash_atk_combo_rate=65, dash_atk_strong_rate=60, dash_atk_counter_rate=55,
         normal_skill_rate=35, super_skill_rate=14, charge_rate=20, transorm_rate=45, action_delay=0.1),
]


def ai_table():
    recs = []
    for diff, base in enumerate(AI_BASE):
        pid = 1 + diff * 10
        # a brawler that prefers melee, and a zoner that keeps its distance and fires
        recs.append(ai_profile(pid, diff, base))
        recs.append(ai_profile(pid + 1, diff, base,
                               melee_rate=max(10, base["melee_rate"] - 15),
                               normal_skill_rate=min(90, base["normal_skill_rate"] + 15),
                               super_skill_rate=min(60, base["super_skill_rate"] + 6),
                               atk_combo_rate=base["atk_combo_rate"] - 10,
                               atk_strong_rate=base["atk_strong_rate"] + 10))
        if diff >= 2:  # a counter-puncher on the hard levels
            recs.append(ai_profile(pid + 2, diff, base,
                                   counter_atk_rate=min(90, base["counter_atk_rate"] + 15),
                                   block_counter_rate=min(90, base["block_counter_rate"] + 15),
                                   atk_combo_rate=35, atk_strong_rate=25,
                                   action_delay=r2(base["action_delay"] * 0.8)))
    for r in recs:
        r["action_delay"] = r2(r["action_delay"])
    order = ["id", "diffcult", "melee_range", "defend_move_range", "strong_atk_range", "defend_rate",
             "counter_atk_rate", "counter_strong_atk_rate", "counter_counter_rate", "counter_block_rate",
             "block_counter_rate", "melee_rate", "atk_combo_rate", "atk_strong_rate", "counter_tate",
             "stop_atk_rate", "dash_counter_rate", "dash_atk_combo_rate", "dash_atk_strong_rate",
             "dash_atk_counter_rate", "normal_skill_rate", "super_skill_rate", "charge_rate", "transorm_rate",
             "action_delay"]
    return {"primaryKeyName": "id", "records": [{k: r[k] for k in order} for r in recs]}


MODES = [
    ("ARCADE", "kairen", 60, "One fight against a random opponent on a random stage. Win to earn Vesk."),
    ("VERSUS", "lyssa", 50, "Pick your opponent and the stage. One fight, winner takes the Vesk."),
    ("SURVIVAL", "grundal", 80,
     "Five opponents in a row, no rest between them. Your health carries over. The further you go, the more you earn."),
    ("TRAINING", "sora", 0, "Practice against an opponent of your choice. Nobody takes damage and nothing is at stake."),
]
DIFF_NAMES = ["EASY", "MEDIUM", "HARD", "HELL"]
DIFF_REWARD = [1.0, 1.6, 2.5, 4.0]
DIFF_RULE = ["Opponents are slow to react.", "Opponents block and strike back now and then.",
             "Opponents read your attacks and punish mistakes.",
             "Opponents have more health and hit harder when you are hit. Only for masters."]


def mode_table():
    recs = []
    for diff in range(4):
        for mode, (name, trainer, reward, rule) in enumerate(MODES):
            recs.append({"id": mode + 4 * diff, "name": name,
                         "reward": int(round(reward * DIFF_REWARD[diff] / 5.0)) * 5,
                         "limit_time": 0 if mode == 3 else 99, "trainer_img": trainer,
                         "rule": rule + " " + DIFF_RULE[diff], "difficult": diff})
    recs.sort(key=lambda r: r["id"])
    return {"primaryKeyName": "id", "records": recs}


def mission_table():
    return {"primaryKeyName": "id", "records": [
        {"id": 1, "desciption": "Fight 3 VERSUS matches", "target": 3, "reward": 60, "reward_type": "VESKE"},
        {"id": 2, "desciption": "Fight 3 ARCADE matches", "target": 3, "reward": 80, "reward_type": "VESKE"},
        {"id": 3, "desciption": "Take on 2 SURVIVAL runs", "target": 2, "reward": 120, "reward_type": "VESKE"},
        {"id": 4, "desciption": "Watch 3 videos", "target": 3, "reward": 5, "reward_type": "DIAMOND"},
        {"id": 5, "desciption": "Complete 4 daily missions", "target": 4, "reward": 10, "reward_type": "DIAMOND"},
    ]}


# ---------------------------------------------------------------------------------------------
# Stages: a rectangle of about 2400 x 1300 world units and a layered sky drawn with world shapes.
# The fighters' feet rest on `ground`; the spawn markers hold the body centres.
# ---------------------------------------------------------------------------------------------
LEFT, RIGHT, GROUND, SKY = -1150.0, 1150.0, -420.0, 820.0
W = 4400  # drawn width: wider than the widest view, which may reach past the stage beside the controls


def sprite(name, shape, pos, size, color, order, color2=None, additive=False, points=None, radius=None,
           scroll=None):
    """scroll: (component, speed) of a drifting layer, "Parallax" or "ScrollTexture"; speeds are in
    drawn widths per second, and the shape wraps around within the drawn width."""
    c = {"type": "SpriteRenderer", "shape": shape, "size": [r2(size[0]), r2(size[1])], "color": color,
         "sortingOrder": order}
    if color2 is not None:
        c["color2"] = color2
    if additive:
        c["additive"] = True
    if points is not None:
        c["points"] = [[r2(x), r2(y)] for x, y in points]
    if radius is not None:
        c["cornerRadius"] = radius
    comps = [c]
    if scroll is not None:
        kind, speed = scroll
        c["scrollWrap"] = W
        comps.append({"type": kind, ("speed" if kind == "Parallax" else "scrollSpeed"): speed})
    return {"name": name, "position": [r2(pos[0]), r2(pos[1]), 0], "components": comps}


class Rng:
    """A small deterministic generator so the stages look the same on every run of the tool."""

    def __init__(self, seed):
        self.s = seed & 0xFFFFFFFF

    def next(self):
        self.s = (1103515245 * self.s + 12345) & 0x7FFFFFFF
        return self.s / float(0x7FFFFFFF)

    def uni(self, a, b):
        return a + (b - a) * self.next()


def mountains(prefix, rng, count, base_y, hmin, hmax, wmin, wmax, color, order, jag=False):
    out = []
    x = -W / 2
    i = 0
    while x < W / 2 and i < count:
        w = rng.uni(wmin, wmax)
        h = rng.uni(hmin, hmax)
        cx = x + w / 2
        if jag:  # spires: narrow tops
            pts = [(-w / 2, 0), (w / 2, 0), (w * 0.08, h), (-w * 0.1, h * 0.92)]
        else:
            peak = rng.uni(-0.2, 0.2) * w
            pts = [(-w / 2, 0), (w / 2, 0), (peak + w * 0.06, h), (peak - w * 0.06, h * 0.97)]
        out.append(sprite("%s%d" % (prefix, i), "Polygon", (cx, base_y), (w, h), color, order, points=pts))
        x += w * rng.uni(0.45, 0.8)
        i += 1
    return out


def clouds(prefix, rng, count, ymin, ymax, color, order, scale=1.0, additive=False, drift=("Parallax", 0.003)):
    out = []
    for i in range(count):
        cx = rng.uni(-W / 2, W / 2)
        cy = rng.uni(ymin, ymax)
        w = rng.uni(260, 520) * scale
        for k in range(3):  # three overlapping puffs make one cloud
            ox = (k - 1) * w * 0.3
            oy = (abs(k - 1) * -0.12 + 0.06) * w * 0.25
            out.append(sprite("%s%d_%d" % (prefix, i, k), "Ellipse", (cx + ox, cy + oy),
                              (w * (0.55 if k != 1 else 0.7), w * (0.22 if k != 1 else 0.3)), color, order,
                              additive=additive, scroll=drift))
    return out


def stars(rng, count, ymin, ymax, order):
    out = []
    for i in range(count):
        s = rng.uni(3, 8)
        a = rng.uni(0.4, 1.0)
        out.append(sprite("Star%d" % i, "Ellipse", (rng.uni(-W / 2, W / 2), rng.uni(ymin, ymax)), (s, s),
                          [1, 1, 0.95, r2(a)], order, additive=True, scroll=("Parallax", 0.0008)))
    return out


def glow_disc(name, pos, size, color, glow, order):
    """A sun or moon: the disc and two additive halos."""
    return [
        sprite(name + "Halo2", "Ellipse", pos, (size * 3.2, size * 3.2), glow[:3] + [0.12], order, additive=True),
        sprite(name + "Halo1", "Ellipse", pos, (size * 1.8, size * 1.8), glow[:3] + [0.25], order, additive=True),
        sprite(name, "Ellipse", pos, (size, size), color, order + 1),
    ]


def ground_layers(top, bottom, edge, detail, rng, order=-20):
    g = GROUND
    out = bands("Ground", g - 700, 1400, top, bottom, order, 12)
    out.append(sprite("GroundEdge", "Rect", (0, g - 3), (W, 6), edge, order + 1))
    for i in range(26):
        w = rng.uni(30, 140)
        out.append(sprite("Rock%d" % i, "Ellipse", (rng.uni(-W / 2, W / 2), g - rng.uni(40, 330)),
                          (w, w * rng.uni(0.25, 0.45)), detail, order + 1))
    return out


def stage(asset, display, seed, build):
    rng = Rng(seed)
    children = build(rng)
    children += [
        {"name": "P1Spawn", "position": [-260, GROUND + 62, 0], "components": []},
        {"name": "P2Spawn", "position": [260, GROUND + 62, 0], "components": []},
    ]
    return asset, display, {
        "name": asset, "tag": "MAP", "position": [0, 0, 0],
        "components": [{"type": "MapInfo", "left": LEFT, "right": RIGHT, "sky": SKY, "ground": GROUND,
                        "p1SpawmPoint": "P1Spawn", "p2SpawmPoint": "P2Spawn"}],
        "children": children}


def bands(name, center_y, height, top, bottom, order, count=18, additive=False):
    """A vertical blend drawn as flat bands: the stylised look of the skies and haze."""
    out = []
    h = height / float(count)
    y_top = center_y + height / 2.0
    for i in range(count):
        u = i / float(count - 1)
        col = [r2(a + (b - a) * u) for a, b in zip(top, bottom)]
        out.append(sprite("%s%d" % (name, i), "Rect", (0, y_top - h * (i + 0.5)), (W, h + 1), col, order,
                          additive=additive))
    return out


def sky_band(top, bottom, order=-100):
    # the zenith down to the horizon, a little below the floor so no gap shows behind the hills
    return bands("Sky", (SKY + 450 + GROUND - 100) / 2.0, SKY + 450 - (GROUND - 100), top, bottom, order, 28)


def dawn(rng):
    out = sky_band([0.22, 0.18, 0.42, 1], [1.0, 0.62, 0.42, 1])
    out += glow_disc("Sun", (380, GROUND + 300), 200, [1, 0.93, 0.75, 1], [1, 0.7, 0.4], -95)
    out += clouds("Cloud", rng, 9, GROUND + 500, SKY + 200, [1, 0.78, 0.7, 0.55], -90)
    out += mountains("FarPeak", rng, 14, GROUND + 20, 170, 330, 380, 640, [0.45, 0.3, 0.5, 1], -80)
    out += mountains("NearPeak", rng, 14, GROUND - 10, 80, 170, 300, 560, [0.3, 0.2, 0.33, 1], -70)
    out += bands("Haze", GROUND + 90, 200, [1, 0.7, 0.5, 0], [1, 0.75, 0.55, 0.35], -60, 6)
    out += ground_layers([0.42, 0.5, 0.28, 1], [0.2, 0.24, 0.14, 1], [0.7, 0.8, 0.45, 1],
                         [0.3, 0.36, 0.2, 1], rng)
    return out


def azure(rng):
    out = sky_band([0.1, 0.35, 0.8, 1], [0.65, 0.85, 1.0, 1])
    out += glow_disc("Sun", (-520, SKY - 60), 150, [1, 1, 0.92, 1], [1, 1, 0.8], -95)
    out += clouds("HighCloud", rng, 10, GROUND + 650, SKY + 250, [1, 1, 1, 0.85], -90)
    out += mountains("Mesa", rng, 12, GROUND + 10, 140, 260, 420, 700, [0.55, 0.62, 0.78, 1], -80)
    out += clouds("LowCloud", rng, 6, GROUND + 200, GROUND + 380, [1, 1, 1, 0.6], -65, scale=0.8,
                  drift=("ScrollTexture", 0.006))
    out += mountains("Rock", rng, 12, GROUND - 10, 60, 140, 260, 460, [0.66, 0.52, 0.38, 1], -60)
    out += ground_layers([0.86, 0.74, 0.52, 1], [0.6, 0.48, 0.3, 1], [0.96, 0.88, 0.66, 1],
                         [0.7, 0.58, 0.4, 1], rng)
    return out


def crimson(rng):
    out = sky_band([0.18, 0.03, 0.08, 1], [0.95, 0.32, 0.16, 1])
    out += glow_disc("Sun", (-260, GROUND + 330), 260, [1, 0.45, 0.25, 1], [1, 0.3, 0.1], -95)
    out += clouds("Ash", rng, 8, GROUND + 600, SKY + 200, [0.35, 0.08, 0.1, 0.6], -90, drift=("Parallax", 0.005))
    out += mountains("Spire", rng, 16, GROUND + 20, 220, 420, 160, 300, [0.32, 0.08, 0.1, 1], -80, jag=True)
    out += mountains("Ridge", rng, 14, GROUND - 10, 70, 160, 320, 520, [0.16, 0.04, 0.06, 1], -70)
    out += bands("Embers", GROUND + 120, 260, [1, 0.35, 0.1, 0], [1, 0.4, 0.15, 0.3], -60, 6, additive=True)
    out += ground_layers([0.45, 0.14, 0.1, 1], [0.18, 0.05, 0.05, 1], [0.9, 0.4, 0.2, 1],
                         [0.3, 0.08, 0.06, 1], rng)
    return out


def starfall(rng):
    out = sky_band([0.02, 0.03, 0.1, 1], [0.08, 0.2, 0.35, 1])
    out += stars(rng, 90, GROUND + 250, SKY + 400, -97)
    out += glow_disc("Moon", (560, SKY - 120), 170, [0.92, 0.95, 1, 1], [0.6, 0.8, 1], -95)
    for i in range(3):  # aurora ribbons
        out.append(sprite("Aurora%d" % i, "Ellipse", (rng.uni(-900, 900), GROUND + 520 + i * 110),
                          (rng.uni(1400, 2000), 90), [0.25, 0.95, 0.8, 0.16], -92, additive=True,
                          scroll=("ScrollTexture", 0.002 * (i + 1))))
    out += mountains("FarHill", rng, 14, GROUND + 20, 130, 250, 420, 700, [0.08, 0.14, 0.28, 1], -80)
    out += mountains("NearHill", rng, 14, GROUND - 10, 60, 140, 320, 560, [0.04, 0.07, 0.16, 1], -70)
    out += ground_layers([0.12, 0.2, 0.3, 1], [0.03, 0.05, 0.1, 1], [0.45, 0.75, 0.95, 1],
                         [0.07, 0.12, 0.2, 1], rng)
    return out


def glacier(rng):
    out = sky_band([0.35, 0.55, 0.8, 1], [0.88, 0.96, 1.0, 1])
    out += glow_disc("Sun", (200, SKY - 20), 130, [1, 1, 1, 1], [0.8, 0.95, 1], -95)
    out += clouds("Mist", rng, 9, GROUND + 500, SKY + 200, [1, 1, 1, 0.7], -90)
    out += mountains("IcePeak", rng, 14, GROUND + 20, 200, 380, 300, 520, [0.78, 0.88, 0.97, 1], -80, jag=True)
    out += mountains("IceRidge", rng, 14, GROUND - 10, 70, 150, 320, 520, [0.55, 0.7, 0.86, 1], -70)
    out += ground_layers([0.9, 0.95, 1.0, 1], [0.6, 0.72, 0.85, 1], [1, 1, 1, 1], [0.72, 0.82, 0.92, 1], rng)
    return out


STAGES = [
    stage("DawnRidge", "DAWN RIDGE", 11, dawn),
    stage("AzurePlateau", "AZURE PLATEAU", 23, azure),
    stage("CrimsonWastes", "CRIMSON WASTES", 37, crimson),
    stage("StarfallBasin", "STARFALL BASIN", 41, starfall),
    stage("GlacierSpan", "GLACIER SPAN", 53, glacier),
]


def map_table():
    return {"primaryKeyName": "id", "records": [
        {"id": i, "name": display, "map_asset": asset} for i, (asset, display, _) in enumerate(STAGES)]}


def write(rel, doc):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as fh:
        json.dump(doc, fh, indent=1)
        fh.write("\n")


def main():
    write("DataTable/ConfigFighter.json", fighter_table())
    write("DataTable/ConfigAI.json", ai_table())
    write("DataTable/ConfigGameMode.json", mode_table())
    write("DataTable/ConfigDailyMission.json", mission_table())
    write("DataTable/ConfigBattleMap.json", map_table())
    for f in FIGHTERS:
        for lv in range(len(f["levels"])):
            write("CharacterInfo/%s_%d.json" % (f["id"], lv), level_asset(f, lv))
    for asset, _display, doc in STAGES:
        write("Map/%s.json" % asset, doc)


if __name__ == "__main__":
    main()
