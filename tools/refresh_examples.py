#!/usr/bin/env python3
"""Refreshes the example quotes in examples/ with the dorvik command of a build.

The example files hold what an engineer types: the duties, the valve
specification, the PDF options. Everything the program works out from them
(the sized valve, the actuator, the trim design, the spec sheet and the price)
is recalculated here by the same commands a user runs, so the examples follow
every change of the calculations and of the file format:

    python3 tools/refresh_examples.py [build/default/bin/dorvik]

Each step's exit status is checked, and at the end each quote's PDF must print
every ticked document without a problem (dorvik pdf exit status 0). A failure
stops with the command, its status and its messages; the files changed by the
steps before it are kept for inspection (git diff shows them).
"""
import os
import pathlib
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent
EXAMPLES = ROOT / "examples"

# The wizard's order: the valve, its actuator (the smallest that holds), the
# trim sections, then the spec sheet and price build-up of every item.
STEPS = (
    ("size", "--write"),
    ("actuator", "--size", "--write"),
    ("trim", "--write"),
    ("specsheet", "--write"),
    ("price", "--write"),
)


def run(dorvik, *args, data=None):
    # A data folder of the refresh's own: the examples are priced from the
    # sample rows, never from a price list the developer imported.
    env = dict(os.environ, XDG_DATA_HOME=str(data)) if data else None
    done = subprocess.run([str(dorvik), *map(str, args)], capture_output=True, text=True, env=env)
    if done.returncode != 0:
        sys.exit(f"dorvik {' '.join(map(str, args))}: exit status {done.returncode}\n"
                 f"{done.stderr}")
    return done


def refresh(dorvik, quote, scratch):
    for step in STEPS:
        run(dorvik, step[0], quote, *step[1:], data=scratch / "data")
    run(dorvik, "pdf", quote, scratch / (quote.stem + ".pdf"), data=scratch / "data")


def main():
    dorvik = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ROOT / "build/default/bin/dorvik")
    if not dorvik.is_file():
        sys.exit(f"{dorvik} not found: build first (make build)")
    quotes = sorted(EXAMPLES.glob("*.dqf"))
    with tempfile.TemporaryDirectory() as scratch:
        for quote in quotes:
            refresh(dorvik, quote, pathlib.Path(scratch))
            print(f"{quote.relative_to(ROOT)}: refreshed, its PDF prints cleanly")


if __name__ == "__main__":
    main()
