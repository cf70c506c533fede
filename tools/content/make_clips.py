#!/usr/bin/env python3
"""Writes the keyframe clips under Clips/ of the folder it is given (make_clips.py OUTPUT_FOLDER;
the content folder to change the game's), then put them in the content style with tools/jsonfmt.

Poses are written as functions of time and sampled into keys; linear interpolation between
closely spaced keys then looks smooth. Rotations are Euler degrees relative to each bone's rest
pose, applied Z, then X, then Y, as the engine does.

Stick figure conventions (every bone rests with identity rotation except the arms' 8 degree
spread): legs and arms hang down, so a negative pitch (X) swings them forward and a positive
pitch bends a knee back; a negative pitch on a forearm bends the elbow forward; a positive pitch
leans the spine forward; a positive spine yaw (Y) turns the chest to the right. Spider: in an
upper leg's own frame the leg reaches out along +X; yaw strides it and a positive roll (Z)
lifts it.

The leg lengths below mirror StickFigureRig and SpiderRig; they are used only to keep feet on the
ground (hips and body heights are solved from the leg angles). The clip content test checks the
result against the real rigs.
"""

import json
import math
import os

import output

# ---- small maths -------------------------------------------------------------------------------


def quat_axis(axis, degrees):
    half = math.radians(degrees) / 2
    s = math.sin(half)
    return (math.cos(half), axis[0] * s, axis[1] * s, axis[2] * s)


def quat_mul(a, b):
    aw, ax, ay, az = a
    bw, bx, by, bz = b
    return (aw * bw - ax * bx - ay * by - az * bz,
            aw * bx + ax * bw + ay * bz - az * by,
            aw * by - ax * bz + ay * bw + az * bx,
            aw * bz + ax * by - ay * bx + az * bw)


def euler(e):
    """The engine's Y * X * Z order."""
    return quat_mul(quat_mul(quat_axis((0, 1, 0), e[1]), quat_axis((1, 0, 0), e[0])),
                    quat_axis((0, 0, 1), e[2]))


def rotate(q, v):
    w, x, y, z = q
    p = quat_mul(quat_mul(q, (0.0, v[0], v[1], v[2])), (w, -x, -y, -z))
    return (p[1], p[2], p[3])


def add(a, b):
    return tuple(x + y for x, y in zip(a, b))


def scale(v, s):
    return tuple(x * s for x in v)


def wave(phase, offset=0.0):
    return math.sin(2 * math.pi * (phase + offset))


def smooth(a, b, x):
    """Ease from a to b as x goes 0..1."""
    x = min(1.0, max(0.0, x))
    x = x * x * (3 - 2 * x)
    return a + (b - a) * x


def keyed(points, t):
    """Piecewise eased interpolation through (time, value) points; values may be tuples."""
    if t <= points[0][0]:
        return points[0][1]
    for (t0, v0), (t1, v1) in zip(points, points[1:]):
        if t <= t1:
            x = (t - t0) / (t1 - t0)
            if isinstance(v0, tuple):
                return tuple(smooth(a, b, x) for a, b in zip(v0, v1))
            return smooth(v0, v1, x)
    return points[-1][1]


# ---- clip writing ------------------------------------------------------------------------------


def r(v):
    return [round(x, 3) + 0.0 for x in v]


def clip(length, wrap, keys, pose, events=None):
    """`pose(t)` gives {bone: {"rotation": (x, y, z), "position": (x, y, z), ...}}."""
    times = [round(length * i / (keys - 1), 4) for i in range(keys)]
    poses = [pose(t) for t in times]
    tracks = []
    for bone in poses[0]:
        track = {"target": bone, "times": times}
        for channel in poses[0][bone]:
            track[channel] = [r(p[bone][channel]) for p in poses]
        tracks.append(track)
    out = {"length": length, "wrap": wrap, "tracks": tracks}
    if events:
        out["events"] = events
    return out


def write(folder, path, data):
    with output.create(folder, os.path.join("Clips", path + ".json")) as f:
        f.write("{ \"length\": %s, \"wrap\": \"%s\",\n" % (data["length"], data["wrap"]))
        if "events" in data:
            f.write("  \"events\": %s,\n" % json.dumps(data["events"]))
        f.write("  \"tracks\": [\n")
        lines = []
        for track in data["tracks"]:
            lines.append("    " + json.dumps(track, separators=(", ", ": ")))
        f.write(",\n".join(lines))
        f.write("\n  ] }\n")


# ---- stick figure ------------------------------------------------------------------------------

HIPS_HEIGHT = 0.92
LEG_TOP = 0.02  # the legs hang from just below the hips
UPPER_LEG = 0.43
LOWER_LEG = 0.41
FOOT_RADIUS = 0.06
DOWN = (0.0, -1.0, 0.0)


def foot_height(hips_rotation, hip, knee):
    """Height of the bottom of a foot above the hips' rest height, for leg pitch angles."""
    q = euler(hips_rotation)
    thigh = quat_mul(q, euler((hip, 0, 0)))
    shin = quat_mul(thigh, euler((knee, 0, 0)))
    top = rotate(q, (0, -LEG_TOP, 0))
    knee_at = add(top, rotate(thigh, scale(DOWN, UPPER_LEG)))
    foot = add(knee_at, rotate(shin, scale(DOWN, LOWER_LEG)))
    return HIPS_HEIGHT + foot[1] - FOOT_RADIUS


def stand_on_lower_foot(pose, max_drop=None):
    """Moves the hips down so the lower foot touches the ground. With `max_drop` the hips go no
    lower, and the feet leave the ground instead (a run's flight phase)."""
    hips = pose["Hips"]
    low = min(foot_height(hips["rotation"], pose["UpperLegL"]["rotation"][0],
                          pose["LowerLegL"]["rotation"][0]),
              foot_height(hips["rotation"], pose["UpperLegR"]["rotation"][0],
                          pose["LowerLegR"]["rotation"][0]))
    if max_drop is not None:
        low = min(low, max_drop)
    x, y, z = hips.get("position", (0, 0, 0))
    hips["position"] = (x, y - low, z)
    return pose


def rest_body():
    """Every stick figure bone a clip drives, at rest."""
    zero = (0.0, 0.0, 0.0)
    bones = ["Spine", "Neck", "Head", "UpperArmL", "LowerArmL", "HandL", "UpperArmR", "LowerArmR",
             "HandR"]
    return {b: {"rotation": zero} for b in bones}


def legs(hips_rot, left_hip, left_knee, right_hip, right_knee):
    return {
        "Hips": {"rotation": hips_rot, "position": (0.0, 0.0, 0.0)},
        "UpperLegL": {"rotation": (left_hip, 0, 0)},
        "LowerLegL": {"rotation": (left_knee, 0, 0)},
        "UpperLegR": {"rotation": (right_hip, 0, 0)},
        "LowerLegR": {"rotation": (right_knee, 0, 0)},
    }


def arm(side, pitch, yaw=0.0, spread=0.0, elbow=0.0):
    """An arm pose; `spread` is extra outward angle, -8 undoes the rest spread."""
    roll = -spread if side == "L" else spread
    return {"UpperArm" + side: {"rotation": (pitch, yaw, roll)},
            "LowerArm" + side: {"rotation": (elbow, 0, 0)},
            "Hand" + side: {"rotation": (0, 0, 0)}}


def run_pose(t, period=0.66):
    p = t / period
    # Thighs reach further forward than back, as in a real stride.
    hip_l = -30 * math.cos(2 * math.pi * p) - 6
    hip_r = -30 * math.cos(2 * math.pi * (p + 0.5)) - 6

    def knee(phase):
        # Deep bend while the leg swings forward (second half), a soft bend in the stance.
        swing = max(0.0, wave(phase, -0.5))
        stance = max(0.0, wave(phase)) * 0.3
        return 12 + 95 * swing ** 1.3 + 20 * stance

    pose = legs((0, 6 * math.cos(2 * math.pi * p), 0), hip_l, knee(p), hip_r, knee(p + 0.5))
    stand_on_lower_foot(pose, max_drop=0.06)
    pose.update(rest_body())
    pose["Spine"] = {"rotation": (12, -9 * math.cos(2 * math.pi * p), 0)}
    pose["Neck"] = {"rotation": (-8, 4 * math.cos(2 * math.pi * p), 0)}
    swing = 45 * math.cos(2 * math.pi * p)
    pose.update(arm("L", swing, spread=4, elbow=-75 - 15 * math.cos(2 * math.pi * p)))
    pose.update(arm("R", -swing, spread=4, elbow=-75 + 15 * math.cos(2 * math.pi * p)))
    return pose


def idle_pose(t, period=2.4):
    p = t / period
    breath = wave(p)
    pose = legs((0, 0, 0), 2, 4, -1, 3)
    stand_on_lower_foot(pose)
    pose.update(rest_body())
    pose["Spine"] = {"rotation": (2 + 1.5 * breath, 2 * wave(p, 0.2), 0)}
    pose["Neck"] = {"rotation": (-1 - breath, 0, 0)}
    pose["Head"] = {"rotation": (0, 6 * wave(p, 0.4), 0)}
    pose.update(arm("L", 4 + 2 * breath, spread=4 + 2 * breath, elbow=-12))
    pose.update(arm("R", 4 + 2 * breath, spread=4 + 2 * breath, elbow=-12))
    return pose


def only(pose, bones):
    return {b: pose[b] for b in bones if b in pose}


LEG_BONES = ["Hips", "UpperLegL", "LowerLegL", "UpperLegR", "LowerLegR"]
UPPER_BONES = ["Spine", "Neck", "Head", "UpperArmL", "LowerArmL", "HandL", "UpperArmR",
               "LowerArmR", "HandR"]


def jump_start_pose(t):
    # The figure is already leaving the ground: push off with the legs straight, then tuck the
    # knees up (held until the landing clip takes over). The mover carries the body, so the hips
    # keep their height.
    hip = keyed([(0, 0), (0.1, 14), (0.4, -68)], t)
    knee = keyed([(0, 8), (0.1, 4), (0.4, 96)], t)
    lean = keyed([(0, 0), (0.1, -4), (0.4, 10)], t)
    return legs((lean, 0, 0), hip, knee, hip + 8, knee - 10)


def jump_stop_pose(t):
    # From the tuck, reach down for the ground, absorb the landing in a crouch, stand up.
    hip = keyed([(0, -68), (0.14, -18), (0.24, -58), (0.4, 0)], t)
    knee = keyed([(0, 96), (0.14, 22), (0.24, 100), (0.4, 0)], t)
    lean = keyed([(0, 10), (0.14, 4), (0.24, 26), (0.4, 0)], t)
    pose = legs((lean, 0, 0), hip, knee, hip + 4, knee - 4)
    if t >= 0.14:
        stand_on_lower_foot(pose)
    return pose


def aim_pose(right, left, spine, neck=(0, 0, 0)):
    pose = rest_body()
    pose["Spine"] = {"rotation": spine}
    pose["Neck"] = {"rotation": neck}
    pose.update(arm("R", *right))
    pose.update(arm("L", *left))
    return pose


def shoot_pistol_pose(t):
    # Both hands on the pistol at eye height; the shot kicks the arms up and the chest back.
    kick = keyed([(0, 0), (0.03, 1), (0.22, 0)], t)
    right = (-88 - 12 * kick, -9, -8, -4 - 6 * kick)
    left = (-80 - 10 * kick, 15, -8, -28 - 6 * kick)
    return aim_pose(right, left, (5 - 6 * kick, 0, 0), (-5 + 3 * kick, 0, 0))


def shoot_rifle_pose(t):
    # Stock at the shoulder, left hand out under the barrel, chest turned a little; the recoil
    # shoves the shoulder back.
    kick = keyed([(0, 0), (0.04, 1), (0.3, 0)], t)
    right = (-70 + 8 * kick, -8, -8, -20 - 6 * kick)
    left = (-86 + 6 * kick, 30, -8, -8)
    return aim_pose(right, left, (6 - 7 * kick, 12 + 3 * kick, 0), (-6, -10, 0))


def shoot_machine_gun_pose(t):
    # Held low at the hip and rattled by three shots.
    kick = max(0.0, 1 - ((t % 0.1) / 0.06)) if t < 0.3 else 0.0
    right = (-35 + 4 * kick, -6, -8, -55 - 4 * kick)
    left = (-48 + 4 * kick, 28, -8, -42)
    return aim_pose(right, left, (10 - 4 * kick, 8, 0), (-10 + 2 * kick, -6, 0))


def attack_pose(t):
    # Wind up with the right arm back and the chest turned away, strike forward and down with a
    # lunge, then recover.
    marks = [0, 0.2, 0.32, 0.6]
    arm_pitch = keyed(list(zip(marks, [0, 55, -105, 0])), t)
    arm_spread = keyed(list(zip(marks, [0, 30, 5, 0])), t)
    elbow = keyed(list(zip(marks, [-20, -100, -10, -20])), t)
    twist = keyed(list(zip(marks, [0, 28, -32, 0])), t)
    lean = keyed(list(zip(marks, [4, -6, 18, 4])), t)
    lunge = keyed(list(zip(marks, [0, 0, 1, 0])), t)
    pose = legs((0, -8 * lunge, 0), -28 * lunge, 30 * lunge, 22 * lunge, 8 * lunge)
    stand_on_lower_foot(pose)
    pose.update(rest_body())
    pose["Spine"] = {"rotation": (lean, twist, 0)}
    pose["Neck"] = {"rotation": (-lean * 0.6, -twist * 0.5, 0)}
    pose.update(arm("R", arm_pitch, 0, arm_spread, elbow))
    pose.update(arm("L", keyed(list(zip(marks, [0, -30, 35, 0])), t), 0, 10, -40))
    return pose


# ---- spider ------------------------------------------------------------------------------------

LEG_ANGLES = [55.0, 20.0, -15.0, -50.0]
BODY_HEIGHT = 0.55
HIP_RADIUS = 0.22
SPIDER_UPPER = 0.7
SPIDER_LOWER = 1.0
SPIDER_FOOT = 0.05
UPPER_AXIS = (math.cos(math.radians(40)), math.sin(math.radians(40)), 0.0)
_n = math.hypot(0.34, 0.94)
LOWER_AXIS = (0.34 / _n, -0.94 / _n, 0.0)
SPIDER_LEGS = [(side, i) for side in "LR" for i in range(1, 5)]
# Alternating tetrapods: each group lifts while the other stands.
GROUP_A = {("L", 1), ("R", 2), ("L", 3), ("R", 4)}


def leg_yaw(side, i):
    a = LEG_ANGLES[i - 1]
    return 180 + a if side == "L" else -a


def spider_upper(body_pos, body_rot, side, i, yaw, lift):
    """Where a leg's knee is and how its upper leg is turned, for the body pose and the clip
    angles: everything of the foot's position but the knee roll."""
    a = math.radians(LEG_ANGLES[i - 1])
    out = (-math.cos(a) if side == "L" else math.cos(a), 0.0, math.sin(a))
    qb = euler(body_rot)
    hip = add((0, BODY_HEIGHT, 0), add(body_pos, rotate(qb, scale(out, HIP_RADIUS))))
    qu = quat_mul(qb, quat_mul(euler((0, leg_yaw(side, i), 0)), euler((0, yaw, lift))))
    return add(hip, rotate(qu, scale(UPPER_AXIS, SPIDER_UPPER))), qu


def spider_foot_below(upper, knee):
    knee_at, qu = upper
    ql = quat_mul(qu, euler((0, 0, knee)))
    foot = add(knee_at, rotate(ql, scale(LOWER_AXIS, SPIDER_LOWER)))
    return (foot[0], foot[1] - SPIDER_FOOT, foot[2])


def spider_foot(body_pos, body_rot, side, i, yaw, lift, knee):
    """World position of a foot's bottom for the body pose and the leg's clip angles."""
    return spider_foot_below(spider_upper(body_pos, body_rot, side, i, yaw, lift), knee)


def plant(body_pos, body_rot, side, i, yaw, lift):
    """The knee roll that puts the foot on the ground. Searched on the outward side only: at
    about -20 degrees the shin points straight down, and past it a second, knock-kneed answer
    would make keys flip between the two."""
    upper = spider_upper(body_pos, body_rot, side, i, yaw, lift)
    best, best_err = 0.0, 1e9
    for step in range(-190, 601):
        knee = step * 0.1
        err = abs(spider_foot_below(upper, knee)[1])
        if err < best_err:
            best, best_err = knee, err
    return best


def reach_ground(body_pos, body_rot, side, i):
    """Lift and knee rolls that put a standing foot on the ground, lowering the upper leg when
    the body is too high for the knee alone."""
    for lift in range(0, -41, -1):
        knee = plant(body_pos, body_rot, side, i, 0, lift)
        if abs(spider_foot(body_pos, body_rot, side, i, 0, lift, knee)[1]) < 0.004:
            return float(lift), knee
    return float(lift), knee


def forward_sign(side):
    """Yaw sign that moves a leg towards +Z."""
    return 1.0 if side == "L" else -1.0


def spider_pose(body_pos, body_rot, legs_by_name, abdomen_scale=1.0):
    pose = {"Body": {"position": body_pos, "rotation": body_rot},
            "Abdomen": {"scale": (abdomen_scale,) * 3}}
    for (side, i), (yaw, lift, knee) in legs_by_name.items():
        pose["UpperLeg%s%d" % (side, i)] = {"rotation": (0, yaw, lift)}
        pose["LowerLeg%s%d" % (side, i)] = {"rotation": (0, 0, knee)}
    return pose


def walk_pose(t, period=0.8):
    p = t / period
    body_pos = (0.0, 0.03 * wave(2 * p, 0.25), 0.0)
    body_rot = (0.0, 3 * wave(p), 0.0)
    legs_now = {}
    for side, i in SPIDER_LEGS:
        phase = (p + (0.0 if (side, i) in GROUP_A else 0.5)) % 1.0
        if phase < 0.5:  # swing: lift and carry forward
            x = phase / 0.5
            stride = -14 + 28 * smooth(0, 1, x)
            lift = 22 * math.sin(math.pi * x)
            yaw = forward_sign(side) * stride
            knee = plant(body_pos, body_rot, side, i, yaw, 0) - 18 * math.sin(math.pi * x)
        else:  # stance: the foot stays down while the body passes over it
            x = (phase - 0.5) / 0.5
            yaw = forward_sign(side) * (14 - 28 * x)
            lift = 0.0
            knee = plant(body_pos, body_rot, side, i, yaw, 0)
        legs_now[(side, i)] = (yaw, lift, knee)
    return spider_pose(body_pos, body_rot, legs_now)


def spider_idle_pose(t, period=2.0):
    p = t / period
    body_pos = (0.0, -0.025 * (1 + wave(p)) / 2, 0.0)
    body_rot = (1.5 * wave(p, 0.3), 0.0, 0.0)
    legs_now = {}
    for side, i in SPIDER_LEGS:
        lift = 0.0
        if i == 1:  # the front pair feels the air
            lift = 10 + 6 * wave(p, 0.0 if side == "L" else 0.5)
            knee = plant(body_pos, body_rot, side, i, 0, lift) - 25
        else:
            knee = plant(body_pos, body_rot, side, i, 0, 0)
        legs_now[(side, i)] = (0.0, lift, knee)
    return spider_pose(body_pos, body_rot, legs_now, 1.0 + 0.03 * (1 + wave(p)) / 2)


def spider_shoot_pose(t):
    # Rear up on the back legs with the front pair raised, lunge forward to hurl the lava, settle
    # back. The body barely rises: the stance legs cannot reach much lower than they stand.
    marks = [0, 0.3, 0.45, 0.8]
    pitch = keyed(list(zip(marks, [0, -18, 10, 0])), t)
    rise = keyed(list(zip(marks, [0, 0.05, 0.0, 0])), t)
    reach = keyed(list(zip(marks, [0, -0.08, 0.15, 0])), t)
    front = keyed(list(zip(marks, [0, 55, -5, 0])), t)
    body_pos = (0.0, rise, reach)
    body_rot = (pitch, 0.0, 0.0)
    legs_now = {}
    for side, i in SPIDER_LEGS:
        if i == 1 and front > 0:
            lift = front
            knee = plant(body_pos, body_rot, side, i, 0, 0) - front * 0.6
        else:
            lift, knee = reach_ground(body_pos, body_rot, side, i)
        legs_now[(side, i)] = (0.0, lift, knee)
    return spider_pose(body_pos, body_rot, legs_now,
                       keyed(list(zip(marks, [1, 1.06, 0.95, 1])), t))


# ---- props (animator states) ---------------------------------------------------------------------


def weapon_float_pose(t, period=2.0):
    # Bob up and down above the spot while spinning once per cycle.
    return {"Model": {"position": (0, 0.18 + 0.1 * wave(t / period), 0),
                      "rotation": (0, 360 * t / period, 0)}}


def button_press_pose(t):
    return {"Cap": {"position": (0, keyed([(0, 0), (0.08, -0.09), (0.16, -0.06), (0.25, -0.07)],
                                          t), 0)}}


def gate_open_pose(t):
    # A jolt as the lock gives, then the door sinks into the floor.
    shake = 0.02 * math.sin(t * 60) * max(0.0, 1 - t / 0.3)
    return {"Door": {"position": (shake, keyed([(0, 0), (0.3, 0.05), (2.0, -3.6)], t), 0)}}


def target_pose(points):
    return lambda t: {".": {"rotation": (keyed(points, t), 0, 0)}}


# ---- the clip set --------------------------------------------------------------------------------


def generate(folder):
    everything = LEG_BONES + UPPER_BONES
    clips = {
        "Stickman/Run": clip(0.66, "Loop", 23, lambda t: only(run_pose(t), everything)),
        "Stickman/Idle": clip(2.4, "Loop", 17, lambda t: only(idle_pose(t), everything)),
        "Stickman/JumpStart": clip(0.4, "Once", 17, jump_start_pose),
        "Stickman/JumpStop": clip(0.4, "Once", 17, jump_stop_pose),
        "Stickman/ShootPistol": clip(0.3, "Once", 16, shoot_pistol_pose),
        "Stickman/ShootRifle": clip(0.45, "Once", 19, shoot_rifle_pose),
        "Stickman/ShootMachineGun": clip(0.3, "Once", 31, shoot_machine_gun_pose),
        "Stickman/Attack": clip(0.6, "Once", 25, lambda t: only(attack_pose(t), everything)),
        "Spider/Walk": clip(0.8, "Loop", 33, walk_pose),
        "Spider/Idle": clip(2.0, "Loop", 17, spider_idle_pose),
        "Spider/Shoot": clip(0.8, "Once", 25, spider_shoot_pose),
        "Pickup/WeaponFloat": clip(2.0, "Loop", 17, weapon_float_pose),
        "Button/Press": clip(0.25, "Once", 11, button_press_pose),
        "Gate/Open": clip(2.0, "Once", 25, gate_open_pose),
        "Target/Down": clip(0.1, "Once", 2, target_pose([(0, -90), (0.1, -90)])),
        "Target/Start": clip(0.6, "Once", 13, target_pose([(0, -90), (0.35, 8), (0.48, -3),
                                                            (0.6, 0)])),
        "Target/Death": clip(0.5, "Once", 11, target_pose([(0, 0), (0.3, -95), (0.4, -86),
                                                           (0.5, -90)])),
    }
    for path, data in clips.items():
        write(folder, path, data)


if __name__ == "__main__":
    output.run(generate)
