"""CapturePoint (on Citadel) and CaptureFlag (on Gull Harbour) rounds between separate clients, played through to the
reward. In each, the master is killed in the middle of the round and the next one carries on; every remaining client
agrees on the objectives, the team points and the records."""

import sys
import time
import unittest

from battle import BattleHost, errors, got_reward, in_round, records

# Team 1 holds its point for a few seconds before the other team takes it; the other team then wins well before the
# clock runs out.
VICTORY_POINTS = 200
POINT_ROUND_SECONDS = 150
FLAG_ROUND_SECONDS = 90
# The middle of Gull Harbour's square, on the ground and far from both flag bases (at x = -37.5 and 37.5, z = -1).
SQUARE = "0 0.1 -2"


def on_square(position):
    x, _, z = position
    return abs(x) + abs(z + 2) < 1.5


def warmed_up(state):
    return state.get("player_state") == "Entered" and state.get("room_state") in ("PreWarm", "PreWarmJoined")


def objective(state, kind, index):
    return state[kind][index]


def team_points(state):
    return {team["id"]: team["victory_points"] for team in state["teams"]}


class Objectives(unittest.TestCase):
    def join(self, host, mode, map_id, names):
        """The first client is the master; the others join its warm-up and the round starts."""
        clients = [host.client(name) for name in names]
        clients[0].run(f"battle start {mode} {map_id}")
        self.assertTrue(clients[0].until(warmed_up, what="warm-up")["master"])
        for client in clients[1:]:
            client.run(f"battle start {mode} {map_id}")
            client.until(lambda s: s.get("player_state") in ("Entered", "Joined"), what="its entering")
        actors = [client.until(in_round, seconds=90, what="round")["actor"] for client in clients]
        known = lambda s: len(s["players"]) == len(clients) and all(p["team"] in (1, 2) for p in s["players"])
        teams = {p["actor"]: p["team"] for p in clients[0].until(known, what="every team")["players"]}
        return clients, actors, teams

    def agree(self, clients, condition, what):
        return [client.until(condition, seconds=40, what=what) for client in clients]

    def kill_master(self, master, others):
        master.kill()
        states = [client.until(lambda s: len(s["players"]) == len(others), what="the master's leaving")
                  for client in others]
        self.assertEqual(sum(state["master"] for state in states), 1)
        return next(client for client, state in zip(others, states) if state["master"])

    def finish(self, clients):
        ends = [client.until(got_reward, seconds=POINT_ROUND_SECONDS + 30, what="reward") for client in clients]
        for state in ends:
            self.assertEqual(state["account"]["battles"], 1)
            self.assertGreater(state["result"]["money_change"], 0)
            self.assertEqual(errors(state), [])
        for state in ends[1:]:
            self.assertEqual(records(state), records(ends[0]))
            self.assertEqual(team_points(state), team_points(ends[0]))
        return ends

    def test_capture_point_round(self):
        tweaks = [f"constants.CapturePointVictoryPoints.value={VICTORY_POINTS}"]
        with BattleHost(duration=POINT_ROUND_SECONDS, tweaks=tweaks) as host:
            (a, b, c), (actor_a, actor_b, actor_c), teams = self.join(host, "CapturePoint", "citadel", "abc")
            started = time.monotonic()
            self.assertEqual([teams[actor_a], teams[actor_b], teams[actor_c]], [1, 2, 1])
            for state in (a.state(), b.state(), c.state()):
                self.assertEqual(len(state["points"]), 3)

            # C captures the first point alone for team 1, in about 5 s.
            c.run("objective goto point 0")
            held = lambda s: objective(s, "points", 0)["state"] == "Captured" and objective(s, "points", 0)["team"] == 1
            self.agree([a, b, c], held, "team 1's capture")
            self.assertEqual(records(c.until(lambda s: records(s)[actor_c][2] == 100, what="the capture's score"))
                             [actor_c][2], 100)

            # The master goes; the next one keeps counting team 1's income.
            new_master = self.kill_master(a, [b, c])
            self.assertIs(new_master, b)
            before = team_points(b.state())[1]
            b.until(lambda s: team_points(s)[1] >= before + 16, what="income under the new master")

            # B joins C on the point: one against one holds it for its holder.
            b.run("objective goto point 0 0.5 0.5")
            b.until(lambda s: actor_b in objective(s, "points", 0)["scanned"], what="B on the point")
            time.sleep(3)
            for state in (b.state(), c.state()):
                point = objective(state, "points", 0)
                self.assertEqual((point["state"], point["team"], point["health"]), ("Captured", 1, 1.0))
                self.assertEqual(sorted(point["scanned"]), sorted([actor_b, actor_c]))

            # C leaves: B drains the point and takes it for team 2, a recapture.
            c.run("objective leave")
            taken = lambda s: objective(s, "points", 0)["state"] == "Captured" and objective(s, "points", 0)["team"] == 2
            self.agree([b, c], taken, "team 2's recapture")
            state = b.until(lambda s: records(s)[actor_b][2] == 110, what="the recapture's score")
            self.assertEqual(objective(state, "points", 0)["captures"], 2)

            # Team 2 passes the victory points long before the clock runs out.
            ends = self.finish([b, c])
            self.assertLess(time.monotonic() - started, POINT_ROUND_SECONDS - 30)
            points = team_points(ends[0])
            self.assertGreater(points[2], VICTORY_POINTS)
            self.assertLess(points[1], VICTORY_POINTS)
            self.assertEqual(records(ends[0])[actor_c][2], 100)
            self.assertEqual(records(ends[0])[actor_b][2], 110)

    def test_capture_flag_round(self):
        with BattleHost(duration=FLAG_ROUND_SECONDS) as host:
            clients, actors, teams = self.join(host, "CaptureFlag", "harbour", "abcd")
            a, b, c, d = clients
            actor_a, actor_b, actor_c, actor_d = actors
            self.assertEqual([teams[actor] for actor in actors], [1, 2, 1, 2])
            for state in (client.state() for client in clients):
                self.assertEqual([flag["team"] for flag in state["flags"]], [1, 2])

            def flag(index, status, carrier=0):
                return lambda s: (objective(s, "flags", index)["state"], objective(s, "flags", index)["carrier"]) == (
                    status, carrier)

            def carried_on_square(index, carrier):
                # The carrier and the flag, as this client sees them; the master drops a flag where it last saw its
                # carrier, so a carrier who dies or leaves before the others have seen the move drops it elsewhere.
                return lambda s: (on_square(objective(s, "flags", index)["position"])
                                  and on_square(next(p["position"] for p in s["players"] if p["actor"] == carrier)))

            # B takes team 1's flag and runs to the square with it.
            b.run("objective goto flag 0")
            self.agree(clients, flag(0, "Player", actor_b), "B's take")
            b.run(f"place {SQUARE}")
            self.agree(clients, carried_on_square(0, actor_b), "the flag on B's back")

            # C kills B: the flag drops where B fell, and C, of the flag's team, returns it.
            b.run(f"battle die {actor_c}")
            dropped = self.agree(clients, flag(0, "Dropped"), "the drop")
            for state in dropped:
                self.assertTrue(on_square(objective(state, "flags", 0)["position"]), state["flags"])
            c.run(f"place {SQUARE}")
            self.agree(clients, flag(0, "Base"), "C's return")
            c.until(lambda s: records(s)[actor_c][2] == 50, what="the return's score")

            # B lives again and takes the flag once more; the master is killed while B carries it.
            b.run("battle respawn")
            b.run("objective goto flag 0")
            self.agree(clients, flag(0, "Player", actor_b), "B's second take")
            self.assertIs(self.kill_master(a, [b, c, d]), b)
            self.agree([b, c, d], flag(0, "Player", actor_b), "the carry under the new master")

            # B brings it to team 2's pedestal: one capture, however long B stands there.
            b.run("objective goto pedestal 1")
            self.agree([b, c, d], flag(0, "Base"), "the capture")
            time.sleep(2)
            for state in (client.state() for client in (b, c, d)):
                self.assertEqual(team_points(state), {1: 0, 2: 1})
            self.assertEqual(records(b.state())[actor_b][2], 100)

            # C takes team 2's flag and leaves the room with it: it drops, and D returns it.
            c.run("objective goto flag 1")
            self.agree([b, c, d], flag(1, "Player", actor_c), "C's take")
            c.run(f"place {SQUARE}")
            self.agree([b, c, d], carried_on_square(1, actor_c), "the flag on C's back")
            c.close()
            # The leaver's flag lies where C stood, and D, of the flag's team, returns it.
            released = self.agree([b, d], flag(1, "Dropped"), "the leaver's flag dropped")
            for state in released:
                self.assertTrue(on_square(objective(state, "flags", 1)["position"]), state["flags"])
            d.run(f"place {SQUARE}")
            self.agree([b, d], flag(1, "Base"), "D's return")
            d.until(lambda s: records(s)[actor_d][2] == 50, what="D's return score")

            ends = self.finish([b, d])
            self.assertEqual(team_points(ends[0]), {1: 0, 2: 1})


if __name__ == "__main__":
    sys.exit(unittest.main())
