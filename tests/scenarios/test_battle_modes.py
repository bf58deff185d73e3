"""Each of Team, Deathmatch and Duel plays a short round to its reward, and every client agrees on the kills, the
scores and the winner. In Team a third player joins while the round runs. A duel whose master is slow to be heard
makes two joins overlap: the second player chooses its team before the first one's team reaches it."""

import sys
import unittest

from battle import BattleHost, errors, got_reward, in_round, records
from lossy import LossyProxy

ROUND_SECONDS = 20


def record_of(state, actor):
    return next(p for p in state["players"] if p["actor"] == actor)


def warmed_up(state):
    return state.get("player_state") == "Entered" and state.get("room_state") in ("PreWarm", "PreWarmJoined")


class BattleModes(unittest.TestCase):
    def play(self, mode, third_joins=False):
        with BattleHost(duration=ROUND_SECONDS) as host:
            a, b = host.client("a"), host.client("b")
            a.run(f"battle start {mode}")
            self.assertTrue(a.until(warmed_up, what="warm-up")["master"])
            b.run(f"battle start {mode}")
            first = [a.until(in_round, what="round"), b.until(in_round, what="round")]
            actor_a, actor_b = first[0]["actor"], first[1]["actor"]
            self.assertNotEqual(actor_a, actor_b)
            self.assertFalse(first[1]["master"])

            # B kills A, then A kills B with a headshot: each side plays its half of the kill.
            b.run(f"battle kill {actor_a}")
            a.run(f"battle die {actor_b}")
            a.run("battle respawn")
            a.run(f"battle kill {actor_b} headshot")
            b.run(f"battle die {actor_a}")
            clients = [a, b]
            if third_joins:
                # A newcomer joins the team whose scores are lower when the teams are as large: it must find A's
                # head shot in the room, as B does, for team 2 to be the lower one.
                b.until(lambda s: records(s).get(actor_a, (0, 0, 0))[2] == 130, what="A's scores in the room")
                c = host.client("c")
                c.run(f"battle start {mode}")
                actor_c = c.until(in_round, what="round")["actor"]
                c.run(f"battle kill {actor_a}")
                a.run(f"battle die {actor_c}")
                clients.append(c)

            ends = [client.until(got_reward, seconds=ROUND_SECONDS + 30, what="reward") for client in clients]
            seen = [records(state) for state in ends]
            for view in seen[1:]:
                self.assertEqual(view, seen[0])
            self.assertEqual(seen[0][actor_a][:2], (1, 2 if third_joins else 1))
            self.assertEqual(seen[0][actor_b], (1, 1, 100))
            self.assertEqual(seen[0][actor_a][2], 130)
            if third_joins:
                self.assertEqual(seen[0][actor_c][:2], (1, 0))
            if mode in ("Team", "Duel"):
                teams = [state["teams"] for state in ends]
                for view in teams[1:]:
                    self.assertEqual(view, teams[0])
                points = {team["id"]: team["victory_points"] for team in teams[0]}
                self.assertEqual(sum(points.values()), len(clients))
            for state in ends:
                self.assertEqual(state["account"]["battles"], 1)
                self.assertEqual(state["account"]["money"], state["result"]["money"])
                self.assertGreater(state["result"]["money_change"], 0)
                self.assertEqual(errors(state), [])
            return ends

    def test_deathmatch(self):
        self.play("Deathmatch")

    def test_a_new_round_follows_the_reward(self):
        with BattleHost(duration=ROUND_SECONDS) as host:
            a, b = host.client("a"), host.client("b")
            a.run("battle start Deathmatch")
            a.until(warmed_up, what="warm-up")
            b.run("battle start Deathmatch")
            for client in (a, b):
                client.until(got_reward, seconds=ROUND_SECONDS + 40, what="reward")
            # The first to play again starts a warm-up, the second the next round; the records start from zero.
            b.run("battle enter")
            self.assertEqual(b.until(warmed_up, what="warm-up")["room_state"], "PreWarm")
            a.run("battle enter")
            for client in (a, b):
                state = client.until(in_round, what="second round")
                self.assertTrue(all(p["kills"] == 0 for p in state["players"]))

    def test_who_sits_a_round_out_is_neither_paid_nor_counted_for_it(self):
        # B kills A and C in the first round and stays on his reward while they play the second, in which A kills C.
        # B's kills and scores of the first must not follow him into the second: he is not paid for it, A wins it,
        # and in Team B's kills count for neither side.
        for mode in ("Deathmatch", "Team"):
            with self.subTest(mode=mode), BattleHost(duration=ROUND_SECONDS) as host:
                a, b, c = host.client("a"), host.client("b"), host.client("c")
                a.run(f"battle start {mode}")
                a.until(warmed_up, what="warm-up")
                b.run(f"battle start {mode}")
                c.run(f"battle start {mode}")
                first = [client.until(lambda s: in_round(s) and len(s["players"]) == 3, what="round of three")
                         for client in (a, b, c)]
                actor = {client.name: state["actor"] for client, state in zip((a, b, c), first)}
                for victim in (a, c):
                    b.run(f"battle kill {actor[victim.name]}")
                    victim.run(f"battle die {actor['b']}")
                    victim.run("battle respawn")
                ends = [client.until(got_reward, seconds=ROUND_SECONDS + 30, what="reward") for client in (a, b, c)]
                users = {p["actor"]: p["user"] for p in ends[0]["players"]}
                pay = lambda account: {key: account.get(key) for key in ("TotalBattles", "Exp", "Money1",
                                                                         "ResultRoundId")}
                paid = host.accounts()[users[actor["b"]]]
                self.assertEqual(paid["TotalBattles"], 1)
                self.assertEqual(paid["Result"].get("TeamPosition"), 1, "B won the first round")
                paid = pay(paid)

                for client in (a, c):
                    client.run("battle enter")
                second = [client.until(lambda s: in_round(s) and s["round_start"] != first[0]["round_start"],
                                       what="second round") for client in (a, c)]
                a.run(f"battle kill {actor['c']}")
                c.run(f"battle die {actor['a']}")
                ends = [client.until(lambda s: got_reward(s) and s["round_start"] == second[0]["round_start"],
                                     seconds=ROUND_SECONDS + 30, what="second reward") for client in (a, c)]
                sat_out = b.until(lambda s: s["player_state"] == "GotReward" and
                                  s["round_start"] == second[0]["round_start"], seconds=30, what="B's end of it")

                accounts = host.accounts()
                self.assertEqual(pay(accounts[users[actor["b"]]]), paid, "B was paid for a round he never entered")
                self.assertEqual(sat_out["account"]["battles"], 1, "B's battles are the host's")
                for client in (a, c):
                    self.assertEqual(accounts[users[actor[client.name]]]["TotalBattles"], 2, client.name)
                self.assertEqual(accounts[users[actor["a"]]]["Result"].get("TeamPosition"), 1, "A won the second")
                if mode == "Team":
                    own = record_of(ends[0], actor["a"])["team"]
                    points = {team["id"]: team["victory_points"] for team in ends[0]["teams"]}
                    self.assertEqual(points, {own: 1, 3 - own: 0})
                for state in ends:
                    self.assertEqual(errors(state), [])

    def test_duel(self):
        ends = self.play("Duel")
        # One of each team, and the two tied on kills.
        self.assertEqual(sorted(p["team"] for p in ends[0]["players"]), [1, 2])

    def test_duel_whose_first_player_is_heard_late(self):
        # Everything the master sends reaches the room 2 s late, and the second player joins as soon as the master's
        # battle begins: it reads the master's record before the master's team arrives and chooses team 1 too; once
        # that team arrives, the later of the two moves.
        with BattleHost(duration=ROUND_SECONDS) as host, LossyProxy(host.port, delay_ms=2000) as line:
            a, b = host.client("a", room_port=line.port), host.client("b")
            a.run("battle start Duel")
            a.until(lambda s: s.get("master"), what="the master's battle")
            b.run("battle start Duel")
            first = [client.until(in_round, seconds=90, what="round") for client in (a, b)]
            self.assertTrue(first[0]["master"])
            for client in (a, b):
                state = client.until(lambda s: len({p["team"] for p in s["players"]}) == 2, what="two teams")
                self.assertEqual({p["actor"]: p["team"] for p in state["players"]},
                                 {first[0]["actor"]: 1, first[1]["actor"]: 2})
                self.assertEqual(errors(state), [])

    def test_team_with_a_third_player_in_mid_round(self):
        ends = self.play("Team", third_joins=True)
        points = {team["id"]: team["victory_points"] for team in ends[0]["teams"]}
        teams = {p["actor"]: p["team"] for p in ends[0]["players"]}
        self.assertEqual(sorted(teams.values()), [1, 2, 2])
        self.assertEqual(points[teams[max(teams)]], 2)


if __name__ == "__main__":
    sys.exit(unittest.main())
