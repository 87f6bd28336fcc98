"""The web view and OSC as their users meet them: a meter without a window on the test's JACK
server, a tone on in_5, and HTTP, WebSocket and OSC clients of the test's own."""
import asyncio
import fcntl
import json
import math
import os
import resource
import socket
import sys
import threading
import time
import unittest
import urllib.error
import urllib.request

import liblo
import websockets

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from meter_process import MeterProcess  # noqa: E402
from tone_player import ToneClient  # noqa: E402

APP = os.environ.get("DOMEGAUGE_APP", "")
SERVERS_PROMISED = os.environ.get("DOMEGAUGE_TEST_SERVERS") == "1"
# A sanitizer build holds freed memory back for a while: its size is no measure there.
SANITIZED = os.environ.get("DOMEGAUGE_SANITIZED") == "1"
F_SETPIPE_SZ = 1031  # Linux's, which the fcntl module of Debian 12's Python does not name


def jack_server_answers():
    import jack
    try:
        jack.Client("webprobe_%d" % os.getpid(), no_start_server=True).close()
        return True
    except jack.JackError:
        return False


def wait_until(condition, seconds, step=0.02):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if condition():
            return True
        time.sleep(step)
    return condition()


# A viewer's upgrade with a valid key; HOST stands for the meter's address and port.
UPGRADE = (b"GET /levels HTTP/1.1\r\nHost: HOST\r\nConnection: Upgrade\r\nUpgrade: websocket\r\n"
           b"Sec-WebSocket-Version: 13\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n\r\n")


def source_address(n, block=1):
    """The n-th of many loopback addresses a test's clients come from, as phones would from theirs:
    the meter caps the connections of each address."""
    return "127.0.%d.%d" % (block, n % 250 + 1)


def connect(host_port, source=None, receive_buffer=None):
    host, port = host_port.rsplit(":", 1)
    connection = socket.socket()
    if receive_buffer:
        connection.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, receive_buffer)
    if source:
        connection.bind((source, 0))
    connection.settimeout(5)
    connection.connect((host, int(port)))
    return connection


def closed_by_the_server(connection):
    connection.setblocking(False)
    try:
        return connection.recv(1) == b""
    except BlockingIOError:
        return False
    except ConnectionResetError:
        return True
    finally:
        connection.setblocking(True)


def raw_exchange(host_port, data, read_bytes=4096, source=None):
    """Sends bytes on a fresh connection; the status line of the answer, or '' when none came."""
    with connect(host_port, source) as connection:
        connection.sendall(data.replace(b"HOST", host_port.encode()))
        try:
            answer = connection.recv(read_bytes)
        except (ConnectionResetError, socket.timeout):
            return ""
    return answer.split(b"\r\n", 1)[0].decode("latin-1")


def apply_message(state, message):
    """A viewer's state after one WebSocket message: a whole state replaces it; a delta sets the
    channels it lists in every per-channel array and replaces any other member it carries."""
    if "delta" not in message:
        return message
    for key, value in message.items():
        if key == "delta":
            continue
        if isinstance(state.get(key), list) and len(state[key]) == 64:
            for channel, channel_value in zip(message["delta"], value, strict=True):
                state[key][channel] = channel_value
        else:
            state[key] = value
    return state


class WebView(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not jack_server_answers():
            if SERVERS_PROMISED:
                raise RuntimeError("the test script's JACK server does not answer")
            raise unittest.SkipTest("no JACK server (scripts/test starts one)")
        cls.osc_messages = []
        cls.osc = liblo.ServerThread()
        cls.osc.add_method("/peakwatch/levels", "f" * 64, lambda path, args: cls.osc_messages.append(args))
        cls.osc.start()
        cls.meter = MeterProcess(APP, ["--web", "127.0.0.1:0", "--osc", "127.0.0.1:%d" % cls.osc.port,
                                       "--web-allow-host", "meter.example"])
        cls.tone = ToneClient("peakwatch:in_5")

    @classmethod
    def tearDownClass(cls):
        cls.tone.close()
        status = cls.meter.stop()
        cls.osc.stop()
        assert status == 0, "the meter ended with %s: %s" % (status, cls.meter.error_text())

    def setUp(self):
        self.tone.play(0.0)

    def get(self, path, method="GET"):
        request = urllib.request.Request(self.meter.url.rstrip("/") + path, method=method)
        try:
            with urllib.request.urlopen(request, timeout=5) as answer:
                return answer.status, answer.headers.get("Content-Type"), answer.read()
        except urllib.error.HTTPError as error:
            return error.code, error.headers.get("Content-Type"), error.read()

    def levels(self):
        return json.loads(self.get("/levels.json")[2])

    def test_endpoints_answer_with_their_status(self):
        cases = [
            ("GET", "/", 200, "text/html; charset=utf-8"),
            ("GET", "/dome.js", 200, "text/javascript; charset=utf-8"),
            ("GET", "/levels.json", 200, "application/json"),
            ("GET", "/levels.json?cache=1", 200, "application/json"),
            ("HEAD", "/", 200, "text/html; charset=utf-8"),
            ("HEAD", "/background.png", 200, "image/png"),
            ("GET", "/layout.json", 200, "application/json"),
            ("GET", "/background.png", 200, "image/png"),
            ("GET", "/band7.png", 200, "image/png"),
            ("GET", "/hold2.png", 200, "image/png"),
            ("GET", "/icon.png", 200, "image/png"),
            ("GET", "/over.png", 200, "image/png"),
            ("GET", "/labels.png", 200, "image/png"),
            ("GET", "/levels", 426, None),
            ("GET", "/index.html", 404, None),
            ("GET", "/../../etc/passwd", 404, None),
            ("GET", "/images/volume.png", 404, None),
            ("GET", "/band8.png", 404, None),
            ("POST", "/levels.json", 405, None),
            ("PUT", "/", 405, None),
            ("DELETE", "/layout.json", 405, None),
            ("POST", "/nowhere", 404, None),
        ]
        for method, path, status, content_type in cases:
            with self.subTest(method=method, path=path):
                got_status, got_type, body = self.get(path, method)
                self.assertEqual(got_status, status)
                if content_type and method == "GET":
                    self.assertEqual(got_type, content_type)
                    self.assertGreater(len(body), 0)
                elif content_type:
                    self.assertEqual(got_type, content_type)
        background = self.get("/background.png")[2]
        self.assertEqual(background[:8], b"\x89PNG\r\n\x1a\n")
        layout = json.loads(self.get("/layout.json")[2])
        self.assertEqual((layout["width"], layout["height"]), (601, 451))
        self.assertEqual(len(layout["speakers"]), 64)
        self.assertEqual(layout["speakers"][5], {"channel": 5, "label": "5", "x": 82.0, "y": 222.0})

    def test_levels_json_reads_the_tone_and_the_floor(self):
        self.assertTrue(wait_until(lambda: self.levels()["levels"][5] == -70.0, 3))
        snapshot = self.levels()
        self.assertEqual(snapshot["client"], "peakwatch")
        self.assertIs(snapshot["running"], True)
        self.assertEqual(snapshot["levels"], [-70.0] * 64)
        self.assertEqual(snapshot["overs"], [0] * 64)
        self.tone.play(0.5)
        self.assertTrue(wait_until(lambda: self.levels()["levels"][5] == -6.0, 2), self.levels()["levels"])
        snapshot = self.levels()
        self.assertEqual(snapshot["levels"][4], -70.0)
        self.assertEqual(snapshot["bands"][5], 7)
        self.assertEqual(snapshot["highest"][5], -6.0)
        self.tone.play(0.0)
        self.assertTrue(wait_until(lambda: self.levels()["levels"][5] == -70.0, 3))
        self.assertEqual(self.levels()["highest"][5], -6.0)

    def test_head_is_answered_with_the_headers_of_get_and_no_body(self):
        page = self.get("/")[2]
        with connect(self.meter.host_port) as connection:
            # Both on one connection: a body after the first answer would be read as the second.
            connection.sendall(b"HEAD / HTTP/1.1\r\nHost: %s\r\n\r\nGET /nothing HTTP/1.1\r\nHost: %s\r\n\r\n"
                               % ((self.meter.host_port.encode(),) * 2))
            answers = b""
            while answers.count(b"\r\n\r\n") < 2:
                received = connection.recv(65536)
                self.assertTrue(received, answers)
                answers += received
        head, rest = answers.split(b"\r\n\r\n", 1)
        self.assertTrue(head.startswith(b"HTTP/1.1 200 OK\r\n"), head)
        self.assertIn(b"\r\nContent-Length: %d" % len(page), head)
        self.assertTrue(rest.startswith(b"HTTP/1.1 404 Not Found\r\n"), rest[:80])

    # The hostile requests a review tried, kept so that what held holds: each gets its error, or is
    # answered where it is the meter's own, and the server answers afterwards.
    def test_bad_requests_get_an_error_and_the_server_still_answers(self):
        cases = [
            (b"NONSENSE\r\n\r\n", "HTTP/1.1 400 Bad Request"),
            (b"GET / HTTP/9.9\r\n\r\n", "HTTP/1.1 400 Bad Request"),
            (b"GET / HTTP/1.1\r\nHost: HOST\r\nX-Long: " + b"a" * 10000 + b"\r\n\r\n",
             "HTTP/1.1 431 Request Header Fields Too Large"),
            (b"POST / HTTP/1.1\r\nHost: HOST\r\nContent-Length: 100000\r\n\r\n" + b"b" * 8192,
             "HTTP/1.1 413 Payload Too Large"),
            (b"GET /levels HTTP/1.1\r\nHost: HOST\r\nConnection: Upgrade\r\nUpgrade: websocket\r\n\r\n",
             "HTTP/1.1 400 Bad Request"),
            (b"GET /nothing HTTP/1.1\r\nHost: HOST\r\n\r\n", "HTTP/1.1 404 Not Found"),
            (b"GET /../../etc/passwd HTTP/1.1\r\nHost: HOST\r\n\r\n", "HTTP/1.1 404 Not Found"),
            (b"GET http://HOST/levels.json HTTP/1.1\r\nHost: HOST\r\n\r\n", "HTTP/1.1 404 Not Found"),
            # Smuggling: two lengths, or a length beside chunks, are not guessed between.
            (b"POST / HTTP/1.1\r\nHost: HOST\r\nContent-Length: 4\r\nContent-Length: 40\r\n\r\nabcd",
             "HTTP/1.1 400 Bad Request"),
            (b"POST / HTTP/1.1\r\nHost: HOST\r\nContent-Length: 4\r\nTransfer-Encoding: chunked\r\n\r\n"
             b"0\r\n\r\n", "HTTP/1.1 400 Bad Request"),
            # Another site's page, or a name of its own pointed at this address, reads nothing.
            (b"GET /levels.json HTTP/1.1\r\nHost: evil.example\r\n\r\n", "HTTP/1.1 403 Forbidden"),
            (b"GET / HTTP/1.1\r\nHost: evil.example:80\r\n\r\n", "HTTP/1.1 403 Forbidden"),
            (b"GET / HTTP/1.1\r\n\r\n", "HTTP/1.1 403 Forbidden"),
            (UPGRADE.replace(b"\r\n\r\n", b"\r\nOrigin: http://evil.example\r\n\r\n"), "HTTP/1.1 403 Forbidden"),
            (UPGRADE.replace(b"\r\n\r\n", b"\r\nOrigin: null\r\n\r\n"), "HTTP/1.1 403 Forbidden"),
            # The meter's own names and its page's own origin.
            (b"GET / HTTP/1.1\r\nHost: meter.example\r\n\r\n", "HTTP/1.1 200 OK"),
            (b"GET / HTTP/1.1\r\nHost: localhost\r\n\r\n", "HTTP/1.1 200 OK"),
            (UPGRADE.replace(b"\r\n\r\n", b"\r\nOrigin: http://HOST\r\n\r\n"), "HTTP/1.1 101 Switching Protocols"),
            # A key that is no 16 bytes in base64.
            (UPGRADE.replace(b"dGhlIHNhbXBsZSBub25jZQ==", b"short"), "HTTP/1.1 400 Bad Request"),
            (UPGRADE.replace(b"dGhlIHNhbXBsZSBub25jZQ==", b"dGhlIHNhbXBsZSBub25jZQ"), "HTTP/1.1 400 Bad Request"),
        ]
        for data, status_line in cases:
            with self.subTest(request=data[:40]):
                self.assertEqual(raw_exchange(self.meter.host_port, data), status_line)
                self.assertEqual(self.get("/")[0], 200)

    async def first_message_seconds(self):
        start = time.monotonic()
        async with websockets.connect("ws://%s/levels" % self.meter.host_port) as viewer:
            message = json.loads(await asyncio.wait_for(viewer.recv(), 5))
        self.assertEqual(len(message["levels"]), 64)
        return time.monotonic() - start

    def test_idle_connections_do_not_stop_a_new_viewer(self):
        idle = [connect(self.meter.host_port, source_address(n // 10, 2)) for n in range(200)]
        try:
            time.sleep(0.2)
            self.assertLess(asyncio.run(self.first_message_seconds()), 1.0)
            self.assertEqual(self.get("/")[0], 200)
        finally:
            for connection in idle:
                connection.close()

    def test_one_address_cannot_take_every_connection(self):
        # More than all the connections there are, from one address: it keeps its cap of them.
        hoarded = [connect(self.meter.host_port, "127.0.0.2") for _ in range(800)]
        try:
            self.assertTrue(wait_until(lambda: sum(not closed_by_the_server(c) for c in hoarded) == 16, 3),
                            "%d kept open" % sum(not closed_by_the_server(c) for c in hoarded))
            # A phone that comes now loads the page and watches.
            self.assertEqual(self.get("/")[0], 200)
            self.assertLess(asyncio.run(self.first_message_seconds()), 1.0)
        finally:
            for connection in hoarded:
                connection.close()

    def test_a_kept_alive_connection_ends_with_its_lifetime(self):
        # Requests every few seconds kept a connection, and its place, for ever.
        request = b"GET /levels.json HTTP/1.1\r\nHost: %s\r\n\r\n" % self.meter.host_port.encode()
        with connect(self.meter.host_port, "127.0.0.3") as connection:
            opened = time.monotonic()
            answered = 0
            while time.monotonic() - opened < 40:
                try:
                    connection.sendall(request)
                    if not connection.recv(65536):
                        break
                except (BrokenPipeError, ConnectionResetError):
                    break
                answered += 1
                time.sleep(2)
            lived = time.monotonic() - opened
        self.assertGreater(answered, 10)
        self.assertGreaterEqual(lived, 30)
        self.assertLess(lived, 38)

    def test_thirty_two_viewers_receive_updates_and_the_next_is_refused(self):
        async def scenario():
            url = "ws://%s/levels" % self.meter.host_port
            viewers = [await websockets.connect(url, local_addr=(source_address(n, 3), 0)) for n in range(32)]
            try:
                # Every viewer gets the state at once and again when it changes.
                firsts = await asyncio.gather(*(asyncio.wait_for(v.recv(), 5) for v in viewers))
                self.tone.play(0.5)
                changed = await asyncio.gather(*(self.until_level(v, f, 5, -6.0) for v, f in zip(viewers, firsts)))
                self.assertEqual(len(firsts), 32)
                self.assertTrue(all(changed))
                with self.assertRaises(websockets.exceptions.InvalidStatusCode) as refused:
                    await websockets.connect(url)
                self.assertEqual(refused.exception.status_code, 503)
                # A flood of refusals is counted, not written one by one.
                for n in range(200):
                    self.assertEqual(raw_exchange(self.meter.host_port, UPGRADE, source=source_address(n, 4)),
                                     "HTTP/1.1 503 Service Unavailable")
                # One leaves: there is room again.
                await viewers.pop().close()
                await asyncio.sleep(0.1)
                viewers.append(await websockets.connect(url))
                await asyncio.wait_for(viewers[-1].recv(), 5)
            finally:
                for viewer in viewers:
                    await viewer.close()

        asyncio.run(scenario())

        def refusals():
            return [line for line in self.meter.error_text().splitlines() if " refused " in line]

        self.assertTrue(wait_until(lambda: sum(int(line.split()[3]) for line in refusals()) == 201, 3),
                        refusals())
        self.assertLessEqual(len(refusals()), 3)
        self.assertRegex(refusals()[0], r"^domeGauge64: web: refused \d+ viewers? in the last second \(limit 32\)$")

    @staticmethod
    async def until_level(viewer, first, channel, level, seconds=3):
        async def watch():
            state = json.loads(first)
            while state["levels"][channel] != level:
                state = apply_message(state, json.loads(await viewer.recv()))
            return True

        return await asyncio.wait_for(watch(), seconds)

    def test_a_viewer_is_sent_what_changed_and_nothing_while_the_dome_is_still(self):
        async def scenario():
            # At rest, and so for longer than the view takes to look at the levels.
            self.assertTrue(wait_until(lambda: self.levels()["levels"][5] == -70.0, 3))
            await asyncio.sleep(0.2)
            async with websockets.connect("ws://%s/levels" % self.meter.host_port) as viewer:
                state = json.loads(await asyncio.wait_for(viewer.recv(), 5))
                self.assertNotIn("delta", state)
                self.assertEqual(len(state["levels"]), 64)
                # Still: not even the whole state again.
                with self.assertRaises(asyncio.TimeoutError):
                    await asyncio.wait_for(viewer.recv(), 2.5)
                # Pulses on in_5 for 5 s: frames at most 30 a second, each delta about in_5
                # alone, a whole state among them every 2 s.
                messages = []
                start = time.monotonic()
                while time.monotonic() - start < 5:
                    self.tone.play(0.5 if int((time.monotonic() - start) * 5) % 2 == 0 else 0.0)
                    try:
                        messages.append(json.loads(await asyncio.wait_for(viewer.recv(), 0.05)))
                    except asyncio.TimeoutError:
                        pass
                self.tone.play(0.0)
                deltas = [message for message in messages if "delta" in message]
                self.assertLessEqual(len(messages), 5 * 30 + 2)
                self.assertGreater(len(deltas), 5 * 10)
                self.assertTrue(all(message["delta"] in ([], [5]) for message in deltas),
                                [message["delta"] for message in deltas if message["delta"] not in ([], [5])])
                self.assertIn(len(messages) - len(deltas), (2, 3))
                for message in messages:
                    state = apply_message(state, message)
                # Once the fall is over the viewer holds exactly what /levels.json says, and is sent
                # nothing more.
                await asyncio.sleep(1.5)
                while True:
                    try:
                        state = apply_message(state, json.loads(await asyncio.wait_for(viewer.recv(), 1.0)))
                    except asyncio.TimeoutError:
                        break
                # The age says when each was taken, and differs.
                served = self.levels()
                self.assertLess(state.pop("age"), 1.0)
                served.pop("age")
                self.assertEqual(state, served)

        asyncio.run(scenario())

    def test_a_viewer_that_never_reads_delays_no_one(self):
        # A tone that comes and goes keeps the levels changing, so that every frame is sent.
        stop = threading.Event()

        def pulse():
            while not stop.is_set():
                self.tone.play(0.5)
                time.sleep(0.1)
                self.tone.play(0.0)
                time.sleep(0.1)

        stalled = []
        # As many as there is room for beside the viewer that reads: each would hold a frame a
        # turn, some 8 MB in all over the count below, if frames were queued for them.
        for n in range(31):
            connection = connect(self.meter.host_port, source_address(n, 5), receive_buffer=4096)
            connection.sendall(UPGRADE.replace(b"HOST", self.meter.host_port.encode()))
            stalled.append(connection)
        pulser = threading.Thread(target=pulse)
        pulser.start()
        try:
            # Long enough for the stalled viewers' buffers in the system to fill.
            time.sleep(2)
            before = self.meter.resident_kilobytes()

            async def count_messages(seconds):
                async with websockets.connect("ws://%s/levels" % self.meter.host_port) as viewer:
                    count = 0
                    deadline = time.monotonic() + seconds
                    while time.monotonic() < deadline:
                        await asyncio.wait_for(viewer.recv(), 1)
                        count += 1
                    return count

            # Frames at up to 30 a second: the stalled viewers take none of them from this one.
            received = asyncio.run(count_messages(6))
            self.assertGreater(received, 6 * 20)
            grown = self.meter.resident_kilobytes() - before
            if not SANITIZED:
                self.assertLess(grown, 4096, "the meter grew by %d kB" % grown)
        finally:
            stop.set()
            pulser.join()
            for connection in stalled:
                connection.close()

    def test_osc_sends_the_levels(self):
        self.tone.play(0.5)
        self.assertTrue(wait_until(lambda: self.osc_messages and round(self.osc_messages[-1][5], 1) == -6.0, 3),
                        self.osc_messages[-1:])
        levels = self.osc_messages[-1]
        self.assertEqual(len(levels), 64)
        self.assertEqual(round(levels[4], 1), -70.0)


class WebViewOfTruePeaks(unittest.TestCase):
    """--true-peak: a tone at a quarter of the rate whose samples fall 45 degrees off its crests, 3 dB
    below them, on in_5."""

    def test_highest_levels_and_osc_levels_are_true_peaks_and_say_so(self):
        if not jack_server_answers():
            self.skipTest("no JACK server (scripts/test starts one)")
        messages = []
        osc = liblo.ServerThread()
        osc.add_method("/peakwatch/levels", "f" * 64, lambda path, args: messages.append(args))
        osc.start()
        meter = MeterProcess(APP, ["--true-peak", "--web", "127.0.0.1:0", "--osc", "127.0.0.1:%d" % osc.port])
        tone = ToneClient("peakwatch:in_5", samples_per_cycle=4, phase=math.pi / 4)
        try:
            def levels():
                with urllib.request.urlopen(meter.url.rstrip("/") + "/levels.json", timeout=5) as answer:
                    return json.loads(answer.read())

            tone.play(0.5)  # samples at -9.0 dB, crests at -6.0 dBTP between them
            # The marks keep the sample peak; the highest level is the true peak, in its unit.
            self.assertTrue(wait_until(lambda: round(levels()["levels"][5], 1) == -9.0, 3), levels())
            self.assertTrue(wait_until(lambda: round(levels()["highest"][5]) == -6, 3), levels()["highest"])
            self.assertEqual(levels()["highest_unit"], "dBTP")
            self.assertTrue(wait_until(lambda: messages and round(messages[-1][5]) == -6, 3), messages[-1:])
        finally:
            tone.close()
            status = meter.stop()
            osc.stop()
        self.assertEqual(status, 0, meter.error_text())


class WebViewUnderAFlood(unittest.TestCase):
    """Crowds the limits were made for, each against a meter of its own."""

    def setUp(self):
        if not jack_server_answers():
            self.skipTest("no JACK server (scripts/test starts one)")
        # The test's own sockets beside the meter's: far more than a usual soft limit.
        soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
        resource.setrlimit(resource.RLIMIT_NOFILE, (max(soft, min(hard, 4096)), hard))

    def test_connections_and_viewers_leave_the_files_jack_needs(self):
        limit = 200
        meter = MeterProcess(APP, ["--web", "127.0.0.1:0", "--web-viewers", "256"], open_files=limit)
        held = []
        try:
            # Viewers beyond the budget, then plain connections beyond it, from many addresses.
            for n in range(48):
                held.append(connect(meter.host_port, source_address(n, 6)))
                held[-1].sendall(UPGRADE.replace(b"HOST", meter.host_port.encode()))
            for n in range(400):
                held.append(connect(meter.host_port, source_address(n // 16, 7)))
            time.sleep(0.5)
            # What the web view holds leaves room for JACK's rejoin, sound files and the log.
            self.assertLessEqual(meter.open_files(), limit - 48)
            self.assertRegex(meter.error_text(), r"web: room for \d+ viewers and \d+ connections within the limit")
        finally:
            for connection in held:
                connection.close()
            # Once the crowd has gone, the view answers again.
            self.assertTrue(wait_until(lambda: raw_exchange(meter.host_port, b"GET / HTTP/1.1\r\nHost: HOST\r\n\r\n")
                                       == "HTTP/1.1 200 OK", 5))
            self.assertEqual(meter.stop(), 0, meter.error_text())

    def test_refusals_to_a_standard_error_nobody_reads_stop_nothing(self):
        # Standard error a pipe that is full from the start: any write to it blocks.
        reading, writing = os.pipe()
        fcntl.fcntl(writing, F_SETPIPE_SZ, 4096)
        os.set_blocking(writing, False)
        try:
            while True:
                os.write(writing, b"x" * 4096)
        except BlockingIOError:
            pass
        os.set_blocking(writing, True)
        meter = MeterProcess(APP, ["--web", "127.0.0.1:0", "--web-viewers", "1"], errors=writing)
        os.close(writing)
        watching = connect(meter.host_port)
        try:
            watching.sendall(UPGRADE.replace(b"HOST", meter.host_port.encode()))
            self.assertTrue(watching.recv(4096).startswith(b"HTTP/1.1 101"))
            # Refused viewers for two seconds, bounded in count; each used to be a line written
            # by the network thread, which the first of them stopped.
            refused = 0
            deadline = time.monotonic() + 2
            while time.monotonic() < deadline and refused < 5000:
                self.assertEqual(raw_exchange(meter.host_port, UPGRADE), "HTTP/1.1 503 Service Unavailable")
                refused += 1
            self.assertEqual(raw_exchange(meter.host_port, b"GET / HTTP/1.1\r\nHost: HOST\r\n\r\n"),
                             "HTTP/1.1 200 OK")
        finally:
            watching.close()
            started = time.monotonic()
            status = meter.stop(timeout=2)
            stopped = time.monotonic() - started
            os.close(reading)
        self.assertEqual(status, 0)
        self.assertLess(stopped, 2)


class OscOfAnOddName(unittest.TestCase):
    def test_the_address_replaces_what_osc_gives_meaning(self):
        if not jack_server_answers():
            self.skipTest("no JACK server (scripts/test starts one)")
        received = []
        osc = liblo.ServerThread()
        osc.add_method(None, None, lambda path, args: received.append(path))
        osc.start()
        meter = MeterProcess(APP, ["--web", "127.0.0.1:0", "--osc", "127.0.0.1:%d" % osc.port,
                                   "--name", "a b#*?[x]{y}/z"])
        try:
            self.assertTrue(wait_until(lambda: "/a_b____x__y__z/levels" in received, 3), received[-3:])
            self.assertEqual(set(received), {"/a_b____x__y__z/levels", "/a_b____x__y__z/running"})
            self.assertIn("OSC: /a_b____x__y__z/levels and /a_b____x__y__z/over", "".join(meter.lines))
        finally:
            status = meter.stop()
            osc.stop()
        self.assertEqual(status, 0, meter.error_text())


class RemoteViewsReportOnlySound(unittest.TestCase):
    """What the remote views say when the meter has heard nothing: at start, while the levels fall
    from the meter's start-up reading (drawn in the window alone), and without a server."""

    def test_the_start_up_fall_is_reported_as_the_floor(self):
        if not jack_server_answers():
            self.skipTest("no JACK server (scripts/test starts one)")
        osc_messages = []
        osc = liblo.ServerThread()
        osc.add_method("/peakwatch/levels", "f" * 64, lambda path, args: osc_messages.append(list(args)))
        osc.add_method("/peakwatch/over", "ii", lambda path, args: osc_messages.append(("over", args)))
        osc.start()
        meter = MeterProcess(APP, ["--web", "127.0.0.1:0", "--osc", "127.0.0.1:%d" % osc.port])
        try:
            # The fall lasts about 0.9 s from the meter's start; its first readings come at once.
            snapshots = []
            deadline = time.monotonic() + 0.7
            while time.monotonic() < deadline:
                with urllib.request.urlopen(meter.url + "levels.json", timeout=5) as answer:
                    snapshots.append(json.loads(answer.read()))
                time.sleep(0.02)
            running = [s for s in snapshots if s["running"]]
            self.assertTrue(running, snapshots[-1:])
            for snapshot in running:
                self.assertEqual(snapshot["levels"], [-70.0] * 64)
                self.assertEqual(snapshot["highest"], [-70.0] * 64)
                self.assertEqual(snapshot["bands"], [0] * 64)
                self.assertEqual(snapshot["overs"], [0] * 64)
            self.assertTrue(osc_messages)
            self.assertEqual(osc_messages, [[-70.0] * 64] * len(osc_messages))
            # Nor is any level of the fall the highest since the last reset once it has ended.
            time.sleep(1.0)
            with urllib.request.urlopen(meter.url + "levels.json", timeout=5) as answer:
                self.assertEqual(json.loads(answer.read())["highest"], [-70.0] * 64)
        finally:
            status = meter.stop()
            osc.stop()
            self.assertEqual(status, 0, meter.error_text())

    def test_without_a_server_the_levels_are_the_floor(self):
        absent = {"JACK_DEFAULT_SERVER": "absent_%d" % os.getpid(), "JACK_NO_START_SERVER": "1"}
        meter = MeterProcess(APP, ["--web", "127.0.0.1:0", "--reconnect"], environment_changes=absent)
        try:
            with urllib.request.urlopen(meter.url + "levels.json", timeout=5) as answer:
                snapshot = json.loads(answer.read())
            self.assertIs(snapshot["running"], False)
            self.assertEqual(snapshot["levels"], [-70.0] * 64)
            self.assertEqual(snapshot["overs"], [0] * 64)
        finally:
            self.assertEqual(meter.stop(), 0, meter.error_text())


class WebViewOfALayout(unittest.TestCase):
    """A --layout file's speakers and plan, as the window shows them."""

    def test_layout_json_and_background_are_the_files(self):
        if not jack_server_answers():
            self.skipTest("no JACK server (scripts/test starts one)")
        layouts = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "layout", "layouts")
        meter = MeterProcess(APP, ["--web", "127.0.0.1:0", "--layout", os.path.join(layouts, "ring8.json")])
        try:
            def get(path):
                with urllib.request.urlopen(meter.url.rstrip("/") + path, timeout=5) as answer:
                    return answer.read()

            layout = json.loads(get("/layout.json"))
            # Channel N of the file is input N - 1 and bears the number N.
            self.assertEqual([s["channel"] for s in layout["speakers"]], list(range(8)))
            self.assertEqual([s["label"] for s in layout["speakers"]], [str(n) for n in range(1, 9)])
            background = get("/background.png")
            self.assertEqual(background[:8], b"\x89PNG\r\n\x1a\n")
            # The file's plan, painted at start, not the built-in dome's picture.
            built_in = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(APP))), "images", "volume.png")
            with open(built_in, "rb") as picture:
                self.assertNotEqual(background, picture.read())
            self.assertEqual(len(json.loads(get("/levels.json"))["levels"]), 64)
        finally:
            self.assertEqual(meter.stop(), 0, meter.error_text())


class WebViewBesideTheWindow(unittest.TestCase):
    """The same view fed by the window's loop instead of the headless one."""

    def test_the_window_serves_the_levels_too(self):
        if not os.environ.get("DISPLAY"):
            if SERVERS_PROMISED:
                self.fail("the test script's X display is not given")
            self.skipTest("no X display (scripts/test starts one)")
        if not jack_server_answers():
            self.skipTest("no JACK server (scripts/test starts one)")
        meter = MeterProcess(APP, ["--web", "127.0.0.1:0"], window=True)
        tone = ToneClient("peakwatch:in_5")
        try:
            tone.play(0.5)

            def level_five():
                with urllib.request.urlopen(meter.url + "levels.json", timeout=5) as answer:
                    return json.loads(answer.read())["levels"][5]

            self.assertTrue(wait_until(lambda: level_five() == -6.0, 3))
        finally:
            tone.close()
            self.assertEqual(meter.stop(), 0, meter.error_text())


if __name__ == "__main__":
    unittest.main(verbosity=2)
