"""A round's end and what belongs to it, played round after round against a real host.

The scoreboard peek belongs to the round in play: on a phone a long touch on the top of the screen shows it and the
lift takes it away, on a desktop the Tab key does the same, over the HUD and over the death card alike; over an end
display neither hides the rewards and buttons, nor does the lift take the display away. The video offer belongs to
the round that ended: it comes over that round's end display or over the lobby after it, never over a round that has
taken the player in, and each end offers and pays once."""

import json
import math
import sqlite3
import sys
import tempfile
import time
import unittest
from pathlib import Path

from battle import Client
from test_battle_touch import Host, Phone, back_in_lobby, got_reward, in_round, look_up, record

ROUND_SECONDS = 25
END_TABLE = "dm end/table"
END_PART = "dm end/for end"
END_BATTLE = "dm end/for end/bottom/battle"
END_LOBBY = "dm end/for end/bottom/lobby"
# The offer of a video for more of a round's reward, by its text.
END_OFFER = "% more reward"


class Desktop(Client):
    """The started game on a desktop, played with the mouse and the keys."""

    def __init__(self, host, folder, name):
        super().__init__(name, ["--server", f"127.0.0.1:{host.port}", "--data", str(folder / "profiles"), "--profile",
                                name], scene=None)

    def tap(self, path, appears_within=20):
        self.run(f"until {path} {appears_within}")
        return self.run(f"tap {path}")


def shown(client, part):
    return any(part in node["path"] for node in client.run("ui")["nodes"])


def texts(client, under):
    return [n["text"] for n in client.run("ui")["nodes"] if under in n["path"] and n.get("text")]


def offered(client):
    """The video offer of a round's end is up."""
    return client.state().get("screen") == "Popup" and any(END_OFFER in text for text in texts(client, "Popup"))


def dismiss(client):
    """Closes the popup by its left button, or by its only one."""
    for button in ("Popup/area/buttons/btn left", "Popup/area/buttons/btn right"):
        client.send(f"tap {button}")
        if client.answer(may_fail=True):
            return


def centre(client, ending):
    box = next(n["rect"] for n in client.run("ui")["nodes"] if n["path"].endswith(ending))
    return (box[0] + box[2]) / 2, (box[1] + box[3]) / 2


def position(state):
    return record(state, state["actor"])["position"]


class EndDisplays(unittest.TestCase):
    def setUp(self):
        self._folder = tempfile.TemporaryDirectory()
        self.folder = Path(self._folder.name)
        self.host = Host(self.folder, duration=ROUND_SECONDS)
        self.clients = []

    def tearDown(self):
        for client in self.clients:
            client.close()
        self.host.stop()
        self._folder.cleanup()

    def lobby(self, client):
        """A new player through the privacy notice and the tutorial, in the lobby."""
        self.clients.append(client)
        client.tap("Lobby/privacy/panel/button close", appears_within=40)
        client.tap("Tutor/Core/close button")
        client.until(lambda s: s.get("screen") == "Lobby" and s.get("signed_in"), what="the lobby")
        return client

    def into_deathmatch(self, clients):
        for client in clients:
            client.tap("Lobby/bottom/battle")
            client.tap("MapChooser/Scroll View/Viewport/Content/Deathmatch")
        for client in clients:
            client.until(in_round(len(clients)), seconds=90, what="the round")
            look_up(client)

    def money_held(self):
        """Each player's coins as the host holds them, by player id."""
        with sqlite3.connect(f"file:{self.folder / 'host' / 'tarnwick.db'}?mode=ro", uri=True, timeout=30) as db:
            return {row[0]: json.loads(row[1])["Money1"] for row in db.execute("SELECT id, account FROM players")}

    def rewards(self, clients, seconds=ROUND_SECONDS + 40):
        for client in clients:
            client.until(got_reward, seconds=seconds, what="the reward")

    def walks(self, phone):
        """The stick answers: a thumb pushed up in its zone for a second moves the avatar."""
        before = position(phone.state())
        x, y = centre(phone, "in game/controls/move zone")
        phone.run(f"touch 3 down {x} {y}")
        for step in range(1, 5):
            phone.run(f"touch 3 move {x} {y + 20 * step}")
        phone.run("wait 1")
        phone.run(f"touch 3 up {x} {y + 80}")
        return math.dist(before, position(phone.state())) > 0.5

    def test_a_long_touch_and_a_quick_battle_tap_leave_each_round_its_own_screens(self):
        a = self.lobby(Phone(self.host, self.folder, "a"))
        b = self.lobby(Phone(self.host, self.folder, "b"))
        self.into_deathmatch([a, b])
        ids = {phone.name: record(state, state["actor"])["user"] for phone in (a, b) for state in [phone.state()]}
        top = centre(b, "Battle/top center hold")

        # In play, B's long touch on the top shows the live ranking alone, and the lift takes it away.
        b.run(f"touch 5 down {top[0]} {top[1]}")
        b.run("wait 2")
        self.assertTrue(shown(b, END_TABLE))
        self.assertFalse(shown(b, END_PART))
        b.run(f"touch 5 up {top[0]} {top[1]}")
        b.run("wait 0.5")
        self.assertFalse(shown(b, END_TABLE))

        # The round ends. B taps battle as soon as it can; A makes a long touch on its end display.
        self.rewards([a, b])
        b.tap(END_BATTLE)
        tapped = time.monotonic()
        a.run(f"until {END_BATTLE}")
        a.run(f"touch 5 down {top[0]} {top[1]}")
        a.run("wait 2")
        self.assertTrue(shown(a, END_BATTLE), "the buttons stay under the finger")
        self.assertTrue(shown(a, "for end/reward/coins"), "and so do the rewards")
        a.run(f"touch 5 up {top[0]} {top[1]}")
        a.run("wait 0.5")
        self.assertTrue(shown(a, END_BATTLE), "the lift leaves the end display")

        # B is in the next round, waiting for A: the last round's offer never comes over it, and the stick answers.
        b.until(lambda s: s.get("player_state") == "Entered", seconds=20, what="B in the next round")
        while time.monotonic() - tapped < 9:
            state = b.state()
            self.assertEqual(state["screen"], "Battle", state)
            self.assertFalse(offered(b))
            time.sleep(0.5)
        self.assertTrue(self.walks(b))

        # A goes in by its end display's button; the second round is played to its end.
        if offered(a):
            a.tap("Popup/area/buttons/btn left")
        a.tap(END_BATTLE)
        for phone in (a, b):
            phone.until(in_round(2), seconds=60, what="the second round")
            look_up(phone)
            self.assertTrue(self.walks(phone), phone.name)
        self.rewards([a, b])

        # B leaves for the lobby at once: its offer comes there, after the end, and it declines it. A watches its
        # offer over its end display: it is paid once, and neither comes back.
        b.tap(END_LOBBY)
        before = self.money_held()[ids["a"]]
        a.until(lambda s: offered(a), seconds=15, what="the offer over the end display")
        a.tap("Popup/area/buttons/btn right")
        a.until(lambda s: s.get("scene") == "lobby" and s.get("screen") == "Popup" and not offered(a), seconds=40,
                what="the video's reward in the lobby")
        paid = self.money_held()[ids["a"]] - before
        self.assertGreater(paid, 0)
        a.tap("Popup/area/buttons/btn right")
        back_in_lobby(b)
        # The lobby's own popups come first, then the offer of the end.
        end = time.monotonic() + 30
        while not offered(b):
            self.assertLess(time.monotonic(), end, "no offer over the lobby")
            if b.state().get("screen") == "Popup":
                dismiss(b)
            time.sleep(0.5)
        b.tap("Popup/area/buttons/btn left")
        end = time.monotonic() + 8
        while time.monotonic() < end:
            for phone in (a, b):
                self.assertFalse(offered(phone), f"{phone.name}: an end offered twice")
                if phone.state().get("screen") == "Popup":
                    # The lobby's own offers and news: they do not belong to the round, and are closed.
                    dismiss(phone)
            time.sleep(0.5)
        held = self.money_held()
        self.assertEqual(held[ids["a"]] - before, paid, "the video paid once")
        for phone in (a, b):
            self.assertEqual(phone.state()["account"]["money"], held[ids[phone.name]], phone.name)

        # A third battle, from the lobby: nothing of the last end comes over it.
        self.into_deathmatch([a, b])
        end = time.monotonic() + 6
        while time.monotonic() < end:
            for phone in (a, b):
                self.assertEqual(phone.state()["screen"], "Battle", phone.name)
            time.sleep(0.5)

    def test_the_tab_key_peeks_at_the_round_in_play_and_leaves_the_end_alone(self):
        desk = self.lobby(Desktop(self.host, self.folder, "desk"))
        phone = self.lobby(Phone(self.host, self.folder, "phone"))
        self.into_deathmatch([desk, phone])

        def peek(what):
            desk.run("key Tab down")
            desk.run("wait 0.3")
            self.assertTrue(shown(desk, END_TABLE), what)
            self.assertFalse(shown(desk, END_PART), what)
            desk.run("key Tab up")
            desk.run("wait 0.3")
            self.assertFalse(shown(desk, END_TABLE), what)

        peek("over the HUD")
        # Out of the map, the avatar dies by its own hand; the death card shows, and the round goes on beneath it.
        at = position(desk.state())
        desk.run(f"place {at[0]} {at[1] - 500} {at[2]}")
        desk.until(lambda s: s.get("alive") is False, seconds=10, what="the death")
        desk.run("until Battle/death 10")
        peek("over the death card")

        self.rewards([desk, phone])
        desk.run(f"until {END_BATTLE}")
        desk.run("key Tab down")
        desk.run("wait 0.5")
        self.assertTrue(shown(desk, END_BATTLE))
        desk.run("key Tab up")
        desk.run("wait 0.5")
        self.assertTrue(shown(desk, END_BATTLE))
        desk.tap(END_LOBBY)
        back_in_lobby(desk)


if __name__ == "__main__":
    sys.exit(unittest.main())
