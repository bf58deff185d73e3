"""A bad line between clients and the room service.

    with LossyProxy(host.port, loss=0.25, duplicates=0.25, delay_ms=250, jitter_ms=100) as line:
        ...  # Point the clients' room address at 127.0.0.1:line.port; HTTP still goes to the host itself.
"""

import os
import subprocess
from pathlib import Path


class LossyProxy:
    """Each condition applies to each direction. One proxy serves any number of clients."""

    def __init__(self, target_port, loss=0.0, duplicates=0.0, delay_ms=0, jitter_ms=0, seed=1):
        program = Path(os.environ["TARNWICK_BUILD"]) / "bin" / "tarnwick-proxy"
        command = [str(word) for word in (program, target_port, loss, duplicates, delay_ms, jitter_ms, seed)]
        self._process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        self.port = int(self._process.stdout.readline())

    def cut(self):
        print("cut", file=self._process.stdin, flush=True)

    def mend(self):
        print("mend", file=self._process.stdin, flush=True)

    def close(self):
        self._process.communicate(timeout=10)

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.close()
