"""Requests that change the account, made by taps in the menus while the line to the host spoils their replies after
the host has acted: a grenade pack bought, the prize chest spun and a daily quest swapped. Whatever became of the
reply, the host acts once, and the game comes back to where the player can go on, showing what the host holds."""

import json
import os
import sqlite3
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

from battle import Client
from relay import Relay

BUILD = Path(os.environ["TARNWICK_BUILD"])

COMPACT = {"separators": (",", ":")}
START_COINS = 5000
CHEST_COINS = 300
PACK = "pack_grenade_1"
PACK_PRICE = 360
PACK_GRENADES = 15
GRENADE = "gr_1_1"
TWEAKS = [
    f"rules.start.coins={START_COINS}",
    "rules.start.chest_keys=4",
    "rules.roulette=" + json.dumps([{"weight": 1, "type": "Coin", "amount": CHEST_COINS}], **COMPACT),
    "rules.daily.spare_quests=3",
]
QUEST_STATES = ["None", "Active", "Finished", "Rejected"]
CLOSE = {"Arsenal": "Arsenal/back button", "Roulette": "Roulette/close button", "DailyQuests": "DailyQuests/close button"}


class Host:
    def __init__(self, folder):
        self.data = folder / "host"
        command = [str(BUILD / "bin" / "tarnwick-host"), "--port", "0", "--data", str(self.data)]
        for tweak in TWEAKS:
            command += ["--tweak", tweak]
        self._process = subprocess.Popen(command, stdout=subprocess.PIPE, text=True)
        self.port = int(self._process.stdout.readline().strip().rsplit(":", 1)[1])

    def account(self, player_id):
        """The player as the host has stored it, in the driver's terms."""
        with sqlite3.connect(f"file:{self.data / 'tarnwick.db'}?mode=ro", uri=True, timeout=30) as db:
            (text,) = db.execute("SELECT account FROM players WHERE id = ?", (player_id,)).fetchone()
        stored = json.loads(text)
        state = stored.get("DailyQuests", {}).get("Items", [])
        return {"money": stored.get("Money1", 0), "crystals": stored.get("Money2", 0),
                "chest_keys": stored.get("ChestKeys", 0),
                "grenades": next((i.get("Quantity", 0) for i in stored.get("Inventory", []) if i["Id"] == GRENADE), 0),
                "quests": sorted((q.get("Id", 0), state_name(q.get("State", 0))) for q in state)}

    def close(self):
        self._process.terminate()
        self._process.wait(timeout=10)
        self._process.stdout.close()


def state_name(state):
    return state if isinstance(state, str) else QUEST_STATES[state]


def shown(player):
    """The same figures as the game holds them."""
    grenades = next((i["quantity"] for i in player["items"] if i["id"] == GRENADE), 0)
    return {"money": player["money"], "crystals": player["crystals"], "chest_keys": player["chest_keys"],
            "grenades": grenades, "quests": sorted((q["id"], q["state"]) for q in player["quests"])}


def on_lobby(state):
    return state.get("screen") == "Lobby" and state.get("signed_in")


class Player(Client):
    """The whole game on a phone, under remote control, talking to the host through the relay."""

    def __init__(self, relay, folder):
        super().__init__("phone", ["--server", f"127.0.0.1:{relay.port}", "--data", str(folder / "profiles"),
                                   "--input", "touch"], scene=None)
        self._relay = relay

    def tap(self, path, appears_within=20):
        self.run(f"until {path} {appears_within}")
        return self.run(f"tap {path}")

    def tap_until(self, path, appears, attempts=30):
        """Taps until something appears, or `appears()` holds: a button that the screen makes usable, or uncovers,
        only after a while."""
        for _ in range(attempts):
            self.run(f"until {path} 20")
            self.send(f"tap {path}")
            if self.answer(may_fail=True) is None:
                self.run("wait 0.5")
                continue
            if callable(appears):
                self.run("wait 1")
                if appears():
                    return
                continue
            try:
                return self.run(f"until {appears} 1")
            except AssertionError:
                pass
        state = self.state()
        raise AssertionError(f"tapping {path} never brought {appears}: {state.get('screen')}, {state.get('popup')}, "
                             f"{state.get('errors')}; shown: {self.visible()}\n{self.log_tail()}")

    def visible(self):
        return " ".join(n["path"] for n in self.run("ui")["nodes"] if "Roulette" in n["path"] or "Popup" in n["path"])

    def texts(self, under):
        return [n["text"] for n in self.run("ui")["nodes"] if under in n["path"] and n.get("text")]

    def first_start(self):
        self.tap("Lobby/privacy/panel/button close", appears_within=40)
        self.tap("Tutor/Core/chk startup")
        self.tap("Tutor/Core/close button")
        return self.until(on_lobby, what="the lobby")

    def back_to_lobby(self, settled):
        """Once the request is over, from wherever it left the game: the connection-lost panel's button, or the close
        button of the screen on top."""
        state = self.until(lambda s: s.get("connection_lost") or settled(s), seconds=30, what="the request's end")
        if state.get("connection_lost"):
            self.tap("ConnectionLost/area/button")
        else:
            # The roulette's strip may still be winding down.
            self.tap_until(CLOSE[state["screen"]], "Lobby/top right/chest")
        return self.until(on_lobby, what="the lobby")

    def buy_pack(self):
        self.tap("Lobby/bottom/arsenal")
        self.tap("Arsenal/top buttons/consumables/bg2")
        self.run("until arsenal_item/top left text")
        self.run(f"tap_card {PACK}")
        self.run(f"tap_card {PACK} button buy")

    def spin(self):
        """Starts the chest's strip; it has spun once the host has heard of it."""
        spins = len(self._relay.sent("items/roulette_spin"))
        self.tap("Lobby/top right/chest")
        self.tap_until("Roulette/btn bottom", lambda: len(self._relay.sent("items/roulette_spin")) > spins)

    def swap_quest(self):
        """Swaps an active quest for a spare one, and returns the ids of both."""
        quests = self.state()["player"]["quests"]
        spare = next(q["id"] for q in quests if q["state"] == "None")
        replaced = next(q["id"] for q in quests if q["state"] == "Active")
        self.tap("Lobby/top right/quests")
        self.run("until DailyQuests/item holder/daily_quest_item/button")
        self.run(f"tap_quest {replaced}")
        self.run("until DailyQuests/item change holder/daily_quest_item/button")
        self.run(f"tap_quest {spare}")
        return replaced, spare


class LostReplies(unittest.TestCase):
    def setUp(self):
        self._folder = tempfile.TemporaryDirectory()
        folder = Path(self._folder.name)
        self.host = Host(folder)
        self.relay = Relay(self.host.port)
        self.phone = Player(self.relay, folder)
        self.me = self.phone.first_start()["player"]["id"]

    def tearDown(self):
        self.phone.close()
        self.relay.close()
        self.host.close()
        self._folder.cleanup()

    def held(self):
        return self.host.account(self.me)

    def assert_shows_the_host(self, what):
        """The game, back on a lobby that answers, shows what the host holds."""
        state = self.phone.until(lambda s: on_lobby(s) and shown(s["player"]) == self.held(), seconds=30,
                                 what=f"the host's figures after {what}")
        return shown(state["player"])

    def test_a_reply_lost_after_the_host_acted_is_answered_as_the_first(self):
        before = self.held()
        # The first copy never reaches the host, the second does and its reply is lost, the third hears it.
        self.relay.spoil("items/buy", "drop", "drop after")
        self.phone.buy_pack()
        self.phone.until(lambda s: shown(s["player"])["grenades"] > before["grenades"], what="the grenades")
        held = self.held()
        self.assertEqual((held["money"], held["grenades"]),
                         (before["money"] - PACK_PRICE, before["grenades"] + PACK_GRENADES), "one purchase")
        ids = self.relay.sent("items/buy")
        self.assertEqual(len(ids), 3)
        self.assertEqual(len(set(ids)), 1, ids)
        self.assertIsNotNone(ids[0])
        self.phone.tap("Arsenal/back button")
        self.assert_shows_the_host("the lost purchase")

        self.relay.spoil("items/roulette_spin", "drop after")
        self.phone.spin()
        self.phone.run("until Roulette/Core/hideable/sub title 3 30")
        self.phone.tap("Roulette/btn bottom")
        self.phone.run("until Popup/area/buttons/btn right")
        self.assertIn(f"x {CHEST_COINS}", " ".join(self.phone.texts("Popup/area")))
        self.phone.tap("Popup/area/close")
        self.assertEqual(len(self.relay.sent("items/roulette_spin")), 2)
        held = self.held()
        self.assertEqual((held["chest_keys"], held["money"]), (before["chest_keys"] - 1, before["money"] - PACK_PRICE
                                                               + CHEST_COINS))
        self.assert_shows_the_host("the lost spin")

        self.relay.spoil("player/daily_change", "drop after")
        replaced, spare = self.phone.swap_quest()
        state = self.phone.until(lambda s: dict(shown(s["player"])["quests"])[spare] == "Active", what="the swap")
        self.assertNotEqual(state["screen"], "Popup", "the swap is not shown as a failure")
        self.assertEqual(dict(self.held()["quests"])[replaced], "Rejected")
        self.assertEqual([s for _, s in self.held()["quests"]].count("None"),
                         [s for _, s in before["quests"]].count("None") - 1, "one spare quest is used")
        self.phone.tap("DailyQuests/close button")
        self.assert_shows_the_host("the lost swap")

    def test_an_empty_or_refused_reply_after_the_host_acted_ends_on_the_hosts_figures(self):
        def spares(figures):
            return [state for _, state in figures["quests"]].count("None")

        steps = [("items/buy", self.phone.buy_pack, lambda a, b: a["money"] - b["money"] == PACK_PRICE),
                 ("items/roulette_spin", self.phone.spin, lambda a, b: a["chest_keys"] - b["chest_keys"] == 1),
                 ("player/daily_change", self.phone.swap_quest, lambda a, b: spares(a) - spares(b) == 1)]
        for fate in ("empty after", "refuse after"):
            for endpoint, act, is_one_charge in steps:
                with self.subTest(fate=fate, endpoint=endpoint):
                    before, sent = self.held(), len(self.relay.sent(endpoint))

                    def settled(state):
                        """The host has acted, and the game shows it."""
                        held = self.held()
                        return held != before and shown(state["player"]) == held

                    self.relay.spoil(endpoint, fate)
                    act()
                    self.phone.back_to_lobby(settled)
                    after = self.assert_shows_the_host(f"{fate} on {endpoint}")
                    self.assertTrue(is_one_charge(before, after), (before, after))
                    self.assertEqual(len(self.relay.sent(endpoint)) - sent, 1, "a reply that came is not sent again")


if __name__ == "__main__":
    sys.exit(unittest.main())
