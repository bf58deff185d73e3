"""A web line between a game and its host that fails the requests it is told to fail.

    with WebLine(host.port) as line:
        phone = ...  # --server 127.0.0.1:line.port, and the room service still at host.port
        line.fail("battle/room_get", "refuse", times=1)

Everything else is handed on as it came. The ways a request fails:
- "drop": the host never hears of it, and the line closes without a reply;
- "empty": the host never hears of it, and the reply is an empty body;
- "refuse": the host never hears of it, and the reply is a refusal in the backend's envelope (which no download
  can read);
- "after": the host acts on it, and its reply is lost on the way back.
"""

import http.client
import http.server
import json
import threading

HOW = ("drop", "empty", "refuse", "after")
API = "/server/api/"


class WebLine:
    def __init__(self, host_port):
        self._host_port = host_port
        self._lock = threading.Lock()
        self._faults = {}
        self._seen = {}
        line = self

        class Handler(http.server.BaseHTTPRequestHandler):
            protocol_version = "HTTP/1.1"

            def do_GET(self):
                line._relay(self, None)

            def do_POST(self):
                length = int(self.headers.get("Content-Length", 0))
                line._relay(self, self.rfile.read(length))

            def log_message(self, *_):
                pass

        self._server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self._server.daemon_threads = True
        self.port = self._server.server_address[1]
        self._thread = threading.Thread(target=self._server.serve_forever, daemon=True)
        self._thread.start()

    def fail(self, endpoint, how, times=None):
        """Fails the next `times` requests of the endpoint (all of them when None) in that way."""
        if how not in HOW:
            raise ValueError(f"{how} is none of {HOW}")
        with self._lock:
            self._faults[endpoint] = [how, times]

    def mend(self, endpoint):
        with self._lock:
            self._faults.pop(endpoint, None)

    def seen(self, endpoint):
        """How many requests of the endpoint reached the line."""
        with self._lock:
            return self._seen.get(endpoint, 0)

    def _fault(self, endpoint):
        with self._lock:
            self._seen[endpoint] = self._seen.get(endpoint, 0) + 1
            fault = self._faults.get(endpoint)
            if not fault:
                return None
            how, times = fault
            if times is not None:
                if times <= 0:
                    return None
                fault[1] = times - 1
            return how

    def _relay(self, handler, body):
        path = handler.path.split("?", 1)[0]
        endpoint = path[len(API):] if path.startswith(API) else path.lstrip("/")
        how = self._fault(endpoint)
        if how in ("drop", "after"):
            if how == "after":
                self._ask_host(handler, body)
            handler.close_connection = True
            return
        if how == "empty":
            self._answer(handler, 200, "application/json", b"")
            return
        if how == "refuse":
            envelope = {"Code": "error", "Error": f"{endpoint} is refused on this line", "Data": None}
            self._answer(handler, 200, "application/json", json.dumps(envelope).encode())
            return
        try:
            status, kind, reply = self._ask_host(handler, body)
        except OSError:
            handler.close_connection = True
            return
        self._answer(handler, status, kind, reply)

    def _ask_host(self, handler, body):
        connection = http.client.HTTPConnection("127.0.0.1", self._host_port, timeout=60)
        try:
            headers = {key: value for key, value in handler.headers.items()
                       if key.lower() in ("content-type", "accept")}
            connection.request(handler.command, handler.path, body=body, headers=headers)
            reply = connection.getresponse()
            return reply.status, reply.getheader("Content-Type", "application/octet-stream"), reply.read()
        finally:
            connection.close()

    @staticmethod
    def _answer(handler, status, kind, body):
        handler.send_response(status)
        handler.send_header("Content-Type", kind)
        handler.send_header("Content-Length", str(len(body)))
        handler.end_headers()
        handler.wfile.write(body)

    def close(self):
        self._server.shutdown()
        self._server.server_close()
        self._thread.join(timeout=10)

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.close()
