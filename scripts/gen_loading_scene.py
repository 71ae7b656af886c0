#!/usr/bin/env python3
"""Writes the loading screens (content/scenes/<name>.json, one per entry of
the table's "screens") from content/loading-scene.json: the tips, the bar's
fill speed, the scene each screen opens and the promotion tile's games.

    scripts/gen_loading_scene.py           write the files
    scripts/gen_loading_scene.py --check   exit 1 if a committed file differs

Each screen is one canvas (1920 x 1080 units): the game's name, the bar and
the tip below it, the version at the bottom right, the promotion tile at the
right, and the medium-rectangle banner's place at the bottom left. The start
screen also holds the ad manager, which lives for the whole run, and the
consent flow (GDPR).
"""
import json

from content_gen import read_table, run
from gen_gameplay_scene import image, label, obj, rect


def screen(t, entry):
    promo = t["promo"]
    if len(t["tips"]) < 3:
        raise SystemExit("loading-scene.json: a loading screen needs at least three tips, found %d" % len(t["tips"]))
    for game in promo["games"]:
        if not game["link"].startswith("https://"):
            raise SystemExit("loading-scene.json: promoted game %s: its link must be an https address" % game["name"])
    tile = obj("Promo", [rect([1, 0.5], [-80, 40], [360, 440], [1, 0.5]), image("Tile", raycast=True),
                         {"type": "Button"},
                         {"type": "CrossPromo", "image": "Loading/Promo/Picture",
                          "showRandomGame": promo["showRandomGame"], "defaultSprite": promo["defaultSprite"],
                          "defaultLink": promo["defaultLink"], "ownStorePage": promo["ownStorePage"],
                          "games": [{"sprite": g["sprite"], "link": g["link"]} for g in promo["games"]]},
                         {"type": "StoreSelector", "isPlayStore": True,
                          "playStoreAds": "Loading/Promo/HintPlay", "galaxyStoreAds": "Loading/Promo/HintOther"}], [
        obj("Picture", [rect([0.5, 1], [0, -30], [256, 256], [0.5, 1]), image(promo["defaultSprite"][0])]),
        label("Caption", [0.5, 0], [0, 70], [330, 60], "Rate us", 40, "#FFE38A", "MiddleCenter", [0.5, 0]),
        # One line per store build; the StoreSelector beside shows the run's.
        label("HintPlay", [0.5, 0], [0, 24], [330, 44], "on Google Play", 28, "#E8F0E0", "MiddleCenter", [0.5, 0]),
        label("HintOther", [0.5, 0], [0, 24], [330, 44], "on the store", 28, "#E8F0E0", "MiddleCenter", [0.5, 0]),
    ])
    ads = []
    if entry.get("adsManager"):
        settings = {k: v for k, v in t["adsManager"].items() if k != "about"}
        # The ad manager and the analytics handler live for the whole run:
        # the start screen, loaded once, holds them.
        ads = [obj("AdsManager", [dict({"type": "AdsManager"}, **settings)]),
               obj("Analytics", [{"type": "AnalyticsLog"}])]
    if entry.get("consent"):
        # The consent flow runs at each start of this screen; the consent
        # platform's form shows over every screen until it is answered.
        ads.append(obj("GDPR", [{"type": "AdConsent"}]))
    return {"objects": ads + [obj("Loading", [
        {"type": "Canvas", "referenceResolution": [1920, 1080]},
        {"type": "LoadingScreen", "loadingSlider": "Loading/BarBg/Bar", "versionTxt": "Loading/Version",
         "instructText": "Loading/Tip", "SceneToLoad": entry["sceneToLoad"], "fillSpeed": t["fillSpeed"],
         "instructions": t["tips"], "fireTips": t.get("fireTips", []), "fireBreathers": t["fireBreathers"]},
    ], [
        obj("Background", [rect(None, None, None, stretch=True), image(colour="#16251A")]),
        label("Title", [0.5, 0.5], [-120, 220], [1200, 200], "FERNCLAW", 170, "#FFE38A"),
        label("Tagline", [0.5, 0.5], [-120, 100], [1200, 70], "49 quests. One hungry dinosaur.", 46, "#E8F0E0"),
        obj("BarBg", [rect([0.5, 0.5], [-120, -60], [1100, 44]), image("BarBg")], [
            obj("Bar", [rect([0, 0.5], [4, 0], [1092, 36], [0, 0.5]), image("BarLevel", filled=True, fill=0)])]),
        label("LoadingCaption", [0.5, 0.5], [-120, -10], [1100, 50], "Loading...", 36, "#B8C8B0"),
        label("Tip", [0.5, 0.5], [-120, -160], [1300, 120], "", 40, "#FFFFFF"),
        label("Version", [1, 0], [-30, 20], [300, 50], "", 30, "#B8C8B0", "MiddleRight", [1, 0]),
        # The medium-rectangle banner shows at the bottom left: nothing else sits there.
        obj("BannerPlace", [rect([0, 0], [0, 0], [300, 250], [0, 0])]),
        tile,
    ])]}


def build(content):
    t = read_table(content, "loading-scene.json")
    # Fire tips are for the dinosaurs that breathe fire (roster indices, the saved PlayerID).
    t["fireBreathers"] = [i for i, d in enumerate(read_table(content, "creatures.json")["dinos"]) if d["fireBreath"]]
    return {"scenes/%s.json" % e["name"]: json.dumps(screen(t, e), indent=1) + "\n" for e in t["screens"]}


if __name__ == "__main__":
    run(__file__, build)
