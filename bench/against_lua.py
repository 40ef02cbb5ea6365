"""Each workload as a VXC program and as the Lua program with the same result, run by Lua 5.4 and by LuaJIT with its
compiler off; and the compilers on a like file."""
import statistics
import subprocess
from pathlib import Path

from game import Game
from timing import cpu_seconds, child_cpu_seconds

WORKLOADS = Path(__file__).parent / "workloads"
NAMES = """calls counting sieve words methods trees strings formatting callbacks commands say_to_room heart_beats
player_stats sorting_names long_texts member_array regexp_lines save_restore recursion""".split()
LUAS = (["lua5.4"], ["luajit", "-joff"])
NO_LIMIT = "-E2000000000"
# The result goes through a file, since a workload may change the command giver who would see it printed.
RESULT = "scratch/result"


def run_lua(lua, name, rounds):
    script = f"local run = dofile(arg[1]); local start = os.clock(); print(run({rounds}), os.clock() - start)"
    output = subprocess.run([*lua, "-", WORKLOADS / f"{name}.lua"], input=script, text=True, capture_output=True, check=True)
    result, seconds = output.stdout.split()
    return result, float(seconds)


def compare_workload(name, rounds, repeats):
    """The median times of VXC and of each Lua. They take turns, so that a busy machine slows all alike."""
    ours, theirs = [], [[] for _ in LUAS]
    with Game({f"{name}.c": (WORKLOADS / f"{name}.c").read_text()}, [NO_LIMIT]) as game:
        user = game.connect()
        for _ in range(repeats):
            start = cpu_seconds(game.process)
            output = user.run(f'write_file("{RESULT}", sprintf("%O", "/{name}"->run({rounds})));')
            ours.append(cpu_seconds(game.process) - start)
            assert (game.mudlib / RESULT).exists(), f"{name} gave no result: {output}"
            result = game.read(RESULT)
            (game.mudlib / RESULT).unlink()
            for lua, times in zip(LUAS, theirs):
                lua_result, seconds = run_lua(lua, name, rounds)
                times.append(seconds)
                assert result == lua_result, f"{name}: VXC gives {result}, {lua[0]} {lua_result}"
    return statistics.median(ours), *map(statistics.median, theirs)


VXC_FUNCTION = """int f{n}(int a, int b) {{
    int i, sum;
    for (i = 0; i < a; i++) {{
        if (i % 3 == {n})
            sum += b * i;
        else
            sum = sum - strlen("text {n}");
    }}
    return sum + f0(a - 1, b);
}}
"""

LUA_FUNCTION = """function f{n}(a, b)
    local sum = 0
    for i = 0, a - 1 do
        if i % 3 == {n} then
            sum = sum + b * i
        else
            sum = sum - string.len("text {n}") end
    end
    return sum + f0(a - 1, b)
end
"""


def compare_compilers(repeats):
    """The median times for 10,000 lines. What luac takes for an empty file is not counted against it."""
    files = {
        "large.c": "".join(VXC_FUNCTION.format(n=n) for n in range(1000)),
        "large.lua": "".join(LUA_FUNCTION.format(n=n) for n in range(1000)),
        "empty.lua": "",
    }
    ours, theirs = [], []
    with Game(files) as game:
        user = game.connect()
        for _ in range(repeats):
            start = cpu_seconds(game.process)
            assert user.run('destruct(load("/large"));') == ""
            ours.append(cpu_seconds(game.process) - start)
            large, empty = (child_cpu_seconds(["luac5.4", "-p", game.mudlib / f]) for f in ("large.lua", "empty.lua"))
            theirs.append(large - empty)
    return statistics.median(ours), statistics.median(theirs)


def report(rounds, repeats, names):
    def row(name, ours, *theirs):
        cells = "".join(f" {time * 1000:.1f} | {ours / time:.2f} |" for time in theirs)
        print(f"| {name} | {ours * 1000:.1f} |{cells}", flush=True)
        return [ours / time for time in theirs]

    print("| workload | VXC, ms | Lua, ms | ratio | LuaJIT -joff, ms | ratio |\n|---|--:|--:|--:|--:|--:|")
    ratios = [row(name, *compare_workload(name, rounds, repeats)) for name in names or NAMES]
    means = "".join(f" | **{statistics.geometric_mean(column):.2f}** |" for column in zip(*ratios))
    print(f"| **geometric mean** | |{means}")
    if not names:
        row("compiling 10,000 lines", *compare_compilers(repeats * 3))
