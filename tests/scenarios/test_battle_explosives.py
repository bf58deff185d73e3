"""Rockets, grenades and medkits between three players: the others see them fly and burst, blasts hurt by distance,
one blast kills two, and what was used is gone from the accounts."""

import math
import sys
import time
import unittest

from battle import BattleHost, got_reward, in_round

# A launcher, powder kegs with a long fuse, so that the test can gather the victims round one, and bandages.
LOADOUT = 'rules.start.items={"skin_vesko": 1, "he_4": 1, "gr_3_1": 3, "co_medkit_1": 3}'
LONG_FUSE = "item.gr_3_1.features.FD=4"
ROCKET_DAMAGE, ROCKET_RADIUS = 80, 3.5
BANDAGE = 30
# The western spawn row of Gull Harbour, open ground along z.
SHOOTER, NEAR, FAR = (-47.5, 0, -6.2), (-47.5, 0, 1.6), (-46.0, 0, 1.6)


def blast_damage(distance, radius, damage):
    share = 1 - max(0.0, distance - 0.5) / radius
    return math.ceil(damage * min(1.0, max(0.0, share)))


def health(state, actor):
    return next(p["health"] for p in state["players"] if p["actor"] == actor)


def record(state, actor):
    return next(p for p in state["players"] if p["actor"] == actor)


def sightings(state, kind, owner):
    """What this client saw of the rockets or grenades of that actor, whose views are numbered after it."""
    return [s for s in state["explosives"] if s["kind"] == kind and s["view"] // 1000 == owner]


class BattleExplosives(unittest.TestCase):
    def test_rockets_grenades_and_medkits(self):
        with BattleHost(duration=45, tweaks=[LOADOUT, LONG_FUSE]) as host:
            a, b, c = host.client("a"), host.client("b"), host.client("c")
            a.run("battle start Deathmatch")
            a.until(lambda s: s.get("player_state") == "Entered", what="warm-up")
            b.run("battle start Deathmatch")
            c.run("battle start Deathmatch")
            actors = {}
            for client in (a, b, c):
                state = client.until(lambda s: in_round(s) and len(s["players"]) == 3, what="round of three")
                actors[client.name] = state["actor"]
                self.assertEqual(state["consumables"], {"grenades": 3, "medkits": 3}, client.name)
                client.run("explosives watch")
            shooter, near, far = actors["a"], actors["b"], actors["c"]
            for client, spot in ((a, SHOOTER), (b, NEAR), (c, FAR)):
                client.run("place {} {} {}".format(*spot))
            a.until(lambda s: all(math.dist(record(s, actor).get("position", (99, 99, 99)), spot) < 0.05
                                  for actor, spot in ((near, NEAR), (far, FAR))), what="the others in place")

            # A rocket into the ground short of both others: the farther one is hurt less.
            self.assertTrue(a.run("fire -47.5 0 0.4")["fired"])
            seen = b.until(lambda s: any(r["exploded"] for r in sightings(s, "rocket", shooter)), what="a rocket")
            rocket_b = sightings(seen, "rocket", shooter)[0]
            rocket_a = a.until(lambda s: sightings(s, "rocket", shooter), what="its own rocket")
            blast = sightings(rocket_a, "rocket", shooter)[0]["last"]
            seen_by = f"A saw {sightings(rocket_a, 'rocket', shooter)[0]}, B saw {rocket_b}"
            self.assertGreater(rocket_b["flown"], 3, f"B saw the rocket fly; {seen_by}")
            self.assertLess(math.dist(rocket_b["last"], blast), 0.5, f"B saw it burst where it burst; {seen_by}")
            for client, actor, spot in ((b, near, NEAR), (c, far, FAR)):
                expected = 100 - blast_damage(math.dist(blast, spot), ROCKET_RADIUS, ROCKET_DAMAGE)
                self.assertLess(expected, 100)
                state = client.until(lambda s: health(s, actor) < 100, what="the blast")
                self.assertAlmostEqual(health(state, actor), expected, delta=1, msg=client.name)
            self.assertEqual(health(a.state(), shooter), 100, "the shooter stood outside its blast")
            self.assertLess(health(b.state(), near), health(c.state(), far))

            # A medkit heals the hurt and is spent.
            hurt = health(b.state(), near)
            b.run("medkit")
            state = b.until(lambda s: health(s, near) > hurt, what="the heal")
            self.assertEqual(health(state, near), min(100, hurt + BANDAGE))
            # The count drops once the backend has heard of it.
            b.until(lambda s: s["consumables"]["medkits"] == 2, seconds=5, what="the medkit spent")
            healed = health(state, near) - hurt
            a.until(lambda s: f"OnUsedMedkitRpc: {healed}" in a.log_tail(200), seconds=5, what="the heal heard")

            # A grenade rolls to rest; the others gather round it, the thrower steps away, and one blast kills both.
            kills = record(a.state(), shooter)["kills"]
            a.run("throw -47.5 0 -2")
            resting = []

            def at_rest(state):
                thrown = sightings(state, "grenade", shooter)
                if not thrown or not thrown[-1]["fuse"]:
                    return False
                resting.append(thrown[-1]["last"])
                return len(resting) > 2 and math.dist(resting[-1], resting[-3]) < 0.01

            grenade = sightings(a.until(at_rest, seconds=4, what="the grenade at rest"), "grenade", shooter)[-1]
            self.assertFalse(grenade["exploded"], "the fuse still burns")
            a.until(lambda s: s["consumables"]["grenades"] == 2, seconds=2, what="the grenade spent")
            x, _, z = grenade["last"]
            a.run("place -44.5 0 -6.2")
            b.run(f"place {x + 0.7} 0 {z}")
            c.run(f"place {x - 0.7} 0 {z}")
            for client, actor in ((b, near), (c, far)):
                state = client.until(lambda s: health(s, actor) == 0, seconds=8, what="the grenade's blast")
                self.assertEqual(record(state, actor)["deaths"], 1, client.name)
                # The copy of a grenade bursts a little behind the thrower's own, whose blast may be heard first.
                state = client.until(lambda s: sightings(s, "grenade", shooter)[-1:] and
                                     sightings(s, "grenade", shooter)[-1]["exploded"], seconds=5, what="the burst")
                thrown = sightings(state, "grenade", shooter)
                self.assertGreater(thrown[-1]["flown"], 2, client.name)
            state = a.until(lambda s: record(s, shooter)["kills"] > kills, what="the kill")
            time.sleep(1)
            state = a.state()
            self.assertEqual(record(state, shooter)["kills"], kills + 1, "two at once are one multiple kill")
            self.assertEqual(health(state, near), 0)
            self.assertEqual(health(state, far), 0)
            self.assertEqual(record(state, shooter)["deaths"], 0)

            # What was used is gone from the accounts on the host.
            for client in (a, b, c):
                client.until(got_reward, seconds=90, what="reward")
            for client in (a, b):
                client.run("explosives reload")
            time.sleep(2)
            self.assertEqual(a.state()["consumables"], {"grenades": 2, "medkits": 3})
            self.assertEqual(b.state()["consumables"], {"grenades": 3, "medkits": 2})

    def test_a_grenade_at_ones_own_feet_is_a_death_and_no_kill(self):
        # A duel whose only kill would be A's own: A throws a keg at its feet with the G key. That is a death, and
        # neither a kill nor a step of the grenade quest that is A's only one; the duel is a draw.
        loadout = 'rules.start.items={"skin_vesko": 1, "he_4": 1, "gr_3_1": 3}'
        quests = 'rules.daily.quest_coins={"KillsGrenade": 100}'
        with BattleHost(duration=30, tweaks=[loadout, quests, "item.gr_3_1.features.DAM=400"]) as host:
            a, b = host.client("a"), host.client("b")
            a.run("battle start Duel")
            a.until(lambda s: s.get("player_state") == "Entered", what="warm-up")
            b.run("battle start Duel")
            thrower = a.until(lambda s: in_round(s) and len(s["players"]) == 2, what="round")["actor"]
            b.until(in_round, what="round")
            a.run("place {} {} {}".format(*SHOOTER))
            b.run("place {} {} {}".format(*FAR))
            a.until(lambda s: math.dist(record(s, thrower).get("position", (99, 99, 99)), SHOOTER) < 0.05,
                    what="in place")
            a.run(f"face {SHOOTER[0]} 0 {SHOOTER[2] + 0.3}")
            a.run("key G down")
            a.run("key G up")
            state = a.until(lambda s: record(s, thrower)["deaths"] == 1, seconds=10, what="the thrower's death")
            self.assertEqual(state["consumables"]["grenades"], 2)
            time.sleep(1)
            own = record(a.state(), thrower)
            self.assertEqual((own["kills"], own["scores"]), (0, 0))

            ends = [client.until(got_reward, seconds=60, what="reward") for client in (a, b)]
            users = {p["actor"]: p["user"] for p in ends[0]["players"]}
            accounts = host.accounts()
            mine, theirs = accounts[users[thrower]], accounts[next(u for n, u in users.items() if n != thrower)]
            self.assertEqual([q.get("Count", 0) for q in mine["DailyQuests"]["Items"]], [0], "the quest did not advance")
            self.assertEqual(theirs["Result"].get("TeamPosition"), 1, "B did not lose the duel")
            self.assertEqual(mine["Result"].get("ExpChange"), theirs["Result"].get("ExpChange"), "A did not win it")

    def test_on_phones_a_grenade_bursts_on_the_player_it_strikes(self):
        loadout = 'rules.start.items={"skin_vesko": 1, "he_4": 1, "gr_1_1": 3}'
        with BattleHost(duration=40, tweaks=[loadout]) as host:
            a, b = host.client("a", options=["--input", "touch"]), host.client("b")
            a.run("battle start Deathmatch")
            a.until(lambda s: s.get("player_state") == "Entered", what="warm-up")
            b.run("battle start Deathmatch")
            shooter = a.until(in_round, what="round")["actor"]
            target = b.until(in_round, what="round")["actor"]
            for client in (a, b):
                client.run("explosives watch")
            # In line with the throwing hand, which is a little right of the eye.
            a.run("place -47.5 0 -6.2")
            b.run("place -47.13 0 -2.5")
            a.until(lambda s: math.dist(record(s, target).get("position", (99, 99, 99)), (-47.13, 0, -2.5)) < 0.05,
                    what="the target in place")
            a.run("throw -47.13 1 -2.5")
            for client in (a, b):
                state = client.until(lambda s: any(g["exploded"] for g in sightings(s, "grenade", shooter)),
                                     seconds=5, what="the burst")
                grenade = sightings(state, "grenade", shooter)[-1]
                self.assertFalse(grenade["fuse"], f"{client.name}: it burst in the air, before any fuse")
                self.assertLess(math.dist(grenade["last"], (-47.13, 1, -2.5)), 1, client.name)
            b.until(lambda s: health(s, target) < 100, seconds=5, what="the hit")

    def test_launchers_and_grenades_work_in_every_mode(self):
        loadout = 'rules.start.items={"skin_vesko": 1, "he_4": 1, "gr_1_1": 3}'
        for mode in ("Team", "Deathmatch", "Duel", "CaptureFlag", "CapturePoint"):
            with self.subTest(mode=mode), BattleHost(duration=40, tweaks=[loadout]) as host:
                a, b = host.client("a"), host.client("b")
                a.run(f"battle start {mode}")
                a.until(lambda s: s.get("player_state") == "Entered", what="warm-up")
                b.run(f"battle start {mode}")
                shooter = a.until(in_round, what="round")["actor"]
                b.until(in_round, what="round")
                b.run("explosives watch")
                state = a.until(lambda s: "position" in record(s, shooter), what="the avatar")
                x, y, z = record(state, shooter)["position"]
                # Wherever it stands, the ground at its feet is there to strike.
                self.assertTrue(a.run(f"fire {x + 0.6} {y} {z + 0.6}")["fired"])
                a.run(f"throw {x} {y} {z + 1}")
                for kind in ("rocket", "grenade"):
                    b.until(lambda s: any(each["exploded"] for each in sightings(s, kind, shooter)), seconds=10,
                            what=f"a {kind} in {mode}")


if __name__ == "__main__":
    sys.exit(unittest.main())
