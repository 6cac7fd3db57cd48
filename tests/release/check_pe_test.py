#!/usr/bin/env python3
"""scripts/check-pe passes the built program and fails each copy of it that lacks one hardening.

usage: check_pe_test.py EXE      (a program that check-pe passes)
Each case changes a few bytes of the program in place (same length, so the file stays readable)
and expects check-pe to name exactly that fault.
"""
import struct
import subprocess
import sys
import tempfile
from pathlib import Path

CHECK_PE = Path(__file__).resolve().parents[2] / "scripts" / "check-pe"


def optional_header(data):
    return struct.unpack_from("<I", data, 0x3C)[0] + 24


def clear_tsaware(data):
    at = optional_header(data) + 70
    struct.pack_into("<H", data, at, struct.unpack_from("<H", data, at)[0] & ~0x8000)


def subsystem_xp(data):
    struct.pack_into("<HH", data, optional_header(data) + 48, 5, 2)


def replace(old, new):
    assert len(old) == len(new)

    def change(data):
        at = data.find(old)
        assert at >= 0, old
        data[at:at + len(old)] = new
    return change


DESCRIPTION = b"<description>Kestrune IIS log viewer</description>"
CASES = [
    ("TERMINAL_SERVER_AWARE", clear_tsaware),
    ("subsystem version 5.2", subsystem_xp),
    ("supportedOS lacks Windows 8.1", replace(b"1f676c76-80e1", b"1f676c76-80e2")),
    ("not asInvoker", replace(b'level="asInvoker"', b'level="asInvokeX"')),
    ("DPI awareness", replace(DESCRIPTION, b"<dpiAware>true</dpiAware>".ljust(len(DESCRIPTION)))),
    ("common controls version 6", replace(b'version="6.0.0.0"', b'version="5.8.0.0"')),
    ("no stack protector", replace(b"stack smashing detected", b"stack smashing reported")),
]


def run_check(data, directory, name):
    path = Path(directory) / name
    path.write_bytes(data)
    return subprocess.run([sys.executable, CHECK_PE, path], capture_output=True, text=True)


def main():
    original = Path(sys.argv[1]).read_bytes()
    failures = []
    with tempfile.TemporaryDirectory() as directory:
        good = run_check(bytearray(original), directory, "good.exe")
        if good.returncode != 0:
            failures.append(f"the built program fails:\n{good.stdout}")
        for expected, change in CASES:
            data = bytearray(original)
            change(data)
            result = run_check(data, directory, "changed.exe")
            fails = [line for line in result.stdout.splitlines() if line.startswith("FAIL")]
            if result.returncode == 0 or len(fails) != 1 or expected not in fails[0]:
                failures.append(f"{expected}: status {result.returncode}, reported {fails}")
    for failure in failures:
        print("FAIL: check-pe", failure)
    if not failures:
        print("check-pe passes the built program and names each missing hardening")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
