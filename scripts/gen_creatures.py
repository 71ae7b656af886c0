#!/usr/bin/env python3
"""Writes the dinosaur, enemy kind, projectile and effect templates and the two
animation controllers from the tables below. Run from the repository root:

    python3 scripts/gen_creatures.py

The generated files are committed; tests/game/enemy/CreatureContentTest.cpp
loads every one of them."""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")

GROUND_LAYER, PLAYER_LAYER, ENEMY_LAYER = 8, 9, 10
GROUND_MASK = 1 << GROUND_LAYER
PLAYER_MASK = 1 << PLAYER_LAYER

# Which engine components exist (toggled while the engine lands).
HAVE = {"AudioSource": True, "ParticleSystem": True, "HUDNavigationElement": True, "Canvas": True, "Fade": True, "Looks": True}


def write(rel, data):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=2)
        f.write("\n")


def comp(type_name, **settings):
    d = {"type": type_name}
    d.update(settings)
    return d


# ---- enemy kinds -------------------------------------------------------------------
# name: capsule radius, capsule height, walk, run, sight, attack range, health,
# bite damage, seconds between bites, look
ENEMIES = [
    ("Compy",   0.30, 0.8, 2.0, 5.0, 12, 1.8, 20, 2, 1.0,
     dict(bodyColour="#8FA34A", bellyColour="#E4DDA0", accentColour="#5B6B2A", bodyLength=0.6, bodyWidth=0.3,
          hipHeight=0.45, neckLength=0.3, headSize=0.25, tailLength=0.7, legs=2)),
    ("Raptor",  0.40, 1.4, 2.5, 7.0, 20, 2.4, 35, 4, 1.0,
     dict(bodyColour="#B07A3A", bellyColour="#EBD9B0", accentColour="#5E3B1C", bodyLength=1.0, bodyWidth=0.45,
          hipHeight=0.8, neckLength=0.5, headSize=0.4, tailLength=1.2, legs=2)),
    ("Dilopho", 0.50, 1.8, 2.0, 6.0, 16, 2.8, 50, 5, 1.1,
     dict(bodyColour="#5A8C3C", bellyColour="#E8E0A8", accentColour="#C9482C", bodyLength=1.3, bodyWidth=0.55,
          hipHeight=1.0, neckLength=0.7, headSize=0.45, tailLength=1.6, legs=2, horns=2)),
    ("Pachy",   0.60, 1.6, 2.0, 5.5, 14, 2.8, 70, 6, 1.2,
     dict(bodyColour="#7D6A58", bellyColour="#D8CBB5", accentColour="#3E342A", bodyLength=1.4, bodyWidth=0.7,
          hipHeight=0.9, neckLength=0.5, headSize=0.55, tailLength=1.3, legs=2, horns=1)),
    ("Carno",   0.80, 2.6, 2.5, 7.5, 22, 3.6, 90, 8, 1.2,
     dict(bodyColour="#9E3B2B", bellyColour="#E6C7A0", accentColour="#4A1A12", bodyLength=2.2, bodyWidth=0.9,
          hipHeight=1.5, neckLength=0.8, headSize=0.8, tailLength=2.4, legs=2, horns=2)),
    ("Stego",   1.10, 2.8, 1.5, 4.0, 12, 4.0, 140, 7, 1.4,
     dict(bodyColour="#5F7F6A", bellyColour="#C9D1B0", accentColour="#C7752E", bodyLength=2.8, bodyWidth=1.3,
          hipHeight=1.6, neckLength=0.6, headSize=0.5, tailLength=2.6, legs=4, plates=True)),
    ("Trike",   1.00, 2.4, 1.8, 5.0, 15, 3.8, 120, 11, 1.3,
     dict(bodyColour="#6B5B8C", bellyColour="#D4CCE0", accentColour="#E2D2A0", bodyLength=2.6, bodyWidth=1.4,
          hipHeight=1.3, neckLength=0.4, headSize=1.1, tailLength=1.6, legs=4, horns=3)),
    ("Spino",   1.30, 3.6, 2.0, 6.0, 24, 4.8, 160, 12, 1.3,
     dict(bodyColour="#3E6A7A", bellyColour="#D6D8C0", accentColour="#B8462E", bodyLength=3.2, bodyWidth=1.2,
          hipHeight=2.0, neckLength=1.2, headSize=1.2, tailLength=3.4, legs=2, plates=True)),
    ("Rex",     1.40, 4.0, 2.0, 6.5, 26, 5.2, 200, 15, 1.4,
     dict(bodyColour="#4F5B33", bellyColour="#C8BE90", accentColour="#2A2F1A", bodyLength=3.4, bodyWidth=1.5,
          hipHeight=2.4, neckLength=0.9, headSize=1.5, tailLength=3.8, legs=2)),
]
# Boss successors: bigger and stronger forms that end their chain.
GROWN = ["Raptor", "Carno", "Stego", "Trike", "Spino", "Rex"]


def enemy_template(name, r, h, walk, run, sight, reach, health, bite, between, look, grown=False):
    if grown:
        r, h, sight, reach = r * 1.4, h * 1.4, sight * 1.2, reach * 1.4
        health, bite, run = int(health * 1.5), int(round(bite * 1.3)), run * 1.1
        look = dict(look)
        for k in ("bodyLength", "bodyWidth", "hipHeight", "neckLength", "headSize", "tailLength"):
            look[k] = round(look[k] * 1.4, 3)
    sprite = name + ("Grown" if grown else "")
    ai = comp("EnemyAiTutorial",
              enemySprite=sprite, whatIsGround=GROUND_MASK, whatIsPlayer=PLAYER_MASK,
              walkSpeed=walk, runSpeed=round(run, 2), health=health,
              healthImage="HealthBar/Fill", hitScorePrefab="Effects/HitScore", hitScorePosition="HitScore",
              spawnParticle="Effects/GrowthBurst", mapItem="MapItem", foodItem="FoodItem",
              fireEffect="Effects/Burning", biteAttackSound="Bite", dead="Death",
              walkPointRange=8.0, timeBetweenAttacks=between, attackPrefab="Bite",
              sightRange=round(sight, 2), attackRange=round(reach, 2),
              isActive=grown, lastInBoss=grown)
    comps = [
        comp("NavMeshAgent", speed=walk, angularSpeed=360.0, acceleration=20.0, radius=round(r, 2),
             height=round(h, 2), baseOffset=0.1),
        comp("Rigidbody", isKinematic=True, useGravity=False),
        comp("CapsuleCollider", radius=round(r, 2), height=round(h, 2), center=[0, round(h / 2, 2), 0]),
        comp("Animator", controller="Enemy"),
    ]
    if HAVE["AudioSource"]:
        comps.append(comp("AudioSource"))
    comps += [*([comp("DinoLook", **look)] if HAVE["Looks"] else []), ai,
              comp("DestroyOnDeath", enabled=False, deathTime=5.0, lastBoss=grown)]
    bar = {"name": "HealthBar", "position": [0, round(h + 0.6, 2), 0], "components": [], "children": [
        {"name": "Fill", "components": [comp("Image", imageType="Filled", fillAmount=1.0, color="#D83A2A")]}]}
    if HAVE["Canvas"]:
        bar["components"].append(comp("Canvas", renderMode="WorldSpace"))
    map_item = {"name": "MapItem", "components": []}
    if HAVE["HUDNavigationElement"]:
        map_item["components"].append(comp("HudNavigationElement"))
    children = [
        {"name": "Bite", "active": False, "layer": ENEMY_LAYER, "position": [0, round(h * 0.5, 2), round(reach * 0.6, 2)],
         "components": [comp("SphereCollider", isTrigger=True, radius=round(reach * 0.55, 2)),
                        comp("AIAttack", _damage=bite, offTime=0.3)]},
        bar,
        {"name": "HitScore", "position": [0, round(h + 1.0, 2), 0]},
        map_item,
        {"name": "FoodItem", "active": False, "position": [0, round(h + 0.8, 2), 0],
         "components": [comp("ShapeLook", shape="Sphere", size=[0.5, 0.5, 0.5], colour="#C8462E", castShadow=False)]
         if HAVE["Looks"] else []},
    ]
    return {"object": {"name": sprite, "tag": "Enemy", "layer": ENEMY_LAYER, "components": comps, "children": children}}


# ---- playable dinosaurs ----------------------------------------------------------------
# roster order: name, capsule radius, height, walk, run, turn rate, start stamina/hunger/thirst,
# fire breath, projectile, look
DINOS = [
    ("Raptor",  0.40, 1.4, 3.0, 5.0, 8.0, False, True,
     dict(bodyColour="#3F7FBF", bellyColour="#E0E8F0", accentColour="#1F3F60", bodyLength=1.0, bodyWidth=0.45,
          hipHeight=0.8, neckLength=0.5, headSize=0.4, tailLength=1.2, legs=2)),
    ("Dilopho", 0.50, 1.8, 2.8, 4.8, 7.0, True, True,
     dict(bodyColour="#C9A227", bellyColour="#F2E8C0", accentColour="#7A2E8C", bodyLength=1.3, bodyWidth=0.55,
          hipHeight=1.0, neckLength=0.7, headSize=0.45, tailLength=1.6, legs=2, horns=2)),
    ("Carno",   0.80, 2.6, 2.7, 4.6, 6.0, False, False,
     dict(bodyColour="#D05A2A", bellyColour="#F0D8B8", accentColour="#602010", bodyLength=2.2, bodyWidth=0.9,
          hipHeight=1.5, neckLength=0.8, headSize=0.8, tailLength=2.4, legs=2, horns=2)),
    ("Allo",    0.90, 3.0, 2.6, 4.4, 5.5, True, False,
     dict(bodyColour="#8C6A3F", bellyColour="#E8D8B0", accentColour="#40301C", bodyLength=2.6, bodyWidth=1.0,
          hipHeight=1.7, neckLength=0.9, headSize=0.9, tailLength=2.8, legs=2, horns=1)),
    ("Spino",   1.20, 3.5, 2.5, 4.2, 5.0, True, False,
     dict(bodyColour="#2F8C7A", bellyColour="#D8E8D0", accentColour="#C05030", bodyLength=3.1, bodyWidth=1.15,
          hipHeight=1.9, neckLength=1.2, headSize=1.2, tailLength=3.3, legs=2, plates=True)),
    ("Rex",     1.30, 3.8, 2.4, 4.0, 4.5, True, False,
     dict(bodyColour="#5A3F7A", bellyColour="#D8CCE0", accentColour="#20142C", bodyLength=3.3, bodyWidth=1.45,
          hipHeight=2.3, neckLength=0.9, headSize=1.45, tailLength=3.7, legs=2)),
]


def dino_template(name, r, h, walk, run, turn, fire, projectile, look):
    pc = comp("PlayerController", walkSpeed=walk, runSpeed=run, rotationSpeed=turn,
              stamina=100.0, hunger=100.0, thirst=100.0,
              attackPrefab="Bite", mask=GROUND_MASK, height=0.05,
              biteAttackSound="Bite", fireAttackSound="FireBreath", eatFoodSound="Eat",
              drinkWaterSound="Drink", dead="Death", coinCollect="Coin")
    children = [
        # The bite's reach: the volume's scale is Range / 5 (8 at the default stat).
        {"name": "Bite", "active": False, "layer": PLAYER_LAYER,
         "position": [0, round(h * 0.5, 2), round(r + 0.9, 2)],
         "components": [comp("SphereCollider", isTrigger=True, radius=0.2),
                        comp("PlayerAttack", _damage=10, offTime=0.3)]},
    ]
    if fire:
        pc["fireAttackPrefab"] = "Fire"
        # The flame runs from the mouth down to the ground, so that a tall
        # dinosaur's breath also reaches the small enemies at its feet.
        mouth_y = round(h * 0.6, 2)
        flame_h = round(mouth_y + 0.8, 2)
        fire_comps = [comp("BoxCollider", isTrigger=True, size=[2.0, flame_h, 5.0],
                           center=[0, round((0.8 - mouth_y) / 2, 2), 2.5]),
                      comp("PlayerAttack", _damage=10, offTime=0.5, fire=True)]
        if HAVE["ParticleSystem"]:
            fire_comps.append(comp("ParticleEffect", kind="fire", playOnAwake=False, duration=0.5))
        children.append({"name": "Fire", "active": False, "layer": PLAYER_LAYER,
                         "position": [0, round(h * 0.6, 2), round(r + 0.3, 2)], "components": fire_comps})
    if projectile:
        pc["smallPlayerAttackPrefab"] = "Projectiles/Spit"
        pc["smallPlayerTransform"] = "Mouth"
        children.append({"name": "Mouth", "position": [0, round(h * 0.6, 2), round(r + 0.6, 2)]})
    comps = [
        comp("Rigidbody", mass=60.0 * r, useGravity=False, freezeRotationX=True, freezeRotationY=True,
             freezeRotationZ=True),
        comp("CapsuleCollider", radius=r, height=h, center=[0, round(h / 2, 2), 0]),
        comp("Animator", controller="Player"),
    ]
    if HAVE["AudioSource"]:
        comps.append(comp("AudioSource"))
    comps += [*([comp("DinoLook", **look)] if HAVE["Looks"] else []), pc]
    return {"object": {"name": name, "tag": "Player", "layer": PLAYER_LAYER, "components": comps, "children": children}}


def effects():
    write("templates/Projectiles/Spit.json", {"object": {
        "name": "Spit", "layer": PLAYER_LAYER, "components": [
            comp("Rigidbody", mass=1.0, useGravity=False),
            comp("SphereCollider", isTrigger=True, radius=0.35),
            *([comp("ShapeLook", shape="Sphere", size=[0.4, 0.4, 0.4], colour="#9CE05A", castShadow=False)]
              if HAVE["Looks"] else []),
            comp("ProjectileHit", hitEffect="Effects/SpitHit", hitEffectProlonged="Effects/SpitBurn"),
            # A projectile that meets no enemy is cleared away rather than flying forever.
            comp("RemoveAfterSeconds", seconds=4.0)]}})
    def puff(name, colour, size, seconds, kind="sparkle"):
        comps = [comp("ShapeLook", shape="Sphere", size=[size, size, size], colour=colour, castShadow=False)] \
            if HAVE["Looks"] else []
        if HAVE["ParticleSystem"]:
            comps.append(comp("ParticleEffect", kind=kind, colour=colour, duration=seconds or 2.0))
        if seconds:
            comps.append(comp("RemoveAfterSeconds", seconds=seconds))
        write("templates/Effects/%s.json" % name, {"object": {"name": name, "components": comps}})
    puff("SpitHit", "#B8F070", 0.8, 1.0)
    puff("SpitBurn", "#7CC040", 0.5, 0)  # given a 2-second DestroyObject when it sticks to an enemy
    puff("Burning", "#F08A24", 1.2, 1.5, "fire")
    puff("GrowthBurst", "#F0E060", 3.0, 0)  # SpawnParticle removes it after 3 seconds
    write("templates/Effects/HitScore.json", {"object": {
        "name": "HitScore", "components": [comp("Canvas", renderMode="WorldSpace")] if HAVE["Canvas"] else [],
        "children": [{"name": "Label", "components": [
            comp("Text", text="+0", color="#FFE040")] + ([comp("Fade", txt="Label", fadeSpeed=2.0)] if HAVE["Fade"] else [])}]}})


def controllers():
    def p(name, kind, default=0):
        return {"name": name, "type": kind, "default": bool(default) if kind == "bool" else default}

    def t(frm, to, *conds, exit_time=None):
        d = {"from": frm, "to": to, "conditions": [dict(c) for c in conds]}
        if exit_time is not None:
            d["hasExitTime"] = True
            d["exitTime"] = exit_time
        return d

    def c(param, mode, value=None):
        d = {"parameter": param, "mode": mode}
        if value is not None:
            d["value"] = value
        return d

    moving = [[c("vertical", "greater", 0.1)], [c("vertical", "less", -0.1)],
              [c("horizontal", "greater", 0.1)], [c("horizontal", "less", -0.1)]]
    still = [c("vertical", "less", 0.1), c("vertical", "greater", -0.1),
             c("horizontal", "less", 0.1), c("horizontal", "greater", -0.1)]
    player = {
        "parameters": [p("walk", "bool"), p("run", "bool"), p("attack", "bool"), p("fireattack", "bool"),
                       p("horizontal", "float"), p("vertical", "float"), p("attackSpeed", "float", 1)],
        "defaultState": "Idle",
        "states": [
            {"name": "Idle", "length": 1.0, "loop": True},
            {"name": "Walk", "length": 1.0, "loop": True},
            {"name": "Run", "length": 0.6, "loop": True},
            {"name": "Attack", "length": 0.7, "loop": True, "speedParameter": "attackSpeed",
             "events": [{"time": 0.35, "method": "RegisterAttack"}]},
            {"name": "FireAttack", "length": 1.0, "loop": True, "speedParameter": "attackSpeed",
             "events": [{"time": 0.3, "method": "RegisterFireAttack"}]},
            {"name": "Eat", "length": 1.2},
            {"name": "Dead", "length": 1.5},
        ],
        "transitions": [],
    }
    tr = player["transitions"]
    for s in ("Idle", "Walk", "Run", "Eat"):
        tr.append(t(s, "FireAttack", c("attack", "if"), c("fireattack", "if")))
        tr.append(t(s, "Attack", c("attack", "if"), c("fireattack", "ifNot")))
    tr.append(t("Attack", "FireAttack", c("fireattack", "if")))
    tr.append(t("Attack", "Idle", c("attack", "ifNot")))
    tr.append(t("FireAttack", "Idle", c("fireattack", "ifNot")))
    for m in moving:
        tr.append(t("Idle", "Run", c("run", "if"), *m))
        tr.append(t("Idle", "Walk", c("run", "ifNot"), *m))
    tr.append(t("Walk", "Run", c("run", "if")))
    tr.append(t("Run", "Walk", c("run", "ifNot")))
    tr.append(t("Walk", "Idle", *still))
    tr.append(t("Run", "Idle", *still))
    tr.append(t("Eat", "Idle", exit_time=1.0))
    write("animation/Player.json", player)

    enemy = {
        "parameters": [p("walk", "bool"), p("run", "bool"), p("attack", "bool")],
        "defaultState": "Idle",
        "states": [
            {"name": "Idle", "length": 1.0, "loop": True},
            {"name": "Walk", "length": 1.0, "loop": True},
            {"name": "Run", "length": 0.6, "loop": True},
            {"name": "Attack", "length": 1.0, "loop": True, "events": [{"time": 0.4, "method": "AttackOnDelay"}]},
            {"name": "Hit", "length": 0.3},
            {"name": "Death", "length": 1.5},
        ],
        "transitions": [],
    }
    tr = enemy["transitions"]
    for s in ("Idle", "Walk", "Run"):
        tr.append(t(s, "Attack", c("attack", "if")))
    for s in ("Idle", "Run"):
        tr.append(t(s, "Walk", c("walk", "if"), c("attack", "ifNot")))
    for s in ("Idle", "Walk"):
        tr.append(t(s, "Run", c("run", "if"), c("attack", "ifNot")))
    tr.append(t("Walk", "Idle", c("walk", "ifNot"), c("run", "ifNot")))
    tr.append(t("Run", "Idle", c("walk", "ifNot"), c("run", "ifNot")))
    tr.append(t("Attack", "Idle", c("attack", "ifNot")))
    tr.append(t("Hit", "Idle", exit_time=1.0))
    write("animation/Enemy.json", enemy)


def sprites():
    entries = []
    for e in ENEMIES:
        colour = e[10]["bodyColour"]
        entries.append({"name": e[0], "size": [128, 128], "color": colour})
        if e[0] in GROWN:
            entries.append({"name": e[0] + "Grown", "size": [128, 128], "color": e[10]["accentColour"]})
    write("sprites/enemies.json", {"sprites": entries})


def main():
    sprites()
    for e in ENEMIES:
        write("templates/Enemy/%s.json" % e[0], enemy_template(*e))
        if e[0] in GROWN:
            write("templates/Enemy/%sGrown.json" % e[0], enemy_template(*e, grown=True))
    for d in DINOS:
        write("templates/Dinos/%s.json" % d[0], dino_template(*d))
    effects()
    controllers()


if __name__ == "__main__":
    main()
