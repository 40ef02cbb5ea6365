#!/usr/bin/env python3
"""Runs the test functions of one VXC file. Usage: run_vxc.py DRIVER FILE"""
import os
import re
import sys
from pathlib import Path

from game import Game, wait_until


def run_test(game, user, name):
    """Returns what went wrong, or nothing."""
    seen = len(game.output())
    output = user.command("test " + name)

    def has_ended():
        nonlocal output
        answer = user.command("poll")
        output += answer.replace("WAITING\n", "")
        return "WAITING" not in answer

    wait_until(has_ended, f"what {name} awaits")
    if "FAILED" in output or "FINISHED" not in output:
        return output.replace("FINISHED\n", "").strip() + "\n" + game.output()[seen:][-3000:]
    garbage = game.collect_garbage(user)
    if "GARBAGE EXPECTED" in output:
        return None if garbage else "the collection found nothing to free"
    return garbage and "the collection found garbage:\n" + ascii(garbage[-1500:])


def main(driver, file):
    os.environ["CORVANE_DRIVER"] = driver
    source = Path(file).read_bytes()
    options = b" ".join(re.findall(rb"^// options:(.*)", source, re.MULTILINE)).decode().split()
    name = "test/" + Path(file).name
    with Game({name: source}, options) as game:
        user = game.connect()
        listing = user.command("tests /" + name)
        tests = listing.partition("TESTS")[2].split()
        if not tests:
            sys.exit(f"{file} has no tests, or does not load:\n{listing}{game.output()[-3000:]}")
        failures = 0
        for test in tests:
            if problem := run_test(game, user, test):
                failures += 1
                print(f"--- {file}: {test}\n{problem}\n", flush=True)
        user.send("shutdown")
        if game.wait() != 0:
            sys.exit("the driver did not shut down cleanly:\n" + game.output()[-6000:])
    print(f"{len(tests) - failures} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
