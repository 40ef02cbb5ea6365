"""Processor time, which a busy machine disturbs far less than the time on the wall."""
import ctypes
import os
import subprocess
import time


def cpu_seconds(process):
    """What a running process has used so far."""
    clock = ctypes.c_int()
    if ctypes.CDLL(None).clock_getcpuclockid(process.pid, ctypes.byref(clock)) != 0:
        raise OSError("the process has ended")
    return time.clock_gettime(clock.value)


def child_cpu_seconds(arguments):
    """Runs a program to its end, and returns what it used."""
    process = subprocess.Popen(arguments)
    _, status, usage = os.wait4(process.pid, 0)
    process.returncode = status
    assert status == 0, f"{arguments[0]} failed"
    return usage.ru_utime + usage.ru_stime
