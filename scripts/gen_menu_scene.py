#!/usr/bin/env python3
"""Writes the menu scene (content/scenes/Menu.json), its sprites
(content/sprites/menu.json), the park's animation controller
(content/animation/Park.json) and the screens' own
(content/animation/MenuPanel.json), laid out for a landscape phone screen
(1920 x 1080 canvas units). Its tables are content/menu-scene.json (the roster's
prices and stat limits, the album cards, the task lists, the avatars, the
camera's viewpoints, the sprites) and content/creatures.json (the dinosaurs'
looks, in roster order).

    scripts/gen_menu_scene.py           write the files
    scripts/gen_menu_scene.py --check   exit 1 if a committed file differs

Screens, each a panel of the "Menu" canvas unless said otherwise:
  Main     the hub: profile chip and coins (top left), the banner's place (top
           right), the title, and the buttons Play, Dino Park, Daily Tasks,
           Quest Map, Free Coins, Day and Night
  Park     a canvas of its own over the 3D stage: roster (left), the chosen
           dinosaur's name, stats and buy / play / upgrade controls (right)
  Tasks    the daily-task board: three task slots
  Profile  avatar, name and rename field, level bar, statistics, avatars
  Album    the museum card of the selected dinosaur
  Map      the 49 quests as markers joined by dotted lines
  Overlay  a canvas above both: the reward panel and the short notices
"""
import json

from content_gen import read_table, run
from gen_gameplay_scene import call, image, label, obj, rect

QUESTS = 49
ALBUM_FIELDS = ["name", "period", "when", "where", "length", "height", "weight", "diet", "posture"]

# Filled from the tables by build().
ROSTER, DINOS, TASK_SLOTS, AVATARS, CAMERA, CALENDAR_TABLE = [], [], [], [], {}, {}

HUB = "Menu"
BOARD = "Menu"  # the MenuPanels
ROSTER_CTL = "Park"


def button(name, anchor, pos, size, caption, on_click=None, sprite="MenuButton", font=40, pivot=None,
           children=None, label_colour="#FFFFFF"):
    comps = [rect(anchor, pos, size, pivot), image(sprite, raycast=True), {"type": "Button"}]
    if on_click:
        comps[2]["onClick"] = on_click
    kids = [label("Label", [0.5, 0.5], [0, 0], size, caption, font, label_colour)] if caption is not None else []
    return obj(name, comps, kids + (children or []))


# A press's click is the interface's own (the pointer's and the focus's, one
# per press): no button binds a click of its own.


def panel(name, title, children, size=(1500, 860), sprite="MenuPanel", active=False, comps=None, margins=None):
    """A screen's panel, `size` canvas units; with `margins` (x, y) it covers
    the whole screen but for those, whatever the screen's shape."""
    place = rect([0.5, 0.5], [0, -20], list(size))
    if margins:
        place = dict(rect(None, None, None, stretch=True), sizeDelta=[-margins[0], -margins[1]],
                     anchoredPosition=[0, -20])
    # "MenuPanel" fades the screen in each time it shows, as the park slides in.
    return obj(name, [place, image(sprite, raycast=True), {"type": "CanvasGroup"},
                      {"type": "Animator", "controller": "MenuPanel"}] + (comps or []),
               [label("Title", [0.5, 1], [0, -30], [size[0] - 200, 90], title, 64, "#FFE38A", "MiddleCenter",
                      [0.5, 1])] + children, active=active)


def back(path, extra=None):
    return button("Back", [0, 1], [30, -30], [220, 100], "Back", (extra or []), pivot=[0, 1], font=40)


def coins_counter(name, anchor, pos, pivot):
    return obj(name, [rect(anchor, pos, [300, 84], pivot), image("CounterBg")], [
        obj("CoinIcon", [rect([0, 0.5], [12, 0], [64, 64], [0, 0.5]), image("Coin")]),
        label("Coins", [0, 0.5], [92, 0], [200, 74], "0", 46, "#FFE38A", "MiddleLeft", [0, 0.5])])


def badge(kind):
    return obj("Badge", [rect([1, 1], [14, 14], [48, 48], [1, 1]), image("AlertBadge"),
                         {"type": "NoticeBadge", "notificationType": kind}], [
        label("Mark", [0.5, 0.5], [0, 0], [48, 48], "!", 36, "#FFFFFF")])


# ---- the hub's main panel --------------------------------------------------------------------
def main_panel():
    col_x, top, step = -60, 330, 124

    def side(i, name, caption, on_click, kids=None, sprite="MenuButton"):
        return button(name, [1, 0.5], [col_x, top - i * step], [460, 108], caption, on_click,
                      sprite=sprite, pivot=[1, 0.5], children=kids, font=42)

    park_open = [call(BOARD, "MenuPanels", "OpenPark")]
    return obj("Main", [rect(None, None, None, stretch=True)], [
        button("ProfileChip", [0, 1], [30, -24], [440, 148], None,
               [call("Menu/Profile", "MenuScreen", "Open")], sprite="CounterBg", pivot=[0, 1], children=[
                   obj("Avatar", [rect([0, 0.5], [10, 0], [128, 128], [0, 0.5]), image("RaptorAvatar")]),
                   label("Name", [0, 0.5], [150, 22], [290, 56], "Player", 40, "#FFFFFF", "MiddleLeft", [0, 0.5]),
                   label("LevelCaption", [0, 0.5], [150, -26], [100, 44], "Level", 30, "#9BE37A", "MiddleLeft",
                         [0, 0.5]),
                   label("Level", [0, 0.5], [236, -26], [60, 44], "0", 30, "#9BE37A", "MiddleLeft", [0, 0.5]),
                   obj("LevelBarBg", [rect([0, 0.5], [300, -26], [120, 16], [0, 0.5]), image("BarBg")], [
                       obj("LevelBar", [rect([0, 0.5], [2, 0], [116, 12], [0, 0.5]),
                                        image("BarLevel", filled=True, fill=0)])])]),
        coins_counter("CoinsBg", [0, 1], [500, -56], [0, 1]),
        # The standard banner shows at the top right: nothing else sits there.
        obj("BannerPlace", [rect([1, 1], [0, 0], [728, 112], [1, 1])]),
        label("Title", [0, 0.5], [120, 170], [980, 180], "FERNCLAW", 150, "#FFE38A", "MiddleLeft", [0, 0.5]),
        label("Tagline", [0, 0.5], [126, 50], [980, 70], "49 quests. One hungry dinosaur.", 44, "#E8F0E0",
              "MiddleLeft", [0, 0.5]),
        side(0, "Play", "Play", [call(ROSTER_CTL, "ParkRoster", "ResetOnBack"),
                                call(ROSTER_CTL, "ParkRoster", "Play")], sprite="PlayButton"),
        side(1, "DinoPark", "Dino Park", park_open, [badge("park")]),
        side(2, "DailyTasks", "Daily Tasks", [call(BOARD, "MenuPanels", "OpenTasks")], [badge("quest")]),
        side(3, "QuestMap", "Quest Map", [call("Menu/Map", "MenuScreen", "Open")]),
        side(4, "FreeCoins", "Free Coins (video)", [call(HUB, "MenuHub", "ShowRewardedAd")],
             sprite="VideoButton"),
        button("Day", [0, 0], [40, 40], [200, 90], "Day", [call(HUB, "MenuHub", "SetDayNight", 1),
                                                           call(HUB, "MenuHub", "ShowNotice",
                                                                "Day it is, from the next scene on")],
               pivot=[0, 0], font=36),
        button("Night", [0, 0], [260, 40], [200, 90], "Night", [call(HUB, "MenuHub", "SetDayNight", 0),
                                                               call(HUB, "MenuHub", "ShowNotice",
                                                                    "Night it is, from the next scene on")],
               pivot=[0, 0], font=36),
        settings_button(),
        calendar_button(),
    ])


# ---- the daily-task board --------------------------------------------------------------------
def task_slot(i, tasks):
    y = 170 - i * 200
    path = "Menu/Tasks/Slot%d" % i
    setting = {
        "type": "DailyTask", "taskTxt": path + "/Text", "rewardTxt": path + "/Reward", "progressTxt": path + "/Progress",
        "rewardImg": path + "/RewardImg", "highlighter": path + "/Glow", "claimSprite": "ClaimButton",
        "notAvailableSprite": "GoButton",
        "tasks": [dict(t, rewardSprite="RewardCoins") for t in tasks]}
    return obj("Slot%d" % i, [rect([0.5, 0.5], [0, y], [1360, 176]), image("Tile"), setting], [
        obj("Glow", [rect(None, None, None, stretch=True), image("Glow")], active=False),
        obj("RewardImg", [rect([0, 0.5], [24, 0], [120, 120], [0, 0.5]), image("RewardCoins")]),
        label("Text", [0, 0.5], [170, 30], [810, 70], "", 38, "#FFFFFF", "MiddleLeft", [0, 0.5]),
        label("Progress", [0, 0.5], [170, -38], [300, 56], "0/0", 38, "#9BE37A", "MiddleLeft", [0, 0.5]),
        label("Reward", [0, 0.5], [520, -38], [400, 56], "", 38, "#FFE38A", "MiddleLeft", [0, 0.5]),
        button("Action", [1, 0.5], [-24, 0], [330, 110], "GO for it", sprite="GoButton", pivot=[1, 0.5], font=40,
               label_colour="#000000"),
    ])


def tasks_panel():
    # The balance, so a claim shows where its coins went (the hub hides under the board).
    return panel("Tasks", "Daily Tasks", [back("Menu/Tasks", [call(BOARD, "MenuPanels", "CloseTasks")]),
                                          coins_counter("CoinsBg", [1, 1], [-30, -30], [1, 1])]
                 + [task_slot(i, t) for i, t in enumerate(TASK_SLOTS)], size=(1600, 900), sprite="BoardPanel",
                 margins=(80, 100))  # it covers the hub, whose buttons stay out of reach under it


# ---- profile ---------------------------------------------------------------------------------
NAME_SUGGESTIONS = ["Fernclaw", "Rex", "Talon", "Ember", "Moss", "Spike", "Bramble", "Razor"]


def profile_panel():
    stats = []
    for i, (name, caption) in enumerate([("Wins", "Wins"), ("WinStreak", "Win streak"), ("Kills", "Kills"),
                                         ("Upgrades", "Upgrades")]):
        y = 210 - i * 76
        stats.append(label(name + "Label", [0.5, 0.5], [380, y], [300, 64], caption, 40, "#D8D8E8", "MiddleLeft"))
        stats.append(label(name, [0.5, 0.5], [610, y], [160, 64], "0", 44, "#FFFFFF", "MiddleRight"))
    avatars = []
    for i, sprite in enumerate(AVATARS):
        x = -585 + i * 130
        avatars.append(obj("Avatar%d" % i, [rect([0.5, 0], [x, 70], [116, 116], [0.5, 0]), image(sprite, raycast=True),
                                            {"type": "Button", "onClick": [
                                                call(HUB, "ProfileScreen", "SetAvatar", i)]}]))
    avatars[0]["children"] = [obj("Frame", [rect([0.5, 0.5], [0, 0], [128, 128]), image("Frame")])]
    return panel("Profile", "Profile", [
        back("Menu/Profile", [call("Menu/Profile", "MenuScreen", "Close")]),
        obj("Avatar", [rect([0.5, 0.5], [-520, 150], [200, 200]), image("RaptorAvatar")]),
        label("Name", [0.5, 0.5], [-200, 220], [460, 70], "Player", 54, "#FFFFFF", "MiddleLeft"),
        obj("NameField", [rect([0.5, 0.5], [-230, 130], [400, 80]), image("Field", raycast=True),
                          # A controller's A offers these names in turn (it has no letters).
                          {"type": "InputField", "characterLimit": 16, "placeholder": "New name",
                           "suggestions": NAME_SUGGESTIONS}]),
        button("Rename", [0.5, 0.5], [80, 130], [200, 80], "Rename", [call(HUB, "ProfileScreen", "ApplyName"),
                                                                     call(HUB, "ProfileScreen", "ExplainEmptyName")],
               font=34),
        label("LevelLabel", [0.5, 0.5], [-420, -10], [300, 60], "Level", 40, "#9BE37A", "MiddleLeft"),
        label("Level", [0.5, 0.5], [-240, -10], [120, 60], "0", 48, "#9BE37A"),
        obj("LevelBarBg", [rect([0.5, 0.5], [-330, -80], [500, 36]), image("BarBg")], [
            obj("LevelBar", [rect([0, 0.5], [4, 0], [492, 28], [0, 0.5]), image("BarLevel", filled=True, fill=0)])]),
        label("Progress", [0.5, 0.5], [-20, -80], [160, 50], "0/100", 34, "#FFFFFF"),
    ] + stats + [obj("Avatars", [rect(None, None, None, stretch=True)], avatars)], size=(1500, 900),
        comps=[{"type": "MenuScreen", "hide": "Menu/Main", "camera": "Main Camera", "view": 3,
                "onOpen": [call(HUB, "ProfileScreen", "ShowProgress")]}])


def profile_manager():
    p = "Menu/Profile/"
    chip = "Menu/Main/ProfileChip/"
    return {"type": "ProfileScreen", "progressBar": [p + "LevelBarBg/LevelBar", chip + "LevelBarBg/LevelBar"],
            "playerLevelTxt": [p + "Level", chip + "Level"], "profileImg": ["Menu/Main/ProfileChip/Avatar", p + "Avatar"],
            "avatarsSprites": [p + "Avatars/Avatar%d" % i for i in range(len(AVATARS))],
            "highlighter": p + "Avatars/Avatar0/Frame", "nameTxt": ["Menu/Main/ProfileChip/Name", p + "Name"],
            "nameField": p + "NameField", "progressTxt": p + "Progress", "winsTxt": p + "Wins",
            "winStreakTxt": p + "WinStreak", "killsTxt": p + "Kills", "upgradesTxt": p + "Upgrades"}


# ---- album -----------------------------------------------------------------------------------
ALBUM_ROWS = [("Period", "period"), ("When", "when"), ("Where", "where"), ("Length", "length"),
              ("Height", "height"), ("Weight", "weight"), ("Diet", "diet"), ("Posture", "posture")]


def album_panel():
    rows = [label("Name", [0.5, 1], [160, -140], [1000, 70], "", 54, "#FFE38A", "MiddleLeft", [0.5, 1])]
    for i, (caption, field) in enumerate(ALBUM_ROWS):
        y = 190 - i * 76
        # Each value gets one line wide enough for the longest card text (a
        # second line would run into the next row).
        rows.append(label(caption + "Label", [0.5, 0.5], [-320, y], [200, 60], caption, 34, "#D8D8E8", "MiddleLeft"))
        rows.append(label(caption, [0.5, 0.5], [280, y], [940, 60], "", 32, "#FFFFFF", "MiddleLeft"))
    return panel("Album", "Album", [back("Menu/Album", [call("Menu/Album", "MenuScreen", "Close")]),
                                    obj("Picture", [rect([0.5, 0.5], [-590, 60], [256, 256]), image("RaptorAvatar")])]
                 + rows, size=(1600, 900), comps=[{"type": "MenuScreen", "hide": "Park"}])


# ---- the quest map ---------------------------------------------------------------------------
def map_layout():
    """Marker positions: seven rows of seven, each row running the other way."""
    out = []
    for q in range(QUESTS):
        row, col = divmod(q, 7)
        if row % 2:
            col = 6 - col
        out.append((-540 + col * 180, 230 - row * 92))
    return out


def map_panel():
    pos = map_layout()
    kids = [back("Menu/Map", [call("Menu/Map", "MenuScreen", "Close")]),
            label("Progress", [0.5, 1], [0, -120], [900, 60], "", 40, "#9BE37A", "MiddleCenter", [0.5, 1])]
    lines, markers = [], []
    for q in range(QUESTS):
        x, y = pos[q]
        if q + 1 < QUESTS:
            nx, ny = pos[q + 1]
            if ny == y:
                lines.append(obj("Line%d" % q, [rect([0.5, 0.5], [(x + nx) / 2, y], [abs(nx - x) - 60, 10]),
                                                image("Dots")]))
            else:
                lines.append(obj("Line%d" % q, [rect([0.5, 0.5], [x, (y + ny) / 2], [10, abs(ny - y) - 60]),
                                                image("Dots")]))
        markers.append(obj("Marker%d" % q, [rect([0.5, 0.5], [x, y], [64, 64]), image("MarkerLocked")], [
            label("Number", [0.5, 0.5], [0, 0], [64, 64], str(q + 1), 28, "#1C2A22")]))
    kids.append(obj("Lines", [rect(None, None, None, stretch=True)], lines))
    kids.append(obj("Markers", [rect(None, None, None, stretch=True)], markers))
    # The pin stands above the current quest's marker (SetMap moves it there).
    kids.append(obj("Location", [rect([0.5, 0.5], [0, 0], [40, 40], [0.5, -0.6]), image("Location")]))
    return panel("Map", "Quest Map", kids, size=(1500, 900),
                 comps=[{"type": "MenuScreen", "hide": "Menu/Main", "onOpen": [call(HUB, "MenuHub", "SetMap")]}])


def map_data():
    data = []
    for q in range(QUESTS):
        d = {"marker": "Menu/Map/Markers/Marker%d" % q, "locationSprite": "Location"}
        if q + 1 < QUESTS:
            d["dottedLine"] = "Menu/Map/Lines/Line%d" % q
        data.append(d)
    return data


# ---- the dinosaur park -----------------------------------------------------------------------
def roster_entry(i):
    d = ROSTER[i]
    row, col = divmod(i, 2)
    sprite = DINOS[i]["kind"] + "Avatar"
    return obj("Entry%d" % i, [
        rect([0, 1], [40 + col * 230, -170 - row * 250], [210, 230], [0, 1]), image("Tile", raycast=True),
        {"type": "Button"},
        {"type": "RosterEntry", "name": d["name"], "playerID": i, "coinPrice": d["coinPrice"],
         "videoPrice": d["videoPrice"], "upgradePrice": d["upgradePrice"], "minSpecs": d["minSpecs"],
         "maxSpecs": d["maxSpecs"]},
        dict({"type": "Album", "playerSprite": sprite}, **{k: d["album"][k] for k in ALBUM_FIELDS})], [
        obj("Highlighter", [rect(None, None, None, stretch=True), image("Glow")], active=False),
        obj("Portrait", [rect([0.5, 1], [0, -12], [160, 160], [0.5, 1]), image(sprite)]),
        label("Name", [0.5, 0], [0, 8], [206, 50], d["name"], 28, "#FFFFFF", "MiddleCenter", [0.5, 0]),
        obj("Lock", [rect([0.5, 1], [0, -128], [160, 44], [0.5, 1]), image("LockIcon")], [
            label("Text", [0.5, 0.5], [0, 0], [160, 44], "Locked", 28, "#FFE38A")]),
    ])


def park():
    stats = []
    for i, (name, caption) in enumerate([("Health", "Health"), ("Damage", "Damage"), ("AttackSpeed", "Attack speed"),
                                         ("Range", "Range")]):
        y = -150 - i * 66
        stats.append(label(name + "Label", [0, 1], [30, y], [280, 60], caption, 36, "#D8D8E8", "MiddleLeft", [0, 1]))
        stats.append(label(name, [0, 1], [320, y], [140, 60], "0", 40, "#FFFFFF", "MiddleRight", [0, 1]))
    ctl = "ParkRoster"
    side = obj("Side", [rect([1, 0.5], [-30, -40], [520, 820], [1, 0.5]), image("MenuPanel", raycast=True)], [
        label("Name", [0.5, 1], [0, -30], [480, 80], "", 52, "#FFE38A", "MiddleCenter", [0.5, 1]),
        *stats,
        obj("Buy", [rect([0.5, 0], [0, 40], [480, 290], [0.5, 0])], [
            button("Coins", [0.5, 1], [0, 0], [460, 120], None, [call(ROSTER_CTL, ctl, "BuyWithCoins")],
                   pivot=[0.5, 1], children=[
                       label("Caption", [0, 0.5], [24, 0], [180, 80], "Unlock", 40, "#FFFFFF", "MiddleLeft", [0, 0.5]),
                       obj("CoinIcon", [rect([0, 0.5], [220, 0], [56, 56], [0, 0.5]), image("Coin")]),
                       label("Price", [0, 0.5], [286, 0], [170, 80], "0", 40, "#FFE38A", "MiddleLeft", [0, 0.5])]),
            button("Video", [0.5, 0], [0, 20], [460, 120], None, [call(ROSTER_CTL, ctl, "BuyWithVideos")],
                   sprite="VideoButton", pivot=[0.5, 0], children=[
                       label("Caption", [0, 0.5], [24, 0], [280, 80], "Watch videos", 38, "#FFFFFF", "MiddleLeft",
                             [0, 0.5]),
                       label("Count", [1, 0.5], [-24, 0], [140, 80], "0/0", 40, "#FFFFFF", "MiddleRight", [1, 0.5])]),
        ]),
        obj("Owned", [rect([0.5, 0], [0, 40], [480, 290], [0.5, 0])], [
            button("Upgrade", [0.5, 1], [0, 0], [460, 120], None, [call(ROSTER_CTL, ctl, "UpgradePlayer")],
                   pivot=[0.5, 1], children=[
                       label("Caption", [0, 0.5], [24, 0], [180, 80], "Upgrade", 40, "#FFFFFF", "MiddleLeft", [0, 0.5]),
                       label("Step", [0, 0.5], [200, 0], [80, 80], "+10", 40, "#9BE37A", "MiddleLeft", [0, 0.5]),
                       obj("CoinIcon", [rect([0, 0.5], [280, 0], [48, 48], [0, 0.5]), image("Coin")]),
                       label("Price", [0, 0.5], [336, 0], [120, 80], "0", 36, "#FFE38A", "MiddleLeft", [0, 0.5])]),
            # In the upgrade button's place once the dinosaur is at its stat limit.
            obj("FullyUpgraded", [rect([0.5, 1], [0, 0], [460, 120], [0.5, 1]), image("Tile")], [
                label("Text", [0.5, 0.5], [0, 0], [440, 100], "Fully upgraded", 40, "#9BE37A")], active=False),
            button("Play", [0.5, 0], [0, 20], [460, 120], "Play", [
                call(ROSTER_CTL, ctl, "Play")],
                sprite="PlayButton", pivot=[0.5, 0], font=48),
        ]),
    ])
    return obj("Park", [
        {"type": "Canvas", "referenceResolution": [1920, 1080], "sortOrder": 1, "enabled": False},
        {"type": "Animator", "controller": "Park"},
        {"type": "ParkRoster", "btnContainer": "Park/Roster", "selectionAnim": "Park", "questLoader": "Menu",
         "playerGo": ["Stage/Model%d" % i for i in range(len(ROSTER))]}], [
        button("Back", [0, 1], [30, -30], [220, 100], "Back", [
            call(ROSTER_CTL, ctl, "ResetOnBack"), call(BOARD, "MenuPanels", "ClosePark")],
            pivot=[0, 1]),
        label("Title", [0.5, 1], [-100, -34], [700, 100], "Dino Park", 70, "#FFE38A", "MiddleCenter", [0.5, 1]),
        coins_counter("CoinsBg", [0, 1], [280, -38], [0, 1]),
        # Hung from the top, so the tiles stay under the Back button on a wide phone's shorter canvas.
        obj("Roster", [rect([0, 1], [0, 0], [520, 1080], [0, 1])], [roster_entry(i) for i in range(len(ROSTER))]),
        side,
        button("AlbumButton", [0.5, 0], [-120, 40], [300, 100], "Album", [
            call(ROSTER_CTL, ctl, "ShowAlbum"), call("Menu/Album", "MenuScreen", "Open")], pivot=[0.5, 0]),
    ])


# ---- settings, day or night, the reward calendar ---------------------------------------------
QUALITY_LEVELS = ["Low", "Medium", "High", "Ultra"]
SETTINGS = "Menu/Settings"


def settings_button():
    return button("Settings", [0, 0], [480, 40], [240, 90], "Settings",
                  [call(SETTINGS, "MenuScreen", "Open")], pivot=[0, 0], font=36)


def settings_slider(name, y, caption, method, lowest=0):
    return obj(name + "Row", [rect([0.5, 0.5], [0, y], [1200, 110])], [
        label("Caption", [0, 0.5], [0, 0], [380, 80], caption, 44, "#D8D8E8", "MiddleLeft", [0, 0.5]),
        obj("Slider", [rect([0, 0.5], [400, 0], [620, 80], [0, 0.5]), image(colour="#00000001", raycast=True),
                       {"type": "Slider", "minValue": lowest, "maxValue": 1, "value": 0.5,
                        "onValueChanged": [call(SETTINGS, "SettingsScreen", method)]}]),
        label("Percent", [1, 0.5], [0, 0], [160, 80], "50%", 44, "#FFFFFF", "MiddleRight", [1, 0.5]),
    ])


def settings_panel():
    quality = []
    for i, caption in enumerate(QUALITY_LEVELS):
        quality.append(button(caption, [0.5, 0.5], [-330 + i * 220, 0], [200, 90], caption,
                              [call(SETTINGS, "SettingsScreen", "SetQuality", i)], font=36, children=[
                                  obj("Selected", [rect([0.5, 0.5], [0, 0], [214, 104]), image("Frame")])]))
    rows = [
        obj("QualityRow", [rect([0.5, 0.5], [0, 230], [1200, 110])], [
            label("Caption", [0, 0.5], [0, 0], [380, 80], "Graphics", 44, "#D8D8E8", "MiddleLeft", [0, 0.5]),
            obj("Levels", [rect([0.5, 0.5], [190, 0], [900, 100])], quality)]),
        settings_slider("Music", 90, "Music", "SetMusic"),
        settings_slider("Sfx", -40, "Effects", "SetSFX"),
        # The camera's turning speed never goes to nothing: its floor, a tenth
        # of the middle setting, still turns the view.
        settings_slider("Sensitivity", -170, "Camera", "SetSensitivity", lowest=0.05),
        label("CameraHelp", [0.5, 0.5], [0, -250], [1200, 50], "Camera: how fast a drag on the screen turns the view",
              32, "#D8D8E8"),
    ]
    q = SETTINGS + "/QualityRow/Levels/"
    comps = [{"type": "MenuScreen", "hide": "Menu/Main"},
             {"type": "SettingsScreen", "graphicImages": [q + c + "/Selected" for c in QUALITY_LEVELS],
              "musicSlider": SETTINGS + "/MusicRow/Slider", "sfxSlider": SETTINGS + "/SfxRow/Slider",
              "sensitivitySlider": SETTINGS + "/SensitivityRow/Slider", "musicTxt": SETTINGS + "/MusicRow/Percent",
              "sfxTxt": SETTINGS + "/SfxRow/Percent", "sensTxt": SETTINGS + "/SensitivityRow/Percent"}]
    return panel("Settings", "Settings", [back(SETTINGS, [call(SETTINGS, "MenuScreen", "Close")])] + rows,
                 size=(1500, 820), comps=comps)


CALENDAR = "Menu/Calendar"


def calendar_button():
    return button("Calendar", [0, 0], [740, 40], [320, 90], "Daily Reward",
                  [call(CALENDAR, "MenuScreen", "Open"), call("DailyRewards", "DailyRewards", "Refresh")],
                  pivot=[0, 0], font=36, children=[badge("dailyReward")])


def calendar_panel():
    cards = []
    for i in range(7):
        x = -630 + i * 210
        cards.append(obj("Day%d" % (i + 1), [rect([0.5, 0.5], [x, 40], [190, 300]), image("Tile")], [
            obj("Today", [rect([0.5, 0.5], [0, 0], [204, 314]), image("Glow")], active=False),
            label("Day", [0.5, 1], [0, -20], [180, 50], "Day %d" % (i + 1), 36, "#FFE38A", "MiddleCenter", [0.5, 1]),
            obj("Icon", [rect([0.5, 0.5], [0, 10], [110, 110]), image(CALENDAR_TABLE["rewards"][i]["sprite"])]),
            label("Prize", [0.5, 0], [0, 20], [180, 70], "", 30, "#FFFFFF", "MiddleCenter", [0.5, 0]),
            # A claimed day: the card veiled, with a band that says so.
            obj("Claimed", [rect(None, None, None, stretch=True), image(colour="#000000A0")], [
                obj("Band", [rect([0.5, 0.5], [0, 10], [190, 60]), image("ClaimButton")], [
                    label("Text", [0.5, 0.5], [0, 0], [180, 56], "Claimed", 34, "#FFFFFF")])], active=False),
        ]))
    return panel("Calendar", "Daily Reward", [
        back(CALENDAR, [call(CALENDAR, "MenuScreen", "Close")]),
        # The balance, so a coin prize shows where it went.
        coins_counter("CoinsBg", [1, 1], [-30, -30], [1, 1]),
        obj("Days", [rect(None, None, None, stretch=True)], cards),
        label("Status", [0.5, 0], [0, 190], [1200, 60], "", 40, "#9BE37A", "MiddleCenter", [0.5, 0]),
        button("Claim", [0.5, 0], [0, 60], [380, 110], "Claim", [call("DailyRewards", "DailyRewards", "Claim")],
               sprite="ClaimButton", pivot=[0.5, 0], font=46),
    ], size=(1600, 860), comps=[{"type": "MenuScreen", "hide": "Menu/Main"}])


def calendar():
    """The calendar package's stand-in: its prizes and its screen's parts.
    It sits on an object of its own, always active, so that its single
    instance exists before the hub's hook registers on it."""
    d = CALENDAR + "/Days/Day%d/"
    return obj("DailyRewards", [{"type": "DailyRewards", "rewards": CALENDAR_TABLE["rewards"],
                                 "dayTexts": [d % (i + 1) + "Day" for i in range(7)],
                                 "prizeTexts": [d % (i + 1) + "Prize" for i in range(7)],
                                 "claimedMarks": [d % (i + 1) + "Claimed" for i in range(7)],
                                 "todayMarks": [d % (i + 1) + "Today" for i in range(7)],
                                 "claimButton": CALENDAR + "/Claim", "statusTxt": CALENDAR + "/Status"}])


def day_night():
    return {"type": "DayNightLook", "dLight": "Sun", "daySky": "Day", "nightSky": "Night",
            "dayAmbientColor": "#737A85", "nightAmbientColor": "#27324F", "dayDLColor": "#FFF2DC",
            "nightDLColor": "#6675AD", "dayFogColor": "#B8C8D0", "nightFogColor": "#0E1426"}


# ---- the hub canvas, the overlay and the 3D set ------------------------------------------------
def hub():
    p = "Park/Side/"
    refs = {
        "buyButtons": p + "Buy", "playButton": p + "Owned", "upgradeBtn": p + "Owned/Upgrade",
        "fullyUpgraded": p + "Owned/FullyUpgraded",
        "priceTxt": p + "Buy/Coins/Price", "adsTxt": p + "Buy/Video/Count", "playerNameTxt": p + "Name",
        "upgradeFactorTxt": [p + "Owned/Upgrade/Step"], "upgradePriceTxt": p + "Owned/Upgrade/Price",
        "healthTxt": p + "Health", "damageTxt": p + "Damage", "attackSpeedTxt": p + "AttackSpeed",
        "rangeTxt": p + "Range", "coinsTxt": ["Menu/Main/CoinsBg/Coins", "Park/CoinsBg/Coins", CALENDAR + "/CoinsBg/Coins",
                     "Menu/Tasks/CoinsBg/Coins"],
        "mapProgressTxt": "Menu/Map/Progress", "locationIcon": "Menu/Map/Location", "lockMarker": "MarkerLocked",
        "unlockMarker": "MarkerUnlocked", "completedColor": "#FFD040", "mapData": map_data(),
        "albumImage": "Menu/Album/Picture", "notice": "Overlay/Notice", "noticeTxt": "Overlay/Notice/Text",
    }
    for caption, field in [("Name", "name")] + ALBUM_ROWS:
        refs[field + "Txt"] = "Menu/Album/" + caption
    return obj("Menu", [
        {"type": "Canvas", "referenceResolution": [1920, 1080]},
        dict({"type": "MenuHub"}, **refs),
        {"type": "MenuPanels", "park": "Park", "dailyTasks": "Menu/Tasks", "menu": "Menu/Main",
         "menuCamera": "Main Camera", "mainView": 0, "parkView": 1, "tasksView": 2},
        profile_manager(),
        {"type": "CalendarPrizes", "ownedDinoCoins": CALENDAR_TABLE["ownedDinoCoins"]},
        {"type": "SceneLoader", "sceneName": "LoadingQuest"},
        {"type": "FocusNavigator", "first": "Menu/Main/Play", "backButtons": [
            "Menu/Tasks/Back", "Menu/Profile/Back", "Menu/Album/Back", "Menu/Map/Back", "Park/Back",
            SETTINGS + "/Back", CALENDAR + "/Back",
            "Overlay/Reward/Collect"]},
    ], [main_panel(), tasks_panel(), profile_panel(), album_panel(), map_panel(), settings_panel(), calendar_panel()])


def overlay():
    return obj("Overlay", [{"type": "Canvas", "referenceResolution": [1920, 1080], "sortOrder": 5},
                           {"type": "RewardPanel", "rewardPanel": "Overlay/Reward", "rewardTxt": "Overlay/Reward/Amount",
                            "rewardIcon": "Overlay/Reward/Icon", "defaultSprite": "RewardCoins"}], [
        obj("Reward", [rect(None, None, None, stretch=True), image(colour="#000000A0", raycast=True)], [
            obj("Card", [rect([0.5, 0.5], [0, 0], [900, 620]), image("BoardPanel")], [
                label("Title", [0.5, 1], [0, -40], [800, 90], "Reward!", 70, "#FFE38A", "MiddleCenter", [0.5, 1])]),
            obj("Icon", [rect([0.5, 0.5], [0, 70], [160, 160]), image("RewardCoins")]),
            label("Amount", [0.5, 0.5], [0, -70], [600, 100], "0", 80, "#FFE38A"),
            button("Collect", [0.5, 0.5], [0, -200], [380, 120], "Collect",
                   [call("Overlay", "RewardPanel", "ConfirmReward")], sprite="PlayButton", font=48),
        ], active=False),
        # Nearly opaque: it often lands on a button, whose label must not show through its words.
        obj("Notice", [rect([0.5, 0], [0, 60], [1100, 90], [0.5, 0]), image("NoticeBg")], [
            label("Text", [0.5, 0.5], [0, 0], [1080, 90], "", 40, "#FFFFFF")], active=False),
    ])


def shape(name, kind, pos, size, colour, second=None, rotation=None, **extra):
    c = {"type": "ShapeLook", "shape": kind, "size": size, "colour": colour}
    if second:
        c["secondColour"] = second
    c.update(extra)
    o = obj(name, [c], position=pos)
    if rotation:
        o["rotation"] = rotation
    return o


def models():
    kids = []
    for i, dino in enumerate(DINOS):
        look = dino["look"]
        reach = look["bodyLength"] + look["neckLength"] + look["headSize"] + look["tailLength"]
        s = round(min(1.6, 6.0 / reach), 3)
        kids.append(obj("Model%d" % i, [dict({"type": "DinoLook"}, **look), {"type": "Rotate", "y": 12}],
                        active=False, rotation=[0, 210, 0], scale=[s, s, s]))
    return kids


def set_pieces():
    sx, sy, sz = CAMERA["stage"]
    return [
        shape("Ground", "Cylinder", [0, -0.05, 10], [90, 0.1, 90], "#6E8F47", castShadow=False),
        obj("Stage", [], [
            shape("Plinth", "Cylinder", [0, 0, 0], [7, 0.3, 7], "#C9B27A"),
            shape("Top", "Cylinder", [0, 0.16, 0], [6.4, 0.05, 6.4], "#5E8A3A", castShadow=False),
        ] + models(), position=[sx, 0, sz]),
        shape("Rock A", "Rock", [2.5, 0, 8.5], [1.8, 1.2, 1.5], "#8A8580", variant=1),
        shape("Rock B", "Rock", [12, 0, 4], [1.2, 0.9, 1.1], "#7D7A72", variant=2),
        shape("Tree A", "Tree", [11.5, 0, 11], [3, 6.5, 3], "#6B4A2B", "#3E7A2E"),
        shape("Pine A", "Pine", [4, 0, 13], [2.6, 7, 2.6], "#5A3E25", "#2F5E2A"),
        shape("Pine B", "Pine", [-6, 0, 10], [2.4, 6.5, 2.4], "#5A3E25", "#2F5E2A"),
        shape("Tree B", "Tree", [-11, 0, 7], [3.4, 7, 3.4], "#6B4A2B", "#4A8A36"),
        shape("Pine C", "Pine", [-15, 0, -2], [2.8, 8, 2.8], "#5A3E25", "#2F5E2A"),
        shape("Rock C", "Rock", [-9, 0, 2], [2.4, 1.6, 2.0], "#8A8580", variant=3),
        shape("Tree C", "Tree", [15, 0, -1], [3.2, 6.8, 3.2], "#6B4A2B", "#3E7A2E"),
        shape("Pine D", "Pine", [-3, 0, 22], [3, 9, 3], "#5A3E25", "#2F5E2A"),
        shape("Pine E", "Pine", [-18, 0, 18], [3, 9, 3], "#5A3E25", "#2F5E2A"),
    ]


def scene():
    views = [obj(v["name"], [], position=CAMERA["position"], rotation=v["rotation"]) for v in CAMERA["views"]]
    return {"objects": [
        obj("Sound", [{"type": "AudioSource", "loop": True, "playOnAwake": False, "followsGameTime": False,
                       "priority": 250, "fadeIn": 1.5, "fadeOut": 1.0},
                      {"type": "SoundPlayer", "clickClip": "Click", "unlockClip": "Unlock", "collectClip": "Coin",
                       "upgradeClip": "Upgrade", "clipMenu": "MenuMusic", "gameplayClip": "GameplayMusic"}]),
        obj("Main Camera", [{"type": "Camera", "fieldOfView": 55, "nearClipPlane": 0.3, "farClipPlane": 300},
                            {"type": "MenuCamera", "camPos": ["Views/" + v["name"] for v in CAMERA["views"]], "index": 0}],
            tag="MainCamera", position=CAMERA["position"], rotation=CAMERA["views"][0]["rotation"]),
        obj("Views", [], views),
        obj("Sun", [{"type": "Light", "kind": "directional", "colour": "#FFF2DC", "intensity": 1.1}],
            rotation=[45, -40, 0]),
        obj("Environment", [{"type": "EnvironmentSettings", "sky": "Day", "ambientColour": "#737A85",
                             "fog": True, "fogColour": "#B8C8D0", "fogStart": 40, "fogEnd": 160},
                            day_night()]),
    ] + set_pieces() + [calendar(), hub(), park(), overlay()]}


def park_controller():
    """"Appear" slides the roster in from the left and the side panel from the
    right as the park opens; "Upgrade" flashes the four stats green and gives
    the upgrade button a bump. Each clip ends on the layout's own values."""
    def key(time, value, interpolation=None):
        k = {"time": time, "value": value}
        if interpolation:
            k["interpolation"] = interpolation
        return k

    def curve(path, prop, *keys):
        return {"path": path, "property": prop, "keys": list(keys)}

    appear = [
        curve("Roster", "anchoredPosition", key(0, [-560, 0], "easeOut"), key(0.35, [0, 0])),
        curve("Side", "anchoredPosition", key(0, [560, -40], "easeOut"), key(0.35, [-30, -40])),
    ]
    green, white = [0.61, 0.89, 0.48, 1.0], [1.0, 1.0, 1.0, 1.0]
    upgrade = [curve("Side/" + stat, "Text.color", key(0, green, "easeIn"), key(0.5, white))
               for stat in ("Health", "Damage", "AttackSpeed", "Range")]
    upgrade.append(curve("Side/Owned/Upgrade", "scale", key(0, [1, 1, 1], "easeOut"), key(0.12, [1.08, 1.08, 1], "easeIn"),
                         key(0.3, [1, 1, 1])))
    return {"parameters": [], "defaultState": "Idle", "states": [
        {"name": "Idle", "length": 1.0, "loop": True},
        {"name": "Appear", "length": 0.35, "curves": appear},
        {"name": "Upgrade", "length": 0.5, "curves": upgrade}],
        "transitions": [{"from": "Appear", "to": "Idle", "hasExitTime": True, "exitTime": 1.0},
                        {"from": "Upgrade", "to": "Idle", "hasExitTime": True, "exitTime": 1.0}]}


def panel_controller():
    """"Appear", the default state, plays each time a screen over the hub or
    the park shows: it fades up from clear. Only its look changes, so a tap
    or a drag in its first frames lands where the screen stands."""
    fade = {"path": "", "property": "CanvasGroup.alpha", "keys": [
        {"time": 0, "value": 0.0, "interpolation": "easeOut"}, {"time": 0.2, "value": 1.0}]}
    return {"parameters": [], "defaultState": "Appear", "states": [
        {"name": "Appear", "length": 0.2, "curves": [fade]}]}


def text_of(data):
    return json.dumps(data, indent=1) + "\n"


def build(content):
    t = read_table(content, "menu-scene.json")
    dinos = read_table(content, "creatures.json")["dinos"]
    if len(dinos) != len(t["roster"]):
        raise SystemExit("menu-scene.json: %d roster entries for %d dinosaurs in creatures.json"
                         % (len(t["roster"]), len(dinos)))
    ROSTER[:] = t["roster"]
    DINOS[:] = dinos
    TASK_SLOTS[:] = t["taskSlots"]
    AVATARS[:] = t["avatars"]
    CAMERA.clear()
    CAMERA.update(t["camera"])
    CALENDAR_TABLE.clear()
    CALENDAR_TABLE.update(t["calendar"])
    if len(CALENDAR_TABLE["rewards"]) != 7:
        raise SystemExit("menu-scene.json: the calendar needs 7 prizes, found %d" % len(CALENDAR_TABLE["rewards"]))
    return {
        "scenes/Menu.json": text_of(scene()),
        "sprites/menu.json": text_of({"sprites": t["sprites"]}),
        "animation/Park.json": text_of(park_controller()),
        "animation/MenuPanel.json": text_of(panel_controller()),
    }


if __name__ == "__main__":
    run(__file__, build)
