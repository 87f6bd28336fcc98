"""A JACK client that plays a sine of a chosen peak into one meter input, for the web view's tests.

As a program it takes commands on standard input, one a line: a peak amplitude (0 for silence),
answered with "ok" once the next block carries it. Used as a module, ToneClient does the same.
"""
import os
import sys
import threading

import jack
import numpy

# 48 samples a cycle: at 48 kHz a 1 kHz tone whose samples reach the peak exactly.
SAMPLES_PER_CYCLE = 48


class ToneClient:
    def __init__(self, target, name="webtone", samples_per_cycle=SAMPLES_PER_CYCLE, phase=0.0):
        """A sine of `samples_per_cycle` samples a cycle, starting at `phase` (radians)."""
        self.samples_per_cycle = samples_per_cycle
        self.phase = phase
        self.client = jack.Client("%s_%d" % (name, os.getpid()), no_start_server=True)
        self.port = self.client.outports.register("out")
        self.amplitude = 0.0
        self.position = 0
        self.played = threading.Event()
        self.client.set_process_callback(self._process)
        self.client.activate()
        self.client.connect(self.port, target)

    def _process(self, frames):
        indices = (self.position + numpy.arange(frames)) % self.samples_per_cycle
        self.port.get_array()[:] = self.amplitude * numpy.sin(
            2 * numpy.pi * indices / self.samples_per_cycle + self.phase)
        self.position = (self.position + frames) % self.samples_per_cycle
        self.played.set()

    def play(self, amplitude):
        """Sets the peak, and returns once a block that carries it was written."""
        self.played.clear()
        self.amplitude = amplitude
        self.played.wait(2)

    def close(self):
        self.client.deactivate()
        self.client.close()


def main():
    tone = ToneClient(sys.argv[1])
    print("ready", flush=True)
    for line in sys.stdin:
        tone.play(float(line))
        print("ok", flush=True)
    tone.close()


if __name__ == "__main__":
    main()
