"""A clan's whole life between three separate clients, by taps and typing: A creates it; B finds it, asks to join and
is accepted; C is invited, declines, is invited again and accepts; A expands it and edits it; then the host restarts
and everyone still sees the same clan; A kicks C, B leaves, and A deletes it. Each side sees its badges, toasts
and notifications.

A invites C from C's profile on the friends screen. That profile hides its invite button once it has sent one, until
the game next starts and reads the pending invitations from the host: so A starts his game again before the second.
"""

import json
import subprocess
import sys
import tempfile
import time
import unittest
from pathlib import Path

from battle import BUILD, Client

NAME = 'Лисы "Lumen"'
MOTTO = "{0} <b>together</b>"
RENAMED = NAME + "II"


class ClanHost:
    """A host whose data outlives a restart on the same port."""

    def __init__(self):
        self._folder = tempfile.TemporaryDirectory()
        self.root = Path(self._folder.name)
        self.port = 0
        self._process = None
        self.start()
        self._clients = []

    def start(self):
        command = [str(BUILD / "bin" / "tarnwick-host"), "--port", str(self.port), "--data", str(self.root / "data"),
                   "--tweak", "rules.start.crystals=100"]
        self._process = subprocess.Popen(command, stdout=subprocess.PIPE, text=True)
        self.port = int(self._process.stdout.readline().strip().rsplit(":", 1)[1])

    def stop(self):
        self._process.terminate()
        self._process.wait(timeout=10)

    def client(self, name, scene="empty"):
        """`scene` None starts the whole game, as a player does, on that player's device."""
        client = Client(name, ["--server", f"127.0.0.1:{self.port}", "--data", str(self.root / name)], scene)
        self._clients.append(client)
        return client

    def close(self):
        for client in self._clients:
            client.close()
        self.stop()
        self._folder.cleanup()

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.close()


def has_node(client, path, seconds=20):
    try:
        client.run(f"until {path} {seconds}")
        return True
    except AssertionError:
        return False


def dismiss_popups(client, seconds=4):
    """Closes whatever the lobby shows over itself until it is on top, and returns the popups' texts."""
    texts = []
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        state = client.state()
        if state["popup"] is not None:
            texts.append(state["popup"])
            client.run("back")
        elif state["screen"] not in ("Lobby", None):
            client.run("back")
        client.run("wait 0.3")
    return texts


def sign_in(client, first=True):
    if first:
        client.run("screens")
    player = client.run("signin")["player"]
    client.run("language en")
    client.run("lobby")
    if first:
        client.run("until Lobby/privacy/panel")
        client.run("tap button close")
    dismiss_popups(client)
    return player


def start_game(client):
    """Takes the game that the player started from its start to the lobby: the privacy notice and the tutorial,
    whichever come, and the lobby's popups."""
    end = time.monotonic() + 90
    while True:
        nodes = shown(client)
        if is_shown(nodes, "Lobby/privacy/panel/button close"):
            client.run("tap Lobby/privacy/panel/button close")
        elif is_shown(nodes, "Tutor/Core/close button"):
            client.run("tap Tutor/Core/close button")
            break
        elif time.monotonic() > end:
            raise AssertionError(f"{client.name}: the game did not start; log:\n{client.log_tail()}")
        time.sleep(0.3)
    client.run("language en")
    dismiss_popups(client)


def lobby_notice(client, word, seconds=90):
    """Goes to the clans and back until the lobby's refresh, which reloads the player only every so often, shows a
    popup with that word."""
    end = time.monotonic() + seconds
    seen = []
    while time.monotonic() < end:
        seen += dismiss_popups(client, 2)
        if any(word in text for text in seen):
            return seen
        client.run("tap Lobby/bottom/clans")
        client.run("until Clans/close button")
        client.run("tap Clans/close button")
        client.run("wait 2")
    raise AssertionError(f"{client.name}: no popup with {word!r}; saw {seen}")


def open_clans(client):
    client.run("tap Lobby/bottom/clans")
    client.run("until Clans/menu")
    client.until(lambda s: not s["clans_busy"], what="an idle clan screen")


def confirm(client, right):
    try:
        client.run("until Popup/area/buttons/btn right")
    except AssertionError as error:
        raise AssertionError(f"{error}; state {client.state()}; log:\n{client.log_tail()}") from None
    client.run("wait 0.5")
    client.run("tap Popup/area/buttons/btn right" if right else "tap Popup/area/buttons/btn left")


def tap_in_list(client, path, anchor):
    """Taps a row's button, scrolling the list with the wheel over `anchor` until the row is in view."""
    client.run(f"until {path}")
    client.run(f"tap {anchor}")
    for _ in range(12):
        try:
            return client.run(f"tap {path}")
        except AssertionError as error:
            if "is not visible" not in str(error) and "in front of" not in str(error):
                raise
        client.run("wheel -3")
        client.run("wait 0.3")
    raise AssertionError(f"{client.name}: {path} never came into view")


MY_LIST = "my/Scroll View/Viewport/Content/core/name"
PROFILE = "Friends/friends profile/"
INVITE_BUTTON = PROFILE + "left buttons/invite clan button"
SEARCH_ROW = "friends_search_item/middle/texts/name text"


def shown(client):
    """Every visible node's path, with its text or None."""
    return {node["path"]: node.get("text") for node in client.run("ui")["nodes"]}


def wait_shown(client, condition, what, seconds=30):
    end = time.monotonic() + seconds
    while not condition(shown(client)):
        if time.monotonic() > end:
            raise AssertionError(f"{client.name}: no {what} within {seconds} s; log:\n{client.log_tail()}")
        time.sleep(0.2)


def is_shown(nodes, path):
    return any(p.endswith(path) for p in nodes)


def open_profile(client, player_id):
    """From the lobby: finds the player by his id on the friends screen's search and opens his profile."""
    client.run("tap Lobby/bottom/friends")
    client.run("until Friends/menu/find friends")
    client.run("tap Friends/menu/find friends")
    field = next((text for path, text in shown(client).items() if path.endswith("search/InputField/text")), None)
    if field != player_id:
        client.run("tap search/InputField")
        client.run(f"type {player_id}")
    client.run("tap search/search button")
    wait_shown(client, lambda nodes: sum(p.endswith(SEARCH_ROW) for p in nodes) == 1, "the one player found")
    client.run(f"tap {SEARCH_ROW}")
    wait_shown(client, lambda nodes: any(p.endswith(PROFILE + "id text") and t == f"ID: {player_id}"
                                         for p, t in nodes.items()), f"the profile of {player_id}")


def invite_by_taps(client, guest):
    """Invites the guest into the player's clan from the guest's profile, and goes back to the lobby."""
    open_profile(client, guest)
    client.run(f"until {INVITE_BUTTON}")
    client.run(f"tap {INVITE_BUTTON}")
    wait_shown(client, lambda nodes: not is_shown(nodes, INVITE_BUTTON), "the invitation sent")
    client.run(f"tap {PROFILE}return button")
    client.run("tap Friends/close button")
    dismiss_popups(client, 2)


def back_to_lobby(client):
    if has_node(client, "Clans/close button", 1):
        client.run("tap Clans/close button")
    dismiss_popups(client, 2)


def clan_of(state):
    return state["clan"]["id"] if state["clan"] else None


class ClanLife(unittest.TestCase):
    def test_a_clan_from_its_creation_to_its_deletion(self):
        with ClanHost() as host:
            a, b, c = host.client("a"), host.client("b"), host.client("c")
            ids = {}
            for client in (a, b, c):
                ids[client.name] = sign_in(client)

            # A creates the clan: name and motto typed, the price confirmed.
            open_clans(a)
            self.assertTrue(has_node(a, "Clans/page area/search"))
            a.run("tap Clans/menu/create")
            a.run("tap edit/name field")
            a.run(f"type {NAME}")
            a.run("tap edit/motto field")
            a.run(f"type {MOTTO}")
            a.run("wait 1.6")
            a.until(lambda s: not s["clans_busy"], what="the name's check")
            a.run("tap edit/btn create")
            confirm(a, right=True)
            state = a.until(lambda s: s["clan"] is not None and s["toast"], what="the new clan")
            clan = clan_of(state)
            self.assertEqual(state["clan"]["name"], NAME)
            self.assertEqual(state["clan"]["motto"], MOTTO)
            self.assertEqual(state["clan"]["owner"], ids["a"])
            self.assertEqual(state["account"]["money"], 1000 - 50)
            self.assertTrue(has_node(a, "Clans/page area/my"))

            # B finds it by its name and asks to join.
            open_clans(b)
            b.run("tap search/InputField")
            b.run("type Lumen")
            b.run("tap search/search btn")
            b.run(f"until clan {clan}/right/green btn")
            b.run(f"tap clan {clan}/right/green btn")
            b.until(lambda s: s["clan_requests_sent"] == 1, what="the join request")
            self.assertTrue(has_node(b, f"clan {clan}/right/right text2"))

            # A accepts; B is told in the lobby.
            a.run("tap Clans/menu/find")
            a.run("tap Clans/menu/my")
            tap_in_list(a, f"request {ids['b']}/buttons/accept button", MY_LIST)
            self.assertTrue(has_node(a, f"member {ids['b']}"))
            b.run("tap Clans/close button")
            self.assertTrue(any(NAME in text for text in lobby_notice(b, NAME)))
            self.assertEqual(clan_of(b.state()), clan)

            # C is invited from his profile, and declines.
            back_to_lobby(a)
            invite_by_taps(a, ids["c"])
            c.until(lambda s: s["clan_badges"].get("lobby") == 1 or self.refresh(c), seconds=90, what="the badge")
            open_clans(c)
            self.assertEqual(c.state()["clan_badges"]["menu"], 1)
            c.run("tap Clans/menu/invites")
            c.run(f"until clan {clan}/right/cross btn")
            c.run(f"tap clan {clan}/right/cross btn")
            c.until(lambda s: s["clan_invites"] == 0 and s["clan_badges"]["menu"] == 0, what="the declined invite")
            self.assertIsNone(c.state()["clan"])
            back_to_lobby(c)

            # A's profile of C still counts the invitation as pending until A's game starts again; then A invites C
            # once more, and C accepts.
            open_profile(a, ids["c"])
            self.assertFalse(is_shown(shown(a), INVITE_BUTTON))
            a.close()
            a = host.client("a", scene=None)
            start_game(a)
            self.assertEqual(a.state()["player"]["id"], ids["a"])
            invite_by_taps(a, ids["c"])
            open_clans(c)
            c.run("tap Clans/menu/invites")
            c.run(f"until clan {clan}/right/green btn")
            c.run(f"tap clan {clan}/right/green btn")
            state = c.until(lambda s: clan_of(s) == clan, what="the membership")
            self.assertEqual(state["clan_invites"], 0)
            open_clans(a)

            # A expands the clan and edits it.
            a.run("tap Clans/menu/find")
            a.run("tap Clans/menu/my")
            a.run("until my/top button holder/expand btn")
            a.run("tap my/top button holder/expand btn")
            confirm(a, right=True)
            state = a.until(lambda s: s["clan"]["max_players"] == 15, what="the expansion")
            self.assertEqual(state["toast"] is not None, True)
            a.run("tap Clans/menu/edit")
            a.run("tap edit/name field")
            a.run("type II")
            a.run("tap edit/group/close btn")
            a.run("wait 1.6")
            a.run("tap edit/btn save")
            state = a.until(lambda s: s["clan"]["name"] == RENAMED and s["clan"]["privacy"] == "Private",
                            what="the saved clan")

            # The host restarts; everyone reconnects from the session-loss panel and sees the same clan.
            host.stop()
            host.start()
            for client in (a, b, c):
                # The next request that the player's taps make finds the session gone.
                back_to_lobby(client)
                if not has_node(client, "session loss/core/area/buttons/btn right", 2):
                    client.run("tap Lobby/bottom/clans")
                client.run("until session loss/core/area/buttons/btn right 60")
                client.run("wait 0.5")
                client.run("tap session loss/core/area/buttons/btn right")
            for client in (a, b, c):
                state = client.until(lambda s: s["clan"] is not None and s["clan"]["name"] == RENAMED,
                                     what="the clan after the restart")
                self.assertEqual(clan_of(state), clan, client.name)
                self.assertEqual(state["clan"]["max_players"], 15)
                self.assertEqual(state["clan"]["privacy"], "Private")
                self.assertEqual(state["clan"]["motto"], MOTTO)
                self.assertEqual(sorted(state["clan"]["members"]), sorted(ids.values()))
                back_to_lobby(client)
                self.assertEqual(client.state()["screen"], "Lobby")

            # A kicks C, who is told; B leaves; A deletes the clan.
            open_clans(a)
            tap_in_list(a, f"member {ids['c']}/right/kick button", MY_LIST)
            confirm(a, right=False)
            a.until(lambda s: ids["c"] not in s["clan"]["members"], what="the kick")
            self.assertTrue(any(RENAMED in text for text in lobby_notice(c, RENAMED)))
            self.assertIsNone(c.state()["clan"])

            open_clans(b)
            b.run("until my/top right button holder/leave button")
            b.run("tap my/top right button holder/leave button")
            confirm(b, right=False)
            b.until(lambda s: s["clan"] is None, what="leaving")
            self.assertTrue(has_node(b, "Clans/menu/create"))

            a.run("tap Clans/menu/edit")
            a.run("until edit/btn delete")
            a.run("tap edit/btn delete")
            confirm(a, right=False)
            state = a.until(lambda s: s["clan"] is None and s["screen"] == "Lobby", what="the deletion")
            self.assertIsNotNone(state["toast"])
            for client in (a, b, c):
                self.assertEqual([e for e in client.state()["errors"] if "Token not found" not in e], [],
                                 client.name)

    def test_a_name_that_the_host_would_refuse_says_what_is_wrong_and_never_that_it_is_taken(self):
        with ClanHost() as host:
            a = host.client("a")
            sign_in(a)
            open_clans(a)
            a.run("tap Clans/menu/create")

            def check(typed):
                """Types the name in place of the last one, and answers what the form says once it is checked."""
                a.run("tap edit/name field")
                for _ in range(24):
                    a.run("key Backspace down")
                    a.run("key Backspace up")
                a.run(f"type_json {json.dumps(typed)}")
                a.run("wait 1.6")
                a.until(lambda s: not s["clans_busy"], what="the name's check")
                return next((text for path, text in shown(a).items() if path.endswith("edit/error text")), None) or ""

            # Spaces around the name do not count, as the host counts; nor do characters that cannot be shown.
            for typed, said in (("  ab  ", "The name needs at least 3 characters"),
                                ("   ", "Enter a name"),
                                ("Tarn\u200bwick", "The name has characters that cannot be used"),
                                ("Tarn\u202ewick", "The name has characters that cannot be used")):
                self.assertEqual(check(typed).strip(), said, typed)
            # The same name, free, within spaces: the clan takes it trimmed.
            self.assertEqual(check("  Tarnwick  "), "")
            a.run("tap edit/btn create")
            confirm(a, right=True)
            state = a.until(lambda s: s["clan"] is not None, what="the new clan")
            self.assertEqual(state["clan"]["name"], "Tarnwick")
            self.assertEqual(state["account"]["money"], 1000 - 50)

    def refresh(self, client):
        """The lobby counts invitations at its refresh."""
        client.run("tap Lobby/bottom/clans")
        client.run("until Clans/close button")
        client.run("tap Clans/close button")
        dismiss_popups(client, 2)
        return False


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[1:])
