#!/usr/bin/env python3
"""Writes data/Skeletons/Fighter.json: the humanoid puppet every fighter shares, one skin per
fighter and power level, and every animation the fighter states play.

Units are world units (a standing fighter is about 130 tall, feet at y = -60, the body centre at the
origin), facing +x. Poses are authored as bone angle offsets from the set-up pose, in degrees,
counter-clockwise: for a limb hanging down a positive angle swings it forward, for the torso and
head a positive angle leans back.

    python3 tools/gen_skeleton.py [OUT_DIR]
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_content  # noqa: E402  (the roster and its level colours)

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "data")

# name, parent, x, y, rotation, length (in the parent's frame; a bone's own x axis runs along it)
BONES = [
    ("root", None, 0, 0, 0, 0),
    ("aura", "root", 0, 2, 0, 0),
    ("pelvis", "root", 0, -6, 90, 0),
    ("torso", "pelvis", 0, 0, 0, 34),
    ("head", "torso", 34, 0, 0, 26),
    ("arm_b_up", "torso", 30, 5, 178, 22),
    ("arm_b_low", "arm_b_up", 22, 0, 0, 19),
    ("hand_b", "arm_b_low", 19, 0, 0, 0),
    ("arm_f_up", "torso", 30, -5, 182, 22),
    ("arm_f_low", "arm_f_up", 22, 0, 0, 19),
    ("hand_f", "arm_f_low", 19, 0, 0, 0),
    ("leg_b_up", "pelvis", -2, 5, 180, 27),
    ("leg_b_low", "leg_b_up", 27, 0, 0, 25),
    ("foot_b", "leg_b_low", 25, 0, 0, 0),
    ("leg_f_up", "pelvis", -2, -5, 180, 27),
    ("leg_f_low", "leg_f_up", 27, 0, 0, 25),
    ("foot_f", "leg_f_low", 25, 0, 0, 0),
]
SPIKES = 7
# slot, bone, set-up attachment (None = hidden until an animation shows it); back to front
SLOTS = [
    ("aura_outer", "aura", "aura"), ("aura_inner", "aura", "aura"),
    ("arm_b_up", "arm_b_up", "sleeve"), ("arm_b_low", "arm_b_low", "forearm"),
    ("wrist_b", "arm_b_low", "band"), ("hand_b", "hand_b", "fist"), ("glow_b", "hand_b", None),
    ("leg_b_up", "leg_b_up", "thigh"), ("leg_b_low", "leg_b_low", "shin"), ("boot_b", "foot_b", "boot"),
    ("hair_back", "head", "hair"),
    ("torso", "torso", "gi"), ("belt", "torso", "belt"),
    ("leg_f_up", "leg_f_up", "thigh"), ("leg_f_low", "leg_f_low", "shin"), ("boot_f", "foot_f", "boot"),
    ("head", "head", "face"), ("eye", "head", "eye"), ("brow", "head", "brow"),
    ("hair_base", "head", "hair"),
] + [("spike%d" % i, "head", "spike") for i in range(SPIKES)] + [
    ("arm_f_up", "arm_f_up", "sleeve"), ("arm_f_low", "arm_f_low", "forearm"),
    ("wrist_f", "arm_f_low", "band"), ("hand_f", "hand_f", "fist"), ("glow_f", "hand_f", None),
]
AURA_IDLE_ALPHA = 0.45  # the aura slots' set-up colour; charging raises it to full

# Per fighter: skin tone, gi, trim (belt, bands, boots), trousers, hair style.
LOOKS = {
    "kairen": ("#f1c9a5", "#b91c1c", "#f8fafc", "#1f2937", "swept"),
    "sora": ("#f5d7bd", "#0ea5e9", "#f8fafc", "#1f2937", "swept"),
    "grundal": ("#c68a5e", "#57534e", "#b45309", "#44403c", "crest"),
    "lyssa": ("#f7d9c4", "#be185d", "#fde68a", "#831843", "ponytail"),
    "tolmir": ("#e8b894", "#1d4ed8", "#facc15", "#1e293b", "spiky"),
    "orvent": ("#d6d3d1", "#15803d", "#111827", "#374151", "crest"),
    "tolmirgold": ("#e8b894", "#facc15", "#1d4ed8", "#a16207", "flame"),
    "morvak": ("#8fb3ff", "#1e40af", "#e5e7eb", "#172554", "mohawk"),
    "zephra": ("#e9d5ff", "#6d28d9", "#f0abfc", "#2e1065", "long"),
    "khorvash": ("#b45f4a", "#7f1d1d", "#fbbf24", "#450a0a", "horns"),
    "boss15": ("#f4d2b8", "#dc2626", "#f8fafc", "#7f1d1d", "long"),
    "nyxen": ("#cbd5e1", "#0f172a", "#22d3ee", "#1e293b", "swept"),
    "ashka": ("#d9a066", "#b45309", "#fde68a", "#78350f", "ponytail"),
    "vortem": ("#a3b8a0", "#065f46", "#d1fae5", "#022c22", "mohawk"),
}

# Hair: spikes as (angle from straight up towards the back of the head, length, half base width).
HAIR = {
    "spiky": [(-30, 15, 5), (-8, 19, 5), (15, 21, 5), (38, 20, 5), (62, 17, 5), (88, 14, 5), (112, 10, 4)],
    "flame": [(-18, 24, 5), (0, 30, 5), (18, 31, 5), (36, 28, 5), (56, 23, 5), (78, 18, 5), (100, 12, 4)],
    "swept": [(20, 14, 6), (45, 20, 6), (65, 24, 6), (85, 24, 6), (105, 18, 5), (125, 12, 4)],
    "mohawk": [(-15, 16, 3), (5, 21, 3), (25, 22, 3), (45, 19, 3), (65, 14, 3)],
    "crest": [(-25, 6, 7), (5, 7, 7), (35, 7, 7), (65, 6, 7), (95, 5, 6)],
    "long": [(40, 10, 7), (75, 16, 8), (110, 26, 8), (135, 34, 8), (150, 36, 7), (160, 30, 6)],
    "horns": [(-40, 18, 3), (60, 20, 3), (10, 8, 5), (35, 8, 5), (90, 7, 5)],
    "ponytail": [(-10, 8, 6), (25, 9, 6), (60, 9, 6), (120, 26, 6), (140, 30, 5), (155, 22, 4)],
}


def r2(x):
    return round(float(x), 2)


def rgb(h):
    h = h.lstrip("#")
    return [int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4)]


def hexa(c, a=1.0):
    c = [max(0.0, min(1.0, v)) for v in c]
    return "#%02x%02x%02x%02x" % tuple(int(round(v * 255)) for v in c + [a])


def shade(h, k, a=1.0):
    return hexa([v * k for v in rgb(h)], a)


def brighten(h, k, a=1.0):
    return hexa([v + (1 - v) * k for v in rgb(h)], a)


def att(kind, **kw):
    a = {"type": kind}
    for k, v in kw.items():
        a[k] = r2(v) if isinstance(v, (int, float)) and not isinstance(v, bool) else v
    return a


def spike_points(angle, length, half):
    c = (13.0, 1.0)  # centre of the skull in head-bone space (x up the head, y towards the back)
    d = (math.cos(math.radians(angle)), math.sin(math.radians(angle)))
    p = (-d[1], d[0])
    b = (c[0] + d[0] * 8, c[1] + d[1] * 8)
    tip = (c[0] + d[0] * (8 + length), c[1] + d[1] * (8 + length))
    pts = [b[0] + p[0] * half, b[1] + p[1] * half, tip[0], tip[1], b[0] - p[0] * half, b[1] - p[1] * half]
    return [r2(v) for v in pts]


def skin(fid, lv):
    f = next(x for x in gen_content.FIGHTERS if x["id"] == fid)
    tone, gi, trim, pants, style = LOOKS[fid]
    _suffix, hair, aura = f["levels"][lv]
    power = lv / 2.0  # 0, 0.5, 1: how transformed this level looks
    ol = 0.42  # outlines are the fill darkened
    back = 0.78  # far limbs sit in shade

    def part(slot_back, fill):
        return shade(fill, back) if slot_back else hexa(rgb(fill))

    s = {}
    aura_size = 1.0 + 0.22 * lv
    # An aura means powered up: the base level has none of its own (charging brings its own effect),
    # every transformed level keeps one.
    lit = 1.0 if lv > 0 else 0.0
    s["aura_outer"] = {"aura": att("ellipse", x=0, y=0, width=118 * aura_size, height=168 * aura_size,
                                   color=hexa(rgb(aura), lit * (0.18 + 0.22 * power)), additive=True)}
    s["aura_inner"] = {"aura": att("ellipse", x=0, y=-4, width=84 * aura_size, height=136 * aura_size,
                                   color=brighten(aura, 0.35, lit * (0.22 + 0.3 * power)), additive=True)}
    for side in ("b", "f"):
        bk = side == "b"
        s["arm_%s_up" % side] = {"sleeve": att("capsule", x=11, y=0, width=26, height=13, color=part(bk, gi),
                                               outline=shade(gi, ol))}
        s["arm_%s_low" % side] = {"forearm": att("capsule", x=10, y=0, width=23, height=10,
                                                 color=part(bk, tone), outline=shade(tone, ol))}
        s["wrist_%s" % side] = {"band": att("box", x=16, y=0, width=6, height=12, radius=2,
                                            color=part(bk, trim), outline=shade(trim, ol))}
        s["hand_%s" % side] = {"fist": att("ellipse", x=2, y=0, width=13, height=13, color=part(bk, tone),
                                           outline=shade(tone, ol))}
        s["glow_%s" % side] = {"glow": att("ellipse", x=4, y=0, width=30, height=30,
                                           color=brighten(aura, 0.3, 0.9), additive=True)}
        s["leg_%s_up" % side] = {"thigh": att("capsule", x=13, y=0, width=32, height=16, color=part(bk, pants),
                                              outline=shade(pants, ol))}
        s["leg_%s_low" % side] = {"shin": att("capsule", x=12, y=0, width=28, height=13, color=part(bk, pants),
                                              outline=shade(pants, ol))}
        s["boot_%s" % side] = {"boot": att("box", x=0, y=5, width=11, height=21, radius=4, color=part(bk, trim),
                                           outline=shade(trim, ol))}
    s["torso"] = {"gi": att("polygon", points=[-3, -12, -3, 12, 37, 16, 37, -15], color=hexa(rgb(gi)),
                            outline=shade(gi, ol))}
    s["belt"] = {"belt": att("box", x=3, y=0, width=7, height=26, radius=2, color=hexa(rgb(trim)),
                             outline=shade(trim, ol))}
    s["head"] = {"face": att("ellipse", x=12, y=-1, width=26, height=23, color=hexa(rgb(tone)),
                             outline=shade(tone, ol))}
    # eyes glow in the aura's colour once the fighter has transformed twice
    eye = brighten(aura, 0.4) if lv >= 2 else "#1a1a24ff"
    s["eye"] = {"eye": att("ellipse", x=12, y=-8, width=4.5, height=3.5, color=eye)}
    s["brow"] = {"brow": att("box", x=16.5, y=-7.5, width=2.2, height=7, rotation=-12 - 4 * lv,
                             color=shade(hair, 0.7) if sum(rgb(hair)) < 2.4 else "#3a3a44ff")}
    hair_col = hexa(rgb(hair))
    hair_ol = shade(hair, 0.5)
    s["hair_base"] = {"hair": att("ellipse", x=18, y=3, width=17, height=24, color=hair_col, outline=hair_ol)}
    s["hair_back"] = {"hair": att("ellipse", x=14, y=7, width=20, height=12, color=shade(hair, 0.85))}
    spikes = HAIR[style]
    grow = 1.0 + 0.32 * lv  # transformed hair stands taller and sweeps up
    lift = 10.0 * lv
    for i in range(SPIKES):
        if i < len(spikes):
            a, ln, hw = spikes[i]
            a = a - lift * (a / 90.0) if style not in ("crest", "long") else a - lift * 0.3
            s["spike%d" % i] = {"spike": att("polygon", points=spike_points(a, ln * grow, hw), color=hair_col,
                                             outline=hair_ol)}
        else:
            s["spike%d" % i] = {"spike": att("polygon", points=[13, 1, 13.1, 1, 13, 1.1], color="#00000000")}
    return s


def default_skin():
    """Neutral grey puppet: what a missing skin falls back to."""
    g = skin("kairen", 0)
    for slot, atts in g.items():
        for a in atts.values():
            if not a.get("additive"):
                a["color"] = "#9ca3afff"
                if "outline" in a:
                    a["outline"] = "#374151ff"
    return g


# ----------------------------------------------------------------------------------------------
# Poses and animations
# ----------------------------------------------------------------------------------------------
GUARD = dict(torso=-8, head=6, arm_f_up=55, arm_f_low=95, arm_b_up=35, arm_b_low=100,
             leg_f_up=24, leg_f_low=-34, leg_b_up=-12, leg_b_low=-26)
RELAX = dict(torso=-2, head=2, arm_f_up=12, arm_f_low=20, arm_b_up=6, arm_b_low=18,
             leg_f_up=10, leg_f_low=-14, leg_b_up=-6, leg_b_low=-12)


def P(base=None, **kw):
    p = dict(base or {})
    p.update(kw)
    return p


def anim(duration, keys, events=(), slots=None):
    """keys: [(time, pose)]. A pose maps bone -> angle; "root_t"/"root_s"/"aura_s"/"<bone>_t" give
    translate or scale pairs. Every bone a key mentions gets a key at every time (0 when absent), so
    poses blend as wholes."""
    bones = {}
    rot_bones = sorted({b for _, p in keys for b in p if not b.endswith("_t") and not b.endswith("_s")})
    tr_bones = sorted({b[:-2] for _, p in keys for b in p if b.endswith("_t")})
    sc_bones = sorted({b[:-2] for _, p in keys for b in p if b.endswith("_s")})
    for b in rot_bones:
        bones.setdefault(b, {})["rotate"] = [{"time": r2(t), "angle": r2(p.get(b, 0))} for t, p in keys]
    for b in tr_bones:
        bones.setdefault(b, {})["translate"] = [
            {"time": r2(t), "x": r2(p.get(b + "_t", (0, 0))[0]), "y": r2(p.get(b + "_t", (0, 0))[1])}
            for t, p in keys]
    for b in sc_bones:
        bones.setdefault(b, {})["scale"] = [
            {"time": r2(t), "x": r2(p.get(b + "_s", (1, 1))[0]), "y": r2(p.get(b + "_s", (1, 1))[1])}
            for t, p in keys]
    a = {"duration": r2(duration), "bones": bones}
    # Slots an animation does not key keep whatever the last one left: every animation that does
    # not use the hand glows switches them off, and one that does not pulse the aura sets it back to
    # its resting strength.
    slots = dict(slots or {})
    for glow in ("glow_f", "glow_b"):
        slots.setdefault(glow, {"attachment": [{"time": 0, "name": None}]})
    for aura in ("aura_outer", "aura_inner"):
        slots.setdefault(aura, {"color": [{"time": 0, "color": hexa([1, 1, 1], AURA_IDLE_ALPHA)}]})
    a["slots"] = slots
    if events:
        a["events"] = [{"time": r2(t), "name": n} for t, n in events]
    return a


def show(slot, on, off=None):
    keys = [{"time": 0, "name": None}, {"time": r2(on), "name": "glow"}]
    if off is not None:
        keys.append({"time": r2(off), "name": None})
    return {slot: {"attachment": keys}}


def aura_pulse(t0, t1, period=0.2, lo=0.7, hi=1.0):
    keys = []
    t = t0
    i = 0
    while t <= t1 + 1e-6:
        keys.append({"time": r2(t), "color": hexa([1, 1, 1], hi if i % 2 else lo)})
        t += period
        i += 1
    return {"aura_outer": {"color": keys}, "aura_inner": {"color": keys}}


def tremble(base, t0, t1, step=0.1, amount=2.5, bone="torso"):
    out = []
    t = t0
    i = 0
    while t <= t1 + 1e-6:
        out.append((t, P(base, **{bone: base.get(bone, 0) + (amount if i % 2 else -amount)})))
        t += step
        i += 1
    return out


def animations():
    A = {}
    # Idles: the battle stance hovers and breathes; the menu idles are calmer.
    A["idle_3_1"] = anim(1.2, [(0, P(GUARD, root_t=(0, 0))),
                              (0.6, P(GUARD, torso=-11, arm_f_up=58, arm_b_up=38, leg_f_up=28,
                                      root_t=(0, -4))),
                              (1.2, P(GUARD, root_t=(0, 0)))])
    A["idle_1_1"] = anim(1.6, [(0, P(RELAX, root_t=(0, 0))),
                              (0.8, P(RELAX, torso=0, head=4, arm_f_up=16, root_t=(0, -3))),
                              (1.6, P(RELAX, root_t=(0, 0)))])
    CROSS = P(RELAX, arm_f_up=70, arm_f_low=105, arm_b_up=62, arm_b_low=112, head=10)
    A["idle_2_1"] = anim(1.4, [(0, P(CROSS, root_t=(0, 0))), (0.7, P(CROSS, head=6, root_t=(0, -3))),
                              (1.4, P(CROSS, root_t=(0, 0)))])

    # Flight
    A["Move_Forward"] = anim(0.25, [(0, GUARD), (0.25, P(torso=-32, head=20, arm_f_up=-25, arm_f_low=30,
                                                          arm_b_up=-40, arm_b_low=25, leg_f_up=-8,
                                                          leg_f_low=-40, leg_b_up=-38, leg_b_low=-30))])
    A["Move_Back"] = anim(0.25, [(0, GUARD), (0.25, P(GUARD, torso=14, head=-4, leg_f_up=40, leg_f_low=-30,
                                                      leg_b_up=20, leg_b_low=-40))])
    UP = P(torso=4, head=10, arm_f_up=165, arm_f_low=8, arm_b_up=-20, arm_b_low=20, leg_f_up=6,
           leg_f_low=-10, leg_b_up=-8, leg_b_low=-16)
    A["Move_Up"] = anim(0.25, [(0, GUARD), (0.25, UP)])
    A["Jump_Up_1_1"] = anim(0.3, [(0, GUARD), (0.3, UP)])
    DOWN = P(GUARD, torso=-22, head=-6, leg_f_up=70, leg_f_low=-100, leg_b_up=45, leg_b_low=-95)
    A["Move_Down"] = anim(0.25, [(0, GUARD), (0.25, DOWN)])
    A["Jump_Down_1_1"] = anim(0.3, [(0, GUARD), (0.3, P(torso=-6, arm_f_up=85, arm_f_low=10, arm_b_up=105,
                                                        arm_b_low=10, leg_f_up=8, leg_b_up=-6, leg_b_low=-8))])

    # Defence
    BLOCK = P(GUARD, torso=-14, head=-12, arm_f_up=80, arm_f_low=118, arm_b_up=92, arm_b_low=104)
    A["Block"] = anim(0.12, [(0, GUARD), (0.12, BLOCK)])

    # Melee combo: wind-up, blow (the "Hit" event), follow-through, recovery to the stance.
    JAB_WIND = P(GUARD, torso=2, arm_f_up=30, arm_f_low=125)
    JAB = P(GUARD, torso=-20, head=12, arm_f_up=92, arm_f_low=0, arm_b_up=10, arm_b_low=110, leg_b_up=-24)
    A["Atk_Combo_0"] = anim(0.4, [(0, GUARD), (0.06, JAB_WIND), (0.12, JAB), (0.24, JAB), (0.4, GUARD)],
                            events=[(0.12, "Hit")])
    UPC_WIND = P(GUARD, torso=-24, head=10, arm_b_up=-15, arm_b_low=70, leg_f_low=-50, root_t=(0, -6))
    UPC = P(GUARD, torso=8, head=-4, arm_b_up=158, arm_b_low=16, arm_f_up=20, arm_f_low=60, root_t=(0, 8))
    A["Atk_Combo_7"] = anim(0.42, [(0, GUARD), (0.07, UPC_WIND), (0.13, UPC), (0.26, UPC), (0.42, GUARD)],
                            events=[(0.13, "Hit")])
    KICK_WIND = P(GUARD, torso=10, leg_f_up=50, leg_f_low=-100)
    KICK = P(GUARD, torso=32, head=-20, leg_f_up=98, leg_f_low=-2, leg_b_up=-20, leg_b_low=-10,
             arm_f_up=-20, arm_f_low=40, arm_b_up=60, arm_b_low=30)
    A["Atk_Combo_2"] = anim(0.45, [(0, GUARD), (0.08, KICK_WIND), (0.15, KICK), (0.28, KICK), (0.45, GUARD)],
                            events=[(0.15, "Hit")])
    SMASH_WIND = P(GUARD, torso=18, head=-10, arm_f_up=172, arm_f_low=20, arm_b_up=166, arm_b_low=25,
                   root_t=(-4, 6))
    SMASH = P(GUARD, torso=-38, head=22, arm_f_up=72, arm_f_low=-4, arm_b_up=78, arm_b_low=-2,
              leg_f_up=40, leg_f_low=-20, leg_b_up=-30, root_t=(6, -2))
    A["Atk_Combo_3"] = anim(0.6, [(0, GUARD), (0.12, SMASH_WIND), (0.2, SMASH), (0.42, SMASH), (0.6, GUARD)],
                            events=[(0.2, "Hit")])

    # Teleport strikes: a flying side kick, a downward hammer, a spinning elbow.
    SIDE = P(torso=28, head=-18, leg_f_up=102, leg_f_low=0, leg_b_up=-10, leg_b_low=-40, arm_f_up=-35,
             arm_f_low=50, arm_b_up=40, arm_b_low=60)
    A["Atk_Combo_1"] = anim(0.45, [(0, P(GUARD, leg_f_up=60, leg_f_low=-100)), (0.1, SIDE), (0.3, SIDE),
                                   (0.45, GUARD)], events=[(0.1, "Hit")])
    HAMMER_UP = P(GUARD, torso=14, arm_f_up=170, arm_f_low=10, arm_b_up=170, arm_b_low=12)
    HAMMER = P(GUARD, torso=-45, head=28, arm_f_up=45, arm_f_low=-5, arm_b_up=52, arm_b_low=-5, leg_f_up=50,
               leg_f_low=-60, root_t=(4, -4))
    A["Atk_Combo_4"] = anim(0.45, [(0, HAMMER_UP), (0.1, HAMMER), (0.3, HAMMER), (0.45, GUARD)],
                            events=[(0.1, "Hit")])
    ELBOW = P(GUARD, torso=-26, head=14, arm_f_up=62, arm_f_low=150, arm_b_up=-30, arm_b_low=60, leg_b_up=-30)
    A["Atk_Combo_5"] = anim(0.45, [(0, P(GUARD, torso=20, arm_f_up=-10)), (0.1, ELBOW), (0.3, ELBOW),
                                   (0.45, GUARD)], events=[(0.1, "Hit")])

    # Strong attack: the dash (armed at once so it hits during the flight), then the strike.
    CHARGE_DASH = P(torso=-48, head=28, arm_f_up=92, arm_f_low=-2, arm_b_up=-45, arm_b_low=30, leg_f_up=-18,
                    leg_f_low=-34, leg_b_up=-48, leg_b_low=-24)
    A["Atk_Strong_Dash"] = anim(0.8, [(0, GUARD), (0.05, CHARGE_DASH), (0.8, CHARGE_DASH)],
                                events=[(0.05, "Hit")])
    RISE_WIND = P(GUARD, torso=-26, head=12, arm_f_up=10, arm_f_low=110, leg_f_low=-70, root_t=(0, -8))
    RISE = P(torso=12, head=-8, arm_f_up=168, arm_f_low=6, arm_b_up=-30, arm_b_low=40, leg_f_up=60,
             leg_f_low=-90, leg_b_up=-16, leg_b_low=-10, root_t=(4, 12))
    A["Atk_Strong_1"] = anim(0.6, [(0, CHARGE_DASH), (0.06, RISE_WIND), (0.12, RISE), (0.4, RISE),
                                   (0.6, GUARD)], events=[(0.12, "Hit")])

    # Counter: the watchful stance with its back-fist, and the retort when a counter lands.
    WATCH = P(GUARD, torso=6, head=-2, arm_f_up=40, arm_f_low=70, arm_b_up=70, arm_b_low=110)
    BACKFIST = P(GUARD, torso=-14, head=10, arm_f_up=84, arm_f_low=8, arm_b_up=30, arm_b_low=120)
    A["Counter_prepare"] = anim(0.6, [(0, GUARD), (0.12, WATCH), (0.2, WATCH), (0.25, BACKFIST),
                                      (0.42, BACKFIST), (0.6, GUARD)], events=[(0.25, "Hit")])
    PALM = P(GUARD, torso=-22, head=14, arm_f_up=96, arm_f_low=-6, arm_b_up=-10, arm_b_low=60, leg_b_up=-28)
    A["Push"] = anim(0.5, [(0, WATCH), (0.06, PALM), (0.35, PALM), (0.5, GUARD)], slots=show("glow_f", 0.04, 0.3))

    # Energy blasts: front hand, then back hand, with the palm lit.
    def blast(arm, low, other, other_low, glow):
        wind = P(GUARD, **{arm: -25, low: 70})
        thrust = P(GUARD, torso=-14, head=10, **{arm: 92, low: -4, other: 20, other_low: 80})
        return anim(0.45, [(0, GUARD), (0.08, wind), (0.16, thrust), (0.32, thrust), (0.45, GUARD)],
                    slots=show(glow, 0.04, 0.34))
    A["Normal_Skill_0"] = blast("arm_f_up", "arm_f_low", "arm_b_up", "arm_b_low", "glow_f")
    A["Normal_Skill_1"] = blast("arm_b_up", "arm_b_low", "arm_f_up", "arm_f_low", "glow_b")

    # The ultimate beam: gather at the hip (1.2 s), thrust both palms at 1.25 s, hold the beam.
    GATHER = P(torso=14, head=-6, arm_f_up=-38, arm_f_low=95, arm_b_up=-32, arm_b_low=100, leg_f_up=38,
               leg_f_low=-22, leg_b_up=-34, leg_b_low=-18)
    BEAM = P(torso=-16, head=10, arm_f_up=90, arm_f_low=0, arm_b_up=86, arm_b_low=2, leg_f_up=38,
             leg_f_low=-12, leg_b_up=-38, leg_b_low=-12)
    keys = [(0, GUARD), (0.25, GATHER)] + tremble(GATHER, 0.35, 1.15, 0.1, 1.5) + [(1.25, BEAM)]
    keys += tremble(BEAM, 1.4, 3.0, 0.1, 1.5)
    slots = {}
    slots.update(show("glow_f", 0.2))
    slots.update(show("glow_b", 0.2))
    slots.update(aura_pulse(0, 3.0, 0.15, 0.75, 1.0))
    A["Skill_Ultimate_1"] = anim(3.0, keys, slots=slots)

    # Charging energy: fists at the hips, head thrown back, the aura swelling and flickering.
    POWER = P(torso=-6, head=18, arm_f_up=-22, arm_f_low=95, arm_b_up=-18, arm_b_low=100, leg_f_up=30,
              leg_f_low=-22, leg_b_up=-30, leg_b_low=-22, aura_s=(1.15, 1.1))
    keys = [(0, P(GUARD, aura_s=(1, 1))), (0.2, POWER)] + tremble(POWER, 0.3, 2.0, 0.1, 2.5)
    A["buff_power_2_1_2"] = anim(2.0, keys, slots=aura_pulse(0, 2.0, 0.1, 0.8, 1.0))

    # Transformation: a crouch that gathers, then the burst with arms flung wide.
    CROUCH = P(torso=-34, head=-20, arm_f_up=40, arm_f_low=120, arm_b_up=50, arm_b_low=120, leg_f_up=60,
               leg_f_low=-80, leg_b_up=30, leg_b_low=-80, root_t=(0, -8), aura_s=(0.8, 0.8))
    BURST = P(torso=18, head=26, arm_f_up=140, arm_f_low=10, arm_b_up=152, arm_b_low=8, leg_f_up=20,
              leg_f_low=-10, leg_b_up=-22, leg_b_low=-10, root_t=(0, 6), aura_s=(1.6, 1.5))
    keys = [(0, P(GUARD, aura_s=(1, 1))), (0.3, CROUCH)] + tremble(CROUCH, 0.4, 0.7, 0.08, 2) + [(0.8, BURST)]
    keys += tremble(BURST, 0.9, 1.5, 0.1, 2)
    A["Tranform_1_1"] = anim(1.5, keys, slots=aura_pulse(0, 1.5, 0.1, 0.6, 1.0))

    # Intro, show-up and victory: a raised fist.
    FIST = P(torso=6, head=12, arm_f_up=166, arm_f_low=12, arm_b_up=-12, arm_b_low=100, leg_f_up=14,
             leg_f_low=-20, leg_b_up=-10, leg_b_low=-18, aura_s=(1.2, 1.2))
    A["Tranform_2_2"] = anim(1.2, [(0, P(GUARD, aura_s=(1, 1))), (0.35, FIST), (0.6, P(FIST, head=8)),
                                   (1.2, FIST)], slots=aura_pulse(0, 1.2, 0.2, 0.7, 1.0))

    # Reactions: snapped back by a blow, folded by a hard one, the fall.
    REEL = P(torso=26, head=28, arm_f_up=40, arm_f_low=20, arm_b_up=62, arm_b_low=20, leg_f_up=34,
             leg_f_low=-20, leg_b_up=10, leg_b_low=-30, root_t=(-6, 0))
    A["Hit_Normal_0"] = anim(0.4, [(0, GUARD), (0.05, REEL), (0.2, REEL), (0.4, P(GUARD, torso=4))])
    FOLD = P(torso=-42, head=-26, arm_f_up=-62, arm_f_low=10, arm_b_up=-74, arm_b_low=12, leg_f_up=52,
             leg_f_low=-72, leg_b_up=22, leg_b_low=-60, root=24, root_t=(-8, 4))
    A["Hit_Normal_1"] = anim(0.6, [(0, GUARD), (0.05, FOLD), (0.45, FOLD), (0.6, P(FOLD, root=16))])
    LIE = P(torso=6, head=10, arm_f_up=100, arm_f_low=20, arm_b_up=130, arm_b_low=30, leg_f_up=20,
            leg_f_low=-30, leg_b_up=6, leg_b_low=-14, root=90, root_t=(-10, -44))
    die_slots = {"aura_outer": {"color": [{"time": 0, "color": "#ffffffff"}, {"time": 0.8, "color": "#ffffff00"}]},
                 "aura_inner": {"color": [{"time": 0, "color": "#ffffffff"}, {"time": 0.8, "color": "#ffffff00"}]}}
    A["Hit_die"] = anim(1.2, [(0, GUARD), (0.06, FOLD), (0.3, P(FOLD, root=50, root_t=(-12, -10))),
                              (0.7, LIE), (0.85, P(LIE, root_t=(-10, -40))), (1.2, LIE)], slots=die_slots)

    # Teleport: the body squeezes into a streak and vanishes.
    A["Teleport"] = anim(0.25, [(0, P(GUARD, root_s=(1, 1))), (0.1, P(GUARD, root_s=(0.45, 1.35))),
                                (0.25, P(GUARD, root_s=(0.04, 1.7)))],
                         slots=aura_pulse(0, 0.25, 0.05, 1.0, 1.0))
    return A


def skeleton():
    bones = []
    for name, parent, x, y, rot, length in BONES:
        b = {"name": name, "x": x, "y": y, "rotation": rot, "length": length}
        if parent:
            b["parent"] = parent
        bones.append(b)
    slots = []
    for name, bone, attachment in SLOTS:
        s = {"name": name, "bone": bone}
        if attachment:
            s["attachment"] = attachment
        if name.startswith("aura"):
            s["color"] = hexa([1, 1, 1], AURA_IDLE_ALPHA)
        slots.append(s)
    skins = {"default": default_skin()}
    for f in gen_content.FIGHTERS:
        for lv in range(len(f["levels"])):
            skins["%s_%d" % (f["id"], lv)] = skin(f["id"], lv)
    return {"bones": bones, "slots": slots, "skins": skins, "animations": animations()}


def main():
    path = os.path.join(ROOT, "Skeletons", "Fighter.json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as fh:
        json.dump(skeleton(), fh, separators=(",", ":"))
        fh.write("\n")


if __name__ == "__main__":
    main()
