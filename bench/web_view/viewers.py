"""The meter's cost of 100 WebSocket viewers: CPU over SECONDS with the speaker walk running and
no viewers, then over SECONDS with 100, as a ratio; and its resident memory sampled through the
viewers' run, which should stay flat."""
import asyncio
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "web"))
from meter_process import MeterProcess  # noqa: E402

import websockets  # noqa: E402

VIEWERS = 100


def cpu_share(meter, seconds):
    start_cpu, start = meter.cpu_seconds(), time.monotonic()
    time.sleep(seconds)
    return (meter.cpu_seconds() - start_cpu) / (time.monotonic() - start)


async def watch(meter, seconds):
    received = [0] * VIEWERS
    samples = []

    async def viewer(n):
        async with websockets.connect("ws://%s/levels" % meter.host_port, max_queue=None) as socket:
            async for _ in socket:
                received[n] += 1

    tasks = [asyncio.create_task(viewer(n)) for n in range(VIEWERS)]
    await asyncio.sleep(5)  # all connected and served
    start_cpu, start = meter.cpu_seconds(), time.monotonic()
    first = sum(received)
    while time.monotonic() - start < seconds:
        await asyncio.sleep(min(10, seconds))
        samples.append((time.monotonic() - start, meter.resident_kilobytes()))
    share = (meter.cpu_seconds() - start_cpu) / (time.monotonic() - start)
    frames = (sum(received) - first) / VIEWERS / (time.monotonic() - start)
    for task in tasks:
        task.cancel()
    await asyncio.gather(*tasks, return_exceptions=True)
    return share, frames, samples


def main():
    seconds = float(sys.argv[1])
    meter = MeterProcess(os.environ["DOMEGAUGE_APP"], ["--web", "127.0.0.1:0", "--web-viewers", str(VIEWERS)])
    walk = subprocess.Popen([os.environ["DOMEGAUGE_WALK"]], stdout=subprocess.DEVNULL)
    try:
        time.sleep(3)
        alone = cpu_share(meter, seconds)
        share, frames, samples = asyncio.run(watch(meter, seconds))
    finally:
        walk.terminate()
        walk.wait()
        meter.stop()
    print("meter CPU with the walk, %g s each: %.2f%% of a core alone, %.2f%% with %d viewers: ratio %.2f"
          % (seconds, alone * 100, share * 100, VIEWERS, share / alone))
    print("each viewer received %.1f frames a second" % frames)
    # Flat: the last sample against the one a minute in (or the first, on a shorter run).
    settled = next((kb for t, kb in samples if t >= 60), samples[0][1])
    print("resident memory: %d kB settled, %d kB at the end (%+.2f%%), lowest %d, highest %d kB"
          % (settled, samples[-1][1], (samples[-1][1] - settled) * 100.0 / settled,
             min(kb for _, kb in samples), max(kb for _, kb in samples)))


if __name__ == "__main__":
    main()
