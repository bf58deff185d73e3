"""An HTTP line between a game and the host that spoils the replies to chosen endpoints.

    with Relay(host.port) as line:
        line.spoil("items/buy", "lose")  # The host buys; the game hears nothing and sends again.
        ...  # The game runs with --server 127.0.0.1:line.port.
        line.sent("items/buy")  # The id that each copy carried, in order.

Fates, each for the next request to the endpoint: "drop" never reaches the host; "lose", "empty" and "refuse" reach
it, and then the game gets no reply at all, a reply without a body, or a refusal.
"""

import http.client
import http.server
import json
import threading

API = "/server/api/"
REQUEST_ID = "Idempotency-Key"
REFUSAL = json.dumps({"Code": "error", "Error": "The line has spoilt this reply"}).encode()


class Relay:
    def __init__(self, target_port):
        self._target_port = target_port
        self._lock = threading.Lock()
        self._fates = {}
        self._sent = {}
        relay = self

        class Handler(http.server.BaseHTTPRequestHandler):
            protocol_version = "HTTP/1.1"

            def do_GET(self):
                relay._pass(self)

            def do_POST(self):
                relay._pass(self)

            def log_message(self, *_):
                pass

        class Server(http.server.ThreadingHTTPServer):
            daemon_threads = True

            def handle_error(self, request, client_address):
                """A game that hangs up, as one does on a lost reply, is no fault of the line."""

        self._server = Server(("127.0.0.1", 0), Handler)
        self.port = self._server.server_address[1]
        self._thread = threading.Thread(target=self._server.serve_forever, daemon=True)
        self._thread.start()

    def spoil(self, endpoint, *fates):
        """The next requests to the endpoint meet these fates, one each."""
        with self._lock:
            self._fates.setdefault(endpoint, []).extend(fates)

    def sent(self, endpoint):
        """The request id of each request to the endpoint so far, None where there was none."""
        with self._lock:
            return list(self._sent.get(endpoint, []))

    def close(self):
        self._server.shutdown()
        self._server.server_close()

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.close()

    def _pass(self, handler):
        length = int(handler.headers.get("Content-Length") or 0)
        body = handler.rfile.read(length) if length else None
        path = handler.path
        endpoint = path[len(API):].split("?")[0] if path.startswith(API) else None
        with self._lock:
            fates = self._fates.get(endpoint) or []
            fate = fates.pop(0) if fates else None
            if endpoint:
                self._sent.setdefault(endpoint, []).append(handler.headers.get(REQUEST_ID))
        if fate == "drop":
            handler.close_connection = True
            return

        headers = {name: value for name, value in handler.headers.items()
                   if name.lower() in ("content-type", "accept", REQUEST_ID.lower())}
        target = http.client.HTTPConnection("127.0.0.1", self._target_port, timeout=60)
        try:
            target.request(handler.command, path, body=body, headers=headers)
            reply = target.getresponse()
            status, content_type, data = reply.status, reply.getheader("Content-Type", "text/plain"), reply.read()
        finally:
            target.close()

        if fate == "lose":
            handler.close_connection = True
            return
        if fate == "empty":
            data = b""
        elif fate == "refuse":
            status, data = 200, REFUSAL
        handler.send_response(status)
        handler.send_header("Content-Type", content_type)
        handler.send_header("Content-Length", str(len(data)))
        handler.end_headers()
        handler.wfile.write(data)
