"""The phone's touch layer at the shapes of real screens, played by touches alone against a real host.

At 2400x1080, 1280x720, 1024x768 and 1280x960 a finger on every point of a grid over the battle screen moves, turns
or presses, as the control under it says: the stick's zone moves, a button presses, and everywhere else, the top of
the left side included, the look pad turns the view. A finger that goes down on a button and slides onto the look pad
turns the view, and two thumbs that land together both act. A layout made in the editor by touch on a wide phone, its
stick's zone grown past the screen's middle, stands the same way after a restart on a 4:3 tablet, wholly on the
screen and with every point answering; a reset is kept over the next restart."""

import math
import os
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

from battle import Client

BUILD = Path(os.environ["TARNWICK_BUILD"])

SHAPES = [(2400, 1080), (1280, 720), (1024, 768), (1280, 960)]
# The size in units for which the screens are laid out; a screen of another shape is wider or taller in units.
REFERENCE = (1285, 724)
# Columns and rows of the grid of points that a finger tries.
GRID = (11, 6)
CONTROLS = "Battle/in game/controls"
# What presses: the touch buttons, the pause button and the held scoreboard at the top.
BUTTONS = [f"{CONTROLS}/{name}" for name in ("btn shoot", "btn aim", "btn jump", "btn reload", "btn grenade",
                                             "medkit mobile/Image")] + ["Battle/in game/pause button",
                                                                        "Battle/top center hold"]
ZONE = f"{CONTROLS}/move zone"
PEEK = "Battle/top center hold"
PAUSE = "Battle/in game/pause button"
EDITOR = "Settings/control setting/controls"


class Host:
    def __init__(self, folder):
        # Rounds long enough for every point of a grid.
        command = [str(BUILD / "bin" / "tarnwick-host"), "--port", "0", "--data", str(folder / "host"),
                   "--tweak", "mode.*.duration=900"]
        self._process = subprocess.Popen(command, stdout=subprocess.PIPE, text=True)
        self.port = int(self._process.stdout.readline().strip().rsplit(":", 1)[1])

    def stop(self):
        if self._process.poll() is None:
            self._process.terminate()
            self._process.wait(timeout=10)
        self._process.stdout.close()


def units(size):
    """Window pixels to a unit of the screens."""
    return min(size[0] / REFERENCE[0], size[1] / REFERENCE[1])


def inside(rect, point, margin=0.0):
    return rect[0] + margin <= point[0] < rect[2] - margin and rect[1] + margin <= point[1] < rect[3] - margin


def near_edge(rects, point, margin):
    return any(inside(r, point, -margin) and not inside(r, point, margin) for r in rects)


class Phone(Client):
    """The started game in a window of one size, on a profile that outlives the process."""

    def __init__(self, host, folder, name, size, touch=True):
        super().__init__(name, ["--server", f"127.0.0.1:{host.port}", "--data", str(folder / "profiles"), "--profile",
                                name, "--input", "touch" if touch else "desktop", "--size", f"{size[0]}x{size[1]}"],
                         scene=None)
        self.size = size

    def tap(self, path, appears_within=20):
        self.run(f"until {path} {appears_within}")
        return self.run(f"tap {path}")

    def rects(self):
        """Window rectangles (left, bottom, right, top) of what shows, with their paths."""
        return [(n["path"], n["rect"]) for n in self.run("ui")["nodes"]]

    def rect(self, ending, rects=None):
        found = [r for path, r in (rects or self.rects()) if path.endswith(ending)]
        if not found:
            raise AssertionError(f"{self.name}: {ending} is not shown")
        return found[0]

    def finger(self, action, at, finger=1):
        self.run(f"touch {finger} {action} {at[0]:.1f} {at[1]:.1f}")

    def drag(self, start, to, finger=1, steps=6):
        self.finger("down", start, finger)
        for step in range(1, steps + 1):
            self.finger("move", [start[i] + (to[i] - start[i]) * step / steps for i in (0, 1)], finger)
        self.finger("up", to, finger)

    def answers(self):
        return self.run("controls")


def turned(before, after):
    return any(abs((b - a + 180) % 360 - 180) > 0.05 for a, b in zip(before["view"], after["view"]))


def moved(answers):
    return answers.get("stick_shown") and math.hypot(*answers["stick"]) > 0.2


def pressed(before, during, peeked=False):
    return bool(during["held"]) or during["clicks"] != before["clicks"] or peeked or any(
        during[flag] != before[flag] for flag in ("jumping", "aiming", "reloading"))


def in_play(state):
    return state.get("room_state") == "RoundActive" and state.get("player_state") == "Entered" and state.get("alive")


class TouchLayer(unittest.TestCase):
    maxDiff = None

    def setUp(self):
        self._folder = tempfile.TemporaryDirectory()
        self.folder = Path(self._folder.name)
        self.host = Host(self.folder)
        self.phones = []
        self.bystander = None

    def tearDown(self):
        for phone in self.phones:
            phone.close()
        self.host.stop()
        self._folder.cleanup()

    def start(self, name, size, first=True, touch=True):
        phone = Phone(self.host, self.folder, name, size, touch)
        self.phones.append(phone)
        if first:
            phone.tap("Lobby/privacy/panel/button close", appears_within=40)
            phone.run("until Tutor/Core/close button")
            # The tutorial does not come back at the next start.
            phone.tap("Tutor/Core/chk startup")
            phone.tap("Tutor/Core/close button")
        phone.until(lambda s: s.get("screen") == "Lobby" and s.get("signed_in"), seconds=60, what="the lobby")
        return phone

    def restart(self, phone, size):
        """The game stops and starts again on the same profile, in a window of another size."""
        phone.close()
        self.phones.remove(phone)
        return self.start(phone.name, size, first=False)

    def battle(self, phone):
        """Into a deathmatch, where a round starts once a second player, on a desktop, has come in as well."""
        players = [phone]
        if not self.bystander:
            self.bystander = self.start("bystander", (1280, 720), touch=False)
            players.append(self.bystander)
        for player in players:
            player.tap("Lobby/bottom/battle")
            player.tap("MapChooser/Scroll View/Viewport/Content/Deathmatch")
        phone.until(in_play, seconds=90, what="the round")
        phone.run("wait 0.5")

    def probe(self, phone, at, reach, peek=False):
        """A finger goes down at a point, moves by `reach` pixels and is lifted; what answered it."""
        before = phone.answers()
        phone.finger("down", at)
        for step in (1, 2, 3):
            phone.finger("move", (at[0] + reach * step / 3, at[1] + reach * step / 4.5))
        phone.run("wait 1.7" if peek else "wait 0.1")
        peeked = peek and any("/dm end/" in path for path, _ in phone.rects())
        during = phone.answers()
        phone.finger("up", (at[0] + reach, at[1] + reach / 1.5))
        # The view's smoothing comes to rest before the next finger.
        phone.run("wait 0.25")
        # A button of the menus presses at the lift.
        clicked = phone.answers()["clicks"] != before["clicks"]
        kinds = {kind for kind, seen in (("move", moved(during)), ("turn", turned(before, during)),
                                          ("press", clicked or pressed(before, during, peeked))) if seen}
        if during["aiming"] != before["aiming"]:
            # The aim button is a switch: a second touch puts it back.
            phone.finger("down", at)
            phone.finger("up", at)
        return kinds

    def assert_every_point_answers(self, phone, where=lambda point: True):
        """A grid of points over the screen, or those of it `where` picks: each one on a button presses, each one on
        the stick's zone moves, and each one elsewhere turns the view. The pause button's points come last, as they
        open the pause."""
        # The view's smoothing comes to rest after what the fingers did before.
        phone.run("wait 0.5")
        width, height = phone.size
        rects = phone.rects()
        # The weapons' quick slots, where they show, are buttons too.
        buttons = [(path, rect) for path, rect in rects if any(path.endswith(b) for b in BUTTONS)
                   or path.rsplit("/", 1)[0].endswith("Battle/in game/bottom")]
        zone = phone.rect(ZONE, rects)
        pause = phone.rect(PAUSE, rects)
        points = [((column + 0.5) * width / GRID[0], (row + 0.5) * height / GRID[1])
                  for row in range(GRID[1]) for column in range(GRID[0])]
        # The corners and edges of the screen, and the top of its left side above the stick's zone.
        points += [(4, 4), (width - 4, 4), (4, height - 4), (width - 4, height - 4), (width / 2, height - 4),
                   (zone[0] + 40, (zone[3] + height) / 2)]
        points = sorted(filter(where, points), key=lambda p: inside(pause, p))
        wrong = []
        for at in points:
            on = [path for path, rect in buttons if inside(rect, at)]
            # The moving finger must not cross a border of a control: the point is taken a little off it. It moves
            # far enough to tilt the stick, or on a button as far as the smallest button leaves room for.
            reach = 12 if on else 36
            if near_edge([rect for _, rect in buttons] + [zone], at, reach + 4):
                continue
            kinds = self.probe(phone, at, reach, peek=any(path.endswith(PEEK) for path in on))
            if any(path.endswith(PAUSE) for path in on) and "press" in kinds:
                phone.tap("pause/main/continue button")
            if not in_play(phone.state()):
                # A grenade thrown by its button came down too close: back in the round, the point is tried again.
                phone.until(in_play, seconds=40, what="the respawn")
                kinds = self.probe(phone, at, reach)
            if on:
                expected = "press" in kinds
            elif inside(zone, at):
                expected = kinds == {"move"}
            else:
                expected = kinds == {"turn"}
            if not expected:
                wrong.append((round(at[0]), round(at[1]), on or ("zone" if inside(zone, at) else "look"),
                              sorted(kinds)))
        self.assertEqual(wrong, [], f"{phone.size}: points that answered wrongly")

    def assert_a_slide_off_each_button_turns(self, phone):
        """A finger that goes down on a button and slides onto the look pad turns the view there."""
        rects = phone.rects()
        width, height = phone.size
        for ending in BUTTONS[:6]:
            found = [r for path, r in rects if path.endswith(ending)]
            if not found:
                continue
            rect = found[0]
            start = ((rect[0] + rect[2]) / 2, (rect[1] + rect[3]) / 2)
            # Towards the middle of the screen, which is the look pad's, and on over it.
            end = (width * 0.55, height * 0.62)
            before = phone.answers()
            phone.finger("down", start)
            for step in range(1, 7):
                phone.finger("move", [start[i] + (end[i] - start[i]) * step / 6 for i in (0, 1)])
            middle = phone.answers()
            for step in range(1, 4):
                phone.finger("move", (end[0] + 15 * step, end[1] + 5 * step))
            phone.run("wait 0.1")
            after = phone.answers()
            phone.finger("up", (end[0] + 45, end[1] + 15))
            phone.run("wait 0.2")
            self.assertTrue(turned(middle, after), f"{phone.size}: sliding off {ending} did not turn the view")
            self.assertFalse(moved(after), ending)
            if ending.endswith("btn shoot"):
                self.assertIn("btn shoot", after["held"], "the fire button lets go as the finger slides off")
            if after["aiming"] != before["aiming"]:
                phone.finger("down", start)
                phone.finger("up", start)

    def assert_two_thumbs_act_together(self, phone):
        """One thumb on the stick's zone and one on the look pad, down and moving at once."""
        zone = phone.rect(ZONE)
        width, height = phone.size
        left = (zone[0] + (zone[2] - zone[0]) * 0.4, zone[1] + (zone[3] - zone[1]) * 0.4)
        right = (width * 0.6, height * 0.6)
        before = phone.answers()
        phone.finger("down", left, 1)
        phone.finger("down", right, 2)
        for step in range(1, 5):
            phone.finger("move", (left[0], left[1] + 15 * step), 1)
            phone.finger("move", (right[0] + 12 * step, right[1]), 2)
        during = phone.answers()
        phone.finger("up", (right[0] + 48, right[1]), 2)
        phone.finger("up", (left[0], left[1] + 60), 1)
        self.assertTrue(moved(during), during)
        self.assertTrue(turned(before, during), during)

    def play_at(self, size):
        phone = self.start("player", size)
        self.battle(phone)
        self.assert_a_slide_off_each_button_turns(phone)
        self.assert_two_thumbs_act_together(phone)
        # Last, as its pause button's points open the pause.
        self.assert_every_point_answers(phone)

    def test_every_point_answers_on_a_wide_phone(self):
        self.play_at(SHAPES[0])

    def test_every_point_answers_at_16_by_9(self):
        self.play_at(SHAPES[1])

    def test_every_point_answers_at_4_by_3(self):
        self.play_at(SHAPES[2])

    def test_every_point_answers_on_a_larger_4_by_3_tablet(self):
        self.play_at(SHAPES[3])

    def test_a_layout_from_the_editor_fits_another_shape_and_a_reset_lasts(self):
        wide, tablet = (2400, 1080), (1024, 768)
        phone = self.start("layout", wide)
        phone.tap("Lobby/top left/settings")
        phone.tap("Settings/menu/control")
        phone.tap("Settings/page area/control/button edit")
        phone.run(f"until {EDITOR}/btn jump")
        rects = phone.rects()
        scale = units(wide)
        # The jump button dragged up and in by the editor's own touches; the stick's zone as large as it goes,
        # which takes it past the middle of the screen.
        jump = phone.rect(f"{EDITOR}/btn jump", rects)
        start = ((jump[0] + jump[2]) / 2, (jump[1] + jump[3]) / 2)
        phone.drag(start, (start[0] - 200 * scale, start[1] + 100 * scale))
        jump = phone.rect(f"{EDITOR}/btn jump")
        from_corner = ((wide[0] - jump[2]) / scale, jump[1] / scale)
        handle = phone.rect("Settings/control setting/scale/Slider/handle area/handle", rects)
        slider = phone.rect("Settings/control setting/scale/Slider", rects)
        at = ((handle[0] + handle[2]) / 2, (handle[1] + handle[3]) / 2)
        phone.drag(at, (slider[2] + 40, at[1]))
        phone.tap("Settings/control setting/button save")
        phone.tap("Settings/close button")
        settings = phone.state()["settings"]
        self.assertIn("btn jump", settings["controls_positions"])
        self.assertAlmostEqual(settings["controls_scale"], 1.5, places=2)

        # On the tablet after a restart: where the player put it from its corner, everything on the screen, and the
        # grown zone, past the middle, takes its fingers.
        phone = self.restart(phone, tablet)
        self.battle(phone)
        rects = phone.rects()
        scale = units(tablet)
        jump = phone.rect(f"{CONTROLS}/btn jump", rects)
        self.assertAlmostEqual((tablet[0] - jump[2]) / scale, from_corner[0], delta=1)
        self.assertAlmostEqual(jump[1] / scale, from_corner[1], delta=1)
        for ending in [ZONE] + BUTTONS[:6]:
            found = [r for path, r in rects if path.endswith(ending)]
            for left, bottom, right, top in found:
                self.assertTrue(left >= -1 and bottom >= -1 and right <= tablet[0] + 1 and top <= tablet[1] + 1,
                                f"{ending} at {found} is off the screen")
        zone = phone.rect(ZONE, rects)
        self.assertGreater(zone[2], tablet[0] / 2)
        # Where the grown zone lies over what was the look pad's.
        self.assert_every_point_answers(phone, lambda point: point[0] > 500 * scale and point[1] < zone[3] + 60)

        # A reset, and a restart: the default layout, in the file and in the battle.
        phone = self.restart(phone, wide)
        phone.tap("Lobby/top left/settings")
        phone.tap("Settings/menu/control")
        phone.tap("Settings/page area/control/button reset")
        phone.tap("Settings/close button")
        phone = self.restart(phone, wide)
        settings = phone.state()["settings"]
        self.assertEqual((settings["controls_positions"], settings["controls_scale"]), ({}, 1))
        self.battle(phone)
        scale = units(wide)
        jump = phone.rect(f"{CONTROLS}/btn jump")
        # Authored 86 units from the right edge and 250 from the bottom.
        self.assertAlmostEqual((wide[0] - jump[2]) / scale, 86, delta=1)
        self.assertAlmostEqual(jump[1] / scale, 250, delta=1)
        zone = phone.rect(ZONE)
        self.assertAlmostEqual((zone[2] - zone[0]) / scale, 560, delta=1)


if __name__ == "__main__":
    sys.exit(unittest.main())
