"""A player's day between battles, by taps alone, against a real host: the prize chest, the arsenal, a chip fitted to
the new weapon, a quest swap, a new name and the settings. Then the host and the game start again on the same data,
everything is still there, and in the next battle the player holds the new weapon with its chip, another player sees
the new skin and armour, the touch controls stand where the editor left them, a quest finished in the battle is
paid, and of two videos only the one watched to its end pays."""

import json
import os
import subprocess
import sys
import tempfile
import time
import unittest
from pathlib import Path

from battle import Client

BUILD = Path(os.environ["TARNWICK_BUILD"])

ROUND_SECONDS = 30
START_COINS = 1000
CHEST_COINS = 3000
# Quests of these kinds only, three of them active and one spare; one of them is finished by headshots alone.
QUESTS = {"KillsHeadshot": 150, "Kills": 120, "PickupAmmo": 80, "PickupArmor": 80}
HEADSHOTS_FOR_THE_QUEST = 7
COMPACT = {"separators": (",", ":")}
# A new player's free chips: one for assault rifles, which the player fits to the new rifle, and one for pistols,
# which the rifle cannot take.
CHIP = "Assault Rare Capacity"
PISTOL_CHIP = "Pistol Common Damage"
START_CHIPS = [{"weapon": "Assault", "quality": "Rare", "target": "Capacity"},
               {"weapon": "Pistol", "quality": "Common", "target": "Damage"}]
# The rifle's magazine, and with the chip three tenths more.
RIFLE_ROUNDS = 40
RIFLE_ROUNDS_WITH_CHIP = 52
TWEAKS = [
    f"mode.*.duration={ROUND_SECONDS}",
    "rules.roulette=" + json.dumps([{"weight": 1, "type": "Coin", "amount": CHEST_COINS}], **COMPACT),
    # The rifle that the player buys is open from level 1; beside the one it replaces it shows arrows both ways.
    'item.av_2.unlockItem={"level1":1}',
    f"item.av_2.features.CAP={RIFLE_ROUNDS}",
    "rules.start.chips=" + json.dumps(START_CHIPS, **COMPACT),
    "rules.daily.quest_coins=" + json.dumps(QUESTS, **COMPACT),
    "rules.daily.spare_quests=1",
]
# What the purchases cost: the rifle av_2, a grenade pack, the armour armor_1 and the skin skin_marla; and fitting
# the rare chip to the rifle, as much as the rifle itself.
PRICES = {"av_2": 1100, "pack_grenade_1": 360, "armor_1": 600, "skin_marla": 400}
CHIP_PRICE = 1100
NEW_NAME = "Captain Tarn"
# What the first video of a day pays.
WELCOME_COINS = 100


class Host:
    """tarnwick-host on a data folder that outlives it, so that it can stop and start again."""

    def __init__(self, folder):
        self._data = folder / "host"
        self._process = None
        self.port = None

    def start(self):
        command = [str(BUILD / "bin" / "tarnwick-host"), "--port", "0", "--data", str(self._data)]
        for tweak in TWEAKS:
            command += ["--tweak", tweak]
        self._process = subprocess.Popen(command, stdout=subprocess.PIPE, text=True)
        self.port = int(self._process.stdout.readline().strip().rsplit(":", 1)[1])

    def stop(self):
        if self._process and self._process.poll() is None:
            self._process.terminate()
            self._process.wait(timeout=10)
        if self._process:
            self._process.stdout.close()


class Player(Client):
    """The started game under remote control on a profile of its own, which outlives the process."""

    def __init__(self, host, folder, name, touch=False):
        super().__init__(name, ["--server", f"127.0.0.1:{host.port}", "--data", str(folder / "profiles"), "--profile",
                                name, "--input", "touch" if touch else "desktop"], scene=None)

    def tap(self, path, appears_within=20):
        self.run(f"until {path} {appears_within}")
        return self.run(f"tap {path}")

    def tap_until(self, path, appears, attempts=10):
        """Taps until something appears: a button that the screen makes usable only after a while."""
        for _ in range(attempts):
            self.tap(path)
            try:
                return self.run(f"until {appears} 1")
            except AssertionError:
                pass
        raise AssertionError(f"{self.name}: tapping {path} never brought {appears}")

    def player(self):
        return self.state()["player"]

    def texts(self, under):
        """The visible texts below a node whose path contains `under`."""
        return [n["text"] for n in self.run("ui")["nodes"] if under in n["path"] and n.get("text")]

    def rect(self, path):
        found = [n["rect"] for n in self.run("ui")["nodes"] if n["path"].endswith(path)]
        if not found:
            raise AssertionError(f"{self.name}: {path} is not shown")
        return found[0]

    def slide(self, slider, fraction):
        """Drags the slider's handle by that fraction of the slider's length."""
        left, _, right, _ = self.rect(f"{slider}/Slider")
        self.run(f"drag {slider}/Slider/handle area/handle {fraction * (right - left):.1f} 0")

    def close_popup(self):
        self.tap("Popup/area/close")
        self.until(lambda s: s["screen"] != "Popup", what="the popup to close")


def item(player, item_id):
    return next((entry for entry in player["items"] if entry["id"] == item_id), None)


def slot_of(player, item_id):
    entry = item(player, item_id)
    return entry and entry["slot"]


def quest(player, quest_id):
    return next(q for q in player["quests"] if q["id"] == quest_id)


def on_lobby(state):
    return state.get("screen") == "Lobby" and state.get("signed_in")


def in_round(state):
    return state.get("room_state") == "RoundActive" and state.get("player_state") == "Entered"


def lasting(player):
    """What the host keeps of the player."""
    kept = ("name", "money", "crystals", "chest_keys", "level", "exp", "quests", "chips")
    return {key: player[key] for key in kept} | {
        "items": sorted((entry["id"], entry["quantity"], entry["slot"], tuple(entry["chips"]))
                        for entry in player["items"])}


class MetaGame(unittest.TestCase):
    def setUp(self):
        self._folder = tempfile.TemporaryDirectory()
        self.folder = Path(self._folder.name)
        self.host = Host(self.folder)
        self.host.start()
        self.players = []

    def tearDown(self):
        for player in self.players:
            player.close()
        self.host.stop()
        self._folder.cleanup()

    def start(self, name, touch=False):
        player = Player(self.host, self.folder, name, touch)
        self.players.append(player)
        return player

    def restart_with_host(self, player, touch):
        """The game stops, then the host; the host starts again on its data, and the game on the same profile."""
        player.close()
        self.players.remove(player)
        self.host.stop()
        self.host.start()
        return self.start(player.name, touch)

    def first_start(self, player, keep_tutorial=True):
        """The privacy notice, then the tutorial, as a new player meets them."""
        player.tap("Lobby/privacy/panel/button close", appears_within=40)
        player.run("until Tutor/Core/close button")
        if not keep_tutorial:
            player.tap("Tutor/Core/chk startup")
        player.tap("Tutor/Core/close button")
        return player.until(on_lobby, what="the lobby")

    def test_a_day_in_the_menus_lasts_and_shows_in_the_next_battle(self):
        a = self.start("a", touch=True)
        state = self.first_start(a, keep_tutorial=False)
        self.assertFalse(state["settings"]["tutorial_on_start"])
        me = state["player"]
        self.assertEqual((me["money"], me["chest_keys"]), (START_COINS, 1))
        self.assertEqual(me["chips"], [CHIP, PISTOL_CHIP])

        # Too little money for the rifle: the popup says so, and nothing changes.
        a.tap("Lobby/bottom/arsenal")
        a.tap("Arsenal/middle buttons/tab 3/bg2")
        a.run("until arsenal_item/top left text")
        a.run("tap_card av_2")
        a.run("tap_card av_2 button buy")
        a.until(lambda s: s["screen"] == "Popup", what="the no-money popup")
        self.assertIn("Not enough money", " ".join(a.texts("Popup/area")))
        a.close_popup()
        state = a.until(lambda s: s["screen"] == "Arsenal", what="the arsenal again")
        self.assertEqual(lasting(state["player"]), lasting(me))
        # A locked weapon shows its level instead of a buy button.
        with self.assertRaisesRegex(AssertionError, "not visible"):
            a.run("tap_card av_3 button buy")
        a.tap("Arsenal/back button")
        a.until(on_lobby, what="the lobby")

        # The prize chest: one key, one spin, a prize of coins that the claim shows.
        a.tap("Lobby/top right/chest")
        a.tap_until("Roulette/btn bottom", "Roulette/blocker")
        a.run("until Roulette/Core/hideable/sub title 3 30")
        a.tap("Roulette/btn bottom")
        a.run("until Popup/area/buttons/btn right")
        self.assertIn(f"x {CHEST_COINS}", " ".join(a.texts("Popup/area")))
        a.close_popup()
        state = a.until(on_lobby, what="the lobby after the claim")
        self.assertEqual((state["player"]["money"], state["player"]["chest_keys"]), (START_COINS + CHEST_COINS, 0))
        # No key left: the chest says so and stays usable.
        a.tap("Lobby/top right/chest")
        a.tap_until("Roulette/btn bottom", "Popup/area")
        self.assertIn("No chest keys", " ".join(a.texts("Popup/area")))
        a.close_popup()
        a.tap("Roulette/close button")
        state = a.until(on_lobby, what="the lobby")
        self.assertEqual(state["player"]["money"], START_COINS + CHEST_COINS)

        # The arsenal: the rifle, compared with the one in its slot, bought and equipped; a grenade pack; armour and
        # a skin.
        a.tap("Lobby/bottom/arsenal")
        a.tap("Arsenal/middle buttons/tab 3/bg2")
        a.run("until arsenal_item/top left text")
        a.run("tap_card av_2")
        rows = a.state()["arsenal"]
        self.assertEqual(rows["selected"], "av_2")
        arrows = {row["arrow"] for row in rows["rows"]}
        self.assertTrue({"icon-up", "icon-down"} <= arrows, rows)
        a.run("tap_card av_2 button buy")
        a.until(lambda s: item(s["player"], "av_2"), what="the rifle")
        a.run("tap_card av_2 button select")
        state = a.until(lambda s: slot_of(s["player"], "av_2") == "Main", what="the rifle in its slot")
        self.assertEqual(slot_of(state["player"], "av_1"), "None")
        # Its own rows now compare it with itself.
        self.assertEqual({row["arrow"] for row in state["arsenal"]["rows"]}, {"-"})

        # A chip for it: the card's upgrade button, the chip chosen among the free ones, its price, and the fitting.
        money = state["player"]["money"]
        a.run("tap_card av_2 button upgrade")
        state = a.until(lambda s: s["screen"] == "Upgrade" and s.get("upgrade", {}).get("page") == 0,
                        what="the weapon upgrade")
        self.assertEqual((state["upgrade"]["weapon"], state["upgrade"]["weapon_chips"]), ("av_2", []))
        a.tap("Upgrade/Core/body/state1/upgrade button")
        state = a.until(lambda s: s["upgrade"]["page"] == 1 and s["upgrade"]["rows"], what="the chip choice")
        # The pistol's chip is shown but cannot be chosen for a rifle.
        self.assertEqual({(row["chip"], row["tappable"]) for row in state["upgrade"]["rows"]},
                         {(CHIP, True), (PISTOL_CHIP, False)})
        a.run(f"tap_chip {CHIP}")
        a.until(lambda s: s["upgrade"]["chosen"] == CHIP, what="the chip chosen")
        a.tap("Upgrade/Core/body/state2/upgrade button")
        state = a.until(lambda s: s["upgrade"]["page"] == 2 and s["upgrade"]["rows"], what="the price")
        self.assertEqual(state["upgrade"]["rows"], [{"chip": CHIP, "selected": True, "tappable": True}])
        self.assertIn(str(CHIP_PRICE), a.texts("state3/upgrade button/label"))
        a.tap("Upgrade/Core/body/state3/upgrade button")
        state = a.until(lambda s: s["upgrade"]["page"] == 3, what="the fitted chip")
        self.assertEqual(state["upgrade"]["weapon_chips"], [CHIP])
        self.assertEqual(item(state["player"], "av_2")["chips"], [CHIP])
        self.assertEqual((state["player"]["chips"], state["player"]["money"]), ([PISTOL_CHIP], money - CHIP_PRICE))
        a.tap("Upgrade/Core/close button")
        state = a.until(lambda s: s["screen"] == "Arsenal", what="the arsenal after the upgrade")
        # Back in the arsenal, the rifle's capacity row marks the chip.
        capacity = next(row["text"] for row in state["arsenal"]["rows"] if row["text"].startswith("Capacity"))
        self.assertIn(f"{RIFLE_ROUNDS}+", capacity)

        grenades = item(state["player"], "gr_1_1")["quantity"]
        a.tap("Arsenal/top buttons/consumables/bg2")
        a.run("until arsenal_item/top left text")
        a.run("tap_card pack_grenade_1")
        a.run("tap_card pack_grenade_1 button buy")
        state = a.until(lambda s: item(s["player"], "gr_1_1")["quantity"] > grenades, what="the grenades")
        pack_quantity = item(state["player"], "gr_1_1")["quantity"] - grenades

        a.tap("Arsenal/top buttons/clothes/bg2")
        a.run("until arsenal_item/top left text")
        for clothing, slot in (("armor_1", "Armor"), ("skin_marla", "Skin")):
            if clothing == "skin_marla":
                a.tap("Arsenal/middle buttons/tab 2/bg2")
                a.run("until arsenal_item/top left text")
            a.run(f"tap_card {clothing}")
            a.run(f"tap_card {clothing} button buy")
            a.until(lambda s: item(s["player"], clothing), what=clothing)
            a.run(f"tap_card {clothing} button select")
            a.until(lambda s: slot_of(s["player"], clothing) == slot, what=f"{clothing} on")
        a.tap("Arsenal/back button")
        state = a.until(on_lobby, what="the lobby")
        self.assertEqual(state["player"]["money"], START_COINS + CHEST_COINS - sum(PRICES.values()) - CHIP_PRICE)
        self.assertEqual(slot_of(state["player"], "skin_vesko"), "None")

        # A quest swap: the spare quest takes the place of one that headshots cannot finish, or of any when the
        # spare is the headshot quest.
        quests = state["player"]["quests"]
        spare = next(q for q in quests if q["state"] == "None")
        replaced = next(q for q in quests if q["state"] == "Active" and q["type"] != "KillsHeadshot")
        a.tap("Lobby/top right/quests")
        a.run("until DailyQuests/item holder/daily_quest_item/button")
        a.run(f"tap_quest {replaced['id']}")
        a.run("until DailyQuests/item change holder/daily_quest_item/button")
        a.run(f"tap_quest {spare['id']}")
        state = a.until(lambda s: quest(s["player"], spare["id"])["state"] == "Active", what="the swap")
        self.assertEqual(quest(state["player"], replaced["id"])["state"], "Rejected")
        a.tap("DailyQuests/close button")
        a.until(on_lobby, what="the lobby")

        # A new name.
        a.tap("Lobby/top left/settings")
        a.tap("Settings/page area/character/username/InputField")
        for _ in range(24):
            a.run("key Backspace down")
            a.run("key Backspace up")
        a.run(f"type {NEW_NAME}")
        a.tap("Settings/page area/character/button sync")
        a.until(lambda s: s["player"]["name"] == NEW_NAME, what="the new name")

        # Sound, frame rate, camera, sensitivity and language, each applied at once.
        a.tap("Settings/menu/multimedia")
        a.tap("Settings/page area/multimedia/music/box")
        a.tap("Settings/page area/multimedia/effects/box")
        a.slide("Settings/page area/multimedia/volume", -0.4)
        a.tap("Settings/page area/multimedia/fps/auto/box")
        a.tap("Settings/page area/multimedia/fps/switch/30")
        a.tap("Settings/menu/control")
        a.tap("Settings/page area/control/camera/box")
        a.slide("Settings/page area/control/sensitivity", 0.3)
        a.tap("Settings/menu/language")
        a.tap("Settings/page area/langs/holder/DE")
        a.run("wait 0.5")
        settings = a.state()["settings"]
        self.assertEqual((settings["music"], settings["sound"], settings["fps_auto"], settings["fps60"]),
                         (False, False, False, False))
        self.assertLess(settings["volume"], 0.9)
        self.assertTrue(settings["invert_camera"])
        self.assertGreater(settings["sensitivity"], 0.6)
        self.assertEqual(settings["lang"], "DE")
        applied = settings["applied"]
        self.assertEqual((applied["music_muted"], applied["sfx_enabled"], applied["frame_rate"]), (True, False, 30))
        self.assertAlmostEqual(applied["sfx_volume"], settings["volume"], places=4)
        self.assertAlmostEqual(applied["music_volume"], settings["volume"], places=4)
        self.assertNotEqual(applied["battle_label"], "Battle")

        # The layout editor: the shoot button moved, the controls larger and fainter.
        a.tap("Settings/menu/control")
        a.tap("Settings/page area/control/button edit")
        a.run("drag Settings/control setting/controls/btn shoot -160 90")
        a.slide("Settings/control setting/scale", 0.25)
        a.slide("Settings/control setting/alpha", -0.3)
        a.tap("Settings/control setting/button save")
        a.tap("Settings/close button")
        before = a.until(on_lobby, what="the lobby")
        settings = before["settings"]
        self.assertIn("btn shoot", settings["controls_positions"])
        self.assertNotAlmostEqual(settings["controls_scale"], 1, places=2)
        self.assertLess(settings["controls_alpha"], 1)

        # Host and game start again on the same data: the player is as the menus left it, and so are the settings.
        a = self.restart_with_host(a, touch=True)
        after = a.until(on_lobby, seconds=60, what="the lobby after the restart")
        self.assertEqual(lasting(after["player"]), lasting(before["player"]))
        self.assertEqual(item(after["player"], "av_2")["chips"], [CHIP])
        self.assertEqual(after["settings"], before["settings"])

        # The next battle, a deathmatch with a second player.
        b = self.start("b")
        self.first_start(b)
        for player in (a, b):
            player.tap("Lobby/bottom/battle")
            player.tap("Deathmatch")
        seen_by_a = a.until(lambda s: in_round(s) and len(s["players"]) == 2, seconds=90, what="the round")
        seen_by_b = b.until(lambda s: in_round(s) and len(s["players"]) == 2, seconds=90, what="the round")
        actor_a, actor_b = seen_by_a["actor"], seen_by_b["actor"]
        mine = next(p for p in seen_by_a["looks"]["players"] if p["actor"] == actor_a)
        self.assertEqual(mine["weapon"], "av_2")
        # The rifle in the player's hands carries the chip, and its magazine holds what the chip promised.
        arms = seen_by_a["looks"]["arms"]
        self.assertEqual((arms["weapon"], arms["chips"]), ("av_2", [CHIP]))
        self.assertEqual((arms["capacity"], arms["magazine"]), (RIFLE_ROUNDS_WITH_CHIP, RIFLE_ROUNDS_WITH_CHIP))
        controls = seen_by_a["looks"]["controls"]
        for shown, kept in zip(controls["btn shoot"]["layout"], settings["controls_positions"]["btn shoot"]):
            self.assertAlmostEqual(shown, kept, places=2)
        for control in controls.values():
            if "scale" in control:
                self.assertAlmostEqual(control["scale"], settings["controls_scale"], places=4)
            if "alpha" in control:
                self.assertAlmostEqual(control["alpha"], settings["controls_alpha"], places=4)
        def dressed(state):
            look = next((p.get("look", {}) for p in state["looks"]["players"] if p["actor"] == actor_a), {})
            return look.get("armor_pieces") and look.get("skin_picture")
        other = b.until(dressed, what="the other player dressed")
        as_b_sees_a = next(p for p in other["looks"]["players"] if p["actor"] == actor_a)
        self.assertEqual((as_b_sees_a["skin"], as_b_sees_a["armor"]), ("Marla", "armor_cork"))
        self.assertIn("marla", as_b_sees_a["look"]["skin_picture"].lower())

        # Headshots finish the quest.
        for _ in range(HEADSHOTS_FOR_THE_QUEST):
            a.run(f"battle kill {actor_b} headshot")
            b.run(f"battle die {actor_a}")
            b.run("battle respawn")
        ended = a.until(lambda s: s.get("player_state") == "GotReward" and "result" in s,
                        seconds=ROUND_SECONDS + 40, what="the reward")
        result = ended["result"]
        headshots = next(q for q in ended["player"]["quests"] if q["type"] == "KillsHeadshot")
        self.assertEqual(result["money"], before["player"]["money"] + result["money_change"])

        # A video offered for the new level and closed early pays nothing.
        a.tap("Popup/area/buttons/btn right", appears_within=30)
        a.tap("video_card/close")
        # Back in the lobby the finished quest is shown: it is in the battle's pay.
        shown = a.until(lambda s: s["screen"] == "Popup", seconds=60, what="the finished quest")
        self.assertIn(f"+ {QUESTS['KillsHeadshot']}", a.texts("Popup/area"))
        self.assertEqual(quest(shown["player"], headshots["id"])["state"], "Finished")
        self.assertGreaterEqual(result["money_change"], QUESTS["KillsHeadshot"])
        self.assertEqual(shown["player"]["money"], result["money"])
        a.tap("Popup/area/buttons/btn right")
        a.tap("DailyQuests/close button")
        # The next offer has a video again; watched to its end, it pays once.
        crystals = a.player()["crystals"]
        a.tap("Popup/area/buttons/btn right", appears_within=30)
        a.run("until video_card")
        a.until(lambda s: s["screen"] == "Popup" and s["player"]["money"] > result["money"], seconds=30,
                what="the video's reward")
        rewarded = a.player()
        a.close_popup()

        # The host agrees, after another start of both.
        a = self.restart_with_host(a, touch=True)
        # A new run shows the daily quests by itself, now that the player is above level 1.
        last = a.until(lambda s: s.get("signed_in") and s["screen"] in ("Lobby", "DailyQuests"), seconds=60,
                       what="the lobby after the last restart")["player"]
        self.assertEqual(lasting(last), lasting(rewarded))
        self.assertEqual((last["money"] - result["money"], last["crystals"] - crystals), (WELCOME_COINS, 1))


if __name__ == "__main__":
    sys.exit(unittest.main())
