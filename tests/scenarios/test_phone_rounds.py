"""Phones that play round after round in one room, by touch alone: through a pause, a death, the round's end, the
reward, the next round and back to the lobby and into a new battle. After each, the look pad must turn the view, the
stick must move the avatar and the buttons must show and answer. `place` only sets a scene up: a fall out of the
map. A desktop player's Escape opens and closes the pause tab and never quits the game."""

import json
import math
import sqlite3
import sys
import tempfile
import time
import unittest
from pathlib import Path

from battle import Client
import test_battle_touch as touch
from test_battle_touch import Host, Phone, back_in_lobby, got_reward, in_play, in_round, look_up, record, records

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


# What the HUD shows a phone player in play, and the buttons among it that must show in every round.
STICK, LOOK_PAD, PAUSE = "in game/controls/move zone", "in game/controls/look pad", "in game/pause button"
BUTTONS = ("btn shoot", "btn aim", "btn jump", "btn reload", "btn grenade", "medkit mobile")
# What a round pays in experience (content/data/rules.json): for playing, per 100 scores up to 4000, for winning.
PLAYED_EXP, EXP_PER_100, MOST_SCORES, VICTORY_EXP = 40, 8, 4000, 50
TEAM_END = "team/for end"


def centre_of(phone, ending):
    box = next((n["rect"] for n in phone.run("ui")["nodes"] if n["path"].endswith(ending)), None)
    if box is None:
        raise AssertionError(f"{phone.name}: {ending} does not show")
    return (box[0] + box[2]) / 2, (box[1] + box[3]) / 2


class Watched(Phone):
    """A phone whose every state is looked at: in a round, the battle screen is on top and nothing over it."""

    def __init__(self, host, folder, name):
        super().__init__(host, folder, name)
        self.overlays = []
        # The start of the last round whose level-up tab it has closed.
        self.levelled = None

    def state(self):
        state = super().state()
        if in_play(state) and state.get("screen") != "Battle":
            self.overlays.append((state.get("screen"), state.get("time_left")))
        return state


class ThreePhones(unittest.TestCase):
    """Three phones in one room of Team for three rounds. In each round one pauses as it ends, one dies in its last
    seconds and one is killed and comes back by the death card's battle button; on the end display the one who paused
    makes a long touch on the top and the one who died taps battle at once. In every round all three have their stick,
    look pad and buttons, nothing comes over the battle screen, and the host pays each once for that round's own
    records. `place` and `face` only set the kill up, and the fall out of the map."""

    ROUND_SECONDS = 55

    def setUp(self):
        self._folder = tempfile.TemporaryDirectory()
        self.folder = Path(self._folder.name)
        self.host = Host(self.folder, duration=self.ROUND_SECONDS)
        self.phones = []

    def tearDown(self):
        for phone in self.phones:
            phone.close()
        self.host.stop()
        self._folder.cleanup()

    def held(self):
        """Player id to the account as the host has stored it."""
        with sqlite3.connect(f"file:{self.folder / 'host' / 'tarnwick.db'}?mode=ro", uri=True, timeout=30) as db:
            return {row[0]: json.loads(row[1]) for row in db.execute("SELECT id, account FROM players")}

    def lobby(self, name):
        phone = Watched(self.host, self.folder, name)
        self.phones.append(phone)
        phone.tap("Lobby/privacy/panel/button close", appears_within=40)
        phone.tap("Tutor/Core/close button")
        phone.until(lambda s: s.get("screen") == "Lobby" and s.get("signed_in"), what="the lobby")
        return phone

    def assert_controls(self, phone, when, buttons):
        """The stick, the look pad and the buttons show, and a finger on each is answered."""
        what = f"{phone.name} {when}"
        phone.until(lambda s: in_play(s) and s.get("alive"), seconds=20, what=f"play {when}")
        wanted = {STICK, LOOK_PAD, PAUSE} | {f"in game/controls/{b}" for b in buttons}
        seen = set()

        def all_shown(_):
            seen.clear()
            seen.update(shown(phone, *wanted))
            return seen == wanted
        try:
            phone.until(all_shown, seconds=5, what=f"the controls {when}")
        except AssertionError:
            self.fail(f"{what}: {sorted(wanted - seen)} do not show")

        # A finger goes down on the look pad, slides to the right and is lifted.
        look = phone.state().get("look")
        self.assertIsNotNone(look, f"{what}: the avatar has no view")
        x, y = centre_of(phone, LOOK_PAD)
        phone.run(f"touch 4 down {x:.1f} {y:.1f}")
        for step in range(1, 9):
            phone.run(f"touch 4 move {x + 20 * step:.1f} {y:.1f}")
        phone.run(f"touch 4 up {x + 160:.1f} {y:.1f}")
        self.assertGreater(yaw_turned(look["yaw"], phone.state()["look"]["yaw"]), 3,
                           f"{what}: the look pad does not turn the view")

        # A thumb pushed up in the stick's zone and held there walks the avatar; where a spawn point faces a wall,
        # pulled down it walks it back.
        start = phone.state()
        at = record(start, start["actor"])["position"]
        x, y = centre_of(phone, STICK)
        walked = 0.0
        for way in (1, -1):
            phone.run(f"touch 3 down {x:.1f} {y:.1f}")
            for step in range(1, 5):
                phone.run(f"touch 3 move {x:.1f} {y + way * 20 * step:.1f}")
            phone.run("wait 0.8")
            phone.run(f"touch 3 up {x:.1f} {y + way * 80:.1f}")
            moved = phone.state()
            walked = math.dist(at[::2], record(moved, moved["actor"])["position"][::2])
            if walked > 0.5:
                break
        self.assertGreater(walked, 0.5, f"{what}: the stick does not move the avatar")

        # The jump button lifts the avatar off the ground.
        phone.run("wait 0.5")
        ground = record(phone.state(), start["actor"])["position"][1]
        phone.run("hold controls/btn jump down")
        phone.run("wait 0.25")
        high = record(phone.state(), start["actor"])["position"][1]
        phone.run("hold controls/btn jump up")
        self.assertGreater(high - ground, 0.3, f"{what}: the jump button does not jump")
        look_up(phone)

    def respawn_by_button(self, phone):
        """The death card's battle button brings the player back before the automatic respawn would."""
        phone.until(lambda s: s.get("alive") is False, seconds=5, what="the death")
        end = time.monotonic() + 12
        while (state := phone.state()).get("alive") is False:
            left = state["respawn_in"]
            self.assertLess(time.monotonic(), end, f"{phone.name}: the death card's battle button never showed")
            if shown(phone, "battle button"):
                phone.run("tap battle button")
            phone.run("wait 0.3")
        self.assertGreater(left, 1, f"{phone.name}: back only by the automatic respawn")
        look_up(phone, state)

    def fall(self, phone):
        """Out of the map, down below it: a death with no killer."""
        state = phone.state()
        at = record(state, state["actor"])["position"]
        phone.run(f"place {at[0]:.3f} {at[1] - 400:.3f} {at[2]:.3f}")
        phone.until(lambda s: s.get("alive") is False or s.get("player_state") != "Entered", seconds=5,
                    what="the fall")

    def until_time_left(self, phone, seconds):
        phone.until(lambda s: s.get("room_state") == "RoundActive" and 0 < s.get("time_left", -1) <= seconds,
                    seconds=self.ROUND_SECONDS + 30, what=f"{seconds} s left")

    def clear_end(self, phone, seconds=20):
        """Until the end display's battle button can be reached: after a level-up its tab comes over the end display a
        second later and holds the end's buttons until its own button closes it; the video offer is declined."""
        battle, ok = f"{TEAM_END}/bottom/battle", "levelup/panel/okbutton"
        state = phone.state()
        closed = state["result"]["level_change"] <= 0 or phone.levelled == state["round_start"]
        end = time.monotonic() + seconds
        while True:
            self.assertLess(time.monotonic(), end, f"{phone.name}: the end display's battle button never shown")
            seen = shown(phone, battle, ok)
            if phone.state().get("screen") == "Popup":
                phone.run("tap Popup/area/buttons/btn left")
            elif ok in seen:
                phone.run(f"tap {ok}")
                closed, phone.levelled = True, state["round_start"]
            elif closed and battle in seen:
                return
            phone.run("wait 0.2")

    def press_on(self, phone, button, left):
        """Taps an end display's button until the player has left it, as a player taps again a button that a level-up
        tab's last moment held; three taps at most."""
        for _ in range(3):
            phone.run(f"tap {button}")
            try:
                return phone.until(left, seconds=3, what=f"an answer to {button}")
            except AssertionError:
                self.clear_end(phone)
        self.fail(f"{phone.name}: {button} does not answer")

    def end_display(self, holder, quick, other, peek):
        """The quick one taps battle as soon as it can; the holder's long touch on the top leaves the end display
        whole; the other declines the video offer, if any, and goes on by the battle button too."""
        battle = f"{TEAM_END}/bottom/battle"
        quick.run(f"until {battle} 20")
        self.clear_end(quick)
        self.press_on(quick, battle, lambda s: s.get("player_state") != "GotReward")
        self.clear_end(holder)
        holder.run(f"touch 5 down {peek[0]:.1f} {peek[1]:.1f}")
        holder.run("wait 2")
        self.assertEqual(shown(holder, battle, f"{TEAM_END}/reward/coins"), {battle, f"{TEAM_END}/reward/coins"},
                         "a long touch hides the end display's rewards or buttons")
        holder.run(f"touch 5 up {peek[0]:.1f} {peek[1]:.1f}")
        holder.run("wait 0.5")
        self.assertTrue(shown(holder, battle), "the lift takes the end display away")
        for phone in (holder, other):
            self.clear_end(phone)
            self.press_on(phone, battle, lambda s: s.get("player_state") != "GotReward")

    def assert_paid(self, round_number, ends, before):
        """The host has paid each player once for this round, as this round's records earn; the client shows it."""
        seen = {p["actor"]: p for p in ends[0]["players"]}
        points = {team["id"]: team["victory_points"] for team in ends[0]["teams"]}
        best = max(points.values())
        winners = {tid for tid, vp in points.items() if vp == best} if list(points.values()).count(best) == 1 else set()
        held = self.held()
        for phone, state in zip(self.phones, ends):
            own = seen[state["actor"]]
            account = held[own["user"]]
            what = f"{phone.name} in round {round_number}"
            self.assertEqual(account.get("TotalBattles"), round_number, what)
            self.assertEqual(state["account"]["battles"], round_number, what)
            self.assertEqual(account["Money1"], state["account"]["money"], what)
            self.assertEqual(account["Money1"], state["result"]["money"], what)
            self.assertEqual(account["Money1"] - before[own["user"]]["Money1"], state["result"]["money_change"], what)
            earned = (PLAYED_EXP + EXP_PER_100 * min(own["scores"], MOST_SCORES) // 100
                      + (VICTORY_EXP if own["team"] in winners else 0))
            self.assertEqual(state["result"]["exp_change"], earned, f"{what}: {own}")
        return held

    def test_three_phones_play_three_rounds_in_one_room(self):
        phones = [self.lobby(name) for name in "abc"]
        for phone in phones:
            phone.tap("Lobby/bottom/battle")
            phone.tap("MapChooser/Scroll View/Viewport/Content/Team")
        held = self.held()
        users, buttons, rooms = {}, None, set()
        # In each round one pauses as it ends, one dies in its last seconds, one is killed and comes back by the death
        # card's battle button; on its end display one makes a long touch and one taps battle at once.
        for number in (1, 2, 3):
            paused, fallen, killed = phones[(number - 1) % 3], phones[number % 3], phones[(number + 1) % 3]
            states = [phone.until(in_round(3), seconds=90, what=f"round {number}") for phone in phones]
            for phone, state in zip(phones, states):
                look_up(phone, state)
                self.assertEqual(record(state, state["actor"])["scores"], 0, f"{phone.name}: round {number} starts")
            peek = centre_of(paused, "Battle/top center hold")
            if buttons is None:
                buttons = [b for b in BUTTONS if shown(phones[0], f"in game/controls/{b}")]
                self.assertIn("btn jump", buttons)
            rooms.update(s["room"] for s in states)
            self.assertEqual(len(rooms), 1, f"the players are in one room in round {number}")
            for phone in phones:
                self.assert_controls(phone, f"in round {number}", buttons)

            users = {phone.name: record(state, state["actor"])["user"] for phone, state in zip(phones, states)}
            teams = {phone.name: record(state, state["actor"])["team"] for phone, state in zip(phones, states)}
            actors = {phone.name: state["actor"] for phone, state in zip(phones, states)}
            shooter = next(p for p in phones if teams[p.name] != teams[killed.name])
            touch.TouchBattles.shoot_down(self, shooter, killed, actors[killed.name])
            self.respawn_by_button(killed)
            self.assert_controls(killed, f"after its respawn in round {number}", buttons)

            self.until_time_left(paused, 7)
            paused.tap(PAUSE)
            paused.until(lambda s: shown(paused, "pause/main/continue button"), seconds=5, what="the pause tab")
            self.until_time_left(fallen, 3)
            self.fall(fallen)

            ends = [phone.until(got_reward, seconds=40, what=f"the reward of round {number}") for phone in phones]
            ends = [phone.until(lambda s: got_reward(s) and records(s) == records(ends[0]), seconds=10,
                                what="the same records as the others") for phone in phones]
            held = self.assert_paid(number, ends, held)
            for phone in phones:
                self.assertEqual(phone.overlays, [], f"{phone.name}: over round {number}")
            if number < 3:
                self.end_display(paused, fallen, killed, peek)

        # Nothing was paid twice meanwhile; and each goes back to the lobby by its end display's button.
        for phone in phones:
            self.clear_end(phone)
            self.press_on(phone, f"{TEAM_END}/bottom/lobby", lambda s: s.get("room_state") is None)
            back_in_lobby(phone)
        for phone in phones:
            self.assertEqual(self.held()[users[phone.name]]["TotalBattles"], 3, phone.name)


if __name__ == "__main__":
    sys.exit(unittest.main())
