"""The meter under --reconnect while its JACK server is killed and started again at once, over and
over (SIGKILL and SIGTERM mixed, random pauses of 0-300 ms): each time it must rejoin within the
limit, and its open files, threads and memory must stay flat; SIGTERM must end it within 2 s while
it runs, while its server is away, and just after the server came back.

Usage: rejoin_soak.py CYCLES (DOMEGAUGE_APP names the program). Its own server name, stopped
cleanly at the end; no traffic beyond the machine."""
import os
import random
import shutil
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "web"))
from meter_process import MeterProcess  # noqa: E402

APP = os.environ["DOMEGAUGE_APP"]
# A sanitizer slows libjack's opening several times over: the limits stay, with room for it.
SANITIZED = os.environ.get("DOMEGAUGE_SANITIZED") == "1"
REJOIN_SECONDS = 6 if SANITIZED else 2
STOP_SECONDS = 2


class Server:
    def __init__(self, name):
        self.name = name
        self.process = None

    def start(self):
        for segment in os.listdir("/dev/shm"):
            if segment.startswith("jack_%s_" % self.name) or segment.endswith("_%s_0" % self.name):
                os.remove(os.path.join("/dev/shm", segment))
        self.process = subprocess.Popen(["jackd", "-r", "-n", self.name, "-d", "dummy", "-r", "48000", "-p", "256",
                                         "-C", "2", "-P", "2"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                        stdin=subprocess.DEVNULL, start_new_session=True)
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            if subprocess.run(["jack_lsp"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0:
                return
            if self.process.poll() is not None:
                break
            time.sleep(0.02)
        raise RuntimeError("the JACK server %s did not start" % self.name)

    def kill(self, number):
        self.process.send_signal(number)
        self.process.wait(10)


def occurrences(meter, text):
    return sum(text in line for line in list(meter.lines))


def wait_for(meter, text, times, seconds):
    deadline = time.monotonic() + seconds
    while occurrences(meter, text) < times:
        if time.monotonic() > deadline:
            return False
        time.sleep(0.005)
    return True


def resources(meter):
    pid = meter.process.pid
    with open("/proc/%d/status" % pid) as status:
        fields = dict(line.split(":", 1) for line in status)
    return {"files": len(os.listdir("/proc/%d/fd" % pid)), "threads": int(fields["Threads"]),
            "kB": int(fields["VmRSS"].split()[0])}


def stopped_within(meter, seconds):
    started = time.monotonic()
    status = meter.stop(timeout=seconds)
    return status == 0 and time.monotonic() - started < seconds, status


def fail(message, meter=None):
    print("rejoin_soak: " + message, file=sys.stderr)
    if meter:
        print("".join(meter.lines[-20:]) + meter.error_text()[-4000:], file=sys.stderr)
        # A meter stuck in libjack ignores SIGTERM: left alone it would outlive the suite.
        meter.process.kill()
        meter.process.wait()
    sys.exit(1)


def soak(server, cycles):
    meter = MeterProcess(APP, ["--reconnect", "--web", "127.0.0.1:0"])
    if not wait_for(meter, "Morva is Running =1", 1, 30):
        fail("the meter did not start", meter)
    started = time.monotonic()
    settled = None
    for cycle in range(1, cycles + 1):
        server.kill(random.choice([signal.SIGKILL, signal.SIGTERM]))
        if not wait_for(meter, "The JACK server is gone", cycle, REJOIN_SECONDS):
            fail("cycle %d: the meter did not see its server go" % cycle, meter)
        server.start()
        back = time.monotonic()
        if not wait_for(meter, "Rejoined the JACK server as 'peakwatch'", cycle, REJOIN_SECONDS):
            fail("cycle %d: not rejoined within %d s of the server's return (stack: %s)"
                 % (cycle, REJOIN_SECONDS, os.popen("cat /proc/%d/task/*/wchan 2>/dev/null | tr '\\0' ' '"
                                                     % meter.process.pid).read()), meter)
        rejoined = time.monotonic() - back
        if cycle == min(20, cycles):
            settled = resources(meter)
        time.sleep(random.uniform(0, 0.3))
        if cycle % 50 == 0:
            print("cycle %d: rejoined in %.0f ms" % (cycle, rejoined * 1000), flush=True)
    end = resources(meter)
    print("%d cycles in %.0f s; after cycle %d: %s; at the end: %s"
          % (cycles, time.monotonic() - started, min(20, cycles), settled, end))
    if end["files"] > settled["files"] or end["threads"] > settled["threads"] + 1:
        fail("open files or threads grew", meter)
    if not SANITIZED and end["kB"] - settled["kB"] > 4096:
        fail("memory grew by %d kB" % (end["kB"] - settled["kB"]), meter)
    ok, status = stopped_within(meter, STOP_SECONDS)
    if not ok:
        fail("SIGTERM after the soak: status %s, or not within %d s" % (status, STOP_SECONDS), meter)


def stops_in_every_state(server):
    """SIGTERM while running, while the server is away, and at once after it came back."""
    for state in ("running", "server away", "server back"):
        meter = MeterProcess(APP, ["--reconnect", "--web", "127.0.0.1:0"])
        if not wait_for(meter, "Morva is Running =1", 1, 30):
            fail("the meter did not start", meter)
        if state != "running":
            server.kill(signal.SIGKILL)
            wait_for(meter, "The JACK server is gone", 1, REJOIN_SECONDS)
        if state == "server back":
            server.start()
        ok, status = stopped_within(meter, STOP_SECONDS)
        if not ok:
            fail("SIGTERM %s: status %s, or not within %d s" % (state, status, STOP_SECONDS), meter)
        if server.process.poll() is not None:
            server.start()
    print("SIGTERM ended the meter within %d s in every state" % STOP_SECONDS)


def main():
    cycles = int(sys.argv[1])
    if not shutil.which("jackd"):
        fail("no jackd")
    name = "domegauge_soak_%d_%d" % (os.getpid(), random.randrange(1 << 30))
    os.environ["JACK_DEFAULT_SERVER"] = name
    os.environ["JACK_NO_START_SERVER"] = "1"
    server = Server(name)
    server.start()
    try:
        soak(server, cycles)
        stops_in_every_state(server)
    finally:
        if server.process.poll() is None:
            server.kill(signal.SIGTERM)
        else:
            # A killed server keeps its place in JACK's table until its name starts again.
            server.start()
            server.kill(signal.SIGTERM)


if __name__ == "__main__":
    main()
