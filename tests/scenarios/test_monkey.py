"""A monkey plays the whole game against a real host: from the lobby it touches random controls and random places and
presses the back key, in steps drawn from a seed that it prints (MONKEY_SEED repeats a run). It fails when the game
crashes or quits, when an error reaches the log, or when a storm of back presses, followed if need be by the battle's
own way out, does not bring the player back to the lobby.

    TARNWICK_BUILD=build/release python3 tests/scenarios/test_monkey.py       # the short run of the checks
    MONKEY_SEED=random MONKEY_STEPS=3000 MONKEY_SECONDS=1800 TARNWICK_BUILD=... python3 tests/scenarios/test_monkey.py
"""

import json
import os
import random
import sys
import tempfile
import time
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).parent))
from battle import BattleHost, Client  # noqa: E402

STEPS = int(os.environ.get("MONKEY_STEPS", "250"))
# Wall-clock seconds after which a run stops early, so that a busy machine still finishes in time.
BUDGET = float(os.environ.get("MONKEY_SECONDS", "45"))
# The screens at the bottom of the stack: there, as with no screen at all, a second back press within a few seconds
# quits the game, as a phone's back key does, so the monkey lets that time pass after each press that closed nothing.
BOTTOM = {"Lobby", "Battle", None}
QUIT_WAIT = 3
# Taps on controls and on random places, back presses and idle moments, by weight.
ACTIONS = {"control": 60, "place": 20, "back": 15, "idle": 5}
# The battle's way out when the back key cannot leave it.
BATTLE_EXIT = ["penalty/yes button", "end/button ok", "leave button", "pause button"]


class Monkey(Client):
    """The whole game in its own profile, driven by touch."""

    def __init__(self, host, data, rng):
        self.rng = rng
        super().__init__("monkey", ["--server", f"127.0.0.1:{host.port}", "--data", str(data), "--profile", "monkey",
                                    "--input", "touch"], scene=None)
        self.actions = []
        self.screens = set()

    def run(self, command):
        if self._process.poll() is not None:
            raise AssertionError(f"the game ended ({self._process.returncode}) before \"{command}\"; last actions "
                                 f"{self.actions[-15:]}\n{self.log_tail()}")
        print(command, file=self._process.stdin, flush=True)
        line = self._process.stdout.readline()
        if not line:
            self._process.wait(timeout=10)
            raise AssertionError(f"the game ended ({self._process.returncode}) during \"{command}\"; last actions "
                                 f"{self.actions[-15:]}\n{self.log_tail()}")
        answer = json.loads(line)
        if not answer.get("ok"):
            raise AssertionError(f"{command}: {answer.get('error')}\n{self.log_tail()}")
        return answer

    def screen(self):
        return self.state().get("screen")

    def nodes(self):
        return [node for node in self.run("ui")["nodes"] if node["rect"][2] > node["rect"][0]]

    def touch(self, x, y):
        self.run(f"touch 0 down {x:.1f} {y:.1f}")
        self.run("wait 0.05")
        self.run(f"touch 0 up {x:.1f} {y:.1f}")

    def back(self):
        before = self.screen()
        self.run("back")
        self.run("wait 0.2")
        # A press that closed nothing was the first of the two that quit.
        if before in BOTTOM or self.screen() == before:
            self.run(f"wait {QUIT_WAIT}")

    def step(self):
        action = self.rng.choices(list(ACTIONS), weights=list(ACTIONS.values()))[0]
        if action == "back":
            self.actions.append("back")
            return self.back()
        if action == "idle":
            seconds = round(self.rng.uniform(0.2, 2), 1)
            self.actions.append(f"wait {seconds}")
            return self.run(f"wait {seconds}")
        nodes = self.nodes()
        if not nodes:
            return self.run("wait 0.5")
        if action == "control":
            node = self.rng.choice(nodes)
            left, top, right, bottom = node["rect"]
            x, y = self.rng.uniform(left, right), self.rng.uniform(top, bottom)
            self.actions.append(f"touch {node['path'].rsplit('/', 2)[-2:]}")
        else:
            width = max(node["rect"][2] for node in nodes)
            height = max(node["rect"][3] for node in nodes)
            x, y = self.rng.uniform(0, width), self.rng.uniform(0, height)
            self.actions.append(f"touch {x:.0f} {y:.0f}")
        self.touch(x, y)
        self.run("wait 0.2")

    def back_to_lobby(self):
        """A storm of back presses, then the battle's own way out if a battle holds the player. True at the lobby."""
        for _ in range(20):
            screen = self.screen()
            if screen == "Lobby":
                return True
            if screen == "Battle":
                break
            if screen is None:
                # Between two scenes: a press now would arm the quit.
                self.run("wait 1")
                continue
            self.run("back")
            self.run("wait 0.3")
        deadline = time.monotonic() + 60
        shown = []
        while time.monotonic() < deadline:
            screen = self.screen()
            if screen == "Lobby":
                return True
            if screen != "Battle":
                self.back()
                continue
            shown = [node["path"] for node in self.nodes()]
            for control in BATTLE_EXIT:
                path = next((path for path in shown if path.endswith("/" + control)), None)
                if path:
                    self.actions.append(f"tap {control}")
                    self.run(f"tap {path}")
                    self.run("wait 0.5")
                    break
            else:
                self.run("wait 1")
        self.actions.append(f"shown {shown}")
        return False


class MonkeyScenario(unittest.TestCase):
    def test_random_taps_and_back_presses_never_crash_log_an_error_or_trap_the_player(self):
        seed = os.environ.get("MONKEY_SEED", "1")
        seed = random.SystemRandom().randrange(1 << 32) if seed == "random" else int(seed)
        print(f"monkey seed {seed}, {STEPS} steps at most (MONKEY_SEED={seed} repeats the run)", flush=True)
        rng = random.Random(seed)
        with BattleHost(duration=20) as host, tempfile.TemporaryDirectory() as data:
            monkey = Monkey(host, data, rng)
            try:
                monkey.run("until Lobby/privacy/panel 60")
                monkey.run("tap Lobby/privacy/panel/button close")
                monkey.run("until Tutor/Core/close button 60")
                monkey.run("tap Tutor/Core/close button")
                monkey.run("until Lobby/bottom/friends 30")
                start = time.monotonic()
                for number in range(STEPS):
                    if time.monotonic() - start > BUDGET:
                        print(f"monkey stopped after {number} steps: its time is up", flush=True)
                        break
                    monkey.step()
                    monkey.screens.add(monkey.screen())
                    if number % 25 == 24:
                        self.assertEqual(monkey.state()["errors"], [], f"seed {seed}, step {number}: "
                                         f"{monkey.actions[-15:]}\n{monkey.log_tail()}")
                print(f"monkey saw {sorted(map(str, monkey.screens))}", flush=True)
                self.assertEqual(monkey.state()["errors"], [], f"seed {seed}: {monkey.actions[-15:]}")
                self.assertTrue(monkey.back_to_lobby(),
                                f"seed {seed}: the player cannot get back to the lobby from {monkey.screen()}; "
                                f"{monkey.actions[-15:]}\n{monkey.log_tail()}")
                self.assertEqual(monkey.state()["errors"], [], f"seed {seed}: on the way back")
            finally:
                monkey.close()


if __name__ == "__main__":
    unittest.main()
