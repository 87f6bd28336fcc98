"""The meter as the web view's tests and benchmarks run it: mostly as a rack machine runs it,
without a window or display; found by the URL it prints, stopped with SIGTERM."""
import os
import re
import resource
import signal
import subprocess
import tempfile
import threading
import time


class MeterProcess:
    def __init__(self, program, arguments, start_seconds=30, window=False, errors=None, open_files=None,
                 environment_changes=None):
        """window: with its window on the DISPLAY given, started from the build folder that holds
        its pictures; else without a window, and without DISPLAY. errors: where its standard error
        goes (default: a file error_text reads); open_files: its soft limit of open files;
        environment_changes: variables set for it."""
        environment = dict(os.environ)
        environment.update(environment_changes or {})
        if window:
            # In sanitizer builds: the GL driver a window loads leaves allocations behind at exit
            # in code already unloaded, which no suppression can name.
            environment["ASAN_OPTIONS"] = "detect_leaks=0"
            arguments = list(arguments)
            folder = os.path.dirname(os.path.dirname(os.path.abspath(program)))
        else:
            environment.pop("DISPLAY", None)
            arguments = ["--no-window"] + list(arguments)
            folder = None
        self.errors = tempfile.TemporaryFile(mode="w+")
        limit = None
        if open_files is not None:
            def limit():
                resource.setrlimit(resource.RLIMIT_NOFILE, (open_files, resource.getrlimit(resource.RLIMIT_NOFILE)[1]))
        self.process = subprocess.Popen([program] + arguments, stdout=subprocess.PIPE,
                                        stderr=self.errors if errors is None else errors, text=True, env=environment,
                                        cwd=folder, preexec_fn=limit)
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

    def open_files(self):
        return len(os.listdir("/proc/%d/fd" % self.process.pid))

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
