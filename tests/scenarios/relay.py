"""An HTTP line between a game and the host that spoils the requests to chosen endpoints.

    with Relay(host.port) as line:
        ...  # The game runs with --server 127.0.0.1:line.port; its room service may still be at host.port.
        line.spoil("items/buy", "drop", "drop after")  # The next two requests, one fate each.
        line.spoil("Data/weapon", "drop", lasting=True)  # Every request, until line.mend("Data/weapon").
        line.sent("items/buy")  # The request id that each copy carried, in order.

An endpoint is the path under the API without its query ("items/buy"), or any other path without its leading slash
("Data/weapon"). Everything that meets no fate is handed on as it came. The fates:
- "drop": the host never hears of the request, and the line closes without a reply;
- "empty": the host never hears of it, and the reply is an empty body;
- "refuse": the host never hears of it, and the reply is a refusal in the backend's envelope (which no download can
  read);
- "drop after", "empty after", "refuse after": the host acts on it, and then the line closes without its reply, or
  gives an empty body or a refusal in its place.

The game's HTTP library sends a request once more by itself when a kept-alive connection closes without a reply, so
a counted "drop" may be met by a copy that the game never meant as a retry; to keep a request from the host whatever
the library does, spoil it `lasting` and mend it when the test is done with it.
"""

import http.client
import http.server
import json
import threading

API = "/server/api/"
REQUEST_ID = "Idempotency-Key"
FORWARDED = ("content-type", "accept", REQUEST_ID.lower())
SPOILT = ("drop", "empty", "refuse")
AFTER = " after"
FATES = SPOILT + tuple(spoilt + AFTER for spoilt in SPOILT)


class Relay:
    def __init__(self, host_port):
        self._host_port = host_port
        self._lock = threading.Lock()
        self._fates = {}
        self._lasting = {}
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

    def spoil(self, endpoint, *fates, lasting=False):
        """The next requests to the endpoint meet these fates, one each, after any that wait already. With `lasting`,
        the last of them then stays for every request after, until `mend`."""
        unknown = [fate for fate in fates if fate not in FATES]
        if unknown or not fates:
            raise ValueError(f"{unknown or 'no fate'}: the fates are {FATES}")
        with self._lock:
            if lasting:
                self._fates.setdefault(endpoint, []).extend(fates[:-1])
                self._lasting[endpoint] = fates[-1]
            else:
                self._fates.setdefault(endpoint, []).extend(fates)

    def mend(self, endpoint):
        """Requests to the endpoint are handed on again, whatever fates still waited for them."""
        with self._lock:
            self._fates.pop(endpoint, None)
            self._lasting.pop(endpoint, None)

    def sent(self, endpoint):
        """The request id of each request to the endpoint so far, None where there was none."""
        with self._lock:
            return list(self._sent.get(endpoint, []))

    def close(self):
        self._server.shutdown()
        self._server.server_close()
        self._thread.join(timeout=10)

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.close()

    def _fate(self, endpoint, request_id):
        with self._lock:
            self._sent.setdefault(endpoint, []).append(request_id)
            waiting = self._fates.get(endpoint)
            if waiting:
                return waiting.pop(0)
            return self._lasting.get(endpoint)

    def _pass(self, handler):
        length = int(handler.headers.get("Content-Length") or 0)
        body = handler.rfile.read(length) if length else None
        path = handler.path.split("?", 1)[0]
        endpoint = path[len(API):] if path.startswith(API) else path.lstrip("/")
        fate = self._fate(endpoint, handler.headers.get(REQUEST_ID))

        spoilt = fate
        if fate is None or fate.endswith(AFTER):
            try:
                status, content_type, data = self._ask_host(handler, body)
            except OSError:
                handler.close_connection = True
                return
            spoilt = fate and fate[:-len(AFTER)]
        if spoilt == "drop":
            handler.close_connection = True
            return
        if spoilt == "empty":
            status, content_type, data = 200, "application/json", b""
        elif spoilt == "refuse":
            envelope = {"Code": "error", "Error": f"{endpoint} is refused on this line", "Data": None}
            status, content_type, data = 200, "application/json", json.dumps(envelope).encode()
        handler.send_response(status)
        handler.send_header("Content-Type", content_type)
        handler.send_header("Content-Length", str(len(data)))
        handler.end_headers()
        handler.wfile.write(data)

    def _ask_host(self, handler, body):
        headers = {name: value for name, value in handler.headers.items() if name.lower() in FORWARDED}
        connection = http.client.HTTPConnection("127.0.0.1", self._host_port, timeout=60)
        try:
            connection.request(handler.command, handler.path, body=body, headers=headers)
            reply = connection.getresponse()
            return reply.status, reply.getheader("Content-Type", "application/octet-stream"), reply.read()
        finally:
            connection.close()
