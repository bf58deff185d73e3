"""Battles over a bad line. Through a lossy line that loses and doubles a quarter of all datagrams and holds each for
250 ms +- 100 ms either way, three phones play a Deathmatch round to its end with real kills by the phones' automatic
fire, agree on every record and on the winner, and are each paid once. Over a line that loses 5 % and holds 100 ms,
another player's walk is drawn without leaps or long halts."""

import math
import statistics
import sys
import threading
import time
import unittest

from battle import BattleHost, errors, got_reward, records
from lossy import LossyProxy

# An assault rifle, whose automatic fire a phone uses while an enemy is under the crosshair.
LOADOUT = 'rules.start.items={"skin_vesko": 1, "av_1": 1}'
ROUND_SECONDS = 60
KILL_SCORES = 100
# How far apart the shooter and its target stand: close enough for a sure aim.
SPACING = 4.0
# Metres from the spot aside within which a bystander counts as there.
CLEARANCE = 1.5
# The western spawn row of Gull Harbour, open ground along z.
WALK = ((-47.5, 0, -6.0), (-47.5, 0, 1.5))
ASIDE = (-44.5, 0, -6.2)
LEGS = 6
WATCH_SECONDS = 6
# A body is shown two send intervals (50 ms each) plus the line's recent worst delay behind its owner, so one lost
# state goes unseen; a longer gap halts it and it then makes up the time at most 10 % faster. The shared clocks of both
# ends may each run up to 5 % off while they correct.
FASTEST_SHARE = 1.35
# Seconds: five states lost in a row, where one in ten is lost.
LONGEST_HALT = 0.3
# Metres: a frame that moves the body less stands still.
STILL = 1e-4


def motion(frames):
    """Figures of a body's drawn motion from the frames in which it moved: its usual speed, its fastest frame, and
    its longest halt, all by the shared clock."""
    placed = [(f["time"], f["at"]) for f in frames if "at" in f]
    steps = [(t1 - t0, math.dist(a0, a1)) for (t0, a0), (t1, a1) in zip(placed, placed[1:]) if t1 > t0]
    moving = [i for i, (_, d) in enumerate(steps) if d >= STILL]
    if not moving:
        return {"frames": len(frames), "speed": 0, "fastest": 0, "longest_halt": 0}
    steps = steps[moving[0]:moving[-1] + 1]
    halt = longest = 0.0
    for dt, d in steps:
        halt = halt + dt if d < STILL else 0.0
        longest = max(longest, halt)
    speeds = [d / dt for dt, d in steps if d >= STILL]
    return {"frames": len(steps), "frame_time": round(statistics.mean(dt for dt, _ in steps), 4),
            "speed": round(statistics.median(speeds), 3), "fastest": round(max(speeds), 3),
            "biggest_step": round(max(d for _, d in steps), 3), "longest_halt": round(longest, 3)}


def record(state, actor):
    return next(p for p in state["players"] if p["actor"] == actor)


def point(at):
    return "{:.3f} {:.3f} {:.3f}".format(*at)


def in_round_of(count):
    return lambda s: (s.get("room_state") == "RoundActive" and s.get("player_state") == "Entered"
                      and len(s["players"]) == count and s.get("alive"))


def look_up(client):
    """Looking at the sky, the phone's automatic fire finds nobody."""
    state = client.state()
    at = record(state, state["actor"]).get("position")
    if at:
        client.run(f"face {point([at[0] + 1, at[1] + 30, at[2]])}")


class BadNetwork(unittest.TestCase):
    def park(self, bystander, actor, aside):
        """Whenever the third phone is alive and not yet aside, it goes there and looks up. Players spawn and come back
        at random spawn points, one of which is where a shooter stands. Returns whether it is alive."""
        state = bystander.state()
        if state.get("alive") and math.dist(record(state, actor).get("position", aside), aside) > CLEARANCE:
            bystander.run(f"place {point(aside)}")
            look_up(bystander)
        return state.get("alive")

    def shoot_down(self, shooter, victim, victim_actor, bystander, bystander_actor, here, there, aside):
        """The victim stands `there`, the shooter `here` looking at its head until the automatic fire has killed it, as
        the victim's own client decides. The bystander stays out of the way and holds its fire."""
        self.park(bystander, bystander_actor, aside)
        victim.run(f"place {point(there)}")
        look_up(victim)
        shooter.run(f"place {point(here)}")

        def ready(state):
            # The shooter's bullets go where it sees the others, so it waits until it sees them in place; a bystander
            # who is dead comes back somewhere at random and is sent aside then.
            heads = state["heads"]
            victim_seen, bystander_seen = (heads.get(str(actor)) for actor in (victim_actor, bystander_actor))
            in_place = victim_seen and math.dist(victim_seen[::2], there[::2]) < 0.5
            aside_seen = bystander_seen and math.dist(bystander_seen[::2], aside[::2]) < CLEARANCE
            return in_place and (aside_seen or not self.park(bystander, bystander_actor, aside))

        shooter.until(ready, seconds=30, what="the target in place and the bystander out of the way")
        end = time.monotonic() + 45
        while record(victim.state(), victim_actor)["deaths"] == 0:
            self.park(bystander, bystander_actor, aside)
            if time.monotonic() > end:
                seen = shooter.state()
                view = {key: seen.get(key) for key in ("room_state", "player_state", "time_left", "alive", "heads")}
                raise AssertionError(f"the automatic fire did not kill; the shooter sees {view} and "
                                     f"{seen.get('players')}\n{shooter.log_tail()}")
            head = shooter.state()["heads"].get(str(victim_actor))
            if head:
                shooter.run(f"face {point(head)}")
            time.sleep(0.1)
        look_up(shooter)

    def until_rewarded(self, phones):
        """Waits for every phone's reward. Whoever comes back to life looks up at once, so that the automatic fire
        adds no kill of its own. Returns the phones' last states."""
        ends, alive = {}, {phone.name: True for phone in phones}
        deadline = time.monotonic() + ROUND_SECONDS + 60
        while len(ends) < len(phones):
            for phone in phones:
                state = phone.state()
                if got_reward(state):
                    ends.setdefault(phone.name, state)
                elif state.get("alive") and not alive[phone.name]:
                    look_up(phone)
                alive[phone.name] = state.get("alive")
            if time.monotonic() > deadline:
                keys = ("room_state", "player_state", "time_left", "connection_lost", "errors")
                waiting = {phone.name: {key: state.get(key) for key in keys}
                           for phone, state in ((phone, phone.state()) for phone in phones if phone.name not in ends)}
                raise AssertionError(f"no reward for all within the round; rewarded {sorted(ends)}, waiting {waiting}")
            time.sleep(0.05)
        return [ends[phone.name] for phone in phones]

    def test_a_round_with_kills_over_a_lossy_line(self):
        with BattleHost(duration=ROUND_SECONDS, tweaks=[LOADOUT]) as host, \
                LossyProxy(host.port, loss=0.25, duplicates=0.25, delay_ms=250, jitter_ms=100, seed=7) as line:
            phones = [host.client(name, room_port=line.port, options=["--input", "touch"]) for name in "abc"]
            a, b, c = phones
            a.run("battle start Deathmatch")
            a.until(lambda s: s.get("player_state") == "Entered", seconds=60, what="warm-up")
            for phone in (b, c):
                phone.run("battle start Deathmatch")
            actors = [phone.until(in_round_of(3), seconds=90, what="the round of three")["actor"] for phone in phones]
            for phone in phones:
                look_up(phone)
            actor_a, actor_b, actor_c = actors
            spawns = a.state()["spawns"]["Spawn"]

            def spots(spawn):
                at, forward = spawn["at"], spawn["forward"]
                there = [at[0] + forward[0] * SPACING, at[1], at[2] + forward[2] * SPACING]
                # The bystander waits at the spawn point farthest from both.
                aside = max((other["at"] for other in spawns), key=lambda p: min(math.dist(p, at), math.dist(p, there)))
                return at, there, aside

            # A shoots B, then C shoots A: two kills, and nobody needs to come back.
            self.shoot_down(a, b, actor_b, c, actor_c, *spots(spawns[0]))
            self.shoot_down(c, a, actor_a, b, actor_b, *spots(spawns[1 % len(spawns)]))

            ends = self.until_rewarded(phones)
            seen = [records(state) for state in ends]
            for view in seen[1:]:
                self.assertEqual(view, seen[0])
            # The two kills, each counted once on both sides; one who came back may rarely have fired before looking
            # up, but every kill has its death.
            kills, deaths = ({actor: seen[0][actor][i] for actor in actors} for i in (0, 1))
            self.assertGreaterEqual(kills[actor_a], 1)
            self.assertGreaterEqual(kills[actor_c], 1)
            self.assertGreaterEqual(deaths[actor_a], 1)
            self.assertGreaterEqual(deaths[actor_b], 1)
            self.assertEqual(sum(kills.values()), sum(deaths.values()), seen[0])
            for actor, (own_kills, _, own_scores) in seen[0].items():
                self.assertGreaterEqual(own_scores, own_kills * KILL_SCORES, actor)
            # Each reward's place follows from the records that all agree on: the winners are those with most scores.
            scores = {actor: seen[0][actor][2] for actor in actors}
            for state in ends:
                ahead = sum(other > scores[state["actor"]] for other in scores.values())
                self.assertEqual(state["result"]["team_position"], 1 + ahead, (state["actor"], scores))
            for phone, state in zip(phones, ends):
                self.assertEqual(state["account"]["battles"], 1, phone.name)
                self.assertEqual(state["account"]["money"], state["result"]["money"], phone.name)
                self.assertGreater(state["result"]["money_change"], 0, phone.name)
                self.assertEqual(errors(state), [], phone.name)
            # Nothing is paid a second time afterwards.
            time.sleep(5)
            for phone, end in zip(phones, ends):
                self.assertEqual(phone.state()["account"], end["account"], phone.name)

    def test_another_players_walk_is_drawn_smoothly(self):
        with BattleHost(duration=60) as host, \
                LossyProxy(host.port, loss=0.05, delay_ms=100, seed=11) as line:
            walker, watcher = (host.client(name, room_port=line.port) for name in ("walker", "watcher"))
            walker.run("battle start Deathmatch")
            walker.until(lambda s: s.get("player_state") == "Entered", seconds=60, what="warm-up")
            watcher.run("battle start Deathmatch")
            actor = walker.until(in_round_of(2), seconds=60, what="the round")["actor"]
            watcher.until(in_round_of(2), seconds=60, what="the round")
            # The watcher stands beside the path, out of the walker's way.
            watcher.run(f"place {point(ASIDE)}")
            walker.run(f"place {point(WALK[0])}")
            watcher.until(lambda s: math.dist(record(s, actor).get("position", (99, 99, 99)), WALK[0]) < 0.05,
                          what="the walker at the start")

            # Back and forth along open ground while the watcher notes each frame where the walker is drawn.
            walked = []
            path = " ".join(point(WALK[leg % 2 - 1]) for leg in range(LEGS))
            walk = threading.Thread(target=lambda: walked.append(walker.run(f"walk {path}")))
            walk.start()
            frames = watcher.run(f"puppet {actor} {WATCH_SECONDS}")["frames"]
            walk.join()
            self.assertTrue(walked, "the walk ended short")
            figures = motion(frames)
            print(f"puppet motion: {figures}", file=sys.stderr)
            self.assertGreater(figures["frames"], WATCH_SECONDS * 10, figures)
            self.assertGreater(figures["speed"], 3.0, figures)
            # Never guessed ahead: the body is only ever drawn on the path that the walker took.
            for frame in frames:
                self.assertIn("at", frame, "the puppet went")
                self.assertLess(abs(frame["at"][0] - WALK[0][0]), 0.3, frame)
                self.assertTrue(WALK[0][2] - 0.5 < frame["at"][2] < WALK[1][2] + 0.5, frame)
            self.assertLess(figures["fastest"], figures["speed"] * FASTEST_SHARE, figures)
            self.assertLess(figures["longest_halt"], LONGEST_HALT, figures)


if __name__ == "__main__":
    sys.exit(unittest.main())
