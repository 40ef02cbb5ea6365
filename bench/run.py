#!/usr/bin/env python3
"""Measures a driver, and prints the tables of docs/performance.md."""
import argparse
import os
import sys
from pathlib import Path

sys.path.append(str(Path(__file__).resolve().parent.parent / "tests" / "harness"))

import against_lua
import growth
import instructions
import serving


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("build", type=Path, help="the directory with driver and echo_lines")
    parser.add_argument("workloads", nargs="*", help="measure only these against Lua")
    parser.add_argument("--quick", action="store_true", help="only see that everything runs; the figures mean nothing")
    parser.add_argument("--instructions", action="store_true", help="count instructions under callgrind instead")
    options = parser.parse_args()
    os.environ["CORVANE_DRIVER"] = str(options.build / "driver")
    rounds, repeats = (1, 1) if options.quick else (60, 7)

    if options.instructions:
        instructions.report(1, options.workloads)
        return

    against_lua.report(rounds, repeats, options.workloads)
    if not options.workloads:
        print()
        growth.report(repeats)
        print()
        serving.report(options.build / "echo_lines", rounds, repeats)


if __name__ == "__main__":
    main()
