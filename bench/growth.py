"""What ten times the work costs."""
import statistics

from against_lua import NO_LIMIT, WORKLOADS
from game import Game
from timing import cpu_seconds

# What is measured, its smaller size, the functions that prepare it, and the function or command that is timed.
JOBS = [
    ("filling and reading a mapping", 10000, [], "fill_mapping"),
    ("the same with computed string keys", 20000, [], "fill_with_names"),
    ("the same with keys that share their first 20 characters", 5000, [], "fill_with_paths"),
    ("restoring a mapping of such keys", 5000, ["fill_with_paths", "save", "forget"], "restore"),
    ("a collection", 10000, ["fill_with_arrays"], "collect"),
    ("a save", 10000, ["fill_with_arrays"], "save"),
    ("a restore", 10000, ["fill_with_arrays", "save", "forget"], "restore"),
    ("a collection of string keys", 10000, ["fill_with_names"], "collect"),
    ("a save of string keys", 10000, ["fill_with_names"], "save"),
    ("a restore of string keys", 10000, ["fill_with_names", "save", "forget"], "restore"),
    ("keeping clones in a mapping", 1000, [], "make_clones"),
    ("destructing the oldest objects first", 1000, ["make_clones"], "destruct_oldest_first"),
    ("making call_outs, each later than the last", 1000, [], "make_call_outs"),
    ("sharing distinct strings", 10000, [], "share_strings"),
]


def seconds_for(size, preparation, job):
    with Game({"growth.c": (WORKLOADS / "growth.c").read_text()}, [NO_LIMIT]) as game:
        user = game.connect()
        for function in preparation:
            assert user.run(f'"/growth"->{function}({size});') == ""
        start = cpu_seconds(game.process)
        assert (user.command(job) if job == "collect" else user.run(f'"/growth"->{job}({size});')) == ""
        return cpu_seconds(game.process) - start


def report(repeats):
    print("| job | size | ms | ms for ten times the size | ratio |\n|---|--:|--:|--:|--:|")
    for title, size, *steps in JOBS:
        small, large = (statistics.median(seconds_for(n, *steps) for _ in range(repeats)) for n in (size, size * 10))
        print(f"| {title} | {size:,} | {small * 1000:.1f} | {large * 1000:.1f} | {large / small:.1f} |", flush=True)
