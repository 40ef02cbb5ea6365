#!/usr/bin/env python3
"""Runs the unittest cases of one file against a driver. Usage: run_session.py DRIVER FILE [unittest's options]"""
import os
import sys
import unittest
from pathlib import Path


def main(driver, file, *options):
    os.environ["CORVANE_DRIVER"] = driver
    sys.path.append(str(Path(file).parent))
    unittest.main(module=Path(file).stem, argv=[file, *options])


if __name__ == "__main__":
    main(*sys.argv[1:])
