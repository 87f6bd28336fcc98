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
CLIENTS = 4


def cpu_share(meter, seconds):
    start_cpu, start = meter.cpu_seconds(), time.monotonic()
    time.sleep(seconds)
    return (meter.cpu_seconds() - start_cpu) / (time.monotonic() - start)


async def watch_some(url, count, seconds):
    """One client process's share of the viewers: the frames each received over `seconds`."""
    received = [0] * count

    async def viewer(n):
        # Each from an address of its own, as phones are: the meter caps the connections of one.
        source = ("127.1.%d.%d" % (os.getpid() % 250, n % 250 + 1), 0)
        async with websockets.connect(url, max_queue=None, local_addr=source) as socket:
            async for _ in socket:
                received[n] += 1

    tasks = [asyncio.create_task(viewer(n)) for n in range(count)]
    await asyncio.sleep(seconds)
    for task in tasks:
        task.cancel()
    await asyncio.gather(*tasks, return_exceptions=True)
    return sum(received)


def watch(meter, seconds):
    """The viewers, spread over client processes so that they keep up with the frames; the meter's
    CPU share and resident memory meanwhile."""
    settle = 5
    clients = [subprocess.Popen([sys.executable, __file__, "--client", "ws://%s/levels" % meter.host_port,
                                 str(VIEWERS // CLIENTS), str(seconds + settle)], stdout=subprocess.PIPE, text=True)
               for _ in range(CLIENTS)]
    time.sleep(settle)  # all connected and served
    samples = []
    start_cpu, start = meter.cpu_seconds(), time.monotonic()
    while time.monotonic() - start < seconds:
        time.sleep(min(10, seconds))
        samples.append((time.monotonic() - start, meter.resident_kilobytes()))
    share = (meter.cpu_seconds() - start_cpu) / (time.monotonic() - start)
    frames = sum(int(client.communicate()[0]) for client in clients) / VIEWERS / (seconds + settle)
    return share, frames, samples


def main():
    seconds = float(sys.argv[1])
    meter = MeterProcess(os.environ["DOMEGAUGE_APP"], ["--web", "127.0.0.1:0", "--web-viewers", str(VIEWERS)])
    walk = subprocess.Popen([os.environ["DOMEGAUGE_WALK"]], stdout=subprocess.DEVNULL)
    try:
        time.sleep(3)
        alone = cpu_share(meter, seconds)
        share, frames, samples = watch(meter, seconds)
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
    if sys.argv[1] == "--client":
        print(asyncio.run(watch_some(sys.argv[2], int(sys.argv[3]), float(sys.argv[4]))))
    else:
        main()
