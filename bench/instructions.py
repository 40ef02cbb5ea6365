"""The instructions that each workload takes under callgrind, in VXC and in each Lua: a figure that a busy machine does
not disturb, where its CPU times move by a third from one run to the next."""
import os
import re
import statistics
import subprocess
import tempfile
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

from against_lua import LUAS, NAMES, NO_LIMIT, WORKLOADS
from game import Game, driver_path

CALLGRIND = ["valgrind", "--tool=callgrind"]


def total_instructions(profile):
    return int(re.search(r"^summary: (\d+)", profile.read_text(), re.MULTILINE).group(1))


def vxc_instructions(name, rounds, directory):
    """Those of one run, after a first one that loads and compiles."""
    profile = directory / f"{name}.vxc"
    wrapper = directory / f"{name}.sh"
    wrapper.write_text(f'#!/bin/sh\nexec {" ".join(CALLGRIND)} --callgrind-out-file={profile} {driver_path()} "$@"\n')
    wrapper.chmod(0o755)
    with Game({f"{name}.c": (WORKLOADS / f"{name}.c").read_text()}, [NO_LIMIT], driver=wrapper) as game:
        user = game.connect()
        user.run(f'"/{name}"->run(1);')
        subprocess.run(["callgrind_control", "--zero", str(game.process.pid)], capture_output=True, check=True)
        user.run(f'"/{name}"->run({rounds});')
        subprocess.run(["callgrind_control", "--dump", str(game.process.pid)], capture_output=True, check=True)
    dumps = sorted(directory.glob(f"{name}.vxc.*"), key=lambda dump: dump.stat().st_size)
    return total_instructions(dumps[-1])


def lua_instructions(lua, name, rounds, directory):
    """Less those of a program that does nothing."""

    def run(script, profile):
        command = [*CALLGRIND, f"--callgrind-out-file={profile}", *lua, "-e", script]
        subprocess.run(command, capture_output=True, check=True)
        return total_instructions(profile)

    tag = lua[0]
    work = run(f"local run = dofile('{WORKLOADS / name}.lua'); print(run({rounds}))", directory / f"{name}.{tag}")
    return work - run("print(1)", directory / f"{name}.{tag}.empty")


def report(rounds, names):
    print("| workload | VXC, millions | Lua | ratio | LuaJIT -joff | ratio |\n|---|--:|--:|--:|--:|--:|")
    ratios = []
    with tempfile.TemporaryDirectory() as directory, ThreadPoolExecutor(os.cpu_count() // 2 or 1) as pool:
        jobs = {}
        for name in names or NAMES:
            jobs[name] = [pool.submit(vxc_instructions, name, rounds, Path(directory))]
            jobs[name] += [pool.submit(lua_instructions, lua, name, rounds, Path(directory)) for lua in LUAS]
        for name, (ours, *theirs) in jobs.items():
            ours = ours.result()
            theirs = [job.result() for job in theirs]
            ratios.append([ours / count for count in theirs])
            cells = "".join(f" {count / 1e6:.1f} | {ours / count:.2f} |" for count in theirs)
            print(f"| {name} | {ours / 1e6:.1f} |{cells}", flush=True)
    means = "".join(f" | **{statistics.geometric_mean(column):.2f}** |" for column in zip(*ratios))
    print(f"| **geometric mean** | |{means}")
