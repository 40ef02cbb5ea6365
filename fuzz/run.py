#!/usr/bin/env python3
"""Runs fuzzers side by side. Usage: run.py BUILD_DIRECTORY SECONDS JOBS [NAME...]"""
import os
import re
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

from seeds import ROOT, write_seeds

OPTIONS = [
    "-max_len=4096",
    "-timeout=20",
    "-close_fd_mask=3",  # the driver's own output
    "-print_funcs=0",
    "-entropic_scale_per_exec_time=1",  # some tests take long on purpose, and make poor seeds
    "-mutate_depth=3",  # after more changes than that, hardly any source compiles
    "-detect_leaks=0",  # a search of the C++ heap reads the whole arena, so it is left to the end of the run
]


def fuzz(program, seconds):
    """Prints how it went. Returns whether it found nothing."""
    name = program.name.removeprefix("fuzz-")
    target = name.removeprefix("compat-")
    work = program.parent / name
    corpus, dictionary, log = work / "corpus", work / "dictionary", work / "log"
    corpus.mkdir(parents=True, exist_ok=True)
    write_seeds(target, corpus, dictionary)

    command = [program, *OPTIONS, f"-max_total_time={seconds}", f"-dict={dictionary}", f"-artifact_prefix={work}/"]
    with tempfile.TemporaryDirectory() as sandboxes:
        run = subprocess.run(
            [*command, corpus, ROOT / "fuzz/inputs" / target],
            env={**os.environ, "TMPDIR": sandboxes, "UBSAN_OPTIONS": "print_stacktrace=1"},
            stderr=subprocess.PIPE,
        )
    log.write_bytes(run.stderr)

    figures = re.findall(rb"^#(\d+)\s+\w+\s+cov: (\d+)", run.stderr, re.MULTILINE) or [(0, 0)]
    runs, edges = map(int, figures[-1])
    outcome = "no finding" if run.returncode == 0 else f"A FINDING, see {log}"
    print(f"{name}: {runs} runs, {edges} edges covered, {outcome}", flush=True)
    return run.returncode == 0


def main(build, seconds, jobs, *names):
    directory = Path(build, "fuzz").resolve()
    programs = [directory / f"fuzz-{name}" for name in names] or sorted(directory.glob("fuzz-*"))
    with ThreadPoolExecutor(int(jobs)) as pool:
        results = list(pool.map(lambda program: fuzz(program, seconds), programs))
    return 0 if results and all(results) else 1


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
