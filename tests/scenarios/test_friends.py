"""Two players befriend each other and part again, by taps and typing alone, in two separate games against a real
host that is restarted on the way: what each side sees must come back after each restart."""

import json
import subprocess
import sys
import tempfile
import time
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).parent))
from battle import BUILD, Client  # noqa: E402

SCREENS = "GameController/UI/screens/"


class Host:
    """tarnwick-host on a data folder that outlives it, so that it can be stopped and started again."""

    def __init__(self, data):
        self._data = data
        self.port = 0
        self._process = None

    def start(self):
        command = [str(BUILD / "bin" / "tarnwick-host"), "--port", str(self.port), "--data", str(self._data)]
        self._process = subprocess.Popen(command, stdout=subprocess.PIPE, text=True)
        self.port = int(self._process.stdout.readline().strip().rsplit(":", 1)[1])

    def stop(self):
        self._process.terminate()
        self._process.wait(timeout=10)
        self._process.stdout.close()


class Game(Client):
    """The whole game, started as a player starts it, in a profile of its own that outlives the process."""

    def __init__(self, name, host, data):
        self.name = name
        self._log = tempfile.TemporaryFile(mode="w+")
        program = str(BUILD / "bin" / "tarnwick-drive")
        options = ["--no-draw", "--server", f"127.0.0.1:{host.port}", "--data", str(data), "--profile", name]
        self._process = subprocess.Popen([program, *options], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                         stderr=self._log, text=True)

    def close(self):
        super().close()
        self._process.stdin.close()
        self._process.stdout.close()

    def shown(self):
        """Every visible node's path below the screens, with its text or None."""
        return {node["path"].split(SCREENS, 1)[-1]: node.get("text") for node in self.run("ui")["nodes"]}

    def text(self, path):
        return self.shown().get(path)

    def wait_for(self, condition, what, seconds=30):
        end = time.monotonic() + seconds
        while not condition(self.shown()):
            if time.monotonic() > end:
                raise AssertionError(f"{self.name}: no {what} within {seconds} s; log:\n{self.log_tail()}")
            time.sleep(0.2)

    def to_lobby(self, first_time):
        if first_time:
            self.run("until Lobby/privacy/panel 60")
            self.run("tap Lobby/privacy/panel/button close")
        self.run("until Tutor/Core/close button 60")
        self.run("tap Tutor/Core/close button")
        self.run("until Lobby/bottom/friends 30")

    def lobby_badge_becomes(self, number, seconds=40):
        """The lobby's friends badge refreshes when the lobby shows again after another screen, once its last
        refresh is over: the player steps out to the leaderboards and back until it shows `number` (None: hidden)."""
        end = time.monotonic() + seconds
        while self.badge("Lobby/bottom/friends") != number:
            if time.monotonic() > end:
                raise AssertionError(f"{self.name}: the lobby's badge is not {number}; log:\n{self.log_tail()}")
            self.run("tap Lobby/bottom/leaders")
            self.run("tap Leaders/close button")
            self.run("wait 1")

    def badge(self, path):
        """A badge's number as it shows, or None while it is hidden."""
        return self.text(path + "/badge/text")

    def errors(self):
        return self.state()["errors"]


def rows(shown, kind):
    """The names shown in the rows of that kind."""
    return sorted(text for path, text in shown.items() if f"/{kind}/middle/texts/name text" in path)


class FriendsScenario(unittest.TestCase):
    def setUp(self):
        self._folder = tempfile.TemporaryDirectory()
        root = Path(self._folder.name)
        self.host = Host(root / "host")
        self.host.start()
        self.profiles = root / "profiles"
        self.games = []

    def tearDown(self):
        for game in self.games:
            game.close()
        self.host.stop()
        self._folder.cleanup()

    def start(self, name, first_time=False):
        game = Game(name, self.host, self.profiles)
        self.games.append(game)
        game.to_lobby(first_time)
        return game

    def restart_host(self):
        for game in self.games:
            game.close()
        self.games.clear()
        self.host.stop()
        self.host.start()

    def test_find_befriend_open_the_profile_and_unfriend(self):
        a, b = self.start("ann", first_time=True), self.start("bob", first_time=True)
        bob = b.state()["player"]
        ann = a.state()["player"]
        self.assertIsNone(b.badge("Lobby/bottom/friends"))

        # Ann finds Bob by his id and asks him.
        a.run("tap Lobby/bottom/friends")
        a.run("until Friends/menu/find friends")
        a.run("tap Friends/menu/find friends")
        a.run("tap search/InputField")
        a.run(f"type {bob['id']}")
        a.run("tap search/search button")
        a.wait_for(lambda shown: rows(shown, "friends_search_item") == [bob["name"]], "search result of Bob")
        a.run("tap friends_search_item/buttons/invite button")
        a.wait_for(lambda shown: any(p.endswith("friends_search_item/buttons/sent label") for p in shown),
                   "sent label")

        # Bob's lobby counts the request once it refreshes, and so does his friends menu; he accepts.
        b.lobby_badge_becomes("1")
        b.run("tap Lobby/bottom/friends")
        b.wait_for(lambda shown: shown.get("Friends/menu/invites/badge/text") == "1", "invites badge 1")
        b.run("tap Friends/menu/invites")
        b.wait_for(lambda shown: rows(shown, "friends_invite_item") == [ann["name"]], "Ann's request")
        b.run("tap friends_invite_item/buttons/accept button")
        b.wait_for(lambda shown: not rows(shown, "friends_invite_item")
                   and "Friends/menu/invites/badge/text" not in shown, "the request gone")
        b.run("tap Friends/menu/friends")
        b.wait_for(lambda shown: rows(shown, "friends_item") == [ann["name"]], "Ann among Bob's friends")
        b.run("tap Friends/close button")
        b.lobby_badge_becomes(None)
        self.assertEqual(a.errors() + b.errors(), [])

        # After a restart both are still friends; Ann opens Bob's profile and ends it.
        self.restart_host()
        a, b = self.start("ann"), self.start("bob")
        self.assertIsNone(b.badge("Lobby/bottom/friends"))
        a.run("tap Lobby/bottom/friends")
        a.wait_for(lambda shown: rows(shown, "friends_item") == [bob["name"]], "Bob among Ann's friends")
        a.run("tap friends_item/middle/texts/name text")
        a.wait_for(lambda shown: shown.get("Friends/friends profile/name text") == bob["name"], "Bob's profile")
        shown = a.shown()
        self.assertEqual(shown.get("Friends/friends profile/id text"), f"ID: {bob['id']}")
        self.assertIn("Friends/friends profile/stage/model", shown)
        self.assertNotIn("Friends/friends profile/left buttons/friend button", shown)
        a.run("tap Friends/friends profile/unfriend button")
        a.wait_for(lambda shown: "Friends/friends profile/left buttons/friend button" in shown
                   and "Friends/friends profile/unfriend button" not in shown, "the profile of a stranger")
        a.run("tap Friends/friends profile/return button")
        a.wait_for(lambda shown: "Friends/page area/friends/no friends text" in shown, "no friends")
        b.run("tap Lobby/bottom/friends")
        b.wait_for(lambda shown: "Friends/page area/friends/no friends text" in shown, "no friends for Bob")
        self.assertEqual(a.errors() + b.errors(), [])

        # And that too stays after another restart.
        self.restart_host()
        a, b = self.start("ann"), self.start("bob")
        for game in (a, b):
            game.run("tap Lobby/bottom/friends")
            game.wait_for(lambda shown: "Friends/page area/friends/no friends text" in shown, "no friends")
            self.assertEqual(rows(game.shown(), "friends_item"), [])
            game.run("tap Friends/menu/invites")
            game.wait_for(lambda shown: shown.get("Friends/page area/invites/header") is not None, "the invites page")
            self.assertEqual(rows(game.shown(), "friends_invite_item"), [])
            self.assertEqual(game.errors(), [])


if __name__ == "__main__":
    unittest.main()
