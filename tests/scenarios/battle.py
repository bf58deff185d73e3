"""Battles between separate driver processes against a real host.

    with BattleHost(duration=20) as host:
        a, b = host.client("a"), host.client("b")
        a.run("battle start Deathmatch")
        ...
"""

import json
import os
import sqlite3
import subprocess
import tempfile
import time
import urllib.parse
import urllib.request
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
        self._data = root / "data"
        self._process = subprocess.Popen(command, stdout=subprocess.PIPE, text=True)
        self.port = int(self._process.stdout.readline().strip().rsplit(":", 1)[1])
        self._clients = []
        self._token = None

    def client(self, name, room_port=None, options=()):
        options = ["--server", f"127.0.0.1:{self.port}", *options]
        if room_port:
            options += ["--set", f"realtime_port={room_port}"]
        client = Client(name, options)
        self._clients.append(client)
        return client

    def accounts(self):
        """Player id to the account as the host has stored it."""
        with sqlite3.connect(f"file:{self._data / 'tarnwick.db'}?mode=ro", uri=True, timeout=30) as db:
            return {row[0]: json.loads(row[1]) for row in db.execute("SELECT id, account FROM players")}

    def api(self, endpoint, **query):
        """The data of one backend request; the host is asked as an onlooker who signs in once and never plays."""
        if endpoint != "player/auth" and not self._token:
            payload = json.dumps({"u": f"onlooker-{os.getpid()}", "v": "1"})
            self._token = self.api("player/auth", platform=3, userId="", secret="", userName="",
                                   payload=payload)["Token"]
        if endpoint != "player/auth":
            query["token"] = self._token
        text = urllib.parse.urlencode(query, quote_via=urllib.parse.quote)
        with urllib.request.urlopen(f"http://127.0.0.1:{self.port}/server/api/{endpoint}?{text}", timeout=30) as reply:
            envelope = json.loads(reply.read())
        if envelope.get("Code") != "OK":
            raise AssertionError(f"{endpoint}: {envelope}")
        data = envelope.get("Data")
        return json.loads(data) if isinstance(data, str) and data[:1] in "{[" else data

    def seated(self):
        """Mode to the rooms that the host keeps for it and the players whom it has seated in them."""
        counts = self.api("battle/rooms_state").get("State", {})
        return {mode: (count.get("RoomsCount"), count.get("PlayersCount", 0))
                for mode, count in counts.items() if count.get("RoomsCount")}

    def close(self):
        for client in self._clients:
            client.close()
        self._process.terminate()
        self.exit_code = self._process.wait(timeout=30)
        self._process.stdout.close()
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
        # TARNWICK_DRIVE_WINDOW=1 plays the scenarios in real windows on $DISPLAY, to watch them or take pictures.
        drawing = "--window" if os.environ.get("TARNWICK_DRIVE_WINDOW") == "1" else "--no-draw"
        self._process = subprocess.Popen([program, drawing, *first, *options],
                                         stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=self._log, text=True)

    @property
    def pid(self):
        return self._process.pid

    def is_running(self):
        return self._process.poll() is None

    def send(self, command):
        """Sends a command without waiting, so that many clients can run one at once; `answer` reads its reply."""
        print(command, file=self._process.stdin, flush=True)
        self._pending = command

    def answer(self, may_fail=False):
        """The reply to the command sent last; one that failed is None when `may_fail`, else an error."""
        line = self._process.stdout.readline()
        if not line:
            raise AssertionError(f"{self.name}: the driver has ended ({self._process.poll()}) during "
                                 f"{self._pending}\n{self.log_tail()}")
        answer = json.loads(line)
        if not answer.get("ok") and may_fail:
            return None
        if not answer.get("ok"):
            raise AssertionError(f"{self.name}: {self._pending}: {answer.get('error')}\n{self.log_tail()}")
        return answer

    def run(self, command):
        self.send(command)
        return self.answer()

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
        if self._log.closed:
            return "".join(self._last_log[-lines:])
        self._log.seek(0)
        return "".join(self._log.readlines()[-lines:])

    def kill(self):
        self._process.kill()
        self._process.wait(timeout=10)

    def close(self):
        """Quits the driver, or kills it when it does not quit; `exit_code` then tells how it ended."""
        if self._process.poll() is None:
            try:
                self.run("quit")
                self._process.wait(timeout=30)
            except Exception:
                self._process.kill()
                self._process.wait(timeout=10)
        self.exit_code = self._process.returncode
        self._process.stdin.close()
        self._process.stdout.close()
        if not self._log.closed:
            self._log.seek(0)
            self._last_log = self._log.readlines()
            self._log.close()


def run_all(clients, command):
    """Runs one command on every client at once, and returns their answers in order."""
    for client in clients:
        client.send(command)
    return [client.answer() for client in clients]


def until_all(clients, condition, seconds=60, what="the condition"):
    """Asks every client's state at once until each meets the condition; returns the states in order."""
    end = time.monotonic() + seconds
    while True:
        states = run_all(clients, "state")
        if all(condition(state) for state in states):
            return states
        if time.monotonic() > end:
            late = [(client.name, state) for client, state in zip(clients, states) if not condition(state)]
            name, state = late[0]
            raise AssertionError(f"{len(late)} of {len(clients)} show no {what} within {seconds} s; {name} is at "
                                 f"{state.get('room_state')}/{state.get('player_state')}; log of {name}:\n"
                                 + next(c for c in clients if c.name == name).log_tail())
        time.sleep(0.5)


def resident_kib(pid):
    """The resident memory of a process, in KiB."""
    for line in Path(f"/proc/{pid}/status").read_text().splitlines():
        if line.startswith("VmRSS:"):
            return int(line.split()[1])
    raise AssertionError(f"process {pid} has no resident memory")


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
