"""The web view and OSC as their users meet them: a meter without a window on the test's JACK
server, a tone on in_5, and HTTP, WebSocket and OSC clients of the test's own."""
import asyncio
import json
import os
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


def raw_exchange(host_port, data, read_bytes=4096):
    """Sends bytes on a fresh connection; the status line of the answer, or '' when none came."""
    host, port = host_port.rsplit(":", 1)
    with socket.create_connection((host, int(port)), timeout=5) as connection:
        connection.sendall(data)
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
        cls.meter = MeterProcess(APP, ["--web", "127.0.0.1:0", "--osc", "127.0.0.1:%d" % cls.osc.port])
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
                if content_type:
                    self.assertEqual(got_type, content_type)
                    self.assertGreater(len(body), 0)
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

    def test_bad_requests_get_an_error_and_the_server_still_answers(self):
        cases = [
            (b"NONSENSE\r\n\r\n", "HTTP/1.1 400 Bad Request"),
            (b"GET / HTTP/9.9\r\n\r\n", "HTTP/1.1 400 Bad Request"),
            (b"GET / HTTP/1.1\r\nHost: x\r\nX-Long: " + b"a" * 10000 + b"\r\n\r\n",
             "HTTP/1.1 431 Request Header Fields Too Large"),
            (b"POST / HTTP/1.1\r\nHost: x\r\nContent-Length: 100000\r\n\r\n" + b"b" * 8192,
             "HTTP/1.1 413 Payload Too Large"),
            (b"GET /levels HTTP/1.1\r\nHost: x\r\nConnection: Upgrade\r\nUpgrade: websocket\r\n\r\n",
             "HTTP/1.1 400 Bad Request"),
            (b"GET /nothing HTTP/1.1\r\nHost: x\r\n\r\n", "HTTP/1.1 404 Not Found"),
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
        host, port = self.meter.host_port.rsplit(":", 1)
        idle = [socket.create_connection((host, int(port))) for _ in range(200)]
        try:
            time.sleep(0.2)
            self.assertLess(asyncio.run(self.first_message_seconds()), 1.0)
            self.assertEqual(self.get("/")[0], 200)
        finally:
            for connection in idle:
                connection.close()

    def test_thirty_two_viewers_receive_updates_and_the_next_is_refused(self):
        async def scenario():
            url = "ws://%s/levels" % self.meter.host_port
            viewers = [await websockets.connect(url) for _ in range(32)]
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
                # One leaves: there is room again.
                await viewers.pop().close()
                await asyncio.sleep(0.1)
                viewers.append(await websockets.connect(url))
                await asyncio.wait_for(viewers[-1].recv(), 5)
            finally:
                for viewer in viewers:
                    await viewer.close()

        asyncio.run(scenario())
        self.assertIn("refused a viewer", self.meter.error_text())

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
                self.assertEqual(state, self.levels())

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

        host, port = self.meter.host_port.rsplit(":", 1)
        stalled = []
        # As many as there is room for beside the viewer that reads: each would hold a frame a
        # turn, some 8 MB in all over the count below, if frames were queued for them.
        for _ in range(31):
            connection = socket.socket()
            connection.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
            connection.connect((host, int(port)))
            connection.sendall(b"GET /levels HTTP/1.1\r\nHost: x\r\nConnection: Upgrade\r\nUpgrade: websocket\r\n"
                               b"Sec-WebSocket-Version: 13\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n\r\n")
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
