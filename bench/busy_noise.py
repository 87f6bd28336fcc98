"""A busy dome for bench/display_cost: noise on all 64 outputs of the JACK client NAME (default
dg_busy), each channel's level jumping to a new one between -60 and 0 dBFS after a random 50 to
250 ms, independently of the others. Makes no connections; ends on SIGTERM."""
import os
import signal
import sys
import threading

import jack
import numpy

CHANNELS = 64
SECONDS_OF_NOISE = 1  # looped: long enough that no pattern shows on a meter


def main():
    name = sys.argv[1] if len(sys.argv) > 1 else "dg_busy"
    client = jack.Client(name, no_start_server=True)
    ports = [client.outports.register("out_%d" % n) for n in range(CHANNELS)]
    rate = client.samplerate
    random = numpy.random.default_rng(64)
    noise = random.uniform(-1.0, 1.0, (CHANNELS, rate * SECONDS_OF_NOISE)).astype(numpy.float32)
    gains = numpy.ones(CHANNELS, dtype=numpy.float32)
    next_jump = numpy.zeros(CHANNELS, dtype=numpy.int64)  # in frames since the start
    state = {"position": 0, "clock": 0}

    def process(frames):
        clock = state["clock"]
        due = next_jump <= clock
        if due.any():
            count = int(due.sum())
            gains[due] = 10.0 ** (random.uniform(-60.0, 0.0, count) / 20.0)
            next_jump[due] = clock + (random.uniform(0.05, 0.25, count) * rate).astype(numpy.int64)
        start = state["position"]
        indices = (start + numpy.arange(frames)) % noise.shape[1]
        block = noise[:, indices] * gains[:, None]
        for port, samples in zip(ports, block):
            port.get_array()[:] = samples
        state["position"] = (start + frames) % noise.shape[1]
        state["clock"] = clock + frames

    client.set_process_callback(process)
    stop = threading.Event()
    signal.signal(signal.SIGTERM, lambda *_: stop.set())
    with client:
        print("ready", flush=True)
        stop.wait()


if __name__ == "__main__":
    os.environ.setdefault("JACK_NO_START_SERVER", "1")
    main()
