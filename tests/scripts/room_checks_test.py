#!/usr/bin/env python3
"""The room checks of scripts/ on small trees: check-includes.py rejects each form of include against the order
(quoted, through a macro, continued on the next line, inside an included fragment), and check-definitions.py
rejects a function that a lower room declares and a higher room defines, allows the two exemptions, and holds
its list of known cases to what still occurs.

Usage: room_checks_test.py [SOURCE_ROOT]
"""

import json
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parents[2])
COMPILER = shutil.which(os.environ.get("CXX", "c++")) or shutil.which("g++")
failures = []


def write(top, path, text):
    file = top / path
    file.parent.mkdir(parents=True, exist_ok=True)
    file.write_text(text)


def run(script, top, *args):
    done = subprocess.run([sys.executable, str(ROOT / "scripts" / script), *args, "--top", str(top)],
                          capture_output=True, text=True)
    return done.returncode, done.stdout


def expect(what, condition, output=""):
    if not condition:
        failures.append(f"{what}\n{output}")


def includes(top):
    write(top, "src/engine/api/door.h", "#pragma once\n")
    write(top, "src/engine/core/fine.h", '#pragma once\n#include "engine/core/other.h"\n#include <vector>\n')
    write(top, "src/engine/core/other.h", "#pragma once\n")
    code, out = run("check-includes.py", top)
    expect("an include inside the room is accepted", code == 0 and out == "", out)

    cases = {
        "src/engine/core/quoted.h": '#pragma once\n#include "engine/api/door.h"\n',
        "src/engine/core/macro.h": '#pragma once\n#define DOOR "engine/api/door.h"\n#include DOOR\n',
        "src/engine/data/continued.cpp": '#include \\\n    "engine/api/door.h"\n',
        "src/engine/expr/table.inc": '#include "engine/api/door.h"\n',
    }
    for path, text in cases.items():
        write(top, path, text)
    code, out = run("check-includes.py", top)
    expect("an include against the order fails the check", code == 1, out)
    for path in cases:
        expect(f"{path} is named", f"{path}:" in out, out)


def definitions(top):
    write(top, "src/engine/core/recordpane.h",
          "#pragma once\nnamespace rp {\nclass RPRecordpane {\n public:\n  void Paint();\n};\n}  // namespace rp\n")
    write(top, "src/engine/core/hook.h",
          "#pragma once\nnamespace rp {\n"
          "// rpNotifyHost(rp) in a comment is no declaration\nint rpNotifyHost(int event);\n"
          "int rpOwnWork(int value);\n}  // namespace rp\n")
    write(top, "src/engine/core/clause_parsers.h",
          "#pragma once\nnamespace rp {\nint rpParseHtmlClause(int context);\n}  // namespace rp\n")
    write(top, "src/engine/core/own.cpp",
          '#include "engine/core/hook.h"\nnamespace rp {\nint rpOwnWork(int value) { return value; }\n}\n')
    write(top, "src/engine/api/hook.cpp",
          '#include "engine/core/hook.h"\n#include "engine/core/clause_parsers.h"\n#include "engine/core/recordpane.h"\n'
          "namespace rp {\n"
          "void RPRecordpane::Paint() {}\nint rpNotifyHost(int event) { return rpOwnWork(event); }\n"
          "int rpParseHtmlClause(int context) { return context; }\n}\n"
          'extern "C" int rpExported(int value) { return value; }\n')
    build = top / "build"
    build.mkdir()
    database = []
    for source in ("src/engine/core/own.cpp", "src/engine/api/hook.cpp"):
        output = build / (pathlib.Path(source).name + ".o")
        subprocess.run([COMPILER, "-std=c++20", "-c", "-I", str(top / "src"), str(top / source), "-o", str(output)],
                       check=True)
        database.append({"directory": str(build), "file": str(top / source), "output": str(output),
                         "command": f"c++ -c {top / source} -o {output}"})
    (build / "compile_commands.json").write_text(json.dumps(database))

    code, out = run("check-definitions.py", top, str(build))
    expect("a function declared in core and defined in api fails the check", code == 1, out)
    expect("the host notification is named", "src/engine/core/hook.h: declares rp::rpNotifyHost(int)" in out, out)
    for allowed in ("Paint", "rpParseHtmlClause", "rpOwnWork", "rpExported"):
        expect(f"{allowed} is not held against the rule", allowed not in out, out)
    code, out = run("check-definitions.py", top, str(build), "--all")
    expect("--all names the presentation object's operation as allowed",
           "rp::RPRecordpane::Paint(), defined" in out and "allowed: an operation" in out, out)


def main():
    with tempfile.TemporaryDirectory() as folder:
        includes(pathlib.Path(folder) / "includes")
        definitions(pathlib.Path(folder) / "definitions")
    for failure in failures:
        print("FAILED: " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
