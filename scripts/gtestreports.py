"""What scripts/run-test-shard, count-test-cases and slow-test-cases share:
reading GoogleTest's list of cases and the reports a test run leaves."""

import os
import xml.etree.ElementTree as ET


def parse_case_list(text):
    """The "Suite.Case" names in the output of --gtest_list_tests, in order."""
    cases, suite = [], None
    for line in text.splitlines():
        if not line.strip():
            continue
        name = line.split("#")[0].rstrip()
        if not line.startswith(" "):
            suite = name
        elif suite:
            cases.append(suite + name.strip())
    return cases


def report_program(folder, path):
    """The program a report under `folder` belongs to: shards write
    PROGRAM.*.xml, per-case programs PROGRAM/SUITE.CASE.xml (CASE may hold a
    slash)."""
    return os.path.relpath(path, folder).split(os.sep)[0].split(".")[0]


def report_cases(folder):
    """(program, "Suite.Case", testcase element) of every case run in the
    reports under `folder`; unreadable reports are named on stdout."""
    for base, _, files in os.walk(folder):
        for f in sorted(files):
            if not f.endswith(".xml"):
                continue
            path = os.path.join(base, f)
            try:
                root = ET.parse(path).getroot()
            except ET.ParseError:
                print("unreadable report %s" % path)
                continue
            for case in root.iter("testcase"):
                if case.get("status", "run") != "run":
                    continue
                yield (report_program(folder, path),
                       case.get("classname", "") + "." + case.get("name", ""), case)
