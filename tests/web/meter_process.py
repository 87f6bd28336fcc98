"""The meter run as a rack machine runs it, without a window or display, for the web view's tests
and benchmarks: started with --no-window, found by the URL it prints, stopped with SIGTERM."""
import os
import re
import signal
import subprocess
import tempfile
import threading
import time


class MeterProcess:
    def __init__(self, program, arguments, start_seconds=30):
        environment = dict(os.environ)
        environment.pop("DISPLAY", None)
        self.errors = tempfile.TemporaryFile(mode="w+")
        self.process = subprocess.Popen([program, "--no-window"] + arguments, stdout=subprocess.PIPE,
                                        stderr=self.errors, text=True, env=environment)
        self.lines = []
        self.url = None
        deadline = time.monotonic() + start_seconds
        for line in self.process.stdout:
            self.lines.append(line)
            found = re.match(r"web view: (http://\S+)", line)
            if found:
                self.url = found.group(1)
                break
            if time.monotonic() > deadline:
                break
        if self.url is None:
            self.stop()
            raise RuntimeError("the meter printed no URL: %s%s" % ("".join(self.lines), self.error_text()))
        # The rest of its output, so that it never fills the pipe.
        threading.Thread(target=self._keep_reading, daemon=True).start()
        self.host_port = self.url[len("http://"):].rstrip("/")

    def _keep_reading(self):
        for line in self.process.stdout:
            self.lines.append(line)

    def error_text(self):
        self.errors.seek(0)
        return self.errors.read()

    def resident_kilobytes(self):
        with open("/proc/%d/status" % self.process.pid) as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
        raise RuntimeError("no VmRSS")

    def cpu_seconds(self):
        with open("/proc/%d/stat" % self.process.pid) as stat:
            fields = stat.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")

    def stop(self, timeout=10):
        """Ends it as a user's Ctrl-C would; its exit status."""
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            self.process.kill()
            return self.process.wait()
