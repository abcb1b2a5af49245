#!/usr/bin/env python3
"""Runs the examples of a guide (README.md or docs/*.md) as a reader types them.

An example is a fenced block whose info string is "sh example": its lines are
run by sh -e, as written, in a temporary folder laid out like the checkout
after `scripts/build.sh`: copies of samples/ and tests/data/, build/bin
(the built programs, also first on PATH, as an installed prefix's bin/ would
be) and build/out/samples/web (a copy of the packed sample set's pages, which
pelvane writes into). "sh example window" marks commands that open a window:
each command line there that runs one gets `--grab FILE` added, so that the window is drawn
once, written and closed (the designer, `tavrinx7 --window` and `tavrinx7web`
all take it), and FILE must then exist. Fenced "sh" blocks without the marker
are shown, not run (installing, building, a network address, a print queue).

Usage: run_doc_examples.py SOURCE_DIR BUILD_DIR GUIDE.md
Exit 0 when every example of the guide ran with exit status 0; otherwise each
failing example is named with its output.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile

MARKER = re.compile(r"^```sh example( window)?\s*$")
FENCE = re.compile(r"^```")
# A command line that ends in a program with a window: the designer, the
# control's window or the web host.
WINDOW_PROGRAM = re.compile(r"\bKQEditor\b|\btavrinx7web\b|\btavrinx7\b.*\s--window\b")
TIMEOUT = 180  # seconds for one example


def examples(guide):
    """(line of its fence, window, text) of each marked block."""
    found = []
    with open(guide, encoding="utf-8") as f:
        lines = f.read().split("\n")
    i = 0
    while i < len(lines):
        m = MARKER.match(lines[i])
        if not m and FENCE.match(lines[i]):
            # Any other fence: skip its block whole.
            i += 1
            while i < len(lines) and not FENCE.match(lines[i]):
                i += 1
            i += 1
            continue
        if not m:
            i += 1
            continue
        start = i + 1
        body = []
        i += 1
        while i < len(lines) and not FENCE.match(lines[i]):
            body.append(lines[i])
            i += 1
        if i == len(lines):
            raise SystemExit("%s:%d: an example block is not closed" % (guide, start))
        found.append((start, bool(m.group(1)), "\n".join(body) + "\n"))
        i += 1
    return found


def with_grabs(text, folder):
    """Each command of a window example with `--grab folder/N.png` added."""
    out = []
    grabs = []
    pending = ""
    for line in text.split("\n"):
        if pending:
            line = pending + "\n" + line
            pending = ""
        stripped = line.strip()
        if not stripped or stripped.startswith("#"):
            out.append(line)
            continue
        if line.endswith("\\"):
            pending = line
            continue
        # A comment after the command stays after it.
        command, comment = line, ""
        m = re.search(r"\s#\s.*$", line)
        if m:
            command, comment = line[: m.start()], line[m.start():]
        if not WINDOW_PROGRAM.search(command):
            out.append(line)
            continue
        grab = os.path.join(folder, "grab-%d.png" % (len(grabs) + 1))
        grabs.append(grab)
        out.append('%s --grab "%s"%s' % (command.rstrip(), grab, comment))
    if pending:
        out.append(pending)
    return "\n".join(out), grabs


def lay_out(folder, source, build):
    """The temporary folder as the checkout looks after scripts/build.sh."""
    # Copies: an example may write beside a form (SourceOut/, a page's PDF).
    shutil.copytree(os.path.join(source, "samples"), os.path.join(folder, "samples"))
    shutil.copytree(os.path.join(source, "tests", "data"), os.path.join(folder, "tests", "data"))
    os.makedirs(os.path.join(folder, "build", "out", "samples"))
    os.symlink(os.path.join(build, "bin"), os.path.join(folder, "build", "bin"))
    web = os.path.join(build, "out", "samples", "web")
    if os.path.isdir(web):
        shutil.copytree(web, os.path.join(folder, "build", "out", "samples", "web"), symlinks=True)
    home = os.path.join(folder, ".home")
    runtime = os.path.join(home, "runtime")
    os.makedirs(runtime, mode=0o700)
    env = dict(os.environ)
    env.update({
        "PATH": os.path.join(build, "bin") + os.pathsep + env.get("PATH", ""),
        "HOME": home,
        "XDG_CONFIG_HOME": os.path.join(home, ".config"),
        "XDG_DATA_HOME": os.path.join(home, ".local", "share"),
        "XDG_CACHE_HOME": os.path.join(home, ".cache"),
        "XDG_RUNTIME_DIR": runtime,
        "QT_QPA_PLATFORM": "offscreen",
        "LC_ALL": "C.UTF-8",
        # The web engine as a test machine (or a container's root) runs it.
        "QTWEBENGINE_CHROMIUM_FLAGS": "--disable-gpu",
        "QTWEBENGINE_DISABLE_SANDBOX": "1",
    })
    env.pop("NORVALE_DATA_DIR", None)
    return env


def run(source, build, guide):
    found = examples(guide)
    failures = 0
    name = os.path.relpath(guide, source)
    for start, window, text in found:
        with tempfile.TemporaryDirectory(prefix="norvale-example.") as folder:
            env = lay_out(folder, source, build)
            grabs = []
            script = text
            if window:
                script, grabs = with_grabs(text, os.path.join(folder, ".grabs"))
                os.makedirs(os.path.join(folder, ".grabs"))
            try:
                done = subprocess.run(["sh", "-e", "-c", script], cwd=folder, env=env,
                                      stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                      stderr=subprocess.STDOUT, timeout=TIMEOUT)
                output = done.stdout.decode("utf-8", "replace")
                status = done.returncode
            except subprocess.TimeoutExpired as e:
                output = (e.stdout or b"").decode("utf-8", "replace")
                status = "timed out after %d s" % TIMEOUT
            missing = [g for g in grabs if not os.path.isfile(g)]
            if window and not grabs:
                missing = ["(no command of the example opens a window)"]
            if status != 0 or missing:
                failures += 1
                print("FAIL %s:%d: exit status %s%s\n--- the example, as run:\n%s--- its output:\n%s"
                      % (name, start, status,
                         "; no window written: " + ", ".join(missing) if missing else "",
                         script if script.endswith("\n") else script + "\n", output))
            else:
                print("ok   %s:%d" % (name, start))
    print("%s: %d example(s), %d failed" % (name, len(found), failures))
    return 1 if failures else 0


if __name__ == "__main__":
    if len(sys.argv) != 4:
        raise SystemExit(__doc__)
    sys.exit(run(os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2]),
                 os.path.abspath(sys.argv[3])))
