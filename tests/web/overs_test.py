"""The session's over record end to end: a real JACK server, the meter without a window, tones
played at known moments; what the exit lines, /overs.json and the over log say, each way of
clearing the latches, and the web view's refusals."""
import datetime
import json
import os
import re
import signal
import socket
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.error
import urllib.request

import liblo

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from meter_process import MeterProcess  # noqa: E402
from tone_player import ToneClient  # noqa: E402
from web_view_test import APP, SERVERS_PROMISED, jack_server_answers, wait_until  # noqa: E402

# How far a time the meter gives may lie from the moment the test played the tone: a reading turn,
# a block, and a loaded machine's scheduling.
TOLERANCE_S = 0.050
EXIT_LINE = re.compile(r"over: in_(\d+): (\d+) times, highest ([+-]\d+\.\d) dB, first (\S+), last (\S+)$")
# A line of the window's over list as OCR reads it: spaces may go missing, and a lone 1 may read as l.
DIGIT = r"[0-9lI|]"
WINDOW_LINE = re.compile(r"speaker\s*(%s+)\s*(%s+)\s*times?\s*highest\s*([+-]%s+\.%s)\s*dB\s*last\s*"
                         r"(%s%s:%s%s:%s%s)\s*(latched)?" % ((DIGIT,) * 10))


def need_jack():
    if not jack_server_answers():
        if SERVERS_PROMISED:
            raise RuntimeError("the test script's JACK server does not answer")
        raise unittest.SkipTest("no JACK server (scripts/test starts one)")


def moment(text):
    return datetime.datetime.fromisoformat(text).timestamp()


def amplitude(db):
    return 10.0 ** (db / 20.0)


def as_digits(text):
    return text.translate(str.maketrans("lI|", "111"))


def window_text(title, *xdotool_commands):
    """What OCR reads in the window titled `title` after the xdotool commands (each a list of
    arguments, given the window after its first)."""
    window = subprocess.run(["xdotool", "search", "--name", "^%s$" % re.escape(title)], capture_output=True,
                            text=True).stdout.split()[0]
    for command in xdotool_commands:
        subprocess.run(["xdotool", command[0], "--window", window] + command[1:], check=True)
    time.sleep(0.5)
    with tempfile.TemporaryDirectory() as folder:
        shot = os.path.join(folder, "window.png")
        readable = os.path.join(folder, "readable.png")
        subprocess.run(["import", "-window", window, shot], check=True)
        # Larger, and dark on light, as OCR reads best.
        subprocess.run(["convert", shot, "-scale", "400%", "-colorspace", "Gray", "-negate", readable], check=True)
        return subprocess.run(["tesseract", readable, "-", "--psm", "6"], capture_output=True, text=True).stdout


def over_list_lines(text):
    """The over list's lines in what OCR read: (speaker, count, highest, last, latched) each."""
    lines = []
    for line in text.splitlines():
        found = WINDOW_LINE.search(line)
        if found:
            speaker, count, highest, last, latched = found.groups()
            lines.append((int(as_digits(speaker)), int(as_digits(count)), float(as_digits(highest)),
                          as_digits(last), latched is not None))
    return lines


class Meter:
    """The meter with its web view, its OSC clears and its log; the requests a test makes of it."""

    def __init__(self, extra=(), log_path=None, window=False):
        self.log_path = log_path
        arguments = ["--web", "127.0.0.1:0", "--osc-listen", "127.0.0.1:0"] + list(extra)
        if log_path:
            arguments += ["--over-log", log_path]
        self.process = MeterProcess(APP, arguments, window=window)
        assert wait_until(lambda: any("/clear received on" in line for line in self.process.lines), 5)
        line = next(line for line in self.process.lines if "/clear received on" in line)
        self.osc_port = int(line.rsplit(":", 1)[1])

    def request(self, path, method="GET", body=None, headers=None):
        request = urllib.request.Request(self.process.url.rstrip("/") + path, method=method, data=body,
                                         headers=headers or {})
        try:
            with urllib.request.urlopen(request, timeout=5) as answer:
                return answer.status, answer.read()
        except urllib.error.HTTPError as error:
            return error.code, error.read()

    def clear(self, body=b"", origin=None, content_type="application/json"):
        headers = {"Origin": origin or "http://" + self.process.host_port}
        if content_type:
            headers["Content-Type"] = content_type
        return self.request("/overs/clear", "POST", body, headers)[0]

    def overs(self):
        return {o["channel"]: o for o in json.loads(self.request("/overs.json")[1])["overs"]}

    def overs_list(self):
        return json.loads(self.request("/overs.json")[1])["overs"]

    def record_changes(self):
        return json.loads(self.request("/levels.json")[1])["record"]

    def stop(self):
        return self.process.stop()


def expected_last_clock(listed, channel):
    return next(o for o in listed if o["channel"] == channel)["last"][11:19]


def read_lines(path):
    with open(path) as file:
        return file.read().splitlines()


def burst(tone, db, seconds):
    """A tone at `db` for `seconds`; the wall-clock moment its first block was written."""
    tone.play(amplitude(db))
    started = time.time()
    time.sleep(seconds)
    tone.play(0.0)
    return started


class OverRecordAgreesEverywhere(unittest.TestCase):
    def test_a_table_of_overs_on_two_speakers(self):
        """In the window when there is a display (the test script gives one), else without."""
        need_jack()
        window = bool(os.environ.get("DISPLAY"))
        if not window and SERVERS_PROMISED:
            self.fail("the test script's X display is not given")
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        log_path = os.path.join(folder.name, "overs.jsonl")
        with open(log_path, "w") as log:
            log.write('{"from": "an earlier session"}\n')
        # A name of its own, so that its window is told from any other test's.
        meter = Meter(["--name", "overtable"], log_path=log_path, window=window)
        tones = {n: ToneClient("overtable:in_%d" % n, "overs%d" % n) for n in (27, 40)}
        # speaker, level in dB, seconds; a pause after each lets the level fall clear of the threshold.
        table = [(27, 0.0, 0.2), (40, 0.5, 0.3), (27, 1.0, 0.1), (40, -3.0, 0.2), (40, 2.0, 0.15)]
        played = []
        try:
            time.sleep(1.0)  # the start-up fall is no over
            for channel, db, seconds in table:
                played.append((channel, db, seconds, burst(tones[channel], db, seconds)))
                time.sleep(0.3)
            listed = meter.overs_list()
            log_before_exit = read_lines(log_path)
            if window:
                title = "domeGauge64 (overtable)"
                listed_text = window_text(title, ["key", "o"])
                # Speaker 27 where the built-in dome has it in a window of the usual size.
                hover_text = window_text(title, ["key", "o"], ["mousemove", "136", "346"])
                help_text = window_text(title, ["mousemove", "300", "5"], ["key", "h"])
        finally:
            for tone in tones.values():
                tone.close()
            status = meter.stop()
        self.assertEqual(status, 0, meter.process.error_text())

        overs = [p for p in played if p[1] >= 0.0]
        expected = {}
        for channel in (27, 40):
            mine = [p for p in overs if p[0] == channel]
            expected[channel] = (len(mine), max(p[1] for p in mine), mine[0][3], mine[-1][3])

        self.assertEqual([o["channel"] for o in listed], [40, 27], "the most recent first")
        exit_lines = [EXIT_LINE.match(line.rstrip("\n")) for line in meter.process.lines
                      if line.startswith("over: ")]
        self.assertTrue(all(exit_lines), meter.process.lines)
        self.assertEqual([int(m.group(1)) for m in exit_lines], [27, 40], "channel order")
        self.assertEqual(meter.process.lines[-1], "Morva is Running =0\n")
        for match, channel in zip(exit_lines, (27, 40)):
            count, highest, first, last = expected[channel]
            listing = next(o for o in listed if o["channel"] == channel)
            with self.subTest(channel=channel):
                self.assertEqual(int(match.group(2)), count)
                self.assertEqual(listing["count"], count)
                self.assertEqual(float(match.group(3)), highest)
                self.assertEqual(listing["highest"], highest)
                self.assertEqual(listing["label"], str(channel))
                for name, text in (("first", match.group(4)), ("last", match.group(5))):
                    self.assertEqual(listing[name], text, "/overs.json and the exit line")
                    self.assertAlmostEqual(moment(text), first if name == "first" else last, delta=TOLERANCE_S)

        lines = read_lines(log_path)
        self.assertEqual(lines[0], '{"from": "an earlier session"}', "appended")
        self.assertEqual(lines[:len(log_before_exit)], log_before_exit)
        self.assertEqual(len(log_before_exit), 1 + len(overs), "each line as its excursion ended")
        entries = [json.loads(line) for line in lines[1:]]
        self.assertEqual(len(entries), len(overs))
        for entry, (channel, db, seconds, started) in zip(entries, overs):
            with self.subTest(logged=channel, db=db):
                self.assertEqual(
                    {k: entry[k] for k in ("channel", "label", "highest", "unit", "client")},
                    {"channel": channel, "label": str(channel), "highest": db, "unit": "dB", "client": "overtable"})
                self.assertAlmostEqual(moment(entry["time"]), started, delta=TOLERANCE_S)
                self.assertAlmostEqual(entry["duration_ms"] / 1000.0, seconds, delta=TOLERANCE_S)
        if window:
            # The window's list as /overs.json gives it, the local times to the second; the hover
            # panel's last over; the key among the keys.
            self.assertEqual(over_list_lines(listed_text),
                             [(o["channel"], o["count"], o["highest"], o["last"][11:19], o["latched"]) for o in listed],
                             listed_text)
            last_over = re.search(r"last\s*over\s*(%s%s:%s%s:%s%s)" % ((DIGIT,) * 6), hover_text)
            self.assertTrue(last_over, hover_text)
            self.assertEqual(as_digits(last_over.group(1)), expected_last_clock(listed, 27))
            # OCR reads a lone O as a round letter or a ©.
            self.assertRegex(help_text, r"[O0Q©]\s*the\s*speakers\s*that\s*went\s*over")


class Clearing(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        need_jack()
        cls.meter = Meter()
        cls.tone = ToneClient("peakwatch:in_12", "clears12")
        time.sleep(1.0)

    @classmethod
    def tearDownClass(cls):
        cls.tone.close()
        status = cls.meter.stop()
        assert status == 0, "the meter ended with %s: %s" % (status, cls.meter.process.error_text())

    def latch_twelve(self):
        changes = self.meter.record_changes()
        burst(self.tone, 0.0, 0.05)
        self.assertTrue(wait_until(lambda: self.meter.overs().get(12, {}).get("latched"), 2))
        self.assertGreater(self.meter.record_changes(), changes, "the viewers' cue to fetch the record")
        return self.meter.overs()[12]["count"]

    def expect_cleared_keeping(self, count):
        self.assertTrue(wait_until(lambda: not self.meter.overs()[12]["latched"], 2))
        self.assertEqual(self.meter.overs()[12]["count"], count, "the record stays")

    def test_the_page_clears_all_or_one_and_says_who(self):
        for body in (b"", b'{"channel": 12}'):
            with self.subTest(body=body):
                count = self.latch_twelve()
                self.assertEqual(self.meter.clear(body), 204)
                self.expect_cleared_keeping(count)
        self.assertIn("domeGauge64: web: 127.0.0.1 cleared the over latch of in_12\n",
                      self.meter.process.error_text())

    def test_sigusr1_clears_every_latch(self):
        count = self.latch_twelve()
        self.meter.process.process.send_signal(signal.SIGUSR1)
        self.expect_cleared_keeping(count)

    def test_the_history_holds_a_minute_in_tenths(self):
        burst(self.tone, -6.0, 0.3)
        time.sleep(0.2)
        status, body = self.meter.request("/history.json?channel=12")
        self.assertEqual(status, 200)
        history = json.loads(body)
        self.assertEqual((history["channel"], history["step_ms"], len(history["levels"])), (12, 100, 600))
        recent = [level for level in history["levels"][-10:] if level is not None]
        self.assertIn(-6.0, recent)


class OscClearing(unittest.TestCase):
    def test_osc_clears_amid_malformed_messages_and_counts_them(self):
        need_jack()
        meter = Meter(["--name", "oscdome"])
        tone = ToneClient("oscdome:in_12", "osc12")
        target = ("127.0.0.1", meter.osc_port)

        def latched():
            return meter.overs().get(12, {}).get("latched")

        try:
            time.sleep(1.0)
            for clear in (("/oscdome/clear", ("i", 12)), ("/oscdome/clear",)):
                with self.subTest(clear=clear):
                    burst(tone, 0.0, 0.05)
                    self.assertTrue(wait_until(latched, 2))
                    count = meter.overs()[12]["count"]
                    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as raw:
                        raw.sendto(b"\x00garbage", target)
                        raw.sendto(b"/oscdome/clear\x00\x00,i\x00\x00", target)  # its int32 cut off
                    liblo.send(target, "/oscdome/clear", ("s", "12"))
                    liblo.send(target, "/oscdome/clear", ("i", 64))
                    liblo.send(target, "/peakwatch/clear")
                    time.sleep(0.3)
                    self.assertTrue(latched(), "nothing malformed clears")
                    liblo.send(target, *clear)
                    self.assertTrue(wait_until(lambda: not latched(), 2))
                    self.assertEqual(meter.overs()[12]["count"], count, "the record stays")
        finally:
            tone.close()
            status = meter.stop()
        self.assertEqual(status, 0, meter.process.error_text())
        self.assertIn("domeGauge64: --osc-listen: ignored 10 messages that were no /oscdome/clear\n",
                      meter.process.error_text())


class Refusals(unittest.TestCase):
    def test_each_refusal_once(self):
        need_jack()
        meter = Meter()
        read_only = Meter(["--web-read-only", "--name", "readonly"])
        try:
            own = "http://" + meter.process.host_port
            self.assertEqual(meter.clear(origin="http://evil.example:8000"), 403)
            self.assertEqual(meter.clear(b"channel=3", origin=own, content_type="application/x-www-form-urlencoded"),
                             403)
            self.assertEqual(read_only.clear(), 403)
            self.assertEqual(meter.request("/history.json?channel=64")[0], 400)
            self.assertEqual(meter.request("/history.json")[0], 400)
            self.assertEqual(meter.clear(b'{"channel": 99}'), 400)
            statuses = [meter.clear() for _ in range(12)]
            self.assertIn(429, statuses)
            self.assertLessEqual(statuses.count(204), 10)
        finally:
            self.assertEqual(meter.stop(), 0, meter.process.error_text())
            self.assertEqual(read_only.stop(), 0, read_only.process.error_text())


if __name__ == "__main__":
    unittest.main(verbosity=2)
