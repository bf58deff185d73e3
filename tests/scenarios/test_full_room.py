"""A full room in each mode for twenty: twenty clients fill one room, walk and shoot at each other by their own
input, and play a short round to its end. All twenty agree on every record and on the winner, the host pays each of
them once and as their records earn, no client logs an error, and a twenty-first player gets a room of its own."""

import math
import sys
import unittest

from battle import BattleHost, got_reward, in_round, records, run_all, until_all

PLAYERS = 20
ROUND_SECONDS = 50
# One rifle, strong enough that two head shots kill, so that the round sees kills, deaths and respawns.
LOADOUT = 'rules.start.items={"skin_vesko": 1, "av_1": 1}'
RIFLE = "item.av_1.features.DAM=40"
# What a round pays in experience (content/data/rules.json): for playing, per 100 scores up to 4000, for winning.
PLAYED_EXP, EXP_PER_100, MOST_SCORES, VICTORY_EXP = 40, 8, 4000, 50
# Ten lanes of open ground on Gull Harbour, one from each spawn point of the outer rows, 4 m long: the two players of a
# lane stand at its ends and each walks a metre towards the other and back while they shoot it out.
LANES = [((side * 47.5, 0, z), (side * 43.5, 0, z)) for side in (-1, 1) for z in (-6.2, -3.6, -1.0, 1.6, 4.2)]
STEP = 1.0
BURST = 0.25


def point(at):
    return "{:.3f} {:.3f} {:.3f}".format(*at)


def own_record(state):
    return next(p for p in state["players"] if p["actor"] == state["actor"])


def pairs(states, team_mode):
    """Indexes of the clients, two by two: in a team mode always one of each team."""
    order = sorted(range(len(states)), key=lambda n: (own_record(states[n])["team"], n) if team_mode else n)
    half = len(order) // 2
    return list(zip(order[:half], order[half:]))


def spot(lane, end, step):
    """Where the player at that end of the lane stands, `step` metres towards the other end."""
    here, there = LANES[lane][end], LANES[lane][1 - end]
    towards = (there[0] - here[0]) / 4
    return (here[0] + towards * step, here[1], here[2])


def winners(state, mode):
    """The actors whom the host should pay for a victory, from one client's final view."""
    seen = {p["actor"]: p for p in state["players"]}
    if mode == "Deathmatch":
        best = max(p["scores"] for p in seen.values())
        return {actor for actor, p in seen.items() if best > 0 and p["scores"] == best}
    points = {team["id"]: team["victory_points"] for team in state["teams"]}
    scores = {team["id"]: sum(p["scores"] for p in seen.values() if p["team"] == team["id"]) for team in state["teams"]}
    first, second = sorted(points)
    ahead = points[first] - points[second]
    if ahead == 0 and mode in ("CaptureFlag", "CapturePoint"):
        ahead = scores[first] - scores[second]
    if ahead == 0:
        return set()
    team = first if ahead > 0 else second
    return {actor for actor, p in seen.items() if p["team"] == team}


class FullRoom(unittest.TestCase):
    def play(self, mode):
        team_mode = mode != "Deathmatch"
        with BattleHost(duration=ROUND_SECONDS, tweaks=[LOADOUT, RIFLE]) as host:
            clients = [host.client(f"p{n:02}") for n in range(PLAYERS)]
            first, others = clients[0], clients[1:]
            first.run(f"battle start {mode}")
            first.until(lambda s: s.get("player_state") == "Entered", what="warm-up")
            run_all(others, f"battle start {mode}")
            full = lambda s: in_round(s) and len(s["players"]) == PLAYERS and len(s["heads"]) == PLAYERS - 1
            states = until_all(clients, full, seconds=120, what="round of twenty")
            self.assertEqual(len({s["actor"] for s in states}), PLAYERS)
            self.assertEqual(sum(s["master"] for s in states), 1)
            self.assertEqual(host.seated(), {mode: (1, PLAYERS)})
            if team_mode:
                sides = [own_record(s)["team"] for s in states]
                self.assertEqual(sorted(sides.count(team) for team in (1, 2)), [PLAYERS // 2, PLAYERS // 2])

            # A twenty-first player is seated elsewhere, alone, and the full room never hears of it.
            extra = host.client("extra")
            extra.run(f"battle start {mode}")
            alone = extra.until(lambda s: s.get("player_state") == "Entered", what="a room of its own")
            self.assertEqual(len(alone["players"]), 1)
            self.assertTrue(alone["master"])
            self.assertEqual(host.seated(), {mode: (2, PLAYERS + 1)})
            extra.close()

            # Two by two on the lanes, everyone walks and shoots at its partner by its own input until the end. A player
            # who has respawned elsewhere is brought back to its lane end.
            partners, lanes = {}, {}
            for lane, (one, other) in enumerate(pairs(states, team_mode)):
                partners[one], partners[other] = states[other]["actor"], states[one]["actor"]
                lanes[one], lanes[other] = (lane, 0), (lane, 1)
            bursts, step = 0, 0
            while True:
                states = run_all(clients, "state")
                if any(s["player_state"] != "Entered" or 0 <= s["time_left"] < 8 for s in states):
                    break
                step = STEP - step
                walking = []
                for n, (client, state) in enumerate(zip(clients, states)):
                    at = own_record(state).get("position")
                    if not state.get("alive") or not at:
                        continue
                    if math.dist(at, spot(*lanes[n], STEP - step)) > 2 * STEP:
                        client.run(f"place {point(spot(*lanes[n], STEP - step))}")
                    walking.append(client)
                    client.send(f"walk {point(spot(*lanes[n], step))}")
                for client in walking:
                    client.answer(may_fail=True)
                states = run_all(clients, "state")
                # The trigger is held for a moment with the view on the partner's head: a burst from the rifle.
                firing = [(c, s["heads"].get(str(partners[n]))) for n, (c, s) in enumerate(zip(clients, states))
                          if s.get("alive")]
                firing = [(c, head) for c, head in firing if head]
                for client, head in firing:
                    for command in (f"face {point(head)}", "button 1 down", f"wait {BURST}", "button 1 up"):
                        client.send(command)
                for client, _ in firing:
                    for _ in range(4):
                        client.answer()
                bursts += len(firing)

            ends = until_all(clients, got_reward, seconds=ROUND_SECONDS + 60, what="reward")
            # The last records may still be on their way when a reward arrives; then every view is the same.
            ends = until_all(clients, lambda s: got_reward(s) and records(s) == records(ends[0]), seconds=10,
                             what="the same records as the others")
            seen = records(ends[0])
            self.assertEqual(len(seen), PLAYERS)
            kills = sum(k for k, _, _ in seen.values())
            deaths = sum(d for _, d, _ in seen.values())
            self.assertGreater(bursts, PLAYERS)
            self.assertGreater(kills, 0, "the shots killed nobody")
            self.assertEqual(kills, deaths)
            if team_mode:
                teams = [state["teams"] for state in ends]
                for view in teams[1:]:
                    self.assertEqual(view, teams[0])
            won = winners(ends[0], mode)
            for state in ends[1:]:
                self.assertEqual(winners(state, mode), won)

            # The host paid each player once, and as the records agreed on earn.
            users = {p["actor"]: p["user"] for p in ends[0]["players"]}
            accounts = host.accounts()
            for client, state in zip(clients, ends):
                actor = state["actor"]
                scores = min(seen[actor][2], MOST_SCORES)
                expected = PLAYED_EXP + EXP_PER_100 * scores // 100 + (VICTORY_EXP if actor in won else 0)
                self.assertEqual(state["result"]["exp_change"], expected, client.name)
                account = accounts[users[actor]]
                self.assertEqual(account.get("TotalBattles"), 1, client.name)
                self.assertEqual(account["Money1"], state["account"]["money"], client.name)
                self.assertEqual(state["account"]["battles"], 1, client.name)
                self.assertEqual(state["errors"], [], client.name)
            for client in clients:
                client.close()
                self.assertEqual(client.exit_code, 0, client.name)

    def test_team(self):
        self.play("Team")

    def test_deathmatch(self):
        self.play("Deathmatch")

    def test_capture_flag(self):
        self.play("CaptureFlag")

    def test_capture_point(self):
        self.play("CapturePoint")


if __name__ == "__main__":
    sys.exit(unittest.main())
