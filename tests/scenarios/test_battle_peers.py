"""What a peer sends on the battle's view cannot end a round, spawn avatars or wedge another client."""

import sys
import time
import unittest

from battle import BattleHost, got_reward, in_round


class BattlePeers(unittest.TestCase):
    def test_forged_and_malformed_calls_change_nothing(self):
        with BattleHost(duration=25) as host:
            a, b = host.client("a"), host.client("b")
            a.run("battle start Team")
            a.until(lambda s: s.get("player_state") == "Entered", what="warm-up")
            b.run("battle start Team")
            a.until(in_round, what="round")
            state_b = b.until(in_round, what="round")
            actor_a, actor_b = a.state()["actor"], state_b["actor"]
            a_errors = len(a.state()["errors"])

            # Calls that only the master sends, from a player who is not the master.
            b.run("battle call EndRoundRpc")
            b.run(f"battle call SpawnPlayerRPC {actor_b * 1000 + 7} skin name {actor_b}")
            b.run(f"battle call ReSpawnPlayerIfEnteredRPC 1 skin name {actor_a}")
            # The debug round end outside the debug configuration.
            b.run("battle end")
            # A team that the mode lacks, a view of somebody else, a kill of players nobody knows, wrong arguments.
            b.run("battle call PlayerJoinedRPC 0 skin name 99")
            b.run(f"battle call PlayerEnteredRPC {actor_a * 1000 + 1} skin name")
            b.run("battle call RegisterKillEventRPC 41 42 5")
            b.run("battle call RegisterTeamPointPointsRPC -1 5")
            b.run("battle call SpawnPlayerRPC nonsense")
            time.sleep(2)

            # The sender's own copy of its join call starts its entering again; the master is untouched.
            for client, states in ((a, ["Entered"]), (b, ["Entering", "Entered"])):
                state = client.state()
                self.assertEqual(state["room_state"], "RoundActive", client.name)
                self.assertIn(state["player_state"], states, client.name)
                self.assertEqual(len(state["players"]), 2, client.name)
                self.assertEqual(sorted(p["team"] for p in state["players"]), [1, 2], client.name)
            logged = a.state()["errors"][a_errors:]
            self.assertTrue(any("team 99" in line for line in logged), logged)
            self.assertTrue(any("PlayerEnteredRPC" in line for line in logged), logged)

            # Both still play the round to its end.
            for client in (a, b):
                client.until(got_reward, seconds=60, what="reward")


if __name__ == "__main__":
    sys.exit(unittest.main())
