"""Phones that play round after round in one room, by touch alone: through a pause, a death, the round's end, the
reward, the next round and back to the lobby and into a new battle. After each, the look pad must turn the view, the
stick must move the avatar and the buttons must show and answer. `place` only sets a scene up: a fall out of the
map. A desktop player's Escape opens and closes the pause tab and never quits the game."""

import math
import sys
import tempfile
import time
import unittest
from pathlib import Path

from battle import Client
from test_battle_touch import Host, Phone, back_in_lobby, got_reward, in_play, in_round, record

ROUND_SECONDS = 40


def yaw_turned(before, after):
    """Degrees between two yaws, the short way round."""
    return abs((after - before + 180) % 360 - 180)


def shown(phone, *paths):
    """Which of these controls show on the phone's screen."""
    visible = [node["path"] for node in phone.run("ui")["nodes"] if node["rect"][2] > node["rect"][0]]
    return {path for path in paths if any(seen.endswith(path) for seen in visible)}


class PhoneRounds(unittest.TestCase):
    # The mode played, and where its end display keeps its buttons.
    MODE, END = "Team", "team/for end/bottom"

    def setUp(self):
        self._folder = tempfile.TemporaryDirectory()
        self.folder = Path(self._folder.name)
        self.host = Host(self.folder, duration=ROUND_SECONDS)
        self.phones = []

    def tearDown(self):
        for phone in self.phones:
            phone.close()
        self.host.stop()
        self._folder.cleanup()

    def lobby(self, name):
        phone = Phone(self.host, self.folder, name)
        self.phones.append(phone)
        phone.tap("Lobby/privacy/panel/button close", appears_within=40)
        phone.tap("Tutor/Core/close button")
        phone.until(lambda s: s.get("screen") == "Lobby" and s.get("signed_in"), what="the lobby")
        return phone

    def clear_lobby(self, phone):
        """What the lobby's refresh brings over it on the way back is closed: an offer, the daily quests."""
        end = time.monotonic() + 30
        while (screen := phone.state().get("screen")) != "Lobby":
            self.assertLess(time.monotonic(), end, f"{phone.name}: {screen} stays over the lobby")
            closers = {"Popup": ["Popup/area/buttons/btn left", "Popup/close"],
                       "DailyQuests": ["DailyQuests/close button"]}.get(screen, [])
            for path in closers:
                if shown(phone, path):
                    phone.run(f"tap {path}")
                    break
            phone.run("wait 0.5")

    def enter(self, phones, count):
        for phone in phones:
            self.clear_lobby(phone)
            phone.tap("Lobby/bottom/battle")
            phone.tap(f"MapChooser/Scroll View/Viewport/Content/{self.MODE}")
        for phone in phones:
            phone.until(in_round(count), seconds=90, what="the round")

    def assert_controls(self, phone, when):
        """The stick, the look pad and the buttons show, and each answers a finger."""
        what = f"{phone.name} {when}"
        phone.until(lambda s: in_play(s) and s.get("alive"), seconds=20, what=f"play {when}")
        controls = ("controls/look pad", "controls/move zone", "controls/btn jump", "pause button")
        showing = set()

        def all_shown(_):
            showing.clear()
            showing.update(shown(phone, *controls))
            return showing == set(controls)
        try:
            phone.until(all_shown, seconds=5, what=f"the controls {when}")
        except AssertionError:
            self.fail(f"{what}: only {sorted(showing)} of the controls show")

        before = phone.state()["look"]["yaw"]
        phone.run("swipe controls/look pad 150 0")
        after = phone.state()["look"]["yaw"]
        self.assertGreater(yaw_turned(before, after), 3, f"{what}: the look pad does not turn the view")

        start = phone.state()
        at = record(start, start["actor"])["position"]
        phone.run("swipe controls/move zone 0 90 0.8")
        moved = phone.state()
        self.assertGreater(math.dist(at[::2], record(moved, moved["actor"])["position"][::2]), 0.5,
                           f"{what}: the stick does not move the avatar")

        phone.run("wait 0.5")
        ground = record(phone.state(), start["actor"])["position"][1]
        phone.run("hold controls/btn jump down")
        phone.run("wait 0.25")
        high = record(phone.state(), start["actor"])["position"][1]
        phone.run("hold controls/btn jump up")
        self.assertGreater(high - ground, 0.3, f"{what}: the jump button does not jump")

    def fall(self, phone):
        """Out of the map, down below it: a death with no killer."""
        state = phone.state()
        at = record(state, state["actor"])["position"]
        phone.run(f"place {at[0]:.3f} {at[1] - 400:.3f} {at[2]:.3f}")
        phone.until(lambda s: s.get("alive") is False, seconds=5, what="the fall")

    def pause(self, phone):
        phone.tap("in game/pause button")
        phone.until(lambda s: shown(phone, "pause/main/continue button"), seconds=5, what="the pause tab")

    def until_time_left(self, phone, seconds):
        phone.until(lambda s: s.get("room_state") == "RoundActive" and 0 < s.get("time_left", -1) <= seconds,
                    seconds=ROUND_SECONDS + 10, what=f"{seconds} s left")

    def rewards(self, phones):
        return [phone.until(got_reward, seconds=ROUND_SECONDS + 40, what="the reward") for phone in phones]

    def decline_offers(self, phones):
        """The offer of a video for more of the reward comes over the end display some seconds after it: declined."""
        end = time.monotonic() + 7
        while time.monotonic() < end:
            for phone in phones:
                if phone.state().get("screen") == "Popup":
                    phone.run("tap Popup/area/buttons/btn left")
            time.sleep(0.5)

    def next_round(self, phones):
        self.decline_offers(phones)
        for phone in phones:
            phone.tap_when_shown(f"{self.END}/battle")
        for phone in phones:
            phone.until(in_round(len(phones)), seconds=60, what="the next round")

    def test_controls_come_back_after_a_pause_and_a_death_at_the_round_end(self):
        a, b = self.lobby("a"), self.lobby("b")
        self.enter([a, b], 2)
        for phone in (a, b):
            self.assert_controls(phone, "in the first round")

        # A pause, closed by its continue button.
        self.pause(a)
        self.assertEqual(shown(a, "controls/look pad", "controls/move zone"), set())
        a.tap("pause/main/continue button")
        self.assert_controls(a, "after a pause")

        # The phone's back key in a battle keeps its rule: a first press asks, and nothing else happens.
        a.run("back")
        a.run("wait 0.3")
        self.assertTrue(a.is_running())
        self.assertEqual(shown(a, "pause/main/continue button"), set())
        a.run("wait 2.6")

        # Round after round, one pauses as the round ends and the other falls in its last seconds.
        for number, (paused, fallen) in enumerate([(a, b), (b, a)], start=2):
            self.until_time_left(paused, 8)
            self.pause(paused)
            self.until_time_left(fallen, 3)
            self.fall(fallen)
            ends = self.rewards([a, b])
            for phone, state in zip((a, b), ends):
                self.assertEqual(state["account"]["battles"], number - 1, phone.name)
            self.next_round([a, b])
            for phone in (a, b):
                self.assert_controls(phone, f"in round {number}")

        # Back to the lobby and into a new battle.
        for phone in (a, b):
            phone.until(got_reward, seconds=ROUND_SECONDS + 40, what="the third reward")
        self.decline_offers([a, b])
        for phone in (a, b):
            phone.tap_when_shown(f"{self.END}/lobby")
            back_in_lobby(phone)
        self.enter([a, b], 2)
        for phone in (a, b):
            self.assert_controls(phone, "in a new battle")

    def test_death_card_counts_down_the_respawn_and_its_battle_button_brings_the_player_back(self):
        a, b = self.lobby("a"), self.lobby("b")
        self.enter([a, b], 2)
        self.assert_controls(a, "before the death")
        self.fall(a)
        a.until(lambda s: shown(a, "respawn/text"), seconds=6, what="the killer's card")
        for _ in range(3):
            text = [n["text"] for n in a.run("ui")["nodes"] if n["path"].endswith("respawn/text")]
            left = a.state()["respawn_in"]
            self.assertIn(int(text[0]), (left, left + 1), f"the card counts {text}, the avatar {left}")
            self.assertGreater(left, 5)
            a.run("wait 1")

        # The battle button answers 5 s after the card shows, well before the automatic respawn.
        end = time.monotonic() + 10
        while a.state().get("alive") is False:
            left = a.state()["respawn_in"]
            self.assertGreater(left, 2, "the battle button never brought the player back")
            if shown(a, "battle button"):
                a.run("tap battle button")
            a.run("wait 0.5")
            self.assertLess(time.monotonic(), end)
        self.assertGreater(left, 2)
        self.assert_controls(a, "after the death")


class DesktopEscape(unittest.TestCase):
    def test_escape_opens_and_closes_the_pause_tab_and_never_quits(self):
        with tempfile.TemporaryDirectory() as folder:
            host = Host(Path(folder), duration=ROUND_SECONDS)
            desk = Client("desk", ["--server", f"127.0.0.1:{host.port}", "--data", str(Path(folder) / "profiles")],
                          scene=None)
            try:
                desk.run("until Lobby/privacy/panel/button close 40")
                desk.run("tap Lobby/privacy/panel/button close")
                desk.run("until Tutor/Core/close button 20")
                desk.run("tap Tutor/Core/close button")
                desk.run("until Lobby/bottom/battle 20")
                desk.run("tap Lobby/bottom/battle")
                desk.run("until MapChooser/Scroll View/Viewport/Content/Team 20")
                desk.run("tap MapChooser/Scroll View/Viewport/Content/Team")
                desk.until(lambda s: s.get("player_state") == "Entered", seconds=90, what="the warm-up")
                desk.run("wait 1")
                for _ in range(3):
                    desk.run("key Escape down")
                    desk.run("key Escape up")
                    desk.run("wait 0.3")
                    self.assertTrue(desk.is_running(), "Escape quit the game")
                    self.assertEqual(shown(desk, "pause/main/continue button"), {"pause/main/continue button"})
                    desk.run("key Escape down")
                    desk.run("key Escape up")
                    desk.run("wait 0.3")
                    self.assertTrue(desk.is_running(), "Escape quit the game")
                    self.assertEqual(shown(desk, "pause/main/continue button"), set())
                    self.assertEqual(desk.state().get("screen"), "Battle")
            finally:
                desk.close()
                host.stop()


if __name__ == "__main__":
    sys.exit(unittest.main())
