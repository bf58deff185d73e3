"""Battles between separate driver processes against a real host.

    with BattleHost(duration=20) as host:
        a, b = host.client("a"), host.client("b")
        a.run("battle start Deathmatch")
        ...
"""

import json
import os
import subprocess
import tempfile
import time
from pathlib import Path

BUILD = Path(os.environ["TARNWICK_BUILD"])
# The localisation table is not part of the compiled content yet; an empty one lets start-up finish.
EMPTY_TABLE = bytes([0x0A, 0x0B, 0x01, 0x01])
# Without weapon models among the compiled bundles, players start with a skin alone and nothing to preload.
LOADOUT = 'rules.start.items={"skin_vesko": 1}'


class BattleHost:
    def __init__(self, duration=20, tweaks=()):
        self._folder = tempfile.TemporaryDirectory()
        root = Path(self._folder.name)
        (root / "extra").mkdir()
        (root / "extra" / "localization.amf").write_bytes(EMPTY_TABLE)
        command = [str(BUILD / "bin" / "tarnwick-host"), "--port", "0", "--data", str(root / "data"),
                   "--content", str(root / "extra"), "--content", str(BUILD / "content"),
                   "--tweak", f"mode.*.duration={duration}", "--tweak", LOADOUT]
        for tweak in tweaks:
            command += ["--tweak", tweak]
        self._process = subprocess.Popen(command, stdout=subprocess.PIPE, text=True)
        self.port = int(self._process.stdout.readline().strip().rsplit(":", 1)[1])
        self._clients = []

    def client(self, name, room_port=None, options=()):
        options = ["--server", f"127.0.0.1:{self.port}", *options]
        if room_port:
            options += ["--set", f"realtime_port={room_port}"]
        client = Client(name, options)
        self._clients.append(client)
        return client

    def close(self):
        for client in self._clients:
            client.close()
        self._process.terminate()
        self._process.wait(timeout=10)
        self._folder.cleanup()

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.close()


class Client:
    """One tarnwick-drive process; each command answers one JSON line."""

    def __init__(self, name, options, scene="empty"):
        """`scene` None starts the game itself, as a player does."""
        self.name = name
        self._log = tempfile.TemporaryFile(mode="w+")
        program = str(BUILD / "bin" / "tarnwick-drive")
        first = ["--scene", scene] if scene else []
        self._process = subprocess.Popen([program, "--no-draw", *first, *options],
                                         stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=self._log, text=True)

    def run(self, command):
        self.send(command)
        return self.answer(command)

    def send(self, command):
        """Half of run: several clients can be given their commands before any of them answers."""
        print(command, file=self._process.stdin, flush=True)

    def answer(self, command):
        answer = json.loads(self._process.stdout.readline())
        if not answer.get("ok"):
            raise AssertionError(f"{self.name}: {command}: {answer.get('error')}\n{self.log_tail()}")
        return answer

    def state(self):
        return self.run("state")

    def until(self, condition, seconds=60, what="the condition"):
        end = time.monotonic() + seconds
        while True:
            state = self.state()
            if condition(state):
                return state
            if time.monotonic() > end:
                raise AssertionError(f"{self.name}: no {what} within {seconds} s; last state {state}; log:\n"
                                     + self.log_tail())
            time.sleep(0.25)

    def log_tail(self, lines=30):
        self._log.seek(0)
        return "".join(self._log.readlines()[-lines:])

    def kill(self):
        self._process.kill()
        self._process.wait(timeout=10)

    def close(self):
        if self._process.poll() is None:
            try:
                self.run("quit")
                self._process.wait(timeout=10)
            except Exception:
                self._process.kill()
                self._process.wait(timeout=10)
        self._process.stdin.close()
        self._process.stdout.close()
        self._log.close()


def in_round(state):
    return state.get("room_state") == "RoundActive" and state.get("player_state") == "Entered"


def got_reward(state):
    return state.get("player_state") == "GotReward" and "result" in state


def records(state):
    """Actor to (kills, deaths, scores) as this client sees them."""
    return {p["actor"]: (p["kills"], p["deaths"], p["scores"]) for p in state.get("players", [])}


def errors(state):
    """Logged errors other than those that the run provokes on purpose."""
    return [e for e in state["errors"] if "Not found" not in e]
