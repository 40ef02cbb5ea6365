"""What it costs to be a server: starting, idling, and answering sixteen busy lines."""
import os
import re
import select
import statistics
import subprocess
import time
from pathlib import Path

from game import TESTS, Game
from timing import cpu_seconds


def round_trip_seconds(lines, request, answer, trips):
    """Keeps one request on its way on every line. Returns the time that a line takes for one trip."""
    waiting = {line.fd: [b"", trips] for line in lines}
    start = time.perf_counter()
    for fd in waiting:
        os.write(fd, request)
    while waiting:
        for fd in select.select(list(waiting), [], [])[0]:
            state = waiting[fd]
            state[0] += os.read(fd, 4096)
            if state[0].endswith(answer):
                state[:] = b"", state[1] - 1
                if state[1]:
                    os.write(fd, request)
                else:
                    del waiting[fd]
    return (time.perf_counter() - start) / trips


def compare_round_trips(echo_program, trips, repeats):
    with Game(lines=16) as game:
        lines = [game.connect(n) for n in game.lines]
        ours = [round_trip_seconds(lines, b"ping 1\n", b"pong 1\r\n", trips) for _ in range(repeats)]
        game.kill()
        with subprocess.Popen([echo_program, *(line.device for line in lines)]) as echo:
            theirs = [round_trip_seconds(lines, b"ping 1\n", b"ping 1\n", trips) for _ in range(repeats)]
            echo.kill()
    return statistics.median(ours), statistics.median(theirs)


def measure_example_world(idle_seconds):
    """The seconds until its main loop runs, its resident MiB, and the share of a core that it takes while idle."""
    with Game(mudlib=TESTS.parent / "example") as game:
        game.kill()
        seen = len(game.output())
        start = time.perf_counter()
        game.start()
        while "Setting up ipc" not in game.output()[seen:]:
            assert game.is_running(), game.output()
        up = time.perf_counter() - start
        game.connect(greeting="What is your name? ")
        used = cpu_seconds(game.process)
        time.sleep(idle_seconds)
        idle = (cpu_seconds(game.process) - used) / idle_seconds
        resident = re.search(r"VmRSS:\s*(\d+)", Path(f"/proc/{game.process.pid}/status").read_text())
        return up, int(resident[1]) / 1024, idle


def report(echo_program, rounds, repeats):
    ours, theirs = compare_round_trips(echo_program, rounds * 20, repeats)
    up, resident, idle = measure_example_world(rounds / 20)
    print("| serving | |\n|---|--:|")
    print(f"| a command's round trip on 16 busy lines | {ours * 1e6:.0f} µs |")
    print(f"| the same through a bare echo program | {theirs * 1e6:.0f} µs (ratio {ours / theirs:.2f}) |")
    print(f"| the example world is up in | {up * 1000:.1f} ms |\n| resident | {resident:.1f} MiB |")
    print(f"| idle | {idle:.3%} of a core |")
