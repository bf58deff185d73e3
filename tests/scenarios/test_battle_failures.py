"""A battle goes on when its master dies, and a client whose room connection is cut is shown the connection panel."""

import sys
import time
import unittest

from battle import BattleHost, errors, got_reward, in_round, records
from lossy import LossyProxy

START_COINS = 1000


class BattleFailures(unittest.TestCase):
    def test_the_others_finish_a_round_whose_master_died_and_are_paid_once(self):
        with BattleHost(duration=35) as host:
            a, b, c = host.client("a"), host.client("b"), host.client("c")
            a.run("battle start Deathmatch")
            a.until(lambda s: s.get("player_state") == "Entered", what="warm-up")
            b.run("battle start Deathmatch")
            b.until(in_round, what="round")
            c.run("battle start Deathmatch")
            actor_b = b.state()["actor"]
            actor_c = c.until(in_round, what="round")["actor"]
            b.run(f"battle kill {actor_c}")
            c.run(f"battle die {actor_b}")

            a.kill()
            new_master = b.until(lambda s: s.get("master"), seconds=30, what="hand-over")
            self.assertEqual(new_master["room_state"], "RoundActive")
            self.assertFalse(c.state()["master"])

            ends = [client.until(got_reward, seconds=60, what="reward") for client in (b, c)]
            self.assertEqual(records(ends[0]), records(ends[1]))
            self.assertNotIn(a.name, [p["name"] for p in ends[0]["players"]])
            self.assertEqual(records(ends[0])[actor_b], (1, 0, 100))
            for state in ends:
                self.assertEqual(state["account"]["battles"], 1)
                self.assertEqual(state["account"]["money"], START_COINS + state["result"]["money_change"])
                self.assertGreater(state["result"]["money_change"], 0)
                self.assertEqual(errors(state), [])
            # Nothing is paid a second time afterwards.
            time.sleep(6)
            for client, end in zip((b, c), ends):
                self.assertEqual(client.state()["account"], end["account"])

    def test_a_client_whose_room_connection_is_cut_gets_the_connection_panel(self):
        with BattleHost(duration=60) as host, LossyProxy(host.port) as line:
            a, b = host.client("a"), host.client("b", room_port=line.port)
            a.run("battle start Deathmatch")
            a.until(lambda s: s.get("player_state") == "Entered", what="warm-up")
            b.run("battle start Deathmatch")
            b.until(in_round, what="round")
            self.assertFalse(b.state()["connection_lost"])
            line.cut()
            b.until(lambda s: s.get("connection_lost"), seconds=30, what="connection panel")
            # The other player keeps its round and loses the cut one's avatar.
            alone = a.until(lambda s: len(s["players"]) == 1, seconds=30, what="departure")
            self.assertEqual(alone["room_state"], "RoundActive")

    def test_a_join_that_finds_no_room_service_ends_in_the_connection_panel(self):
        with BattleHost(duration=60) as host, LossyProxy(host.port) as line:
            line.cut()
            a = host.client("a", room_port=line.port)
            a.run("battle start Deathmatch")
            state = a.until(lambda s: s.get("connection_lost"), seconds=60, what="connection panel")
            self.assertNotIn("player_state", state)


if __name__ == "__main__":
    sys.exit(unittest.main())
