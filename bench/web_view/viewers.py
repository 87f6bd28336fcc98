"""The meter's cost of 100 WebSocket viewers. With the speaker walk running: CPU over SECONDS
without viewers, then over SECONDS with 100, as the cost of one frame sent to one viewer and the
kernel's part of that; and its resident memory sampled through the viewers' run, which should stay
flat. With silent inputs: the same two runs as a ratio, where nothing is to be sent."""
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


def cpu_seconds(meter):
    """The meter's CPU time to the nanosecond, as the scheduler counts it for each of its threads:
    the clock ticks of /proc/PID/stat would round a silent dome's fraction of a second of CPU over a
    run to a few tens of ticks, too coarse for a ratio near 1."""
    tasks = "/proc/%d/task" % meter.process.pid
    total = 0
    for task in os.listdir(tasks):
        try:
            with open(os.path.join(tasks, task, "schedstat")) as schedstat:
                total += int(schedstat.read().split()[0])
        except FileNotFoundError:  # a thread that ended meanwhile
            pass
    return total / 1e9


def kernel_seconds(meter):
    """The part of the meter's CPU time spent in the kernel, in clock ticks (the scheduler keeps no
    finer count of it): on the walk, mostly the sends themselves."""
    with open("/proc/%d/stat" % meter.process.pid) as stat:
        return int(stat.read().rsplit(")", 1)[1].split()[12]) / os.sysconf("SC_CLK_TCK")


def cpu_share(meter, seconds):
    """The meter's share of a core over `seconds`, and the kernel's part of it."""
    start_cpu, start_kernel, start = cpu_seconds(meter), kernel_seconds(meter), time.monotonic()
    time.sleep(seconds)
    elapsed = time.monotonic() - start
    return (cpu_seconds(meter) - start_cpu) / elapsed, (kernel_seconds(meter) - start_kernel) / elapsed


async def watch_some(url, count, settle, seconds):
    """One client process's share of the viewers: the frames they received in the `seconds` after
    the first `settle`."""
    received = [0] * count
    counting = time.monotonic() + settle

    async def viewer(n):
        # Each from an address of its own, as phones are: the meter caps the connections of one.
        source = ("127.1.%d.%d" % (os.getpid() % 250, n % 250 + 1), 0)
        async with websockets.connect(url, max_queue=None, local_addr=source) as socket:
            async for _ in socket:
                if time.monotonic() >= counting:
                    received[n] += 1

    tasks = [asyncio.create_task(viewer(n)) for n in range(count)]
    await asyncio.sleep(settle + seconds)
    for task in tasks:
        task.cancel()
    await asyncio.gather(*tasks, return_exceptions=True)
    return sum(received)


def watch(meter, seconds):
    """The viewers, spread over client processes so that they keep up with the frames; the meter's
    CPU share and resident memory meanwhile."""
    settle = 5
    clients = [subprocess.Popen([sys.executable, __file__, "--client", "ws://%s/levels" % meter.host_port,
                                 str(VIEWERS // CLIENTS), str(settle), str(seconds)], stdout=subprocess.PIPE, text=True)
               for _ in range(CLIENTS)]
    time.sleep(settle)  # all connected and served
    samples = []
    start_cpu, start_kernel, start = cpu_seconds(meter), kernel_seconds(meter), time.monotonic()
    while time.monotonic() - start < seconds:
        time.sleep(min(10, seconds))
        samples.append((time.monotonic() - start, meter.resident_kilobytes()))
    elapsed = time.monotonic() - start
    share = (cpu_seconds(meter) - start_cpu) / elapsed, (kernel_seconds(meter) - start_kernel) / elapsed
    frames = sum(int(client.communicate()[0]) for client in clients)
    return share, frames, samples


def main():
    seconds = float(sys.argv[1])
    meter = MeterProcess(os.environ["DOMEGAUGE_APP"], ["--web", "127.0.0.1:0", "--web-viewers", str(VIEWERS)])
    walk = subprocess.Popen([os.environ["DOMEGAUGE_WALK"]], stdout=subprocess.DEVNULL)
    try:
        time.sleep(3)
        alone = cpu_share(meter, seconds)
        share, frames, samples = watch(meter, seconds)
        walk.terminate()
        walk.wait()
        time.sleep(2)  # the last levels fallen to the floor: a still dome
        silent_alone = cpu_share(meter, seconds)
        silent_share, silent_frames, _ = watch(meter, seconds)
    finally:
        walk.terminate()
        walk.wait()
        meter.stop()
    (alone, alone_kernel), (share, share_kernel) = alone, share

    def per_viewer_frame(with_viewers, without):
        return (with_viewers - without) * seconds / frames * 1e6 if frames else float("nan")

    per_frame, in_kernel = per_viewer_frame(share, alone), per_viewer_frame(share_kernel, alone_kernel)
    print("web view: walk, %d viewers: %.2f us a viewer-frame, %.2f us of it in the kernel (meter %.2f%% alone, "
          "%.2f%% with viewers, %.1f frames/s each; %g s each)"
          % (VIEWERS, per_frame, in_kernel, alone * 100, share * 100, frames / VIEWERS / seconds, seconds))
    silent_alone, silent_share = silent_alone[0], silent_share[0]
    print("web view: silent, %d viewers: %.2fx no viewers (meter %.2f%% alone, %.2f%% with viewers, "
          "%d frames sent in all)" % (VIEWERS, silent_share / silent_alone, silent_alone * 100,
                                      silent_share * 100, silent_frames))
    # Flat: the last sample against the one a minute in (or the first, on a shorter run).
    settled = next((kb for t, kb in samples if t >= 60), samples[0][1])
    print("resident memory: %d kB settled, %d kB at the end (%+.2f%%), lowest %d, highest %d kB"
          % (settled, samples[-1][1], (samples[-1][1] - settled) * 100.0 / settled,
             min(kb for _, kb in samples), max(kb for _, kb in samples)))


if __name__ == "__main__":
    if sys.argv[1] == "--client":
        print(asyncio.run(watch_some(sys.argv[2], int(sys.argv[3]), float(sys.argv[4]), float(sys.argv[5]))))
    else:
        main()
