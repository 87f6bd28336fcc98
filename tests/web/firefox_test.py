"""The web view in Firefox (firefox-esr, headless), driven over WebDriver BiDi, the browser's own
automation protocol, with a WebSocket client: the page loads without errors, draws the dome, and
shows a tone on in_5 at speaker 5."""
import asyncio
import base64
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

import websockets

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from meter_process import MeterProcess  # noqa: E402
from tone_player import ToneClient  # noqa: E402
from web_view_test import jack_server_answers, SERVERS_PROMISED  # noqa: E402

APP = os.environ.get("DOMEGAUGE_APP", "")
FIREFOX = shutil.which("firefox-esr") or shutil.which("firefox")
SCREENSHOT = os.environ.get("DOMEGAUGE_SCREENSHOT_DIR", "")

# speaker 5's mark, as the page's canvas shows it: the colour at a point inside the loudest band's
# mark, in the background picture's pixels.
PIXEL = """(() => {
  const canvas = document.getElementById('dome');
  const scale = canvas.width / 601;
  const d = canvas.getContext('2d').getImageData(Math.round(%f * scale), Math.round(%f * scale), 1, 1).data;
  return JSON.stringify([d[0], d[1], d[2]]);
})()"""


class Firefox:
    """A headless Firefox with a profile of its own, and one BiDi session on it."""

    async def start(self):
        self.profile = tempfile.mkdtemp()
        self.process = subprocess.Popen([FIREFOX, "-headless", "-no-remote", "-profile", self.profile,
                                         "--remote-debugging-port", "0", "about:blank"],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        url = None
        deadline = time.monotonic() + 60
        while url is None and time.monotonic() < deadline:
            line = await asyncio.to_thread(self.process.stderr.readline)
            found = re.search(r"WebDriver BiDi listening on (ws://\S+)", line)
            url = found.group(1) if found else None
        if url is None:
            raise RuntimeError("Firefox did not start its BiDi server")
        # Its further chatter must not fill the pipe.
        asyncio.get_running_loop().run_in_executor(None, self.process.stderr.read)
        self.socket = await websockets.connect(url + "/session", max_size=None)
        self.next_id = 0
        self.events = []
        await self.command("session.new", {"capabilities": {}})
        await self.command("session.subscribe", {"events": ["log.entryAdded"]})
        tree = await self.command("browsingContext.getTree", {})
        self.context = tree["contexts"][0]["context"]

    async def command(self, method, params):
        self.next_id += 1
        await self.socket.send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        while True:
            message = json.loads(await asyncio.wait_for(self.socket.recv(), 30))
            if message.get("type") == "event":
                self.events.append(message)
            elif message.get("id") == self.next_id:
                if message.get("type") == "error":
                    raise RuntimeError("%s: %s" % (method, message))
                return message["result"]

    async def evaluate(self, expression):
        result = await self.command("script.evaluate", {"expression": expression, "awaitPromise": True,
                                                        "target": {"context": self.context}})
        if result["type"] != "success":
            raise RuntimeError("the page's script failed: %s" % result)
        return result["result"].get("value")

    async def wait_for(self, expression, seconds):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            if await self.evaluate(expression):
                return True
            await asyncio.sleep(0.02)
        return False

    def errors(self):
        return [e["params"].get("text") for e in self.events
                if e.get("method") == "log.entryAdded" and e["params"].get("level") == "error"]

    async def stop(self):
        try:
            await self.socket.close()
        finally:
            self.process.terminate()
            self.process.wait(10)
            shutil.rmtree(self.profile, ignore_errors=True)


@unittest.skipUnless(FIREFOX, "no Firefox (firefox-esr) installed")
class WebViewInFirefox(unittest.TestCase):
    def setUp(self):
        if not jack_server_answers():
            if SERVERS_PROMISED:
                raise RuntimeError("the test script's JACK server does not answer")
            self.skipTest("no JACK server (scripts/test starts one)")
        self.meter = MeterProcess(APP, ["--web", "127.0.0.1:0"])
        self.tone = ToneClient("peakwatch:in_5")

    def tearDown(self):
        self.tone.close()
        self.assertEqual(self.meter.stop(), 0, self.meter.error_text())

    def test_the_page_draws_the_dome_and_a_tone_on_in_5(self):
        async def scenario():
            firefox = Firefox()
            await firefox.start()
            try:
                await firefox.command("browsingContext.setViewport", {
                    "context": firefox.context, "viewport": {"width": 1024, "height": 768}})
                await firefox.command("browsingContext.navigate", {
                    "context": firefox.context, "url": self.meter.url, "wait": "complete"})
                self.assertTrue(await firefox.wait_for("document.title.startsWith('domeGauge64 (')", 10))
                # The canvas fills the width it has beside the over list's 240 pixels, keeping the
                # picture's proportions.
                size = json.loads(await firefox.evaluate(
                    "JSON.stringify([document.getElementById('dome').clientWidth,"
                    " document.getElementById('dome').clientHeight])"))
                self.assertAlmostEqual(size[0], 1024 - 240, delta=1)
                self.assertAlmostEqual(size[1], (1024 - 240) * 451 / 601, delta=1)
                await asyncio.sleep(1.2)  # the start's full scale has fallen
                point = PIXEL % (82 + 12, 222 + 12)
                silent = json.loads(await firefox.evaluate(point))
                self.tone.play(0.5)
                self.assertTrue(await firefox.wait_for(
                    "(p => p[0] > 150 && p[1] < 120)(JSON.parse(%s))" % point, 2))
                if SCREENSHOT:
                    shot = await firefox.command("browsingContext.captureScreenshot", {"context": firefox.context})
                    os.makedirs(SCREENSHOT, exist_ok=True)
                    with open(os.path.join(SCREENSHOT, "web_view_firefox.png"), "wb") as out:
                        out.write(base64.b64decode(shot["data"]))
                self.tone.play(0.0)
                self.assertTrue(await firefox.wait_for("JSON.parse(%s).join() === '%s'"
                                                       % (point, ",".join(map(str, silent))), 3))
                self.assertEqual(firefox.errors(), [])
            finally:
                await firefox.stop()

        asyncio.run(scenario())


if __name__ == "__main__":
    unittest.main(verbosity=2)
