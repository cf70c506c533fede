#!/usr/bin/env python3
"""Writes the level meshes under Meshes/ of the folder it is given (make_meshes.py OUTPUT_FOLDER;
the content folder to change the game's), then put them in the content style with tools/jsonfmt.
The generated-content test regenerates them and compares.

Every mesh is low-poly and flat-shaded by the renderer, so a shape is only its corners: a few
cones, the sky as bands of a dome, lumpy icospheres for rocks and tree crowns, and rings of hills
around an arena. Props stand on y = 0 and span -0.5..0.5 across unless a comment says otherwise;
scenes size them with the entity's scale. Triangles are wound so that cross(b - a, c - a) faces
out of the solid (into the dome for the sky, which is seen from inside).
"""

import json
import math
import os
import random

import output


class Mesh:
    """Triangles over shared corners, numbered in the order they are first used."""

    def __init__(self):
        self.vertices = []
        self.triangles = []
        self._index = {}

    def corner(self, p):
        key = tuple(round(c, 4) + 0.0 for c in p)
        key = tuple(int(c) if c == int(c) else c for c in key)
        if key not in self._index:
            self._index[key] = len(self.vertices)
            self.vertices.append(list(key))
        return self._index[key]

    def triangle(self, a, b, c):
        self.triangles.append([self.corner(a), self.corner(b), self.corner(c)])

    def json(self):
        return {"vertices": self.vertices, "triangles": self.triangles}


def around(radius, y, degrees):
    a = math.radians(degrees)
    return (radius * math.cos(a), y, radius * math.sin(a))


def turn(p, degrees):
    a = math.radians(degrees)
    x, y, z = p
    return (x * math.cos(a) - z * math.sin(a), y, x * math.sin(a) + z * math.cos(a))


# ---- cones -------------------------------------------------------------------------------------


def cone(sides, apex=(0, 1, 0), base=True):
    m = Mesh()
    rim = [around(0.5, 0, 360 * i / sides) for i in range(sides)]
    for i in range(sides):
        a, b = rim[i], rim[(i + 1) % sides]
        m.triangle(a, apex, b)
        if base:
            m.triangle(a, b, (0, 0, 0))
    return m


def palm_crown(fronds=6):
    """Drooping leaves from the top of a trunk at the origin; 0.5 reach, tips 0.22 below."""
    m = Mesh()
    for k in range(fronds):
        turned = 360 * k / fronds
        left = turn((0.28, 0.08, 0.09), turned)
        right = turn((0.28, 0.08, -0.09), turned)
        tip = turn((0.5, -0.22, 0), turned)
        # Both faces, so a leaf seen from below is not a hole.
        m.triangle((0, 0, 0), left, right)
        m.triangle(left, tip, right)
        m.triangle((0, 0, 0), right, left)
        m.triangle(left, right, tip)
    return m


# ---- the sky -----------------------------------------------------------------------------------

# Rows of the dome by elevation; every other row is turned half a segment so the bands show as
# facets. A scene draws three bands in three colours, horizon to zenith.
SKY_SEGMENTS = 20
SKY_ROWS = [-14, 8, 19, 30, 51, 72]


def sky_row(elevation):
    row = SKY_ROWS.index(elevation)
    offset = (row % 2) * 180 / SKY_SEGMENTS
    e = math.radians(elevation)
    return [around(math.cos(e), math.sin(e), offset + 360 * i / SKY_SEGMENTS)
            for i in range(SKY_SEGMENTS)]


def sky_band(low, high, zenith=False):
    m = Mesh()
    rows = [sky_row(e) for e in SKY_ROWS if low <= e <= high]
    for r in range(len(rows) - 1):
        lower, upper = rows[r], rows[r + 1]
        # The turned row sits between two corners of the other.
        lower_turned = SKY_ROWS.index(next(e for e in SKY_ROWS if e >= low)) % 2 != r % 2
        for i in range(SKY_SEGMENTS):
            j = (i + 1) % SKY_SEGMENTS
            if lower_turned:
                m.triangle(lower[i], lower[j], upper[j])
                m.triangle(lower[i], upper[j], upper[i])
            else:
                m.triangle(lower[i], lower[j], upper[i])
                m.triangle(lower[j], upper[j], upper[i])
    if zenith:
        top = rows[-1]
        for i in range(SKY_SEGMENTS):
            m.triangle(top[i], top[(i + 1) % SKY_SEGMENTS], (0, 1, 0))
    return m


# ---- lumps: rocks, boulders, tree crowns ------------------------------------------------------


def icosphere():
    """Corners and faces of an icosahedron split once: 42 corners, 80 faces, on the unit sphere."""
    t = (1 + 5 ** 0.5) / 2
    points = [(-1, t, 0), (1, t, 0), (-1, -t, 0), (1, -t, 0), (0, -1, t), (0, 1, t),
              (0, -1, -t), (0, 1, -t), (t, 0, -1), (t, 0, 1), (-t, 0, -1), (-t, 0, 1)]
    faces = [(0, 11, 5), (0, 5, 1), (0, 1, 7), (0, 7, 10), (0, 10, 11), (1, 5, 9), (5, 11, 4),
             (11, 10, 2), (10, 7, 6), (7, 1, 8), (3, 9, 4), (3, 4, 2), (3, 2, 6), (3, 6, 8),
             (3, 8, 9), (4, 9, 5), (2, 4, 11), (6, 2, 10), (8, 6, 7), (9, 8, 1)]
    points = [tuple(c / math.sqrt(sum(v * v for v in p)) for c in p) for p in points]
    middles = {}

    def middle(a, b):
        key = (min(a, b), max(a, b))
        if key not in middles:
            p = [(x + y) / 2 for x, y in zip(points[a], points[b])]
            n = math.sqrt(sum(v * v for v in p))
            points.append(tuple(v / n for v in p))
            middles[key] = len(points) - 1
        return middles[key]

    split = []
    for a, b, c in faces:
        ab, bc, ca = middle(a, b), middle(b, c), middle(c, a)
        split += [(a, ab, ca), (b, bc, ab), (c, ca, bc), (ab, bc, ca)]
    return points, split


def lump(seed, squash, roughness, floor):
    """A lumpy ball: each corner pushed out or in by up to `roughness`, flattened below `floor`
    (a fraction of its height) so it sits on the ground, then fitted to the unit box."""
    rng = random.Random(seed)
    points, faces = icosphere()
    shaped = []
    for x, y, z in points:
        r = 1 + roughness * (2 * rng.random() - 1)
        shaped.append([x * r, y * r * squash, z * r])
    low = min(p[1] for p in shaped)
    high = max(p[1] for p in shaped)
    cut = low + floor * (high - low)
    for p in shaped:
        p[1] = max(p[1], cut)
    width = max(max(abs(p[0]), abs(p[2])) for p in shaped)
    m = Mesh()
    for face in faces:
        corners = [((p[0] / width) * 0.5, (p[1] - cut) / (high - cut), (p[2] / width) * 0.5)
                   for p in (shaped[i] for i in face)]
        m.triangle(*corners)
    return m


# ---- hills around an arena -------------------------------------------------------------------


def hill_ring(segments, crest, rises, middle):
    """A ring from radius 0.9 (just below the ground) out to 1: the outer edge at height `crest`
    plus waves, `rises` being (amplitude, waves around the ring, phase) summed; the row between
    rises to `middle` of the edge's height, so the slope steepens towards the skyline."""
    def height(degrees):
        a = math.radians(degrees)
        return crest + sum(amp * math.sin(n * a + phase) for amp, n, phase in rises)

    step = 360 / segments
    m = Mesh()
    for i in range(segments):
        a0, a1 = i * step, (i + 1) * step
        inner0, inner1 = around(0.9, -0.05, a0), around(0.9, -0.05, a1)
        mid = around(0.945, middle * height(a0 + step / 2), a0 + step / 2)
        outer0, outer1 = around(1, height(a0), a0), around(1, height(a1), a1)
        m.triangle(inner0, inner1, mid)
        m.triangle(inner0, mid, outer0)
        m.triangle(mid, inner1, outer1)
        m.triangle(outer0, mid, outer1)
    return m


MESHES = {
    "Cone": lambda: cone(8),
    "Pyramid": lambda: cone(4),
    # A leaning spire with no floor: hoodoos, obsidian shards, termite mounds.
    "Spike": lambda: cone(5, apex=(0.1094, 1, 0.1075), base=False),
    "PalmCrown": palm_crown,
    "SkyLow": lambda: sky_band(-14, 8),
    "SkyMid": lambda: sky_band(8, 30),
    "SkyHigh": lambda: sky_band(30, 72, zenith=True),
    "Rock": lambda: lump(seed=11, squash=0.7, roughness=0.18, floor=0.2),
    "Boulder": lambda: lump(seed=23, squash=0.85, roughness=0.12, floor=0.25),
    "Canopy": lambda: lump(seed=37, squash=0.9, roughness=0.14, floor=0.08),
    "Hills": lambda: hill_ring(30, 0.042, [(0.008, 3, 0.4), (0.005, 7, 1.9), (0.004, 13, 0.2)], 0.48),
    "Peaks": lambda: hill_ring(40, 0.1, [(0.035, 5, 1.1), (0.025, 9, 0.3), (0.015, 17, 2.5)], 0.12),
}


def generate(folder):
    for name, make in MESHES.items():
        with output.create(folder, os.path.join("Meshes", name + ".json")) as f:
            json.dump(make().json(), f)
            f.write("\n")


if __name__ == "__main__":
    output.run(generate)
