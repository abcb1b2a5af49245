#!/usr/bin/env python3
"""Plants one layering fault per row in a scratch copy of the source tree and
expects scripts/check-layers to refuse each, naming the file at fault; the
untouched copy passes."""
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CHECK = os.path.join(ROOT, "scripts", "check-layers")

# name, file to write, its text (or a CMake line to add), text expected in the report
ROWS = [
    ("upward quoted include", "engine/base/planted.h",
     '#include "engine/run/showctrl.h"\n', "engine/base may not include engine/run/showctrl.h"),
    ("upward angle include", "engine/model/planted.h",
     "#include <engine/run/runner.h>\n", "engine/model may not include engine/run/runner.h"),
    ("widget header in an output", "output/print/planted.h",
     "#include <QDialog>\n", "may not include the widget header QDialog"),
    ("widget module path in the control's core", "control/core/planted.cpp",
     "#include <QtWidgets/QPushButton>\n", "widget header QtWidgets/QPushButton"),
    ("widget class header by name in the engine", "engine/device/planted.cpp",
     "#include <QLabel>\n", "widget header QLabel"),
    ("action in the engine", "engine/run/planted.cpp",
     "#include <QAction>\n", "widget header QAction"),
    ("web engine in an output", "output/run/planted.cpp",
     "#include <QWebEngineView>\n", "widget header QWebEngineView"),
    ("folder without a row", "engine/newkind/planted.h",
     "#pragma once\n", "engine/newkind has no row"),
    ("output reaching a dialog", "output/run/planted2.cpp",
     '#include "ui/common/margendialog.h"\n', "output/run may not include ui/common"),
    ("window host reaching the control's insides", "control/window/planted.cpp",
     '#include "control/core/tavrinxctrl.h"\n', "control/window may not include"),
    ("back end reaching a run", "output/pdf/planted.cpp",
     '#include "output/run/pdfrun.h"\n', "output/pdf may not include output/run/pdfrun.h"),
    ("control writing an engine field", "control/core/planted.cpp",
     "void f(CShowCtrl &engine) { engine.m_doc.header.m_strHomePath = QString(); }\n",
     "writes the engine field m_doc"),
    ("user interface writing an engine field", "ui/common/planted.cpp",
     "void f() { m_Engine.m_bPrinting = 1; }\n", "writes the engine field m_bPrinting"),
    ("tool writing an engine field", "tools/dialogpreview/planted.cpp",
     "void f(CShowCtrl &engine) { engine.m_bCheckMacrosOnOpen = 0; }\n",
     "writes the engine field m_bCheckMacrosOnOpen"),
    ("QWidget in an output", "output/html/planted.cpp",
     "#include <QWidget>\n", "widget header QWidget"),
    ("shared dialogs reaching the designer", "ui/common/planted2.cpp",
     '#include "designer/view/kqeditorview.h"\n', "ui/common may not include designer/view"),
    ("canvas reaching the application shell", "designer/view/planted.cpp",
     '#include "designer/app/mainframe.h"\n', "designer/view may not include designer/app"),
    ("engine library linking widgets", "CMakeLists.txt",
     "target_link_libraries(engine_run PUBLIC Qt6::Widgets)\n",
     "engine_run may not link Qt6::Widgets"),
]


def scratch_copy(where):
    for name in ("platform", "engine", "output", "control", "ui", "designer", "tools", "scripts"):
        source = os.path.join(ROOT, name)
        if os.path.isdir(source):
            shutil.copytree(source, os.path.join(where, name))
    shutil.copy(os.path.join(ROOT, "CMakeLists.txt"), where)


def run(root):
    done = subprocess.run([sys.executable, CHECK, "--root", root], capture_output=True,
                          text=True)
    return done.returncode, done.stdout


def main():
    failures = []
    with tempfile.TemporaryDirectory() as where:
        scratch_copy(where)
        code, out = run(where)
        if code != 0:
            failures.append(f"clean copy: expected pass, got:\n{out}")
        for name, rel, text, expected in ROWS:
            path = os.path.join(where, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            before = open(path).read() if os.path.exists(path) else None
            with open(path, "a") as f:
                f.write(text)
            code, out = run(where)
            if code == 0 or expected not in out:
                failures.append(f"{name}: expected a fault naming '{expected}', got "
                                f"exit {code}:\n{out}")
            if before is None:
                os.remove(path)
            else:
                with open(path, "w") as f:
                    f.write(before)
    for failure in failures:
        print("FAIL", failure)
    print(f"{len(ROWS) + 1 - len(failures)} of {len(ROWS) + 1} rows as expected")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
