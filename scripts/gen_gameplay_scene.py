#!/usr/bin/env python3
"""Writes the gameplay scene (content/scenes/Gameplay.json) with its HUD laid out
for a landscape phone screen (1920 x 1080 canvas units) and the flying coin.
The fades' and the refusal's clips are written by hand in content/animation; the tutorial's are written here. Its tables are content/gameplay-scene.json
(the vitals, the failure panel's stats, where each QuestHud reference points,
the camera, sun and sky), content/creatures.json (the dinosaur roster) and
content/actions.json (the game's actions: each on-screen control it lists is
pressed by its action's key and controller buttons, the stick's control is the
on-screen stick, and the panels' Return buttons take confirm's key); the HUD's
sprites are content/sprites/hud.json.

    scripts/gen_gameplay_scene.py           write the files
    scripts/gen_gameplay_scene.py --check   exit 1 if a committed file differs

Layout, by screen region:
  top left      the four vitals bars with their labels
  top centre    the kill tally (or the bonus coin counter)
  top right     the coin balance, the win-streak badge, the pause button
  bottom left   the movement stick
  bottom right  bite, fire, spit and sprint; above them eat and drink
  centre        the briefing, pause, completion, failure and rating panels
"""
import json

from content_gen import read_table, run


def rect(anchor, pos, size, pivot=None, stretch=False):
    if stretch:
        return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0],
                "anchoredPosition": [0, 0]}
    return {"type": "RectTransform", "anchorMin": anchor, "anchorMax": anchor, "pivot": pivot or anchor,
            "sizeDelta": size, "anchoredPosition": pos}


def obj(name, comps=None, children=None, active=True, **extra):
    o = {"name": name}
    if not active:
        o["active"] = False
    o.update(extra)
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def image(sprite=None, colour=None, filled=False, fill=1.0, raycast=False):
    c = {"type": "Image", "raycastTarget": raycast}
    if sprite:
        c["sprite"] = sprite
    if colour:
        c["color"] = colour
    if filled:
        c.update({"imageType": "Filled", "fillMethod": "Horizontal", "fillAmount": fill})
    return c


def text(t="", size=36, colour="#FFFFFF", align="MiddleCenter"):
    return {"type": "Text", "text": t, "fontSize": size, "color": colour, "alignment": align}


def label(name, anchor, pos, size, t="", font=36, colour="#FFFFFF", align="MiddleCenter", pivot=None):
    return obj(name, [rect(anchor, pos, size, pivot), text(t, font, colour, align)])


def call(target, component, method, arg=None):
    c = {"target": target, "component": component, "method": method}
    if arg is not None:
        c["arg"] = arg
    return c


def button(name, anchor, pos, size, caption, on_click=None, sprite="Button", down=None, up=None, key=None,
           font=40, pivot=None, children=None):
    comps = [rect(anchor, pos, size, pivot), image(sprite, raycast=True)]
    b = {"type": "Button"}
    if on_click:
        b["onClick"] = on_click
    if down:
        b["onPointerDown"] = down
    if up:
        b["onPointerUp"] = up
    comps.append(b)
    if key:
        comps.append({"type": "KeyButton", "key": key})
    return obj(name, comps, [label("Label", [0.5, 0.5], [0, 0], size, caption, font)] + (children or []))


GM = "GameManager"
HUD = "HUD"


def vitals_bar(i, name, sprite, icon_colour):
    # An icon, then the bar with its value written on it.
    y = -24 - i * 54
    return [
        obj(name + "Icon", [rect([0, 1], [30, y], [40, 40], [0, 1]), image("Icon" + name, colour=icon_colour)]),
        obj(name + "Bg", [rect([0, 1], [76, y], [300, 40], [0, 1]), image("BarBg")], [
            obj(name + "Bar", [rect([0, 0.5], [4, 0], [292, 32], [0, 0.5]), image(sprite, filled=True)]),
            label(name + "Txt", [0.5, 0.5], [0, 0], [292, 40], "", 28, "#FFFFFF", "MiddleCenter")]),
    ]


def controls(t):
    kids = []
    for i, bar in enumerate(t["vitals"]):
        kids += vitals_bar(i, bar["name"], bar["sprite"], bar["iconColour"])
    tally = []
    for i in range(t["kindsShown"]):
        tally.append(obj("Kind%d" % i, [rect([0, 0.5], [i * 120, 0], [110, 130], [0, 0.5])], [
            obj("Img", [rect([0.5, 1], [0, 0], [84, 84], [0.5, 1]), image()]),
            label("Txt", [0.5, 0], [0, 0], [110, 40], "0/0", 30, "#FFFFFF", "MiddleCenter", [0.5, 0]),
        ], active=False, scale=[0, 0, 0]))
    # Top centre, under the compass bar, between the vitals and the coin counter
    # (three kinds at most take part in a quest).
    kids.append(obj("Tally", [rect([0.5, 1], [0, -60], [360, 130], [0.5, 1])], tally))
    # What presses each control is its action's (bind_actions).
    kids.append(obj("Joystick", [rect([0, 0], [60, 60], [300, 300], [0, 0]), image("Stick", raycast=True)]))
    kids.append(button("Bite", [1, 0], [-60, 60], [200, 200], "Bite", sprite="RoundButton", pivot=[1, 0]))
    kids.append(button("Fire", [1, 0], [-290, 50], [150, 150], "Fire", sprite="RoundButton", pivot=[1, 0]))
    kids.append(button("Spit", [1, 0], [-80, 290], [130, 130], "Spit", sprite="RoundButton", pivot=[1, 0]))
    kids.append(button("Sprint", [1, 0], [-470, 40], [140, 100], "Run", pivot=[1, 0], font=34))
    # The meal and drink progress bars sit under their buttons and show with them.
    def meal_bar(name, sprite):
        return obj(name + "Bg", [rect([0.5, 0], [0, -30], [170, 22], [0.5, 0]), image("BarBg")], [
            obj(name, [rect([0, 0.5], [2, 0], [166, 18], [0, 0.5]), image(sprite, filled=True, fill=0)])])
    kids.append(button("FoodButton", [1, 0], [-260, 460], [170, 90], "Eat", pivot=[1, 0],
                       down=[call(HUD, "QuestHud", "FillHunger", True)],
                       up=[call(HUD, "QuestHud", "FillHunger", False)],
                       children=[meal_bar("FoodBar", "BarHunger")]) | {"active": False})
    kids.append(button("WaterButton", [1, 0], [-450, 460], [170, 90], "Drink", pivot=[1, 0],
                       down=[call(HUD, "QuestHud", "FillThirst", True)],
                       up=[call(HUD, "QuestHud", "FillThirst", False)],
                       children=[meal_bar("WaterBar", "BarThirst")]) | {"active": False})
    kids.append(button("Pause", [1, 1], [-24, -100], [100, 100], "II", [call(GM, "QuestController", "QuestPause")],
                       pivot=[1, 1]))
    # Towards an attacker out of view: placed on the screen's edge by the HUD,
    # which shows the one of its four arrows that points the way.
    kids.append(obj("ThreatArrow", [rect([0.5, 0.5], [0, 0], [110, 110])],
                    [obj(way, [rect(None, None, None, stretch=True), image("Arrow" + way, colour="#FF6A3A")],
                         active=False) for way in ("Left", "Right", "Up", "Down")]))
    return obj("Controls", [rect(None, None, None, stretch=True)], kids)


def panel(name, title, children, active=False, sprite="Panel", size=(1240, 760)):
    return obj(name, [rect([0.5, 0.5], [0, 0], list(size)), image(sprite, raycast=True)],
               [label("Title", [0.5, 1], [0, -40], [size[0] - 140, 90], title, 64, "#FFE38A", "MiddleCenter", [0.5, 1])]
               + children, active=active)


class Stack:
    """A panel laid out as rows stacked top to bottom: `margin` from its top
    and bottom edges, each row `gap` below the one before (or as far as the row
    asks), the panel as tall as its rows make it. A row is placed on the
    panel's top edge, or on its foot (`foot=True`): a panel that grows or
    shrinks round its middle keeps the rows on each edge where they are."""

    def __init__(self, layout, width):
        self.margin, self.gap, self.width = layout["margin"], layout["gap"], width
        self.height = self.margin
        self.rows = []

    def row(self, height, build, gap=None, foot=False):
        """Reserves `height` under the row before; build(anchor, y, pivot)
        makes the row's objects, `y` the row's top (on the top edge) or foot
        (on the foot) from that edge."""
        if self.rows:
            self.height += self.gap if gap is None else gap
        self.rows.append((self.height, height, build, foot))
        self.height += height

    def objects(self):
        total = self.height + self.margin
        out = []
        for top, height, build, foot in self.rows:
            made = build([0.5, 0], total - top - height, [0.5, 0]) if foot else build([0.5, 1], -top, [0.5, 1])
            out += made if isinstance(made, list) else [made]
        return out

    def size(self):
        return [self.width, self.height + self.margin]

    def panel(self, name, active=False):
        return obj(name, [rect([0.5, 0.5], [0, 0], self.size()), image("Panel", raycast=True)], self.objects(),
                   active=active)


def title_row(s, title):
    s.row(90, lambda a, y, p: label("Title", a, [0, y], [s.width - 2 * s.margin, 90], title, 64, "#FFE38A",
                                    "MiddleCenter", p))


def focusable(p, first, return_presses=False):
    """A panel the keys and a controller walk while it shows: the arrows and
    Tab move the focus among its buttons, Return presses the focused one. Its
    first Return only shows the focus where `first` has a Return key of its
    own (which presses it as before); that key gives way to the focus."""
    p["components"].append({"type": "FocusNavigator", "first": first, "layer": 1,
                            "firstReturnPresses": return_presses})
    return p


def avatar_row(layout, kinds, marks=False, labels=False):
    """The row of a quest's kinds: a portrait for each (the quest shows its own
    kinds only and centres the row under the panel's middle), under each its
    name and count, or in its corner whether the kind was wiped out. Its
    height, and the builder for a Stack row."""
    side, step = layout["portrait"], layout["portrait"] + layout["portraitGap"]
    name_height = layout["nameHeight"]

    def build(anchor, y, pivot):
        kids = []
        for i in range(kinds):
            inner = []
            if labels:
                # The name and count, two lines, clear under the portrait.
                inner.append(label("Label", [0.5, 0], [0, -layout["pairGap"]], [step - 20, name_height], "", 30,
                                   "#FFFFFF", "MiddleCenter", [0.5, 1]))
            if marks:
                inner.append(obj("Mark", [rect([1, 0], [0, 0], [layout["mark"]] * 2, [1, 0]), image()]))
            kids.append(obj("Kind%d" % i, [rect([0, 0.5], [i * step, 0], [side, side], [0, 0.5]), image()], inner,
                            active=False))
        # The row's place is its left end: where the most kinds a quest has
        # stand centred. The quest moves it to centre its own kinds.
        middle = y - side / 2 if anchor[1] == 1 else y + (name_height + layout["pairGap"] if labels else 0) + side / 2
        width = layout["rowKinds"] * step - layout["portraitGap"]
        return obj("Avatars", [rect(anchor, [-width / 2, middle], [width, side], [0, 0.5])], kids)

    return side + (layout["pairGap"] + name_height if labels else 0), build


def hud(t):
    def start(panel_path):
        # Start begins the quest and closes its briefing panel.
        return [call(GM, "QuestController", "EnableEnemies"), call(panel_path, "HideAfterDelay", "Disable")]

    def closable(p):
        # Closed by its Start only: a briefing waits for the player however long.
        p["components"].append({"type": "HideAfterDelay", "delay": -1})
        return p

    kinds = t["kindsShown"]
    # The hurt glow lies under everything else: the HUD stays readable.
    # A bite lights, over the glow, the strip along the edge on the biter's side.
    sides = [obj(side, [rect(None, None, None, stretch=True) | {"anchorMin": anchor_min, "anchorMax": anchor_max},
                        image("HurtEdge" + side, colour="#FF2A1AD0")], active=False)
             for side, anchor_min, anchor_max in (("Left", [0, 0], [0.12, 1]), ("Right", [0.88, 0], [1, 1]),
                                                  ("Top", [0, 0.8], [1, 1]), ("Bottom", [0, 0], [1, 0.2]))]
    kids = [obj("Damage", [rect(None, None, None, stretch=True), image("HurtGlow", colour="#FF2A1A80"),
                           {"type": "HideAfterDelay", "delay": 0.3}], sides, active=False), controls(t)]
    lay = t["panels"]
    # The briefing: what to do, the quest's kinds with their names and counts,
    # Start. A boss quest's shows its line under the title; the panel is laid
    # out without it and grows by the line's height on a boss quest, the rows
    # under the line standing on the panel's foot.
    brief = Stack(lay, lay["width"]["Instruction"])
    title_row(brief, "Eliminate every enemy")
    brief.row(0, lambda a, y, p: label("BossText", a, [0, y], [brief.width - 2 * brief.margin, lay["lineHeight"]],
                                       "Defeat the boss and the beast it becomes!", 40, "#FF8A6A", "MiddleCenter",
                                       p) | {"active": False}, gap=0)
    brief.row(*avatar_row(lay, kinds, labels=True), foot=True)
    brief.row(120, lambda a, y, p: button("Start", a, [0, y], [360, 120], "Start", start("HUD/Instruction"),
                                          key=confirm_key(), pivot=p), foot=True)
    kids.append(focusable(closable(brief.panel("Instruction")), "HUD/Instruction/Start"))
    bonus = Stack(lay, lay["width"]["BonusInstruction"])
    title_row(bonus, "Bonus quest")
    # One line, as the boss quest's line under the briefing's title.
    bonus.row(lay["lineHeight"], lambda a, y, p: label("Goal", a, [0, y], [bonus.width - 2 * bonus.margin,
                                                                          lay["lineHeight"]],
                                                       "Collect the coins scattered around the valley!", 40, pivot=p))
    bonus.row(120, lambda a, y, p: button("Start", a, [0, y], [360, 120], "Start", start("HUD/BonusInstruction"),
                                          key=confirm_key(), pivot=p))
    kids.append(focusable(closable(bonus.panel("BonusInstruction")), "HUD/BonusInstruction/Start"))
    # Where the kill tally is in an ordinary quest: under the compass bar.
    kids.append(obj("BonusBg", [rect([0.5, 1], [0, -60], [300, 80], [0.5, 1]), image("CounterBg")], [
        obj("CoinIcon", [rect([0, 0.5], [14, 0], [56, 56], [0, 0.5]), image("Coin")]),
        label("Count", [0, 0.5], [84, 0], [200, 70], "0/0", 42, "#FFE38A", "MiddleLeft", [0, 0.5])], active=False))
    # Top right, under the banner's corner: the coins and the win streak left of
    # the pause button; the radar (drawn by the navigation package) below them.
    kids.append(obj("CoinsBg", [rect([1, 1], [-150, -100], [260, 70], [1, 1]), image("CounterBg")], [
        obj("CoinIcon", [rect([0, 0.5], [10, 0], [56, 56], [0, 0.5]), image("Coin")]),
        label("Coins", [0, 0.5], [80, 0], [170, 64], "0", 40, "#FFE38A", "MiddleLeft", [0, 0.5]),
        obj("CoinTarget", [rect([0, 0.5], [38, 0], [10, 10])])]))
    kids.append(obj("WinStreak", [rect([1, 1], [-150, -180], [260, 50], [1, 1]), image("Badge")], [
        label("Text", [0.5, 0.5], [0, 0], [260, 50], "", 28)], active=False))
    # The fades start clear; their clips (content/animation) darken the screen and bring the banner in.
    kids.append(obj("FadeComplete", [rect(None, None, None, stretch=True), image(colour="#00000000"),
                                     {"type": "Animator", "controller": "QuestCompleteFade"}],
                    [label("Banner", [0.5, 0.5], [0, 60], [1400, 200], "Victory!", 120, "#FFE38A00")], active=False))
    kids.append(obj("FadeFail", [rect(None, None, None, stretch=True), image(colour="#40000000"),
                                 {"type": "Animator", "controller": "QuestFailFade"}],
                    [label("Banner", [0.5, 0.5], [0, 60], [1400, 200], "Defeated", 120, "#FF6A5A00")], active=False))
    home = [call(GM, "QuestController", "Home")]
    nxt = [call(GM, "QuestController", "Next")]
    # The end panels: the title, the quest's kinds, the payout (or the
    # dinosaur's stats and their upgrade), the buttons.
    def columns(cells, step, width, caption_height, value_height, font, value_font):
        """A row of captions over their values, centred on the panel's middle:
        (name, caption, caption colour, value colour, value) each; the value's
        object is the name, its caption's the name and "Label"."""
        def build(a, y, p):
            made = []
            for i, (name, caption, colour, value_colour, value) in enumerate(cells):
                x = (i - (len(cells) - 1) / 2) * step
                # On the top edge y is the row's top; on the foot, its foot.
                caption_y, value_y = (y, y - caption_height) if a[1] == 1 else (y + value_height, y)
                made.append(label(name + "Label", a, [x, caption_y], [width, caption_height], caption, font, colour,
                                  pivot=p))
                made.append(label(name, a, [x, value_y], [width, value_height], value, value_font, value_colour,
                                  pivot=p))
            return made
        return caption_height + value_height, build

    done = Stack(lay, lay["width"]["Complete"])
    title_row(done, "Quest complete!")
    done.row(*avatar_row(lay, kinds))
    payout = [("Gold", "Gold", "#FFE38A", "#FFE38A", "0"), ("Silver", "Silver", "#D8D8E8", "#D8D8E8", "0"),
              ("Xp", "XP", "#9BE37A", "#9BE37A", "0")]
    done.row(*columns(payout, 270, 230, 56, 70, 36, 52))
    # The row keeps within 365 units of the middle, so the medium rectangle
    # the panel asks for (450 units wide, bottom left) covers none of it on
    # a 4:3 tablet either.
    done.row(110, lambda a, y, p: [
        button("Home", a, [-250, y], [230, 110], "Home", home, pivot=p),
        button("Rate", a, [0, y], [230, 110], "Rate us", [call(HUD, "QuestHud", "OnRateUs")], pivot=p),
        button("Next", a, [250, y], [230, 110], "Next", nxt, key=confirm_key(), pivot=p)])
    kids.append(focusable(done.panel("Complete"), "HUD/Complete/Next"))
    fail = Stack(lay, lay["width"]["Fail"])
    title_row(fail, "Quest failed")
    fail.row(*avatar_row(lay, kinds, marks=True))
    stats = [(stat["name"], stat["caption"], "#D8D8E8", "#FFFFFF", "") for stat in t["failStats"]]
    fail.row(*columns(stats, 220, 200, 50, 60, 32, 48))
    fail.row(80, lambda a, y, p: button("Upgrade", a, [0, y], [420, 80], "Upgrade: 100 coins",
                                        [call(HUD, "QuestHud", "UpgradePlayer")], font=34, pivot=p))
    # The refusal shows under the upgrade button, in a place kept for it a
    # little apart from the buttons (with the refusal hidden the upgrade stays
    # with the stats, the buttons a step below); it is drawn last (put at the
    # end below) so no button covers it.
    # 600 wide: clear of the medium rectangle, as the buttons, on a tablet too.
    refusal_height = 44
    fail.row(refusal_height, lambda a, y, p: obj("Refusal", [rect(a, [0, y], [600, refusal_height], p), image("Badge"),
                                                            {"type": "Animator", "controller": "UpgradeRefusal"},
                                                            {"type": "HideAfterDelay", "delay": 2.0}], [
        label("Message", [0.5, 0.5], [0, 0], [600, refusal_height], "", 32, "#FFA890")], active=False),
        gap=lay["pairGap"])
    fail.row(110, lambda a, y, p: [
        button("Home", a, [-200, y], [300, 110], "Home", home, pivot=p),
        button("Retry", a, [200, y], [300, 110], "Retry", nxt, key=confirm_key(), pivot=p)], gap=lay["pairGap"])
    failed = fail.panel("Fail")
    failed["children"].sort(key=lambda o: o["name"] == "Refusal")
    kids.append(focusable(failed, "HUD/Fail/Retry"))
    kids.append(focusable(panel("Pause", "Paused", [
        button("Resume", [0.5, 0.5], [0, 60], [420, 110], "Resume", [call(GM, "QuestController", "QuestResume")]),
        button("Restart", [0.5, 0.5], [0, -80], [420, 110], "Restart", nxt),
        button("Home", [0.5, 0.5], [0, -220], [420, 110], "Home", home),
    ], size=(800, 700)), "HUD/Pause/Resume", return_presses=True))
    kids.append(panel("RateUs", "Enjoying the hunt?", [
        label("Ask", [0.5, 0.5], [0, 40], [900, 100], "Tell other hunters: rate us on the store.", 40),
        button("Rate", [0.5, 0], [-200, 50], [340, 110], "Rate now",
               [call(HUD, "QuestHud", "RateUs"), call("HUD/RateUs", "HideAfterDelay", "Disable")], pivot=[0.5, 0]),
        button("Later", [0.5, 0], [200, 50], [340, 110], "Later", [call("HUD/RateUs", "HideAfterDelay", "Disable")],
               pivot=[0.5, 0]),
    ], size=(1000, 560)) | {"components": [rect([0.5, 0.5], [0, 0], [1000, 560]), image("Panel", raycast=True),
                                           {"type": "HideAfterDelay", "delay": 3600}]})
    focusable(kids[-1], "HUD/RateUs/Rate", return_presses=True)

    return obj("HUD", [{"type": "Canvas", "referenceResolution": [1920, 1080]}, dict({"type": "QuestHud"}, **t["uiManager"])],
               kids)


# The game's actions (content/actions.json), read by build.
ACTIONS = {}


def confirm_key():
    """The key of the confirm action: the panels' Return buttons'."""
    return ACTIONS["confirm"]["keys"][0]


def bind_actions(roots):
    """Gives every on-screen control an action lists what presses it: a
    button a KeyButton holding the action's key (what a finger on it holds)
    that the action's controller buttons press too; the stick's control the
    on-screen stick."""
    bound = set()
    for name, action in ACTIONS.items():
        kind = action.get("kind", "button")
        for path in action.get("onScreen", []):
            if path in bound:
                raise SystemExit("actions.json: %s: %s stands for another action already" % (name, path))
            bound.add(path)
            try:
                o = find(roots, path)
            except SystemExit:
                raise SystemExit("actions.json: %s: no control %s in the gameplay scene" % (name, path))
            if kind == "stick":
                o["components"].append({"type": "OnScreenJoystick"})
            elif kind == "button":
                keys = {"type": "KeyButton", "key": action["keys"][0]}
                if action.get("controller"):
                    keys["alsoKeys"] = ["Pad" + b for b in action["controller"]]
                o["components"].append(keys)
            else:
                raise SystemExit("actions.json: %s: a %s has no on-screen control" % (name, kind))


def find(roots, path):
    """The generated object at `path` ("HUD/Controls/Joystick")."""
    level, o = roots, None
    for name in path.split("/"):
        o = next((c for c in level if c["name"] == name), None)
        if o is None:
            raise SystemExit("gameplay-scene.json: the tutorial's control %s is not in the scene" % path)
        level = o.get("children", [])
    return o


def ring_round(roots, path, margin):
    """A square centred on the control at `path`, on the control's own anchor,
    `margin` larger than its longer side on each side. The control's parents
    fill the screen (the HUD's canvas and its stretched control layer), so the
    ring, on the tutorial's canvas of the same reference size, sits on it."""
    names = path.split("/")
    for i in range(1, len(names) - 1):
        parent = find(roots, "/".join(names[:i + 1]))
        r = next(c for c in parent["components"] if c["type"] == "RectTransform")
        if r != rect(None, None, None, stretch=True):
            raise SystemExit("gameplay-scene.json: the tutorial rings %s, whose parent does not fill the screen" % path)
    r = next(c for c in find(roots, path)["components"] if c["type"] == "RectTransform")
    (w, h), (px, py), (x, y) = r["sizeDelta"], r["pivot"], r["anchoredPosition"]
    side = max(w, h) + 2 * margin
    return rect(r["anchorMin"], [x + (0.5 - px) * w, y + (0.5 - py) * h], [side, side], [0.5, 0.5])


def placed(box):
    return rect(box["anchor"], box["pos"], box["size"], box["pivot"])


def tutorial(t, roots):
    """The first quest's tutorial: its own canvas, drawn under the HUD so that
    the HUD's panels (a pause, say) lie over it, with the window (left of the
    middle, clear of the controls), and one overlay per step that
    shows while the player tries it: a ring round the control it teaches (for
    the camera, the area to drag on) and a hint in the window's place. The
    window starts with a welcome and its continue button; the try-it button
    shows the step's overlay and closes the window while the player tries.
    Motion: the window slides in at each step (in real time, so a pause never
    holds it half-way), the ring and the taught control pulse, the camera
    area's arrows run the way to drag."""
    tut = t["tutorial"]
    w = "Tutorial/Window"
    win = tut["window"]
    overlays = []
    for step in tut["steps"]:
        o = step.get("overlay")
        if not o:
            continue
        if o.get("area"):
            # A drag anywhere on open ground turns the camera: the area only shows where.
            pointer = obj("Area", [placed(tut["lookArea"]), image("TutorialArea", colour="#FFE38A38")], [
                obj("Ring", [rect(None, None, None, stretch=True), image("TutorialRing", colour="#FFE38A")]),
                label("Caption", [0.5, 0.5], [0, 30], [440, 60], "Drag to look", 36, "#FFFFFFC0"),
                label("Arrows", [0.5, 0.5], [0, -40], [200, 60], ">  >  >", 40, "#FFE38A")])
        else:
            pointer = obj("Ring", [ring_round(roots, step["interact"], o["margin"]),
                                   image("TutorialRing", colour="#FFE38A")])
        hint = obj("Hint", [rect(win["anchor"], win["pos"], [win["size"][0], 140], win["pivot"]), image("Panel")], [
            label("Text", [0.5, 0.5], [0, 0], [win["size"][0] - 40, 120], o["hint"], 52, "#FFE38A")])
        pulse = "TutorialArea" if o.get("area") else "TutorialRing"
        overlays.append(obj(step["name"], [rect(None, None, None, stretch=True),
                                           {"type": "Animator", "controller": pulse}],
                            [pointer, hint], active=False))
    steps = [{"interact": s["interact"] or None, "instruction": s["instruction"], "tryIt": s["tryIt"],
              "onboarding": "Tutorial/Onboarding/" + s["name"] if s.get("overlay") else None}
             | ({"action": s["action"]} if s.get("action") else {}) for s in tut["steps"]]
    # Each taught control pulses while its step shows (the tutorial switches
    # its animator on and off; it starts off).
    for s in tut["steps"]:
        if s["interact"]:
            find(roots, s["interact"])["components"].append(
                {"type": "Animator", "controller": "TutorialAttention", "enabled": False})
    fit = [win["size"][0] - 60]
    return obj("Tutorial", [
        {"type": "Canvas", "referenceResolution": [1920, 1080], "sortOrder": -1},
        {"type": "TutorialLessons", "tutorialGO": w, "continueBtn": w + "/Continue", "tryItBtn": w + "/TryIt",
         "tutorialWindowAnim": w, "instructionTxt": w + "/Instruction", "tutorialStep": steps, "stepNO": 0,
         "briefing": [t["uiManager"]["instructionPanel"], t["uiManager"]["bonusInstructionPanel"]],
         "controls": t["uiManager"]["mainControls"]},
    ], [
        obj("Onboarding", [rect(None, None, None, stretch=True)], overlays),
        obj("Window", [placed(win), image("Panel", raycast=True), {"type": "CanvasGroup"},
                       {"type": "Animator", "controller": "TutorialWindow", "unscaledTime": True},
                       {"type": "HideAfterDelay", "delay": 3600}], [
            label("Title", [0.5, 1], [0, -16], [fit[0], 56], "Tutorial", 44, "#FFE38A", "MiddleCenter", [0.5, 1]),
            label("Instruction", [0.5, 0.5], [0, 14], [fit[0], 130], tut["welcome"], 36),
            button("Continue", [0.5, 0], [0, 20], [300, 84], "Continue",
                   [call("Tutorial", "TutorialLessons", "NextStep")], key=confirm_key(), pivot=[0.5, 0], font=36),
            button("TryIt", [0.5, 0], [0, 20], [300, 84], "Try it",
                   [call("Tutorial", "TutorialLessons", "EnableOnBoarding"), call(w, "HideAfterDelay", "Disable")],
                   key=confirm_key(), pivot=[0.5, 0], font=36) | {"active": False},
        ], active=False),
    ])


def key(time, value, interpolation=None):
    k = {"time": time, "value": value}
    if interpolation:
        k["interpolation"] = interpolation
    return k


def curve(path, prop, *keys):
    return {"path": path, "property": prop, "keys": list(keys)}


def tutorial_controllers(t):
    """The tutorial's motion. "TutorialWindow": the window slides in from the
    left and fades up each time a step shows (the tutorial plays it again),
    ending on its own place. "TutorialRing": the ring breathes, looping while
    its overlay shows; "TutorialArea": the camera area's ring breathes and its
    arrows run the way to drag.
    "TutorialAttention": the taught control swells a little and back, looping;
    the tutorial puts the control back to its own size when it stops it."""
    x, y = t["tutorial"]["window"]["pos"]
    window = {"parameters": [], "defaultState": "Appear", "states": [
        {"name": "Appear", "length": 0.3, "curves": [
            curve("", "anchoredPosition", key(0, [x - 160, y], "easeOut"), key(0.3, [x, y])),
            curve("", "CanvasGroup.alpha", key(0, 0.0, "easeOut"), key(0.3, 1.0))]}]}
    def breathe(path):
        return [curve(path, "scale", key(0, [1, 1, 1], "easeInOut"), key(0.5, [1.12, 1.12, 1], "easeInOut"),
                      key(1.0, [1, 1, 1])),
                curve(path, "Image.alpha", key(0, 1.0, "easeInOut"), key(0.5, 0.45, "easeInOut"), key(1.0, 1.0))]
    ring = {"parameters": [], "defaultState": "Pulse", "states": [
        {"name": "Pulse", "length": 1.0, "loop": True, "curves": breathe("Ring")}]}
    area = {"parameters": [], "defaultState": "Pulse", "states": [
        {"name": "Pulse", "length": 1.0, "loop": True, "curves": breathe("Area/Ring") + [
            curve("Area/Arrows", "anchoredPosition.x", key(0, -60, "easeIn"), key(1.0, 60))]}]}
    attention = {"parameters": [], "defaultState": "Pulse", "states": [
        {"name": "Pulse", "length": 0.8, "loop": True, "curves": [
            curve("", "scale", key(0, [1, 1, 1], "easeInOut"), key(0.4, [1.08, 1.08, 1], "easeInOut"),
                  key(0.8, [1, 1, 1]))]}]}
    return {"animation/TutorialWindow.json": text_of(window), "animation/TutorialRing.json": text_of(ring),
            "animation/TutorialArea.json": text_of(area), "animation/TutorialAttention.json": text_of(attention)}


def camera(t):
    comps = [dict({"type": kind}, **settings) for kind, settings in t["camera"].items()]
    return obj("Main Camera", comps, tag="MainCamera", position=[0, 5, -10], rotation=[18, 0, 0])


def scene(t, roster):
    head = [hud(t)]
    bind_actions(head)
    head.append(tutorial(t, head))
    return {"objects": head + [
        camera(t),
        obj("Sun", [dict({"type": "Light"}, **t["sun"])], rotation=[50, -30, 0]),
        obj("Environment", [dict({"type": "EnvironmentSettings"}, **t["environment"]),
                            dict({"type": "DayNightLook"}, **t["dayNight"])]),
        obj("Analytics", [{"type": "AnalyticsLog"}]),
        obj("Sound", [{"type": "AudioSource", "loop": True, "playOnAwake": False},
                      dict({"type": "SoundPlayer"}, **t["sound"])]),
        obj("GameManager", [{"type": "QuestController", "players": ["Dinos/" + d["kind"] for d in roster]}]),
        obj("Watchdog", [{"type": "WatchdogTimeout"}]),
        # The quest's music, faded in over the menu's fading out.
        obj("Music", [{"type": "AudioSource", "loop": True, "playOnAwake": False, "followsGameTime": False,
                       "priority": 250, "fadeIn": 1.5, "fadeOut": 1.0},
                      {"type": "QuestMusic", "gameplayClip": "GameplayMusic", "bossClip": "BossMusic"}]),
    ]}


def text_of(data):
    return json.dumps(data, indent=1) + "\n"


def build(content):
    t = read_table(content, "gameplay-scene.json")
    roster = read_table(content, "creatures.json")["dinos"]
    ACTIONS.clear()
    ACTIONS.update(read_table(content, "actions.json"))
    return {
        "scenes/Gameplay.json": text_of(scene(t, roster)),
        **tutorial_controllers(t),
        "templates/UI/FlyingCoin.json": text_of({"object": {
            "name": "FlyingCoin", "scale": [0.4, 0.4, 0.4],
            "components": [rect([0.5, 0.5], [0, 0], [64, 64]), image("Coin"),
                           {"type": "FlyingCoin", "speed": 3, "destroyTime": 0.8}, {"type": "LoadingSpinner"}]}}),
    }


if __name__ == "__main__":
    run(__file__, build)
