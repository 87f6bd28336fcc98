#!/usr/bin/python3
"""A JACK client that plays a 1 kHz sine of peak amplitude 0.5 (-6.02 dBFS) into CLIENT:in_CHANNEL
as soon as that port appears, until it is ended.
    tone.py CLIENT CHANNEL [TONE_CLIENT_NAME]
"""
import re
import signal
import sys
import threading
import time

import jack
import numpy

AMPLITUDE, FREQUENCY = 0.5, 1000.0

target = f"{sys.argv[1]}:in_{sys.argv[2]}"
client = jack.Client(sys.argv[3] if len(sys.argv) > 3 else "example_tone", no_start_server=True)
out = client.outports.register("out")
position = 0  # frames played; the process thread's own


@client.set_process_callback
def process(frames):
    global position
    phase = (numpy.arange(frames) + position) * (2.0 * numpy.pi * FREQUENCY / client.samplerate)
    out.get_array()[:] = AMPLITUDE * numpy.sin(phase)
    position = (position + frames) % client.samplerate  # a whole number of periods of the tone


ended = threading.Event()
for sig in (signal.SIGTERM, signal.SIGINT):
    signal.signal(sig, lambda *_: ended.set())
with client:
    deadline = time.monotonic() + 20.0
    while not ended.is_set() and not client.get_ports(f"^{re.escape(target)}$"):
        if time.monotonic() > deadline:
            sys.exit(f"tone.py: no port {target} within 20 s")
        time.sleep(0.02)
    if not ended.is_set():
        client.connect(out, target)
    ended.wait()
