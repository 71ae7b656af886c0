#!/usr/bin/env python3
"""Writes the dinosaur, enemy kind, projectile and effect templates, the enemy
and dinosaur portrait sprites and the two animation controllers. The creatures
come from the table content/creatures.json:

    scripts/gen_creatures.py           write the files
    scripts/gen_creatures.py --check   exit 1 if a committed file differs

tests/game/enemy/CreatureContentTest.cpp loads every file it makes."""
import math
import sys

from content_gen import json_text, read_table, run

GROUND_LAYER, PLAYER_LAYER, ENEMY_LAYER = 8, 9, 10
GROUND_MASK = 1 << GROUND_LAYER
PLAYER_MASK = 1 << PLAYER_LAYER
PORTRAIT_SIZE = [128, 128]
# The player's feet trigger. The body hovers 0.05 above the ground (the
# PlayerController's height): set down, the trigger dips 5 cm into the ground;
# lifted, it clears it by 10 cm.
FEET_RADIUS, FEET_DOWN, FEET_UP = 0.25, 0.15, 0.3


def comp(type_name, **settings):
    d = {"type": type_name}
    d.update(settings)
    return d


# ---- enemy kinds -------------------------------------------------------------------
def enemy_template(e, grown_by=None):
    """The kind's template; with grown_by (the table's grownForm factors), its grown successor's."""
    name, r, h, walk, run = e["kind"], e["radius"], e["height"], e["walkSpeed"], e["runSpeed"]
    sight, reach, health, bite = e["sightRange"], e["attackRange"], e["health"], e["biteDamage"]
    between, look = e["timeBetweenAttacks"], e["look"]
    grown = grown_by is not None
    if grown:
        size = grown_by["size"]
        r, h, sight, reach = r * size, h * size, sight * grown_by["sightRange"], reach * size
        health, bite = int(health * grown_by["health"]), int(round(bite * grown_by["biteDamage"]))
        run = run * grown_by["runSpeed"]
        look = dict(look)
        for k in ("bodyLength", "bodyWidth", "hipHeight", "neckLength", "headSize", "tailLength"):
            look[k] = round(look[k] * size, 3)
        # Bigger and darker, with a boss's glare: the same kind at a glance.
        for k, by in (("bodyColour", 1.0), ("accentColour", 1.0), ("bellyColour", 0.5)):
            look[k] = shade(look[k], 1.0 - (1.0 - grown_by["darken"]) * by)
        look["eyeColour"] = grown_by["eyeColour"]
    sprite = name + ("Grown" if grown else "")
    # The fallen body lies on its side, snout to tail tip round its origin. A
    # player's dinosaur beside any part of it, its head over the body as after
    # the last bite, is at the meal.
    lying = look["bodyLength"] + look["neckLength"] + look["headSize"] + look["tailLength"]
    food_reach = round(max(r, lying / 2.0) + 0.8, 2)
    ai = comp("EnemyController",
              enemySprite=sprite, whatIsGround=GROUND_MASK, whatIsPlayer=PLAYER_MASK,
              walkSpeed=walk, runSpeed=round(run, 2), health=health,
              healthImage="HealthBar/Fill", hitScorePrefab="Effects/HitScore", hitScorePosition="HitScore",
              spawnParticle="Effects/GrowthBurst", mapItem="MapItem", foodItem="FoodItem",
              fireEffect="Effects/Burning", biteAttackSound=voiced("Bite", h), dead=voiced("Death", h),
              foodReach=food_reach, walkPointRange=8.0, timeBetweenAttacks=between, attackPrefab="Bite",
              sightRange=round(sight, 2), attackRange=round(reach, 2),
              isActive=grown, lastInBoss=grown)
    comps = [
        comp("NavMeshAgent", speed=walk, angularSpeed=360.0, acceleration=20.0, radius=round(r, 2),
             height=round(h, 2), baseOffset=0.1),
        comp("Rigidbody", isKinematic=True, useGravity=False),
        comp("CapsuleCollider", radius=round(r, 2), height=round(h, 2), center=[0, round(h / 2, 2), 0]),
        comp("Animator", controller="Enemy"),
        # The creature's voice sits where it is, so a player hears it coming.
        comp("AudioSource", spatial=True, priority=120),
        comp("DinoLook", **look),
        ai,
        comp("CreatureVoice", idleCall=voiced("Call", h), hurt=voiced("Hurt", h), death=voiced("Death", h),
             footstep=voiced("Footstep", h), stride=round(0.45 * math.sqrt(h / 1.4), 2), walkSpeed=walk,
             callEvery=round(5.0 + h, 1)),
        comp("DestroyOnDeath", enabled=False, deathTime=5.0, lastBoss=grown),
    ]
    bar = {"name": "HealthBar", "position": [0, round(h + 0.6, 2), 0],
           "components": [comp("Canvas", renderMode="WorldSpace")], "children": [
        {"name": "Fill", "components": [comp("Image", imageType="Filled", fillAmount=1.0, color="#D83A2A")]}]}
    map_item = {"name": "MapItem", "components": [comp("HudNavigationElement")]}
    joint = max(0.35, min(1.6, look["bodyLength"] * 0.45))
    meat = [round(joint, 2), round(joint * 0.45, 2), round(joint * 0.55, 2)]
    children = [
        {"name": "Bite", "active": False, "layer": ENEMY_LAYER, "position": [0, round(h * 0.5, 2), round(reach * 0.6, 2)],
         "components": [comp("SphereCollider", isTrigger=True, radius=round(reach * 0.55, 2)),
                        comp("EnemyBite", _damage=bite, offTime=0.3)]},
        bar,
        {"name": "HitScore", "position": [0, round(h + 1.0, 2), 0]},
        map_item,
        # A joint of meat on the fallen body's flank, as big as the kind.
        {"name": "FoodItem", "active": False, "position": [0, round(look["bodyWidth"] * 1.05, 2), 0],
         "components": [comp("ShapeLook", shape="Meat", size=meat, colour="#A8322A", secondColour="#EFE6D2",
                             castShadow=False)]},
    ]
    return {"object": {"name": sprite, "tag": "Enemy", "layer": ENEMY_LAYER, "components": comps, "children": children}}


PATTERNS = ("Stripes", "Spots", "Bands")


def shade(colour, factor):
    """A "#RRGGBB" colour with each channel times factor."""
    return "#" + "".join("%02X" % min(255, round(int(colour[i:i + 2], 16) * factor)) for i in (1, 3, 5))


def check_looks(table):
    """Every look names its pattern, so a grown form (built bigger) keeps its kind's."""
    for group in ("enemies", "dinos"):
        for e in table[group]:
            if e["look"].get("pattern") not in PATTERNS:
                sys.exit("creatures.json: %s %s: look needs a \"pattern\", one of %s"
                         % (group, e["kind"], ", ".join(PATTERNS)))


def voiced(sound, height):
    """A built-in sound as a creature `height` metres tall makes it ("Bite@4"):
    a small one chirps, a big one rumbles."""
    return "%s@%g" % (sound, round(height, 2))


# ---- playable dinosaurs ----------------------------------------------------------------
def dino_template(d):
    name, r, h, walk, run, turn = d["kind"], d["radius"], d["height"], d["walkSpeed"], d["runSpeed"], d["rotationSpeed"]
    fire, projectile, look = d["fireBreath"], d["spit"], d["look"]
    pc = comp("PlayerController", walkSpeed=walk, runSpeed=run, rotationSpeed=turn,
              stamina=100.0, hunger=100.0, thirst=100.0,
              attackPrefab="Bite", mask=GROUND_MASK, height=0.05,
              biteAttackSound=voiced("Bite", h), fireAttackSound=voiced("FireBreath", h), eatFoodSound="Eat",
              drinkWaterSound="Drink", dead=voiced("Death", h), coinCollect="Coin")
    children = [
        # The bite's reach: the volume's scale is Range / 5 (8 at the default stat).
        {"name": "Bite", "active": False, "layer": PLAYER_LAYER,
         "position": [0, round(h * 0.5, 2), round(r + 0.9, 2)],
         "components": [comp("SphereCollider", isTrigger=True, radius=0.2),
                        comp("PlayerAttack", _damage=10, offTime=0.3)]},
    ]
    # The feet: a small trigger that the walk and run clips lift and set down
    # (FEET_DOWN, FEET_UP), so each stride's footfall sounds, of the ground
    # under it (grass, dirt or sand, shallow water).
    children.append({"name": "Feet", "layer": PLAYER_LAYER, "position": [0, FEET_DOWN, 0],
                     "components": [comp("SphereCollider", isTrigger=True, radius=FEET_RADIUS),
                                    comp("AudioSource", clip=voiced("Footstep", h), playOnAwake=False, volume=0.6,
                                         priority=64),
                                    comp("Footstep", grass=voiced("FootstepGrass", h), dirt=voiced("FootstepDirt", h),
                                         water=voiced("FootstepWater", h))]})
    if fire:
        pc["fireAttackPrefab"] = "Fire"
        # The flame runs from the mouth down to the ground, so that a tall
        # dinosaur's breath also reaches the small enemies at its feet.
        mouth_y = round(h * 0.6, 2)
        flame_h = round(mouth_y + 0.8, 2)
        fire_comps = [comp("BoxCollider", isTrigger=True, size=[2.0, flame_h, 5.0],
                           center=[0, round((0.8 - mouth_y) / 2, 2), 2.5]),
                      comp("PlayerAttack", _damage=10, offTime=0.5, fire=True),
                      comp("ParticleEffect", kind="fire", playOnAwake=False, duration=0.5)]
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
        comp("AudioSource"),
        comp("DinoLook", **look),
        pc,
    ]
    return {"object": {"name": name, "tag": "Player", "layer": PLAYER_LAYER, "components": comps, "children": children}}


def effects(write):
    write("templates/Projectiles/Spit.json", {"object": {
        "name": "Spit", "layer": PLAYER_LAYER, "components": [
            comp("Rigidbody", mass=1.0, useGravity=False),
            comp("SphereCollider", isTrigger=True, radius=0.35),
            comp("ShapeLook", shape="Sphere", size=[0.4, 0.4, 0.4], colour="#9CE05A", castShadow=False),
            comp("ProjectileHit", hitEffect="Effects/SpitHit", hitEffectProlonged="Effects/SpitBurn"),
            # A projectile that meets no enemy is cleared away rather than flying forever.
            comp("RemoveAfterSeconds", seconds=4.0)]}})
    def puff(name, colour, size, seconds, kind="sparkle"):
        comps = [comp("ShapeLook", shape="Sphere", size=[size, size, size], colour=colour, castShadow=False),
                 comp("ParticleEffect", kind=kind, colour=colour, duration=seconds or 2.0)]
        if seconds:
            comps.append(comp("RemoveAfterSeconds", seconds=seconds))
        write("templates/Effects/%s.json" % name, {"object": {"name": name, "components": comps}})
    puff("SpitHit", "#B8F070", 0.8, 1.0)
    puff("SpitBurn", "#7CC040", 0.5, 0)  # given a 2-second DestroyObject when it sticks to an enemy
    puff("Burning", "#F08A24", 1.2, 1.5, "fire")
    puff("GrowthBurst", "#F0E060", 3.0, 0)  # SpawnParticle removes it after 3 seconds
    # The damage popup: the Fade sits on the root, so the whole popup (canvas
    # and label) rises and is removed once the label has faded.
    write("templates/Effects/HitScore.json", {"object": {
        "name": "HitScore",
        "components": [comp("Canvas", renderMode="WorldSpace"), comp("DamagePopup", txt="Label", fadeSpeed=2.0)],
        "children": [{"name": "Label", "components": [comp("Text", text="+0", color="#FFE040")]}]}})


def controllers(write):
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
    def strides(length):
        # Two footfalls a cycle: the feet down at 0 and half way, up in between.
        q = length / 4
        return [{"path": "Feet", "property": "position.y", "keys": [
            {"time": round(i * q, 3), "value": FEET_UP if i % 2 else FEET_DOWN} for i in range(5)]}]

    player = {
        "parameters": [p("walk", "bool"), p("run", "bool"), p("attack", "bool"), p("fireattack", "bool"),
                       p("horizontal", "float"), p("vertical", "float"), p("attackSpeed", "float", 1)],
        "defaultState": "Idle",
        "states": [
            {"name": "Idle", "length": 1.0, "loop": True,
             "curves": [{"path": "Feet", "property": "position.y", "keys": [{"time": 0, "value": FEET_DOWN}]}]},
            {"name": "Walk", "length": 1.0, "loop": True, "curves": strides(1.0)},
            {"name": "Run", "length": 0.6, "loop": True, "curves": strides(0.6)},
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
            # The flinch plays on top of whatever the enemy does: a bitten enemy
            # keeps its own bite's rhythm and bites back.
            {"name": "Hit", "length": 0.3, "overlay": True},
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
    write("animation/Enemy.json", enemy)


def portraits(table):
    """The portrait sprites: each enemy kind (and grown form) on its body (accent)
    colour, each dinosaur's <Kind>Avatar; the pictures are rendered by
    scripts/render-portraits."""
    enemies = []
    for e in table["enemies"]:
        forms = [(e["kind"], e["look"]["bodyColour"])]
        if e["grownForm"]:
            forms.append((e["kind"] + "Grown", e["look"]["accentColour"]))
        for name, colour in forms:
            enemies.append({"name": name, "size": PORTRAIT_SIZE, "color": colour,
                            "image": "sprites/portraits/Enemy/%s.png" % name})
    dinos = [{"name": d["kind"] + "Avatar", "size": PORTRAIT_SIZE, "image": "sprites/portraits/Dinos/%s.png" % d["kind"]}
             for d in sorted(table["dinos"], key=lambda d: d["kind"])]
    return {"sprites": enemies}, {"sprites": dinos}


def build(content):
    table = read_table(content, "creatures.json")
    check_looks(table)
    files = {}

    def write(rel, data):
        files[rel] = json_text(data)

    enemy_sprites, dino_sprites = portraits(table)
    write("sprites/enemies.json", enemy_sprites)
    write("sprites/dinos.json", dino_sprites)
    for e in table["enemies"]:
        write("templates/Enemy/%s.json" % e["kind"], enemy_template(e))
        if e["grownForm"]:
            write("templates/Enemy/%sGrown.json" % e["kind"], enemy_template(e, table["grownForm"]))
    for d in table["dinos"]:
        write("templates/Dinos/%s.json" % d["kind"], dino_template(d))
    effects(write)
    controllers(write)
    return files


if __name__ == "__main__":
    run(__file__, build)
