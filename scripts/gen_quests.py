#!/usr/bin/env python3
"""Builds the 49 quest templates (content/templates/Quests/QuestN.json) from the
quest table (content/quests.json).

    scripts/gen_quests.py           write the templates
    scripts/gen_quests.py --check   exit 1 if a template differs from what the table gives

The table also holds the biomes (rock and tree colours, tree shape, and each
one's sky, light and fog; the fog colour is the horizon of the biome's sky in
content/skies/).

Each quest is a landscape (a height-grid terrain that rises into cliffs at its
edge, walls at the cliffs' foot, water volumes, coins, rocks and trees), its
look (sky, sun and fog), the ground's look (its material's colours, the worn
paths from the start to the ponds and towards the enemies, and the grass,
plants, stones, logs and cliff boulders the renderer scatters; none of it is
solid), a start point facing +Z at the centre, and an enemy container whose
children nest the enemy kind templates, named after their kind. The layout is
drawn from a random source seeded with the quest number, so the output depends
on the table alone.

The table's rules (`rules`: the quest after the last, the payout, the kill
reward and the in-quest upgrade) go, with the number of quests, into
content/templates/Rules/QuestRules.json, which the game reads and checks when a
quest is set up.

The table's threat budget (`threat.health`: [quest, factor] points, straight
lines between them) multiplies every enemy's health in a quest, the boss's
included: the one place where the quests' difficulty is tuned against the
bots (scripts/balance).
"""
import json
import math
import random
import sys

from content_gen import read_table, run

GRID = 33          # samples per side
CELL = 4.0         # metres between samples
HALF = (GRID - 1) * CELL / 2  # the terrain spans -HALF..HALF on x and z
GROUND_LAYER = 8
# The landscape's edge: the ground rises into cliffs from RIM_START (metres
# from the centre) over RIM_WIDTH to RIM_HEIGHT, and a ring of walls at
# BARRIER_RADIUS, at the cliffs' foot, keeps the player and the enemies in.
RIM_START, RIM_WIDTH, RIM_HEIGHT = 55.0, 9.0, 18.0
BARRIER_RADIUS, BARRIER_SEGMENTS = 57.5, 36


def heights_for(q):
    rnd = random.Random(1000 + q)
    p = [rnd.uniform(0, math.tau) for _ in range(4)]
    amp = 1.2 + 0.6 * rnd.random()
    hs = []
    for iz in range(GRID):
        for ix in range(GRID):
            x = ix * CELL - HALF
            z = iz * CELL - HALF
            h = amp * math.sin(x / 17.0 + p[0]) * math.cos(z / 23.0 + p[1]) + 0.7 * math.sin((x + z) / 11.0 + p[2])
            h += 0.5 * math.cos((x - z) / 29.0 + p[3])
            # A flat clearing around the start point.
            d = math.hypot(x, z)
            k = min(1.0, max(0.0, (d - 6.0) / 14.0))
            rim = min(1.0, max(0.0, (d - RIM_START) / RIM_WIDTH))
            cliff = RIM_HEIGHT * rim * rim * (3 - 2 * rim) * (1.0 + 0.25 * math.sin(math.atan2(x, z) * 5 + p[0]))
            hs.append(round(h * k * k * (3 - 2 * k) + cliff, 2))
    return hs


def ground(hs, x, z):
    """Height of the terrain at world (x, z), bilinear between samples."""
    fx = min(max((x + HALF) / CELL, 0.0), GRID - 1.0001)
    fz = min(max((z + HALF) / CELL, 0.0), GRID - 1.0001)
    ix, iz = int(fx), int(fz)
    tx, tz = fx - ix, fz - iz
    h00 = hs[iz * GRID + ix]
    h10 = hs[iz * GRID + ix + 1]
    h01 = hs[(iz + 1) * GRID + ix]
    h11 = hs[(iz + 1) * GRID + ix + 1]
    return (h00 * (1 - tx) + h10 * tx) * (1 - tz) + (h01 * (1 - tx) + h11 * tx) * tz


class Placer:
    """Points on a ring around the start, kept apart from each other."""

    def __init__(self, rnd):
        self.rnd = rnd
        self.taken = []

    def point(self, rmin, rmax, gap):
        for _ in range(200):
            a = self.rnd.uniform(0, math.tau)
            r = self.rnd.uniform(rmin, rmax)
            x, z = round(r * math.sin(a), 1), round(r * math.cos(a), 1)
            if all(math.hypot(x - px, z - pz) >= max(gap, pg) for px, pz, pg in self.taken):
                self.taken.append((x, z, gap))
                return x, z
        x, z = round(rmax * math.sin(self.rnd.uniform(0, math.tau)), 1), round(rmax, 1)
        self.taken.append((x, z, gap))
        return x, z


def r2(v):
    return round(v, 2)


# A prop stands on the ground all round its footprint, within this (metres).
FOOTING = 0.25
# The footprint of a tree: its trunk and the ground it grips.
TREE_FOOT = 0.4


def off_by(hs, x, z, reach):
    """How far the ground round (x, z), out to reach, lies above or below the ground at (x, z)."""
    y = ground(hs, x, z)
    return max(abs(ground(hs, x + reach * math.sin(a), z + reach * math.cos(a)) - y)
               for a in (i * math.tau / 8 for i in range(8)))


def footing(place, hs, rmin, rmax, gap, reach):
    """A point on the ring whose ground is level enough under the footprint
    (so the prop neither hangs over a drop nor cuts into a bank), and clear of
    the cliffs at the edge."""
    # A grid cell's width in from where the cliffs begin: the terrain between
    # samples is drawn and collided as triangles, which on the cliffs' first
    # cell stand well off the smooth surface measured here.
    clear = RIM_START - 1.5 * CELL
    rmax = min(rmax, clear - reach)
    for _ in range(60):
        x, z = place.point(rmin, rmax, gap)
        if math.hypot(x, z) + reach <= clear and off_by(hs, x, z, reach) <= FOOTING:
            return x, z
        place.taken.pop()
    raise SystemExit("gen_quests.py: no level ground for a prop of reach %.1f between %d and %d m" % (reach, rmin, rmax))


# Rocks drawn lower than this are stepped over: they have no collider.
ANKLE = 0.35


def trunk_collider(shape, tall):
    """A round collider the size of what is drawn at a dinosaur's height: the
    trunk of a tree or pine (a slightly generous one, so the crown's edge is not
    walked into), or the foliage ball of a bush."""
    if shape == "Bush":
        return {"type": "CapsuleCollider", "center": [0, r2(tall * 0.4), 0], "radius": 1.0, "height": r2(tall * 0.8)}
    radius = 0.3 if shape == "Pine" else 0.25
    return {"type": "CapsuleCollider", "center": [0, r2(tall / 2), 0], "radius": radius, "height": tall}


def enemy(kind, name, x, y, z, yaw, ai):
    return {"template": "Enemy/" + kind, "name": name, "position": [x, r2(y), z], "rotation": [0, yaw, 0],
            "components": [dict({"type": "EnemyController"}, **ai)]}


def barrier():
    """The walls at the cliffs' foot: nothing walks off the world."""
    walls = []
    width = 2 * math.pi * BARRIER_RADIUS / BARRIER_SEGMENTS * 1.15
    for i in range(BARRIER_SEGMENTS):
        a = 2 * math.pi * i / BARRIER_SEGMENTS
        walls.append({"name": "Edge%d" % i,
                      "position": [r2(BARRIER_RADIUS * math.sin(a)), 0, r2(BARRIER_RADIUS * math.cos(a))],
                      "rotation": [0, r2(math.degrees(a)), 0],
                      "components": [{"type": "BoxCollider", "center": [0, 10, 1], "size": [r2(width), 60, 2]},
                                     {"type": "NavMeshSource", "shape": "Collider", "surface": "Obstacle"}]})
    return walls


def paths(q, ponds, far):
    """Worn paths from the start: one to each pond's edge and one towards the
    enemies' ground, each a gently winding line of segments (x0, z0, x1, z1)."""
    rnd = random.Random(7000 + q)
    segments = []
    for (tx, tz), stop in [(p, 5.0) for p in ponds] + ([(far, 6.0)] if far else []):
        d = math.hypot(tx, tz)
        if d <= stop + 3.0:
            continue
        ux, uz = tx / d, tz / d
        length = d - stop
        sway, phase = rnd.uniform(1.5, 3.5), rnd.uniform(0, math.tau)
        steps = max(3, int(length / 6.0))
        points = []
        for k in range(steps + 1):
            t = k / steps
            # Side to side, most in the middle: the path starts at the start and ends at its goal.
            side = sway * math.sin(t * math.pi * 1.5 + phase) * math.sin(t * math.pi)
            points.append((ux * length * t - uz * side, uz * length * t + ux * side))
        for (x0, z0), (x1, z1) in zip(points, points[1:]):
            segments += [r2(x0), r2(z0), r2(x1), r2(z1)]
    return segments


def ground_look(biome, trail):
    """The ground's material and what grows on it, from the biome."""
    g = biome["ground"]
    look = {"type": "GroundLook"}
    for key in ("grass", "lush", "dry", "earth", "sand", "leaves", "flower"):
        look[key] = g[key]
    look["rock"] = biome["rock"]
    look["wood"] = biome["trunk"]
    for key in ("grassDensity", "flowers", "ferns", "shrubs", "stones", "logs"):
        look[key] = g[key]
    look.update({"cliffRocks": 44, "cliffRadius": RIM_START, "clearing": 5.0, "paths": trail, "pathWidth": 2.2})
    return look


def look(biome, skies):
    """The quest's sky, light and fog; the fog fades into the sky's horizon."""
    sky = skies[biome["sky"]]
    sun = biome["sun"]
    return {"name": "Look", "components": [{
        "type": "EnvironmentSettings", "sky": biome["sky"], "ambientColour": biome["ambient"],
        "fog": True, "fogColour": sky["horizon"], "fogStart": biome["fog"][0], "fogEnd": biome["fog"][1],
        "sun": True, "sunColour": sun["colour"], "sunIntensity": sun["intensity"], "sunAngles": sun["angles"]}]}


def threat_scale(threat, q):
    """The threat budget's factor on enemy health for quest q: straight lines
    between the table's [quest, factor] points, flat beyond its ends."""
    points = sorted(threat.get("health", [[0, 1.0]]))
    if q <= points[0][0]:
        return points[0][1]
    for (q0, f0), (q1, f1) in zip(points, points[1:]):
        if q <= q1:
            return f0 + (f1 - f0) * (q - q0) / (q1 - q0)
    return points[-1][1]


def build_quest(row, biomes, skies, threat):
    q = row["id"]
    scale = threat_scale(threat, q)
    rnd = random.Random(q)
    hs = heights_for(q)
    biome = biomes[row["biome"]]
    place = Placer(rnd)
    place.taken.append((0.0, 0.0, 8.0))  # the start clearing

    enemies = []
    if row["kind"] == "boss":
        b = row["boss"]
        x, z = place.point(35, 50, 6)
        enemies.append(enemy(b["kind"], b["kind"], x, ground(hs, x, z), z, rnd.randrange(360),
                             {"health": round(b["health"] * scale), "biggerEnemy": "Enemy/" + b["successor"]}))
    for group in row["enemies"]:
        for _ in range(group["count"]):
            x, z = place.point(18, 52, 4)
            enemies.append(enemy(group["kind"], group["kind"], x, ground(hs, x, z), z, rnd.randrange(360),
                                 {"health": round(group["health"] * scale)}))

    landscape = [{
        "name": "Terrain", "tag": "Ground", "layer": GROUND_LAYER, "position": [-HALF, 0, -HALF],
        "components": [
            {"type": "TerrainCollider", "columns": GRID, "rows": GRID, "cellSize": CELL, "heights": hs},
            {"type": "NavMeshSource", "shape": "Collider", "surface": "Ground"},
        ]}]
    for i in range(row["water"]):
        x, z = place.point(12, 45, 10)
        pond = [{"type": "BoxCollider", "isTrigger": True, "size": [8, 4, 8]}]
        if i == 0:
            # The ripples of every pond scroll with the quest's one water flow
            # (a WaterFlow removes the objects of all others, so there is one).
            pond.append({"type": "WaterFlow", "xSpeed": 0.05, "ySpeed": 0.08})
        landscape.append({"name": "Water%d" % i, "tag": "Water", "position": [x, r2(ground(hs, x, z)), z],
                          "components": pond})
    coin_ring = (8, 55) if row["kind"] == "bonus" else (10, 45)
    for i in range(row["coins"]):
        x, z = place.point(coin_ring[0], coin_ring[1], 3)
        # A coin turns on the spot, each starting at its own angle.
        landscape.append({"name": "Coin%d" % i, "tag": "Coin", "position": [x, r2(ground(hs, x, z) + 1.0), z],
                          "rotation": [0, (i * 67) % 360, 0],
                          "components": [{"type": "SphereCollider", "isTrigger": True, "radius": 1.0},
                                         {"type": "Rotate", "y": 170}]})
    for i in range(row["rocks"]):
        s = round(rnd.uniform(0.6, 3.0), 1)
        x, z = footing(place, hs, 10, 60, 5, 0.55 * s)
        comps = [{"type": "ShapeLook", "shape": "Rock", "size": [s, r2(s * 0.7), s],
                  "colour": biome["rock"], "variant": rnd.randrange(8)}]
        # The drawn boulder rises about 0.45 s above the ground and spreads about
        # 0.55 s around: a ball of that cap, mostly buried, is what a dinosaur
        # meets, and its round side lets it slide past. A rock drawn no higher
        # than an ankle is walked over.
        if s * 0.45 > ANKLE:
            comps += [{"type": "SphereCollider", "center": [0, r2(-0.1 * s), 0], "radius": r2(0.55 * s)},
                      {"type": "NavMeshSource", "shape": "Collider", "surface": "Obstacle"}]
        landscape.append({"name": "Rock%d" % i, "layer": GROUND_LAYER, "position": [x, r2(ground(hs, x, z)), z],
                          "rotation": [0, rnd.randrange(360), 0], "components": comps})
    for i in range(row["trees"]):
        x, z = footing(place, hs, 10, 62, 4, TREE_FOOT)
        tall = round(rnd.uniform(4.0, 8.0), 1)
        landscape.append({"name": "Tree%d" % i, "position": [x, r2(ground(hs, x, z)), z],
                          "components": [
                              {"type": "ShapeLook", "shape": biome["tree"], "size": [2.5, tall, 2.5],
                               "colour": biome["trunk"], "secondColour": biome["crown"],
                               "variant": rnd.randrange(8)},
                              trunk_collider(biome["tree"], tall),
                              {"type": "NavMeshSource", "shape": "Collider", "surface": "Obstacle"}]})

    quest = {"type": "Quest", "playerPosition": "Start", "enemiesTransform": "Enemies",
             "isBossLevel": row["kind"] == "boss", "isBonusLevel": row["kind"] == "bonus",
             "bonusLevelTotalCoins": row.get("bonusTotal", 0)}
    # The ground's look goes on the terrain last: it draws from its own
    # random source, so nothing placed above moves.
    ponds = [tuple(o["position"][::2]) for o in landscape if o.get("tag") == "Water"]
    far = max(((e["position"][0], e["position"][2]) for e in enemies), key=lambda p: math.hypot(*p), default=None)
    landscape[0]["components"].append(ground_look(biome, paths(q, ponds, far)))
    landscape += barrier()
    return {"object": {"name": "Quest%d" % q, "components": [quest], "children": [
        look(biome, skies),
        {"name": "Start", "position": [0, r2(ground(hs, 0, 0)), 0], "rotation": [0, 0, 0]},
        {"name": "Landscape", "children": landscape},
        {"name": "Enemies", "children": enemies},
        {"name": "Ambience", "components": [
            {"type": "AudioSource", "loop": True, "playOnAwake": False, "volume": 0.35, "priority": 200},
            {"type": "Ambience", "daySound": "DayAmbience@" + ambience(biome), "nightSound": "NightAmbience@" + ambience(biome)}]},
    ]}}


def ambience(biome):
    """The biome's landscape sound as its mix of wind, life and water ("0.3,0.8,0.2")."""
    a = biome["ambience"]
    return "%g,%g,%g" % (a["wind"], a["life"], a["water"])


def dump(v, indent=0):
    """JSON with one object key per line, and lists of plain values on one line."""
    pad = "  " * indent
    if isinstance(v, dict):
        if not v:
            return "{}"
        items = [pad + "  " + json.dumps(k) + ": " + dump(x, indent + 1) for k, x in v.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(v, list):
        if all(not isinstance(x, (dict, list)) for x in v):
            return "[" + ", ".join(json.dumps(x) for x in v) + "]"
        return "[\n" + ",\n".join(pad + "  " + dump(x, indent + 1) for x in v) + "\n" + pad + "]"
    return json.dumps(v)


# The rules the game reads, each with the checks it makes of it at load: a
# bad value stops the generator with the table's file and the rule named.
RULES = {
    "questAfterLast": "whole",
    "payout": {"gold": "range", "silver": "range", "winSilver": "whole", "winXp": "whole"},
    "killReward": {"gold": "whole", "silver": "whole", "xp": "whole"},
    "upgrade": {"price": "positive", "step": "positive", "cap": "positive"},
}


def rule_value(kind, value, where):
    """value checked as a rule of this kind ("whole": 0 or more; "positive":
    more than 0; "range": {from, below} with below more than from)."""
    def whole(v, at, least=0):
        if isinstance(v, bool) or not isinstance(v, int) or v < least:
            sys.exit("quests.json: %s must be a whole number of at least %d, not %r" % (at, least, v))
        return v
    if kind == "range":
        if not isinstance(value, dict) or set(value) != {"from", "below"}:
            sys.exit("quests.json: %s takes {\"from\": N, \"below\": M}, not %r" % (where, value))
        lo, hi = whole(value["from"], where + ".from"), whole(value["below"], where + ".below")
        if hi <= lo:
            sys.exit("quests.json: %s.below (%d) must be more than %s.from (%d)" % (where, hi, where, lo))
        return {"from": lo, "below": hi}
    return whole(value, where, 1 if kind == "positive" else 0)


def rules_of(table, count):
    """The rules file's object: the table's rules, checked, and the number of quests."""
    given = table.get("rules")
    if not isinstance(given, dict):
        sys.exit("quests.json: the table needs its \"rules\"")
    out = {"type": "QuestRules", "questCount": count}
    for key, kind in RULES.items():
        if key not in given:
            sys.exit("quests.json: rules.%s is missing" % key)
        if isinstance(kind, dict):
            part = given[key]
            if not isinstance(part, dict):
                sys.exit("quests.json: rules.%s takes an object, not %r" % (key, part))
            for extra in sorted(set(part) - set(kind)):
                sys.exit("quests.json: rules.%s.%s is not a rule" % (key, extra))
            out[key] = {}
            for sub, subkind in kind.items():
                if sub not in part:
                    sys.exit("quests.json: rules.%s.%s is missing" % (key, sub))
                out[key][sub] = rule_value(subkind, part[sub], "rules.%s.%s" % (key, sub))
        else:
            out[key] = rule_value(kind, given[key], "rules." + key)
    for extra in sorted(set(given) - set(RULES) - {"about"}):
        sys.exit("quests.json: rules.%s is not a rule" % extra)
    if out["questAfterLast"] >= count:
        sys.exit("quests.json: rules.questAfterLast is %d: the quests are numbered 0 to %d" %
                 (out["questAfterLast"], count - 1))
    return {"object": {"name": "QuestRules", "components": [out]}}


def build(content):
    table = read_table(content, "quests.json")
    quests = table["quests"]
    if not quests or [row["id"] for row in quests] != list(range(len(quests))):
        sys.exit("quests.json: the quests must be numbered from 0 in order")
    last = len(quests) - 1
    skies = {b["sky"]: read_table(content, "skies/%s.json" % b["sky"])
             for name, b in table["biomes"].items() if name != "about"}
    threat = table.get("threat", {})
    for point in threat.get("health", []):
        if len(point) != 2 or not 0 <= point[0] <= last or not point[1] > 0:
            sys.exit("quests.json: threat.health takes [quest 0..%d, factor above 0] points, not %r" % (last, point))
    files = {"templates/Quests/Quest%d.json" % row["id"]: dump(build_quest(row, table["biomes"], skies, threat)) + "\n"
             for row in quests}
    files["templates/Rules/QuestRules.json"] = dump(rules_of(table, len(quests))) + "\n"
    return files


if __name__ == "__main__":
    run(__file__, build)
