"""Battles played by touch alone, from the lobby to the lobby, between separate phone clients against a real host.

The players tap the lobby's battle button and a mode card; in the battle the avatars are only put in place and
turned, and the phone's automatic fire does the shooting while the reticle rests on the other's head. Once a kill is
seen the shooters look at the sky, so that they hold their fire. In Team the victim dies and comes back, the held top
of the screen shows the scores, the round ends with rewards, the end tab's battle button starts a second round and
its lobby button leaves. In Deathmatch a third player joins the round under way and makes a kill of its own, and the
scores of a kill are worth a level, which the level-up tab shows. Duel plays a kill to the end. Every kill shows in
every client's kill feed with its weapon's picture, and all clients agree on kills, scores and the winner."""

import json
import math
import os
import subprocess
import sys
import tempfile
import time
import unittest
from pathlib import Path

from battle import Client

BUILD = Path(os.environ["TARNWICK_BUILD"])

ROUND_SECONDS = 45
# A kill, and the bonus that a head shot adds to it.
KILL_SCORES, HEADSHOT_SCORES = 100, 30
# How far apart the shooter and its target stand: close enough for a sure aim.
SPACING = 4.0


class Host:
    def __init__(self, folder, duration=ROUND_SECONDS, tweaks=()):
        command = [str(BUILD / "bin" / "tarnwick-host"), "--port", "0", "--data", str(folder / "host"),
                   "--tweak", f"mode.*.duration={duration}"]
        for tweak in tweaks:
            command += ["--tweak", tweak]
        self._process = subprocess.Popen(command, stdout=subprocess.PIPE, text=True)
        self.port = int(self._process.stdout.readline().strip().rsplit(":", 1)[1])

    def stop(self):
        if self._process.poll() is None:
            self._process.terminate()
            self._process.wait(timeout=10)
        self._process.stdout.close()


class Phone(Client):
    """The started game on a phone, under remote control."""

    def __init__(self, host, folder, name):
        super().__init__(name, ["--server", f"127.0.0.1:{host.port}", "--data", str(folder / "profiles"), "--profile",
                                name, "--input", "touch"], scene=None)

    def tap(self, path, appears_within=20):
        self.run(f"until {path} {appears_within}")
        return self.run(f"tap {path}")

    def tap_when_shown(self, path, seconds=15):
        """Taps once the control has come into view, as a tab that fades in brings it."""
        end = time.monotonic() + seconds
        while True:
            try:
                return self.tap(path)
            except AssertionError:
                # The offer of a video for more of the reward may lie over the end: it is declined.
                if self.state().get("screen") == "Popup":
                    self.run("tap Popup/area/buttons/btn left")
                if time.monotonic() > end:
                    shown = sorted({"/".join(n["path"].split("/")[4:7]) for n in self.run("ui")["nodes"]})
                    raise AssertionError(f"{self.name}: {path} never shown; shown: {shown}")
                time.sleep(0.5)

    def texts(self, under):
        return [n["text"] for n in self.run("ui")["nodes"] if under in n["path"] and n.get("text")]


def in_round(count):
    return lambda s: (s.get("room_state") == "RoundActive" and s.get("player_state") == "Entered"
                      and len(s["players"]) == count)


def in_play(state):
    return state.get("room_state") == "RoundActive" and state.get("player_state") == "Entered"


def got_reward(state):
    return state.get("player_state") == "GotReward" and "result" in state


def record(state, actor):
    return next(p for p in state["players"] if p["actor"] == actor)


def records(state):
    return {p["actor"]: (p["kills"], p["deaths"], p["scores"]) for p in state["players"]}


def spots(state):
    """A spawn point and the ground that it faces, SPACING ahead: open ground between them."""
    spawn = state["spawns"]["Spawn"][0]
    at, forward = spawn["at"], spawn["forward"]
    return at, [at[0] + forward[0] * SPACING, at[1], at[2] + forward[2] * SPACING]


def look_up(phone, state=None):
    """Looking at the sky, the phone's automatic fire finds nobody."""
    state = state or phone.state()
    at = record(state, state["actor"]).get("position")
    if at:
        phone.run(f"face {point([at[0] + 1, at[1] + 30, at[2]])}")


def kill_picture(weapon_type):
    """The kill feed's picture of a weapon kind."""
    return "kill_" + {"Rifle": "sniper", "Special": "sniper", "Heavy": "rocketlauncher"}.get(weapon_type,
                                                                                           weapon_type.lower())


def back_in_lobby(phone):
    """The lobby's scene, with the lobby on top, or over it what the lobby's refresh may bring: the offer of a video
    for more of the reward, or the daily quests."""
    phone.until(lambda s: s.get("scene") == "lobby" and s.get("screen") in ("Lobby", "Popup", "DailyQuests")
                and s.get("room_state") is None, seconds=30, what="the lobby")


def point(at):
    return "{:.3f} {:.3f} {:.3f}".format(*at)


class TouchBattles(unittest.TestCase):
    def setUp(self):
        self._folder = tempfile.TemporaryDirectory()
        self.folder = Path(self._folder.name)
        self.host = None
        self.phones = []

    def tearDown(self):
        for phone in self.phones:
            phone.close()
        if self.host:
            self.host.stop()
        self._folder.cleanup()

    def lobby(self, name):
        """A new player through the privacy notice and the tutorial, in the lobby."""
        if not self.host:
            self.host = Host(self.folder)
        phone = Phone(self.host, self.folder, name)
        self.phones.append(phone)
        phone.tap("Lobby/privacy/panel/button close", appears_within=40)
        phone.tap("Tutor/Core/close button")
        phone.until(lambda s: s.get("screen") == "Lobby" and s.get("signed_in"), what="the lobby")
        return phone

    def enter(self, phones, mode, count):
        """The battle button and the mode card, into a round of `count` players. Returns their actors."""
        for phone in phones:
            phone.tap("Lobby/bottom/battle")
            phone.tap(f"MapChooser/Scroll View/Viewport/Content/{mode}")
        states = [phone.until(in_round(count), seconds=90, what="the round") for phone in phones]
        for phone in phones:
            look_up(phone)
        return [state["actor"] for state in states]

    def join(self, names, mode):
        phones = [self.lobby(name) for name in names]
        return phones, self.enter(phones, mode, len(phones))

    def shoot_down(self, shooter, victim, victim_actor):
        """The shooter stands before the victim and looks at its head until the phone's automatic fire has killed it.
        Returns the victim's own last state."""
        before = record(victim.state(), victim_actor)
        here, there = spots(shooter.state())
        victim.run(f"place {point(there)}")
        look_up(victim)
        shooter.run(f"place {point(here)}")
        # The victim's puppet must have arrived on the shooter's screen.
        shooter.until(lambda s: str(victim_actor) in s["heads"]
                      and math.dist(s["heads"][str(victim_actor)][::2], there[::2]) < 0.5, what="the target in place")
        end = time.monotonic() + 20
        while True:
            state = victim.state()
            if record(state, victim_actor)["deaths"] > before["deaths"]:
                break
            if time.monotonic() > end:
                raise AssertionError(f"the automatic fire did not kill: {state}\n{shooter.log_tail()}")
            head = shooter.state()["heads"].get(str(victim_actor))
            if head:
                shooter.run(f"face {point(head)}")
            time.sleep(0.1)
        # Looking up at the sky, the shooter leaves the respawned victim alone, and the victim, once back, the
        # shooter.
        look_up(shooter)
        return state

    def respawn(self, phone, actor):
        phone.until(lambda s: not s.get("alive"), seconds=5, what="the death")
        state = phone.until(lambda s: s.get("alive") or s["player_state"] != "Entered", seconds=25,
                            what="the respawn")
        look_up(phone)
        return state

    def assert_kill_shown(self, phones, killer, victim, weapon_type):
        """Every client's kill feed has a row for the kill with the picture of the weapon's kind. A row shows for 5.9 s
        from its arrival, so the clients are looked at in turn until each has shown it."""
        picture = kill_picture(weapon_type)

        def shown(state):
            return any(killer.lower() in row["killer"].lower() and victim.lower() in row["victim"].lower()
                       and row["weapon"] == picture for row in state["kill_feed"])
        waiting = list(phones)
        end = time.monotonic() + 10
        while waiting:
            waiting = [phone for phone in waiting if not shown(phone.state())]
            if waiting and time.monotonic() > end:
                feeds = {phone.name: phone.state()["kill_feed"] for phone in waiting}
                raise AssertionError(f"no row of {killer} killing {victim} with {picture}: {feeds}")
            time.sleep(0.1)

    def rewards(self, phones, seconds=ROUND_SECONDS + 30):
        """Every client's state once it has its reward. Meanwhile the living look at the sky, so that a duel's new
        start or a spawn before an enemy makes no further kill of the automatic fire's own."""
        ends = [None] * len(phones)
        end = time.monotonic() + seconds
        while None in ends:
            for index, phone in enumerate(phones):
                if ends[index] is not None:
                    continue
                state = phone.state()
                if got_reward(state):
                    ends[index] = state
                elif state.get("alive") and in_play(state):
                    try:
                        look_up(phone, state)
                    except AssertionError:
                        # The round has ended meanwhile and taken the avatar with it.
                        pass
            if None in ends and time.monotonic() > end:
                late = [phone.name for phone, state in zip(phones, ends) if state is None]
                raise AssertionError(f"no reward within {seconds} s for {late}")
            time.sleep(0.25)
        return ends

    def assert_agree(self, phones, ends):
        seen = [records(state) for state in ends]
        for view in seen[1:]:
            self.assertEqual(view, seen[0])
        teams = [state.get("teams") for state in ends]
        for view in teams[1:]:
            self.assertEqual(view, teams[0])
        for phone, state in zip(phones, ends):
            self.assertGreater(state["result"]["money_change"], 0, phone.name)
            self.assertEqual(state["account"]["money"], state["result"]["money"], phone.name)
        return seen[0]

    def assert_rewards_shown(self, phones, ends):
        for phone, state in zip(phones, ends):
            def shown(now):
                # The offer of a video for more of the reward may come over the end tab: it is declined.
                if now.get("screen") == "Popup":
                    phone.run("tap Popup/area/buttons/btn left")
                # The round's own coins: a level's coins come on top of them in the account, not on the tab.
                return str(state["result"]["battle_money_reward"]) in phone.texts("for end/reward/coins")
            phone.until(shown, seconds=15, what="the coins on the end tab")

    def test_team_by_touch_from_lobby_to_lobby(self):
        (a, b), (actor_a, actor_b) = self.join(["a", "b"], "Team")
        names = {p["actor"]: p["name"] for p in a.state()["players"]}
        self.assertNotEqual(record(a.state(), actor_a)["team"], record(a.state(), actor_b)["team"])

        # A shoots B in the head; B dies, sees its killer, and comes back.
        weapon = record(a.state(), actor_a)["weapon_type"]
        dead = self.shoot_down(a, b, actor_b)
        self.assertEqual(dead["player_state"], "Entered")
        self.assert_kill_shown([a, b], names[actor_a], names[actor_b], weapon)
        shooter = a.state()
        self.assertEqual(shooter["headshots"], 1)
        self.assertEqual(record(shooter, actor_a)["scores"], KILL_SCORES + HEADSHOT_SCORES)
        self.assertEqual(self.respawn(b, actor_b)["player_state"], "Entered")
        self.assertEqual(record(b.state(), actor_b)["health"], 100)

        # B's finger rests on the top of the screen: the scores show, and go with the lift.
        b.run("hold top center hold down")
        b.run("wait 2")
        board = b.texts("team/table")
        for actor in (actor_a, actor_b):
            self.assertTrue(any(names[actor] in text for text in board), board)
        b.run("hold top center hold up")
        b.until(lambda s: not b.texts("team/table"), seconds=3, what="the scores gone")

        ends = self.rewards([a, b])
        seen = self.assert_agree([a, b], ends)
        self.assertEqual(seen[actor_a], (1, 0, KILL_SCORES + HEADSHOT_SCORES))
        self.assertEqual(seen[actor_b][:2], (0, 1))
        points = {team["id"]: team["victory_points"] for team in ends[0]["teams"]}
        self.assertEqual(points[record(ends[0], actor_a)["team"]], 1)
        self.assertEqual(points[record(ends[0], actor_b)["team"]], 0)
        self.assert_rewards_shown([a, b], ends)

        # The end tab's battle button: a second round from zero, then its lobby button.
        for phone in (a, b):
            phone.tap_when_shown("team/for end/bottom/battle")
        for phone in (a, b):
            phone.until(in_round(2), seconds=60, what="the second round")
            look_up(phone)
        for phone in (a, b):
            # Each one's record starts from zero as it enters, and so does every copy of it.
            phone.until(lambda s: all(p["kills"] == p["deaths"] == p["scores"] == 0 for p in s["players"]),
                        seconds=10, what="the records from zero")
        ends = self.rewards([a, b])
        self.assert_agree([a, b], ends)
        for phone, state in zip((a, b), ends):
            self.assertEqual(state["account"]["battles"], 2, phone.name)
            phone.tap_when_shown("team/for end/bottom/lobby")
            back_in_lobby(phone)

    def assert_scores(self, seen):
        """Every death is somebody's kill, and every kill scores at least a kill's worth."""
        self.assertEqual(sum(kills for kills, _, _ in seen.values()), sum(deaths for _, deaths, _ in seen.values()))
        for actor, (kills, _, scores) in seen.items():
            self.assertGreaterEqual(scores, kills * KILL_SCORES, actor)

    def leave(self, phones, tab):
        for phone in phones:
            phone.tap_when_shown(f"{tab}/for end/bottom/lobby")
            back_in_lobby(phone)

    def test_deathmatch_kill_by_touch_with_a_player_who_joins_late_and_levels_up(self):
        # A kill's scores are worth the first level; a round without scores is not.
        self.host = Host(self.folder, duration=ROUND_SECONDS + 30, tweaks=["rules.battle.per_100_scores.exp=150"])
        a, b, c = (self.lobby(name) for name in "abc")
        actor_a, actor_b = self.enter([a, b], "Deathmatch", 2)
        names = {p["actor"]: p["name"] for p in a.state()["players"]}
        weapon = record(b.state(), actor_b)["weapon_type"]
        self.shoot_down(b, a, actor_a)
        self.assert_kill_shown([a, b], names[actor_b], names[actor_a], weapon)

        # C comes into the round under way, while A waits to come back, and everyone sees everyone.
        (actor_c,) = self.enter([c], "Deathmatch", 3)
        for phone in (a, b):
            phone.until(lambda s: len(s["players"]) == 3 and str(actor_c) in s["heads"], seconds=30,
                        what="the late player")
        names = {p["actor"]: p["name"] for p in c.state()["players"]}
        self.assertEqual(set(names), {actor_a, actor_b, actor_c})
        self.respawn(a, actor_a)
        weapon = record(c.state(), actor_c)["weapon_type"]
        self.shoot_down(c, b, actor_b)
        self.assert_kill_shown([a, b, c], names[actor_c], names[actor_b], weapon)
        self.respawn(b, actor_b)

        phones = [a, b, c]
        ends = self.rewards(phones, seconds=ROUND_SECONDS + 60)
        seen = self.assert_agree(phones, ends)
        self.assertGreaterEqual(seen[actor_b][0], 1)
        self.assertGreaterEqual(seen[actor_c][0], 1)
        self.assertGreaterEqual(seen[actor_a][1], 1)
        self.assertGreaterEqual(seen[actor_b][1], 1)
        self.assert_scores(seen)
        self.assert_rewards_shown(phones, ends)

        # The second level takes 150 experience from the first.
        for phone, state in zip(phones, ends):
            result = state["result"]
            self.assertEqual(result["level_change"] > 0, result["exp_change"] >= 150, (phone.name, result))
            if result["level_change"] > 0:
                title = f"{result['level']}"
                phone.until(lambda s: any(title in text for text in phone.texts("levelup/panel/title")), seconds=15,
                            what="the level-up tab")
                phone.tap_when_shown("levelup/panel/okbutton")
                phone.until(lambda s: not phone.texts("levelup/panel/title"), seconds=5, what="the level-up tab closed")
            else:
                self.assertEqual(phone.texts("levelup/panel/title"), [], phone.name)
        for actor in (actor_b, actor_c):
            self.assertGreater(ends[[actor_a, actor_b, actor_c].index(actor)]["result"]["level_change"], 0)
        self.leave(phones, "dm end")

    def test_duel_kill_by_touch(self):
        (a, b), (actor_a, actor_b) = self.join(["a", "b"], "Duel")
        names = {p["actor"]: p["name"] for p in a.state()["players"]}
        weapon = record(b.state(), actor_b)["weapon_type"]
        self.shoot_down(b, a, actor_a)
        self.assert_kill_shown([a, b], names[actor_b], names[actor_a], weapon)
        self.respawn(a, actor_a)
        # A duel places both anew after a death, facing each other; under load the automatic fire may kill once more
        # before the look at the sky holds it. The round shows at least B's kill, and both agree on all of it.
        ends = self.rewards([a, b])
        seen = self.assert_agree([a, b], ends)
        self.assertGreaterEqual(seen[actor_b][0], 1)
        self.assertGreaterEqual(seen[actor_a][1], 1)
        self.assert_scores(seen)
        points = {team["id"]: team["victory_points"] for team in ends[0]["teams"]}
        self.assertGreaterEqual(points[record(ends[0], actor_b)["team"]], 1)
        self.assertEqual(sum(points.values()), sum(kills for kills, _, _ in seen.values()))
        self.assert_rewards_shown([a, b], ends)
        self.leave([a, b], "duel")

if __name__ == "__main__":
    sys.exit(unittest.main())
