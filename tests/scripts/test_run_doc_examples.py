#!/usr/bin/env python3
"""The guides' example runner on guides of its own: a marked example that
fails fails the run, and names its line; unmarked blocks are not run; a
window example without a window program fails."""

import os
import subprocess
import sys
import tempfile

RUNNER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "run_doc_examples.py")
SOURCE = os.path.abspath(os.path.join(os.path.dirname(RUNNER), "..", ".."))

CASES = [
    # (guide text, exit status wanted, text the output must hold)
    ("# g\n\n```sh example\ntrue\nmkdir -p out && echo x > out/x.txt\n```\n", 0, "1 example(s), 0 failed"),
    ("# g\n\n```sh example\ntrue\nfalse\ntrue\n```\n", 1, "FAIL guide.md:3"),
    ("# g\n\n```sh\nfalse\n```\n\n```sh example\ntest -d samples && test -d tests/data\n```\n", 0,
     "1 example(s), 0 failed"),
    ("# g\n\n```sh example window\ntrue\n```\n", 1, "no command of the example opens a window"),
    ("# g\n\n```sh example\nexit 3\n```\n\n```sh example\ntrue\n```\n", 1, "2 example(s), 1 failed"),
]


def main():
    failures = 0
    with tempfile.TemporaryDirectory() as build:
        os.makedirs(os.path.join(build, "bin"))
        for text, wanted, said in CASES:
            with tempfile.TemporaryDirectory() as folder:
                guide = os.path.join(folder, "guide.md")
                with open(guide, "w", encoding="utf-8") as f:
                    f.write(text)
                done = subprocess.run([sys.executable, RUNNER, SOURCE, build, guide],
                                      stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
                output = done.stdout.decode("utf-8", "replace").replace(
                    os.path.relpath(guide, SOURCE), "guide.md")
                if done.returncode != wanted or said not in output:
                    failures += 1
                    print("FAIL: %r gave %d (wanted %d) without %r:\n%s"
                          % (text, done.returncode, wanted, said, output))
    print("%d case(s), %d failed" % (len(CASES), failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
