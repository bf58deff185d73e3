"""A seeded soak of one battle room under churn: players join, play, play again, leave by the battle's exit, quit,
and are killed, the master among them, in the warm-up, in mid-round and at the round's end. No client crashes or
stalls, nobody is paid twice for a round, and once everyone has gone the host's rooms are empty.

The check runs a short soak with one fixed seed, so that its runs differ only by timing; TARNWICK_SOAK_MINUTES=15 runs
a long one with a new seed, and TARNWICK_SOAK_SEED=N repeats the run of a seed. A failure names its seed."""

import os
import random
import sys
import tempfile
import time
import unittest
from pathlib import Path

from battle import BattleHost, errors, got_reward

ROUND_SECONDS = 20
MINUTES = float(os.environ.get("TARNWICK_SOAK_MINUTES", "1"))
SEED = int(os.environ.get("TARNWICK_SOAK_SEED",
                          20261229 if MINUTES <= 1 else random.SystemRandom().randrange(1 << 30)))
FEWEST, MOST = (3, 6)
STAGES = ("warm-up", "mid-round", "end")
LOADOUT = 'rules.start.items={"skin_vesko": 1, "av_1": 1}'
# The sanitizers' leak check ignores what the graphics and sound libraries keep until the end.
os.environ.setdefault("LSAN_OPTIONS", f"suppressions={Path(__file__).parent.parent / 'sanitize' / 'leaks.supp'}")


def stage_of(state):
    """The stage of the round that this client is at, or None when it is not in play."""
    room, player = state.get("room_state"), state.get("player_state")
    if player in ("RoundEndWaiting", "RoundEnd", "WaitingForReward") or room == "PostRound":
        return "end"
    if room in ("PreWarm", "PreWarmJoined") and player in ("Entering", "Entered"):
        return "warm-up"
    if room == "RoundActive" and player == "Entered":
        return "end" if 0 <= state.get("time_left", -1) <= 3 else "mid-round"
    return None


def settled(state):
    """On the reward, or in play in a warm-up that waits for a second player: nothing more happens by itself."""
    player = state.get("player_state")
    return player == "GotReward" or (player == "Entered" and state.get("room_state") in ("PreWarm", "PreWarmJoined"))


def wants_to_play(player):
    """On the reward, or shown the start of a round that runs already, as the battle's play button is."""
    state = player.state
    return got_reward(state) or (state.get("player_state") == "Joined" and time.monotonic() - player.joined > 3)


class Player:
    """One driver process and what the soak saw of it."""

    def __init__(self, host, profile, folder, mode):
        self.profile = profile
        self.client = host.client(profile, options=["--data", str(folder), "--profile", profile])
        self.client.run(f"battle start {mode}")
        self.state = {}
        self.rounds = set()
        self.rewards = set()
        self.battles = None
        self.playing = None
        self.started = self.joined = time.monotonic()

    def look(self):
        before = self.state.get("player_state")
        self.state = self.client.state()
        if self.state.get("player_state") != "Joined":
            self.joined = time.monotonic()
        if "account" in self.state:
            battles = self.state["account"]["battles"]
            self.battles = (self.battles[0] if self.battles else battles, battles)
        room, start = self.state.get("room"), self.state.get("round_start", 0)
        if start > 0 and self.state.get("room_state") in ("StartingRound", "RoundActive", "PostRound"):
            self.rounds.add((room, start))
            if self.state.get("player_state") in ("Entered", "RoundEndWaiting", "RoundEnd", "WaitingForReward"):
                self.playing = (room, start)
        # A reward is that of the round last played: the next round's start may show before the reward goes.
        if got_reward(self.state) and before != "GotReward" and self.playing:
            self.rewards.add((*self.playing, self.state["result"]["exp_change"] > 0))
        return self.state


class Churn(unittest.TestCase):
    def test_a_player_who_asks_to_play_as_the_master_dies_plays(self):
        # B asks the master to start a round just as the master's game dies; the room service still counts the dead
        # master for some seconds, so the request is lost, and B, master itself by then, must ask again.
        with BattleHost(duration=ROUND_SECONDS, tweaks=[LOADOUT]) as host:
            a, b = host.client("a"), host.client("b")
            a.run("battle start Deathmatch")
            a.until(lambda s: s.get("player_state") == "Entered", what="warm-up")
            b.run("battle start Deathmatch")
            b.until(lambda s: s.get("player_state") == "Entering", what="the entering")
            a.kill()
            state = b.until(lambda s: s.get("player_state") == "Entered", seconds=60, what="play")
            self.assertTrue(state["master"])
            self.assertEqual(b.until(got_reward, seconds=ROUND_SECONDS + 30, what="reward")["account"]["battles"], 1)

    def test_churn(self):
        print(f"churn: seed {SEED}, {MINUTES} minutes", file=sys.stderr)
        try:
            self.soak(random.Random(SEED))
        except AssertionError as failure:
            raise AssertionError(f"seed {SEED}: {failure}") from None

    def soak(self, rng):
        mode = rng.choice(["Team", "Deathmatch"])
        with tempfile.TemporaryDirectory() as folder, BattleHost(duration=ROUND_SECONDS, tweaks=[LOADOUT]) as host:
            live, gone, killed_profiles = [], [], []
            done = {stage: 0 for stage in STAGES}
            made = 0

            def join():
                nonlocal made
                if killed_profiles and rng.random() < 0.4:
                    # A player whose game died comes back on the same device.
                    profile = killed_profiles.pop(rng.randrange(len(killed_profiles)))
                else:
                    profile, made = f"p{made:03}", made + 1
                live.append(Player(host, profile, Path(folder) / profile, mode))

            def depart(player, how):
                live.remove(player)
                gone.append((player, how))
                if how == "kill":
                    player.client.kill()
                    killed_profiles.append(player.profile)
                elif how == "exit":
                    player.client.run("battle exit")
                    player.client.until(lambda s: s.get("scene") == "lobby" and "room_state" not in s, seconds=60,
                                        what="the lobby")
                    player.client.close()
                else:
                    player.client.close()
                if how != "kill":
                    self.assertEqual(player.client.exit_code, 0, f"{player.profile} ended badly:\n"
                                     + player.client.log_tail())

            end = time.monotonic() + MINUTES * 60
            turn = 0
            while time.monotonic() < end or min(done.values()) == 0:
                self.assertLess(time.monotonic(), end + 180, f"no churn at some stage: {done}")
                while len(live) < FEWEST:
                    join()
                for player in list(live):
                    self.assertTrue(player.client.is_running(), f"{player.profile} crashed:\n"
                                    + player.client.log_tail())
                    state = player.look()
                    self.assertFalse(state.get("connection_lost"), f"{player.profile} lost its connection")
                    self.assertEqual(errors(state), [], player.profile)
                    # Nobody waits long to join or to enter.
                    if state.get("player_state") in (None, "Joining", "Joined", "Entering"):
                        self.assertLess(time.monotonic() - player.started, 90,
                                        f"{player.profile} is stuck at {state.get('player_state')}:\n"
                                        + player.client.log_tail())
                    else:
                        player.started = time.monotonic()
                    # After a reward some play again at once, others a moment later, which makes warm-ups.
                    if wants_to_play(player) and rng.random() < 0.25:
                        player.client.run("battle enter")

                stage = STAGES[turn % len(STAGES)]
                at_stage = [p for p in live if stage_of(p.state) == stage]
                if at_stage:
                    action = rng.choice(["join", "kill", "kill", "exit", "quit"] if len(live) < MOST else
                                        ["kill", "kill", "exit", "quit"])
                    if action == "join":
                        join()
                    else:
                        masters = [p for p in at_stage if p.state.get("master")]
                        victim = masters[0] if masters and rng.random() < 0.5 else rng.choice(at_stage)
                        depart(victim, action)
                    print(f"churn: {action} at {stage}", file=sys.stderr)
                    done[stage] += 1
                    turn += 1
                elif rng.random() < 0.3:
                    turn += 1
                time.sleep(rng.uniform(0.2, 1.5))

            # The churn stops; whoever is left finishes what it plays.
            deadline = time.monotonic() + ROUND_SECONDS + 120
            while not all(settled(p.look()) for p in live):
                for player in live:
                    if player.state.get("player_state") == "Joined" and wants_to_play(player):
                        player.client.run("battle enter")
                late = [(p.profile, p.state.get("room_state"), p.state.get("player_state")) for p in live
                        if not settled(p.state)]
                self.assertLess(time.monotonic(), deadline, f"stuck after the churn: {late}")
                time.sleep(1)
            for player in live:
                self.assertEqual(errors(player.state), [], player.profile)
            players = gone + [(p, "stay") for p in live]

            # A round pays each of its players once: the host's count of battles is never more than the rounds that
            # the account's clients saw, and never less than the paid rewards that they saw.
            accounts = host.accounts()
            by_profile = {}
            for player, _ in players:
                by_profile.setdefault(player.profile, []).append(player)
            for profile, processes in by_profile.items():
                ids = {p.state.get("player", {}).get("id") for p in processes} - {None}
                if not ids:
                    continue
                self.assertEqual(len(ids), 1, f"{profile} signed in as several players")
                battles = accounts[ids.pop()].get("TotalBattles", 0)
                rounds = set().union(*(p.rounds for p in processes))
                paid = {(room, start) for p in processes for room, start, is_paid in p.rewards if is_paid}
                self.assertLessEqual(battles, len(rounds), f"{profile} was paid more often than it played")
                self.assertGreaterEqual(battles, len(paid), f"{profile} saw rewards that the host did not pay")
                for p in processes:
                    # A client applies one result per round.
                    if p.battles:
                        self.assertLessEqual(p.battles[1] - p.battles[0], len(p.rounds), profile)

            for player in list(live):
                depart(player, "quit")
            # Killed players' seats go once the room service misses them; then the host has no room left.
            deadline = time.monotonic() + 90
            while host.seated():
                self.assertLess(time.monotonic(), deadline, f"rooms are left behind: {host.seated()}")
                time.sleep(1)
            print(f"churn: {len(players)} players, {done}", file=sys.stderr)
        self.assertEqual(host.exit_code, 0, "the host ended badly")


if __name__ == "__main__":
    sys.exit(unittest.main())
