"""The arena's objects across separate clients: an elevator ride that another client sees, a cage that a late joiner
sees where it is, two calls at once that make one ride, and a pickup that comes back after its time even when the
master who took it away has left."""

import sys
import time
import unittest

from battle import BattleHost, errors, in_round

# Foundry's west elevator: the cage's middle on the casting floor, the door to the south, the landing on the catwalk.
CAGE = (-15, 0.05, 10.75)
DOOR = (-15, 0, 7.6)
LANDING = (-15, 4.5, 13.6)
# Inside the cage when it is up, and in the call zone before the lower door.
CAGE_UP = (-15, 4.55, 10.75)
CALL_DOWN = (-15, 0, 8.8)
# A medkit on the furnace row, and a spot north of it in the open.
MEDKIT = (-12.5, 0, -11.5)
NEAR_MEDKIT = (-12.5, 0, -8.5)
RESPAWN = 25


def point(p):
    return " ".join(str(c) for c in p)


def cage(state):
    return next(e for e in state["elevators"] if abs(e["position"][0] - CAGE[0]) < 0.1)


def position_of(state, actor):
    return next(p["position"] for p in state["players"] if p["actor"] == actor and "position" in p)


def medkit(state):
    return next(p for p in state["pickups"] if p["type"] == "Med" and abs(p["position"][0] - MEDKIT[0]) < 0.1
                and abs(p["position"][2] - MEDKIT[2]) < 0.1)


class BattlePickups(unittest.TestCase):
    def test_a_ride_is_seen_by_the_other_client_and_a_pickup_outlives_its_master(self):
        with BattleHost(duration=300) as host:
            a, b = host.client("a"), host.client("b")
            a.run("battle start Team foundry")
            a.until(lambda s: s.get("player_state") == "Entered", what="warm-up")
            b.run("battle start Team foundry")
            a.until(in_round, what="round")
            state_b = b.until(in_round, what="round")
            actor_a = a.state()["actor"]
            self.assertTrue(a.state()["master"])
            self.assertEqual(len(state_b["elevators"]), 2)
            self.assertGreater(len(state_b["pickups"]), 6)

            # a walks onto the cage from its door; b sees the cage and a rise together.
            a.run(f"place {point(DOOR)}")
            time.sleep(0.5)
            a.run(f"walk {point(CAGE)}")
            riding = b.until(lambda s: cage(s)["moving"] and position_of(s, actor_a)[1] > 1.5, seconds=20,
                             what="the ride")
            self.assertEqual(cage(riding)["owner"], actor_a)
            self.assertAlmostEqual(position_of(riding, actor_a)[1], cage(riding)["position"][1], delta=0.5)
            b.until(lambda s: not cage(s)["moving"] and abs(cage(s)["position"][1] - 4.5) < 0.05, seconds=20,
                    what="the cage at the top")
            a.run(f"walk {point(LANDING)}")
            on_catwalk = b.until(lambda s: abs(position_of(s, actor_a)[1] - 4.5) < 0.1
                                 and position_of(s, actor_a)[2] > 12.5, seconds=10, what="a on the catwalk")
            self.assertFalse(cage(on_catwalk)["moving"])

            # c joins late and sees the cage up, where a left it.
            c = host.client("c")
            c.run("battle start Team foundry")
            c.until(in_round, seconds=90, what="c's round")
            up = lambda s: not cage(s)["moving"] and abs(cage(s)["position"][1] - 4.5) < 0.05
            self.assertEqual(cage(c.until(up, seconds=20, what="the cage up for c"))["owner"], actor_a)

            # a steps into the cage up top as b calls it from below: one client drives the one ride down, and
            # everybody sees a come down with it.
            a.send(f"place {point(CAGE_UP)}")
            b.send(f"place {point(CALL_DOWN)}")
            a.answer(), b.answer()
            down = lambda s: not cage(s)["moving"] and abs(cage(s)["position"][1]) < 0.1
            ends = [client.until(down, seconds=20, what="the cage down") for client in (a, b, c)]
            self.assertEqual(sum(cage(state)["driven"] for state in ends), 2)  # a's first ride, and this one
            self.assertEqual(len({cage(state)["owner"] for state in ends}), 1)
            for client in (b, c):
                client.until(lambda s: position_of(s, actor_a)[1] < 0.2, seconds=10, what="a down with the cage")
            c.close()

            # b, hurt, takes the medkit; the master takes it away for everybody.
            b.run(f"place {point(NEAR_MEDKIT)}")
            own = b.state()["actor"]
            health = next(p for p in b.state()["players"] if p["actor"] == own)["health"]
            self.assertEqual(b.run("hurt 30")["health"], health - 30)
            time.sleep(0.5)
            self.assertTrue(medkit(b.state())["available"])
            b.run(f"walk {point(MEDKIT)}")
            b.until(lambda s: not medkit(s)["available"] and not medkit(s)["shown"], seconds=5, what="the take")
            taken = time.monotonic()
            a.until(lambda s: not medkit(s)["available"], seconds=5, what="the take on the master")
            b.until(lambda s: next(p for p in s["players"] if p["actor"] == own)["health"] == health,
                    seconds=5, what="the heal")
            b.run(f"walk {point(NEAR_MEDKIT)}")

            # The master drops out of the room; b takes over once it has gone silent, and brings the medkit back in time, not before.
            a.kill()
            b.until(lambda s: s["master"], seconds=20, what="the hand-over")
            time.sleep(max(0.0, RESPAWN - 3 - (time.monotonic() - taken)))
            self.assertFalse(medkit(b.state())["available"])
            b.until(lambda s: medkit(s)["available"] and medkit(s)["shown"], seconds=10, what="the medkit's return")
            self.assertAlmostEqual(time.monotonic() - taken, RESPAWN, delta=2.5)
            self.assertEqual(errors(b.state()), [])


if __name__ == "__main__":
    sys.exit(unittest.main())
