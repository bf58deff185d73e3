"""Twenty trips from the lobby to a battle and back in one phone client, with its resident memory after each.

    TARNWICK_BUILD=build/release python3 bench/trips.py [TRIPS]

A trip taps the lobby's battle button and the Deathmatch card, plays the warm-up alone, and leaves by the pause tab's
leave button. Memory is read from /proc once the lobby is back and has settled.

On a shared 15-core virtual machine while others were building (release build), the client's resident memory in MiB:

    after sign-in 260.4; after trips 1, 4, 8, 12, 16, 20: 274.0, 278.2, 278.5, 278.5, 278.5, 278.5

The first trips add 18 MiB as the map's bundles, caches and pools fill; from the eighth trip on it stays flat. A trip
takes 5.6 to 5.9 s.
"""

import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "tests" / "scenarios"))
from battle import BattleHost, Client, resident_kib  # noqa: E402

TRIPS = int(sys.argv[1]) if len(sys.argv) > 1 else 20
MODE = "Deathmatch"


def in_lobby(state):
    return state.get("scene") == "lobby" and state.get("screen") in ("Lobby", "Popup") and "room_state" not in state


def settled_memory(phone):
    """The resident memory once it has stopped moving for a few seconds, in MiB."""
    phone.run("wait 2")
    readings = [resident_kib(phone.pid)]
    while len(readings) < 3 or max(readings[-3:]) - min(readings[-3:]) > 512:
        phone.run("wait 1")
        readings.append(resident_kib(phone.pid))
    return readings[-1] / 1024


def trip(phone):
    phone.run("until Lobby/bottom/battle 30")
    phone.run("tap Lobby/bottom/battle")
    phone.run(f"until MapChooser/Scroll View/Viewport/Content/{MODE} 20")
    phone.run(f"tap MapChooser/Scroll View/Viewport/Content/{MODE}")
    phone.until(lambda s: s.get("player_state") == "Entered", seconds=60, what="the warm-up")
    phone.run("until Battle/in game/pause button 20")
    phone.run("tap Battle/in game/pause button")
    for button in ("Battle/pause/main/leave button", "Battle/pause/exit/penalty/yes button",
                   "Battle/pause/exit/end/button ok"):
        phone.run(f"until {button} 10")
        phone.run(f"tap {button}")
    phone.until(in_lobby, seconds=60, what="the lobby")


def main():
    with BattleHost(duration=60) as host, tempfile.TemporaryDirectory() as folder:
        phone = Client("phone", ["--server", f"127.0.0.1:{host.port}", "--data", folder, "--profile", "phone",
                                 "--input", "touch"], scene=None)
        try:
            phone.run("until Lobby/privacy/panel/button close 40")
            phone.run("tap Lobby/privacy/panel/button close")
            phone.run("until Tutor/Core/close button 20")
            phone.run("tap Tutor/Core/close button")
            phone.until(lambda s: s.get("screen") == "Lobby" and s.get("signed_in"), what="the lobby")
            print(f"after sign-in: {settled_memory(phone):.1f} MiB", flush=True)
            for number in range(1, TRIPS + 1):
                began = time.monotonic()
                trip(phone)
                print(f"trip {number:2}: {settled_memory(phone):.1f} MiB ({time.monotonic() - began:.1f} s)",
                      flush=True)
        finally:
            phone.close()


if __name__ == "__main__":
    main()
