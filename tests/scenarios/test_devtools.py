"""The developer tools in separate driver processes against a real host: the weapon test stand's road from a search
to a kill by a bullet and back after a restart, its kills by a rocket and by a grenade, its refusal of a number out of
bounds, typed or in its file, and the debug panel's map for the next battle."""

import json
import os
import subprocess
import tempfile
import unittest
from pathlib import Path

from battle import BUILD, BattleHost, Client


class ToolClient(Client):
    """A driver process that opens a scene of its own, with a profile folder that outlives it."""

    def __init__(self, name, options, scene, data):
        self.name = name
        self._log = tempfile.TemporaryFile(mode="w+")
        program = str(BUILD / "bin" / "tarnwick-drive")
        self._process = subprocess.Popen([program, "--no-draw", "--scene", scene, "--data", data, *options],
                                         stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=self._log, text=True)


def stand(state):
    return state.get("stand", {})


def message(client):
    """The stand's short message, while it shows."""
    return next((node.get("text") or "" for node in client.run("ui")["nodes"] if node["path"] == "ui/message"), "")


class DevTools(unittest.TestCase):
    def tool(self, host, name, scene, *options, data=None):
        """Each has a profile folder of its own unless it is given one."""
        if data is None:
            folder = tempfile.TemporaryDirectory()
            self.addCleanup(folder.cleanup)
            data = folder.name
        client = ToolClient(name, ["--server", f"127.0.0.1:{host.port}", *options], scene, data)
        self.addCleanup(client.close)
        return client

    def shoot(self, client, point, mouse_at):
        """Waits out the weapon's delay, then fires once at the point. The mouse goes from where the last tap left it
        to the crosshair, where the first click takes the cursor and the second one fires."""
        client.run("wait 1.2")
        client.run("face {} {} {}".format(*point))
        aim = next(node["rect"] for node in client.run("ui")["nodes"] if node["path"] == "ui/aim")
        centre = ((aim[0] + aim[2]) / 2, (aim[1] + aim[3]) / 2)
        # The mouse reports y downwards, and the screen counts it upwards.
        client.run(f"mouse {centre[0] - mouse_at[0]} {mouse_at[1] - centre[1]}")
        for _ in range(2):
            client.run("button 1 down")
            client.run("button 1 up")

    def free_cursor(self, client):
        """F lets the cursor go and F again lets a click on the range take it back. Escape would do too, but two
        presses of it close the game."""
        for _ in range(2):
            client.run("key F down")
            client.run("key F up")

    def pick(self, client, weapon_id):
        """Searches for the id in place of the last search and taps the one row found."""
        self.free_cursor(client)
        client.run("tap search/field")
        for _ in range(24):
            client.run("key Backspace down")
            client.run("key Backspace up")
        client.run(f"type {weapon_id}")
        client.run("wait 0.2")
        return client.run("tap rows/test weapon row")["at"]

    def choose(self, client, weapon_id):
        at = self.pick(client, weapon_id)
        state = client.until(lambda s: stand(s).get("held") == weapon_id, what=f"{weapon_id} in the hand")
        return state, at

    def edit(self, client, code, value):
        """Empties the feature's field and types the value; answers where the tap left the mouse."""
        self.free_cursor(client)
        at = client.run(f"tap rows/{code}/field")["at"]
        for _ in range(8):
            client.run("key Backspace down")
            client.run("key Backspace up")
        client.run(f"type {value}")
        return at

    def test_a_rocket_and_a_grenade_kill_dummies(self):
        with BattleHost() as host:
            client = self.tool(host, "stand", "test_stand")
            client.until(lambda s: stand(s).get("ready"), what="the stand")
            self.choose(client, "he_4")
            at = self.edit(client, "DAM", 400)
            client.until(lambda s: stand(s)["features"]["DAM"] == 400, what="the edit")

            # On the ground just beside the near dummy: the blast kills it, and the others stand beyond its reach.
            near, middle, far = stand(client.state())["dummies"]
            beside = [near["position"][0] + 0.8, near["position"][1], near["position"][2]]
            self.shoot(client, beside, at)
            dead = client.until(lambda s: stand(s)["dummies"][0]["dead"], what="a kill by a rocket")
            self.assertEqual([d["health"] for d in stand(dead)["dummies"][1:]], [100, 100])

            # A grenade chosen in the search goes into the pocket, and the launcher stays in the hand.
            self.pick(client, "gr_3_1")
            chosen = client.until(lambda s: stand(s).get("grenade") == "gr_3_1", what="the grenade in the pocket")
            self.assertEqual(stand(chosen)["held"], "he_4")
            self.edit(client, "ER", 30)
            at = self.edit(client, "DAM", 1000)

            # A click on the range leaves the field and takes the mouse; then G throws down the lane.
            aim = next(node["rect"] for node in client.run("ui")["nodes"] if node["path"] == "ui/aim")
            centre = ((aim[0] + aim[2]) / 2, (aim[1] + aim[3]) / 2)
            client.run(f"mouse {centre[0] - at[0]} {at[1] - centre[1]}")
            client.run("button 1 down")
            client.run("button 1 up")
            client.run("face {} 0 {}".format(middle["position"][0] - 1.5, middle["position"][2] - 4))
            client.run("key G down")
            client.run("key G up")
            client.until(lambda s: stand(s)["dummies"][1]["dead"] and stand(s)["dummies"][2]["dead"], seconds=10,
                         what="kills by a grenade")
            self.assertEqual(client.state()["errors"], [])

    def test_a_searched_weapons_damage_is_edited_kills_a_dummy_and_is_there_after_a_restart(self):
        with BattleHost() as host:
            profile = tempfile.TemporaryDirectory()
            self.addCleanup(profile.cleanup)
            first = self.tool(host, "stand", "test_stand", data=profile.name)
            first.until(lambda s: stand(s).get("ready"), what="the stand")
            chosen, at = self.choose(first, "pi_4")
            damage = stand(chosen)["features"]["DAM"]

            near = stand(first.state())["dummies"][0]
            chest = [near["position"][0], near["position"][1] + 1.0, near["position"][2]]
            self.shoot(first, chest, at)
            hit = first.until(lambda s: stand(s)["dummies"][0]["health"] < 100, what="a hit")
            self.assertEqual(stand(hit)["dummies"][0]["health"], 100 - int(damage))

            self.free_cursor(first)
            at = first.run("tap rows/DAM/field")["at"]
            for _ in range(len(f"{damage:g}")):
                first.run("key Backspace down")
                first.run("key Backspace up")
            first.run("type 120")
            edited = first.until(lambda s: stand(s)["features"]["DAM"] == 120, what="the edit")
            saved = json.loads(open(stand(edited)["file"]).read())
            self.assertEqual(saved["pi_4"]["DAM"], 120)

            self.shoot(first, chest, at)
            dead = first.until(lambda s: stand(s)["dummies"][0]["dead"], what="a kill")
            self.assertLessEqual(stand(dead)["dummies"][0]["health"], 0)
            first.until(lambda s: stand(s)["dummies"][0]["health"] == 100, seconds=10, what="the respawn")
            self.assertEqual(first.state()["errors"], [])
            first.close()

            again = self.tool(host, "stand again", "test_stand", data=profile.name)
            again.until(lambda s: stand(s).get("ready"), what="the stand after a restart")
            self.assertEqual(stand(self.choose(again, "pi_4")[0])["features"]["DAM"], 120)

    def test_a_pellet_count_out_of_bounds_is_refused_and_a_file_that_holds_one_still_starts_the_stand(self):
        with BattleHost() as host:
            profile = tempfile.TemporaryDirectory()
            self.addCleanup(profile.cleanup)
            first = self.tool(host, "stand", "test_stand", data=profile.name)
            first.until(lambda s: stand(s).get("ready"), what="the stand")
            chosen, at = self.choose(first, "sh_1")
            pellets = stand(chosen)["features"]["grainNum"]

            # Typed into the field: the number is refused, and the stand says why.
            at = self.edit(first, "grainNum", 50000000)
            first.run("wait 0.2")
            self.assertIn("grainNum takes", message(first))
            self.assertLessEqual(stand(first.state())["features"]["grainNum"], 100)
            file = stand(first.state())["file"]
            self.assertFalse(os.path.exists(file) and json.loads(Path(file).read_text())["sh_1"]["grainNum"] > 100)
            self.edit(first, "grainNum", int(pellets))
            first.close()

            # A file that holds it, as an earlier build wrote it: the stand starts, says so, leaves the file as it
            # is, and uses the rest of it.
            Path(file).write_text(json.dumps({"sh_1": {"grainNum": 5e7, "CAP": 4}}))
            kept = Path(file).read_text()
            again = self.tool(host, "stand again", "test_stand", data=profile.name)
            again.until(lambda s: stand(s).get("ready"), seconds=30, what="the stand with the file")
            self.assertIn("grainNum of sh_1", message(again))
            chosen, at = self.choose(again, "sh_1")
            self.assertEqual((stand(chosen)["features"]["grainNum"], stand(chosen)["features"]["CAP"]), (pellets, 4))
            near = stand(chosen)["dummies"][0]
            self.shoot(again, [near["position"][0], near["position"][1] + 1.0, near["position"][2]], at)
            again.until(lambda s: stand(s)["dummies"][0]["health"] < 100, what="a hit of the shotgun")
            self.assertEqual(Path(file).read_text(), kept)

    def test_the_debug_panel_picks_the_next_battles_map_and_is_hidden_without_the_key(self):
        with BattleHost() as host:
            plain = self.tool(host, "plain", "lobby")
            plain.until(lambda s: s.get("signed_in"), what="the sign-in")
            paths = [node["path"] for node in plain.run("ui")["nodes"]]
            self.assertFalse([path for path in paths if "/debug/" in path])

            dev = self.tool(host, "dev", "lobby", "--set", "debug=true")
            dev.until(lambda s: s.get("signed_in"), what="the sign-in")
            dev.run("until debug/fps 5")
            dev.run("tap map row/MapDropdown")
            dev.run("wait 0.3")
            dev.run("tap foundry")
            self.assertEqual(dev.state()["override_map"], "foundry")
            dev.run("battle start Deathmatch harbour")
            dev.until(lambda s: s.get("player_state") == "Entered", what="the battle")
            self.assertEqual(dev.state()["map"], "foundry")


if __name__ == "__main__":
    unittest.main()
