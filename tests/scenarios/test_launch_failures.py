"""Battle launches and round ends whose requests fail, played by touch from the lobby against a real host. A relay
between the phone and the host drops, empties or refuses the requests that a test names, and a room line can cut the
room service. Whatever fails, the phone ends where its player can act: the panel that says so lies in front of
everything, its button takes a tap, and the lobby it leads to works and shows the account that the host holds."""

import json
import os
import sqlite3
import subprocess
import sys
import tempfile
import time
import unittest
from pathlib import Path

from battle import Client
from lossy import LossyProxy
from relay import Relay

BUILD = Path(os.environ["TARNWICK_BUILD"])
ROUND_SECONDS = 20
# One map, so that its bundles are known.
TWEAKS = [f"mode.*.duration={ROUND_SECONDS}", "world.citadel=null", "world.foundry=null"]
PANEL_BUTTON = "connection/ConnectionLost/area/button"
RECONNECT_BUTTON = "connection/NoConnection/area/button"


class Host:
    def __init__(self, folder):
        command = [str(BUILD / "bin" / "tarnwick-host"), "--port", "0", "--data", str(folder / "host")]
        for tweak in TWEAKS:
            command += ["--tweak", tweak]
        self._data = folder / "host"
        self._process = subprocess.Popen(command, stdout=subprocess.PIPE, text=True)
        self.port = int(self._process.stdout.readline().strip().rsplit(":", 1)[1])

    def account(self, player_id):
        """What the host keeps of a player, in the client's terms."""
        with sqlite3.connect(f"file:{self._data / 'tarnwick.db'}?mode=ro", uri=True, timeout=30) as db:
            row = db.execute("SELECT account FROM players WHERE id = ?", (player_id,)).fetchone()
        account = json.loads(row[0])
        return {"money": account.get("Money1", 0), "crystals": account.get("Money2", 0),
                "level": account.get("Level", 0), "exp": account.get("Exp", 0),
                "items": sorted((item["Id"], item.get("Quantity", 0)) for item in account.get("Inventory", [])),
                "result": account.get("Result", {})}

    def stop(self):
        if self._process.poll() is None:
            self._process.terminate()
            self._process.wait(timeout=10)
        self._process.stdout.close()


class Phone(Client):
    """The started game on a phone. Its web requests go through `web_port` and its room through `room_port`."""

    def __init__(self, host, folder, name, web_port=None, room_port=None):
        options = ["--server", f"127.0.0.1:{web_port or host.port}", "--data", str(folder / "profiles"),
                   "--profile", name, "--input", "touch", "--set", f"realtime_port={room_port or host.port}"]
        super().__init__(name, options, scene=None)

    def tap(self, path, appears_within=20):
        """Taps the control once it shows; the driver refuses a tap on a control that something else covers."""
        self.run(f"until {path} {appears_within}")
        return self.run(f"tap {path}")

    def to_lobby(self, seconds=60):
        """Waits for the lobby, closing what its refresh brings over it: a video's offer, the quests, the tutorial."""
        closers = {"Popup": "Popup/area/buttons/btn left", "DailyQuests": "DailyQuests/close button",
                   "Tutor": "Tutor/Core/close button"}
        end = time.monotonic() + seconds
        while True:
            state = self.state()
            if state.get("scene") == "lobby" and state.get("screen") == "Lobby" and state.get("signed_in") \
                    and not state.get("connection_lost") and not state.get("no_connection"):
                return state
            closer = closers.get(state.get("screen"))
            covered = state.get("loading") or state.get("connection_lost") or state.get("no_connection")
            if closer and not covered:
                self.send(f"until {closer} 2")
                if self.answer(may_fail=True):
                    self.run(f"tap {closer}")
            if time.monotonic() > end:
                raise AssertionError(f"{self.name}: no lobby within {seconds} s; {state}\n{self.log_tail()}")
            time.sleep(0.5)

    def tap_when_shown(self, path, seconds=30):
        """Taps once the control has come into view, declining the offer of a video that may lie over it."""
        end = time.monotonic() + seconds
        while True:
            try:
                return self.tap(path, appears_within=1)
            except AssertionError:
                if self.state().get("screen") == "Popup":
                    self.run("tap Popup/area/buttons/btn left")
                if time.monotonic() > end:
                    raise
                time.sleep(0.5)

    def texts(self, under):
        return [n["text"] for n in self.run("ui")["nodes"] if under in n["path"] and n.get("text")]

    def launch(self, mode="Deathmatch"):
        self.tap("Lobby/bottom/battle")
        self.tap(f"MapChooser/Scroll View/Viewport/Content/{mode}")

    def shown_account(self):
        player = self.state()["player"]
        return {"money": player["money"], "crystals": player["crystals"], "level": player["level"],
                "exp": player["exp"], "items": sorted((item["id"], item["quantity"]) for item in player["items"])}


def held(account):
    return {key: value for key, value in account.items() if key != "result"}


def got_reward(state):
    return state.get("player_state") == "GotReward" and "result" in state


def in_round(count):
    return lambda s: (s.get("room_state") == "RoundActive" and s.get("player_state") == "Entered"
                      and len(s.get("players", [])) == count)


class LaunchFailures(unittest.TestCase):
    def setUp(self):
        self._folder = tempfile.TemporaryDirectory()
        self.folder = Path(self._folder.name)
        self.host = Host(self.folder)
        self.phones = []

    def tearDown(self):
        for phone in self.phones:
            phone.close()
        self.host.stop()
        self._folder.cleanup()

    def phone(self, name, **lines):
        """A new player through the privacy notice and the tutorial, in the lobby."""
        phone = Phone(self.host, self.folder, name, **lines)
        self.phones.append(phone)
        phone.tap("Lobby/privacy/panel/button close", appears_within=40)
        phone.tap("Tutor/Core/close button")
        phone.to_lobby()
        return phone

    def assert_shows_the_host(self, phone):
        """The lobby is up and working, and the phone shows the account that the host holds."""
        state = phone.to_lobby()
        self.assertEqual(phone.shown_account(), held(self.host.account(state["player"]["id"])), phone.name)

    def test_a_launch_that_fails_ends_where_the_player_can_act(self):
        with Relay(self.host.port) as web, LossyProxy(self.host.port) as room:
            # The weapon models fail to come at start-up, and the failure is kept until the next start-up.
            web.spoil("Data/weapon", "drop", lasting=True)
            phone = self.phone("a", web_port=web.port, room_port=room.port)

            def failing(endpoint, *fates, lasting=False):
                def fail():
                    web.spoil(endpoint, *fates, lasting=lasting)
                    return lambda: web.mend(endpoint)
                return fail

            def room_service_down():
                room.cut()
                return room.mend

            # What fails, and the button that the phone then offers in front of everything else; none when the
            # lobby comes back at once.
            cases = [
                ("the weapon models did not come", lambda: lambda: web.mend("Data/weapon"), PANEL_BUTTON),
                ("the room service is down", room_service_down, PANEL_BUTTON),
                ("the room reply is dropped", failing("battle/room_get", "drop", lasting=True), PANEL_BUTTON),
                ("the room reply is empty", failing("battle/room_get", "empty"), PANEL_BUTTON),
                ("the room request is refused", failing("battle/room_get", "refuse"), None),
                ("the map's bundle does not come", failing("Data/harbour_assets", "drop", lasting=True), RECONNECT_BUTTON),
                ("the map's scene bundle is damaged", failing("Data/harbour", "refuse", lasting=True), RECONNECT_BUTTON),
            ]
            for what, fail, button in cases:
                with self.subTest(what):
                    mend = fail()
                    phone.launch()
                    if button:
                        phone.tap(button, appears_within=60)
                    else:
                        phone.until(lambda s: s.get("screen") == "Lobby" and not s.get("loading"), seconds=30,
                                    what="the lobby again")
                    mend()
                    self.assert_shows_the_host(phone)

            # Nothing that failed stays in the way of the next battle, and a room service that goes away during
            # the warm-up leads back to the lobby as well.
            phone.launch()
            phone.until(lambda s: s.get("player_state") == "Entered", seconds=60, what="the warm-up")
            self.assertFalse(phone.state()["connection_lost"])
            room.cut()
            phone.tap(PANEL_BUTTON, appears_within=60)
            room.mend()
            self.assert_shows_the_host(phone)

    def test_a_round_whose_result_fails_leads_on_to_what_the_host_paid(self):
        with Relay(self.host.port) as web:
            a = self.phone("a")
            b = self.phone("b", web_port=web.port)
            a.launch()
            a.until(lambda s: s.get("player_state") == "Entered", seconds=60, what="the warm-up")
            b.launch()

            # How B's result requests fail in each round, and the button that then leads B on: none when the result
            # still comes, or the connection panel's once the phone stops asking.
            cases = [
                ("refused three times", ("refuse",) * 3, False, None),
                ("refused for good", ("refuse",), True, PANEL_BUTTON),
                ("lost", ("drop",), True, PANEL_BUTTON),
            ]
            for number, (what, fates, lasting, button) in enumerate(cases, 1):
                with self.subTest(what):
                    web.spoil("battle/result", *fates, lasting=lasting)
                    for phone in (a, b):
                        phone.until(in_round(2), seconds=90, what=f"round {number}")
                    a.until(got_reward, seconds=ROUND_SECONDS + 30, what=f"the reward of round {number}")
                    paid = self.host.account(b.state()["player"]["id"])
                    if button:
                        b.tap(button, appears_within=60)
                        web.mend("battle/result")
                    else:
                        end = b.until(got_reward, seconds=60, what="the result after the refusals")
                        self.assertEqual(end["result"]["money_change"], paid["result"]["MoneyChange"])
                        self.assertEqual(end["result"]["money"], paid["money"])
                        self.assertEqual(b.shown_account(), held(paid))
                        shown = str(end["result"]["battle_money_reward"])
                        b.until(lambda _: shown in b.texts("for end/reward/coins"), seconds=15,
                                what="the paid coins on the end display")
                        # On the way back the lobby signs in again, and the sign-in gets no reply until the player
                        # taps the panel's reconnect button.
                        web.spoil("player/auth", "drop", lasting=True)
                        b.tap_when_shown("dm end/for end/bottom/lobby")
                        b.run(f"until {RECONNECT_BUTTON} 60")
                        web.mend("player/auth")
                        b.tap(RECONNECT_BUTTON)
                    self.assert_shows_the_host(b)
                    b.launch()
                    a.tap_when_shown("dm end/for end/bottom/battle")

if __name__ == "__main__":
    sys.exit(unittest.main())
